#include "fsm/FSMEndFit.h"
#include "fsm/FSMFormat.h"
#include "fsm/fsmScheme.h"
#include "fsm/FSMWindow.h"
#include "platform/AtomicFile.h"
#include "platform/FormatError.h"
#include "platform/RecordIO.h"
#include "platform/Ui.h"
#include "platform/WinPath.h"

#include <QFile>
#include <QFileInfo>
#include <QPoint>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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
// it (binding puts the end on a circle in that direction).
struct ScannedEnd {
  QPoint At, Next;
};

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
      if (kind == fsmTransition) ends.push_back({p[0], p[1]});
      ends.push_back({p[3], p[2]});
    }
    scan.seek(at + size);
  }
}

// A state's record holds no radius: a state is read with the option's, but
// its transitions' ends lie where binding put them, 2 units inside the
// circle it was drawn with, and an end the editor left loose lies outside
// every circle. Bound by the option's radius after it changed, the ends
// would fall outside the new circles (or inside a neighbour's) and every
// transition would come loose.
//
// At a radius r every end either lies on a state's circle (binding at r can
// have put it there, FitEnd), or outside every circle, or inside a circle
// but on none: that last does not fit r. The radius the file was drawn with
// binds the most ends, then leaves the fewest that do not fit; among those
// the option, then the one whose circles the ends lie on most closely, then
// the smallest. The option is kept also where it leaves none that do not
// fit and binds each end it binds as that radius does: what it leaves loose
// besides lies just outside its circles, as the editor leaves a loose end.
// Where no end lies on a circle at any radius, every end was loose: the
// option.
int DrawnRadius(const RecordReader& in, int count, int current)
{
  // Past this many distances a file is bound at the option's radius.
  constexpr qint64 kMostDistances = qint64(1) << 22;
  std::vector<QPoint> centres;
  std::vector<ScannedEnd> ends;
  ScanEnds(in, count, centres, ends);
  if (centres.empty() || ends.empty() || qint64(centres.size()) * qint64(ends.size()) > kMostDistances) return current;
  constexpr int kLast = kMaxStateRadius;
  std::vector<int> bound(kLast + 2, 0), inside(kLast + 2, 0), boundInside(kLast + 2, 0);
  std::vector<double> miss(kLast + 2, 0.0);
  // An end far from a centre can neither lie on nor inside its circle.
  constexpr qint64 kReach = kLast + 2;
  std::vector<std::pair<int, double>> fits;  // radius, how closely
  for (const ScannedEnd& end : ends) {
    fits.clear();
    qint64 nearest = -1;
    for (const QPoint& centre : centres) {
      const qint64 dx = qint64(end.At.x()) - centre.x(), dy = qint64(end.At.y()) - centre.y();
      if (std::llabs(dx) > kReach || std::llabs(dy) > kReach) continue;
      if (nearest < 0 || dx * dx + dy * dy < nearest) nearest = dx * dx + dy * dy;
      const EndFit fit = FitEnd(centre.x(), centre.y(), end.At.x(), end.At.y(), end.Next.x(), end.Next.y());
      for (int r = std::max(fit.First, 3); r <= std::min(fit.Last, kLast); ++r) fits.emplace_back(r, fit.Miss(r));
    }
    std::sort(fits.begin(), fits.end());
    // Inside some circle from the first radius past the nearest centre.
    const int insideFrom = nearest < 0 ? kLast + 1 : int(std::min<qint64>(kLast + 1, endfit::FloorRoot(nearest) + 1));
    ++inside[std::max(insideFrom, 0)];
    for (size_t k = 0; k < fits.size(); ++k) {
      if (k > 0 && fits[k].first == fits[k - 1].first) continue;  // the closest circle at that radius
      ++bound[fits[k].first];
      miss[fits[k].first] += fits[k].second;
      if (fits[k].first >= insideFrom) ++boundInside[fits[k].first];
    }
  }
  // Ends inside a circle and on none, by radius.
  std::vector<int> unfits(kLast + 1, 0);
  for (int r = 0, running = 0; r <= kLast; ++r) {
    running += inside[r];
    unfits[r] = running - boundInside[r];
  }
  auto better = [&](int r, int than) {
    if (bound[r] != bound[than]) return bound[r] > bound[than];
    if (unfits[r] != unfits[than]) return unfits[r] < unfits[than];
    if ((r == current) != (than == current)) return r == current;
    return miss[r] < miss[than] - 1e-9;
  };
  int best = 3;
  for (int r = 4; r <= kLast; ++r)
    if (better(r, best)) best = r;
  current = std::clamp(current, 3, kLast);
  if (bound[best] == 0) return current;
  if (best == current || unfits[current] != 0 || bound[current] == 0) return best;
  // Does the option bind each end it binds to the state the best radius does?
  // As FindStateForEnd binds while reading.
  auto boundTo = [&](const ScannedEnd& end, int r) {
    int chosen = -1;
    for (size_t i = 0; i < centres.size(); ++i) {
      const qint64 cx = centres[i].x(), cy = centres[i].y();
      if (!FitEnd(cx, cy, end.At.x(), end.At.y(), end.Next.x(), end.Next.y()).Holds(r)) continue;
      if (PutExactly(cx, cy, r, end.At.x(), end.At.y(), end.Next.x(), end.Next.y())) return int(i);
      if (chosen < 0) chosen = int(i);
    }
    return chosen;
  };
  for (const ScannedEnd& end : ends) {
    const int atCurrent = boundTo(end, current);
    if (atCurrent >= 0 && atCurrent != boundTo(end, best)) return best;
  }
  return current;
}
}  // namespace

void TFSMScheme::ReadRecords(RecordReader& in, int count)
{
  if (m_window) m_window->ProgressBegin(count);
  m_readRadius = DrawnRadius(in, count, NewStateRadius());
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
  out.writeShortString(headerName, FSMFormat::kHeaderNameCapacity);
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
  for (const QString& name : InputNames) out.writeShortString(name, FSMFormat::kNameCapacity);
  for (const QString& name : OutputNames) out.writeShortString(name, FSMFormat::kNameCapacity);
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
