/*
 * Finds pins and links by position without walking the whole document. Filing an item stores its
 * cells in DocCells and sets DocIndexed; removal reads those stored cells, so it still works after
 * the coordinates have changed. Dropping the indexes defers them: moves then file nothing until
 * BuildIndexes fills the cells again from the pin and entity lists. Queries gather candidates from
 * the cells, test their real coordinates and return them in slot order.
 */
#include "scheme/Scheme.h"

#include <algorithm>

using namespace Entitys;

// Pins and links are found by position through a grid of square cells: a
// pin sits in the cell of its point, a link in every cell its box meets
// (a link meeting too many cells is kept on a list of its own).

namespace {
constexpr int kCellShift = 6;  // cells of 64 scheme units
// A straight link of 16,000 units or one across a box of 1,000 by 1,000 is
// still filed by its cells; a longer one costs more to file (and to move)
// than a look along the short list of big links.
constexpr qint64 kMaxCells = 256;

qint64 CellOf(qint64 v)
{
  // Cell 0 holds 0 to 63 and cell -1 holds -64 to -1; a plain division would put -63 to 63 all in
  // cell 0.
  return v >> kCellShift;  // arithmetic shift: floor, also for negatives
}

quint64 CellKey(qint64 cx, qint64 cy)
{
  // Going through quint32 keeps a negative cy from spreading its sign over the cx half: cell (1,
  // -1) gives 0x00000001FFFFFFFF.
  return (quint64(quint32(qint32(cx))) << 32) | quint32(qint32(cy));
}

// The last item fills the gap, so nothing is shifted but the order within a cell is lost; queries
// sort their results for this reason.
template <class T> void EraseOne(std::vector<T*>& v, T* item)
{
  auto it = std::find(v.begin(), v.end(), item);
  if (it != v.end()) {
    *it = v.back();
    v.pop_back();
  }
}

// A link filed in several cells is gathered once from each. Sorting by slot brings the copies
// together, which std::unique needs to drop them.
template <class T> void SortBySlot(std::vector<T*>& v)
{
  std::sort(v.begin(), v.end(), [](const T* a, const T* b) { return a->DocSlot < b->DocSlot; });
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

// The cells a link's box meets; null for a link kept on the list of big links.
QRect LinkCells(const TLink* link)
{
  const qint64 x0 = CellOf(std::min(link->GetX(), link->GetRight())), x1 = CellOf(std::max(link->GetX(), link->GetRight()));
  const qint64 y0 = CellOf(std::min(link->GetY(), link->GetBottom())), y1 = CellOf(std::max(link->GetY(), link->GetBottom()));
  // A link from (10, 10) to (130, 70) meets cells 0..2 by 0..1, six in all, and gives QRect(0, 0,
  // 3, 2). A filed link has at least one cell, so its rectangle is never null.
  if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCells)
    return QRect();
  return QRect(int(x0), int(y0), int(x1 - x0 + 1), int(y1 - y0 + 1));
}
}  // namespace

bool TScheme::IsLive(const TEntity* e) const
{
  // Comparing the list entry with the pointer rejects an entity whose slot number belongs to
  // another document or has been taken by another entity.
  return e && e->DocSlot >= 0 && size_t(e->DocSlot) < m_entities.size() && m_entities[size_t(e->DocSlot)] == e &&
         !e->Deleted;
}

void TScheme::IndexPin(TInOut* pin) const
{
  const qint64 cx = CellOf(pin->X), cy = CellOf(pin->Y);
  pin->DocCells = QRect(int(cx), int(cy), 1, 1);
  pin->DocIndexed = true;
  m_pinCells[CellKey(cx, cy)].push_back(pin);
}

void TScheme::UnindexPin(TInOut* pin)
{
  if (!pin->DocIndexed)
    return;
  auto it = m_pinCells.find(CellKey(pin->DocCells.x(), pin->DocCells.y()));
  if (it != m_pinCells.end()) {
    EraseOne(it->second, pin);
    // Emptied cells are erased, so a pin dragged far does not leave a trail of them in the map.
    if (it->second.empty())
      m_pinCells.erase(it);
  }
  pin->DocIndexed = false;
}

void TScheme::IndexLink(TLink* link) const
{
  link->DocIndexed = true;
  link->DocCells = LinkCells(link);
  // The null rectangle stays in DocCells as the mark of a big link; UnindexLink reads it to choose
  // between the list and the cells.
  if (link->DocCells.isNull()) {
    m_bigLinks.push_back(link);
    return;
  }
  const QRect c = link->DocCells;
  for (qint64 cx = c.x(); cx < qint64(c.x()) + c.width(); ++cx)
    for (qint64 cy = c.y(); cy < qint64(c.y()) + c.height(); ++cy)
      m_linkCells[CellKey(cx, cy)].push_back(link);
}

void TScheme::UnindexLink(TLink* link)
{
  if (!link->DocIndexed)
    return;
  link->DocIndexed = false;
  if (link->DocCells.isNull()) {
    EraseOne(m_bigLinks, link);
    return;
  }
  const QRect c = link->DocCells;
  for (qint64 cx = c.x(); cx < qint64(c.x()) + c.width(); ++cx)
    for (qint64 cy = c.y(); cy < qint64(c.y()) + c.height(); ++cy) {
      auto it = m_linkCells.find(CellKey(cx, cy));
      if (it == m_linkCells.end())
        continue;
      EraseOne(it->second, link);
      if (it->second.empty())
        m_linkCells.erase(it);
    }
}

// Items already flagged as indexed are skipped, so a second call files nothing twice.
void TScheme::BuildIndexes() const
{
  m_indexDeferred = false;
  m_pinCells.reserve(m_pins.size() / 4 + 16);
  for (TInOut* pin : m_pins)
    if (pin && !pin->DocIndexed)
      IndexPin(pin);
  for (TEntity* e : m_entities)
    if (auto* link = dynamic_cast<TLink*>(e); link && !link->DocIndexed)
      IndexLink(link);
}

// The flags have to be cleared together with the containers, or BuildIndexes would skip items that
// are no longer in any cell.
void TScheme::DropIndexes()
{
  m_pinCells.clear();
  m_linkCells.clear();
  m_bigLinks.clear();
  for (TInOut* pin : m_pins)
    if (pin)
      pin->DocIndexed = false;
  for (TEntity* e : m_entities)
    if (e)
      e->DocIndexed = false;
  m_indexDeferred = true;
}

// Must run after the coordinates change, since it compares the stored cells with the new ones. A
// link that was big and stays big compares equal, both rectangles being null, and is left alone.
void TScheme::PinMoved(TInOut* pin)
{
  if (m_indexDeferred)
    return;  // nothing is indexed yet
  if (pin->DocIndexed && (pin->DocCells.x() != CellOf(pin->X) || pin->DocCells.y() != CellOf(pin->Y))) {
    UnindexPin(pin);
    IndexPin(pin);
  }
  // A drag moves links step by step: most steps leave a link in its cells.
  if (auto* link = dynamic_cast<TLink*>(pin->Parent); link && link->DocIndexed && link->DocCells != LinkCells(link)) {
    UnindexLink(link);
    IndexLink(link);
  }
}

std::vector<TInOut*> TScheme::PinsAt(int x, int y) const
{
  EnsureIndexes();
  std::vector<TInOut*> out;
  // A pin is filed in exactly one cell, so this single lookup sees every candidate for the point.
  auto it = m_pinCells.find(CellKey(CellOf(x), CellOf(y)));
  if (it != m_pinCells.end())
    for (TInOut* pin : it->second)
      if (pin->X == x && pin->Y == y)
        out.push_back(pin);
  SortBySlot(out);
  return out;
}

std::vector<TInOut*> TScheme::PinsIn(qint64 left, qint64 top, qint64 right, qint64 bottom) const
{
  EnsureIndexes();
  std::vector<TInOut*> out;
  auto inside = [&](const TInOut* p) { return p->X >= left && p->X <= right && p->Y >= top && p->Y <= bottom; };
  const qint64 x0 = CellOf(left), x1 = CellOf(right), y0 = CellOf(top), y1 = CellOf(bottom);
  // Beyond this many cells the pin list is walked instead. It is already in slot order and free of
  // duplicates, so this path needs no sort.
  if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCells) {
    for (TInOut* pin : m_pins)
      if (pin && inside(pin))
        out.push_back(pin);
    return out;
  }
  for (qint64 cx = x0; cx <= x1; ++cx)
    for (qint64 cy = y0; cy <= y1; ++cy) {
      auto it = m_pinCells.find(CellKey(cx, cy));
      if (it != m_pinCells.end())
        for (TInOut* pin : it->second)
          if (inside(pin))
            out.push_back(pin);
    }
  SortBySlot(out);
  return out;
}

// Tests the link's box, edges included, not its line: a link from (0, 0) to (100, 100) is also
// returned for the point (90, 10).
std::vector<TLink*> TScheme::LinksIn(qint64 left, qint64 top, qint64 right, qint64 bottom) const
{
  EnsureIndexes();
  std::vector<TLink*> out;
  auto meets = [&](TLink* l) {
    if (!IsLive(l))
      return false;
    const qint64 lx0 = std::min(l->GetX(), l->GetRight()), lx1 = std::max(l->GetX(), l->GetRight());
    const qint64 ly0 = std::min(l->GetY(), l->GetBottom()), ly1 = std::max(l->GetY(), l->GetBottom());
    return lx0 <= right && lx1 >= left && ly0 <= bottom && ly1 >= top;
  };
  const qint64 x0 = CellOf(left), x1 = CellOf(right), y0 = CellOf(top), y1 = CellOf(bottom);
  if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCells) {
    for (TEntity* e : m_entities)
      if (auto* l = dynamic_cast<TLink*>(e); l && meets(l))
        out.push_back(l);
    return out;
  }
  for (qint64 cx = x0; cx <= x1; ++cx)
    for (qint64 cy = y0; cy <= y1; ++cy) {
      auto it = m_linkCells.find(CellKey(cx, cy));
      if (it != m_linkCells.end())
        for (TLink* l : it->second)
          if (meets(l))
            out.push_back(l);
    }
  // Big links are in no cell, so each cell search has to look through them as well.
  for (TLink* l : m_bigLinks)
    if (meets(l))
      out.push_back(l);
  SortBySlot(out);
  return out;
}

std::vector<TLink*> TScheme::LinksNear(int x, int y) const
{
  return LinksIn(x, y, x, y);
}

bool TScheme::CheckIndexes(QString* problem) const
{
  EnsureIndexes();
  auto fail = [problem](const QString& text) {
    if (problem)
      *problem = text;
    return false;
  };
  size_t indexedPins = 0;
  for (const auto& [key, pins] : m_pinCells)
    indexedPins += pins.size();
  size_t registered = 0;
  for (TInOut* pin : m_pins) {
    if (!pin)
      continue;
    ++registered;
    if (!pin->DocIndexed || pin->DocCells.x() != CellOf(pin->X) || pin->DocCells.y() != CellOf(pin->Y))
      return fail(QStringLiteral("pin at %1,%2 indexed elsewhere").arg(pin->X).arg(pin->Y));
  }
  // The loop above checks flags and stored cells only; comparing totals also reveals entries left
  // in the map for pins that are no longer registered.
  if (registered != indexedPins)
    return fail(QStringLiteral("%1 pins indexed, %2 registered").arg(indexedPins).arg(registered));
  for (TEntity* e : m_entities) {
    auto* l = dynamic_cast<TLink*>(e);
    if (!l)
      continue;
    if (!l->DocIndexed)
      return fail(QStringLiteral("live link not indexed"));
    // Goes through the public query, so cells and the big list are both exercised. Deleted links
    // are exempt below because LinksIn leaves them out.
    const std::vector<TLink*> near = LinksNear(l->GetX(), l->GetY());
    if (!l->Deleted && std::find(near.begin(), near.end(), l) == near.end())
      return fail(QStringLiteral("link from %1,%2 not found at its start").arg(l->GetX()).arg(l->GetY()));
  }
  return true;
}
