#include "fsm/FSMDrawnRadius.h"

#include "fsm/FSMEndFit.h"
#include "fsm/FSMEntity.h"
#include "fsm/FSMFormat.h"
#include "platform/RecordIO.h"

#include <QPoint>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

// The rule DrawnRadius follows:
//
//   Every end is read at a radius as the reader binds it (BindReadEnd). At
//   the radius a machine was drawn with, an end the editor bound lies on
//   its state's circle, most exactly where binding puts it; an end it left
//   loose lies outside every circle. An end inside a circle and on none
//   (a misfit) was not put there by binding at that radius: a state placed
//   over a loose end, or one deleted from under it, leaves such ends too.
//
//   1. The geometry of a reading (Geometry), best first: the most ends
//      exactly where binding puts them, then the most ends on circles, then
//      the fewest misfits.
//   2. The option's radius holds unless another radius overrules it
//      (Overrules):
//      - one whose geometry is clearly better (ClearlyBetter): at least two
//        more ends exactly placed and more of them than the misfits it adds,
//        or as many exactly, at least two more on circles and no more
//        misfits (one end may lie exactly on a circle at some radius by
//        chance, and a loose end just outside a circle lies on it at a
//        slightly larger radius);
//      - one whose bindings the numbers the records kept contradict less
//        (Contradictions), where both fit every end alike (the same
//        geometry, and no misfit: two states a little more than two radii
//        apart put every end on the other state's circle at a slightly
//        larger radius), or where the other has fewer misfits and puts more
//        ends exactly, or as many exactly and more on circles.
//      The numbers never overrule a reading at the option's radius in which
//      every end fits and whose geometry is as good or better.
//   3. Of the radii that overrule it, the best geometry, then the fewest
//      contradictions, then the one nearest the option (Better).
//   4. At the option's radius a misfit binds to the first circle that holds
//      it, as the format's reader binds it. At another radius it stays
//      loose: there the file is this program's, saved after it read a
//      machine drawn with smaller circles, whose loose ends it kept loose.
//
// The numbers a transition's record keeps are its states' numbers when it
// was written; they may be stale (a state deleted from under its
// transitions), out of the list's order (a deleted state put back by undo
// comes last), or zero. Besides breaking ties between radii they only
// choose between the states on whose circles an end lies (Numbers).

namespace FSMEntitys {
namespace {

// The largest radius the option can be set to; a radius is looked for only
// among those it can be set to (its smallest is 3, see BoundedRadius), and
// the option's own.
constexpr int kLargestOptionRadius = 200;
constexpr int kSmallestRadius = 3;

// Past this many states near ends a file is read at the option's radius.
constexpr qint64 kMostNear = qint64(1) << 20;

// How far from an end its next point lies at least for the direction to
// tell the end's state (document units): with one close by, an end lies
// exactly where binding would put it on many a circle by chance.
constexpr qint64 kTellingDistance = 5;

// A transition's end that can bind, with the transition's next point from
// it (binding puts the end on a circle in that direction), the number of its
// state that the record kept (0: none, or the first object made) and how
// many states come before its record (the reader binds to the states it has
// read).
struct ScannedEnd {
  QPoint At, Next;
  qint64 Stored = 0;
  int StatesBefore = 0;
  bool Telling = false;  // the next point lies at least kTellingDistance away
};

// The state centres and the transitions' bindable ends (a reset
// transition's start never binds) of the records ahead, up to the first
// record the reading proper will refuse.
void ScanEnds(RecordReader scan, int count, std::vector<QPoint>& centres, std::vector<ScannedEnd>& ends)
{
  for (int i = 0; i < count && scan.bytesLeft() > 0; ++i) {
    const quint8 kind = scan.readU8();
    const int size = FSMFormat::RecordSize(kind);
    if (size < 0 || scan.bytesLeft() < size) return;
    const qint64 at = scan.pos();
    auto point = [&](int index, QPoint& into) {
      scan.seek(at + (index < 0 ? FSMFormat::kStateX : FSMFormat::kLinkPoints + 8 * index));
      const qint64 x = scan.readI32(), y = scan.readI32();
      into = QPoint(int(x), int(y));
      return std::max(std::llabs(x), std::llabs(y)) <= FSMFormat::kMaxCoordinate;
    };
    if (kind == fsmState) {
      QPoint centre;
      if (!point(-1, centre)) return;
      centres.push_back(centre);
    } else if (kind != fsmLabel) {
      QPoint p[4];
      for (int k = 0; k < 4; ++k)
        if (!point(k, p[k])) return;
      scan.seek(at + FSMFormat::kLinkSource);
      const qint64 source = scan.readI32(), target = scan.readI32();
      const int before = int(centres.size());
      if (kind == fsmTransition) {
        ends.push_back({p[0], p[1], source, before});
      } else {
        // The reset transition is made straight before it binds.
        p[2] = QPoint(int(p[0].x() + (qint64(p[3].x()) - p[0].x()) * 2 / 3),
                      int(p[0].y() + (qint64(p[3].y()) - p[0].y()) * 2 / 3));
      }
      ends.push_back({p[3], p[2], target, before});
    }
    scan.seek(at + size);
  }
  for (ScannedEnd& end : ends) {
    const qint64 dx = qint64(end.Next.x()) - end.At.x(), dy = qint64(end.Next.y()) - end.At.y();
    end.Telling = dx * dx + dy * dy >= kTellingDistance * kTellingDistance;
  }
}

// A state near an end.
struct NearState {
  int State;         // in file order
  EndFit Fit;        // the radii at which the end lies on its circle
  qint64 Distance2;  // the end's squared distance from its centre
};

// The states within reach of each end that its reader can bind it to, in
// file order.
class NearStates
{
public:
  // False when there are too many to read at every radius.
  bool Find(const std::vector<QPoint>& centres, const std::vector<ScannedEnd>& ends, qint64 reach)
  {
    std::vector<int> byX(centres.size());
    for (size_t i = 0; i < centres.size(); ++i) byX[i] = int(i);
    std::sort(byX.begin(), byX.end(), [&](int a, int b) { return centres[size_t(a)].x() < centres[size_t(b)].x(); });
    m_from.assign(ends.size() + 1, 0);
    for (size_t e = 0; e < ends.size(); ++e) {
      m_from[e] = m_near.size();
      const ScannedEnd& end = ends[e];
      auto from = std::lower_bound(byX.begin(), byX.end(), qint64(end.At.x()) - reach,
                                   [&](int i, qint64 x) { return centres[size_t(i)].x() < x; });
      for (auto it = from; it != byX.end() && centres[size_t(*it)].x() <= qint64(end.At.x()) + reach; ++it) {
        if (*it >= end.StatesBefore) continue;
        const QPoint c = centres[size_t(*it)];
        const qint64 dx = qint64(end.At.x()) - c.x(), dy = qint64(end.At.y()) - c.y();
        if (std::llabs(dy) > reach) continue;
        m_near.push_back({*it, FitEnd(c.x(), c.y(), end.At.x(), end.At.y(), end.Next.x(), end.Next.y()),
                          dx * dx + dy * dy});
        if (qint64(m_near.size()) > kMostNear) return false;
      }
      std::sort(m_near.begin() + qint64(m_from[e]), m_near.end(),
                [](const NearState& a, const NearState& b) { return a.State < b.State; });
    }
    m_from[ends.size()] = m_near.size();
    return true;
  }

  const NearState* Of(size_t end) const { return m_near.data() + m_from[end]; }
  int CountOf(size_t end) const { return int(m_from[end + 1] - m_from[end]); }

private:
  std::vector<NearState> m_near;
  std::vector<size_t> m_from;
};

// How one end reads at one radius.
struct EndReading {
  int State = -1;         // the state it binds to, -1 for none
  bool OnCircle = false;  // it lies on that state's circle
  bool Exact = false;     // and exactly where binding puts it, its next point telling
  bool Misfit = false;    // it lies inside a circle and on none
};

// A misfit binds to the first circle that holds it when bindMisfit is set.
EndReading ReadEnd(const ScannedEnd& end, const NearState* near, int count, const std::vector<QPoint>& centres, int r,
                   bool bindMisfit)
{
  auto exact = [&](int i) {
    const QPoint c = centres[size_t(near[i].State)];
    return PutExactly(c.x(), c.y(), r, end.At.x(), end.At.y(), end.Next.x(), end.Next.y());
  };
  EndReading read;
  const int chosen = BindReadEnd(
      count, [&](int i) { return near[i].Distance2 < qint64(r) * r; }, [&](int i) { return near[i].Fit.Holds(r); },
      [](int) { return false; }, exact,
      [&](int i) {
        const QPoint c = centres[size_t(near[i].State)];
        return AimOf(c.x(), c.y(), end.At.x(), end.At.y(), end.Next.x(), end.Next.y());
      },
      bindMisfit, read.OnCircle, read.Misfit);
  if (chosen < 0) return read;
  read.State = near[chosen].State;
  read.Exact = read.OnCircle && end.Telling && exact(chosen);
  return read;
}

// How far the bindings at one radius (the state of each end, -1 for none)
// disagree with the numbers the records kept. This program numbers states
// as it makes them, from 0, and its own files list them in that order: a
// number names one state, a larger number a later state, and the state
// listed k-th has a number of at least k. 0 names no state or the first
// object made: only the first state listed can have it.
// The buffers it works in, kept from one radius to the next.
struct ContradictionBuffers {
  std::vector<std::pair<qint64, int>> named;
  std::vector<int> order, tails;
};

int Contradictions(const std::vector<ScannedEnd>& ends, const std::vector<int>& bound, ContradictionBuffers& buffers)
{
  // A file whose records keep no number but 0 tells nothing by them: its
  // writer kept none, or every bound end is on the first state made.
  if (std::all_of(ends.begin(), ends.end(), [](const ScannedEnd& end) { return end.Stored == 0; })) return 0;
  int count = 0;
  bool zeroOnFirst = false;
  std::vector<std::pair<qint64, int>>& named = buffers.named;
  named.clear();
  for (size_t e = 0; e < ends.size(); ++e) {
    const qint64 stored = ends[e].Stored;
    const int state = bound[e];
    if (stored != 0) {
      if (state < 0)
        ++count;
      else
        named.emplace_back(stored, state);
    } else if (state > 0) {
      ++count;
    } else if (state == 0) {
      zeroOnFirst = true;
    }
  }
  std::sort(named.begin(), named.end());
  // Each number's state is the one most of its ends bind to; the others
  // disagree.
  std::vector<int>& order = buffers.order;  // the numbers' states, by number
  order.clear();
  for (size_t i = 0; i < named.size();) {
    size_t j = i;
    int best = named[i].second, bestRun = 0;
    while (j < named.size() && named[j].first == named[i].first) {
      size_t k = j;
      while (k < named.size() && named[k].first == named[j].first && named[k].second == named[j].second) ++k;
      if (int(k - j) > bestRun) {
        bestRun = int(k - j);
        best = named[j].second;
      }
      j = k;
    }
    count += int(j - i) - bestRun;
    if (named[i].first < best || (best == 0 && zeroOnFirst)) ++count;
    order.push_back(best);
    i = j;
  }
  // Numbers out of the states' order: those off the longest run in which
  // later numbers name later states.
  std::vector<int>& tails = buffers.tails;
  tails.clear();
  for (int state : order) {
    auto at = std::lower_bound(tails.begin(), tails.end(), state);
    if (at == tails.end())
      tails.push_back(state);
    else
      *at = state;
  }
  count += int(order.size() - tails.size());
  return count;
}

// What the ends do at one radius.
struct RadiusReading {
  int Radius = 0;
  int Exact = 0;            // ends exactly where binding puts them, their next point telling
  int OnCircles = 0;        // ends on their state's circle
  int Misfits = 0;          // ends inside a circle and on none
  int Contradicted = 0;     // ends whose binding the numbers the records kept contradict
};

// The geometry of a reading; a larger one is better.
std::tuple<int, int, int> Geometry(const RadiusReading& r)
{
  return {r.Exact, r.OnCircles, -r.Misfits};
}

// Whether reading a shows more than reading b by a margin that chance
// does not give (one end may lie exactly on some circle at some radius by
// chance, as may a loose end just outside a circle on it at a slightly larger
// radius): at least two more ends exactly where binding puts them, and
// more of them than the misfits it adds; or as many exactly, at least two
// more on circles and no more misfits.
bool ClearlyBetter(const RadiusReading& a, const RadiusReading& b)
{
  const int exact = a.Exact - b.Exact, on = a.OnCircles - b.OnCircles, misfits = a.Misfits - b.Misfits;
  if (exact >= 2) return exact > misfits;
  return exact >= 0 && on >= 2 && misfits <= 0;
}

// Whether the reading at another radius overrules the one at the option's.
// Its geometry is clearly better; or the numbers the records kept
// contradict it less, and either both fit every end alike (the same
// geometry, no misfit) or the other has fewer misfits and puts more ends
// exactly, or as many exactly and more on circles.
bool Overrules(const RadiusReading& other, const RadiusReading& atOption)
{
  if (ClearlyBetter(other, atOption)) return true;
  if (other.Contradicted >= atOption.Contradicted) return false;
  if (Geometry(other) == Geometry(atOption)) return atOption.Misfits == 0;
  return other.Misfits < atOption.Misfits &&
         std::pair(other.Exact, other.OnCircles) > std::pair(atOption.Exact, atOption.OnCircles);
}

// Of two readings that overrule the option's, whether a is the better.
bool Better(const RadiusReading& a, const RadiusReading& b, int option)
{
  if (Geometry(a) != Geometry(b)) return Geometry(a) > Geometry(b);
  if (a.Contradicted != b.Contradicted) return a.Contradicted < b.Contradicted;
  const int da = std::abs(a.Radius - option), db = std::abs(b.Radius - option);
  if (da != db) return da < db;
  return a.Radius < b.Radius;
}

// Reads a file's ends at one radius after another.
class RadiusReader
{
public:
  RadiusReader(const std::vector<QPoint>& centres, const std::vector<ScannedEnd>& ends, const NearStates& near)
      : m_centres(centres), m_ends(ends), m_near(near), m_bound(ends.size(), -1)
  {
  }

  RadiusReading Read(int r)
  {
    RadiusReading reading;
    reading.Radius = r;
    for (size_t e = 0; e < m_ends.size(); ++e) {
      // Every radius is held to the same binding: a misfit to the first
      // circle that holds it.
      const EndReading end = ReadEnd(m_ends[e], m_near.Of(e), m_near.CountOf(e), m_centres, r, true);
      m_bound[e] = end.State;
      reading.Exact += end.Exact;
      reading.OnCircles += end.OnCircle;
      reading.Misfits += end.Misfit;
    }
    reading.Contradicted = Contradictions(m_ends, m_bound, m_buffers);
    return reading;
  }

  // Bounds of a reading at each radius the option can be set to: at most
  // how many ends lie exactly on a circle and on a circle, at least how
  // many are misfits (the ends some circle holds less those on a circle).
  // A radius that cannot overrule the option's is not read.
  void Bounds(std::vector<int>& mostExact, std::vector<int>& mostOn, std::vector<int>& leastMisfits) const
  {
    mostExact.assign(kLargestOptionRadius + 1, 0);
    mostOn.assign(kLargestOptionRadius + 1, 0);
    std::vector<int> heldFrom(kLargestOptionRadius + 2, 0);
    std::vector<int> countedOn(kLargestOptionRadius + 1, -1), countedExact(kLargestOptionRadius + 1, -1);
    for (size_t e = 0; e < m_ends.size(); ++e) {
      const ScannedEnd& end = m_ends[e];
      const NearState* near = m_near.Of(e);
      qint64 nearest = -1;
      for (int i = 0; i < m_near.CountOf(e); ++i) {
        if (nearest < 0 || near[i].Distance2 < nearest) nearest = near[i].Distance2;
        const int first = std::max(near[i].Fit.First, kSmallestRadius);
        const int last = std::min(near[i].Fit.Last, kLargestOptionRadius);
        for (int r = first; r <= last; ++r) {
          if (countedOn[size_t(r)] != int(e)) {
            countedOn[size_t(r)] = int(e);
            ++mostOn[size_t(r)];
          }
          const QPoint c = m_centres[size_t(near[i].State)];
          if (countedExact[size_t(r)] != int(e) && end.Telling &&
              PutExactly(c.x(), c.y(), r, end.At.x(), end.At.y(), end.Next.x(), end.Next.y())) {
            countedExact[size_t(r)] = int(e);
            ++mostExact[size_t(r)];
          }
        }
      }
      // Held from the smallest radius whose square exceeds the distance's.
      if (nearest >= 0) ++heldFrom[size_t(std::min<qint64>(endfit::FloorRoot(nearest) + 1, kLargestOptionRadius + 1))];
    }
    leastMisfits.assign(kLargestOptionRadius + 1, 0);
    int held = 0;
    for (int r = 0; r <= kLargestOptionRadius; ++r) {
      held += heldFrom[size_t(r)];
      leastMisfits[size_t(r)] = std::max(0, held - mostOn[size_t(r)]);
    }
  }

  // The numbers each state can have had at radius r. A state's number is
  // shown by the ends on its circle alone: the one their records keep,
  // when they agree and no other state's ends keep it. This program numbers
  // the states it makes in the order it lists them, and those it reads by
  // their place in the file: where the numbers shown grow with the states'
  // places, a state between two has a number between theirs, and where
  // every number shown is its state's place, so is every other.
  std::vector<NumberRange> Numbers(int r) const
  {
    constexpr qint64 kNone = -1;
    std::vector<qint64> shown(m_centres.size(), kNone);
    std::vector<std::pair<qint64, int>> named;  // number, state
    for (size_t e = 0; e < m_ends.size(); ++e) {
      const NearState* near = m_near.Of(e);
      int only = -1, ons = 0;
      for (int i = 0; i < m_near.CountOf(e); ++i)
        if (near[i].Distance2 < qint64(r) * r && near[i].Fit.Holds(r)) {
          only = near[i].State;
          ++ons;
        }
      if (ons == 1 && m_ends[e].Stored >= 0) named.emplace_back(m_ends[e].Stored, only);
    }
    std::sort(named.begin(), named.end());
    named.erase(std::unique(named.begin(), named.end()), named.end());
    std::vector<int> numbersOf(m_centres.size(), 0);
    for (const auto& [number, state] : named) ++numbersOf[size_t(state)];
    for (size_t i = 0; i < named.size(); ++i) {
      const bool shared = (i > 0 && named[i - 1].first == named[i].first) ||
                          (i + 1 < named.size() && named[i + 1].first == named[i].first);
      const int state = named[i].second;
      if (!shared && numbersOf[size_t(state)] == 1) shown[size_t(state)] = named[i].first;
    }
    std::vector<NumberRange> numbers(m_centres.size());
    bool inPlace = true, growing = true, any = false;
    qint64 last = kNone;
    for (size_t k = 0; k < shown.size(); ++k) {
      if (shown[k] == kNone) continue;
      numbers[k] = {shown[k], shown[k]};
      any = true;
      inPlace = inPlace && shown[k] == qint64(k);
      growing = growing && shown[k] > last;
      last = shown[k];
    }
    if (!any || !growing) return numbers;
    if (inPlace) {
      for (size_t k = 0; k < numbers.size(); ++k) numbers[k] = {qint64(k), qint64(k)};
      return numbers;
    }
    qint64 below = kNone;
    for (size_t k = 0; k < shown.size(); ++k) {
      if (shown[k] != kNone)
        below = shown[k];
      else
        numbers[k].Low = std::max(below + 1, qint64(k));
    }
    qint64 above = std::numeric_limits<qint64>::max();
    for (size_t k = shown.size(); k-- > 0;) {
      if (shown[k] != kNone)
        above = shown[k];
      else
        numbers[k].High = above - 1;
    }
    return numbers;
  }

private:
  const std::vector<QPoint>& m_centres;
  const std::vector<ScannedEnd>& m_ends;
  const NearStates& m_near;
  std::vector<int> m_bound;  // each end's state at the last radius read, -1 for none
  ContradictionBuffers m_buffers;
};

}  // namespace

int DrawnRadius(const RecordReader& in, int count, int option, std::vector<NumberRange>& numbers)
{
  numbers.clear();
  std::vector<QPoint> centres;
  std::vector<ScannedEnd> ends;
  ScanEnds(in, count, centres, ends);
  if (centres.empty() || ends.empty()) return option;
  NearStates near;
  if (!near.Find(centres, ends, std::max(option, kLargestOptionRadius) + 2)) return option;
  RadiusReader reader(centres, ends, near);
  const RadiusReading atOption = reader.Read(option);
  std::vector<int> mostExact, mostOn, leastMisfits;
  reader.Bounds(mostExact, mostOn, leastMisfits);
  std::optional<RadiusReading> best;
  for (int r = kSmallestRadius; r <= kLargestOptionRadius; ++r) {
    if (r == option) continue;
    const int exact = mostExact[size_t(r)], on = mostOn[size_t(r)];
    if (exact < atOption.Exact || (exact == atOption.Exact && on < atOption.OnCircles)) continue;
    // Every way to overrule adds fewer misfits than it places ends exactly,
    // or none.
    const int addedMisfits = leastMisfits[size_t(r)] - atOption.Misfits;
    if (addedMisfits > 0 && exact - atOption.Exact <= addedMisfits) continue;
    const RadiusReading reading = reader.Read(r);
    if (Overrules(reading, atOption) && (!best || Better(reading, *best, option))) best = reading;
  }
  const int radius = best ? best->Radius : option;
  numbers = reader.Numbers(radius);
  return radius;
}

}  // namespace FSMEntitys
