/*
 * Implements the text label of a state or transition: a box holding a pattern, plus an anchor
 * point that a leader line joins to the box. Label and owner refer to each other through Parent
 * and Cond, and LiveOwner accepts the pair only while both sides agree. HitTest decides whether
 * the next MoveBy drags the anchor or the whole label, so it has to come first. Screen and print
 * output share PictureExtent and PaintLabel, which work relative to the top left corner of the
 * area covering box and anchor.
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
#include <QPen>

#include <algorithm>
#include <climits>
#include <exception>

using namespace Entitys;

namespace FSMEntitys {

TfsmCond::TfsmCond(TfsmOwner* owner, TFSMScheme* document) : TfsmEntity(owner, document)
{
  Color = Settings().CondColor;
}

TfsmCond::~TfsmCond()
{
  // Hidden here because once the base destructor runs, the overrides of this class can no longer
  // be called.
  if (Shown) Hide();
}

void TfsmCond::SetPattern(const QString& p)
{
  // A label that has never been measured takes its size also from the
  // pattern it starts with: a box of nothing could be neither seen nor hit.
  const bool measured = BoxWidth != 0 || BoxHeight != 0;
  if (p == Pattern && measured) return;
  Pattern = p;
  // Without a canvas the size stays as it was, so a label never measured is measured by a later
  // call even with the same pattern. A text 30 wide and 12 high gives a box of 45 by 22.
  if (GetCanvas()) {
    BoxWidth = TextWidth(p) + 15;
    BoxHeight = TextHeight(p) + 10;
  }
}

// Passing null detaches this side only; the owner's Cond is left as it was.
void TfsmCond::SetOwner(TfsmElement* owner)
{
  if (owner == Parent) return;
  if (owner) owner->Cond = this;
  Parent = owner;
}

TfsmElement* TfsmCond::LiveOwner() const
{
  // The check of Cond matters when the owner has since been given another label: SetOwner on that
  // label overwrites Cond, while Parent here still names the owner.
  return Parent && Parent->IsLive() && Parent->Cond == this ? Parent : nullptr;
}

void TfsmCond::SetAnchor(int x, int y)
{
  Redraw([&] {
    AnchorX = x;
    AnchorY = y;
  });
}

QString TfsmCond::GetValue() const
{
  QString value = Pattern;
  value.replace(QLatin1Char('X'), QLatin1Char('0'));
  return value;
}

// Complements GetValue: 1 marks a position where the pattern has X. For 1X0 the value is 100 and
// the mask 010.
QString TfsmCond::GetMask() const
{
  QString mask(Pattern.size(), QLatin1Char('0'));
  for (qsizetype i = 0; i < Pattern.size(); ++i)
    if (Pattern[i] == QLatin1Char('X')) mask[i] = QLatin1Char('1');
  return mask;
}

bool TfsmCond::Edit()
{
  TfsmDialogs* dialogs = FsmDialogs();
  if (!dialogs || !dialogs->ExecuteCondition(*this)) return false;
  // Reached only when the dialog was accepted; the new values are applied inside Redraw so that
  // the picture follows them.
  Redraw([&] { dialogs->ApplyCondition(*this); });
  return true;
}

bool TfsmCond::HitTest(int x, int y, bool select)
{
  if (Deleted || !Shown) return false;
  AnchorGrabbed = false;
  // The anchor can be grabbed only when it differs from the box corner in both coordinates, the
  // condition PaintLabel also sets for the leader line. It is tried before the box, reaches 4
  // units each way (96 to 104 for an anchor at 100), and a hit leaves the selection alone.
  if (X != AnchorX && Y != AnchorY) {
    AnchorGrabbed = std::abs(qint64(AnchorX) - x) <= 4 && std::abs(qint64(AnchorY) - y) <= 4;
    if (AnchorGrabbed) return true;
  }
  // The right and bottom edges are outside: X 10 and width 45 cover 10 to 54. The sums are made in
  // 64 bits so that extreme coordinates cannot overflow.
  const bool hit = x >= X && qint64(x) < qint64(X) + BoxWidth && y >= Y && qint64(y) < qint64(Y) + BoxHeight;
  // With select set, a miss also deselects the label.
  if (select) SetSelected(hit);
  return hit;
}

void TfsmCond::MoveBy(int dx, int dy)
{
  if (!AnchorGrabbed) {
    TfsmEntity::MoveBy(dx, dy);
    return;
  }
  Redraw([&] {
    AnchorX += dx;
    AnchorY += dy;
  });
}

// Shifts the anchor alone, whatever AnchorGrabbed says; the box stays where it is.
void TfsmCond::Place(int a, int b)
{
  Redraw([&] {
    AnchorX += a;
    AnchorY += b;
  });
}

void TfsmCond::EndMove()
{
  try {
    TfsmEntity::EndMove();
  } catch (const std::exception&) {
    Ui::showMessage(QStringLiteral("Ошибка в файле %1 стр. %2").arg(QStringLiteral("FSMEntity")).arg(1810));
  }
}

void TfsmCond::LoadFromStream(RecordReader& in)
{
  const qint64 start = in.pos();
  // Checks for the whole record up front, since the fields are then reached by fixed offsets.
  in.require(FSMFormat::kLabelSize);
  in.skip(FSMFormat::kLabelX);
  const int x = in.readI32();
  const int y = in.readI32();
  const int ax = in.readI32();
  const int ay = in.readI32();
  const QString pattern = in.readShortString(FSMFormat::kNameCapacity);
  in.seek(start + FSMFormat::kLabelOwner);
  const int ownerFileNumber = in.readI32();
  // Moves to the end of the record before the label is changed, so the next record is read from
  // the right place whatever becomes of the owner.
  in.seek(start + FSMFormat::kLabelSize);
  SetX(x);
  SetY(y);
  AnchorX = ax;
  AnchorY = ay;
  SetPattern(pattern);
  // Only a live state or transition takes a label: a number that names
  // another label, or nothing, leaves it without an owner.
  TFSMScheme* document = GetDocument();
  if (document && ownerFileNumber != 0)
    if (auto* owner = dynamic_cast<TfsmElement*>(document->FindByFileNumber(ownerFileNumber)); owner && owner->IsLive())
      SetOwner(owner);
}

void TfsmCond::SaveToStream(RecordWriter& out)
{
  const qint64 start = out.pos();
  out.writeI32(Number);
  out.writeI32(X);
  out.writeI32(Y);
  out.writeI32(AnchorX);
  out.writeI32(AnchorY);
  out.writeShortString(Pattern, FSMFormat::kNameCapacity);
  out.padTo(start + FSMFormat::kLabelOwner);
  // An owner that is gone is written as none: its old number could name
  // another object of the file.
  const TfsmElement* owner = LiveOwner();
  // Zero stands for no owner, and LoadFromStream skips the lookup for it. The transition flag that
  // follows is not read back there.
  out.writeI32(owner ? owner->FileNumber : 0);
  out.writeU8(owner && owner->IsTransition() ? 1 : 0);
  out.padTo(start + FSMFormat::kLabelSize);
}

bool TfsmCond::Visible() const
{
  // The setting hides labels, except one that is selected itself or whose owner is.
  return !Settings().HideFsmCond || (Parent && (Parent->Selected || Selected));
}

bool TfsmCond::PictureKey(TPictureKey& key) const
{
  const TInitModule& s = Settings();
  // The anchor enters as an offset from the box corner, so moving both together leaves the key
  // unchanged.
  key << "fsm-label" << Visible() << Selected << Moved << (Parent != nullptr) << (Parent && Parent->Selected)
      << qint64(AnchorX) - X << qint64(AnchorY) - Y << BoxWidth << BoxHeight << Pattern << int(s.FsmBackColor) << int(s.CondColor)
      << int(s.SelCondColor) << int(s.CondTextColor);
  return false;  // the leader line makes most labels' shapes their own
}

QRect TfsmCond::PictureExtent() const
{
  if (!Visible()) return QRect(0, 0, 0, 0);
  const qint64 ax = AnchorX, ay = AnchorY;
  // Covers box and anchor together: X 100, anchor 60 and width 45 give left 60 and width 85.
  const qint64 bw = std::llabs(X - ax) + BoxWidth, bh = std::llabs(Y - ay) + BoxHeight;
  if (bw <= 0 || bh <= 0) return QRect(0, 0, 0, 0);
  return QRect(int(std::min<qint64>(X, ax)), int(std::min<qint64>(Y, ay)), int(std::min<qint64>(bw, INT_MAX / 4)),
               int(std::min<qint64>(bh, INT_MAX / 4)));
}

void TfsmCond::PaintLabel(QPainter& p, const QColor& frame, const QColor& text) const
{
  const qint64 ax = AnchorX, ay = AnchorY, W = BoxWidth, H = BoxHeight;
  const qint64 left = std::min<qint64>(X, ax), top = std::min<qint64>(Y, ay);
  // The box corner inside the extent. X 100 with the anchor at 60 gives u 40 and anchor 0; with
  // the anchor at 130, u is 1 and the anchor 31.
  const int u = ax < X ? int(X - ax) : 1, v = ay < Y ? int(Y - ay) : 1;
  const QPoint anchor(int(ax - left + (ax >= X ? 1 : 0)), int(ay - top + (ay >= Y ? 1 : 0)));
  // The painter's pen in other colours: its width is the caller's.
  QPen pen = p.pen();
  pen.setColor(frame);
  p.setFont(PictureFont());
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  const QPoint box[4] = {QPoint(u, v), QPoint(u + int(W) - 2, v), QPoint(u + int(W) - 2, v + int(H) - 2),
                         QPoint(u, v + int(H) - 2)};
  p.drawPolygon(box, 4);
  if (X != ax && Y != ay && Parent) p.drawLine(QPoint(u, v), anchor);
  if (!Parent) p.drawEllipse(anchor, 5, 5);
  pen.setColor(text);
  p.setPen(pen);
  // drawText expects the baseline, hence the added ascent.
  p.drawText(QPoint(u + 5, v + 4 + p.fontMetrics().ascent()), Pattern);
}

void TfsmCond::BuildPicture(TPictureBuilder& builder) const
{
  const QRect extent = PictureExtent();
  if (extent.isEmpty()) return;
  const TInitModule& s = Settings();
  const TColor back = s.FsmBackColor;
  const bool ownerSelected = Parent && Parent->Selected;
  TPictureBitmap bitmap = builder.NewBitmap(extent.x(), extent.y(), extent.width(), extent.height());
  {
    TPicturePainter p(bitmap);
    // XORed with the background once more, each value gives back the colour from the settings.
    PaintLabel(p, QColor(toRgb(back ^ (ownerSelected ? s.SelCondColor : s.CondColor))),
               QColor(toRgb(back ^ s.CondTextColor)));
  }
  // Comes after the block so that the painter on this bitmap has already ended.
  PaintSelectionFrame(bitmap);
  builder.AddBitmap(bitmap);
}

void TfsmCond::PaintTo(TCanvas* canvas)
{
  if (!canvas || !canvas->Image) return;
  // What the screen shows, black: a label hidden there is left out here too.
  const QRect extent = PictureExtent();
  if (extent.isEmpty()) return;
  QPainter p(canvas->Image);
  BeginPrint(p, *canvas, extent.topLeft());
  PaintLabel(p, Qt::black, Qt::black);
}

}  // namespace FSMEntitys
