#include "model/CaseElements.h"

#include "model/ElementBlock.h"
#include "platform/FormatError.h"
#include "platform/RecordIO.h"

namespace Entitys {

namespace {

constexpr quint8 kIn = 0;
constexpr quint8 kOut = 1;

}  // namespace

// ---------------------------------------------------------------------------
// CASE kinds

TCaseElement::TCaseElement(TEntityOwner* owner, int outputs)
    : TCaseElement(owner, outputs, "CASEDec", "cdec")
{
  LayoutBase(outputs);
}

TCaseElement::TCaseElement(TEntityOwner* owner, int, const char* name, const char* type)
    : TKindElement(owner), m_options(std::make_unique<TOptionsList>())
{
  Name = QString::fromLatin1(name);
  Type = QString::fromLatin1(type);
}

void TCaseElement::LayoutBase(int outputs)
{
  const int p = PinPitch;
  for (int i = 0; i < 8; ++i)
    AddPin(-10, (10 * i + 10) * p, QString::number(i), kIn, false);
  for (int i = 0; i < outputs; ++i)
    AddPin(Width + 10, (10 * i + 10) * p, QString::number(i), kOut, false);
  FitHeight();
}

void TCaseElement::AddHighInputs()
{
  const int p = PinPitch;
  for (int i = 0; i < 8; ++i)
    AddPin(-10, (10 * i + 90) * p, QString::number(i + 8), kIn, false);
}

bool TCaseElement::Edit()
{
  return EditWith(TPropertyDialog::Case8);
}

void TCaseElement::SetPinPitch(int pitch)
{
  if (pitch == PinPitch)
    return;
  Redraw([&] {
    PinPitch = pitch;
    const int outputs = GetOutCount();
    ClearPins();
    LayoutBase(outputs);
  });
}

void TCaseElement::LoadTables(RecordReader& in)
{
  m_options->LoadFromStream(in);
}

void TCaseElement::SaveTables(RecordWriter& out)
{
  m_options->SaveToStream(out);
}

void TCaseElement::WriteTableLines(QStringList& lines) const
{
  m_options->WriteTranslatorText(lines, WritesDefault());
}

void TCaseElement::LoadFromStream(RecordReader& in)
{
  const ElementRecord r = ReadElementPart(in);
  TEntity::SetY(r.Top);
  TEntity::SetX(r.Left);
  Width = r.Width;
  Height = r.Height;
  Name = r.Name;
  Type = r.Type;
  Number = r.Number;
  SetSideCounts(in, r.InCount, r.OutCount);
  ReadPinRecords(in);
  LoadTables(in);
  Mirrored = r.Mirrored;
  ApplyStoredPitch(r.Pitch);
}

void TCaseElement::SaveToStream(RecordWriter& out)
{
  out.writeU8(KindByte());
  TElement::SaveToStream(out);
  SaveTables(out);
}

void TCaseElement::WriteTranslatorText(QStringList& list)
{
  TElementBlock block(*this, list);
  block.Header(Name + QLatin1Char(' ') + Type);
  QStringList table;
  WriteTableLines(table);
  block.Lines(table);
  for (TInOut* pin : Pins) {
    const QStringList lines = PinLines(*pin);
    if (lines.size() >= 2)
      block.AddVarOr(*pin, lines);
    else
      block.Lines(lines);
  }
  block.Finish();
}

TCase16Element::TCase16Element(TEntityOwner* owner, int outputs)
    : TCase16Element(owner, outputs, "CASE", "cdec16")
{
}

TCase16Element::TCase16Element(TEntityOwner* owner, int outputs, const char* name, const char* type)
    : TCaseElement(owner, outputs, name, type)
{
  LayoutBase(outputs);
  AddHighInputs();
  Height = 160 * PinPitch + 10;
}

bool TCase16Element::Edit()
{
  return EditWith(TPropertyDialog::CaseTable);
}

void TCase16Element::SetPinPitch(int pitch)
{
  if (pitch == PinPitch)
    return;
  Redraw([&] {
    PinPitch = pitch;
    const int outputs = GetOutCount();
    ClearPins();
    LayoutBase(outputs);
    AddHighInputs();
    if (FixedHeight())
      Height = 160 * pitch + 10;
    else
      FitHeight();
  });
}

TCaseMaskElement::TCaseMaskElement(TEntityOwner* owner, int outputs)
    : TCase16Element(owner, outputs, "CASEMask", "cMask"), m_masks(std::make_unique<TOptionsMaskList>())
{
}

bool TCaseMaskElement::Edit()
{
  return EditWith(TPropertyDialog::CaseTableMasked);
}

void TCaseMaskElement::LoadTables(RecordReader& in)
{
  m_masks->LoadFromStream(in);
  TCase16Element::LoadTables(in);
}

void TCaseMaskElement::SaveTables(RecordWriter& out)
{
  m_masks->SaveToStream(out);
  TCase16Element::SaveTables(out);
}

void TCaseMaskElement::WriteTableLines(QStringList& lines) const
{
  m_masks->WriteTranslatorText(lines, Options().GetCount());
  TCase16Element::WriteTableLines(lines);
}

TCaseDiapElement::TCaseDiapElement(TEntityOwner* owner, int) : TCase16Element(owner, 6, "CASEDiap", "cDiap") {}

bool TCaseDiapElement::Edit()
{
  return EditWith(TPropertyDialog::CaseTable);
}

// ---------------------------------------------------------------------------
// Commutator

TCommutatorElement::TCommutatorElement(TEntityOwner* owner) : TKindElement(owner)
{
  Name = QStringLiteral("Commut");
  Type = QStringLiteral("commut");
  SetChannels(8);
}

void TCommutatorElement::SetChannels(int n)
{
  const int k = qMax(1, (n - 1) / 2);
  const int p = PinPitch;
  Redraw([&] {
    for (int i = int(Pins.size()) - 1; i >= 0; --i) {
      if (Pins[i]->Direction == kIn)
        FreePin(Pins.takeAt(i));
    }
    for (int j = 1; j <= k; ++j)
      AddPin(-10, (10 * (j - 1) + 10) * p, QStringLiteral("a") + QString::number(j), kIn, false);
    for (int j = 1; j <= k; ++j)
      AddPin(-10, (10 * (k + j - 1) + 10) * p + 10, QStringLiteral("b") + QString::number(j), kIn, false);
    AddPin(-10, (20 * k + 10) * p + 20, QStringLiteral("упр"), kIn, false);
    for (int i = int(Pins.size()) - 1; i >= 0; --i) {
      if (Pins[i]->Direction == kOut)
        FreePin(Pins.takeAt(i));
    }
    for (int j = 1; j <= k; ++j)
      AddPin(Width + 10, 10 * j * p, QString::number(j), kOut, false);
    Height = (2 * k + 1) * p * 10 + 30;
  });
}

bool TCommutatorElement::Edit()
{
  return EditWith(TPropertyDialog::ElementWithPins);
}

void TCommutatorElement::LoadFromStream(RecordReader& in)
{
  const ElementRecord r = ReadElementPart(in);
  TEntity::SetY(r.Top);
  TEntity::SetX(r.Left);
  Width = r.Width;
  Height = r.Height;
  Name = r.Name;
  Type = r.Type;
  Number = r.Number;
  // K channels take 3K + 1 pin records.
  const qint64 channels = qMax(1, (r.InCount - 1) / 2);
  if (r.InCount < 0 || (3 * channels + 1) * RecordFormat::kPinRecordSize > in.bytesLeft())
    throw FormatError(QStringLiteral("commutator of %1 inputs does not fit the data").arg(r.InCount), in.pos());
  SetChannels(r.InCount);
  ReadPinRecords(in);
  Mirrored = r.Mirrored;
  SetPinPitch(r.Pitch == 0 ? 1 : r.Pitch);
}

void TCommutatorElement::SaveToStream(RecordWriter& out)
{
  out.writeU8(RecordFormat::KindCommutator);
  TElement::SaveToStream(out);
}

void TCommutatorElement::WriteTranslatorText(QStringList& list)
{
  TElementBlock block(*this, list);
  block.Header(Name + QLatin1Char(' ') + Type);
  for (TInOut* pin : Pins) {
    const QStringList lines = PinLines(*pin);
    if (lines.size() >= 2)
      block.AddVarOr(*pin, lines);
    else
      block.Lines(lines);
  }
  block.Finish();
}

// ---------------------------------------------------------------------------
// Filter

TFilterElement::TFilterElement(TEntityOwner* owner) : TKindElement(owner)
{
  Name = QStringLiteral("FILTER");
  Type = QStringLiteral("filter");
  Layout();
}

void TFilterElement::Layout()
{
  const int p = PinPitch;
  for (int i = 1; i <= 12; ++i)
    AddPin(-10, 10 * i * p, QStringLiteral("A") + QString::number(i), kIn, false);
  AddPin(-10, 130 * p + 10, QStringLiteral("P3"), kIn, false);
  for (int i = 1; i <= 12; ++i)
    AddPin(Width + 10, 10 * i * p, QStringLiteral("B") + QString::number(i), kOut, false);
  Width = 70;
  Height = 130 * p + 20;
}

void TFilterElement::SetPinPitch(int pitch)
{
  if (pitch == PinPitch)
    return;
  Redraw([&] {
    PinPitch = pitch;
    ClearPins();
    Layout();
  });
}

void TFilterElement::LoadFromStream(RecordReader& in)
{
  const ElementRecord r = ReadElementPart(in);
  TEntity::SetY(r.Top);
  TEntity::SetX(r.Left);
  Width = r.Width;
  Height = r.Height;
  Name = r.Name;
  Type = r.Type;
  Number = r.Number;
  ReadPinRecords(in);
  Mirrored = r.Mirrored;
  ApplyStoredPitch(r.Pitch);
}

void TFilterElement::SaveToStream(RecordWriter& out)
{
  out.writeU8(RecordFormat::KindFilter);
  TElement::SaveToStream(out);
}

void TFilterElement::WriteTranslatorText(QStringList& list)
{
  AuxText.clear();
  if (ReportMissingType(*this))
    return;
  TElementBlock block(*this, list);
  block.Header(Name + QLatin1Char(' ') + Type);
  for (TInOut* pin : Pins) {
    const QStringList lines = PinLines(*pin);
    if (pin->Direction == kIn && lines.size() >= 2)
      block.AddVarOr(*pin, lines);
    else
      block.Lines(lines);
  }
  block.Finish();
}

}  // namespace Entitys
