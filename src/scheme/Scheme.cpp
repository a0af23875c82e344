/*
 * Keeps a schematic document: its entities and pins in slot vectors, plus the indexes, selection,
 * cursors and chains that refer to them. Each member remembers its slot in DocSlot; removal
 * empties the slot instead of shifting the rest, and a later addition packs the vector once holes
 * prevail. First and Next, like FirstPin and NextPin, walk with cursors stored in the document, so
 * two nested walks of one kind would disturb each other. Without a window the same document can be
 * read and walked, while painting and captions do nothing.
 */
#include "scheme/Scheme.h"

#include "settings/Failure.h"
#include "settings/InitApp.h"

#include <QFile>

#include <array>

using namespace Entitys;

namespace {
TChainJoinPrompt* g_joinPrompt = nullptr;
}  // namespace

TChainJoinPrompt* SetChainJoinPrompt(TChainJoinPrompt* prompt)
{
  TChainJoinPrompt* previous = g_joinPrompt;
  g_joinPrompt = prompt;
  return previous;
}

TChainJoinPrompt* ChainJoinPrompt()
{
  return g_joinPrompt;
}

// A document without a window is its own entity owner and has ExpandSymbols set, which FirstDriver
// acts on. The zoom goes through SetZoom so that a window is told the starting scale too.
TScheme::TScheme(TSchemeWindow* window)
    : UndoList(this), ExpandSymbols(window == nullptr), Owner(window ? static_cast<TEntityOwner*>(window) : this),
      m_window(window)
{
  SetZoom(100);
  UndoList.BeginGroup();
}

TScheme::~TScheme()
{
  Clear();
  // Only the windowed document that wrote the autosave copy deletes it: a
  // window-less reader of the same file must not take the user's copy away.
  if (m_window && AutosaveWritten)
    DeleteAutosave();
}

TCanvas* TScheme::GetCanvas() const
{
  return m_window ? m_window->GetCanvas() : nullptr;
}

TUndoRecorder* TScheme::GetUndoList() const
{
  return const_cast<TUndoList*>(&UndoList);
}

TEntityDocument* TScheme::GetDocument() const
{
  return const_cast<TScheme*>(this);
}

void TScheme::Clear()
{
  m_clearing = true;
  for (TEntity* e : m_entities)
    if (e)
      e->Hide();
  // Dropped whole rather than entity by entity: a link is filed under every
  // cell its box meets.
  DropIndexes();
  // A freed element frees its pins, and a junction left with fewer than two
  // pins frees itself and leaves its slot empty: the walk checks every slot.
  for (size_t i = 0; i < m_entities.size(); ++i) {
    TEntity* e = m_entities[i];
    if (!e)
      continue;
    e->Deleted = true;
    // Emptying the slot first means that nothing reached from the destructor can find this entity
    // in the list or in m_alive.
    RemoveEntity(e);
    delete e;
  }
  for (TChain* chain : std::as_const(Chains))
    delete chain;
  Chains.clear();
  m_chainMax = -1;
  // The list is copied and emptied before the deletes, so a destructor that touches
  // DeletedEntities cannot change the list being walked.
  const QList<TEntity*> deleted = DeletedEntities;
  DeletedEntities.clear();
  for (TEntity* e : deleted) {
    e->Deleted = true;
    delete e;
  }
  m_entities.clear();
  m_entityHoles = 0;
  m_alive.clear();
  m_pins.clear();
  m_pinHoles = 0;
  m_pinCursor = 0;
  m_pinCells.clear();
  m_linkCells.clear();
  m_bigLinks.clear();
  m_indexDeferred = false;
  for (int& c : m_cursor)
    c = 0;
  for (TEntity* e : std::as_const(Selection))
    e->DocInSelection = false;
  Selection.clear();
  OrderedConnectors.clear();
  LinkRegistry.clear();
  m_registered.clear();
  LastSplitLink = nullptr;
  m_clearing = false;
}

// Membership -----------------------------------------------------------------

bool TScheme::Alive(const Ref& ref) const
{
  if (!ref.Entity)
    return false;
  // The pointer serves only as a key and is not dereferenced, so a reference to a freed entity may
  // be tested. Comparing the serial catches a new entity that was given the same address.
  const auto it = m_alive.constFind(ref.Entity);
  return it != m_alive.cend() && it.value() == ref.Serial;
}

// Closes the holes and moves the walk cursors with the entries. For slots A, empty, B, empty, C
// the table before is 0, 1, 1, 2, 2, 3: a cursor at 3 moves to 2 and still has C as its next
// entity. The last entry serves a cursor standing at the end.
void TScheme::CompactEntities()
{
  std::vector<TEntity*> packed;
  packed.reserve(m_entities.size() - size_t(m_entityHoles));
  std::vector<int> before(m_entities.size() + 1, 0);  // live entries before each index
  for (size_t i = 0; i < m_entities.size(); ++i) {
    before[i] = int(packed.size());
    if (TEntity* e = m_entities[i]) {
      e->DocSlot = int(packed.size());
      packed.push_back(e);
    }
  }
  before[m_entities.size()] = int(packed.size());
  for (int& c : m_cursor)
    c = before[size_t(std::clamp<int>(c, 0, int(m_entities.size())))];
  m_entities.swap(packed);
  m_entityHoles = 0;
}

void TScheme::AddEntity(TEntity* entity, bool restored)
{
  if (!entity)
    return;
  if (entity->DocSlot >= 0 && size_t(entity->DocSlot) < m_entities.size() && m_entities[entity->DocSlot] == entity)
    return;
  // Packing waits until holes outnumber live entries, so its cost is spread over many removals:
  // 100 holes in 150 slots are packed, 100 in 300 are not.
  if (m_entityHoles > 64 && m_entityHoles * 2 > int(m_entities.size()))
    CompactEntities();
  entity->DocSlot = int(m_entities.size());
  m_entities.push_back(entity);
  m_alive.insert(entity, entity->Serial);
  if (!m_indexDeferred)
    if (auto* link = dynamic_cast<TLink*>(entity); link && !link->DocIndexed)
      IndexLink(link);
  // A restored entity keeps its old Id and leaves no undo record; a new one takes the next Id and
  // is pushed to the undo list.
  if (restored) {
    DeletedEntities.removeOne(entity);
    entity->Deleted = false;  // a member of the live list is never marked deleted
  } else {
    entity->Id = NextId++;
    UndoList.Push(0, entity);
  }
}

// Takes the entity out of the document without freeing it; the caller decides its fate, as Clear
// does by deleting it. The slot part runs only for a member, but selection, link registry and the
// other references are cleared in any case.
void TScheme::RemoveEntity(TEntity* entity)
{
  if (!entity)
    return;
  const int slot = entity->DocSlot;
  if (slot >= 0 && size_t(slot) < m_entities.size() && m_entities[size_t(slot)] == entity) {
    m_entities[size_t(slot)] = nullptr;
    ++m_entityHoles;
    entity->DocSlot = -1;
    m_alive.remove(entity);
    if (auto* link = dynamic_cast<TLink*>(entity))
      UnindexLink(link);
  }
  if (entity->DocInSelection) {
    Selection.removeOne(entity);
    entity->DocInSelection = false;
  }
  if (IsLink(entity))
    UnregisterLink(entity);
  if (LastSplitLink == entity)
    LastSplitLink = nullptr;
  if (!OrderedConnectors.isEmpty())
    OrderedConnectors.removeOne(entity);
}

TEntity* TScheme::FindEntityById(int id, bool alsoDeleted) const
{
  for (TEntity* e : m_entities)
    if (e && !e->Deleted && e->Id == id)
      return e;
  if (alsoDeleted)
    for (TEntity* e : DeletedEntities)
      if (e->Id == id)
        return e;
  return nullptr;
}

QList<TEntity*> TScheme::EntityList() const
{
  QList<TEntity*> list;
  list.reserve(qsizetype(m_entities.size()) - m_entityHoles);
  for (TEntity* e : m_entities)
    if (e && !e->Deleted)
      list.append(e);
  return list;
}

void TScheme::CompactPins()
{
  std::vector<TInOut*> packed;
  packed.reserve(m_pins.size() - size_t(m_pinHoles));
  int cursor = 0;
  for (size_t i = 0; i < m_pins.size(); ++i) {
    // The cursor's new place is the number of live pins before it, which is the packed size when
    // the loop reaches it.
    if (int(i) == m_pinCursor)
      cursor = int(packed.size());
    if (TInOut* pin = m_pins[i]) {
      pin->DocSlot = int(packed.size());
      packed.push_back(pin);
    }
  }
  // A cursor at the end is not met by the loop above and has to stay at the end, or a finished
  // walk would start again.
  if (m_pinCursor >= int(m_pins.size()))
    cursor = int(packed.size());
  m_pinCursor = cursor;
  m_pins.swap(packed);
  m_pinHoles = 0;
}

void TScheme::AddPin(TInOut* pin)
{
  if (!pin)
    return;
  if (pin->DocSlot >= 0 && size_t(pin->DocSlot) < m_pins.size() && m_pins[size_t(pin->DocSlot)] == pin) {
    m_pinCursor = 0;
    return;
  }
  if (m_pinHoles > 256 && m_pinHoles * 2 > int(m_pins.size()))
    CompactPins();
  pin->DocSlot = int(m_pins.size());
  m_pins.push_back(pin);
  if (!m_indexDeferred)
    IndexPin(pin);
}

void TScheme::RemovePin(TInOut* pin)
{
  if (!pin)
    return;
  const int slot = pin->DocSlot;
  if (slot >= 0 && size_t(slot) < m_pins.size() && m_pins[size_t(slot)] == pin) {
    m_pins[size_t(slot)] = nullptr;
    ++m_pinHoles;
    pin->DocSlot = -1;
    UnindexPin(pin);
  }
}

TInOut* TScheme::FirstPin()
{
  m_pinCursor = 0;
  return NextPin();
}

TInOut* TScheme::NextPin()
{
  while (m_pinCursor >= 0 && size_t(m_pinCursor) < m_pins.size()) {
    // The cursor moves on before the pin is returned, so the caller may remove that pin during the
    // walk. Pins added meanwhile go to the end and are met as well.
    if (TInOut* pin = m_pins[size_t(m_pinCursor++)])
      return pin;
  }
  return nullptr;
}

QList<TInOut*> TScheme::PinList() const
{
  QList<TInOut*> list;
  list.reserve(qsizetype(m_pins.size()) - m_pinHoles);
  for (TInOut* pin : m_pins)
    if (pin)
      list.append(pin);
  return list;
}

// Kind walks -------------------------------------------------------------------

bool TScheme::IsLink(const TEntity* e)
{
  return dynamic_cast<const TLink*>(e) != nullptr;
}

bool TScheme::IsDriverPin(const TEntity* e)
{
  return e && e->IsDriverPin();
}

bool TScheme::IsConnector(const TEntity* e)
{
  return e && e->IsConnector();
}

bool TScheme::IsElement(const TEntity* e)
{
  // Links and driver pins can pass the cast too; they have walks of their own and are excluded
  // here.
  return dynamic_cast<const TElement*>(e) && !IsLink(e) && !e->IsDriverPin();
}

bool TScheme::OfKind(const TEntity* e, Walk walk)
{
  switch (walk) {
  case WalkEntity:
    return true;
  case WalkElement:
    return IsElement(e);
  case WalkDriver:
    return IsDriverPin(e);
  case WalkVarDriver:
    return IsConnector(e);
  case WalkLink:
  // Two link walks with separate cursors, so that one can run inside the other.
  case WalkLinkB:
    return IsLink(e);
  case WalkCount:
    break;
  }
  return false;
}

TEntity* TScheme::First(Walk walk)
{
  m_cursor[walk] = 0;
  return Next(walk);
}

TEntity* TScheme::Next(Walk walk)
{
  int& cursor = m_cursor[walk];
  while (cursor >= 0 && size_t(cursor) < m_entities.size()) {
    TEntity* e = m_entities[size_t(cursor++)];
    if (e && !e->Deleted && OfKind(e, walk))
      return e;
  }
  return nullptr;
}

TElement* TScheme::FirstDriver()
{
  // Comes before First, so that drivers added by the import are part of the walk.
  if (ExpandSymbols)
    ImportSymbolDrivers();
  return static_cast<TElement*>(First(WalkDriver));
}

int TScheme::ElementCount()
{
  // Counts without a cursor, so it can be called in the middle of a First and Next walk.
  int n = 0;
  for (TEntity* e : m_entities)
    if (e && !e->Deleted && IsElement(e))
      ++n;
  ElementTotal = n;
  return n;
}

int TScheme::VarDriverCount()
{
  int n = 0;
  for (TEntity* e : m_entities)
    if (e && !e->Deleted && IsConnector(e))
      ++n;
  return n;
}

TLink* TScheme::InsertLink()
{
  TLink* link = Insert<TLink>();
  m_cursor[WalkLink] = 0;
  m_cursor[WalkLinkB] = 0;
  return link;
}

TElement* TScheme::FindElementByNumber(int number)
{
  for (TEntity* e : m_entities)
    if (e && !e->Deleted && IsElement(e) && static_cast<TElement*>(e)->Number == number)
      return static_cast<TElement*>(e);
  return nullptr;
}

// Document state ---------------------------------------------------------------

void TScheme::UpdateCaption()
{
  if (m_window)
    m_window->SetCaption(Modified ? FileName + QLatin1Char('*') : FileName);
}

void TScheme::SetModified(bool modified)
{
  if (Modified == modified)
    return;
  Modified = modified;
  UpdateCaption();
}

void TScheme::SetFileName(const QString& name)
{
  FileName = name;
  if (name.contains(QStringLiteral(".qvy")))
    SymbolDocument = true;
  UpdateCaption();
}

QString TScheme::GetShortName() const
{
  // Both separators are looked for, and the later one counts. With neither, cut is -1 and the
  // whole name is returned.
  const qsizetype cut = std::max(FileName.lastIndexOf(QLatin1Char('/')), FileName.lastIndexOf(QLatin1Char('\\')));
  return FileName.mid(cut + 1);
}

void TScheme::SetZoom(int percent)
{
  if (percent < 25 || percent > 400)
    return;
  Zoom = percent;
  if (m_window)
    m_window->ShowZoom(percent);
}

int TScheme::Scale(int value) const
{
  return ScaleCoord(value, Zoom);
}

void TScheme::PaintAll()
{
  TCanvas* canvas = GetCanvas();
  if (!canvas)
    return;
  VK_GUARDED({
    canvas->Mode = TCanvas::CopyMode::SrcInvert;
    // Colours of the settings may have changed (options dialog): pictures
    // are then checked against their appearance again.
    const TInitModule& s = Settings();
    const std::array<TColor, 10> colors = {s.ElementNameColor, s.FreePinColor, s.CrossColor, s.LinkColor, s.TimerAttrColor,
                                          s.DriverNameColor,  s.LinkNameColor, s.InDriverColor,
                                          s.OutDriverColor,   s.DriverColor};
    static std::array<TColor, 10> last{};
    if (colors != last) {
      // The remembered colours are shared by all documents, so one change of settings causes one
      // PictureSettingsChanged call, from the first document painted after it.
      last = colors;
      PictureSettingsChanged();
    }
    constexpr size_t ahead = 4;
    const size_t count = m_entities.size();
    for (size_t i = 0; i < count; ++i) {
      // The entities lie all over the heap: the next ones are fetched
      // while this one is painted.
      if (i + ahead < count)
        if (const TEntity* next = m_entities[i + ahead]) {
          __builtin_prefetch(next);
          __builtin_prefetch(reinterpret_cast<const char*>(next) + 64);
          __builtin_prefetch(reinterpret_cast<const char*>(next) + 128);
        }
      TEntity* e = m_entities[i];
      if (e && !e->Deleted && e->Shown)
        e->Paint();
    }
  });
}

// Replaces the last three characters, so a.qvy gives a.qvt. A shorter name gives an empty string,
// on which DeleteAutosave does nothing. A.QVT gives A.qvt, the same file where case is ignored,
// hence the comparison without case there.
QString TScheme::AutosaveName() const
{
  if (FileName.size() < 3)
    return QString();
  return FileName.left(FileName.size() - 3) + QStringLiteral("qvt");
}

void TScheme::DeleteAutosave()
{
  const QString name = AutosaveName();
  // A document opened from an autosave copy must not delete its own file.
  if (name.isEmpty() || name.compare(FileName, Qt::CaseInsensitive) == 0)
    return;
  if (QFile::exists(name))
    QFile::remove(name);
}

void TScheme::GetExtents(int& maxX, int& maxY) const
{
  for (TEntity* e : m_entities) {
    auto* element = dynamic_cast<TElement*>(e);
    if (!element)
      continue;
    if (IsLink(element)) {
      // Both ends of a link are compared, so it does not matter which lies further out. The values
      // passed in are never lowered.
      maxX = std::max({maxX, element->GetX(), element->GetRight()});
      maxY = std::max({maxY, element->GetY(), element->GetBottom()});
    } else {
      maxX = std::max(maxX, element->X + element->GetWidth());
      maxY = std::max(maxY, element->Y + element->GetHeight());
    }
  }
}
