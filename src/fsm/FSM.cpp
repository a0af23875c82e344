/*
 * Implements the scheme element that stands for a state machine kept in a file of its own. The
 * element takes its pin counts, names and width from that file and can write its names and size
 * back into it, while the project stores the bare file name with the pins. For translation the
 * machine is loaded, checked and turned into lines, which are kept for other elements using the
 * same file. Folder and dialogs come from the services set through SetFSMServices.
 */
#include "fsm/FSM.h"

#include "fsm/FSMFormat.h"
#include "fsm/fsmScheme.h"
#include "model/ElementBlock.h"
#include "model/PicturePainter.h"
#include "model/RecordFormat.h"
#include "model/TranslatorServices.h"
#include "platform/AtomicFile.h"
#include "platform/FormatError.h"
#include "platform/RecordIO.h"
#include "platform/Ui.h"
#include "platform/WinPath.h"
#include "scheme/FsmPinReader.h"
#include "scheme/SchemeKinds.h"
#include "settings/InitApp.h"
#include "platform/StoredName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QtEndian>

#include <algorithm>

using namespace Entitys;

namespace {
// Not owned, so the object must live until it is replaced. Null is allowed: file names then
// resolve against the current folder and Edit does nothing.
TFSMServices* g_fsmServices = nullptr;

const QString& DamagedText()
{
  static const QString text = QStringLiteral("Файл разрушен!!");
  return text;
}

// The head of a state-machine file as the element reads and rewrites it.
struct Head {
  // The counts are 64-bit although the file holds 32-bit values, so that their sum times the
  // record size cannot overflow in the check of ReadHead.
  int version = 0;
  qint64 inputs = 0, outputs = 0;
  int width = 0;
  int nameSize = 0;  // bytes per name record
};

// Does no bounds check; the caller makes sure that four bytes are present at this offset, which
// need not be aligned.
qint32 IntAt(const QByteArray& bytes, int at)
{
  return qFromLittleEndian<qint32>(bytes.constData() + at);
}

// False for a head that no writer makes: a version outside 2..9, or pin
// counts that the name records present cannot hold (a damaged head can
// claim millions).
bool ReadHead(const QByteArray& bytes, Head& head)
{
  // Everything read below lies before the names, so this one size check has to come first.
  if (bytes.size() < FSMFormat::kNamesAt) return false;
  head.version = IntAt(bytes, FSMFormat::kHeaderVersion);
  if (head.version < FSMFormat::kOldestVersion || head.version > FSMFormat::kNewestVersion) return false;
  head.inputs = IntAt(bytes, FSMFormat::kPinBlockAt + FSMFormat::kPinInputs);
  head.outputs = IntAt(bytes, FSMFormat::kPinBlockAt + FSMFormat::kPinOutputs);
  head.width = IntAt(bytes, FSMFormat::kPinBlockAt + FSMFormat::kPinWidth);
  // The capacity of a name depends on the file version; the extra byte holds the length of the
  // string.
  head.nameSize = FSMFormat::NameCapacity(head.version) + 1;
  return head.inputs >= 0 && head.outputs >= 0 &&
         (head.inputs + head.outputs) * head.nameSize <= bytes.size() - FSMFormat::kNamesAt;
}

// A width stored by a damaged file is taken within what an element can be.
int BoundedWidth(int width)
{
  // A value out of range is replaced by the default, not moved to the nearest limit: 11 and 100000
  // are kept, 10 and 100001 both give 70.
  return width > 10 && width <= 100000 ? width : 70;
}

QString LocalPath(const QString& path)
{
  return WinPath::resolveExisting(WinPath::toLocal(path));
}

// The lines of a machine that passed its check, with the bytes of the file
// they came from. Elements that share a machine (a translation reads each
// element's file) take them from here while the file holds the same bytes.
struct MachineText {
  QByteArray bytes;
  int inputs = 0, outputs = 0;
  QStringList lines;
};

// Kept for the run of the program under the local path, so all elements share one entry per file.
QHash<QString, MachineText>& MachineTexts()
{
  static QHash<QString, MachineText> texts;
  return texts;
}

// The machine of the file, read and checked (its messages shown), or the
// lines kept from the last reading of the same bytes; null, with the
// translator's error, when it cannot be used.
const MachineText* ReadMachine(const QString& full, const QString& subject)
{
  const QString local = LocalPath(full);
  QFile file(local);
  // A missing file, a folder and a file that cannot be opened are all reported the same way.
  if (!QFileInfo(local).isFile() || !file.open(QIODevice::ReadOnly)) {
    ReportTranslatorError(subject + QStringLiteral(" не найдена"));
    return nullptr;
  }
  const QByteArray bytes = file.readAll();
  QHash<QString, MachineText>& texts = MachineTexts();
  // Whole contents are compared, so any change to the file leads to a new reading. On a match the
  // check is not repeated, and messages shown at the first reading do not appear again for each
  // element.
  if (auto it = texts.constFind(local); it != texts.constEnd() && it->bytes == bytes)
    return &*it;
  TFSMScheme machine;
  machine.SetFileName(full);
  QStringList messages;
  const TFSMScheme::LoadResult result = machine.LoadFromBytes(bytes, &messages);
  // Messages are shown before the result is looked at, so they also appear for a machine that did
  // load.
  for (const QString& message : messages)
    Ui::showMessage(message);
  if (result != TFSMScheme::LoadResult::Loaded) {
    ReportTranslatorError(subject + QStringLiteral(" не прочитана"));
    return nullptr;
  }
  // A machine with errors is not kept, so every element that uses it gets its own error.
  if (!machine.IsValid()) {
    ReportTranslatorError(subject + QStringLiteral(" содержит ошибки"));
    return nullptr;
  }
  // Bounds the memory by dropping all entries at once. This, like any later insertion, can
  // invalidate a pointer returned earlier, so callers use the result before they call ReadMachine
  // again.
  if (texts.size() >= 256)
    texts.clear();
  MachineText& text = texts[local];
  text.bytes = bytes;
  text.inputs = machine.GetInputCount();
  text.outputs = machine.GetOutputCount();
  // An entry for a file that has since changed is reused, so its old lines must go before new ones
  // are written.
  text.lines.clear();
  machine.WriteTranslatorText(text.lines);
  return &text;
}
}  // namespace

// Returns the former pointer, so that a caller can put it back after a temporary replacement.
TFSMServices* SetFSMServices(TFSMServices* services)
{
  TFSMServices* previous = g_fsmServices;
  g_fsmServices = services;
  return previous;
}

TFSMServices* FSMServices()
{
  return g_fsmServices;
}

// Starts with one input and one output at default size; the real counts arrive when pins are
// loaded from the machine or the project.
TFSM::TFSM(TEntityOwner* owner) : TElement(owner)
{
  Height = 20;
  Width = 70;
  LabelColor = Settings().ElementNameColor;
  Name = QStringLiteral("FSM");
  Type = QStringLiteral("fsm");
  SetInCount(1);
  SetOutCount(1);
}

TFSM::~TFSM() = default;

TEntity* TFSM::Make(TEntityOwner* owner)
{
  return new TFSM(owner);
}

// Registers how elements of this kind are created and how their pins are read from a machine file.
// The reader answers false for an element of another class instead of casting it blindly.
void TFSM::InstallKind()
{
  SchemeKinds::Install(RecordFormat::KindFSM, &TFSM::Make);
  FsmPinReader::Install([](TElement& element, const QString& path) {
    auto* fsm = dynamic_cast<TFSM*>(&element);
    return fsm && fsm->LoadPinsFromFile(path);
  });
}

QString TFSM::GetFullFileName() const
{
  // The project folder is joined without a separator, so it must end with one; only the fallback
  // to the current folder adds its own.
  const QString dir = g_fsmServices ? g_fsmServices->ProjectDir() : QString();
  if (!dir.isEmpty()) return dir + m_fileName;
  return QDir::currentPath() + QLatin1Char('/') + m_fileName;
}

void TFSM::SetFileName(const QString& name)
{
  // Any folder is dropped: the machine is always looked up by its bare name in the folder that
  // GetFullFileName uses.
  m_fileName = WinPath::fileName(name);
}

// A missing file still assigns the name, while a file that exists but cannot be opened arrives as
// empty bytes and is reported as damaged.
bool TFSM::LoadPinsFromFile(const QString& path)
{
  const QString local = LocalPath(path);
  if (!QFileInfo(local).isFile()) return LoadPins(nullptr, path);
  QFile file(local);
  const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  return LoadPins(&bytes, path);
}

bool TFSM::LoadPinsFromBytes(const QByteArray& bytes, const QString& path)
{
  return LoadPins(&bytes, path);
}

// Null bytes mean that there is no file: the pins stay, the name is taken over, and the result is
// true. Head and names are read completely before the redraw begins, so a damaged head leaves the
// element unchanged.
bool TFSM::LoadPins(const QByteArray* bytes, const QString& path)
{
  const bool exists = bytes != nullptr;
  Head head;
  QStringList inNames, outNames;
  const bool sync = Settings().SyncFsmPinNames;
  if (exists) {
    if (!ReadHead(*bytes, head)) {
      Ui::showMessage(DamagedText());
      return false;
    }
    RecordReader in(*bytes, FSMFormat::kNamesAt);
    for (qint64 i = 0; i < head.inputs; ++i) inNames.append(in.readShortString(head.nameSize - 1));
    for (qint64 i = 0; i < head.outputs; ++i) outNames.append(in.readShortString(head.nameSize - 1));
  }
  Redraw([&] {
    if (exists) {
      // The width is taken only with name syncing on, from a file with full-length names and at
      // least one output; otherwise the element keeps its own.
      if (sync && head.nameSize == FSMFormat::kNameCapacity + 1 && head.outputs > 0) Width = BoundedWidth(head.width);
      SetInCount(int(head.inputs));
      SetOutCount(int(head.outputs));
      if (sync) {
        for (int i = 0; i < GetInCount() && i < inNames.size(); ++i) GetInput(i)->Name = inNames[i];
        for (int i = 0; i < GetOutCount() && i < outNames.size(); ++i) GetOutput(i)->Name = outNames[i];
      }
    }
    m_fileName = WinPath::fileName(path);
    // The side with more pins sets the height: 4 inputs and 2 outputs at pitch 1 give 4 * 1 * 10 +
    // 10 = 50. Without pins the old height stays.
    if (GetInCount() + GetOutCount() > 0) Height = std::max(GetInCount(), GetOutCount()) * PinPitch * 10 + 10;
    InvalidatePicture();
  });
  return true;
}

bool TFSM::SavePinsToFile(const QString& path)
{
  m_fileName = WinPath::fileName(path);
  const QString local = LocalPath(path);
  // With no machine file there is nothing to update, which counts as success; the element has
  // taken the name all the same.
  if (!QFileInfo(local).isFile()) return true;
  QFile file(local);
  QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  // Closed before the write below replaces the file at the same path.
  file.close();
  // All changes are made to the bytes in memory, so a refusal leaves the file on disk as it was.
  if (!SavePinsToBytes(bytes, path)) return false;
  QString error;
  if (!AtomicFile::write(local, bytes, &error)) {
    Ui::showMessage(QStringLiteral("Не могу создать файл!"));
    return false;
  }
  return true;
}

bool TFSM::SavePinsToBytes(QByteArray& bytes, const QString& path)
{
  m_fileName = WinPath::fileName(path);
  Head head;
  if (!ReadHead(bytes, head)) {
    Ui::showMessage(DamagedText());
    return false;
  }
  // Names are rewritten in place: with other counts the records after them
  // would be overwritten or left misaligned.
  if (head.inputs != GetInCount()) {
    Ui::showMessage(QStringLiteral("Несовпадение количества входных сигналов в схеме и элементе!"));
    return false;
  }
  if (head.outputs != GetOutCount()) {
    Ui::showMessage(QStringLiteral("Несовпадение количества выходных сигналов в схеме и элементе!"));
    return false;
  }
  if (head.nameSize != FSMFormat::kNameCapacity + 1) {
    // Short names: the whole file is written again in the current layout.
    TFSMScheme machine;
    QStringList messages;
    if (machine.LoadFromBytes(bytes, &messages) != TFSMScheme::LoadResult::Loaded) {
      for (const QString& message : messages) Ui::showMessage(message);
      return false;
    }
    // From here the bytes have the current offsets and name size, which the writes below rely on.
    // The pin counts were compared before the conversion.
    bytes = machine.SaveToBytes(path);
  }
  // Version, counts and size are written in any case; the names only when syncing is on.
  qToLittleEndian<qint32>(FSMFormat::kVersion, bytes.data() + FSMFormat::kHeaderVersion);
  qToLittleEndian<qint32>(GetInCount(), bytes.data() + FSMFormat::kPinBlockAt + FSMFormat::kPinInputs);
  qToLittleEndian<qint32>(GetOutCount(), bytes.data() + FSMFormat::kPinBlockAt + FSMFormat::kPinOutputs);
  qToLittleEndian<qint32>(Height, bytes.data() + FSMFormat::kPinBlockAt + FSMFormat::kPinHeight);
  qToLittleEndian<qint32>(Width, bytes.data() + FSMFormat::kPinBlockAt + FSMFormat::kPinWidth);
  if (Settings().SyncFsmPinNames) {
    QByteArray names;
    RecordWriter out(names);
    for (int i = 0; i < GetInCount(); ++i) out.writeName(StoredName::Field::MachinePin, GetInput(i)->Name);
    for (int i = 0; i < GetOutCount(); ++i) out.writeName(StoredName::Field::MachinePin, GetOutput(i)->Name);
    // Exactly as many bytes are replaced as were written, so the length stays the same and the
    // data after the names does not move.
    bytes.replace(FSMFormat::kNamesAt, names.size(), names);
  }
  return true;
}

void TFSM::ListPinConnections(QStringList& inputs, QStringList& outputs)
{
  for (int i = 0; i < GetInCount(); ++i) inputs.append(GetInput(i)->Name);
  for (int i = 0; i < GetOutCount(); ++i) outputs.append(GetOutput(i)->Name);
}

// Choice 0 assigns another machine file, 1 opens the machine's window and compares the pins, 2
// edits the element and writes its pins back. False means that nothing was chosen or the dialog
// was cancelled.
bool TFSM::Edit()
{
  if (!g_fsmServices) return false;
  switch (g_fsmServices->ChooseFsmAction()) {
    case 0: {
      const QString path = g_fsmServices->ChooseFsmFile(GetFullFileName());
      if (path.isEmpty()) return false;
      (void)LoadPinsFromFile(path);  // a damaged file was reported and changed nothing
      return true;
    }
    case 1: {
      const QString full = GetFullFileName();
      // The path is fixed before the window opens, so the comparison afterwards concerns the same
      // file.
      g_fsmServices->OpenFsmWindow(full);
      QStringList inputs, outputs;
      ListPinConnections(inputs, outputs);
      g_fsmServices->CheckFsmPinCounts(full, inputs, outputs);
      return true;
    }
    case 2:
      if (!EditWith(TPropertyDialog::Element)) return false;
      (void)SavePinsToFile(GetFullFileName());  // a refusal was reported
      return true;
    default:
      return false;
  }
}

void TFSM::SaveToStream(RecordWriter& out)
{
  out.writeU8(RecordFormat::KindFSM);
  // The element block without the inner byte 3, the file name in the type
  // field.
  const QString type = Type;
  // WriteElementRecord stores the type text, so the file name is lent to that field for the one
  // call and the real type is restored right after. LoadFromStream reverses this by taking the
  // file name from the type field.
  Type = m_fileName;
  QByteArray block;
  RecordWriter blockOut(block);
  WriteElementRecord(blockOut);
  Type = type;
  block.replace(RecordFormat::kElemId, 4, QByteArray(4, '\0'));  // the identifier field holds 0
  out.writeBytes(block);
  for (TInOut* pin = FirstPin(); pin; pin = NextPin()) pin->SaveToStream(out);
}

// Expects the kind byte to have been consumed already: SaveToStream writes it first, but it is not
// read here.
void TFSM::LoadFromStream(RecordReader& in)
{
  const ElementRecord r = ReadElementRecord(in);
  TEntity::SetY(r.Top);
  TEntity::SetX(r.Left);
  Width = r.Width;
  Name = r.Name;
  Type = QStringLiteral("fsm");
  m_fileName = WinPath::fileName(r.Type);
  Number = r.Number;
  // Checked before any pin is made, so a damaged record cannot ask for millions of pins. The
  // 64-bit sum keeps two large counts from overflowing.
  if (r.InCount < 0 || r.OutCount < 0 ||
      (qint64(r.InCount) + r.OutCount) * RecordFormat::kPinRecordSize > in.bytesLeft())
    throw FormatError(QStringLiteral("state-machine element pin counts do not fit the data"), in.pos());
  while (!Pins.isEmpty()) FreePin(Pins.takeLast());
  if (r.InCount > 0) SetInCount(r.InCount);
  if (r.OutCount > 0) SetOutCount(r.OutCount);
  for (TInOut* pin = GetFirstPin(); pin; pin = GetNextPin()) pin->LoadFromStream(in);
  // Each pin record can change its pin's direction, so the counts are compared again once all have
  // been read.
  if (GetInCount() != r.InCount || GetOutCount() != r.OutCount)
    throw FormatError(QStringLiteral("pin records change the element's pin directions"), in.pos());
  SetMirrored(r.Mirrored);
  // A stored pitch of 0 or less becomes 1, since the pin spacing is multiplied by it.
  TElement::SetPinPitch(r.Pitch <= 0 ? 1 : r.Pitch);
}

void TFSM::WriteTranslatorText(QStringList& list)
{
  TElementBlock block(*this, list);
  block.Header(Name + QLatin1Char(' ') + Type);
  // A pin reaching several signals goes through an auxiliary OR: one line
  // per pin keeps every later bit of the machine where it belongs.
  for (TInOut* pin = FirstPin(); pin; pin = NextPin()) {
    // A pin with no signal or one signal is written as it is; from two on, the OR joins them into
    // a single line.
    const QStringList lines = PinLines(*pin);
    if (lines.size() >= 2)
      block.AddVarOr(*pin, lines);
    else
      block.Lines(lines);
  }
  const QString full = GetFullFileName();
  const QString subject = QStringLiteral("Элемент ") + Name + QStringLiteral(": машина состояний ") + full;
  const MachineText* machine = ReadMachine(full, subject);
  if (!machine)
    return;
  // The data file takes the machine's bits by the element's pins.
  if (machine->inputs != GetInCount() || machine->outputs != GetOutCount()) {
    ReportTranslatorError(subject + QStringLiteral(": число входов или выходов элемента не совпадает с машиной"));
    return;
  }
  block.Lines(machine->lines);
}

void TFSM::PictureKey(TPictureKey& key) const
{
  TElement::PictureKey(key);
  // Sets the key apart from that of a plain element with the same properties, whose picture lacks
  // the mark.
  key << "fsm-mark";
}

void TFSM::BuildPicture(TPictureBuilder& builder) const
{
  TElement::BuildPicture(builder);
  TPictureBitmap mark = builder.NewBitmap(X + 20, Y + 15, 18, 18);
  {
    // The inner block ends the painter before PaintSelection and the builder use the bitmap; a
    // bitmap can have only one active painter.
    TPicturePainter p(mark);
    const QColor green(0, 255, 0);
    p.setPen(green);
    p.setBrush(green);
    // The corner points are inclusive, so each circle is 5 by 5 pixels.
    p.drawEllipse(QRect(QPoint(2, 2), QPoint(6, 6)));
    p.drawEllipse(QRect(QPoint(3, 11), QPoint(7, 15)));
    p.drawEllipse(QRect(QPoint(11, 7), QPoint(15, 11)));
    p.drawLine(7, 5, 13, 7);
    p.drawLine(4, 10, 4, 6);
    p.drawLine(13, 12, 5, 16);
    // Without a brush the frame leaves the circles visible. At 17 by 17 its one-pixel outline
    // covers pixels 0 to 17, the full 18 of the bitmap.
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, 17, 17);
  }
  PaintSelection(mark, 0);
  builder.AddBitmap(mark);
}
