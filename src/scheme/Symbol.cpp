/*
 * Lets a whole scheme file act as a single element, with pins that stand for the connectors of the
 * scheme read from it. LoadSymbolFile rebuilds the pins from those connectors, while
 * LoadFromStream takes them from the saved record and reads the inner scheme last. ImportDrivers
 * and ResolveConnector carry signal data between the inner scheme and the document around it. The
 * application's services are reached through one shared pointer, which may be null.
 */
#include "scheme/Symbol.h"

#include "model/Driver.h"
#include "model/RecordFormat.h"
#include "platform/FormatError.h"
#include "platform/RecordIO.h"
#include "platform/WinPath.h"
#include "scheme/Scheme.h"
#include "settings/InitApp.h"

#include <QDir>
#include <QFileInfo>

using namespace Entitys;

namespace {
TSymbolServices* g_symbolServices = nullptr;
}

// Returns the previous services so that a caller can put them back; nothing is deleted here.
TSymbolServices* SetSymbolServices(TSymbolServices* services)
{
  TSymbolServices* previous = g_symbolServices;
  g_symbolServices = services;
  return previous;
}

TSymbolServices* SymbolServices()
{
  return g_symbolServices;
}

TSymbol::TSymbol(TEntityOwner* owner) : TElement(owner), m_inner(std::make_unique<TScheme>(nullptr))
{
  Height = 20;
  Width = 140;
  if (InitModule)
    LabelColor = InitModule->ElementNameColor;
  Name = QStringLiteral("Symbol");
  Type = QStringLiteral("sym");
  m_inner->ParentSymbol = this;
}

// Defined here because destroying the unique_ptr needs the complete TScheme, which the header only
// declares.
TSymbol::~TSymbol() = default;

bool TSymbol::ReadInner(const QString& path)
{
  m_inner->SetFileName(path);
  const TScheme::LoadResult result = m_inner->LoadFromFile();
  m_fileMissing = result == TScheme::LoadResult::Missing;
  return result != TScheme::LoadResult::Refused;
}

bool TSymbol::LoadSymbolFile(const QString& path)
{
  QString full = path;
  if (WinPath::folderOf(path).isEmpty() && !path.contains(QLatin1Char(':'))) {
    const QString projectDir = g_symbolServices ? g_symbolServices->ProjectDir() : QString();
    // The project folder is joined without adding a separator, so it must already end in one.
    // Without a project the current folder is used.
    full = projectDir.isEmpty() ? WinPath::absoluteIn(QDir::currentPath(), path) : projectDir + path;
  }
  bool read = false;
  Redraw([&] {
    while (!Pins.isEmpty())
      FreePin(Pins.takeLast());
    Height = 10;
    read = ReadInner(full);
    m_fileName = WinPath::fileName(path);

    // One pin per connector name, in the connectors' processing order; the
    // walk ends at the first name met again.
    QStringList used;
    int inputs = 0, outputs = 0;
    int direction = 2;
    for (TElement* c = m_inner->NextVarDriverInOrder(direction, true); c;
         c = m_inner->NextVarDriverInOrder(direction, false)) {
      if (used.contains(c->Name))
        break;
      used.append(c->Name);
      // Direction 3 gives the connector a pin on both sides. Two inputs and one output put the
      // left pins at heights 10 and 20 and the right one at 10, and Height becomes 2 · 10 + 10 =
      // 30.
      if (direction == 0 || direction == 3)
        AddPin(-10, 10 * inputs++ + 10, c->Name, 0, false);
      if (direction == 1 || direction == 3)
        AddPin(Width + 10, 10 * outputs++ + 10, c->Name, 1, false);
    }
    Height = qMax(inputs, outputs) * 10 + 10;
    InvalidatePicture();
  });
  return read;
}

bool TSymbol::Edit()
{
  if (!g_symbolServices)
    return false;
  const int choice = g_symbolServices->ChooseSymbolAction();
  const QString path = g_symbolServices->ProjectDir() + m_fileName;
  switch (choice) {
  case 0:
    Hide();
    LoadSymbolFile(path);
    Show();
    return true;
  case 1:
    g_symbolServices->OpenSchemeWindow(path);
    return true;
  case 2:
    return EditWith(TPropertyDialog::Element);
  default:
    return false;
  }
}

void TSymbol::SaveToStream(RecordWriter& out)
{
  out.writeU8(RecordFormat::KindSymbol);
  // The element block without the inner byte 3, the file name in the type
  // field.
  const QString type = Type;
  // The file name stands in Type only while the record is written; the element's own type must be
  // put back afterwards.
  Type = m_fileName;
  WriteElementRecord(out);
  Type = type;
  for (TInOut* pin = FirstPin(); pin; pin = NextPin())
    pin->SaveToStream(out);
}

void TSymbol::LoadFromStream(RecordReader& in)
{
  const ElementRecord r = ReadElementRecord(in);
  TEntity::SetY(r.Top);
  TEntity::SetX(r.Left);
  Name = r.Name;
  Type = QStringLiteral("sym");
  m_fileName = r.Type;
  Number = r.Number;
  // The counts are checked before the old pins are freed or new ones made, and the sum is taken in
  // 64 bits so that two large counts cannot wrap around.
  if (r.InCount < 0 || r.OutCount < 0 ||
      (qint64(r.InCount) + r.OutCount) * RecordFormat::kPinRecordSize > in.bytesLeft())
    throw FormatError(QStringLiteral("symbol pin counts do not fit the data"), in.pos());
  while (!Pins.isEmpty())
    FreePin(Pins.takeLast());
  if (r.InCount > 0)
    SetInCount(r.InCount);
  if (r.OutCount > 0)
    SetOutCount(r.OutCount);
  for (TInOut* pin = GetFirstPin(); pin; pin = GetNextPin())
    pin->LoadFromStream(in);
  if (GetInCount() != r.InCount || GetOutCount() != r.OutCount)
    throw FormatError(QStringLiteral("pin records change the symbol's pin directions"), in.pos());
  Mirrored = r.Mirrored;
  if (r.Pitch != PinPitch)
    TElement::SetPinPitch(r.Pitch);
  // The pins from the record stay whatever this read finds, and its result is not used; a missing
  // file shows in FileMissing.
  ReadInner(WinPath::absoluteIn(QDir::currentPath(), m_fileName));
}

void TSymbol::WriteTranslatorText(QStringList& list)
{
  list.append(Name);
  for (TInOut* pin = FirstPin(); pin; pin = NextPin())
    pin->WriteTranslatorText(list);
}

void TSymbol::ImportDrivers()
{
  auto* document = dynamic_cast<TScheme*>(Owner);
  if (!document)
    return;
  for (TElement* e = m_inner->FirstDriver(); e; e = m_inner->NextDriver()) {
    auto* inner = dynamic_cast<TDriver*>(e);
    if (!inner || inner->IsConnector())
      continue;
    auto* copy = document->Insert<TDriver>();
    copy->Name = inner->Name;
    copy->SetBitNumber(inner->GetBitNumber());
    copy->SetDriverName(inner->GetDriverName());
    copy->Type = inner->Type;
  }
}

// The connector's name is the key to the pin and is then overwritten, so a second call before the
// inner scheme is read again may look for another name. A connector without a pin of its name is
// left as it is.
void TSymbol::ResolveConnector(TElement* element)
{
  auto* connector = dynamic_cast<TDriver*>(element);
  if (!connector)
    return;
  TInOut* pin = nullptr;
  for (TInOut* candidate : Pins) {
    if (candidate->Name == connector->Name) {
      pin = candidate;
      break;
    }
  }
  if (!pin)
    return;
  QList<TInOut*> reached;
  pin->CollectConnectedPins(reached);
  if (reached.isEmpty()) {
    connector->Name = QStringLiteral("_null_in_");
    return;
  }
  TDriver* outer = nullptr;
  // The last driver reached wins. If pin CLK is wired to driver pin Osc, connector CLK becomes Osc
  // and takes over its driver name, comment and bit number; with no driver among the reached pins
  // it takes the pin's signal name.
  for (TInOut* other : reached) {
    if (auto* driver = dynamic_cast<TDriver*>(other->Parent))
      outer = driver;
  }
  if (outer) {
    connector->Name = outer->Name;
    connector->SetDriverName(outer->GetDriverName());
    connector->SetComment(outer->GetComment());
    connector->SetBitNumber(outer->GetBitNumber());
  } else {
    connector->Name = pin->Signal;
  }
}
