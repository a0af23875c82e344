#include "scheme/Report.h"

#include "platform/Printing.h"
#include "scheme/ChildWin.h"
#include "scheme/ReportPrint.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

TReport1* Report1 = nullptr;

namespace {

// The white page of the preview; its painting and mouse belong to the form.
class ReportPaintBox final : public QWidget
{
public:
  ReportPaintBox(TReport1& form, QWidget* parent) : QWidget(parent), m_form(form)
  {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    m_form.PaintBox1Paint(painter);
  }
  void mousePressEvent(QMouseEvent* event) override
  {
    m_form.PaintBox1MouseDown(event->button(), event->globalPosition().toPoint());
  }
  void mouseMoveEvent(QMouseEvent* event) override
  {
    m_form.PaintBox1MouseMove(event->buttons(), event->globalPosition().toPoint());
  }

private:
  TReport1& m_form;
};

QGroupBox* comboGroup(const QString& name, const QString& title, QComboBox*& combo, const QString& comboName,
                      const QStringList& items, QWidget* parent)
{
  auto* group = new QGroupBox(title, parent);
  group->setObjectName(name);
  combo = new QComboBox(group);
  combo->setObjectName(comboName);
  combo->addItems(items);
  auto* layout = new QHBoxLayout(group);
  layout->addWidget(combo);
  return group;
}

}  // namespace

TReport1::TReport1(QWidget* owner) : QDialog(owner)
{
  setObjectName(QStringLiteral("Report1"));
  setWindowTitle(QStringLiteral("Предварительный просмотр"));
  setModal(false);
  resize(760, 640);
  CreateControls();
}

TReport1::~TReport1()
{
  if (Report1 == this)
    Report1 = nullptr;
}

void TReport1::CreateControls()
{
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* panel = new QHBoxLayout(Panel1);

  SpeedButton1 = new QToolButton(Panel1);
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  SpeedButton1->setText(QStringLiteral(" Печать"));
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { (void)SpeedButton1Click(); });

  RadioGroup2 = new QGroupBox(QStringLiteral("Ориентация"), Panel1);
  RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
  Portrait = new QRadioButton(QStringLiteral("Книжная"), RadioGroup2);
  Portrait->setObjectName(QStringLiteral("Portrait"));
  Landscape = new QRadioButton(QStringLiteral("Альбомная"), RadioGroup2);
  Landscape->setObjectName(QStringLiteral("Landscape"));
  Portrait->setChecked(true);
  auto* orientation = new QVBoxLayout(RadioGroup2);
  orientation->addWidget(Portrait);
  orientation->addWidget(Landscape);
  connect(Portrait, &QRadioButton::clicked, this, &TReport1::RadioGroup2Click);
  connect(Landscape, &QRadioButton::clicked, this, &TReport1::RadioGroup2Click);

  GroupBox2 = comboGroup(QStringLiteral("GroupBox2"), QStringLiteral("Масштаб"), ComboBox2,
                         QStringLiteral("ComboBox2"),
                         {QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("75"), QStringLiteral("100"),
                          QStringLiteral("200"), QStringLiteral("400")},
                         Panel1);
  GroupBox2->setToolTip(QStringLiteral("Масштаб просмотра"));
  ComboBox2->setCurrentText(QStringLiteral("100"));
  ComboBox2->installEventFilter(this);
  connect(ComboBox2, &QComboBox::activated, this, &TReport1::ComboBox2Change);

  // Placing and paper follow the printer; the picture is always placed on
  // the page as the printer places it, at its own size, so these stay hidden.
  RadioGroup1 = new QGroupBox(QStringLiteral("Позиция"), Panel1);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  auto* position = new QVBoxLayout(RadioGroup1);
  auto* onPage = new QRadioButton(QStringLiteral("На страницу"), RadioGroup1);
  onPage->setChecked(true);
  position->addWidget(onPage);
  position->addWidget(new QRadioButton(QStringLiteral("Как есть"), RadioGroup1));
  RadioGroup1->hide();
  GroupBox1 = comboGroup(QStringLiteral("GroupBox1"), QStringLiteral("Бумага"), ComboBox1,
                         QStringLiteral("ComboBox1"), {QStringLiteral("А4"), QStringLiteral("А3")}, Panel1);
  GroupBox1->hide();
  QStringList factors;
  for (int i = 1; i <= 8; ++i)
    factors << QString::number(i);
  GroupBox3 = comboGroup(QStringLiteral("GroupBox3"), QStringLiteral("Увелич. картинку"), ComboBox3,
                         QStringLiteral("ComboBox3"), factors, Panel1);
  GroupBox3->hide();

  Button1 = new QPushButton(QStringLiteral("Выход"), Panel1);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setAutoDefault(false);
  connect(Button1, &QPushButton::clicked, this, &QDialog::close);

  panel->addWidget(SpeedButton1);
  panel->addWidget(RadioGroup2);
  panel->addWidget(GroupBox2);
  panel->addWidget(RadioGroup1);
  panel->addWidget(GroupBox1);
  panel->addWidget(GroupBox3);
  panel->addStretch(1);
  panel->addWidget(Button1);

  ScrollBox1 = new QScrollArea(this);
  ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  ScrollBox1->setWidgetResizable(false);
  ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  PaintBox1 = new ReportPaintBox(*this, ScrollBox1);
  PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
  ScrollBox1->setWidget(PaintBox1);
  ScrollBox1->viewport()->installEventFilter(this);
  PaintBox1->installEventFilter(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Panel1);
  layout->addWidget(ScrollBox1, 1);
  // The form opens on its picture, where the keys scroll the page; " Печать"
  // opens the printer's dialog and is reached with Tab.
  ScrollBox1->setFocus(Qt::OtherFocusReason);
}

// Showing --------------------------------------------------------------------------------

void TReport1::ShowScheme(TMDIChild* window)
{
  Show(window, nullptr);
}

void TReport1::ShowFSM(QWidget* window)
{
  Show(nullptr, ReportPrint::KindOf(window) == ReportPrint::WindowKind::StateMachine ? window : nullptr);
}

void TReport1::Show(QWidget* scheme, QWidget* stateMachine)
{
  if (QWidget* old = PreviewedWindow())
    disconnect(old, nullptr, this, nullptr);
  m_scheme = scheme;
  m_stateMachine = stateMachine;
  if (QWidget* window = PreviewedWindow())
    connect(window, &QObject::destroyed, this, &TReport1::WindowGone);
  FormActivate();
  show();
  raise();
  activateWindow();
  SizePage();
}

// Each showing starts at 100 % on the printer's current orientation, so that
// the scale shown and the page drawn always agree.
void TReport1::FormActivate()
{
  m_zoom = 100;
  ComboBox2->setCurrentText(QStringLiteral("100"));
  ComboBox1->setCurrentIndex(0);
  ComboBox3->setCurrentIndex(0);
  const bool landscape = Printer().pageLayout().orientation() == QPageLayout::Landscape;
  (landscape ? Landscape : Portrait)->setChecked(true);
}

QWidget* TReport1::PreviewedWindow() const
{
  return m_scheme ? m_scheme.data() : m_stateMachine.data();
}

// The previewed window has gone: nothing of it may be drawn or printed, so
// the preview goes too.
void TReport1::WindowGone()
{
  m_scheme.clear();
  m_stateMachine.clear();
  m_picture = QImage();
  m_area = QRectF();
  PaintBox1->update();
  close();
}

QPrinter& TReport1::Printer() const
{
  return ReportPrint::SharedPrinter();
}

// Page and picture -----------------------------------------------------------------------

void TReport1::SizePage()
{
  const QPrinter& printer = Printer();
  PaintBox1->resize(printer.width() * m_zoom / 100 / 4, printer.height() * m_zoom / 100 / 4);
  RefreshPicture();
}

void TReport1::RadioGroup2Click()
{
  Printer().setPageOrientation(Landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
  SizePage();
}

void TReport1::ComboBox2Change()
{
  bool ok = false;
  const int zoom = ComboBox2->currentText().toInt(&ok);
  if (ok && zoom > 0)
    m_zoom = zoom;
  SizePage();
}

void TReport1::RefreshPicture()
{
  m_picture = QImage();
  QWidget* window = PreviewedWindow();
  // The place is taken with the picture: the document may grow before the
  // next refresh, and the picture must not be drawn over another place.
  m_area = ReportPrint::PictureRect(window, QSizeF(PaintBox1->size()));
  const QRectF area = m_area;
  if (window && !area.isEmpty()) {
    // The picture is drawn at least as finely as the page is shown on the
    // screen's pixels, as for a printer of that page, then reduced once,
    // smoothly, to exactly those pixels: thin lines survive the reduction to
    // a quarter page, and nothing is a small picture stretched up. A page
    // too large to hold at the screen's ratio is held more coarsely.
    qreal ratio = PaintBox1->devicePixelRatioF();
    const qreal pixels = area.width() * area.height() * ratio * ratio;
    if (pixels > qreal(ReportPrint::kMaxPicturePixels))
      ratio *= std::sqrt(qreal(ReportPrint::kMaxPicturePixels) / pixels);
    const QSize shown = (area.size() * ratio).toSize().expandedTo(QSize(1, 1));
    const QImage picture = ReportPrint::PagePicture(window, (QSizeF(PaintBox1->size()) * ratio).toSize());
    if (!picture.isNull()) {
      m_picture = picture.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      m_picture.setDevicePixelRatio(ratio);
    }
  }
  PaintBox1->update();
}

void TReport1::PaintBox1Paint(QPainter& painter) const
{
  painter.fillRect(PaintBox1->rect(), Qt::white);
  if (m_picture.isNull() || !PreviewedWindow())
    return;
  ReportPrint::DrawPicture(painter, m_picture, m_area);
}

// Printing -------------------------------------------------------------------------------

bool TReport1::SpeedButton1Click()
{
  QWidget* window = PreviewedWindow();
  if (!window)
    return false;
  QPrinter& printer = Printer();
  const QString name = ReportPrint::ShortName(window);
  printer.setDocName(name);
  if (!Printing::RunPrintDialog(printer, this, 0))
    return false;
  // The window may have closed while the dialog was open.
  if (!PreviewedWindow())
    return false;
  printer.setPageOrientation(Landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
  const bool printed = ReportPrint::PrintPictures(printer, {{name, PreviewedWindow()}});
  // The dialog may have chosen another paper: the preview shows the page
  // the next print gets.
  if (PreviewedWindow())
    SizePage();
  return printed;
}

// Scrolling ------------------------------------------------------------------------------

void TReport1::ScrollBox1MouseWheel(int delta, Qt::KeyboardModifiers mods)
{
  if (delta == 0)
    return;
  QScrollBar* bar = mods & Qt::ShiftModifier ? ScrollBox1->horizontalScrollBar() : ScrollBox1->verticalScrollBar();
  const int step = mods & Qt::ControlModifier ? 75 : 15;
  bar->setValue(bar->value() + (delta < 0 ? step : -step));
}

void TReport1::PaintBox1MouseDown(Qt::MouseButton, QPoint globalPos)
{
  m_pan = globalPos;
}

void TReport1::PaintBox1MouseMove(Qt::MouseButtons buttons, QPoint globalPos)
{
  if (!(buttons & Qt::MiddleButton))
    return;
  QScrollBar* vertical = ScrollBox1->verticalScrollBar();
  QScrollBar* horizontal = ScrollBox1->horizontalScrollBar();
  vertical->setValue(vertical->value() + m_pan.y() - globalPos.y());
  horizontal->setValue(horizontal->value() + m_pan.x() - globalPos.x());
  m_pan = globalPos;
}

bool TReport1::eventFilter(QObject* watched, QEvent* event)
{
  if (event->type() == QEvent::Wheel) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (watched == ComboBox2) {
      // A wheel over the panel must not change the scale by accident.
      setFocus();
      return true;
    }
    const QPoint angle = wheel->angleDelta();
    ScrollBox1MouseWheel(angle.y() != 0 ? angle.y() : angle.x(), wheel->modifiers());
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

bool TReport1::event(QEvent* event)
{
  // Coming back to the preview after editing shows the document as it is now.
  if (event->type() == QEvent::WindowActivate && isVisible())
    RefreshPicture();
  return QDialog::event(event);
}
