/*
 * Implements a link as a line between a start pin and an end pin, whose coordinates are the link's
 * only position: the getters read them and the setters move them. Hit tests record which pin lies
 * under the point, and a later move uses that to decide whether one end or the whole link goes.
 * Drawing, picture keys and saving work from the same two points, and loading hands them to Place,
 * which sets both ends before announcing either.
 */
#include "model/Entity.h"

#include "model/PicturePainter.h"
#include "platform/RecordIO.h"
#include "settings/Failure.h"
#include "settings/InitApp.h"
#include "platform/StoredName.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <cmath>

namespace Entitys {

TLink::TLink(TEntityOwner* owner) : TElement(owner)
{
  Name = QStringLiteral("Link");
  Type = QStringLiteral("Link");
  AddPin();
  AddPin();
  // The box fields stay zero because the extent is computed from the pins.
  Width = Height = 0;
  Color = Settings().LinkColor;
}

TLink::~TLink()
{
  // The link leaves its chain here so that the chain does not keep a pointer to a destroyed
  // object.
  Hide();
  if (Chain)
    Chain->RemoveLink(this);
}

int TLink::GetX() const
{
  const TInOut* pin = GetStartPin();
  return pin ? pin->X : 0;
}

int TLink::GetY() const
{
  const TInOut* pin = GetStartPin();
  return pin ? pin->Y : 0;
}

int TLink::GetRight() const
{
  const TInOut* pin = GetEndPin();
  return pin ? pin->X : 0;
}

int TLink::GetBottom() const
{
  const TInOut* pin = GetEndPin();
  return pin ? pin->Y : 0;
}

void TLink::SetX(int v)
{
  if (TInOut* pin = GetStartPin(); pin && pin->X != v)
    pin->SetX(v);
}

void TLink::SetY(int v)
{
  if (TInOut* pin = GetStartPin(); pin && pin->Y != v)
    pin->SetY(v);
}

void TLink::SetRight(int v)
{
  if (TInOut* pin = GetEndPin(); pin && pin->X != v)
    pin->SetX(v);
}

void TLink::SetBottom(int v)
{
  if (TInOut* pin = GetEndPin(); pin && pin->Y != v)
    pin->SetY(v);
}

// Signed, start minus end: a link from x = 10 to x = 50 has width -40. Callers that need a size
// must take the absolute value.
int TLink::GetWidth() const
{
  return GetX() - GetRight();
}

int TLink::GetHeight() const
{
  return GetY() - GetBottom();
}

void TLink::Place(int x1, int y1, int x2, int y2)
{
  TInOut* s = GetStartPin();
  TInOut* e = GetEndPin();
  if (s) {
    s->X = x1;
    s->Y = y1;
  }
  if (e) {
    e->X = x2;
    e->Y = y2;
  }
  // Both ends first: the document looks the link up by its final box.
  if (s)
    s->NotifyMoved();
  if (e)
    e->NotifyMoved();
}

void TLink::MoveWhole(int dx, int dy)
{
  SetY(GetY() + dy);
  SetX(GetX() + dx);
  SetBottom(GetBottom() + dy);
  SetRight(GetRight() + dx);
}

// Depends on GrabbedPin from the last hit test. With the start at (0, 0) grabbed and the end at
// (40, 0), a move by (5, 10) takes the start to (5, 10) and leaves the end. If the junction at the
// end is selected, the end follows to (45, 10). Without a grabbed pin, or within a selection, both
// ends move.
void TLink::MoveBy(int dx, int dy)
{
  Redraw([&] {
    TInOut* start = GetStartPin();
    TInOut* end = GetEndPin();
    if (!GrabbedPin || InSelection) {
      MoveWhole(dx, dy);
    } else if (GrabbedPin == start) {
      if (end && end->Junction && end->Junction->Selected) {
        MoveWhole(dx, dy);
      } else {
        SetY(GetY() + dy);
        SetX(GetX() + dx);
      }
    } else if (GrabbedPin == end) {
      if (start && start->Junction && start->Junction->Selected) {
        MoveWhole(dx, dy);
      } else {
        SetBottom(GetBottom() + dy);
        SetRight(GetRight() + dx);
      }
    } else {
      MoveWhole(dx, dy);
    }
  });
}

// Builds a closed band around the line, reaching about 4 units to each side and past each end. For
// (0, 0) to (100, 0), m is 4 and o is 0, giving corners (-4, 4), (-4, -4), (104, -4) and (104, 4).
// Truncation makes slanted bands slightly narrower.
QPolygon TLink::MakeHitRegion() const
{
  const qint64 x1 = GetX(), y1 = GetY(), x2 = GetRight(), y2 = GetBottom();
  const double dx = double(x2 - x1), dy = double(y2 - y1);
  const double len = std::sqrt(dx * dx + dy * dy);
  // Ends that coincide give no direction: no band can be built, and dividing
  // by the length would fill the polygon with NaN.
  if (!(len > 0))
    return QPolygon();
  const qint64 m = qint64(4 * dx / len), o = qint64(-4 * dy / len);
  QPolygon polygon;
  polygon << QPoint(int(x1 - m + o), int(y1 + m + o)) << QPoint(int(x1 - m - o), int(y1 - m + o))
          << QPoint(int(x2 + m - o), int(y2 - m - o)) << QPoint(int(x2 + m + o), int(y2 + m - o))
          << QPoint(int(x1 - m + o), int(y1 + m + o));
  return polygon;
}

bool TLink::HitTest(int x, int y, bool select)
{
  if (Deleted)
    return false;
  // Stored even when it is null or the band is missed, so a grab from an earlier click does not
  // steer the next MoveBy.
  GrabbedPin = PinAt(x, y);
  bool hit;
  if (GetX() == GetRight() && GetY() == GetBottom())
    hit = GrabbedPin != nullptr;  // only near the point where both ends stand
  else
    hit = MakeHitRegion().containsPoint(QPoint(x, y), Qt::OddEvenFill);
  // A miss with select set also clears the selection.
  if (select)
    SetSelected(hit);
  return hit;
}

bool TLink::ContainsPoint(int x, int y)
{
  if (Deleted)
    return false;
  const int x1 = GetX(), y1 = GetY(), x2 = GetRight(), y2 = GetBottom();
  // Points outside the box of the two ends are refused before GrabbedPin changes, so the band's
  // overhang does not count here. For a link from (0, 0) to (100, 0), the point (50, 2) passes
  // HitTest but not this test.
  if ((x < x1 && x < x2) || (x > x1 && x > x2) || (y < y1 && y < y2) || (y > y1 && y > y2))
    return false;
  GrabbedPin = PinAt(x, y);
  if (GrabbedPin)
    return true;
  if (x1 == x2 && y1 == y2)
    return true;  // the box is the point itself
  if (x == x1 && x == x2)
    return true;  // vertical, y between the ends
  if (y == y1 && y == y2)
    return true;
  if ((x == x1 && y == y1) || (x == x2 && y == y2))
    return true;
  return MakeHitRegion().containsPoint(QPoint(x, y), Qt::OddEvenFill);
}

bool TLink::InRect(const QRect& r, bool select)
{
  return TElement::InRect(r, select);
}

void TLink::PictureKey(TPictureKey& key) const
{
  TEntity::PictureKey(key);
  // Offsets from the start go into the key instead of positions, so moving the whole link leaves
  // this part unchanged.
  key << (GetRight() - GetX()) << (GetBottom() - GetY());
  const QPoint anchor(GetX(), GetY());
  for (const TInOut* pin : Pins)
    pin->MarkerKey(key, anchor);
}

void TLink::BuildPicture(TPictureBuilder& builder) const
{
  const int x1 = GetX(), y1 = GetY(), x2 = GetRight(), y2 = GetBottom();
  const int minX = std::min(x1, x2), minY = std::min(y1, y2);
  for (const TInOut* pin : Pins)
    pin->AddMarker(builder);
  // The 8 is a margin of 4 on each side. Ends (10, 20) and (50, 30) give a bitmap of 48 by 18
  // placed at (6, 16), with the line drawn from (4, 4) to (44, 14). The differences are taken in
  // 64 bits because loaded coordinates can span the whole int range.
  const qint64 w = std::llabs(qint64(x2) - x1) + 8, h = std::llabs(qint64(y2) - y1) + 8;
  if (w > 1000000 || h > 1000000)
    return;  // a damaged file's absurd link: nothing sensible to draw
  TPictureBitmap bitmap = builder.NewBitmap(minX - 4, minY - 4, int(w), int(h));
  {
    // The inner scope ends this painter before PaintSelection receives the same bitmap.
    TPicturePainter p(bitmap);
    p.setPen(toQColor(Color));
    p.drawLine(x1 - minX + 4, y1 - minY + 4, x2 - minX + 4, y2 - minY + 4);
  }
  PaintSelection(bitmap, 0);
  builder.AddBitmap(bitmap);
}

void TLink::PaintTo(TCanvas* canvas)
{
  if (!canvas)
    return;
  canvas->Line(QPoint(GetX(), GetY()), QPoint(GetRight(), GetBottom()));
  for (TInOut* pin : Pins)
    if (!pin->Junction)
      pin->PaintTo(canvas);
}

void TLink::SavePosition()
{
  TElement::SavePosition();
}

void TLink::EndMove()
{
  // The link drawn from a pin that left its junction may overlap this one;
  // it is not merged away while its own pins are being walked.
  ++Busy;
  VK_GUARDED(Redraw([&] {
    for (int i = 0; i < Pins.size(); ++i)
      Pins[i]->EndMove();
    TEntity::EndMove();
  }));
  --Busy;
}

bool TLink::Edit()
{
  return EditWith(TPropertyDialog::Link);
}

// Overrides the element's text with nothing, so a link adds no lines of its own to the list.
void TLink::WriteTranslatorText(QStringList&) {}

void TLink::LoadFromStream(RecordReader& in)
{
  TEntityDocument* doc = GetDocument();
  const bool shortForm = !doc || doc->GetVersion() < 6;
  // Sizes without the kind byte. The long form is 4 + 16 + 16 + 2 * 81 + 42 = 240, each name
  // taking a length byte and 80 characters. The short form is 20 bytes up to the coordinates and
  // 56 skipped. A link without a document is read as short.
  in.require(shortForm ? 76 : 240);
  in.skip(4);
  const int x1 = in.readI32(), y1 = in.readI32(), x2 = in.readI32(), y2 = in.readI32();
  if (shortForm) {
    in.skip(76 - 20);
    Name.clear();
    ChainName.clear();
  } else {
    in.skip(16);
    Name = in.readShortString(80);
    ChainName = in.readShortString(80);
    in.skip(42);
  }
  Place(x1, y1, x2, y2);
}

// Writes the long form whatever the document's version, so reading it back needs version 6 or
// later. The Id written here is the 4 bytes that loading skips.
void TLink::SaveToStream(RecordWriter& out)
{
  out.writeU8(0);
  out.writeI32(Id);
  out.writeI32(GetX());
  out.writeI32(GetY());
  out.writeI32(GetRight());
  out.writeI32(GetBottom());
  out.writeZeros(16);
  out.writeName(StoredName::Field::LinkName, Name);
  out.writeName(StoredName::Field::ChainName, ChainName);
  out.writeZeros(42);
}

}  // namespace Entitys
