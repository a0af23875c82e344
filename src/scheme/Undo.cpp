#include "scheme/Undo.h"

#include "scheme/Scheme.h"

#include <QSet>

using namespace Entitys;

TUndoList::TUndoList(TScheme* owner) : m_owner(owner) {}

TUndoList::~TUndoList()
{
  Clear();
}

void TUndoList::Clear()
{
  m_records.clear();
}

void TUndoList::Push(int op, TEntity* entity)
{
  if (!Recording || !entity)
    return;
  auto record = std::make_unique<TUndoElement>();
  if (NextStartsGroup) {
    record->GroupStart = true;
    NextStartsGroup = false;
  }
  record->Op = quint8(op);
  record->Number = entity->Id;
  auto* element = dynamic_cast<TElement*>(entity);
  if (op == 1) {
    record->X = entity->GetX();
    record->Y = entity->GetY();
    record->Color = qint32(entity->Color);
    if (element) {
      record->X1 = element->GetRight();
      record->Y1 = element->GetBottom();
      element->DetachPins();
    }
    entity->Deleted = true;
    record->Kind = entity->UndoKind();
    if (record->Kind == 6) {
      auto* pin = static_cast<TInOut*>(entity);
      record->PinDirection = pin->Direction;
      record->PinName = pin->Name.left(80);
      record->Number = pin->Parent ? pin->Parent->Id : -1;
    }
  } else if (op == 2) {
    record->X = entity->GetX();
    record->Y = entity->GetY();
    record->Selected = entity->Selected;
    record->Mirrored = entity->Mirrored;
    record->Color = qint32(entity->Color);
    if (element) {
      record->X1 = element->GetRight();
      record->Y1 = element->GetBottom();
    }
  }
  m_records.push_back(std::move(record));
}

void TUndoList::Undo()
{
  TScheme& doc = *m_owner;
  Recording = false;
  std::vector<TScheme::Ref> restored;
  // Deleted links are drawn again once every other record of the step is
  // reversed, so that they meet the drawing as it was and not the group
  // still standing where it was dragged; each under the identifier its
  // records name, so that an older step still finds it (the paste that made
  // it, say). A link both made and merged away within the step is not drawn
  // again; one that was moved before it was merged away is drawn where it
  // stood before the move.
  struct Redraw {
    int Number;
    int X, Y, X1, Y1;
    bool Wanted;
  };
  std::vector<Redraw> redraws;
  auto redrawOf = [&](int number) -> Redraw* {
    for (Redraw& d : redraws)
      if (d.Number == number)
        return &d;
    return nullptr;
  };
  bool groupDone = false;
  while (!m_records.empty() && !groupDone) {
    const std::unique_ptr<TUndoElement> r = std::move(m_records.back());
    m_records.pop_back();
    groupDone = r->GroupStart;
    TEntity* e = doc.FindEntityById(r->Number, true);
    const bool live = e && !doc.DeletedEntities.contains(e);
    switch (r->Op) {
    case 0:
      if (e) {
        if (auto* link = dynamic_cast<TLink*>(e); link && live)
          doc.SplitChainAtLink(link);
        doc.RemoveEntity(e);
        doc.DeletedEntities.removeOne(e);
        delete e;
      } else if (Redraw* d = redrawOf(r->Number)) {
        d->Wanted = false;
      }
      break;
    case 1:
      if (r->Kind == 1) {
        if (Redraw* d = redrawOf(r->Number))
          *d = {r->Number, r->X, r->Y, r->X1, r->Y1, true};
        else
          redraws.push_back({r->Number, r->X, r->Y, r->X1, r->Y1, true});
      } else if (e && !live) {
        if (auto* element = dynamic_cast<TElement*>(e))
          for (TInOut* pin : std::as_const(element->Pins))
            doc.AddPin(pin);
        doc.AddEntity(e, true);
        restored.push_back(TScheme::RefTo(e));
        e->SetSelected(false);
      }
      break;
    case 2:
      // Only an entity still on the live list is put back where it was. A
      // junction is not: the pins that moved with it belong to entities of
      // the same step, which leave it and are joined again where they stood,
      // and the pins still on it stayed where it is.
      if (e && live && dynamic_cast<TEPoint*>(e)) {
        break;
      } else if (e && live) {
        auto* element = dynamic_cast<TElement*>(e);
        if (element)
          element->DetachPins();
        e->Hide();
        // A member of a dragged group is selected again, and so on the
        // selection list: a selected flag off the list would make the next
        // drag treat it as moving.
        if (r->Selected)
          doc.AddToSelection(e, true);
        else
          e->SetSelected(false);
        e->Color = TColor(r->Color);
        // Mirroring first: a driver pin's box goes back to its side of the
        // pin, which stays put, and only then to its place.
        e->SetMirrored(r->Mirrored);
        if (auto* link = dynamic_cast<TLink*>(e)) {
          link->Place(r->X, r->Y, r->X1, r->Y1);
        } else {
          e->SetX(r->X);
          e->SetY(r->Y);
        }
        e->Moving = false;
        // A junction left with fewer than two pins frees itself as it ends.
        const TScheme::Ref ref = TScheme::RefTo(e);
        e->EndMove();
        if (doc.Alive(ref))
          restored.push_back(ref);
      } else if (Redraw* d = redrawOf(r->Number)) {
        d->X = r->X;
        d->Y = r->Y;
        d->X1 = r->X1;
        d->Y1 = r->Y1;
      }
      break;
    default:
      break;
    }
  }
  // An identifier still held by another entity stays with it; the links
  // and junctions made below take new ones.
  QSet<int> held;
  if (!redraws.empty()) {
    for (TEntity* e : doc.EntityList())
      held.insert(e->Id);
    for (TEntity* e : std::as_const(doc.DeletedEntities))
      held.insert(e->Id);
  }
  for (const Redraw& d : redraws) {
    if (!d.Wanted)
      continue;
    if (TLink* link = doc.RestoreLink(held.contains(d.Number) ? -1 : d.Number, d.X, d.Y, d.X1, d.Y1)) {
      restored.push_back(TScheme::RefTo(link));
      link->SetSelected(false);
    }
  }
  for (const TScheme::Ref& ref : restored)
    if (doc.Alive(ref))
      doc.ConnectEntity(ref.Entity);
  for (const TScheme::Ref& ref : restored)
    if (doc.Alive(ref)) {
      ref.Entity->Deleted = false;
      ref.Entity->Show();
    }
  Recording = true;
}
