/*
 * Gives elements described by a TElementKind row their shared behaviour, with the row's fields
 * choosing among the branches here. Loading reads the common element part first and then runs the
 * row's load steps in order, each taking its bytes from the same stream, so pins have to exist
 * before their records are read. A pitch change may delete the pins and lay them out again, which
 * is why names and inversions are saved around it when the pitch comes from a record. The
 * translator text goes through an element block: header, table lines, then the pins in list order.
 */
#include "model/LogicElements.h"

#include "model/ElementBlock.h"
#include "model/RecordFormat.h"
#include "platform/FormatError.h"
#include "platform/RecordIO.h"

namespace Entitys {

namespace {

constexpr quint8 kIn = 0;
constexpr quint8 kOut = 1;

bool checksType(TWriterFamily family)
{
  return family == TWriterFamily::Triggers || family == TWriterFamily::Xor || family == TWriterFamily::Timers;
}

}  // namespace

TKindElement::TKindElement(TEntityOwner* owner, const TElementKind& kind, int n) : TElement(owner), Kind(kind)
{
  Name = QString::fromLatin1(kind.name);
  Type = QString::fromLatin1(kind.type);
  // A row without a layout gets no pins here. The meaning of n belongs to the layout: layoutCase
  // takes it as a number of outputs, layoutPredTimer as a number of extra inputs.
  if (kind.layout)
    kind.layout(*this, n);
}

bool TKindElement::Edit()
{
  return EditWith(Kind.dialog);
}

// ---------------------------------------------------------------------------
// Records

void TKindElement::SaveToStream(RecordWriter& out)
{
  // The gates are generic element records: TElement writes their byte 3.
  if (Kind.record != RecordFormat::KindElement)
    out.writeU8(Kind.record);
  TElement::SaveToStream(out);
  SaveExtras(out);
}

// The leading kind byte must already be consumed. For kinds other than the generic one, the next
// byte is the 3 that TElement wrote at the start of the nested element part.
void TKindElement::LoadFromStream(RecordReader& in)
{
  if (Kind.record == RecordFormat::KindElement) {
    TElement::LoadFromStream(in);
    return;
  }
  const ElementRecord r = ReadElementPart(in);
  TEntity::SetY(r.Top);
  TEntity::SetX(r.Left);
  Width = r.Width;
  Height = r.Height;
  Name = r.Name;
  Number = r.Number;
  Type = r.Type;
  // Order matters: Counter runs Counts to make its pins, Pins to fill one record into each, and
  // only then PitchKeepingPins, which moves them without losing what was read.
  for (const TLoadStep step : Kind.load) {
    switch (step) {
    case TLoadStep::End:
      return;
    case TLoadStep::Pitch:
      SetPinPitch(r.Pitch);
      break;
    case TLoadStep::StoredPitch:
      PinPitch = r.Pitch;
      break;
    case TLoadStep::Counts:
      SetPinCounts(in, r);
      break;
    // An earlier step may have replaced the height, as layoutDRSTrigger does with 80 times the
    // pitch, so this puts the stored one back.
    case TLoadStep::Height:
      Height = r.Height;
      break;
    case TLoadStep::Pins:
      ReadPinRecords(in);
      break;
    case TLoadStep::FirstPin:
      ReadFirstPinOnly(in);
      break;
    case TLoadStep::Mirrored:
      Mirrored = r.Mirrored;
      break;
    case TLoadStep::Extras:
      LoadExtras(in);
      break;
    case TLoadStep::PitchKeepingPins:
      ApplyStoredPitch(r.Pitch);
      break;
    }
  }
}

TElement::ElementRecord TKindElement::ReadElementPart(RecordReader& in)
{
  // Taken before the read, so that the error gives the position of the wrong byte and not the one
  // after it.
  const qint64 at = in.pos();
  if (in.readU8() != RecordFormat::KindElement)
    throw FormatError(QStringLiteral("element part without its kind byte 3"), at);
  return ReadElementRecord(in);
}

void TKindElement::ReadPinRecords(RecordReader& in)
{
  // One record is read for each pin the element has now, so the total is asked for before the
  // first pin is changed.
  in.require(qint64(Pins.size()) * RecordFormat::kPinRecordSize);
  const int inputs = GetInCount(), outputs = GetOutCount();
  for (TInOut* pin : Pins)
    pin->LoadFromStream(in);
  CheckPinDirections(in, inputs, outputs);
}

void TKindElement::ReadFirstPinOnly(RecordReader& in)
{
  // One input and nothing else, whatever the record says.
  while (Pins.size() > 1)
    FreePin(Pins.takeLast());
  if (Pins.isEmpty()) {
    // The layout sets a height of its own, 30 for layoutGoto, which would replace the one just
    // loaded.
    const int height = Height;
    Kind.layout(*this, 0);
    Height = height;
  }
  Pins.first()->LoadFromStream(in);
  CheckPinDirections(in, 1, 0);
}

void TKindElement::CheckPinDirections(const RecordReader& in, int inputs, int outputs) const
{
  // The writer stores the counts of inputs and outputs, and the reader makes
  // its pins from them: pin records that change those counts would make the
  // next read of the file take a different number of pin records.
  if (GetInCount() != inputs || GetOutCount() != outputs)
    throw FormatError(QStringLiteral("pin records change the element's pin directions"), in.pos());
}

void TKindElement::SetPinCounts(RecordReader& in, const ElementRecord& r)
{
  SetSideCounts(in, r.InCount, r.OutCount);
}

void TKindElement::SetSideCounts(RecordReader& in, int inCount, int outCount)
{
  // Widening to 64 bits keeps the sum of two large counts from overflowing before it is compared
  // with the bytes left.
  if (inCount < 0 || outCount < 0 ||
      (qint64(inCount) + outCount) * RecordFormat::kPinRecordSize > in.bytesLeft())
    throw FormatError(QStringLiteral("pin counts %1/%2 do not fit the data").arg(inCount).arg(outCount), in.pos());
  // SetInCount(0) would keep the pins of that side; the record says there
  // are none, so they go.
  for (int i = int(Pins.size()) - 1; i >= 0; --i) {
    // Walking from the end keeps the remaining indexes valid after takeAt closes the gap.
    const quint8 d = Pins[i]->Direction;
    if ((d == kIn && inCount == 0) || (d == kOut && outCount == 0))
      FreePin(Pins.takeAt(i));
  }
  if (inCount > 0)
    SetInCount(inCount);
  if (outCount > 0)
    SetOutCount(outCount);
}

// ---------------------------------------------------------------------------
// Pin layout

void TKindElement::SetPinPitch(int pitch)
{
  // PitchOnly suits layouts with fixed positions, such as layoutTrigger with pins at 10 and 30
  // whatever the pitch. Again rebuilds the pins through the row's own function.
  switch (Kind.relayout) {
  case TRelayout::Sides:
    TElement::SetPinPitch(pitch);
    return;
  case TRelayout::PitchOnly:
    PinPitch = pitch;
    return;
  case TRelayout::Again:
    if (pitch == PinPitch)
      return;
    // PinPitch has to change before the rebuild, since the layouts compute their positions from
    // it.
    Redraw([&] {
      PinPitch = pitch;
      Kind.again(*this);
    });
    return;
  }
}

void TKindElement::ClearPins()
{
  while (!Pins.isEmpty())
    FreePin(Pins.takeLast());
}

void TKindElement::FitHeight()
{
  // The side with more pins decides: 3 inputs and 5 outputs at pitch 2 give 5 * 2 * 10 + 10 = 110.
  Height = qMax(GetInCount(), GetOutCount()) * PinPitch * 10 + 10;
}

TKindElement::PinAttributes TKindElement::SavePinAttributes() const
{
  PinAttributes a;
  for (const TInOut* pin : Pins) {
    if (pin->Direction == kIn)
      a.inputs.append({pin->Name, pin->Inverse});
    else if (pin->Direction == kOut)
      a.outputs.append({pin->Name, pin->Inverse});
  }
  return a;
}

// Matches pins by their order within each side, not by list index, because a rebuild may put the
// sides in another order: againDecoder adds outputs before inputs. Pins beyond the saved ones keep
// the names the layout gave them.
void TKindElement::RestorePinAttributes(const PinAttributes& a)
{
  int i = 0, o = 0;
  for (TInOut* pin : Pins) {
    const QPair<QString, bool>* saved = nullptr;
    if (pin->Direction == kIn && i < a.inputs.size())
      saved = &a.inputs[i++];
    else if (pin->Direction == kOut && o < a.outputs.size())
      saved = &a.outputs[o++];
    if (saved) {
      pin->Name = saved->first;
      pin->Inverse = saved->second;
    }
  }
  InvalidatePicture();
}

void TKindElement::ApplyStoredPitch(int pitch)
{
  // A stored pitch of 0 counts as 1, as positions multiplied by 0 would put the pins on top of
  // each other.
  if (pitch == 0)
    pitch = 1;
  if (pitch == PinPitch)
    return;
  // By now the pins carry names from the file, and a rebuild would replace them with the layout's
  // defaults, such as "Out".
  const PinAttributes attributes = SavePinAttributes();
  SetPinPitch(pitch);
  RestorePinAttributes(attributes);
}

// ---------------------------------------------------------------------------
// Element-list block

QString TKindElement::HeaderText() const
{
  const QString header = Name + QLatin1Char(' ') + Type;
  return Kind.writer == TWriterFamily::Xor ? header + QLatin1Char(' ') : header;
}

void TKindElement::WriteTranslatorText(QStringList& list)
{
  const TWriterFamily family = Kind.writer;
  if (family == TWriterFamily::Generic) {
    TElement::WriteTranslatorText(list);
    return;
  }
  // For these families a reported missing type ends the call before a block is opened, so the list
  // gets no header.
  if (checksType(family)) {
    AuxText.clear();
    if (ReportMissingType(*this))
      return;
  }
  TElementBlock block(*this, list);
  block.Header(HeaderText());
  QStringList table;
  WriteTableLines(table);
  block.Lines(table);
  for (TInOut* pin : Pins) {
    const QStringList lines = PinLines(*pin);
    // Order of the tests matters: a counter pin with the "_null_out_" mark goes to AddNullOr even
    // when it has a single line. Otherwise fewer than two lines need no joining, and timer pins
    // that are not inputs are written as they are.
    if (family == TWriterFamily::Counters && !lines.isEmpty() && lines.first().contains(QStringLiteral("_null_out_")))
      block.AddNullOr(*pin, lines);
    else if (lines.size() < 2 || (family == TWriterFamily::Timers && pin->Direction != kIn))
      block.Lines(lines);
    else
      block.AddVarOr(*pin, lines);
  }
  block.Finish();
}

}  // namespace Entitys
