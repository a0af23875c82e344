/*
 * Draws, hits, moves, loads and saves a transition, a cubic curve whose points 0 and 3 are its
 * ends and whose points 1 and 2 bend it. A hit leaves a mask of the grabbed points, MoveBy shifts
 * those points, and EndMove looks up the states at the ends again and puts the label back on its
 * anchor. Loading finishes through the same EndMove. SetSource and SetTarget keep the states'
 * lists of links in step with the link's own pointers. Pictures are drawn relative to a box 10
 * pixels wider than the points on each side.
 */
#include "fsm/FSMEntity.h"
#include "fsm/FSMFormat.h"
#include "fsm/fsmScheme.h"
#include "model/Entity.h"
#include "model/PicturePainter.h"
#include "platform/RecordIO.h"
#include "platform/Ui.h"
#include "settings/InitApp.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <exception>

using namespace Entitys;

namespace FSMEntitys {

namespace {
constexpr double kPi = 3.141592653;

// An exception while binding a transition is shown as the system shows
// errors of its modules, and the work goes on.
void ReportModuleError(int line)
{
  Ui::showMessage(QStringLiteral("Ошибка в файле %1 стр. %2").arg(QStringLiteral("FSMEntity")).arg(line));
}
}  // namespace

TfsmLink::TfsmLink(TfsmOwner* owner, TFSMScheme* document) : TfsmElement(owner, document)
{
  Text = QStringLiteral("Transition");
  Color = Settings().TransitionColor;
  SetSource(nullptr);
  SetTarget(nullptr);
}

// Hiding is done here, while the object is still a TfsmLink: virtual calls made from the base
// destructor would no longer reach this class's overrides.
TfsmLink::~TfsmLink()
{
  if (Shown) Hide();
}

// The box is taken over all four points, not just the ends: a Bezier curve never leaves the hull
// of its control points, so no point of the curve has to be computed.
int TfsmLink::GetX() const
{
  int v = 650000;
  for (int x : PX) v = std::min(v, x);
  return v;
}

int TfsmLink::GetY() const
{
  int v = 650000;
  for (int y : PY) v = std::min(v, y);
  return v;
}

int TfsmLink::GetRight() const
{
  int v = 0;
  for (int x : PX) v = std::max(v, x);
  return v;
}

int TfsmLink::GetBottom() const
{
  int v = 0;
  for (int y : PY) v = std::max(v, y);
  return v;
}

// An index outside 0 to 3 is ignored here and in SetPointY; the getters answer 0 for it.
void TfsmLink::SetPointX(int i, int v)
{
  if (i >= 0 && i < 4) PX[i] = v;
}

int TfsmLink::GetPointX(int i) const
{
  return i >= 0 && i < 4 ? PX[i] : 0;
}

void TfsmLink::SetPointY(int i, int v)
{
  if (i >= 0 && i < 4) PY[i] = v;
}

int TfsmLink::GetPointY(int i) const
{
  return i >= 0 && i < 4 ? PY[i] : 0;
}

// Turning straightness on puts points 1 and 2 at the thirds of the line between the ends: ends (0,
// 0) and (90, 30) give (30, 10) and (60, 20). Turning it off leaves the points where they are.
void TfsmLink::SetStraight(bool v)
{
  Straight = v;
  if (!v) return;
  // In 64 bits: a damaged file's coordinates must not overflow.
  const qint64 x0 = PX[0], y0 = PY[0], x3 = PX[3], y3 = PY[3];
  PX[1] = int(x0 + (x3 - x0) / 3);
  PY[1] = int(y0 + (y3 - y0) / 3);
  // Multiplying before dividing loses less to rounding: a span of 50 gives 33, where 50 / 3 * 2
  // would give 32.
  PX[2] = int(x0 + (x3 - x0) * 2 / 3);
  PY[2] = int(y0 + (y3 - y0) * 2 / 3);
}

// The four weights add up to 1: t = 0 gives point 0, t = 1 gives point 3, and t = 0.5 weighs the
// points 1/8, 3/8, 3/8 and 1/8. With relative set, the result is in picture coordinates, where the
// leftmost and topmost points lie at 10.
void TfsmLink::BezierPoint(double t, double& x, double& y, bool relative) const
{
  const double u = 1 - t;
  x = u * u * u * PX[0] + 3 * t * u * u * PX[1] + 3 * t * t * u * PX[2] + t * t * t * PX[3];
  y = u * u * u * PY[0] + 3 * t * u * u * PY[1] + 3 * t * t * u * PY[2] + t * t * t * PY[3];
  if (relative) {
    x += 10 - GetX();
    y += 10 - GetY();
  }
}

namespace {
// Converting a double outside the range of int is undefined, so the value is clamped first. The
// fraction is dropped towards zero: 12.9 becomes 12.
int Truncated(double v)
{
  return int(std::clamp(v, double(INT_MIN), double(INT_MAX)));
}
}  // namespace

// Point 0 moves to the place the state's circle gives for control point 1, even when the state is
// the same as before. The lists change only when the state does, so a repeated call adds no second
// entry. A null state leaves the point where it is.
void TfsmLink::SetSource(TfsmElement* state)
{
  const int x1 = PX[1], y1 = PY[1];
  const bool wasStraight = Straight;
  Redraw([&] {
    if (Source && Source != state) Source->RemoveOutgoing(this);
    if (state) {
      double px = 0, py = 0;
      state->PointOnCircle(x1, y1, px, py, 0);
      PX[0] = Truncated(px);
      PY[0] = Truncated(py);
      if (Source != state) state->AddOutgoing(this);
    }
    Source = state;
    // The end may have moved, so a straight link needs its inner points put back on the new line.
    if (wasStraight) SetStraight(true);
  });
}

void TfsmLink::SetTarget(TfsmElement* state)
{
  const int x2 = PX[2], y2 = PY[2];
  const bool wasStraight = Straight;
  Redraw([&] {
    if (Target && Target != state) Target->RemoveIncoming(this);
    if (state) {
      double px = 0, py = 0;
      state->PointOnCircle(x2, y2, px, py, 0);
      PX[3] = Truncated(px);
      PY[3] = Truncated(py);
      if (Target != state) state->AddIncoming(this);
    }
    Target = state;
    if (wasStraight) SetStraight(true);
  });
}

// A state that is still linked but no longer live counts as none, both when binding and when
// writing the record.
TfsmElement* TfsmLink::LiveSource() const
{
  return Source && Source->IsLive() ? Source : nullptr;
}

TfsmElement* TfsmLink::LiveTarget() const
{
  return Target && Target->IsLive() ? Target : nullptr;
}

// The label hangs on control point 2 of a straight link, two thirds of the way along, and on the
// curve itself at t = 0.4 otherwise.
void TfsmLink::GetLabelAnchor(int& x, int& y) const
{
  if (Straight) {
    x = PX[2];
    y = PY[2];
    return;
  }
  double bx = 0, by = 0;
  BezierPoint(0.4, bx, by, false);
  x = Truncated(bx);
  y = Truncated(by);
}

// The distance is measured vertically, not at right angles to the line. For (0, 0) to (100, 50)
// and the point (40, 22), the line passes at y = 20, so the miss is 2 and counts as a hit.
bool TfsmLink::NearLine(double ax, double ay, double bx, double by, double x, double y)
{
  const double k = bx == ax ? 1000000.0 : (by - ay) / (bx - ax);
  const double yl = ay + k * (x - ax);
  return x > std::min(ax, bx) - 4 && x < std::max(ax, bx) + 4 && std::fabs(y - yl) < 4;
}

// Bit i of the mask stands for point i, and handles that overlap are grabbed together. A miss
// stores 0, which MoveBy takes as the whole link.
bool TfsmLink::HitHandles(int x, int y)
{
  int mask = 0;
  for (int i = 0; i < 4; ++i)
    if (std::abs(qint64(x) - PX[i]) < 10 && std::abs(qint64(y) - PY[i]) < 10) mask |= 1 << i;
  // The lines from the ends to their control points are drawn only on a selected link. Grabbing
  // one takes both of its points: 3 is points 0 and 1, 12 is points 2 and 3.
  if (mask == 0 && Selected) {
    if (NearLine(PX[0], PY[0], PX[1], PY[1], x, y))
      mask = 3;
    else if (NearLine(PX[3], PY[3], PX[2], PY[2], x, y))
      mask = 12;
  }
  HandleMask = mask;
  return mask != 0;
}

bool TfsmLink::HitCurve(int x, int y) const
{
  if (std::abs(qint64(PX[0]) - PX[3]) < 2 && std::abs(qint64(PX[0]) - PX[1]) < 2 &&
      std::abs(qint64(PX[0]) - PX[2]) < 2) {
    // A vertical curve.
    const int top = GetY(), bottom = GetBottom();
    // The inner points must lie strictly between the ends; a curve that runs beyond an end is left
    // to the chords below.
    if (PY[1] > top && PY[1] < bottom && PY[2] > top && PY[2] < bottom && y > top && y < bottom &&
        std::abs(qint64(PX[0]) - x) < 2)
      return true;
  }
  // The curve is tested as ten chords, each 0.1 long in t.
  double prev = 0, t = 0;
  while (prev <= 0.9) {
    t = prev + 0.1;
    double px = 0, py = 0, qx = 0, qy = 0;
    BezierPoint(prev, px, py, false);
    BezierPoint(t, qx, qy, false);
    // This has to come before the branches below: the continue would otherwise test the same chord
    // for ever.
    prev = t;
    const double dx = qx - px, dy = qy - py;
    double k = dx == 0 ? 1000000.0 : dy / dx;
    if (std::fabs(dx) < 0.01) {
      if (std::fabs(x - px) < 5 && y > std::min(py, qy) && y < std::max(py, qy)) return true;
      continue;
    }
    bool near = std::fabs(y - (py + k * (x - px))) < 6;
    // On a steep chord a small sideways miss is a large vertical one, so the distance is also
    // measured along x. With slope 10, a point 3 pixels aside is 30 off vertically but still hits.
    // The tiny slope avoids a division by zero.
    if (!near) {
      if (k == 0) k = 0.0000001;
      near = std::fabs(x - (px + (y - py) / k)) < 4;
    }
    if (near && x > std::min(px, qx) && x < std::max(px, qx)) return true;
  }
  return false;
}

// Handles of a selected link come before the curve, so a press where both lie drags the handle. A
// hit on the curve with select set clears the mask, and the next move takes the whole link.
bool TfsmLink::HitTest(int x, int y, bool select)
{
  if (Deleted) return false;
  if (Selected && HitHandles(x, y)) return true;
  const bool hit = HitCurve(x, y) || (Straight && NearLine(PX[0], PY[0], PX[3], PY[3], x, y));
  if (hit && select) {
    SetSelected(true);
    HandleMask = 0;
  }
  return hit;
}

void TfsmLink::MoveBy(int dx, int dy)
{
  const bool wasStraight = Straight;
  Redraw([&] {
    // Inside a larger selection the link moves as a whole, whatever handle was grabbed last.
    const bool whole = HandleMask == 0 || InSelection;
    for (int i = 0; i < 4; ++i)
      if (whole || (HandleMask & (1 << i))) {
        PX[i] += dx;
        PY[i] += dy;
      }
    // A dragged end keeps a straight link straight. A dragged inner point does so only while it
    // stays near the line, and it then snaps back to its third. Any other group of points makes
    // the link a curve.
    if (!whole) {
      if (HandleMask == 1 || HandleMask == 8)
        SetStraight(wasStraight);
      else if (HandleMask == 2 || HandleMask == 4) {
        const int i = HandleMask == 2 ? 1 : 2;
        SetStraight(wasStraight && NearLine(PX[0], PY[0], PX[3], PY[3], PX[i], PY[i]));
      } else {
        SetStraight(false);
      }
    }
    Moved = true;
    // The label follows only a move of the whole link; after a handle was dragged, EndMove gives
    // it a new anchor.
    if (Cond && whole) Cond->Place(dx, dy);
  });
}

bool TfsmLink::Edit()
{
  return Cond ? Cond->Edit() : false;
}

void TfsmLink::Bind()
{
  // The reset transition leaves from every state: it binds its target only,
  // so that it never counts among one state's own transitions.
  TFSMScheme* document = GetDocument();
  if (!document) return;
  SetSource(Kind() == fsmResetTransition
                ? nullptr
                : document->FindStateForEnd(PX[0], PY[0], PX[1], PY[1], LiveSource(), m_storedSource));
  // The source comes first on purpose: on a straight link SetSource recomputes point 2, which this
  // search uses.
  SetTarget(document->FindStateForEnd(PX[3], PY[3], PX[2], PY[2], LiveTarget(), m_storedTarget));
}

// The anchor is computed after Bind, because binding moves the ends. If an exception comes out of
// Bind, it is reported and goes no further, and Moved stays set.
void TfsmLink::EndMove()
{
  if (!GetDocument()) return;
  Redraw([&] {
    try {
      Bind();
      Moved = false;
      if (Cond) {
        int ax = 0, ay = 0;
        GetLabelAnchor(ax, ay);
        Cond->SetAnchor(ax, ay);
      }
    } catch (const std::exception&) {
      ReportModuleError(980);
    }
  });
}

void TfsmLink::ReadPoints(RecordReader& in)
{
  const qint64 start = in.pos();
  // The whole 88-byte record is asked for before its first field is read. The seeks count from its
  // start, so the reader ends exactly 88 bytes on, whatever is skipped.
  in.require(FSMFormat::kTransitionSize);
  const int fileNumber = in.readI32();
  for (int i = 0; i < 4; ++i) {
    PX[i] = in.readI32();
    PY[i] = in.readI32();
  }
  // The states' numbers only choose between circles an end lies on.
  in.seek(start + FSMFormat::kLinkSource);
  m_storedSource = in.readI32();
  m_storedTarget = in.readI32();
  in.seek(start + FSMFormat::kLinkStraight);
  Straight = in.readU8() != 0;
  in.seek(start + FSMFormat::kTransitionSize);
  FileNumber = fileNumber;
}

void TfsmLink::LoadFromStream(RecordReader& in)
{
  ReadPoints(in);
  EndMove();
}

// The fields take 44 bytes and the padding brings the record to its fixed 88. An end without a
// live state is written as 0.
void TfsmLink::WriteRecord(RecordWriter& out, bool withSource) const
{
  const qint64 start = out.pos();
  out.writeI32(FileNumber);
  for (int i = 0; i < 4; ++i) {
    out.writeI32(PX[i]);
    out.writeI32(PY[i]);
  }
  const TfsmElement* source = LiveSource();
  const TfsmElement* target = LiveTarget();
  out.writeI32(withSource && source ? source->Number : 0);
  out.writeI32(target ? target->Number : 0);
  out.padTo(start + FSMFormat::kTransitionSize);
}

void TfsmLink::SaveToStream(RecordWriter& out)
{
  WriteRecord(out, true);
}

// The key must hold everything the picture depends on. Points are taken relative to the box, so
// moving the whole link does not change their part of the key.
bool TfsmLink::PictureKey(TPictureKey& key) const
{
  const TInitModule& s = Settings();
  key << (Kind() == fsmResetTransition ? "fsm-reset" : "fsm-transition") << Selected << Moved << (Source != nullptr)
      << (Target != nullptr) << int(s.FsmBackColor) << int(s.TransitionColor);
  const int x = GetX(), y = GetY();
  for (int i = 0; i < 4; ++i) key << qint64(PX[i]) - x << qint64(PY[i]) - y;
  return false;  // shapes rarely repeat: each transition keeps its own
}

// This must stay the same box as BuildPicture's. Points from x = 30 to 100 give a left edge of 20
// and a width of 90; the cap keeps the sizes within int.
QRect TfsmLink::PictureExtent() const
{
  const qint64 w = std::llabs(qint64(GetRight()) - GetX()) + 20, h = std::llabs(qint64(GetBottom()) - GetY()) + 20;
  return QRect(GetX() - 10, GetY() - 10, int(std::min<qint64>(w, INT_MAX / 4)), int(std::min<qint64>(h, INT_MAX / 4)));
}

void TfsmLink::PaintHandles(QPainter& p) const
{
  if (!Selected) return;
  const int ox = GetX() - 10, oy = GetY() - 10;
  p.setBrush(Qt::black);
  for (int i = 0; i < 4; ++i) p.drawRect(PX[i] - ox - 5, PY[i] - oy - 5, 10, 10);
  p.drawLine(PX[0] - ox, PY[0] - oy, PX[1] - ox, PY[1] - oy);
  p.drawLine(PX[3] - ox, PY[3] - oy, PX[2] - ox, PY[2] - oy);
}

// The arrow follows the last tenth of the curve, with two barbs of 15 pixels at 20 degrees to it.
// A tip at (100, 50) reached from the left has angle 0 and barbs ending at (85, 44) and (85, 55).
void TfsmLink::PaintArrow(QPainter& p) const
{
  double ax = 0, ay = 0, bx = 0, by = 0;
  BezierPoint(0.9, ax, ay, true);
  BezierPoint(1.0, bx, by, true);
  double g;
  // A vertical end has no finite slope, so an angle close to 90 degrees up or down is used.
  if (bx == ax)
    g = by < ay ? std::atan(100000.0) : std::atan(-100000.0);
  else
    g = std::atan((ay - by) / (bx - ax));
  // The arctangent covers only directions to the right; half a turn is added for those to the
  // left.
  if (bx < ax) g += kPi;
  const double delta = 0.3490658503333333;
  const QPoint tip(Truncated(bx), Truncated(by));
  const QPoint barb1(Truncated(bx - 15 * std::cos(g - delta)), Truncated(by + 15 * std::sin(g - delta)));
  const QPoint barb2(Truncated(bx - 15 * std::cos(g + delta)), Truncated(by + 15 * std::sin(g + delta)));
  p.drawLine(barb1, tip);
  p.drawLine(tip, barb2);
}

void TfsmLink::PaintLooseEnd(QPainter& p, int x, int y) const
{
  const int cx = x - 1, cy = y - 1;
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPoint(cx, cy), 5, 5);
  p.drawLine(cx, cy - 1, cx, cy + 1);
  p.drawLine(cx - 1, cy, cx + 1, cy);
}

void TfsmLink::PaintDecorations(QPainter& p, const QColor&) const
{
  PaintArrow(p);
  const int ox = GetX() - 10, oy = GetY() - 10;
  if (!Source) PaintLooseEnd(p, PX[0] - ox, PY[0] - oy);
  if (!Target) PaintLooseEnd(p, PX[3] - ox, PY[3] - oy);
}

void TfsmLink::PaintCurve(QPainter& p) const
{
  const int ox = GetX() - 10, oy = GetY() - 10;
  // PaintHandles and the decorations may leave a brush set, and drawPath would fill the curve with
  // it.
  p.setBrush(Qt::NoBrush);
  QPainterPath path(QPointF(PX[0] - ox, PY[0] - oy));
  path.cubicTo(PX[1] - ox, PY[1] - oy, PX[2] - ox, PY[2] - oy, PX[3] - ox, PY[3] - oy);
  p.drawPath(path);
}

void TfsmLink::BuildPicture(TPictureBuilder& builder) const
{
  const TInitModule& s = Settings();
  const qint64 w = std::llabs(qint64(GetRight()) - GetX()) + 20, h = std::llabs(qint64(GetBottom()) - GetY()) + 20;
  TPictureBitmap bitmap = builder.NewBitmap(GetX() - 10, GetY() - 10, int(std::min<qint64>(w, INT_MAX / 4)),
                                            int(std::min<qint64>(h, INT_MAX / 4)));
  {
    TPicturePainter p(bitmap);
    // Combining this colour with the background by XOR once more gives back the transition colour.
    p.setPen(QColor(toRgb(s.FsmBackColor ^ s.TransitionColor)));
    PaintHandles(p);
    PaintDecorations(p, QColor(toRgb(s.TransitionColor ^ 0xFFFFFF)));
    PaintCurve(p);
  }
  PaintSelectionFrame(bitmap);
  builder.AddBitmap(bitmap);
}

void TfsmLink::PaintTo(TCanvas* canvas)
{
  if (!canvas || !canvas->Image) return;
  // The screen's picture without its handles, in black lines straight onto
  // the printed one: what lies under the transition's box stays as it is.
  QPainter p(canvas->Image);
  BeginPrint(p, *canvas, QPointF(qreal(GetX()) - 10, qreal(GetY()) - 10));
  PaintDecorations(p, Qt::white);
  PaintCurve(p);
}

// TfsmResetLink ------------------------------------------------------------------

TfsmResetLink::TfsmResetLink(TfsmOwner* owner, TFSMScheme* document) : TfsmLink(owner, document) {}

// The stored straight flag is overruled before EndMove, so the target is searched with point 2 on
// the line and binding keeps the link straight.
void TfsmResetLink::LoadFromStream(RecordReader& in)
{
  ReadPoints(in);
  SetStraight(true);
  EndMove();
}

void TfsmResetLink::SaveToStream(RecordWriter& out)
{
  WriteRecord(out, false);
}

// The triangle marks the start in place of a loose-end ring, as this link never has a source. It
// reaches 10 pixels sideways, as far as the box's margin; a wider one would be cut off.
void TfsmResetLink::PaintDecorations(QPainter& p, const QColor& fill) const
{
  PaintArrow(p);
  const int ox = GetX() - 10, oy = GetY() - 10;
  const int x0 = PX[0] - ox, y0 = PY[0] - oy;
  p.setBrush(fill);
  const QPoint triangle[3] = {QPoint(x0, y0 - 9), QPoint(x0 - 10, y0 + 6), QPoint(x0 + 10, y0 + 6)};
  p.drawPolygon(triangle, 3);
  const QPoint step[4] = {QPoint(x0 - 4, y0 - 2), QPoint(x0, y0 - 2), QPoint(x0, y0 + 4), QPoint(x0 + 4, y0 + 4)};
  p.drawPolyline(step, 4);
  if (!Target) PaintLooseEnd(p, PX[3] - ox, PY[3] - oy);
}

}  // namespace FSMEntitys
