/*
 * Draws the timing diagram's rows: a name panel on the left and a strip on which the signal's
 * level is traced from left to right. Each tick moves a row's pen one step and draws into the
 * strip's indexed picture, which paintEvent then converts for the screen. A level change adds a
 * vertical edge at the current x. Input rows change level by mouse click and pass it to the
 * debugger, while output rows read theirs from the debugger before each tick. Rows are hidden and
 * reused through Init and Release.
 */
#include "debugger/GrRows.h"

#include "debugger/fmDebug.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int kNameWidth = 150;
constexpr int kNameHeight = 34;

}  // namespace

TGrStrip::TGrStrip(QWidget* parent) : QWidget(parent)
{
  setObjectName(QStringLiteral("ProgresTimer"));
  resize(kWidth, kHeight);
  hide();
}

void TGrStrip::LoadPicture(const QImage& ground)
{
  Q_ASSERT(ground.format() == QImage::Format_Indexed8);
  // The images share their pixels until DrawLine asks for a writable scan line, which detaches
  // this copy. The ground therefore stays unmarked and can be loaded again to wipe the strip.
  m_picture = ground;
  update();
}

void TGrStrip::DrawLine(QPoint from, QPoint to, int width, TColor colour)
{
  Q_ASSERT(from.x() == to.x() || from.y() == to.y());
  const QRgb rgb = toRgb(colour);
  int index = int(m_picture.colorTable().indexOf(rgb));
  if (index < 0) {
    // A colour not yet in the table is appended. Pixels are single bytes, so the table must not
    // grow beyond 256 colours.
    index = m_picture.colorCount();
    m_picture.setColorCount(index + 1);
    m_picture.setColor(index, rgb);
  }
  // The rectangle a square-capped pen of that width covers. (QRect's own
  // normalized() would take one pixel off each end of a line drawn upwards.)
  const QRect line(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
                   QPoint(std::max(from.x(), to.x()), std::max(from.y(), to.y())));
  // For width 3, half is 1 and the line grows by 1 pixel on each side: (10,20) to (11,20) fills x
  // 9 to 12 and y 19 to 21. For an even width the extra pixel goes to the left and top. Clipping
  // to the picture keeps the fill inside the scan lines; an empty intersection skips the loop.
  const int half = width / 2;
  const QRect area = line.adjusted(-half, -half, width - half - 1, width - half - 1) & m_picture.rect();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    uchar* row = m_picture.scanLine(y);
    std::fill(row + area.left(), row + area.right() + 1, uchar(index));
  }
  update(line.adjusted(-width, -width, width, width) & m_picture.rect());
}

void TGrStrip::paintEvent(QPaintEvent* event)
{
  m_lastPainted = event->rect();
  const QRect area = event->rect() & m_picture.rect();
  if (area.isEmpty()) return;
  // Only the painted part is converted for the screen, here by a look-up in
  // the picture's colour table: a conversion by the painter hands the rows
  // to worker threads, and waking them costs more than the few thousand
  // pixels of a strip.
  // One image for all the strips, which paint one after the other.
  static QImage screen;
  // The shared image grows to the largest width and height requested so far and never shrinks, so
  // drawImage below must pick out just the part filled now.
  if (screen.width() < area.width() || screen.height() < area.height())
    screen = QImage(area.size().expandedTo(screen.size()), QImage::Format_RGB32);
  const QList<QRgb> colours = m_picture.colorTable();
  for (int y = 0; y < area.height(); ++y) {
    const uchar* from = m_picture.constScanLine(area.top() + y) + area.left();
    auto* to = reinterpret_cast<QRgb*>(screen.scanLine(y));
    for (int x = 0; x < area.width(); ++x) to[x] = colours[from[x]];
  }
  QPainter painter(this);
  painter.drawImage(area.topLeft(), screen, QRect(QPoint(0, 0), area.size()));
}

// While held, the pending position is returned, so rows ticking one after another see each other's
// scrolling although the bar has not moved.
int TGrScroll::Value() const
{
  return m_holds > 0 ? m_pending : m_box->horizontalScrollBar()->value();
}

void TGrScroll::SetValue(int value)
{
  QScrollBar* bar = m_box->horizontalScrollBar();
  // Clamped as the scroll bar itself would do it, so Value gives the same answer held or not. The
  // inner max keeps the bounds ordered, which std::clamp requires.
  if (m_holds > 0)
    m_pending = std::clamp(value, bar->minimum(), std::max(bar->minimum(), bar->maximum()));
  else
    bar->setValue(value);
}

int TGrScroll::ViewWidth() const
{
  return m_box->viewport()->width();
}

// Holds may nest: the first one records the bar's position, and the Release that brings the count
// back to 0 moves the bar once. A Release without a Hold does nothing.
void TGrScroll::Hold()
{
  if (m_holds++ == 0) m_pending = m_box->horizontalScrollBar()->value();
}

void TGrScroll::Release()
{
  if (m_holds > 0 && --m_holds == 0) m_box->horizontalScrollBar()->setValue(m_pending);
}

TGrRow::TGrRow(QWidget* names, QWidget* strips, TGrScroll& scroll, const QImage& ground, bool output,
               TColor colourWithFlag, TColor colourWithoutFlag)
    : QFrame(names),
      m_scroll(scroll),
      m_ground(ground),
      m_output(output),
      m_colourWithFlag(colourWithFlag),
      m_colourWithoutFlag(colourWithoutFlag)
{
  setFrameShape(QFrame::NoFrame);
  In = new QFrame(this);
  In->setObjectName(QStringLiteral("In"));
  In->setFrameShape(QFrame::Panel);
  In->setFrameShadow(QFrame::Raised);
  In->setGeometry(0, 0, kNameWidth, kNameHeight);
  InSignName = new QLabel(In);
  InSignName->setObjectName(QStringLiteral("InSignName"));
  InSignName->setGeometry(3, 6, 145, 13);
  // Clicks on the label are clicks on the name panel.
  InSignName->setAttribute(Qt::WA_TransparentForMouseEvents);
  QFont font = InSignName->font();
  font.setPixelSize(11);
  InSignName->setFont(font);
  // The strip's parent is the strips widget, not this row, so showing, hiding and placing the row
  // does not affect it; each has to be done for both.
  ProgresTimer = new TGrStrip(strips);
  hide();
}

void TGrRow::Init(int row, int byte, int bit, bool colourFlag, const QString& name)
{
  Byte = byte;
  Bit = bit;
  RowNumber = row;
  ColourFlag = colourFlag;
  Level = 0;
  X = 1;
  Y = kLowY;
  Step = 1;
  InUse = true;
  m_name = name;
  setGeometry(0, row * kRowHeight, kNameWidth, kNameHeight);
  InSignName->setText(name);
  ProgresTimer->setGeometry(1, row * kRowHeight + 2, TGrStrip::kWidth, TGrStrip::kHeight);
  ProgresTimer->LoadPicture(m_ground);
  m_pen = QPoint(1, Y);
  show();
  ProgresTimer->show();
}

void TGrRow::Tick()
{
  if (X > kLastX) {
    Reset();
    if (m_output) m_scroll.SetValue(0);
  }
  const int width = m_scroll.ViewWidth();
  // Scrolls on by a third of the view once the pen is within 30 pixels of the right edge. With a
  // view 300 wide at position 0, x = 271 moves it to 100.
  if (m_scroll.Value() + width - 30 < X) m_scroll.SetValue(m_scroll.Value() + width / 3);
  X += Step;
  const QPoint to(X, Y);
  ProgresTimer->DrawLine(m_pen, to, kPenWidth, PenColour());
  m_pen = to;
}

// Level and Y are kept, so the trace resumes at the left edge on the signal's present level.
void TGrRow::Reset()
{
  ProgresTimer->LoadPicture(m_ground);
  X = 1;
  m_pen = QPoint(1, Y);
}

void TGrRow::HideStrip()
{
  ProgresTimer->hide();
}

// The row is only hidden and marked free; Init brings it back for another signal.
void TGrRow::Release()
{
  HideStrip();
  hide();
  InUse = false;
}

void TGrRow::Flip()
{
  if (Level) {
    Level = 0;
    Y += kLowY - kHighY;
  } else {
    Y -= kLowY - kHighY;
    Level = 1;
  }
  // One step back: the tick draws the edge at the current x.
  X -= Step;
  TGrRow::Tick();
}

TInGr::TInGr(QWidget* names, QWidget* strips, TGrScroll& scroll, const QImage& ground)
    : TGrRow(names, strips, scroll, ground, false, kLime, kGreen)
{
  setObjectName(QStringLiteral("TInGr"));
  In->installEventFilter(this);
  In->setCursor(Qt::PointingHandCursor);
}

void TInGr::InSignClick()
{
  // The new level is sent before Flip changes Level. The result is ignored, so the row flips even
  // when there is no debugger window.
  if (fmDebug) (void)fmDebug->SetInput(Byte, Bit, Level == 0);
  Flip();
}

// The level must be 0 or 1, since any difference from Level toggles the input.
void TInGr::SetState(int level)
{
  if (level != Level) InSignClick();
}

bool TInGr::eventFilter(QObject* watched, QEvent* event)
{
  if (watched != In) return TGrRow::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    case QEvent::MouseButtonDblClick:
      if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
      // Qt sends press, release, double-click, release. The first release and the double-click
      // each toggle the input, so the last release must be swallowed or a double-click would count
      // three times.
      m_releaseEndsDoubleClick = true;
      InSignClick();
      return true;
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      if (m_releaseEndsDoubleClick)
        m_releaseEndsDoubleClick = false;
      else if (In->rect().contains(mouse->position().toPoint()))
        InSignClick();
      return true;
    }
    default:
      return TGrRow::eventFilter(watched, event);
  }
}

TOutGr::TOutGr(QWidget* names, QWidget* strips, TGrScroll& scroll, const QImage& ground)
    : TGrRow(names, strips, scroll, ground, true, kAqua, kBlue)
{
  setObjectName(QStringLiteral("TOutGr"));
}

void TOutGr::Poll()
{
  const int level = fmDebug && fmDebug->GetOutput(Byte, Bit) ? 1 : 0;
  if (level != Level) Flip();
}

void TOutGr::Tick()
{
  // Polling first draws the edge of a changed output at the current x; the base tick then
  // continues the line at the new level.
  Poll();
  TGrRow::Tick();
}
