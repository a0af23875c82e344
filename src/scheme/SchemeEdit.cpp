#include "scheme/Scheme.h"

#include "platform/Ui.h"
#include "settings/Failure.h"
#include "settings/InitApp.h"

#include <QSet>

#include <algorithm>
#include <stdexcept>

using namespace Entitys;

namespace {
bool Coincide(const TInOut* a, const TInOut* b)
{
  return a->GetX() == b->GetX() && a->GetY() == b->GetY();
}
}  // namespace

// Selection and hit tests -------------------------------------------------------

bool TScheme::AddToSelection(TEntity* entity, bool select)
{
  if (!entity)
    return false;
  // An entity clicked and then caught by a rectangle is listed once: a drag
  // moves it once and a deletion frees it once.
  if (!entity->DocInSelection) {
    entity->DocInSelection = true;
    Selection.append(entity);
  }
  entity->SetSelected(select);
  return true;
}

void TScheme::ClearSelection()
{
  for (TEntity* e : m_entities) {
    if (!e || e->Deleted)
      continue;
    if (e->Moving) {
      const bool was = e->Shown;
      e->Hide();
      e->Moving = false;
      if (was)
        e->Show();
    }
    e->SetShown(true);
    if (e->Selected)
      e->SetSelected(false);
    e->InSelection = false;
  }
  for (TEntity* e : std::as_const(Selection))
    e->DocInSelection = false;
  Selection.clear();
}

bool TScheme::SelectAt(int x, int y, bool select)
{
  for (TEntity* e : std::as_const(Selection))
    e->DocInSelection = false;
  Selection.clear();
  for (size_t i = 0; i < m_entities.size(); ++i) {
    TEntity* e = m_entities[i];
    if (e && !e->Deleted && e->HitTest(x, y, false))
      AddToSelection(e, select);
  }
  return !Selection.isEmpty();
}

bool TScheme::ToggleSelectionAt(int x, int y)
{
  for (size_t i = 0; i < m_entities.size(); ++i) {
    TEntity* e = m_entities[i];
    if (!e || e->Deleted || !e->HitTest(x, y, false))
      continue;
    if (e->InSelection || e->Selected) {
      if (e->Moving) {
        const bool was = e->Shown;
        e->Hide();
        e->Moving = false;
        if (was)
          e->Show();
      }
      e->SetShown(true);
      e->SetSelected(false);
      e->InSelection = false;
      if (e->DocInSelection) {
        Selection.removeOne(e);
        e->DocInSelection = false;
      }
    } else {
      AddToSelection(e, true);
      e->InSelection = true;
    }
  }
  return !Selection.isEmpty();
}

int TScheme::HitTestSelection(int x, int y)
{
  int result = 0;
  for (TEntity* e : m_entities) {
    if (!e || e->Deleted || !e->HitTest(x, y, false))
      continue;
    if (e->Selected)
      return 1;
    result = 2;
  }
  return result;
}

bool TScheme::SelectInRect(bool select, const QRect& rect)
{
  for (TEntity* e : std::as_const(Selection))
    e->DocInSelection = false;
  Selection.clear();
  return ExtendSelectionInRect(select, rect);
}

bool TScheme::ExtendSelectionInRect(bool select, const QRect& rect)
{
  for (size_t i = 0; i < m_entities.size(); ++i) {
    TEntity* e = m_entities[i];
    if (!e || e->Deleted || e->InSelection || !e->InRect(rect, false))
      continue;
    AddToSelection(e, select);
    e->InSelection = true;
  }
  return !Selection.isEmpty();
}

bool TScheme::SelectionHasDriver() const
{
  for (const TEntity* e : Selection)
    if (IsDriverPin(e))
      return true;
  return false;
}

bool TScheme::SelectionHasElement() const
{
  for (const TEntity* e : Selection)
    if (!IsLink(e) && !dynamic_cast<const TEPoint*>(e))
      return true;
  return false;
}

TElement* TScheme::FindElementAt(int x, int y)
{
  for (TEntity* e : m_entities)
    if (e && !e->Deleted && IsElement(e) && e->HitTest(x, y, false))
      return static_cast<TElement*>(e);
  return nullptr;
}

TElement* TScheme::FindVarDriverAt(int x, int y)
{
  for (TEntity* e : m_entities)
    if (e && !e->Deleted && IsConnector(e) && e->HitTest(x, y, false))
      return static_cast<TElement*>(e);
  return nullptr;
}

bool TScheme::IsFreePinAt(int x, int y)
{
  if (!Settings().LinkOnPinClick)
    return false;
  for (TInOut* pin : PinsAt(x, y))
    if (!pin->Junction)
      return true;
  return false;
}

int TScheme::GetSelectionRect(QRect& rect)
{
  int left = Settings().MaxWidth, top = Settings().MaxHeight, right = 0, bottom = 0;
  for (TEntity* e : std::as_const(Selection)) {
    VK_GUARDED({
      left = std::min(left, e->GetX());
      top = std::min(top, e->GetY());
      right = std::max(right, e->GetX() + 20);
      bottom = std::max(bottom, e->GetY() + 20);
    });
  }
  // Windows-style corners: right = left + width, bottom = top + height.
  rect = QRect(left, top, right - left, bottom - top);
  return int(Selection.size());
}

// Moving and changing the selection ------------------------------------------------

void TScheme::SaveSelectionPositions()
{
  for (TEntity* e : std::as_const(Selection))
    e->SavePosition();
  // A link left out of the group but hanging on the junction of a pin that
  // moves stretches with the drag: its position goes into the same undo step,
  // so that one undo puts it back with the group.
  QSet<const TLink*> recorded;
  auto recordLinksOn = [&](const TEPoint* junction) {
    if (!junction)
      return;
    for (const TInOut* pin : junction->Pins) {
      auto* link = dynamic_cast<TLink*>(pin->Parent);
      if (link && !link->DocInSelection && !link->Deleted && !recorded.contains(link)) {
        recorded.insert(link);
        UndoList.Push(2, link);
      }
    }
  };
  for (const TEntity* e : std::as_const(Selection)) {
    if (auto* junction = dynamic_cast<const TEPoint*>(e))
      recordLinksOn(junction);
    else if (auto* element = dynamic_cast<const TElement*>(e))
      for (const TInOut* pin : element->Pins)
        recordLinksOn(pin->Junction);
  }
}

void TScheme::MoveSelection(int dx, int dy)
{
  for (TEntity* e : std::as_const(Selection))
    e->MoveBy(dx, dy);
}

void TScheme::FlipSelection()
{
  if (Selection.isEmpty())
    return;
  // The flip is one undo step of its own. Without it an undo would take
  // back the step before, the empty move of the click that selected a
  // driver pin, and put the mirrored box's pin off its link.
  UndoList.BeginGroup();
  for (TEntity* e : std::as_const(Selection))
    UndoList.Push(2, e);
  for (TEntity* e : std::as_const(Selection))
    e->SetMirrored(!e->Mirrored);
  SetModified(true);
}

int TScheme::EndMoveSelection()
{
  const int count = int(Selection.size());
  std::vector<Ref> members;
  // The pins the drag may have left apart from their junction: those of the
  // members and those on the members' junctions, named by their carrier and
  // place, since ending the drag may free pins.
  std::vector<std::pair<Ref, qsizetype>> touched;
  auto touch = [&](TInOut* pin) {
    if (pin->Parent)
      touched.emplace_back(RefTo(pin->Parent), pin->Parent->Pins.indexOf(pin));
  };
  auto touchJunction = [&](const TEPoint* junction) {
    if (junction)
      for (TInOut* pin : junction->Pins)
        touch(pin);
  };
  for (TEntity* e : std::as_const(Selection)) {
    members.push_back(RefTo(e));
    if (auto* junction = dynamic_cast<TEPoint*>(e)) {
      touchJunction(junction);
    } else if (auto* element = dynamic_cast<TElement*>(e)) {
      for (TInOut* pin : std::as_const(element->Pins)) {
        touch(pin);
        touchJunction(pin->Junction);
      }
    }
  }
  try {
    for (const Ref& ref : members) {
      // Merging may free a member further on: only live members are visited.
      if (!Alive(ref))
        continue;
      TEntity* e = ref.Entity;
      if (auto* link = dynamic_cast<TLink*>(e))
        e = MergeLink(link);
      if (!e)
        continue;
      // A junction left with fewer than two pins frees itself as it ends.
      const Ref member = RefTo(e);
      e->EndMove();
      if (Alive(member))
        ConnectEntity(e);
    }
    // A junction that was dragged away from a pin and then merged into
    // another one before its own end of the drag hands that pin over still
    // apart: the pin is wired to where its junction stands, as the end of
    // its drag would have done.
    for (const auto& [carrier, index] : touched) {
      if (!Alive(carrier))
        continue;
      auto* parent = static_cast<TElement*>(carrier.Entity);
      if (index < 0 || index >= parent->Pins.size())
        continue;
      TInOut* pin = parent->Pins[index];
      if (!pin->Junction || (pin->Junction->X == pin->X && pin->Junction->Y == pin->Y))
        continue;
      ++parent->Busy;
      pin->EndMove();
      --parent->Busy;
    }
  } catch (...) {
    for (TEntity* e : std::as_const(Selection))
      e->DocInSelection = false;
    Selection.clear();
    ReportFailure(__FILE__, __LINE__);
  }
  return count;
}

int TScheme::EditSelection()
{
  const int count = int(Selection.size());
  std::vector<Ref> members;
  for (TEntity* e : std::as_const(Selection))
    members.push_back(RefTo(e));
  for (const Ref& ref : members) {
    if (!Alive(ref))
      continue;
    VK_GUARDED({
      if (ref.Entity->Edit()) {
        SetModified(true);
        ConnectPlacedEntity(ref.Entity);
      }
    });
  }
  return count;
}

void TScheme::DeleteSelectedMember(TEntity* e)
{
  if (dynamic_cast<TEPoint*>(e)) {
    RemoveEntity(e);
    delete e;
    return;
  }
  if (auto* link = dynamic_cast<TLink*>(e)) {
    SplitChainAtLink(link);
    UndoList.Push(1, link);
    if (!link->Deleted) {  // not recorded: take it off its junctions all the same
      link->DetachPins();
      link->Deleted = true;
    }
    RemoveEntity(link);
    delete link;
    return;
  }
  UndoList.Push(1, e);
  auto* element = dynamic_cast<TElement*>(e);
  if (!e->Deleted) {
    if (element)
      element->DetachPins();
    e->Deleted = true;
  }
  if (element)
    for (TInOut* pin : std::as_const(element->Pins))
      RemovePin(pin);
  RemoveEntity(e);
  DeletedEntities.append(e);
}

void TScheme::DeleteSelection()
{
  UndoList.BeginGroup();
  for (TEntity* e : std::as_const(Selection))
    VK_GUARDED(e->Hide());
  std::vector<Ref> members;
  for (TEntity* e : std::as_const(Selection))
    members.push_back(RefTo(e));
  for (const Ref& ref : members) {
    // A junction freed while an earlier member left it is gone from the
    // selection and from the live list: it is not visited.
    if (!Alive(ref) || !ref.Entity->DocInSelection)
      continue;
    VK_GUARDED(DeleteSelectedMember(ref.Entity));
  }
  for (TEntity* e : std::as_const(Selection))
    e->DocInSelection = false;
  Selection.clear();
  SetModified(true);
}

// Connecting -----------------------------------------------------------------------

TEPoint* TScheme::JoinPins(TInOut* a, TInOut* b)
{
  TEPoint* result = nullptr;
  VK_GUARDED({
    if (!a || !b)
      return;
    // The points are checked before anything is joined: chains of pins that
    // do not meet stay apart.
    if (!Coincide(a, b)) {
      Ui::showMessage(QStringLiteral("Несовпадение при соединении \nX,Y=(%1,%2) X1,Y1=(%3,%4)")
                          .arg(a->GetX())
                          .arg(a->GetY())
                          .arg(b->GetX())
                          .arg(b->GetY()));
      return;
    }
    // A pin standing apart from its junction is in the middle of a drag:
    // joining it would put the other pin on a junction somewhere else. It
    // is wired when its own drag ends.
    auto apart = [](const TInOut* p) { return p->Junction && (p->Junction->X != p->X || p->Junction->Y != p->Y); };
    if (apart(a) || apart(b))
      return;
    if (IsLink(a->Parent) && IsLink(b->Parent) && !JoinChainsOfPins(a, b))
      return;
    TEPoint* ja = a->Junction;
    TEPoint* jb = b->Junction;
    if (!ja && !jb) {
      auto* junction = new TEPoint(Owner);
      AddEntity(junction, false);
      junction->Place(a->GetX(), a->GetY(), 0, 0);
      junction->AttachPin(a);
      junction->AttachPin(b);
      junction->Show();
      result = junction;
    } else if (!ja || !jb) {
      TEPoint* junction = ja ? ja : jb;
      junction->AttachPin(ja ? b : a);
      result = junction;
    } else if (ja != jb) {
      // A junction busy with an operation of its own is kept, and the
      // other one goes.
      if (ja->Busy && !jb->Busy)
        std::swap(ja, jb);
      const QList<TInOut*> pins = ja->Pins;
      if (!ja->Busy) {
        RemoveEntity(ja);
        delete ja;
      }
      for (TInOut* pin : pins)
        jb->AttachPin(pin);
    }
  });
  return result;
}

void TScheme::JoinCoincidentPins(TEntity* entity)
{
  auto* element = dynamic_cast<TElement*>(entity);
  if (!element)
    return;
  // Every registered pin in list order, and for each the entity's pins that
  // stand on it, as a walk over all registered pins would meet them.
  struct Pair {
    TInOut* p;
    int k;
  };
  std::vector<Pair> pairs;
  const QList<TInOut*> own = element->Pins;
  for (int k = 0; k < own.size(); ++k)
    for (TInOut* p : PinsAt(own[k]->GetX(), own[k]->GetY()))
      if (p != own[k] && p->Parent != own[k]->Parent)
        pairs.push_back({p, k});
  std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
    return a.p->DocSlot != b.p->DocSlot ? a.p->DocSlot < b.p->DocSlot : a.k < b.k;
  });
  for (const Pair& pair : pairs)
    JoinPins(own[pair.k], pair.p);
}

bool TScheme::LiesInside(TLink* link, int x, int y)
{
  return link->ContainsPoint(x, y) && !link->GrabbedPin;
}

bool TScheme::SplitLinkAtPin(TInOut* pin, TLink* link)
{
  return VK_GUARDED({
    TInOut* s = link->GetStartPin();
    if (!s)
      throw std::runtime_error("link without a start pin");
    TEPoint* j = s->Junction;
    const Ref jref = RefTo(j);
    if (j)
      j->DetachPin(s);
    const int sx = s->GetX(), sy = s->GetY();
    UndoList.Push(2, link);
    s->SetX(pin->GetX());
    s->SetY(pin->GetY());
    JoinPins(pin, s);
    TLink* made = CreateLink(sx, sy, pin->GetX(), pin->GetY());
    LastSplitLink = made;
    if (made) {
      made->Show();
      if (j && Alive(jref) && !j->Pins.isEmpty())
        JoinPins(made->GetStartPin(), j->Pins.first());
      JoinPins(made->GetEndPin(), pin);
    }
  });
}

// Splits at q the first link (in list order) in which q lies inside, until
// none is left; true when a link was split.
bool TScheme::SplitLinksAtPin(TInOut* q, TElement* self)
{
  bool split = false;
  for (bool again = true; again;) {
    again = false;
    for (TLink* link : LinksNear(q->GetX(), q->GetY())) {
      if (link == self || !LiesInside(link, q->GetX(), q->GetY()))
        continue;
      if (SplitLinkAtPin(q, link)) {
        split = again = true;
        break;  // start again from the first link
      }
    }
  }
  return split;
}

void TScheme::ConnectEntity(TEntity* entity)
{
  auto* element = dynamic_cast<TElement*>(entity);
  if (!element)
    return;
  const Ref self = RefTo(entity);
  JoinCoincidentPins(element);
  for (int k = 0; k < element->Pins.size() && Alive(self); ++k)
    SplitLinksAtPin(element->Pins[k], element);
  LastSplitLink = nullptr;
  auto* selfLink = dynamic_cast<TLink*>(element);
  if (!selfLink)
    return;
  for (bool again = true; again && Alive(self);) {
    again = false;
    const qint64 x0 = std::min(selfLink->GetX(), selfLink->GetRight()), x1 = std::max(selfLink->GetX(), selfLink->GetRight());
    const qint64 y0 = std::min(selfLink->GetY(), selfLink->GetBottom()), y1 = std::max(selfLink->GetY(), selfLink->GetBottom());
    for (TInOut* p : PinsIn(x0, y0, x1, y1)) {
      if (p->Parent == selfLink || !LiesInside(selfLink, p->GetX(), p->GetY()))
        continue;
      if (!SplitLinkAtPin(p, selfLink))
        continue;
      if (TLink* made = LastSplitLink) {
        LastSplitLink = nullptr;
        const Ref madeRef = RefTo(made);
        ConnectEntity(made);
        if (Alive(madeRef))
          MergeOverlaps(made);
      }
      again = true;
      break;  // start again from the first pin
    }
  }
}

bool TScheme::ConnectPlacedEntity(TEntity* entity)
{
  if (auto* link = dynamic_cast<TLink*>(entity))
    entity = MergeLink(link);
  auto* element = dynamic_cast<TElement*>(entity);
  if (!element)
    return false;
  const Ref self = RefTo(entity);
  const QList<TInOut*> own = element->Pins;
  for (TInOut* q : own)
    for (TInOut* p : PinsAt(q->GetX(), q->GetY()))
      if (p->Parent != q->Parent)
        JoinPins(q, p);
  bool split = false;
  for (int k = 0; k < element->Pins.size() && Alive(self); ++k)
    split = SplitLinksAtPin(element->Pins[k], element) || split;
  return split;
}

TLink* TScheme::AddLink(int x1, int y1, int x2, int y2)
{
  if (x1 == x2 && y1 == y2)
    return nullptr;
  return ConnectDrawnLink(CreateLink(x1, y1, x2, y2));
}

TLink* TScheme::RestoreLink(int id, int x1, int y1, int x2, int y2)
{
  if (x1 == x2 && y1 == y2)
    return nullptr;
  TLink* link = CreateLink(x1, y1, x2, y2);
  if (link && id >= 0)
    link->Id = id;
  return ConnectDrawnLink(link);
}

TLink* TScheme::ConnectDrawnLink(TLink* link)
{
  if (!link)
    return nullptr;
  const Ref ref = RefTo(link);
  ConnectEntity(link);
  if (!Alive(ref))
    return nullptr;
  // The drawn link may lie within an existing one and be merged away: the
  // caller gets the link that stands there now.
  return MergeLink(link);
}

void TScheme::MergeOverlaps(TLink* link)
{
  MergeLink(link);
}

TLink* TScheme::MergeLink(TLink* a)
{
  if (!a)
    return nullptr;
  const Ref aref = RefTo(a);
  // A link merged away goes into the undo step as deleted: undoing the
  // gesture draws it again.
  auto freeLink = [this](TLink* l) {
    UndoList.Push(1, l);
    FreeLink(l);
  };
  // Only links whose box meets A's can overlap it; freeing one of them
  // leaves the others where they were.
  std::vector<Ref> candidates;
  for (TLink* l : LinksIn(std::min(a->GetX(), a->GetRight()), std::min(a->GetY(), a->GetBottom()),
                          std::max(a->GetX(), a->GetRight()), std::max(a->GetY(), a->GetBottom())))
    candidates.push_back(RefTo(l));
  for (const Ref& ref : candidates) {
    if (!Alive(ref))
      continue;
    auto* b = static_cast<TLink*>(ref.Entity);
    // A link in the middle of an operation of its own is left as it is.
    if (b == a || b->Deleted || b->Busy || a->Busy)
      continue;
    const QPoint as(a->GetX(), a->GetY()), ae(a->GetRight(), a->GetBottom());
    const QPoint bs(b->GetX(), b->GetY()), be(b->GetRight(), b->GetBottom());
    const bool bOn = a->ContainsPoint(bs.x(), bs.y()), bi = bOn && !a->GrabbedPin;
    const bool dOn = a->ContainsPoint(be.x(), be.y()), di = dOn && !a->GrabbedPin;
    const bool fOn = b->ContainsPoint(as.x(), as.y()), fi = fOn && !b->GrabbedPin;
    const bool hOn = b->ContainsPoint(ae.x(), ae.y()), hi = hOn && !b->GrabbedPin;
    if ((bi && di) || (bi && dOn && hOn) || (di && bOn && fOn)) {
      freeLink(b);
    } else if ((fi && hi) || (fi && bOn && hOn) || (fi && dOn && hOn) || (hi && bOn && fOn) || (hi && dOn && fOn)) {
      freeLink(a);
      return b;
    } else if (!bi && !di && !fi && !hi && bOn && dOn && fOn && hOn) {
      freeLink(b);
    } else if (di && fi && be != as) {
      freeLink(b);
      if (TLink* part = AddLink(bs.x(), bs.y(), as.x(), as.y()))
        part->Show();
      break;
    } else if (bi && fi && bs != as) {
      freeLink(b);
      if (TLink* part = AddLink(be.x(), be.y(), as.x(), as.y()))
        part->Show();
      break;
    } else if (bi && hi && bs != ae) {
      freeLink(b);
      if (TLink* part = AddLink(be.x(), be.y(), ae.x(), ae.y()))
        part->Show();
      break;
    } else if (di && hi && be != ae) {
      freeLink(b);
      if (TLink* part = AddLink(bs.x(), bs.y(), ae.x(), ae.y()))
        part->Show();
      break;
    }
  }
  return Alive(aref) ? a : nullptr;
}

void TScheme::FreeLink(TLink* link)
{
  TChain* chain = link->Chain;
  RemoveEntity(link);
  delete link;
  // A chain left without links goes with its last link.
  if (ChainAlive(chain) && chain->Links.isEmpty())
    DeleteChain(chain);
}

void TScheme::RemoveZeroLengthLinks()
{
  VK_GUARDED({
    std::vector<TLink*> zero;
    for (TEntity* e : m_entities)
      if (auto* link = dynamic_cast<TLink*>(e); link && !link->Deleted && !link->Busy && link->GetLength() == 0)
        zero.push_back(link);
    for (TLink* link : zero)
      FreeLink(link);
  });
}
