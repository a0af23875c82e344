// Reading scheme, symbol, autosave and clipboard files into a document.
// Every file is read whole and parsed into a fresh window-less document;
// only a file that parsed completely replaces the open document, so a
// damaged file leaves it as it was.
#include "scheme/Scheme.h"

#include "model/RecordFormat.h"
#include "platform/FormatError.h"
#include "platform/RecordIO.h"
#include "platform/Ui.h"
#include "platform/WinPath.h"
#include "scheme/SchemeFormat.h"
#include "scheme/SchemeKinds.h"
#include "settings/InitApp.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

using namespace Entitys;

namespace {

using RecordFormat::kMaxCoordinate;
using RecordFormat::kMaxExtent;
using RecordFormat::kMaxPitch;

QString damagedText()
{
  return QStringLiteral("Файл разрушен!!");
}

// The files being read right now, outermost first: a symbol file that
// contains itself, directly or through other symbols, is met again here.
QStringList& filesInProgress()
{
  static QStringList files;
  return files;
}

class InProgress
{
public:
  explicit InProgress(const QString& file) { filesInProgress().append(file); }
  ~InProgress() { filesInProgress().removeLast(); }
  InProgress(const InProgress&) = delete;
  InProgress& operator=(const InProgress&) = delete;
};

void checkPoint(int x, int y, const RecordReader& in)
{
  if (x < -kMaxCoordinate || x > kMaxCoordinate || y < -kMaxCoordinate || y > kMaxCoordinate)
    throw FormatError(QStringLiteral("position (%1, %2) out of range").arg(x).arg(y), in.pos());
}

// The longest side an element's box may have: the sheet's longer side, and
// no less than the default sheet's width. No element the program makes comes
// near it (the tallest, a CASE element at the largest pitch the insert dialog
// offers, is 1,610 units high), so a longer box is a damaged record, whose
// picture would take memory by the gigabyte.
int maxBoxSide()
{
  const TInitModule& s = Settings();
  return std::max({s.MaxWidth, s.MaxHeight, SchemeFormat::kMinBoxLimit});
}

// The geometry that a record gave an entity stays within what a drawing can
// hold.
void checkGeometry(TEntity* entity, const RecordReader& in)
{
  checkPoint(entity->GetX(), entity->GetY(), in);
  auto* element = dynamic_cast<TElement*>(entity);
  if (!element)
    return;
  if (dynamic_cast<TLink*>(element)) {
    checkPoint(element->GetRight(), element->GetBottom(), in);
  } else if (element->Width < 0 || element->Width > kMaxExtent || element->Height < 0 ||
             element->Height > kMaxExtent || element->PinPitch < 1 || element->PinPitch > kMaxPitch) {
    throw FormatError(QStringLiteral("element box %1 x %2, pitch %3 out of range")
                          .arg(element->Width).arg(element->Height).arg(element->PinPitch), in.pos());
  } else if (std::max(element->Width, element->Height) > maxBoxSide()) {
    throw FormatError(QStringLiteral("element box %1 x %2 larger than the sheet")
                          .arg(element->Width).arg(element->Height), in.pos());
  }
  for (TInOut* pin : element->Pins)
    checkPoint(pin->X, pin->Y, in);
}

struct Frame {
  qint32 version = 0;
  qint32 count = 0;
  qint32 minX = 0, minY = 0;
};

// The header and the signature block; a refusal text in message otherwise.
bool readFrame(RecordReader& in, const QString& fileName, Frame& frame, QString& message)
{
  if (in.size() < SchemeFormat::kHeaderSize) {
    message = damagedText();
    return false;
  }
  in.seek(SchemeFormat::kHeaderVersion);
  frame.version = in.readI32();
  frame.count = in.readI32();
  if (frame.version == SchemeFormat::kRefusedOldVersion) {
    message = QStringLiteral("Предыдущие версии файлов не поддерживаются");
    return false;
  }
  if (frame.version < SchemeFormat::kMinVersion || frame.version > SchemeFormat::kMaxVersion) {
    message = QStringLiteral("Невозможно прочесть файл (%1) из-за ошибки или слишком старой версии.").arg(fileName);
    return false;
  }
  if (in.bytesLeft() < SchemeFormat::kBlockSize || in.readU32() != SchemeFormat::kMagic) {
    message = damagedText();
    return false;
  }
  in.seek(SchemeFormat::kBlockOffset + SchemeFormat::kBlockClipMinX);
  frame.minX = in.readI32();
  frame.minY = in.readI32();
  in.seek(SchemeFormat::kRecordsOffset);
  // Every record takes at least its kind byte.
  if (frame.count < 0 || frame.count > in.bytesLeft()) {
    message = damagedText();
    return false;
  }
  return true;
}

}  // namespace

void TScheme::ReadRecords(RecordReader& in, int count, bool clipboard)
{
  // Room for the records and the junctions the load makes.
  m_entities.reserve(m_entities.size() + std::size_t(count) * 3 / 2);
  m_alive.reserve(m_alive.size() + qsizetype(count) * 3 / 2);
  m_pins.reserve(m_pins.size() + std::size_t(count) * 3);
  for (int i = 0; i < count; ++i) {
    const qint64 at = in.pos();
    const quint8 kind = in.readU8();
    switch (SchemeKinds::Classify(kind, clipboard)) {
    case SchemeKinds::RecordKind::Junction:
      break;  // rebuilt from the pins when the load ends
    case SchemeKinds::RecordKind::Chain: {
      auto* chain = new TChain(this);
      Chains.append(chain);
      chain->LoadFromStream(in);
      break;
    }
    case SchemeKinds::RecordKind::Entity: {
      TEntity* entity = SchemeKinds::Create(kind, clipboard, Owner);
      if (!entity)
        throw FormatError(QStringLiteral("no class installed for kind %1").arg(kind), at);
      AddEntity(entity, false);
      entity->LoadFromStream(in);
      checkGeometry(entity, in);
      break;
    }
    case SchemeKinds::RecordKind::Invalid:
      // No writer produces this byte; what follows cannot be read.
      throw FormatError(QStringLiteral("unknown kind byte %1").arg(kind), at);
    }
  }
}

// Two coinciding pins of a file being read onto one junction, as JoinPins
// puts them: chains are not made yet and nothing is drawn, so the common
// cases need neither the chain join nor the redraw around each change.
void TScheme::JoinLoadedPins(TInOut* q, TInOut* p)
{
  TEPoint* jq = q->Junction;
  TEPoint* jp = p->Junction;
  auto chained = [](const TInOut* pin) {
    auto* link = dynamic_cast<const TLink*>(pin->Parent);
    return link && link->Chain;
  };
  if ((jq && jp) || q->Busy || p->Busy || (jq && jq->Busy) || (jp && jp->Busy) || (chained(q) && chained(p))) {
    JoinPins(q, p);
    return;
  }
  if (!jq && !jp) {
    auto* junction = new TEPoint(Owner);
    AddEntity(junction, false);
    junction->Place(q->GetX(), q->GetY(), 0, 0);
    junction->Pins.reserve(2);
    junction->Pins.append(q);
    junction->Pins.append(p);
    q->Junction = junction;
    p->Junction = junction;
    return;
  }
  TEPoint* junction = jq ? jq : jp;
  TInOut* other = jq ? p : q;
  if (!junction->Pins.contains(other))
    junction->Pins.append(other);
  other->Junction = junction;
}

void TScheme::FinishLoad()
{
  // Links into the registry, dropping duplicates (and links whose ends
  // coincide). A registry that starts empty holds just the links kept so
  // far, so a link is a duplicate exactly when a kept link has its two ends:
  // those are looked up by the pair of ends.
  const bool freshRegistry = LinkRegistry.empty();
  auto point = [](int x, int y) { return (quint64(quint32(x)) << 32) | quint32(y); };
  struct EndsHash {
    std::size_t operator()(const std::pair<quint64, quint64>& e) const
    {
      return std::hash<quint64>()(e.first * 0x9E3779B97F4A7C15ull ^ e.second);
    }
  };
  std::unordered_set<std::pair<quint64, quint64>, EndsHash> keptEnds;
  auto registerLink = [&](TLink* link) {
    if (!freshRegistry)
      return RegisterLink(link);
    const int x1 = link->GetX(), y1 = link->GetY(), x2 = link->GetRight(), y2 = link->GetBottom();
    if (x1 == x2 && y1 == y2)
      return false;
    const quint64 a = point(x1, y1), b = point(x2, y2);
    if (!keptEnds.insert({std::min(a, b), std::max(a, b)}).second)
      return false;
    m_registered[link] = LinkRegistry.emplace(RegistryKey(x1, y1, x2, y2), link);
    return true;
  };
  for (TEntity* entity : EntityList()) {
    auto* link = dynamic_cast<TLink*>(entity);
    if (!link || ParentSymbol || registerLink(link))
      continue;
    Ui::showMessage(QStringLiteral("Линия с координатами x=%1 y=%2 x1=%3 y1=%4 была помечена для удаления как дубликат. ")
                        .arg(link->GetX()).arg(link->GetY()).arg(link->GetRight()).arg(link->GetBottom()));
    DuplicatesDropped = true;
    RemoveEntity(link);
    link->Chain = nullptr;
    delete link;
  }

  // Pins onto junctions where they coincide, entity by entity in list order;
  // each pin meets the others of its point in pin-list order. The pins are
  // found by their point rather than by a walk over all pins: every
  // registered pin with its point and its place in the pin list, sorted by
  // point and, within a point, by that place.
  struct AtPoint {
    quint64 key;
    int rank;
    TInOut* pin;
    const TElement* parent;
  };
  auto key = [](const TInOut* pin) { return (quint64(quint32(pin->X)) << 32) | quint32(pin->Y); };
  std::vector<AtPoint> byPoint;
  byPoint.reserve(m_pins.size());
  {
    int rank = 0;
    for (TInOut* pin : m_pins)
      if (pin)
        byPoint.push_back({key(pin), rank++, pin, pin->Parent});
  }
  std::sort(byPoint.begin(), byPoint.end(),
            [](const AtPoint& a, const AtPoint& b) { return a.key != b.key ? a.key < b.key : a.rank < b.rank; });
  // Each registered pin's run of pins at its point, by its slot in the pin
  // list.
  struct Run {
    int from = 0, to = 0;
  };
  std::vector<Run> runOf(m_pins.size());
  for (std::size_t from = 0; from < byPoint.size();) {
    std::size_t to = from + 1;
    while (to < byPoint.size() && byPoint[to].key == byPoint[from].key)
      ++to;
    for (std::size_t k = from; k < to; ++k)
      runOf[std::size_t(byPoint[k].pin->DocSlot)] = {int(from), int(to)};
    from = to;
  }
  std::vector<const AtPoint*> others;
  std::vector<quint64> ownKeys;
  for (TEntity* entity : EntityList()) {
    auto* element = dynamic_cast<TElement*>(entity);
    if (!element)
      continue;
    others.clear();
    ownKeys.clear();
    for (const TInOut* q : element->Pins) {
      const quint64 k = key(q);
      ownKeys.push_back(k);
      Run run;
      if (q->DocSlot >= 0 && std::size_t(q->DocSlot) < m_pins.size() && m_pins[std::size_t(q->DocSlot)] == q) {
        run = runOf[std::size_t(q->DocSlot)];
      } else {  // a pin outside the pin list meets the registered ones at its point
        const auto from = std::lower_bound(byPoint.begin(), byPoint.end(), k,
                                           [](const AtPoint& a, quint64 v) { return a.key < v; });
        auto to = from;
        while (to != byPoint.end() && to->key == k)
          ++to;
        run = {int(from - byPoint.begin()), int(to - byPoint.begin())};
      }
      if (run.to - run.from < 2)
        continue;
      for (int k = run.from; k < run.to; ++k) {
        const AtPoint* p = &byPoint[std::size_t(k)];
        if (p->parent != element && std::find(others.begin(), others.end(), p) == others.end())
          others.push_back(p);
      }
    }
    if (others.empty())
      continue;
    std::sort(others.begin(), others.end(), [](const AtPoint* a, const AtPoint* b) { return a->rank < b->rank; });
    const QList<TInOut*> own = element->Pins;
    for (const AtPoint* at : others) {
      TInOut* p = at->pin;
      for (qsizetype i = 0; i < own.size(); ++i) {
        TInOut* q = own[i];
        if (ownKeys[std::size_t(i)] != at->key || at->parent == element)
          continue;
        if (q->Junction && q->Junction == p->Junction)
          continue;  // already joined
        JoinLoadedPins(q, p);
      }
    }
  }

  // Chains: by the names the links carry, or new ones from the prefix; older
  // files follow connectivity.
  const QString prefix = ChainPrefix();
  QHash<QString, TChain*> byName;
  for (TChain* chain : Chains) {
    if (!byName.contains(chain->Name))
      byName.insert(chain->Name, chain);
  }
  for (TLink* link = FirstLink(); link; link = NextLink()) {
    TChain* chain = byName.value(link->ChainName);
    if (chain) {
      chain->AddLink(link);
    } else {
      chain = link->ChainName.isEmpty() ? new TChain(this, link, NextChainNumber(), prefix) : new TChain(this, link);
      Chains.append(chain);
      if (!byName.contains(chain->Name))
        byName.insert(chain->Name, chain);
    }
    if (Version < SchemeFormat::kFirstChainRecordVersion)
      chain->CollectLinks(nullptr);
  }
  DeleteChain(nullptr);
}

void TScheme::AdoptContents(TScheme& from)
{
  Clear();
  std::swap(m_entities, from.m_entities);
  std::swap(m_entityHoles, from.m_entityHoles);
  std::swap(m_pins, from.m_pins);
  std::swap(m_pinHoles, from.m_pinHoles);
  std::swap(LinkRegistry, from.LinkRegistry);
  std::swap(m_registered, from.m_registered);
  std::swap(Chains, from.Chains);
  // The lookups by identity and position go with the entities they hold.
  std::swap(m_alive, from.m_alive);
  std::swap(m_pinCells, from.m_pinCells);
  std::swap(m_linkCells, from.m_linkCells);
  std::swap(m_bigLinks, from.m_bigLinks);
  std::swap(m_indexDeferred, from.m_indexDeferred);
  m_chainMax = -1;
  from.m_chainMax = -1;
  NextId = from.NextId;
  for (int& cursor : m_cursor)
    cursor = 0;
  m_pinCursor = 0;
  for (TEntity* entity : m_entities) {
    if (!entity)
      continue;
    entity->Owner = Owner;
    if (auto* element = dynamic_cast<TElement*>(entity)) {
      for (TInOut* pin : element->Pins)
        pin->Owner = Owner;
    }
  }
  for (TChain* chain : Chains)
    chain->Owner = this;
}

TScheme::LoadResult TScheme::LoadFromBytes(const QByteArray& bytes, QString* message)
{
  RecordReader in(bytes);
  Frame frame;
  QString refusal;
  auto refuse = [&](const QString& text) {
    if (message)
      *message = text;
    return LoadResult::Refused;
  };
  try {
    if (!readFrame(in, FileName, frame, refusal))
      return refuse(refusal);
  } catch (const FormatError&) {
    return refuse(damagedText());
  }

  TScheme staging(nullptr);
  staging.ParentSymbol = ParentSymbol;
  staging.FileName = FileName;
  staging.Version = frame.version;
  staging.UndoList.Recording = false;
  staging.m_indexDeferred = true;
  try {
    staging.ReadRecords(in, frame.count, false);
  } catch (const FormatError& error) {
    qWarning().noquote() << "refusing" << FileName << ":" << error.message() << "at" << error.position();
    return refuse(damagedText());
  }
  staging.FinishLoad();

  AdoptContents(staging);
  DuplicatesDropped = staging.DuplicatesDropped;
  SetModified(false);
  UndoList.Clear();
  Version = SchemeFormat::kSchemeVersion;
  ElementCount();
  for (TEntity* entity : EntityList())
    entity->SetShown(true);
  return LoadResult::Loaded;
}

TScheme::LoadResult TScheme::LoadFromFile()
{
  const QString path = WinPath::resolveExisting(WinPath::toLocal(FileName));
  const QFileInfo info(path);
  if (FileName.isEmpty() || !info.isFile()) {
    Clear();
    NextId = 0;
    SetModified(false);
    UndoList.Clear();
    DuplicatesDropped = false;
    Version = SchemeFormat::kSchemeVersion;
    ElementCount();
    return LoadResult::Missing;
  }
  const QString canonical = info.canonicalFilePath();
  if (filesInProgress().contains(canonical)) {
    Ui::showMessage(QStringLiteral("Файл символа ") + WinPath::fileName(FileName) +
                    QStringLiteral(" содержит сам себя и не может быть загружен!"));
    return LoadResult::Refused;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    Ui::showMessage(QStringLiteral("Невозможно прочесть файл (%1) из-за ошибки или слишком старой версии.").arg(FileName));
    return LoadResult::Refused;
  }
  const QByteArray bytes = file.readAll();
  file.close();
  const InProgress guard(canonical);
  QString message;
  const LoadResult result = LoadFromBytes(bytes, &message);
  if (result == LoadResult::Refused)
    Ui::showMessage(message);
  return result;
}

bool TScheme::PasteFromBytes(const QByteArray& bytes, int x, int y, QString* message)
{
  RecordReader in(bytes);
  Frame frame;
  QString refusal;
  TScheme staging(nullptr);
  try {
    // The same file name also carries single element copies and state
    // machines: only the scheme frame is taken.
    if (!readFrame(in, QString(), frame, refusal))
      throw FormatError(refusal);
    staging.Version = frame.version;
    staging.FileName = FileName;
    staging.UndoList.Recording = false;
    staging.m_indexDeferred = true;  // the entities are indexed where they are pasted
    staging.ReadRecords(in, frame.count, true);
    checkPoint(frame.minX, frame.minY, in);
  } catch (const FormatError&) {
    if (message)
      *message = QStringLiteral("Буфер обмена не содержит фрагмента схемы!");
    return false;
  }

  // The corner of the copy goes to (x, y); every point must stay on a drawing
  // that a scheme file can hold, or the pasted scheme could not be saved and
  // opened again.
  const qint64 dx64 = qint64(x) - frame.minX, dy64 = qint64(y) - frame.minY;
  const auto fits = [&](qint64 px, qint64 py) {
    return px + dx64 >= -kMaxCoordinate && px + dx64 <= kMaxCoordinate && py + dy64 >= -kMaxCoordinate &&
           py + dy64 <= kMaxCoordinate;
  };
  for (TEntity* entity : staging.EntityList()) {
    bool inside = fits(entity->GetX(), entity->GetY());
    if (auto* element = dynamic_cast<TElement*>(entity)) {
      if (dynamic_cast<TLink*>(element))
        inside = inside && fits(element->GetRight(), element->GetBottom());
      else
        inside = inside && fits(qint64(element->GetX()) + element->Width, qint64(element->GetY()) + element->Height);
      for (const TInOut* pin : element->Pins)
        inside = inside && fits(pin->X, pin->Y);
    }
    if (!inside) {
      if (message)
        *message = QStringLiteral("Фрагмент схемы не помещается на лист в этом месте!");
      return false;
    }
  }

  for (TEntity* member : Selection)
    member->DocInSelection = false;
  Selection.clear();

  // The copy moves while it is still in the staging document, which files
  // nothing by position: moved here, a long link would be filed again under
  // every cell it crosses at each of its four coordinate steps.
  const int dx = int(dx64), dy = int(dy64);
  const QList<TEntity*> entities = staging.EntityList();
  for (TEntity* entity : entities) {
    auto* link = dynamic_cast<TLink*>(entity);
    const int right = link ? link->GetRight() : 0, bottom = link ? link->GetBottom() : 0;
    entity->SetX(entity->GetX() + dx);
    entity->SetY(entity->GetY() + dy);
    if (link) {
      link->SetRight(right + dx);
      link->SetBottom(bottom + dy);
    }
  }

  QList<TEntity*> pasted;
  const QString prefix = ChainPrefix();
  for (TEntity* entity : entities) {
    staging.RemoveEntity(entity);
    if (auto* element = dynamic_cast<TElement*>(entity)) {
      for (TInOut* pin : element->Pins) {
        staging.RemovePin(pin);
        pin->Owner = Owner;
        AddPin(pin);
      }
    }
    entity->Owner = Owner;
    AddEntity(entity, false);
    if (auto* link = dynamic_cast<TLink*>(entity)) {
      if (!RegisterLink(link)) {
        RemoveEntity(link);
        delete link;
        continue;
      }
      Chains.append(new TChain(this, link, NextChainNumber(), prefix));
    }
    pasted.append(entity);
  }
  for (TEntity* entity : pasted) {
    AddToSelection(entity, true);
    entity->Moving = true;
    entity->Show();
  }
  return true;
}

bool TScheme::PasteFromClipboard(int x, int y)
{
  QFile file(QString::fromLatin1(SchemeFormat::kClipboardFile));
  QByteArray bytes;
  if (file.open(QIODevice::ReadOnly))
    bytes = file.readAll();
  QString message;
  if (!PasteFromBytes(bytes, x, y, &message)) {
    Ui::showMessage(message);
    return false;
  }
  return true;
}
