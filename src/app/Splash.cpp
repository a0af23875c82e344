/*
 * Draws the splash picture and the program icon with QPainter and builds the splash window around
 * that picture. The constructor creates and places the widgets, then calls FormCreate, which fills
 * in the title and the readme text and takes the first progress step; later steps come from
 * outside through StepIt. The form does not register itself: whoever creates it sets SplashForm,
 * and must reset it when deleting the form.
 */
#include "app/Splash.h"

#include "platform/Cp1251.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QStringDecoder>
#include <QVBoxLayout>

TSplashForm* SplashForm = nullptr;

namespace {

// readme.txt may be kept in Windows-1251, as the older tools wrote it, or in UTF-8.
QString decodeText(const QByteArray& bytes)
{
  // UTF-8 is tried first because Windows-1251 text in Cyrillic rarely forms valid UTF-8. The bytes
  // C2 E5 ("Ве" in Windows-1251) fail, since E5 cannot follow C2, and the whole text is decoded
  // again. Plain ASCII reads the same either way.
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8.decode(bytes);
  return utf8.hasError() ? Cp1251::decode(bytes) : text;
}

// Leaves the pen yellow, so a caller sets its own pen before drawing lines.
void drawGate(QPainter& p, const QRectF& r, const QString& label)
{
  p.setPen(QPen(QColor(0, 255, 255), 2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r);
  p.setPen(QColor(255, 255, 0));
  p.drawText(r, Qt::AlignCenter, label);
}

}  // namespace

QPixmap SplashPicture(const QSize& size)
{
  QPixmap picture(size);
  picture.fill(QColor(0, 0, 0));
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  // All coordinates below are laid out for 457 × 250 and scaled to the requested size: 914 × 500
  // doubles them, while another aspect ratio stretches the picture.
  const double sx = size.width() / 457.0;
  const double sy = size.height() / 250.0;
  p.scale(sx, sy);
  p.setPen(QColor(60, 60, 60));
  for (int x = 10; x < 457; x += 20)
    for (int y = 10; y < 250; y += 20)
      p.drawPoint(x, y);
  QFont font = p.font();
  font.setPixelSize(16);
  font.setBold(true);
  p.setFont(font);
  drawGate(p, {60, 40, 60, 60}, QStringLiteral("&"));
  drawGate(p, {60, 140, 60, 60}, QStringLiteral("1"));
  drawGate(p, {220, 80, 70, 80}, QStringLiteral("RS"));
  drawGate(p, {350, 100, 60, 40}, QStringLiteral("T"));
  // The wire ends must match the gate edges: the "&" box spans x 60 to 120, so its wire starts at
  // 120 and ends at 220, the left edge of "RS". Moving a gate means moving its wires.
  p.setPen(QPen(QColor(255, 0, 0), 2));
  p.drawPolyline(QPolygonF({{120, 70}, {170, 70}, {170, 100}, {220, 100}}));
  p.drawPolyline(QPolygonF({{120, 170}, {170, 170}, {170, 140}, {220, 140}}));
  p.drawLine(QPointF(290, 120), QPointF(350, 120));
  p.setPen(QPen(QColor(0, 160, 0), 2));
  for (int y : {55, 85, 155, 185})
    p.drawLine(QPointF(20, y), QPointF(60, y));
  p.drawLine(QPointF(410, 120), QPointF(440, 120));
  p.setPen(QColor(0, 255, 0));
  font.setPixelSize(11);
  font.setBold(false);
  p.setFont(font);
  p.drawText(QPointF(14, 50), QStringLiteral("X1.0"));
  p.drawText(QPointF(14, 150), QStringLiteral("X1.1"));
  p.drawText(QPointF(412, 112), QStringLiteral("Y2.4"));
  return picture;
}

QIcon ProgramIcon()
{
  QPixmap icon(64, 64);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(20, 40, 80));
  p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
  p.setPen(QPen(QColor(0, 255, 255), 4));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(20, 14, 26, 36));
  p.setPen(QPen(QColor(255, 80, 60), 4));
  p.drawLine(QPointF(6, 24), QPointF(20, 24));
  p.drawLine(QPointF(6, 40), QPointF(20, 40));
  p.drawLine(QPointF(46, 32), QPointF(58, 32));
  QFont font = p.font();
  font.setPixelSize(22);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(255, 255, 0));
  p.drawText(QRectF(20, 14, 26, 36), Qt::AlignCenter, QStringLiteral("&"));
  // Painting has to be finished before the pixmap is handed to the icon.
  p.end();
  return QIcon(icon);
}

TSplashForm::TSplashForm(QWidget* owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
  setObjectName(QStringLiteral("SplashForm"));
  setFixedSize(457, 353);
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setAutoFillBackground(true);
  QPalette white = panel->palette();
  white.setColor(QPalette::Window, Qt::white);
  // Window colours the panel itself, Base the background of the text field inside it.
  white.setColor(QPalette::Base, Qt::white);
  panel->setPalette(white);
  // The form has a fixed size, so the panel is placed once and needs no resizing.
  panel->setGeometry(rect());
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);

  Image1 = new QLabel(panel);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setScaledContents(true);
  Image1->setPixmap(SplashPicture(QSize(457, 250)));
  Image1->setFixedHeight(250);
  layout->addWidget(Image1);

  Version = new QLabel(QStringLiteral("Версия Х.Х"), panel);
  Version->setObjectName(QStringLiteral("Version"));
  QFont bold = Version->font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 2);
  Version->setFont(bold);
  Version->setAlignment(Qt::AlignCenter);
  layout->addWidget(Version);

  ScrollText = new QPlainTextEdit(panel);
  ScrollText->setObjectName(QStringLiteral("ScrollText"));
  ScrollText->setReadOnly(true);
  ScrollText->setFrameShape(QFrame::NoFrame);
  ScrollText->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(ScrollText, 1);

  ProgressBar = new QProgressBar(panel);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->setTextVisible(false);
  ProgressBar->setFixedHeight(6);
  layout->addWidget(ProgressBar);

  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  // Must come last, as it uses Version, ProgressBar and ScrollText.
  FormCreate();
}

void TSplashForm::FormCreate()
{
  Version->setText(QStringLiteral("Велкатор V3"));
  ProgressBar->setValue(0);
  StepIt();
  // A relative name, looked up in the current working directory; if it cannot be opened, the text
  // field stays empty.
  QFile readme(QStringLiteral("readme.txt"));
  if (readme.open(QIODevice::ReadOnly))
    ScrollText->setPlainText(decodeText(readme.readAll()));
}

void TSplashForm::StepIt()
{
  // Stops at the maximum, so surplus steps do no harm: with a maximum of 60, a step at 60 leaves
  // 60.
  ProgressBar->setValue(qMin(ProgressBar->value() + 1, ProgressBar->maximum()));
}
