#include "scheme/Undo.h"

#include "scheme/Scheme.h"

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
      }
      break;
    case 1:
      if (r->Kind == 1) {
        if (TLink* link = doc.AddLink(r->X, r->Y, r->X1, r->Y1)) {
          restored.push_back(TScheme::RefTo(link));
          link->SetSelected(false);
        }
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
      // Only an entity still on the live list is put back where it was.
      if (e && live) {
        auto* element = dynamic_cast<TElement*>(e);
        if (element)
          element->DetachPins();
        e->Hide();
        e->SetSelected(r->Selected);
        e->Color = TColor(r->Color);
        if (auto* link = dynamic_cast<TLink*>(e)) {
          link->Place(r->X, r->Y, r->X1, r->Y1);
        } else {
          e->SetX(r->X);
          e->SetY(r->Y);
        }
        e->Moving = false;
        e->EndMove();
        restored.push_back(TScheme::RefTo(e));
      }
      break;
    default:
      break;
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
