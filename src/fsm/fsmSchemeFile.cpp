#include "fsm/FSMEndFit.h"
#include "fsm/FSMFormat.h"
#include "fsm/fsmScheme.h"
#include "fsm/FSMWindow.h"
#include "platform/AtomicFile.h"
#include "platform/FormatError.h"
#include "platform/RecordIO.h"
#include "platform/Ui.h"
#include "platform/WinPath.h"
#include "platform/StoredName.h"

#include <QFile>
#include <QFileInfo>
#include <QPoint>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

using namespace FSMEntitys;

namespace {
const QString& DamagedText()
{
  static const QString text = QStringLiteral("Файл разрушен!!");
  return text;
}

// Objects are read into the document as they come; any fault of the file
// throws this and the document is emptied again.
[[noreturn]] void Damaged(const RecordReader& in)
{
  throw FormatError(DamagedText(), in.pos());
}

// A record whose coordinates lie past any drawing is damaged: painting and
// hit tests compute with them in plain integers.
void CheckCoordinates(RecordReader& in, quint8 kind)
{
  const qint64 start = in.pos();
  auto check = [&](int offset) {
    in.seek(start + offset);
    const qint64 v = in.readI32();
    if (v < -FSMFormat::kMaxCoordinate || v > FSMFormat::kMaxCoordinate) Damaged(in);
  };
  if (kind == fsmState) {
    check(FSMFormat::kStateX);
    check(FSMFormat::kStateY);
  } else if (kind == fsmLabel) {
    for (int offset : {FSMFormat::kLabelX, FSMFormat::kLabelY, FSMFormat::kLabelAnchorX, FSMFormat::kLabelAnchorY})
      check(offset);
  } else {
    for (int i = 0; i < 8; ++i) check(FSMFormat::kLinkPoints + 4 * i);
  }
  in.seek(start);
}

// The smallest record: a kind byte and the shortest body.
constexpr int kSmallestRecord = 1 + FSMFormat::kTransitionSize;

// A transition's end that can bind, with the transition's next point from
// it (binding puts the end on a circle in that direction), the number of
// its state that the record kept (0: none) and how many states come before
// its record (the states it can bind to: the reader binds to the states it
// has read).
struct ScannedEnd {
  QPoint At, Next;
  qint64 Stored = 0;
  int StatesBefore = 0;
  // The next point lies far enough from the end for its direction to tell:
  // with one close by, an end lies exactly where binding would put it on
  // many a circle by chance.
  bool Telling = false;
};

// A state whose number the file does not show, or shows two of.
constexpr qint64 kUnknownNumber = std::numeric_limits<qint64>::min();
constexpr qint64 kNumbersDisagree = kUnknownNumber + 1;

// How far from an end its next point lies at least for the direction to
// tell the end's state (document units).
constexpr qint64 kTellingDistance = 5;

// The state centres and the transitions' bound-able ends (a reset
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

// The largest radius the option can be set to; a radius is looked for only
// among those it can be set to (its smallest is taken as 3, see
// BoundedRadius), and the option's own.
constexpr int kLargestOptionRadius = 200;
constexpr int kSmallestRadius = 3;

// A state near an end: how the end can lie on its circle.
struct NearState {
  int State;        // in file order
  EndFit Fit;       // the radii at which it lies on the circle
  int InsideFrom;   // the smallest radius whose circle holds it; none when on the wrong side
};

// What the ends do at one radius.
struct RadiusReading {
  int Radius = 0;
  int OnCircles = 0;       // ends on a circle, where binding at the radius puts them
  int Exact = 0;           // of those, ends exactly where binding puts them, their next point far
  int Misfits = 0;         // ends inside a circle, on the side binding puts them, and on none
  int Contradicted = 0;    // ends whose binding the states' stored numbers contradict
  bool KeepsOption = true; // every end the option's radius binds binds to the same state
};

// How far the bindings at one radius (the state of each end, -1 for none)
// disagree with the numbers the records kept. States are numbered as they
// are made, and the file lists them in that order: a number names one
// state, a larger number a later state, and the state listed k-th has a
// number of at least k. 0 names no state or the first object made: only the
// first state listed can have it.
// The buffers it works in, kept from one radius to the next.
struct ContradictionBuffers {
  std::vector<std::pair<qint64, int>> named;
  std::vector<int> order, tails;
};

int Contradictions(const std::vector<ScannedEnd>& ends, const std::vector<int>& bound, ContradictionBuffers& buffers)
{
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

// A state's record holds no radius: a state is read with the option's, but
// its transitions' ends lie where binding put them, 2 units inside the
// circle it was drawn with (FitEnd), and an end the editor left loose lies
// outside every circle, or inside one on the side binding never puts an end
// on. The records keep the numbers of the transitions' states, and the
// states are listed in the order of their numbers. The option's radius
// holds unless the file shows another: an end inside a circle and on none
// at that radius, bindings that the numbers contradict, or ends it leaves
// loose that another radius puts on circles with the numbers contradicting
// no more (0 names no state or the first state, so an end on the first
// state's circle may name either) while the option's radius binds no end
// or another radius binds one of the ends it binds elsewhere. Then the radius is the one, of those the
// option can be set to, whose bindings the numbers contradict least, then
// that puts the most ends on circles, then the most exactly where binding
// puts them, then that leaves the fewest inside a circle and on none; of
// radii that fit equally, the one nearest the option. The ends bind as
// FindStateForEnd binds them while reading; numbers receives, for each
// state, the numbers it can have had at that radius.
int DrawnRadius(const RecordReader& in, int count, int option, std::vector<NumberRange>& numbers)
{
  // Past this many states near ends a file is read at the option's radius.
  constexpr qint64 kMostNear = qint64(1) << 20;
  std::vector<QPoint> centres;
  std::vector<ScannedEnd> ends;
  ScanEnds(in, count, centres, ends);
  numbers.clear();
  if (centres.empty() || ends.empty()) return option;
  const qint64 reach = std::max(option, kLargestOptionRadius) + 2;
  // The states near each end, in file order: by x first.
  std::vector<int> byX(centres.size());
  for (size_t i = 0; i < centres.size(); ++i) byX[i] = int(i);
  std::sort(byX.begin(), byX.end(), [&](int a, int b) { return centres[size_t(a)].x() < centres[size_t(b)].x(); });
  std::vector<NearState> near;
  std::vector<size_t> nearFrom(ends.size() + 1, 0);
  for (size_t e = 0; e < ends.size(); ++e) {
    nearFrom[e] = near.size();
    const ScannedEnd& end = ends[e];
    auto from = std::lower_bound(byX.begin(), byX.end(), qint64(end.At.x()) - reach,
                                 [&](int i, qint64 x) { return centres[size_t(i)].x() < x; });
    for (auto it = from; it != byX.end() && centres[size_t(*it)].x() <= qint64(end.At.x()) + reach; ++it) {
      if (*it >= end.StatesBefore) continue;
      const QPoint c = centres[size_t(*it)];
      const qint64 dx = qint64(end.At.x()) - c.x(), dy = qint64(end.At.y()) - c.y();
      if (std::llabs(dy) > reach) continue;
      NearState n{*it, FitEnd(c.x(), c.y(), end.At.x(), end.At.y(), end.Next.x(), end.Next.y()), INT_MAX};
      if (Towards(c.x(), c.y(), end.At.x(), end.At.y(), end.Next.x(), end.Next.y()))
        n.InsideFrom = int(endfit::FloorRoot(dx * dx + dy * dy) + 1);
      near.push_back(n);
      if (qint64(near.size()) > kMostNear) return option;
    }
    std::sort(near.begin() + qint64(nearFrom[e]), near.end(),
              [](const NearState& a, const NearState& b) { return a.State < b.State; });
  }
  nearFrom[ends.size()] = near.size();

  std::vector<int> bound(ends.size(), -1);
  ContradictionBuffers byNumber;
  std::vector<qint64> exact;
  // The numbers each state can have at a radius: those that the ends lying
  // on its circle alone name, else those between the numbers of the states
  // listed before and after it (and at least its place in the list). An
  // end that lies on several circles binds to one its number can name.
  auto learn = [&](int r, std::vector<NumberRange>& into) {
    exact.assign(centres.size(), kUnknownNumber);
    for (size_t e = 0; e < ends.size(); ++e) {
      int only = -1, ons = 0;
      for (size_t i = nearFrom[e]; i < nearFrom[e + 1]; ++i)
        if ((ends[e].Stored != 0 || near[i].State == 0) && near[i].Fit.Holds(r)) {
          only = near[i].State;
          ++ons;
        }
      if (ons != 1) continue;
      qint64& number = exact[size_t(only)];
      if (number == kUnknownNumber)
        number = ends[e].Stored;
      else if (number != ends[e].Stored)
        number = kNumbersDisagree;
    }
    into.assign(centres.size(), NumberRange{});
    qint64 below = -1;
    for (size_t k = 0; k < centres.size(); ++k) {
      const qint64 n = exact[k];
      into[k].Low = std::max<qint64>(below + 1, qint64(k));
      if (n != kUnknownNumber && n != kNumbersDisagree) below = std::max(below, n);
    }
    qint64 above = std::numeric_limits<qint64>::max();
    for (size_t k = centres.size(); k-- > 0;) {
      const qint64 n = exact[k];
      into[k].High = above - 1;
      if (n != kUnknownNumber && n != kNumbersDisagree) {
        above = std::min(above, n);
        into[k].Low = into[k].High = n;
      }
    }
  };
  std::vector<NumberRange> known;
  std::vector<int> atOptionBound;
  auto readAt = [&](int r) {
    RadiusReading reading;
    reading.Radius = r;
    learn(r, known);
    for (size_t e = 0; e < ends.size(); ++e) {
      const NearState* n = near.data() + nearFrom[e];
      const int nearCount = int(nearFrom[e + 1] - nearFrom[e]);
      const ScannedEnd& end = ends[e];
      bool misfit = false;
      auto named = [&](int i) { return known[size_t(n[i].State)].Holds(end.Stored); };
      const int chosen = ReadBinding(
          nearCount, [&](int i) { return named(i) && n[i].Fit.Holds(r); },
          [&](int i) {
            const QPoint c = centres[size_t(n[i].State)];
            return PutExactly(c.x(), c.y(), r, end.At.x(), end.At.y(), end.Next.x(), end.Next.y());
          },
          [&](int i) {
            const QPoint c = centres[size_t(n[i].State)];
            return AimOf(c.x(), c.y(), end.At.x(), end.At.y(), end.Next.x(), end.Next.y());
          },
          [&](int i) { return r >= n[i].InsideFrom; }, end.Stored != 0, misfit);
      bound[e] = chosen < 0 ? -1 : n[chosen].State;
      if (chosen >= 0 && !misfit) {
        ++reading.OnCircles;
        const QPoint c = centres[size_t(n[chosen].State)];
        if (end.Telling && PutExactly(c.x(), c.y(), r, end.At.x(), end.At.y(), end.Next.x(), end.Next.y()))
          ++reading.Exact;
      }
      if (misfit) ++reading.Misfits;
    }
    reading.Contradicted = Contradictions(ends, bound, byNumber);
    if (!atOptionBound.empty())
      for (size_t e = 0; e < ends.size(); ++e)
        if (atOptionBound[e] >= 0 && bound[e] != atOptionBound[e]) reading.KeepsOption = false;
    return reading;
  };
  const RadiusReading atOption = readAt(option);
  atOptionBound = bound;
  // At most how many ends lie on a circle at each radius: a radius that
  // cannot put more ends on circles than the option's shows nothing.
  std::vector<int> mostOn(kLargestOptionRadius + 1, 0), counted(kLargestOptionRadius + 1, -1);
  for (size_t e = 0; e < ends.size(); ++e)
    for (size_t i = nearFrom[e]; i < nearFrom[e + 1]; ++i)
      for (int r = std::max(near[i].Fit.First, kSmallestRadius); r <= std::min(near[i].Fit.Last, kLargestOptionRadius);
           ++r)
        if (counted[size_t(r)] != int(e)) {
          counted[size_t(r)] = int(e);
          ++mostOn[size_t(r)];
        }
  // With nothing shown at the option's radius, only a radius that puts
  // more ends on circles can show another.
  const bool evident = atOption.Misfits != 0 || atOption.Contradicted != 0;
  std::vector<RadiusReading> readings;
  for (int r = kSmallestRadius; r <= kLargestOptionRadius; ++r)
    if (r != option && (evident || mostOn[size_t(r)] > atOption.OnCircles)) readings.push_back(readAt(r));
  auto better = [&](const RadiusReading& a, const RadiusReading& b) {
    if (a.Contradicted != b.Contradicted) return a.Contradicted < b.Contradicted;
    if (a.OnCircles != b.OnCircles) return a.OnCircles > b.OnCircles;
    if (a.Exact != b.Exact) return a.Exact > b.Exact;
    if (a.Misfits != b.Misfits) return a.Misfits < b.Misfits;
    const int da = std::abs(a.Radius - option), db = std::abs(b.Radius - option);
    if (da != db) return da < db;
    return a.Radius < b.Radius;
  };
  // The option's radius holds unless the file shows another: an end inside
  // a circle and on none, bindings the numbers contradict, or (the first
  // state's number, 0, cannot be told from none) ends left loose that
  // another radius puts on circles with the numbers contradicting no more,
  // where the option's radius binds no end or another radius binds one of
  // its ends elsewhere. A radius that only adds ends bound to what the
  // option's radius binds shows nothing: a loose start just outside a
  // circle lies on it at a radius a little larger, and so may the end
  // bound at the option's.
  const bool shown = atOption.Misfits != 0 || atOption.Contradicted != 0 ||
                     std::any_of(readings.begin(), readings.end(), [&](const RadiusReading& r) {
                       return r.OnCircles > atOption.OnCircles && r.Contradicted <= atOption.Contradicted &&
                              (atOption.OnCircles == 0 || !r.KeepsOption);
                     });
  RadiusReading best = atOption;
  if (shown)
    for (const RadiusReading& reading : readings)
      if (better(reading, best)) best = reading;
  learn(best.Radius, numbers);
  return best.Radius;
}
}  // namespace

void TFSMScheme::ReadRecords(RecordReader& in, int count)
{
  if (m_window) m_window->ProgressBegin(count);
  std::vector<NumberRange> numbers;
  m_readRadius = DrawnRadius(in, count, NewStateRadius(), numbers);
  m_readNumbers.clear();
  int states = 0;
  StatesChanged();
  for (int i = 0; i < count; ++i) {
    if (m_window && (i & 63) == 0) m_window->ProgressPosition(i);
    const quint8 kind = in.readU8();
    if (FSMFormat::RecordSize(kind) < 0 || in.bytesLeft() < FSMFormat::RecordSize(kind)) Damaged(in);
    CheckCoordinates(in, kind);
    std::unique_ptr<TfsmEntity> made;
    switch (kind) {
      case fsmTransition:
        made = std::make_unique<TfsmLink>(Owner, this);
        break;
      case fsmState:
        made = std::make_unique<TfsmElement>(Owner, this);
        break;
      case fsmLabel:
        made = std::make_unique<TfsmCond>(Owner, this);
        break;
      default:
        made = std::make_unique<TfsmResetLink>(Owner, this);
        break;
    }
    TfsmEntity* object = made.release();
    Add(object, false);  // the document owns it from here
    if (kind == fsmState) {
      // Without the file's numbers worked out, only the place in the list.
      m_readNumbers.insert(object, size_t(states) < numbers.size() ? numbers[size_t(states)] : NumberRange{states});
      ++states;
    }
    object->LoadFromStream(in);
    if (!m_byFileNumber.contains(object->FileNumber)) m_byFileNumber.insert(object->FileNumber, object);
  }
}

void TFSMScheme::ReadFile(RecordReader& in, QStringList* messages)
{
  if (in.size() < FSMFormat::kHeaderSize) Damaged(in);
  in.seek(FSMFormat::kHeaderVersion);
  const int version = in.readI32();
  const int count = in.readI32();
  Version = version;
  if (version == FSMFormat::kOldestVersion) {
    messages->append(QStringLiteral("Предыдущие версии файлов не поддерживаются"));
    return;
  }
  if (version < FSMFormat::kOldestVersion || version > FSMFormat::kNewestVersion) Damaged(in);
  if (version < 7) {
    messages->append(QStringLiteral("Старая версия файла"));
    Version = 7;
  }
  in.require(FSMFormat::kBlockSize + FSMFormat::kPinBlockSize);
  if (in.readU32() != FSMFormat::kMagic) Damaged(in);
  in.seek(FSMFormat::kPinBlockAt + FSMFormat::kPinInputs);
  const qint64 inputs = in.readI32();
  const qint64 outputs = in.readI32();
  in.seek(FSMFormat::kNamesAt);
  const int capacity = FSMFormat::NameCapacity(Version);
  if (inputs < 0 || outputs < 0 || (inputs + outputs) * (capacity + 1) > in.bytesLeft()) Damaged(in);
  for (qint64 i = 0; i < inputs; ++i) AddInput(in.readShortString(capacity));
  for (qint64 i = 0; i < outputs; ++i) AddOutput(in.readShortString(capacity));
  if (count < 0 || qint64(count) > in.bytesLeft() / kSmallestRecord) Damaged(in);
  ReadRecords(in, count);
}

TFSMScheme::LoadResult TFSMScheme::LoadFromBytes(const QByteArray& bytes, QStringList* messages)
{
  QStringList ignored;
  if (!messages) messages = &ignored;
  Clear();
  NextNumber = 0;
  SetModified(false);
  InputNames.clear();
  OutputNames.clear();
  m_loading = true;
  m_byFileNumber.clear();
  bool refused = false;
  try {
    RecordReader in(bytes);
    ReadFile(in, messages);
    refused = Version == FSMFormat::kOldestVersion;
  } catch (const FormatError&) {
    messages->append(DamagedText());
    refused = true;
  }
  if (m_window) m_window->ProgressEnd();
  m_loading = false;
  m_readRadius = 0;
  m_readNumbers.clear();
  StatesChanged();
  m_byFileNumber.clear();
  if (refused) {
    // Nothing of a refused file stays.
    Clear();
    NextNumber = 0;
    InputNames.clear();
    OutputNames.clear();
  }
  UndoList.Clear();
  Version = FSMFormat::kVersion;
  if (refused) return LoadResult::Refused;
  if (m_window) {
    for (const QString& name : InputNames) m_window->AddInputItem(name);
    for (const QString& name : OutputNames) m_window->AddOutputItem(name);
    for (TfsmEntity* object : Objects)
      if (object->IsState()) m_window->StateLoaded();
  }
  // Placing the objects marked them moved: a loaded machine is drawn at
  // rest, states with their names.
  for (TfsmEntity* object : Objects) {
    object->Moved = false;
    if (object->IsLive()) object->SetShown(true);
  }
  return LoadResult::Loaded;
}

TFSMScheme::LoadResult TFSMScheme::LoadFromFile()
{
  const QString path = WinPath::resolveExisting(WinPath::toLocal(FileName));
  if (FileName.isEmpty() || !QFileInfo(path).isFile()) {
    Clear();
    NextNumber = 0;
    SetModified(false);
    InputNames.clear();
    OutputNames.clear();
    UndoList.Clear();
    Version = FSMFormat::kVersion;
    return LoadResult::Missing;
  }
  QFile file(path);
  QByteArray bytes;
  if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
  QStringList messages;
  const LoadResult result = LoadFromBytes(bytes, &messages);
  for (const QString& message : messages) Ui::showMessage(message);
  return result;
}

QByteArray TFSMScheme::SaveToBytes(const QString& headerName)
{
  QList<TfsmEntity*> records;
  for (TfsmEntity* object : Objects)
    if (object->IsLive() && object->IsState()) records.append(object);
  for (TfsmEntity* object : Objects)
    if (object->IsLive() && object->IsTransition()) records.append(object);
  for (TfsmEntity* object : Objects)
    if (object->IsLive() && object->IsLabel()) records.append(object);

  QByteArray bytes;
  RecordWriter out(bytes);
  out.writeName(StoredName::Field::MachineHeader, headerName);
  out.padTo(FSMFormat::kHeaderVersion);
  out.writeI32(FSMFormat::kVersion);
  out.writeI32(int(records.size()));
  out.writeU32(FSMFormat::kMagic);
  out.writeBytes(QByteArrayLiteral("Marvesund"));
  out.padTo(FSMFormat::kPinBlockAt + FSMFormat::kPinInputs);
  out.writeI32(GetInputCount());
  out.writeI32(GetOutputCount());
  out.padTo(FSMFormat::kNamesAt);
  // The names are the machine's, with or without a window.
  for (const QString& name : InputNames) out.writeName(StoredName::Field::MachinePin, name);
  for (const QString& name : OutputNames) out.writeName(StoredName::Field::MachinePin, name);
  int fileNumber = 0;
  for (TfsmEntity* object : records) {
    object->SetFileNumber(++fileNumber);
    out.writeU8(object->Kind());
    object->SaveToStream(out);
  }
  return bytes;
}

bool TFSMScheme::SaveToFile()
{
  if (FileName.isEmpty()) return false;
  const QByteArray bytes = SaveToBytes(FileName);
  if (!AtomicFile::write(WinPath::toLocal(FileName), bytes)) {
    // The old file, the modified flag and the undo list stay as they were.
    Ui::showMessage(QStringLiteral("Не могу создать файл!"));
    return false;
  }
  UndoList.Clear();
  SetModified(false);
  return true;
}

QString TFSMScheme::AutosaveName() const
{
  return WinPath::replaceTail(FileName, 3, QStringLiteral("fsmt"));
}

bool TFSMScheme::Autosave()
{
  // A copy only: the undo list and the modified flag belong to the user's
  // own saves.
  if (FileName.isEmpty() || !Modified) return false;
  const QString name = AutosaveName();
  if (!AtomicFile::write(WinPath::toLocal(name), SaveToBytes(name))) return false;
  m_autosavePath = WinPath::toLocal(name);
  return true;
}

void TFSMScheme::DeleteAutosave()
{
  if (m_autosavePath.isEmpty()) return;
  QFile::remove(m_autosavePath);
  m_autosavePath.clear();
}
