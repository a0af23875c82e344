/*
 * Moves the objects of a state-machine document between three owning lists: live, deleted, and
 * taken out by undo. The factories create an object, pass it through Add, which numbers it and
 * records its creation for undo, and mark the document modified. Lookups by position use a grid of
 * cells built on demand; adding, removing or clearing states marks it stale, and the next lookup
 * rebuilds it. Pin names and pattern bits are changed by separate methods, so a caller that adds
 * or removes a signal has to do both.
 */
#include "fsm/fsmScheme.h"

#include "fsm/FSMEndFit.h"
#include "fsm/FSMWindow.h"
#include "platform/Ui.h"
#include "platform/WinPath.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <exception>

using namespace FSMEntitys;

TFSMScheme::TFSMScheme(TFSMWindow* window)
    : UndoList(this), Owner(window ? static_cast<TfsmOwner*>(window) : this), m_window(window)
{
  SetZoom(100);
  UndoList.BeginGroup();
}

TFSMScheme::~TFSMScheme()
{
  // The window that shows the objects may be going away with the document:
  // nothing is painted any more.
  ForgetPictures();
  Clear();
  DeleteAutosave();
}

void TFSMScheme::ForgetPictures()
{
  // Trashed and taken-out objects can name the window as their owner too, so all three lists are
  // walked.
  for (QList<TfsmEntity*>* list : {&Objects, &Trash, &m_outside})
    for (TfsmEntity* object : *list) {
      object->Owner = nullptr;
      object->Shown = false;
    }
  // An object created after this gets the document as its owner, not the departing window.
  Owner = this;
}

void TFSMScheme::UpdateCaption()
{
  if (m_window) m_window->SetDocumentCaption(Modified ? FileName + QStringLiteral("*") : FileName);
}

void TFSMScheme::SetFileName(const QString& name)
{
  FileName = name;
  UpdateCaption();
}

QString TFSMScheme::GetShortName() const
{
  return WinPath::fileName(FileName);
}

void TFSMScheme::SetModified(bool modified)
{
  if (Modified == modified) return;
  Modified = modified;
  UpdateCaption();
}

void TFSMScheme::SetZoom(int percent)
{
  // A value out of range is ignored, not clamped: 401 leaves the zoom as it was.
  if (percent < 25 || percent > 400) return;
  Zoom = percent;
  if (m_window) m_window->ShowZoom(percent);
}

int TFSMScheme::Scale(int v) const
{
  // The product is taken in 64 bits so that large coordinates do not overflow; the division drops
  // the fraction, so 5 at 75 percent gives 3 and -5 gives -3.
  return int(qint64(v) * Zoom / 100);
}

// Objects --------------------------------------------------------------------------

void TFSMScheme::Add(TfsmEntity* object, bool restoring)
{
  if (!object) return;
  if (!object->Listed) {
    if (restoring) {
      // Back where it stood: the list is in the order of the numbers, and
      // the file and the translator's state codes follow it.
      auto at = std::lower_bound(Objects.begin(), Objects.end(), object->Number,
                                 [](const TfsmEntity* o, int number) { return o->Number < number; });
      // With numbers 1, 4 and 7 listed, a restored 5 goes in before 7. The binary search relies on
      // the list being sorted by number.
      Objects.insert(at, object);
    } else {
      Objects.append(object);
    }
    object->Listed = true;
  }
  if (restoring) {
    // The object is live again and must leave the other owning lists.
    Trash.removeOne(object);
    m_outside.removeOne(object);
  } else {
    // Numbers only grow here, so appending a new object keeps the order that restoring searches
    // by.
    object->SetNumber(NextNumber++);
    UndoList.Push(FSMUndos::TfsmUndoList::Created, object);
  }
  // This runs for a restored object too, which is how undo of a deletion gives the reset reference
  // back.
  if (object->Kind() == fsmResetTransition) m_reset = static_cast<TfsmResetLink*>(object);
  if (object->IsState()) StatesChanged();
}

// Only unlists the object: the caller must then keep it in the trash or outside list, or free it,
// or nothing owns it.
void TFSMScheme::Remove(TfsmEntity* object)
{
  if (!object) return;
  if (object == m_reset) m_reset = nullptr;
  if (object->Listed) {
    Objects.removeOne(object);
    object->Listed = false;
  }
  Selection.removeAll(object);
  // The position index holds plain pointers to states, so it must be stale before a removed state
  // can be freed.
  if (object->IsState()) StatesChanged();
}

void TFSMScheme::Delete(TfsmEntity* object)
{
  // An object already off the list is skipped; otherwise a second call would record the deletion
  // twice and put the object in the trash twice.
  if (!object || !object->Listed) return;
  UndoList.Push(FSMUndos::TfsmUndoList::Deleted, object);
  object->Hide();
  Remove(object);
  object->SetDeleted(true);
  // Remove has dropped the reset reference and the selection; the initial and active references
  // are left to this method.
  if (object == m_initial) m_initial = nullptr;
  if (object == m_active) m_active = nullptr;
  Trash.append(object);
}

void TFSMScheme::Forget(TfsmEntity* object)
{
  if (object == m_initial) m_initial = nullptr;
  if (object == m_reset) m_reset = nullptr;
  if (object == m_active) m_active = nullptr;
  Selection.removeAll(object);
}

void TFSMScheme::KeepOutside(TfsmEntity* object)
{
  if (object && !m_outside.contains(object)) m_outside.append(object);
}

void TFSMScheme::Free(TfsmEntity* object)
{
  if (!object) return;
  // The object leaves every list and reference before the delete at the end; an entry left in an
  // owning list would be deleted again by Clear.
  Remove(object);
  Trash.removeAll(object);
  m_outside.removeAll(object);
  Forget(object);
  if (auto* element = dynamic_cast<TfsmElement*>(object)) {
    // Nothing may keep naming the freed object.
    if (element->Cond && element->Cond->Parent == element) element->Cond->Parent = nullptr;
    if (auto* link = dynamic_cast<TfsmLink*>(element)) {
      link->SetSource(nullptr);
      link->SetTarget(nullptr);
    }
  }
  delete object;
}

// Pin names and NextNumber are not reset here.
void TFSMScheme::Clear()
{
  for (TfsmEntity* object : Objects) object->Hide();
  // Every object once, wherever it is kept.
  QSet<TfsmEntity*> freed;
  for (QList<TfsmEntity*>* list : {&Objects, &Trash, &m_outside})
    for (TfsmEntity* object : *list)
      if (!freed.contains(object)) {
        freed.insert(object);
        object->SetDeleted(true);
        delete object;
      }
  Objects.clear();
  Trash.clear();
  m_outside.clear();
  Selection.clear();
  m_initial = nullptr;
  m_reset = nullptr;
  m_active = nullptr;
  // A cursor left over from the old list would make Next start partway into a newly filled one.
  m_cursor[AllKinds] = m_cursor[StateKind] = m_cursor[LinkKind] = m_cursor[CondKind] = 0;
  StatesChanged();
}

void TFSMScheme::PaintAll()
{
  // An exception ends the whole pass: objects after the failing one are not painted, and one
  // message is shown.
  try {
    for (TfsmEntity* object : Objects)
      if (object->IsLive()) object->Paint();
  } catch (const std::exception&) {
    Ui::showMessage(QStringLiteral("Ошибка в файле %1 стр. %2").arg(QStringLiteral("fsmScheme")).arg(609));
  }
}

// The arguments are only ever raised, so the caller must set them first. A state at X 100 with
// Width 40 turns a maxX of 120 into 140 and leaves 200 alone.
void TFSMScheme::GetExtents(int& maxX, int& maxY) const
{
  for (const TfsmEntity* object : Objects) {
    // Labels are passed over before the cast below, which holds only for states and transitions.
    if (object->IsLabel()) continue;
    const auto* element = static_cast<const TfsmElement*>(object);
    if (object->IsState()) {
      maxX = std::max(maxX, element->X + element->Width);
      maxY = std::max(maxY, element->Y + element->Height);
    } else {
      maxX = std::max(maxX, element->GetRight());
      maxY = std::max(maxY, element->GetBottom());
    }
  }
}

TfsmEntity* TFSMScheme::FindByNumber(int number, bool alsoTrash) const
{
  for (TfsmEntity* object : Objects)
    if (object->IsLive() && object->Number == number) return object;
  // The trash comes second, so a live object wins over a deleted one with the same number. Objects
  // that undo took out are not searched.
  if (alsoTrash)
    for (TfsmEntity* object : Trash)
      if (object->Number == number) return object;
  return nullptr;
}

TfsmEntity* TFSMScheme::FindByFileNumber(int number) const
{
  // During loading the hash spares a walk over the list for each lookup; a number it lacks gives
  // null.
  if (m_loading) {
    TfsmEntity* object = m_byFileNumber.value(number);
    return object && object->IsLive() ? object : nullptr;
  }
  for (TfsmEntity* object : Objects)
    if (object->IsLive() && object->FileNumber == number) return object;
  return nullptr;
}

namespace {
constexpr int kCell = 64;  // document units per side of an index cell

quint64 CellKey(qint64 cx, qint64 cy)
{
  // Going through unsigned 32 bits keeps the halves apart: without it a negative cy would be
  // sign-extended and overwrite the cx half. Cell (-1, 2) gives 0xFFFFFFFF00000002.
  return (quint64(quint32(qint32(cx))) << 32) | quint32(qint32(cy));
}

qint64 CellOf(qint64 v)
{
  // Rounds down, not toward zero: -1 and -64 fall in cell -1, and -65 in cell -2. Plain division
  // would put -1 and 1 together in cell 0.
  return v >= 0 ? v / kCell : -((-v + kCell - 1) / kCell);
}
}  // namespace

void TFSMScheme::BuildStateIndex() const
{
  m_stateIndex.clear();
  int order = 0;
  for (TfsmEntity* object : Objects) {
    // Skipped objects are counted too, so Order is the position in Objects, starting at 1.
    ++order;
    if (!object->IsState() || !object->IsLive()) continue;
    auto* state = static_cast<TfsmElement*>(object);
    // While a file is read, ends bind on circles of the radius it was drawn with.
    const qint64 r = std::max(state->Radius, m_readRadius);
    // A state is entered in every cell its bounding square touches, so a lookup needs just the one
    // cell of its point. X 100 with radius 30 spans 70 to 130, which is cells 1 and 2.
    const qint64 x0 = CellOf(qint64(state->X) - r), x1 = CellOf(qint64(state->X) + r);
    const qint64 y0 = CellOf(qint64(state->Y) - r), y1 = CellOf(qint64(state->Y) + r);
    for (qint64 cx = x0; cx <= x1; ++cx)
      for (qint64 cy = y0; cy <= y1; ++cy) m_stateIndex[CellKey(cx, cy)].push_back({order, state});
  }
  m_stateIndexValid = true;
}

TfsmElement* TFSMScheme::FindStateAt(int x, int y) const
{
  return FindStateWithin(x, y, 0);
}

TfsmElement* TFSMScheme::FindStateForEnd(int x, int y, int nx, int ny, TfsmElement* bound, int stored) const
{
  if (!m_stateIndexValid) BuildStateIndex();
  auto it = m_stateIndex.constFind(CellKey(CellOf(x), CellOf(y)));
  if (m_readRadius > 0) {
    // Reading: as the file was drawn, at the radius it was drawn with.
    if (it == m_stateIndex.constEnd()) return nullptr;
    const std::vector<IndexedState>& cell = *it;
    const qint64 r = m_readRadius;
    // The callbacks take a position in the cell, not a state. The circle's edge is excluded: at
    // radius 10 an offset of (6, 8) gives 100 and is not held, while (6, 7) gives 85 and is.
    auto holds = [&](int i) {
      const TfsmElement* s = cell[size_t(i)].State;
      const qint64 dx = qint64(x) - s->X, dy = qint64(y) - s->Y;
      return s->IsLive() && dx * dx + dy * dy < r * r;
    };
    auto on = [&](int i) {
      const TfsmElement* s = cell[size_t(i)].State;
      return FitEnd(s->X, s->Y, x, y, nx, ny).Holds(m_readRadius);
    };
    auto exact = [&](int i) {
      const TfsmElement* s = cell[size_t(i)].State;
      return PutExactly(s->X, s->Y, m_readRadius, x, y, nx, ny);
    };
    auto aim = [&](int i) {
      const TfsmElement* s = cell[size_t(i)].State;
      return AimOf(s->X, s->Y, x, y, nx, ny);
    };
    // A state without a recorded number range is never the named one.
    auto named = [&](int i) {
      const auto number = m_readNumbers.constFind(cell[size_t(i)].State);
      return number != m_readNumbers.constEnd() && number->Holds(stored);
    };
    bool onCircle = false, misfit = false;
    const int chosen =
        BindReadEnd(int(cell.size()), holds, on, named, exact, aim, m_readRadius == m_readOption, onCircle, misfit);
    // The choice is a position in the cell, and a negative one means that no state is bound.
    return chosen < 0 ? nullptr : cell[size_t(chosen)].State;
  }
  // Circles may overlap (a user may draw them so): a bound end lies 2 units
  // inside its own state's circle and may lie within a neighbour's, even on
  // it. An end keeps its state while that state's circle holds it; else of
  // the states whose circles hold it, one on whose circle it lies (the one
  // binding would have put it exactly there, else the first), else the
  // first.
  if (bound && bound->IsLive() && bound->IsState() && bound->HitTest(x, y, false)) return bound;
  if (it == m_stateIndex.constEnd()) return nullptr;
  TfsmElement* first = nullptr;
  TfsmElement* onCircle = nullptr;
  // Ranks the hits in one pass. If A merely holds the point, B has it on its circle and C would
  // have put it exactly there, C is returned at once; without C the answer is B, and without both
  // it is A.
  for (const IndexedState& entry : *it) {
    TfsmElement* state = entry.State;
    if (!state->IsLive() || !state->HitTest(x, y, false)) continue;
    if (!first) first = state;
    if (!FitEnd(state->X, state->Y, x, y, nx, ny).Holds(state->Radius)) continue;
    if (PutExactly(state->X, state->Y, state->Radius, x, y, nx, ny)) return state;
    if (!onCircle) onCircle = state;
  }
  return onCircle ? onCircle : first;
}

// A non-zero radius must not exceed the one the index was built with for a state, or that state
// may be missing from the point's cell.
TfsmElement* TFSMScheme::FindStateWithin(int x, int y, int radius) const
{
  if (!m_stateIndexValid) BuildStateIndex();
  auto it = m_stateIndex.constFind(CellKey(CellOf(x), CellOf(y)));
  if (it == m_stateIndex.constEnd()) return nullptr;
  auto within = [&](TfsmElement* state) {
    if (radius == 0) return state->HitTest(x, y, false);
    // Squares are taken in 64 bits: a difference of 50000 squared is already beyond a 32-bit int.
    const qint64 dx = qint64(x) - state->X, dy = qint64(y) - state->Y, r = radius;
    return dx * dx + dy * dy < r * r;
  };
  // The cell's states are in list order: the first hit is the first state.
  for (const IndexedState& entry : *it)
    if (entry.State->IsLive() && within(entry.State)) return entry.State;
  return nullptr;
}

bool TFSMScheme::OfKind(const TfsmEntity* object, IterKind kind)
{
  // Objects that are not live match no kind, so the iterators and the list methods pass over them.
  if (!object->IsLive()) return false;
  switch (kind) {
    case StateKind:
      return object->IsState();
    case LinkKind:
      return object->IsTransition();
    case CondKind:
      return object->IsLabel();
    default:
      return true;
  }
}

TfsmEntity* TFSMScheme::First(IterKind kind)
{
  m_cursor[kind] = 0;
  return Next(kind);
}

TfsmEntity* TFSMScheme::Next(IterKind kind)
{
  while (m_cursor[kind] < Objects.size()) {
    // The cursor moves on before the test and so stands past the object returned. Removing that
    // object during the walk shifts the next one into its place, and Next then skips it.
    TfsmEntity* object = Objects[m_cursor[kind]++];
    if (OfKind(object, kind)) return object;
  }
  return nullptr;
}

TfsmElement* TFSMScheme::FirstState()
{
  return static_cast<TfsmElement*>(First(StateKind));
}

TfsmElement* TFSMScheme::NextState()
{
  return static_cast<TfsmElement*>(Next(StateKind));
}

TfsmLink* TFSMScheme::FirstLink()
{
  return static_cast<TfsmLink*>(First(LinkKind));
}

TfsmLink* TFSMScheme::NextLink()
{
  return static_cast<TfsmLink*>(Next(LinkKind));
}

TfsmCond* TFSMScheme::FirstCond()
{
  return static_cast<TfsmCond*>(First(CondKind));
}

TfsmCond* TFSMScheme::NextCond()
{
  return static_cast<TfsmCond*>(Next(CondKind));
}

// Returns a separate list and leaves the cursors alone, so callers may nest walks or change
// Objects meanwhile.
QList<TfsmElement*> TFSMScheme::States() const
{
  QList<TfsmElement*> list;
  for (TfsmEntity* object : Objects)
    if (OfKind(object, StateKind)) list.append(static_cast<TfsmElement*>(object));
  return list;
}

QList<TfsmLink*> TFSMScheme::Links() const
{
  QList<TfsmLink*> list;
  for (TfsmEntity* object : Objects)
    if (OfKind(object, LinkKind)) list.append(static_cast<TfsmLink*>(object));
  return list;
}

QList<TfsmCond*> TFSMScheme::Conds() const
{
  QList<TfsmCond*> list;
  for (TfsmEntity* object : Objects)
    if (OfKind(object, CondKind)) list.append(static_cast<TfsmCond*>(object));
  return list;
}

TfsmResetLink* TFSMScheme::LiveResetTransition() const
{
  return m_reset && m_reset->IsLive() ? m_reset : nullptr;
}

// Factories ------------------------------------------------------------------------

TfsmElement* TFSMScheme::InsertState()
{
  auto* state = new TfsmElement(Owner);
  Add(state, false);
  SetModified(true);
  return state;
}

TfsmLink* TFSMScheme::InsertTransition()
{
  auto* link = new TfsmLink(Owner);
  Add(link, false);
  SetModified(true);
  // Rewinds the link cursor: the next NextLink starts again from the first transition.
  m_cursor[LinkKind] = 0;
  return link;
}

TfsmLink* TFSMScheme::InsertLink(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3)
{
  // Coinciding ends are refused before anything is created, so no object or undo record is left
  // behind. The inner points are not looked at.
  if (x0 == x3 && y0 == y3) return nullptr;
  TfsmLink* link = InsertTransition();
  const int xs[4] = {x0, x1, x2, x3}, ys[4] = {y0, y1, y2, y3};
  for (int i = 0; i < 4; ++i) {
    link->SetPointX(i, xs[i]);
    link->SetPointY(i, ys[i]);
  }
  return link;
}

TfsmLink* TFSMScheme::InsertStraightLink(int x0, int y0, int x3, int y3)
{
  if (x0 == x3 && y0 == y3) return nullptr;
  TfsmLink* link = InsertTransition();
  link->SetPointX(0, x0);
  link->SetPointY(0, y0);
  link->SetPointX(3, x3);
  link->SetPointY(3, y3);
  // Only the two end points are given here; straightening comes after both are in place.
  link->SetStraight(true);
  return link;
}

TfsmCond* TFSMScheme::InsertCondition(TfsmLink* transition)
{
  auto* label = new TfsmCond(Owner);
  Add(label, false);
  SetModified(true);
  label->SetOwner(transition);
  return label;
}

TfsmCond* TFSMScheme::InsertOutputValue(TfsmElement* state)
{
  auto* label = new TfsmCond(Owner);
  Add(label, false);
  SetModified(true);
  label->SetOwner(state);
  return label;
}

TfsmResetLink* TFSMScheme::InsertResetLink()
{
  auto* link = new TfsmResetLink(Owner);
  // Add makes this the document's reset transition, replacing the reference to an earlier one,
  // which stays in the list.
  Add(link, false);
  SetModified(true);
  return link;
}

// Pins ------------------------------------------------------------------------------

void TFSMScheme::SetInputCount(int n)
{
  // A negative count becomes 0. Names are cut or added at the end, so the remaining pins keep
  // their indexes: from a, b, c a count of 2 leaves a, b, and 4 appends an empty name.
  n = std::max(n, 0);
  while (InputNames.size() > n) InputNames.removeLast();
  while (InputNames.size() < n) InputNames.append(QString());
}

void TFSMScheme::SetOutputCount(int n)
{
  n = std::max(n, 0);
  while (OutputNames.size() > n) OutputNames.removeLast();
  while (OutputNames.size() < n) OutputNames.append(QString());
}

void TFSMScheme::AddInput(const QString& name)
{
  // Only the name is added; the transitions' patterns get their position from InsertConditionBit.
  InputNames.append(name);
}

void TFSMScheme::AddOutput(const QString& name)
{
  OutputNames.append(name);
}

void TFSMScheme::SetInputNames(const QStringList& names)
{
  InputNames = names;
}

void TFSMScheme::SetOutputNames(const QStringList& names)
{
  OutputNames = names;
}

void TFSMScheme::InsertOutputBit()
{
  // Output patterns belong to the states, and only live ones are reached. OutputNames is not
  // touched here.
  for (TfsmElement* state : States()) state->InsertPatternBit();
}

void TFSMScheme::RemoveOutputBit(int index)
{
  for (TfsmElement* state : States()) state->RemovePatternBit(index);
}

void TFSMScheme::InsertConditionBit()
{
  // Input conditions belong to the transitions, so an input signal changes these and not the
  // states.
  for (TfsmLink* link : Links()) link->InsertPatternBit();
}

void TFSMScheme::RemoveConditionBit(int index)
{
  for (TfsmLink* link : Links()) link->RemovePatternBit(index);
}
