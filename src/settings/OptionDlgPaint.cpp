// The two live previews of the options dialog. Each sample is painted into a
// bitmap of its own on the background colour and copied under the previous
// one. The scheme samples draw as the editor's XOR drawing shows them: lines
// with an XOR pen, texts and fills in (background XOR colour).
#include "settings/OptionDlg.h"

#include "platform/ClampSpinBox.h"
#include "settings/InitApp.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>

namespace {

constexpr int kMargin = 5;  // left and top margin of the samples
constexpr int kGap = 10;    // between two samples
constexpr TColor kWhite = 0xFFFFFF;

// Clamps both sides to at least 1, because a QImage with a zero side is null and a painter cannot
// draw on it. The fill matters as much as the size: a new QImage holds undefined pixels, and the
// XOR pen needs the known ground under it to give the right colour.
QImage newSample(int width, int height, TColor ground)
{
  QImage sample(qMax(width, 1), qMax(height, 1), QImage::Format_RGB32);
  sample.fill(toQColor(ground));
  return sample;
}

// Copies a sample under the previous ones; returns the top of the next.
int place(QImage& canvas, const QImage& sample, int top)
{
  QPainter painter(&canvas);
  // The sample replaces the canvas pixels instead of blending with them. Whatever falls beyond the
  // canvas edge is clipped, yet the returned top still advances by the full height: a 27-pixel
  // sample at 5 puts the next one at 42.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(kMargin, top, sample);
  return top + sample.height() + kGap;
}

// A painter on a sample: no antialiasing, the previews' font, transparent
// text background.
class SamplePainter : public QPainter
{
public:
  SamplePainter(QImage* sample, const QFont& font) : QPainter(sample)
  {
    setRenderHint(QPainter::Antialiasing, false);
    setRenderHint(QPainter::TextAntialiasing, false);
    setFont(font);
    setBackgroundMode(Qt::TransparentMode);
  }

  // Following lines and outlines XOR their colour into the picture.
  void xorPen(TColor colour)
  {
    // On bare ground the result is ground XOR colour, the same value the samples pass to plain()
    // for their texts. Where two such strokes share a pixel, the second undoes the first, so
    // strokes that touch have to end one pixel apart.
    setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // Width 0 makes a cosmetic pen, one pixel wide whatever the transformation.
    setPen(QPen(toQColor(colour), 0));
    setBrush(Qt::NoBrush);
  }

  // Following texts and fills are painted over the picture in this colour.
  void plain(TColor colour)
  {
    setCompositionMode(QPainter::CompositionMode_SourceOver);
    setPen(toQColor(colour));
    // The brush is set along with the pen, so a caller that wants only an outline must reset the
    // brush after this call, and one that wants only a fill must reset the pen.
    setBrush(toQColor(colour));
  }
};

// The outline of a filled shape: what the XOR pen leaves on the ground. Drawn
// over the fill it would invert the fill's edge instead.
void outline(SamplePainter& p, TColor xorOnGround)
{
  p.plain(xorOnGround);
  // plain() has just set a solid brush; left in place, it would cover the fill drawn before with
  // the outline's colour.
  p.setBrush(Qt::NoBrush);
}

// Draws a timer element: name above, box with two inputs and one output, delay below. Texts come
// first, then the XOR box and pin lines, then the free-pin squares.
QImage timerSample(const TInitModule& s, const QFont& font)
{
  const QFontMetrics fm(font);
  const int th = fm.height();
  const QString name = QStringLiteral("Имя Эл-та(№ 1)");
  const int boxLeft = 26, boxTop = th + 2, boxWidth = 70, boxHeight = 30;
  const int boxRight = boxLeft + boxWidth;
  const int width = qMax(boxRight + 26, fm.horizontalAdvance(name) + 1);
  QImage sample = newSample(width, boxTop + boxHeight + 2 + th + 1, s.BackColor);
  SamplePainter p(&sample, font);
  const TColor inverse = s.BackColor ^ kWhite;

  // The colour is worked out here instead of by the raster operation: ground 0xC0C0C0 with name
  // colour 0x0000FF gives 0xC0C03F.
  p.plain(s.BackColor ^ s.ElementNameColor);
  p.drawText(QRect(0, 0, width, th), Qt::AlignLeft | Qt::AlignTop, name);
  p.plain(inverse);
  p.drawText(QRect(boxLeft, boxTop + 1, boxWidth, th), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("timer"));

  // y is the row of the pin's line, and the label is centred on it; the output's row, 15, lies
  // midway between the inputs' 8 and 22.
  struct Pin { QString name; int y; bool left; };
  const Pin pins[] = {{QStringLiteral("In"), boxTop + 8, true},
                      {QStringLiteral("Reset"), boxTop + 22, true},
                      {QStringLiteral("Out"), boxTop + 15, false}};
  for (const Pin& pin : pins) {
    const QRect label = pin.left ? QRect(boxLeft + 3, pin.y - th / 2, boxWidth / 2, th)
                                 : QRect(boxRight - 3 - boxWidth / 2, pin.y - th / 2, boxWidth / 2, th);
    p.plain(inverse);
    p.drawText(label, (pin.left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, pin.name);
  }
  p.xorPen(kWhite);
  p.drawRect(boxLeft, boxTop, boxWidth - 1, boxHeight - 1);
  for (const Pin& pin : pins) {
    // The line stops just outside the box edge, at column 25 or 96. One pixel further in, it would
    // XOR the edge a second time and leave a hole there.
    const int inner = pin.left ? boxLeft - 1 : boxRight;
    const int outer = pin.left ? boxLeft - 20 : boxRight + 19;
    p.drawLine(outer, pin.y, inner, pin.y);
  }
  p.plain(s.BackColor ^ s.FreePinColor);
  p.setBrush(Qt::NoBrush);
  for (const Pin& pin : pins) {
    const int squareLeft = pin.left ? boxLeft - 26 : boxRight + 20;
    p.drawRect(squareLeft, pin.y - 3, 5, 5);
  }
  p.plain(s.BackColor ^ s.TimerAttrColor);
  p.drawText(QRect(boxLeft, boxTop + boxHeight + 2, width - boxLeft, th), Qt::AlignLeft | Qt::AlignTop,
             QStringLiteral("50ms"));
  return sample;
}

// The arrow is always 80 by 12 pixels under the label; only the label's width can widen the
// sample.
QImage driverSample(const TInitModule& s, const QFont& font, const QString& label, TColor fill)
{
  const QFontMetrics fm(font);
  const int th = fm.height();
  const int width = qMax(80, fm.horizontalAdvance(label) + 1);
  QImage sample = newSample(width, th + 2 + 12, s.BackColor);
  SamplePainter p(&sample, font);
  p.plain(s.BackColor ^ s.DriverNameColor);
  p.drawText(QRect(0, 0, width, th), Qt::AlignLeft | Qt::AlignTop, label);
  const int top = th + 2;
  const QPolygon sign({QPoint(0, top), QPoint(69, top), QPoint(79, top + 6), QPoint(69, top + 11),
                       QPoint(0, top + 11)});
  p.plain(s.BackColor ^ fill);
  // Must follow plain(), which sets a pen as well. The edge is drawn separately afterwards, so
  // that it lies over the fill.
  p.setPen(Qt::NoPen);
  p.drawPolygon(sign);
  outline(p, s.BackColor ^ kWhite);
  p.drawPolygon(sign);
  return sample;
}

QImage linkSample(const TInitModule& s, const QFont& font, const QString& label, TColor line)
{
  const QFontMetrics fm(font);
  const int th = fm.height();
  QImage sample = newSample(qMax(100, fm.horizontalAdvance(label) + 1), th + 4, s.BackColor);
  SamplePainter p(&sample, font);
  p.plain(s.BackColor ^ s.LinkNameColor);
  p.drawText(QRect(0, 0, sample.width(), th), Qt::AlignLeft | Qt::AlignTop, label);
  p.xorPen(line);
  // Covers columns 0 to 99, the sample's minimum width, so a longer label leaves the line at its
  // 100 pixels.
  p.drawLine(0, th + 2, 99, th + 2);
  return sample;
}

QImage crossingSample(const TInitModule& s, const QFont& font)
{
  QImage sample = newSample(50, 50, s.BackColor);
  SamplePainter p(&sample, font);
  p.xorPen(s.LinkColor);
  p.drawLine(0, 25, 49, 25);
  p.drawLine(25, 0, 25, 49);
  // The two XOR lines cancel each other at (25, 25), leaving ground there; the dot is painted
  // plainly over the crossing and hides that gap.
  p.plain(s.BackColor ^ s.CrossColor);
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPoint(25, 25), 4, 4);
  outline(p, s.BackColor ^ s.CrossColor);
  p.drawEllipse(QPoint(25, 25), 4, 4);
  return sample;
}

QImage linkBreakSample(const TInitModule& s, const QFont& font)
{
  const QFontMetrics fm(font);
  const int th = fm.height();
  const QString label = QStringLiteral("Разрыв связи");
  QImage sample = newSample(qMax(40, fm.horizontalAdvance(label) + 1), th + 2 + 12, s.BackColor);
  SamplePainter p(&sample, font);
  p.plain(s.BackColor ^ s.LinkNameColor);
  p.drawText(QRect(0, 0, sample.width(), th), Qt::AlignLeft | Qt::AlignTop, label);
  const int top = th + 2, mid = top + 6;
  p.xorPen(s.LinkColor);
  // Ends at column 19 because the arrow's outline starts at 20, so the two XOR strokes do not
  // meet.
  p.drawLine(0, mid, 19, mid);
  p.xorPen(kWhite);
  p.drawPolygon(QPolygon({QPoint(20, mid - 3), QPoint(31, mid - 3), QPoint(31, top), QPoint(39, mid),
                          QPoint(31, top + 11), QPoint(31, mid + 3), QPoint(20, mid + 3)}));
  return sample;
}

// State machine samples use the fill colour directly, without XOR; only the label's colour is
// derived from the ground.
QImage stateSample(const TInitModule& s, const QFont& font, int r, TColor fill, const QString& label)
{
  const QFontMetrics fm(font);
  const int diameter = 2 * r;
  // An ellipse drawn with a pen covers one pixel more than its diameter, hence the + 1: radius 20
  // needs 41 rows. With a small radius the label is cropped at the sample's height.
  QImage sample = newSample(qMax(diameter + 1, 4 + fm.horizontalAdvance(label) + 1), diameter + 1, s.FsmBackColor);
  SamplePainter p(&sample, font);
  p.plain(fill);
  p.drawEllipse(0, 0, diameter, diameter);
  p.plain(s.FsmBackColor ^ 0x7FFFFFFFu);
  p.drawText(QRect(4, 0, sample.width() - 4, diameter + 1), Qt::AlignLeft | Qt::AlignVCenter, label);
  return sample;
}

QImage transitionSample(const TInitModule& s, const QFont& font)
{
  QImage sample = newSample(60, 60, s.FsmBackColor);
  SamplePainter p(&sample, font);
  p.plain(s.TransitionColor);
  // The diagonal runs from the top left corner, where the two short strokes form the arrowhead.
  p.drawLine(0, 0, 59, 59);
  p.drawLine(0, 0, 10, 15);
  p.drawLine(0, 0, 15, 10);
  return sample;
}

QImage conditionSample(const TInitModule& s, const QFont& font, const QString& pattern, TColor frame)
{
  const QFontMetrics fm(font);
  const int frameWidth = 5 + fm.horizontalAdvance(pattern) + 5;
  const int frameHeight = 5 + fm.height() + 5;
  // The extra 20 pixels each way hold the line leaving the frame's lower right corner. A text of
  // 80 by 13 gives a frame of 90 by 23, a sample of 110 by 43 and a line from (89, 22) to (109,
  // 42).
  QImage sample = newSample(frameWidth + 20, frameHeight + 20, s.FsmBackColor);
  SamplePainter p(&sample, font);
  p.plain(s.CondTextColor);
  p.drawText(QRect(5, 5, frameWidth, fm.height()), Qt::AlignLeft | Qt::AlignTop, pattern);
  p.plain(frame);
  p.setBrush(Qt::NoBrush);
  p.drawRect(0, 0, frameWidth - 1, frameHeight - 1);
  p.drawLine(frameWidth - 1, frameHeight - 1, sample.width() - 1, sample.height() - 1);
  return sample;
}

}  // namespace

void TOptionDlg::PaintBox1Paint(QImage& canvas) const
{
  if (!InitModule) {
    canvas.fill(Qt::black);
    return;
  }
  const TInitModule& s = *InitModule;
  canvas.fill(toQColor(s.BackColor));
  int top = kMargin;
  top = place(canvas, timerSample(s, m_previewFont), top);
  top = place(canvas, driverSample(s, m_previewFont, QStringLiteral("Входной"), s.InDriverColor), top);
  top = place(canvas, driverSample(s, m_previewFont, QStringLiteral("Выходной"), s.OutDriverColor), top);
  top = place(canvas, driverSample(s, m_previewFont, QStringLiteral("Неизвестный"), s.DriverColor), top);
  top = place(canvas, linkSample(s, m_previewFont, QStringLiteral("Связь"), s.LinkColor), top);
  top = place(canvas, linkSample(s, m_previewFont, QStringLiteral("Выделенная Связь"), s.SelLinkColor), top);
  top = place(canvas, crossingSample(s, m_previewFont), top);
  place(canvas, linkBreakSample(s, m_previewFont), top);

  // The grid switch and step are read from the controls, since the settings get them only on OK;
  // the colours already stand in InitModule. Drawn last, the dots lie over the samples too.
  if (CheckBox1->isChecked()) {
    // A step of 0 would keep both loops from ever advancing.
    const int step = qMax(RxSpinEdit1->typedValue(), 1);
    const QRgb dot = toRgb(s.GridColor);
    for (int y = 0; y < canvas.height(); y += step) {
      for (int x = 0; x < canvas.width(); x += step)
        canvas.setPixel(x, y, dot);
    }
  }
}

void TOptionDlg::PaintBox2Paint(QImage& canvas) const
{
  if (!InitModule) {
    canvas.fill(Qt::black);
    return;
  }
  const TInitModule& s = *InitModule;
  canvas.fill(toQColor(s.FsmBackColor));
  // Taken from the control so that the preview follows an unconfirmed radius. It also moves
  // everything below: with radius 20 the second state starts at 56 and the transition at 107.
  const int r = RxSpinEdit4->typedValue();
  int top = kMargin;
  top = place(canvas, stateSample(s, m_previewFont, r, s.StateColor, QStringLiteral("Состояние")), top);
  top = place(canvas, stateSample(s, m_previewFont, r, s.ActiveStateColor, QStringLiteral("Активное")), top);
  top = place(canvas, transitionSample(s, m_previewFont), top);
  top = place(canvas, conditionSample(s, m_previewFont, QStringLiteral("0XX0111001"), s.CondColor), top);
  place(canvas, conditionSample(s, m_previewFont, QStringLiteral("0XX011X001"), s.SelCondColor), top);
}
