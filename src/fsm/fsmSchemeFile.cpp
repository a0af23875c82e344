/*
 * Loads a machine from the bytes of its file, saves it, and keeps a separate autosave copy.
 * Loading empties the document, then checks each record just before reading it into the document,
 * so a refused file means emptying it once more. The number map, the radius and the number ranges
 * serve a single load and are reset when it ends. Both kinds of save build their bytes in
 * SaveToBytes, whose record order the loader relies on, but only the user's own save clears the
 * undo list and the modified flag.
 */
#include "fsm/FSMDrawnRadius.h"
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
  // The caller must have checked that the whole record is there. The starting position is kept
  // because the checks move the reader, and LoadFromStream has to begin at the start of the body.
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
    // Four points, each an x followed by a y. Both kinds of transition come this way.
    for (int i = 0; i < 8; ++i) check(FSMFormat::kLinkPoints + 4 * i);
  }
  in.seek(start);
}

// The smallest record: a kind byte and the shortest body.
constexpr int kSmallestRecord = 1 + FSMFormat::kTransitionSize;
}  // namespace

void TFSMScheme::ReadRecords(RecordReader& in, int count)
{
  if (m_window) m_window->ProgressBegin(count);
  m_readOption = NewStateRadius();
  std::vector<NumberRange> numbers;
  // This pass over the records comes before any object is made, and must leave the reader at the
  // first record, where the loop begins. The ranges are matched to states by their order in the
  // file.
  m_readRadius = DrawnRadius(in, count, m_readOption, numbers);
  m_readNumbers.clear();
  size_t states = 0;
  StatesChanged();
  for (int i = 0; i < count; ++i) {
    if (m_window && (i & 63) == 0) m_window->ProgressPosition(i);
    const quint8 kind = in.readU8();
    // A kind without a record size is refused here, which leaves the reset transition as the
    // default case below.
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
    if (kind == fsmState && states < numbers.size()) m_readNumbers.insert(object, numbers[states++]);
    object->LoadFromStream(in);
    // Filled after the read, which sets the number. If two records carry the same number, the
    // first keeps it.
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
  // Nothing more is read from this version. LoadFromBytes recognises it by Version and refuses the
  // file.
  if (version == FSMFormat::kOldestVersion) {
    messages->append(QStringLiteral("Предыдущие версии файлов не поддерживаются"));
    return;
  }
  if (version < FSMFormat::kOldestVersion || version > FSMFormat::kNewestVersion) Damaged(in);
  if (version < 7) {
    messages->append(QStringLiteral("Старая версия файла"));
    // Older files are read on as version 7, so NameCapacity below is asked for that version.
    Version = 7;
  }
  in.require(FSMFormat::kBlockSize + FSMFormat::kPinBlockSize);
  if (in.readU32() != FSMFormat::kMagic) Damaged(in);
  in.seek(FSMFormat::kPinBlockAt + FSMFormat::kPinInputs);
  const qint64 inputs = in.readI32();
  const qint64 outputs = in.readI32();
  in.seek(FSMFormat::kNamesAt);
  const int capacity = FSMFormat::NameCapacity(Version);
  // Each name takes a length byte and its full capacity. The counts are 64 bits wide so that a
  // damaged file cannot overflow the sum or the product.
  if (inputs < 0 || outputs < 0 || (inputs + outputs) * (capacity + 1) > in.bytesLeft()) Damaged(in);
  for (qint64 i = 0; i < inputs; ++i) AddInput(in.readShortString(capacity));
  for (qint64 i = 0; i < outputs; ++i) AddOutput(in.readShortString(capacity));
  // Bounding the count by the bytes left stops an absurd number before the progress display and
  // the loop use it.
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
  // The clean-up stands after the try block so that it also runs for a damaged file.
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
  // Version can be overwritten now, because refused was settled from it inside the try block.
  Version = FSMFormat::kVersion;
  if (refused) return LoadResult::Refused;
  // The window's lists are filled only once the file is accepted, so a refused one leaves no pin
  // names in them.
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
  // If the file cannot be opened, bytes stays empty. LoadFromBytes finds that shorter than a
  // header and reports the file as damaged.
  if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
  QStringList messages;
  const LoadResult result = LoadFromBytes(bytes, &messages);
  for (const QString& message : messages) Ui::showMessage(message);
  return result;
}

QByteArray TFSMScheme::SaveToBytes(const QString& headerName)
{
  // States go first, since transitions bind to them on loading, and labels last, since they name
  // their owners by number. Two states and one transition get numbers 1 to 3, and labels start at
  // 4.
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
  // Padding up to the named offsets puts each block where ReadFile seeks for it.
  out.padTo(FSMFormat::kPinBlockAt + FSMFormat::kPinInputs);
  out.writeI32(GetInputCount());
  out.writeI32(GetOutputCount());
  out.padTo(FSMFormat::kNamesAt);
  // The names are the machine's, with or without a window.
  for (const QString& name : InputNames) out.writeName(StoredName::Field::MachinePin, name);
  for (const QString& name : OutputNames) out.writeName(StoredName::Field::MachinePin, name);
  int fileNumber = 0;
  for (TfsmEntity* object : records) {
    // Numbers are given while writing. An owner comes before its label, so its new number is
    // already set when the label is saved.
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
  // Remembered only after a successful write, so DeleteAutosave removes the file that was written
  // even if FileName has changed since.
  m_autosavePath = WinPath::toLocal(name);
  return true;
}

void TFSMScheme::DeleteAutosave()
{
  if (m_autosavePath.isEmpty()) return;
  QFile::remove(m_autosavePath);
  // Cleared whether or not the removal worked, so a second call does nothing.
  m_autosavePath.clear();
}
