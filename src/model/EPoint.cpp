#include "model/Entity.h"

#include "model/PicturePainter.h"
#include "platform/RecordIO.h"
#include "settings/InitApp.h"

#include <QImage>
#include <QPainter>

namespace Entitys {

TEPoint::TEPoint(TEntityOwner* owner) : TEntity(owner) {}

TEPoint::~TEPoint()
{
  TEntityDocument* doc = GetDocument();
  if (doc && Pins.size() > 1)
    doc->SplitChainsAt(this);
  Hide();
  const QList<TInOut*> pins = Pins;
  Pins.clear();
  for (TInOut* pin : pins)
    if (pin->Junction == this)
      pin->SetJunction(nullptr);
  if (doc)
    doc->RemoveEntity(this);
}

void TEPoint::AttachPin(TInOut* pin)
{
  if (!pin)
    return;
  Redraw([&] {
    // A pin sits on one junction at a time: the one it leaves stops listing it.
    if (pin->Junction && pin->Junction != this)
      pin->Junction->DetachPin(pin);
    if (!Pins.contains(pin))
      Pins.append(pin);
    pin->SetJunction(this);
  });
}

bool TEPoint::DetachPin(TInOut* pin)
{
  Redraw([&] {
    Pins.removeAll(pin);
    if (pin && pin->Junction == this)
      pin->SetJunction(nullptr);
  });
  return true;
}

TInOut* TEPoint::FirstPin()
{
  PinCursor = 0;
  return NextPin();
}

TInOut* TEPoint::NextPin()
{
  if (PinCursor < 0 || PinCursor >= Pins.size())
    return nullptr;
  return Pins[PinCursor++];
}

bool TEPoint::CanFollowPin() const
{
  for (const TInOut* pin : Pins) {
    const TElement* parent = pin->Parent;
    if (parent && !dynamic_cast<const TLink*>(parent) && !parent->Selected)
      return false;
  }
  return !(Pins.size() > 2 && !Selected);
}

void TEPoint::PictureKey(TPictureKey& key) const
{
  TEntity::PictureKey(key);
  key << (Pins.size() > 2);
}

void TEPoint::BuildPicture(TPictureBuilder& builder) const
{
  TPictureBitmap bitmap = builder.NewBitmap(X - 5, Y - 5, 10, 10);
  if (Pins.size() > 2) {
    TPicturePainter p(bitmap);
    const QColor c = toQColor(Settings().CrossColor);
    p.setPen(c);
    p.setBrush(c);
    p.drawEllipse(QRect(2, 2, 6, 6));
  }
  PaintSelection(bitmap, 0);
  builder.AddBitmap(bitmap);
}

void TEPoint::PaintTo(TCanvas* canvas)
{
  if (!canvas || Pins.size() <= 2)
    return;
  QImage bitmap = canvas->NewPicture(6, 6);
  {
    QPainter p(&bitmap);
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    p.drawEllipse(QRect(0, 0, 5, 5));
  }
  PaintSelection(bitmap, 0);
  canvas->DrawImage(bitmap, X - 3, Y - 3);
}

bool TEPoint::HitTest(int x, int y, bool select)
{
  if (Pins.size() < 3)
    return false;
  return TEntity::HitTest(x, y, select);
}

bool TEPoint::InRect(const QRect& r, bool select)
{
  if (Pins.size() < 3)
    return false;
  return TEntity::InRect(r, select);
}

void TEPoint::MoveBy(int dx, int dy)
{
  // A selected carrier moves its pins, and they carry the junction.
  for (const TInOut* pin : Pins)
    if (pin->Parent && pin->Parent->Selected)
      return;
  SetX(X + dx);
  SetY(Y + dy);
}

void TEPoint::MoveAxis(bool horizontal, int v)
{
  TEntity::Redraw([&] { (horizontal ? X : Y) = v; });
  const QList<TInOut*> pins = Pins;
  for (TInOut* pin : pins) {
    TElement* parent = pin->Parent;
    if (auto* link = dynamic_cast<TLink*>(parent)) {
      if (!link->Selected) {
        if (horizontal)
          pin->SetX(v);
        else
          pin->SetY(v);
      }
    } else if (parent && !parent->Moving) {
      // The pin stays; a rubber line joins it to the junction.
      pin->UpdateRubber();
    }
  }
}

void TEPoint::SetX(int v)
{
  MoveAxis(true, v);
}

void TEPoint::SetY(int v)
{
  MoveAxis(false, v);
}

void TEPoint::MoveTo(int x, int y)
{
  SetX(x);
  SetY(y);
}

void TEPoint::EndMove()
{
  TEntity::EndMove();
  // A junction dragged away from the pin of an element that stayed would
  // leave that pin joined at a distance: the pin is cut loose and wired to
  // the junction, as a pin that ends its own drag apart is. Neither this
  // junction nor the pin's carrier may be freed meanwhile.
  ++Busy;
  const QList<TInOut*> pins = Pins;
  for (TInOut* pin : pins) {
    if (!Pins.contains(pin) || (pin->X == X && pin->Y == Y))
      continue;
    TElement* parent = pin->Parent;
    if (parent)
      ++parent->Busy;
    pin->EndMove();
    if (parent)
      --parent->Busy;
  }
  --Busy;
  if (Pins.size() < 2 && GetDocument())
    delete this;  // left with fewer than two pins: nothing is touched after this
}

void TEPoint::LoadFromStream(RecordReader&) {}

void TEPoint::SaveToStream(RecordWriter& out)
{
  out.writeU8(4);
}

}  // namespace Entitys
