/*
 * Moves, connects, draws and stores a pin while keeping its coordinates, its carrier's picture,
 * its junction and the document's lookup in step. The setters hide a shown carrier before a change
 * and show it afterwards, since exclusive-or painting can only be undone by repeating the same
 * picture. A move then takes the junction along if it can follow; otherwise UpdateRubber spans the
 * gap with a line, and EndMove replaces that gap with a real link.
 */
#include "model/Entity.h"

#include "model/PicturePainter.h"
#include "platform/RecordIO.h"
#include "settings/Failure.h"
#include "settings/InitApp.h"
#include "platform/StoredName.h"

#include <QImage>
#include <QPainter>
#include <QSet>

namespace Entitys {

TInOut::TInOut(TEntityOwner* owner) : TEntity(owner)
{
  if (TEntityDocument* doc = GetDocument())
    doc->AddPin(this);
}

TInOut::~TInOut()
{
  // With Junction null, UpdateRubber finds nothing to span and only erases the old line. The
  // pointer is put back so that the document still sees the pin's junction in RemovePin.
  TEPoint* junction = Junction;
  Junction = nullptr;
  UpdateRubber();
  Junction = junction;
  if (TEntityDocument* doc = GetDocument())
    doc->RemovePin(this);
  if (junction) {
    junction->DetachPin(this);
    // A junction left with one pin or none connects nothing, so it goes with the pin, unless an
    // operation of its own is still running.
    if (junction->GetPinCount() < 2 && !junction->Busy)
      delete junction;
  }
}

void TInOut::UpdateRubber()
{
  TCanvas* canvas = GetCanvas();
  const bool apart = canvas && Junction && (Junction->X != X || Junction->Y != Y);
  QPoint from, to;
  if (apart) {
    const int zoom = GetZoom();
    from = QPoint(ScaleCoord(Junction->X, zoom), ScaleCoord(Junction->Y, zoom));
    to = QPoint(ScaleCoord(X, zoom), ScaleCoord(Y, zoom));
  }
  if (m_rubber.Canvas) {
    if (apart && m_rubber.Canvas == canvas && m_rubber.From == from && m_rubber.To == to &&
        m_rubber.Generation == canvas->Generation)
      return;
    // Drawing the same line again in Xor mode erases it, but only while the canvas still has the
    // generation it was drawn in. After that a second stroke would leave a line instead of
    // removing one, so the record is just dropped.
    if (m_rubber.Generation == m_rubber.Canvas->Generation) {
      const TCanvas::PenMode pen = m_rubber.Canvas->Pen;
      m_rubber.Canvas->Pen = TCanvas::PenMode::Xor;
      m_rubber.Canvas->PenColor = 0xFFFFFF;
      m_rubber.Canvas->Line(m_rubber.From, m_rubber.To);
      m_rubber.Canvas->Pen = pen;
    }
    m_rubber = Rubber();
  }
  if (apart) {
    const TCanvas::PenMode pen = canvas->Pen;
    canvas->Pen = TCanvas::PenMode::Xor;
    canvas->PenColor = 0xFFFFFF;
    canvas->Line(from, to);
    canvas->Pen = pen;
    m_rubber = {canvas, canvas->Generation, from, to};
  }
}

void TInOut::NotifyMoved()
{
  if (TEntityDocument* doc = GetDocument())
    doc->PinMoved(this);
}

void TInOut::Place(int x1, int y1, int x2, int y2)
{
  TEntity::Place(x1, y1, x2, y2);
  NotifyMoved();
}

void TInOut::SetJunction(TEPoint* junction)
{
  if (junction != Junction) {
    // The line to the junction it leaves goes with it.
    TEPoint* old = Junction;
    // Restored before the carrier is hidden, because whether a junction is present is part of the
    // picture key. The junction's own Pins list is not touched here.
    Junction = nullptr;
    UpdateRubber();
    Junction = old;
  }
  if (Parent) {
    TElement* parent = Parent;
    const bool was = parent->Shown;
    if (was)
      parent->Hide();
    Junction = junction;
    if (was)
      parent->Show();
  } else {
    Junction = junction;
  }
}

void TInOut::SetDX(int v)
{
  // The offset counts from the carrier: with the carrier at 100, an offset of 10 puts the pin at
  // 110.
  SetX(Parent ? v + Parent->X : v);
}

void TInOut::SetDY(int v)
{
  SetY(Parent ? v + Parent->Y : v);
}

void TInOut::SetInverse(bool v)
{
  if (!Parent) {
    Inverse = v;
    return;
  }
  TElement* parent = Parent;
  const bool was = parent->Shown;
  if (was)
    parent->Hide();
  Inverse = v;
  if (was)
    parent->Show();
}

void TInOut::CollectConnectedPins(QList<TInOut*>& list)
{
  if (!Junction)
    return;
  // Walk junction by junction; each junction is looked at once, so rings of
  // links end, and each element pin is listed once.
  QSet<const TEPoint*> seenJunctions{Junction};
  // Pins already in the caller's list count as listed and are not added again.
  QSet<const TInOut*> listed(list.cbegin(), list.cend());
  std::vector<std::pair<TEPoint*, TInOut*>> stack{{Junction, this}};
  while (!stack.empty()) {
    auto [junction, arrived] = stack.back();
    stack.pop_back();
    std::vector<std::pair<TEPoint*, TInOut*>> next;
    for (TInOut* pin : junction->Pins) {
      // Skips the link end the walk came in by, and the starting pin, so a walk begun at a link's
      // end does not cross that link from there.
      if (pin == arrived || pin == this)
        continue;
      TElement* parent = pin->Parent;
      // Links must be tested first, since a link is an element too and its ends would otherwise be
      // listed.
      if (auto* link = dynamic_cast<TLink*>(parent)) {
        for (TInOut* end : link->Pins) {
          if (end == pin || !end->Junction || seenJunctions.contains(end->Junction))
            continue;
          seenJunctions.insert(end->Junction);
          next.emplace_back(end->Junction, end);
        }
      } else if (parent && !listed.contains(pin)) {
        listed.insert(pin);
        list.append(pin);
      }
    }
    // Depth first, in the order the pins were met.
    stack.insert(stack.end(), next.rbegin(), next.rend());
  }
}

void TInOut::MarkerKey(TPictureKey& key, QPoint anchor) const
{
  // Relative to the anchor, so the key stays equal when carrier and pin move together.
  key << (X - anchor.x()) << (Y - anchor.y()) << Moving << (Junction != nullptr);
}

void TInOut::PictureKey(TPictureKey& key) const
{
  TEntity::PictureKey(key);
  MarkerKey(key, QPoint(X, Y));
}

void TInOut::AddMarker(TPictureBuilder& builder) const
{
  // The bitmap is added even when no marker is drawn; black changes nothing under exclusive-or.
  TPictureBitmap bitmap = builder.NewBitmap(X - 4, Y - 4, 8, 8);
  if (!Moving && !Junction) {
    TPicturePainter p(bitmap);
    p.setPen(toQColor(Settings().FreePinColor));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, 6, 6);
  }
  builder.AddBitmap(bitmap);
}

void TInOut::BuildPicture(TPictureBuilder& builder) const
{
  AddMarker(builder);
}

void TInOut::PaintTo(TCanvas* canvas)
{
  if (!canvas)
    return;
  QImage bitmap = canvas->NewPicture(6, 6);
  if (!Junction) {
    QPainter p(&bitmap);
    p.setPen(Qt::black);
    // Qt outlines one pixel beyond the given size, so 5 reaches the last row and column of the 6
    // by 6 image.
    p.drawRect(0, 0, 5, 5);
  }
  canvas->DrawImage(bitmap, X - 3, Y - 3);
}

void TInOut::MoveBy(int dx, int dy)
{
  SetX(X + dx);
  SetY(Y + dy);
}

void TInOut::MoveAxis(bool horizontal, int v)
{
  auto assign = [&] {
    TEntity::Redraw([&] { (horizontal ? X : Y) = v; });
    NotifyMoved();
  };
  if (Parent) {
    TElement* parent = Parent;
    const bool was = parent->Shown;
    if (was)
      parent->Hide();
    assign();
    if (was)
      parent->Show();
  } else {
    assign();
  }
  if (!Junction)
    return;
  if (Junction->CanFollowPin()) {
    // A junction already at v is left alone, so no needless move spreads to its other pins.
    if ((horizontal ? Junction->X : Junction->Y) != v) {
      if (horizontal)
        Junction->SetX(v);
      else
        Junction->SetY(v);
    }
  }
  UpdateRubber();
}

void TInOut::SetX(int v)
{
  MoveAxis(true, v);
}

void TInOut::SetY(int v)
{
  MoveAxis(false, v);
}

void TInOut::MoveTo(int x, int y)
{
  TElement* parent = Parent;
  const bool was = parent && parent->Shown;
  if (was)
    parent->Hide();
  Y = y;
  X = x;
  NotifyMoved();
  // Set between hiding and showing, so the carrier reappears with its simplified drag picture. It
  // stays set on return.
  if (parent)
    parent->Moving = true;
  if (was)
    parent->Show();
  if (!Junction)
    return;
  if (Junction->CanFollowPin()) {
    if (Junction->Y != y)
      Junction->SetY(y);
    if (Junction->X != x)
      Junction->SetX(x);
  }
  UpdateRubber();
}

void TInOut::EndMove()
{
  VK_GUARDED({
    if (Junction && (Junction->X != X || Junction->Y != Y)) {
      // Copied before the pin is detached, as the new link needs the old place. A pin dragged to
      // (40, 20) from a junction at (10, 20) gets a link between those two points.
      const QPoint j(Junction->X, Junction->Y);
      Junction->DetachPin(this);
      if (TEntityDocument* doc = GetDocument())
        if (TLink* link = doc->AddLink(X, Y, j.x(), j.y()))
          link->Show();
    }
  });
  TEntity::EndMove();
}


void TInOut::LoadFromStream(RecordReader& in)
{
  // Field order and sizes must match SaveToStream, or everything read after this pin shifts.
  in.skip(4);
  const int x = in.readI32();
  const int y = in.readI32();
  const quint8 direction = in.readU8();
  const bool inverse = in.readU8() != 0;
  in.skip(6);
  const QString name = in.readShortString(80);
  in.skip(43);
  // Through the root: a junction is neither carried nor stretched.
  TEntity::SetX(x);
  TEntity::SetY(y);
  // The root's setters bypass MoveAxis, so the document is told here, once for both axes.
  NotifyMoved();
  // An unknown direction byte, such as 7, is read as 2, none.
  Direction = direction <= 2 ? direction : 2;
  Inverse = inverse;
  Name = name;
}

void TInOut::SaveToStream(RecordWriter& out)
{
  out.writeI32(0);
  out.writeI32(X);
  out.writeI32(Y);
  out.writeU8(Direction);
  out.writeU8(Inverse ? 1 : 0);
  out.writeZeros(6);
  out.writeName(StoredName::Field::PinName, Name);
  out.writeZeros(43);
}

}  // namespace Entitys
