#include "model/LogicElements.h"

#include "model/ElementBlock.h"
#include "model/PicturePainter.h"
#include "model/RecordFormat.h"
#include "model/TranslatorServices.h"
#include "platform/FormatError.h"
#include "platform/RecordIO.h"
#include "settings/InitApp.h"

#include <QImage>
#include <QPainter>

namespace Entitys {

namespace {

constexpr quint8 kIn = 0;
constexpr quint8 kOut = 1;

int cycleSetting()
{
  return InitModule ? InitModule->SafeTimerMultiple() : 50;
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared steps

TElement::ElementRecord TKindElement::ReadElementPart(RecordReader& in)
{
  const qint64 at = in.pos();
  if (in.readU8() != RecordFormat::KindElement)
    throw FormatError(QStringLiteral("element part without its kind byte 3"), at);
  return ReadElementRecord(in);
}

void TKindElement::ReadPinRecords(RecordReader& in)
{
  in.require(qint64(Pins.size()) * RecordFormat::kPinRecordSize);
  const int inputs = GetInCount(), outputs = GetOutCount();
  for (TInOut* pin : Pins)
    pin->LoadFromStream(in);
  CheckPinDirections(in, inputs, outputs);
}

void TKindElement::CheckPinDirections(const RecordReader& in, int inputs, int outputs) const
{
  // The writer stores the counts of inputs and outputs, and the reader makes
  // its pins from them: pin records that change those counts would make the
  // next read of the file take a different number of pin records.
  if (GetInCount() != inputs || GetOutCount() != outputs)
    throw FormatError(QStringLiteral("pin records change the element's pin directions"), in.pos());
}

void TKindElement::SetSideCounts(RecordReader& in, int inCount, int outCount)
{
  if (inCount < 0 || outCount < 0 ||
      (qint64(inCount) + outCount) * RecordFormat::kPinRecordSize > in.bytesLeft())
    throw FormatError(QStringLiteral("pin counts %1/%2 do not fit the data").arg(inCount).arg(outCount), in.pos());
  // SetInCount(0) would keep the pins of that side; the record says there
  // are none, so they go.
  for (int i = int(Pins.size()) - 1; i >= 0; --i) {
    const quint8 d = Pins[i]->Direction;
    if ((d == kIn && inCount == 0) || (d == kOut && outCount == 0))
      FreePin(Pins.takeAt(i));
  }
  if (inCount > 0)
    SetInCount(inCount);
  if (outCount > 0)
    SetOutCount(outCount);
}

void TKindElement::ClearPins()
{
  while (!Pins.isEmpty())
    FreePin(Pins.takeLast());
}

void TKindElement::FitHeight()
{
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
  if (pitch == 0)
    pitch = 1;
  if (pitch == PinPitch)
    return;
  const PinAttributes attributes = SavePinAttributes();
  SetPinPitch(pitch);
  RestorePinAttributes(attributes);
}

void TKindElement::WriteCounterBlock(QStringList& list)
{
  TElementBlock block(*this, list);
  block.Header(Name + QLatin1Char(' ') + Type);
  for (TInOut* pin : Pins) {
    const QStringList lines = PinLines(*pin);
    if (!lines.isEmpty() && lines.first().contains(QStringLiteral("_null_out_")))
      block.AddNullOr(*pin, lines);
    else if (lines.size() < 2)
      block.Lines(lines);
    else
      block.AddVarOr(*pin, lines);
  }
  block.Finish();
}

void TKindElement::WritePlainBlock(QStringList& list, bool checkType, const QString& header)
{
  if (checkType) {
    AuxText.clear();
    if (ReportMissingType(*this))
      return;
  }
  TElementBlock block(*this, list);
  block.Header(header);
  for (TInOut* pin : Pins) {
    const QStringList lines = PinLines(*pin);
    if (lines.size() < 2)
      block.Lines(lines);
    else
      block.AddVarOr(*pin, lines);
  }
  block.Finish();
}

void TKindElement::WriteTimerBlock(QStringList& list, int periods)
{
  AuxText.clear();
  if (ReportMissingType(*this))
    return;
  TElementBlock block(*this, list);
  block.Header(Name + QLatin1Char(' ') + Type + QLatin1Char(' ') + QString::number(periods));
  for (TInOut* pin : Pins) {
    const QStringList lines = PinLines(*pin);
    if (lines.size() < 2 || pin->Direction != kIn)
      block.Lines(lines);
    else
      block.AddVarOr(*pin, lines);
  }
  block.Finish();
}

// ---------------------------------------------------------------------------
// AND, OR, XOR

TAndElement::TAndElement(TEntityOwner* owner) : TElement(owner)
{
  Name = QStringLiteral("AND");
  Type = QStringLiteral("and");
  AddPin(Width + 10, 10, QStringLiteral("Out"), kOut, false);
  AddPin(-10, 10, QStringLiteral("In"), kIn, false);
  Height = 20;
}

TOrElement::TOrElement(TEntityOwner* owner) : TElement(owner)
{
  Name = QStringLiteral("OR");
  Type = QStringLiteral("or");
  AddPin(Width + 10, 10, QStringLiteral("Out"), kOut, false);
  AddPin(-10, 10, QStringLiteral("In"), kIn, false);
  Height = 20;
}

TXorElement::TXorElement(TEntityOwner* owner) : TKindElement(owner)
{
  Name = QStringLiteral("XOR");
  Type = QStringLiteral("xor");
  AddPin(Width + 10, 10, QStringLiteral("Out"), kOut, false);
  AddPin(-10, 10, QStringLiteral("In"), kIn, false);
  AddPin(-10, 20, QStringLiteral("In"), kIn, false);
  Height = 30;
}

bool TXorElement::Edit()
{
  return EditWith(TPropertyDialog::ElementFixedPins);
}

void TXorElement::WriteTranslatorText(QStringList& list)
{
  WritePlainBlock(list, true, Name + QLatin1Char(' ') + Type + QLatin1Char(' '));
}

// ---------------------------------------------------------------------------
// 8-bit trigger

TD8TriggerElement::TD8TriggerElement(TEntityOwner* owner) : TKindElement(owner)
{
  Name = QStringLiteral("D8TRIGGER");
  Type = QStringLiteral("d8trigger");
  Layout();
}

void TD8TriggerElement::Layout()
{
  const int p = PinPitch;
  for (int i = 0; i < 8; ++i)
    AddPin(Width + 10, 10 * (i + 1) * p, QString::number(i), kOut, false);
  for (int i = 0; i < 8; ++i)
    AddPin(-10, 10 * (i + 1) * p, QString::number(i), kIn, false);
  AddPin(-10, 100 * p, QStringLiteral("C"), kIn, false);
  AddPin(-10, 110 * p, QStringLiteral("R"), kIn, true);
  Height = 120 * p;
}

bool TD8TriggerElement::Edit()
{
  return EditWith(TPropertyDialog::ElementFixedPins);
}

void TD8TriggerElement::SetPinPitch(int pitch)
{
  if (pitch == PinPitch)
    return;
  Redraw([&] {
    PinPitch = pitch;
    ClearPins();
    Layout();
  });
}

void TD8TriggerElement::LoadFromStream(RecordReader& in)
{
  const ElementRecord r = ReadElementPart(in);
  TEntity::SetY(r.Top);
  TEntity::SetX(r.Left);
  Width = r.Width;
  Height = r.Height;
  Name = r.Name;
  Number = r.Number;
  Type = r.Type;
  SetPinPitch(r.Pitch);
  ReadPinRecords(in);
  Mirrored = r.Mirrored;
}

void TD8TriggerElement::SaveToStream(RecordWriter& out)
{
  out.writeU8(RecordFormat::KindD8Trigger);
  TElement::SaveToStream(out);
}

void TD8TriggerElement::WriteTranslatorText(QStringList& list)
{
  WritePlainBlock(list, false, Name + QLatin1Char(' ') + Type);
}

// ---------------------------------------------------------------------------
// 8-bit counter

TD8RSCounterElement::TD8RSCounterElement(TEntityOwner* owner) : TKindElement(owner)
{
  Name = QStringLiteral("RSCOUNTER");
  Type = QStringLiteral("d8rscnt");
  AddPin(Width + 10, 10, QStringLiteral("0"), kOut, false);
  AddInputs();
}

void TD8RSCounterElement::AddInputs()
{
  const int p = PinPitch;
  for (int i = 0; i < 8; ++i)
    AddPin(-10, 10 * (i + 1) * p, QString::number(i), kIn, false);
  AddPin(-10, 90 * p + 10, QStringLiteral("S"), kIn, true);
  AddPin(-10, 100 * p + 10, QStringLiteral("R"), kIn, false);
  AddPin(-10, 110 * p + 10, QStringLiteral("C"), kIn, false);
  Height = 120 * p + 10;
}

bool TD8RSCounterElement::Edit()
{
  return EditWith(TPropertyDialog::ElementWithPins);
}

void TD8RSCounterElement::SetPinPitch(int pitch)
{
  if (pitch == PinPitch)
    return;
  Redraw([&] {
    PinPitch = pitch;
    const int outputs = int(Pins.size()) - 11;
    ClearPins();
    for (int i = 0; i < outputs; ++i)
      AddPin(Width + 10, 10 * (i + 1) * pitch, QString::number(i + 1), kOut, false);
    AddInputs();
  });
}

void TD8RSCounterElement::LoadFromStream(RecordReader& in)
{
  const ElementRecord r = ReadElementPart(in);
  TEntity::SetY(r.Top);
  TEntity::SetX(r.Left);
  Width = r.Width;
  Height = r.Height;
  Name = r.Name;
  Number = r.Number;
  Type = r.Type;
  SetSideCounts(in, r.InCount, r.OutCount);
  Height = r.Height;
  PinPitch = r.Pitch;
  ReadPinRecords(in);
  Mirrored = r.Mirrored;
}

void TD8RSCounterElement::SaveToStream(RecordWriter& out)
{
  out.writeU8(RecordFormat::KindD8RSCounter);
  TElement::SaveToStream(out);
}

void TD8RSCounterElement::WriteTranslatorText(QStringList& list)
{
  WriteCounterBlock(list);
}

// ---------------------------------------------------------------------------
// Byte comparator

TByteCompareElement::TByteCompareElement(TEntityOwner* owner) : TKindElement(owner)
{
  Name = QStringLiteral("BYTECOMPARE");
  Type = QStringLiteral("cbyte");
  Layout();
}

void TByteCompareElement::Layout()
{
  const int p = PinPitch;
  AddPin(Width + 10, 40 * p, QStringLiteral("D>C"), kOut, false);
  AddPin(Width + 10, 90 * p, QStringLiteral("D=C"), kOut, false);
  AddPin(Width + 10, 140 * p, QStringLiteral("D<C"), kOut, false);
  for (int i = 0; i < 8; ++i)
    AddPin(-10, 10 * (i + 1) * p, QStringLiteral("D") + QString::number(i), kIn, false);
  for (int i = 0; i < 8; ++i)
    AddPin(-10, (10 * (i + 9)) * p + 10, QStringLiteral("C") + QString::number(i), kIn, false);
  Height = 160 * p + 20;
}

bool TByteCompareElement::Edit()
{
  return EditWith(TPropertyDialog::ElementFixedPins);
}

void TByteCompareElement::SetPinPitch(int pitch)
{
  if (pitch == PinPitch)
    return;
  Redraw([&] {
    PinPitch = pitch;
    ClearPins();
    Layout();
  });
}

void TByteCompareElement::LoadFromStream(RecordReader& in)
{
  const ElementRecord r = ReadElementPart(in);
  TEntity::SetY(r.Top);
  TEntity::SetX(r.Left);
  Width = r.Width;
  Name = r.Name;
  Number = r.Number;
  Type = r.Type;
  SetPinPitch(r.Pitch);
  SetSideCounts(in, r.InCount, r.OutCount);
  Height = r.Height;
  ReadPinRecords(in);
  Mirrored = r.Mirrored;
}

void TByteCompareElement::SaveToStream(RecordWriter& out)
{
  out.writeU8(RecordFormat::KindByteCompare);
  TElement::SaveToStream(out);
}

void TByteCompareElement::WriteTranslatorText(QStringList& list)
{
  WritePlainBlock(list, false, Name + QLatin1Char(' ') + Type);
}

// ---------------------------------------------------------------------------
// Counter

TCounterElement::TCounterElement(TEntityOwner* owner) : TKindElement(owner)
{
  Name = QStringLiteral("COUNTER");
  Type = QStringLiteral("cnt");
  AddPin(-10, 10, QStringLiteral("C"), kIn, false);
  AddPin(-10, 20, QStringLiteral("R"), kIn, false);
  AddPin(Width + 10, 10, QStringLiteral("Out"), kOut, false);
  Height = 30;
}

bool TCounterElement::Edit()
{
  return EditWith(TPropertyDialog::ElementWithPins);
}

void TCounterElement::SetPinPitch(int pitch)
{
  if (pitch == PinPitch)
    return;
  Redraw([&] {
    PinPitch = pitch;
    struct Remembered {
      QString name;
      bool inverse;
    };
    QList<Remembered> controls, others;
    const int outputs = GetOutCount();
    for (const TInOut* pin : Pins) {
      const bool control = pin->Name == QLatin1String("C") || pin->Name == QLatin1String("R");
      (control ? controls : others).append({pin->Name, pin->Inverse});
    }
    ClearPins();
    for (int k = 0; k < controls.size(); ++k)
      AddPin(-10, (k + 2) * 10 * pitch, controls[k].name, kIn, controls[k].inverse);
    for (int k = 0; k < outputs; ++k) {
      if (k < others.size())
        AddPin(Width + 10, (k + 1) * 10 * pitch, others[k].name, kOut, others[k].inverse);
      else
        AddPin(Width + 10, (k + 1) * 10 * pitch, QStringLiteral("Out"), kOut, false);
    }
    Height = outputs < 3 ? 20 * pitch + 10 : outputs * 10 * pitch + 10;
  });
}

void TCounterElement::LoadFromStream(RecordReader& in)
{
  const ElementRecord r = ReadElementPart(in);
  TEntity::SetY(r.Top);
  TEntity::SetX(r.Left);
  Width = r.Width;
  Height = r.Height;
  Name = r.Name;
  Number = r.Number;
  Type = r.Type;
  SetSideCounts(in, r.InCount, r.OutCount);
  ReadPinRecords(in);
  Mirrored = r.Mirrored;
  ApplyStoredPitch(r.Pitch);
}

void TCounterElement::SaveToStream(RecordWriter& out)
{
  out.writeU8(RecordFormat::KindCounter);
  TElement::SaveToStream(out);
}

void TCounterElement::WriteTranslatorText(QStringList& list)
{
  WriteCounterBlock(list);
}

// ---------------------------------------------------------------------------
// Reversible counter

TReverCounterElement::TReverCounterElement(TEntityOwner* owner) : TKindElement(owner)
{
  Name = QStringLiteral("RCOUNTER");
  Type = QStringLiteral("rcnt");
  AddPin(-10, 10, QStringLiteral("C"), kIn, false);
  AddPin(-10, 20, QStringLiteral("R"), kIn, false);
  AddPin(-10, 30, QStringLiteral("A"), kIn, false);
  Height = 40;
}

bool TReverCounterElement::Edit()
{
  return EditWith(TPropertyDialog::ElementWithPins);
}

void TReverCounterElement::SetPinPitch(int pitch)
{
  if (pitch == PinPitch)
    return;
  Redraw([&] {
    PinPitch = pitch;
    const int outputs = int(Pins.size()) - 3;
    ClearPins();
    for (int k = 0; k < outputs; ++k)
      AddPin(Width + 10, (k + 1) * 10 * pitch, QStringLiteral("Out"), kOut, false);
    AddPin(-10, 10 * pitch, QStringLiteral("C"), kIn, false);
    AddPin(-10, 20 * pitch, QStringLiteral("R"), kIn, false);
    AddPin(-10, 30 * pitch, QStringLiteral("A"), kIn, false);
    FitHeight();
  });
}

void TReverCounterElement::LoadFromStream(RecordReader& in)
{
  const ElementRecord r = ReadElementPart(in);
  TEntity::SetY(r.Top);
  TEntity::SetX(r.Left);
  Width = r.Width;
  Height = r.Height;
  Name = r.Name;
  Number = r.Number;
  Type = r.Type;
  SetSideCounts(in, r.InCount, r.OutCount);
  ReadPinRecords(in);
  Mirrored = r.Mirrored;
  ApplyStoredPitch(r.Pitch);
}

void TReverCounterElement::SaveToStream(RecordWriter& out)
{
  out.writeU8(RecordFormat::KindReverCounter);
  TElement::SaveToStream(out);
}

void TReverCounterElement::WriteTranslatorText(QStringList& list)
{
  WriteCounterBlock(list);
}

// ---------------------------------------------------------------------------
// Decoder

TDecoderElement::TDecoderElement(TEntityOwner* owner) : TKindElement(owner)
{
  Name = QStringLiteral("DECODER");
  Type = QStringLiteral("dcd");
  const int weights[] = {1, 2, 4, 8};
  for (int i = 0; i < 4; ++i)
    AddPin(-10, 10 * (i + 1) * InPitch, QString::number(weights[i]), kIn, false);
  AddPin(Width + 10, 10 * OutPitch, QStringLiteral("Out"), kOut, false);
  Height = OutPitch > InPitch ? 10 * OutPitch + 10 : 40 * InPitch + 20;
}

bool TDecoderElement::Edit()
{
  return EditWith(TPropertyDialog::ElementWithPins);
}

void TDecoderElement::SetPinPitch(int pitch)
{
  if (pitch == PinPitch)
    return;
  Redraw([&] {
    PinPitch = pitch;
    const int outputs = qMax(0, int(Pins.size()) - 4);
    ClearPins();
    if (outputs > 0)
      SetOutCount(outputs);
    const int weights[] = {1, 2, 4, 8};
    for (int i = 0; i < 4; ++i)
      AddPin(-10, 10 * (i + 1) * pitch, QString::number(weights[i]), kIn, false);
    const int in = GetInCount(), out = GetOutCount();
    Height = out * pitch > in * pitch ? out * 10 * pitch + 10 : in * 10 * pitch + 20;
  });
}

void TDecoderElement::LoadFromStream(RecordReader& in)
{
  const ElementRecord r = ReadElementPart(in);
  TEntity::SetY(r.Top);
  TEntity::SetX(r.Left);
  Width = r.Width;
  Height = r.Height;
  Name = r.Name;
  Number = r.Number;
  Type = r.Type;
  SetSideCounts(in, r.InCount, r.OutCount);
  ReadPinRecords(in);
  Mirrored = r.Mirrored;
  ApplyStoredPitch(r.Pitch);
}

void TDecoderElement::SaveToStream(RecordWriter& out)
{
  out.writeU8(RecordFormat::KindDecoder);
  TElement::SaveToStream(out);
}

void TDecoderElement::WriteTranslatorText(QStringList& list)
{
  WritePlainBlock(list, false, Name + QLatin1Char(' ') + Type);
}

// ---------------------------------------------------------------------------
// Timers

void TTimerBase::SetTime(qint32 ms)
{
  Redraw([&] {
    Time = ms;
    InvalidatePicture();
  });
}

int TTimerBase::PeriodCount(qint32 timeMs, int cycleMs)
{
  if (cycleMs <= 0)
    cycleMs = 1;
  if (cycleMs > timeMs)
    return 1;
  return int((qint64(timeMs) + cycleMs / 2) / cycleMs);
}

int TTimerBase::PeriodCount() const
{
  return PeriodCount(Time, cycleSetting());
}

QString TTimerBase::LabelText() const
{
  return QString::number(qint64(PeriodCount()) * cycleSetting()) + QStringLiteral("ms.");
}

void TTimerBase::WriteTranslatorText(QStringList& list)
{
  WriteTimerBlock(list, PeriodCount());
}

void TTimerBase::PictureKey(TPictureKey& key) const
{
  TKindElement::PictureKey(key);
  key << "timer" << LabelText() << int(InitModule ? InitModule->TimerAttrColor : 0);
}

void TTimerBase::BuildPicture(TPictureBuilder& builder) const
{
  TKindElement::BuildPicture(builder);
  const QString label = LabelText();
  const int w = qMax(1, TextWidth(label)), h = qMax(1, TextHeight(label));
  TPictureBitmap bitmap = builder.NewBitmap(GetX(), GetY() + Height + 2, w, h);
  TPicturePainter painter(bitmap);
  painter.setFont(PictureFont());
  if (Moving) {
    painter.setPen(Qt::white);
    painter.drawRect(1, 1, w - 2, h - 2);
  } else {
    painter.setPen(toQColor(InitModule ? InitModule->TimerAttrColor : 0));
    painter.drawText(QRect(0, 0, w, h), Qt::AlignLeft | Qt::AlignTop, label);
  }
  painter.end();
  builder.AddBitmap(bitmap);
}

void TTimerBase::PaintTo(TCanvas* canvas)
{
  TKindElement::PaintTo(canvas);
  if (!canvas)
    return;
  const QString label = LabelText();
  QImage bitmap(qMax(1, TextWidth(label)), qMax(1, TextHeight(label)), QImage::Format_RGB32);
  bitmap.fill(Qt::white);
  QPainter painter(&bitmap);
  painter.setFont(PictureFont());
  painter.setPen(Qt::black);
  painter.drawText(bitmap.rect(), Qt::AlignLeft | Qt::AlignTop, label);
  painter.end();
  canvas->DrawImage(bitmap, GetX(), GetY() + Height + 2);
}

TTimerElement::TTimerElement(TEntityOwner* owner) : TTimerBase(owner)
{
  Name = QStringLiteral("TIMER");
  Type = QStringLiteral("timer");
  Layout();
}

void TTimerElement::Layout()
{
  const int p = PinPitch;
  AddPin(-10, 10 * p, QStringLiteral("In"), kIn, false);
  AddPin(-10, 20 * p, QStringLiteral("Reset"), kIn, false);
  AddPin(Width + 10, 10 * p, QStringLiteral("Out"), kOut, false);
  Height = 20 * p + 10;
}

bool TTimerElement::Edit()
{
  return EditWith(TPropertyDialog::Timer);
}

void TTimerElement::SetPinPitch(int pitch)
{
  if (pitch == PinPitch)
    return;
  Redraw([&] {
    PinPitch = pitch;
    ClearPins();
    Layout();
  });
}

void TTimerElement::LoadFromStream(RecordReader& in)
{
  const ElementRecord r = ReadElementPart(in);
  TEntity::SetY(r.Top);
  TEntity::SetX(r.Left);
  Width = r.Width;
  Height = r.Height;
  Name = r.Name;
  Number = r.Number;
  Type = r.Type;
  Mirrored = r.Mirrored;
  ReadPinRecords(in);
  Time = in.readI32();
  Moving = false;
  ApplyStoredPitch(r.Pitch);
}

void TTimerElement::SaveToStream(RecordWriter& out)
{
  out.writeU8(RecordFormat::KindTimer);
  TElement::SaveToStream(out);
  out.writeI32(Time);
}

TPredTimerElement::TPredTimerElement(TEntityOwner* owner, int extraInputs) : TTimerBase(owner)
{
  Name = QStringLiteral("PREDTIMER");
  Type = QStringLiteral("predtimer");
  Layout(qMax(0, extraInputs));
}

void TPredTimerElement::Layout(int extraInputs)
{
  const int p = PinPitch;
  AddPin(-10, 10 * p, QStringLiteral("In"), kIn, false);
  AddPin(-10, 20 * p, QStringLiteral("Reset"), kIn, false);
  AddPin(Width + 10, 30 * p, QStringLiteral("Out"), kOut, false);
  for (int i = 0; i < extraInputs; ++i)
    AddPin(-10, (30 + 10 * i) * p + 10, QString::number(i), kIn, false);
  Height = (10 * extraInputs + 20) * p + 20;
}

bool TPredTimerElement::Edit()
{
  return EditWith(TPropertyDialog::PredTimer);
}

void TPredTimerElement::SetPinPitch(int pitch)
{
  if (pitch == PinPitch)
    return;
  Redraw([&] {
    const int extra = qMax(0, GetInCount() - 2);
    PinPitch = pitch;
    ClearPins();
    Layout(extra);
    Height = GetInCount() * 10 * pitch + 20;
  });
}

void TPredTimerElement::LoadFromStream(RecordReader& in)
{
  const ElementRecord r = ReadElementPart(in);
  TEntity::SetY(r.Top);
  TEntity::SetX(r.Left);
  Width = r.Width;
  Height = r.Height;
  Name = r.Name;
  Number = r.Number;
  Type = r.Type;
  Mirrored = r.Mirrored;
  SetSideCounts(in, r.InCount, r.OutCount);
  Height = r.Height;
  ReadPinRecords(in);
  Time = in.readI32();
  Moving = false;
  ApplyStoredPitch(r.Pitch);
}

void TPredTimerElement::SaveToStream(RecordWriter& out)
{
  out.writeU8(RecordFormat::KindPredTimer);
  TElement::SaveToStream(out);
  out.writeI32(Time);
}

// ---------------------------------------------------------------------------
// Triggers

TTriggerElement::TTriggerElement(TEntityOwner* owner) : TKindElement(owner)
{
  Name = QStringLiteral("TRIGGER");
  Type = QStringLiteral("trigger");
  AddPin(-10, 10, QStringLiteral("S"), kIn, true);
  AddPin(-10, 30, QStringLiteral("R"), kIn, true);
  AddPin(Width + 10, 10, QStringLiteral("Q"), kOut, false);
  AddPin(Width + 10, 30, QStringLiteral("Q"), kOut, true);
  Height = 40;
}

bool TTriggerElement::Edit()
{
  return EditWith(TPropertyDialog::Trigger);
}

void TTriggerElement::SetPinPitch(int pitch)
{
  // The pins stay where they are.
  PinPitch = pitch;
}

void TTriggerElement::LoadFromStream(RecordReader& in)
{
  const ElementRecord r = ReadElementPart(in);
  TEntity::SetY(r.Top);
  TEntity::SetX(r.Left);
  Width = r.Width;
  PinPitch = r.Pitch;
  Height = r.Height;
  Name = r.Name;
  Number = r.Number;
  Type = r.Type;
  ReadPinRecords(in);
  Mirrored = r.Mirrored;
}

void TTriggerElement::SaveToStream(RecordWriter& out)
{
  out.writeU8(RecordFormat::KindTrigger);
  TElement::SaveToStream(out);
}

void TTriggerElement::WriteTranslatorText(QStringList& list)
{
  WritePlainBlock(list, true, Name + QLatin1Char(' ') + Type);
}

TDTriggerElement::TDTriggerElement(TEntityOwner* owner) : TTriggerElement(owner)
{
  Name = QStringLiteral("DTRIGGER");
  Type = QStringLiteral("dtrigger");
  Pins[0]->Name = QStringLiteral("D");
  Pins[0]->Inverse = false;
  Pins[1]->Name = QStringLiteral("C");
  Pins[1]->Inverse = false;
}

TDRSTriggerElement::TDRSTriggerElement(TEntityOwner* owner) : TKindElement(owner)
{
  Name = QStringLiteral("DRSTRIGGER");
  Type = QStringLiteral("drstrigger");
  Layout();
}

void TDRSTriggerElement::Layout()
{
  const int p = PinPitch;
  AddPin(Width + 10, 10 * p, QStringLiteral("Q"), kOut, false);
  AddPin(Width + 10, 30 * p, QStringLiteral("Q"), kOut, true);
  AddPin(-10, 10 * p, QStringLiteral("S"), kIn, true);
  AddPin(-10, 30 * p, QStringLiteral("D"), kIn, false);
  AddPin(-10, 50 * p, QStringLiteral("C"), kIn, false);
  AddPin(-10, 70 * p, QStringLiteral("R"), kIn, true);
  Height = 80 * p;
}

void TDRSTriggerElement::SetPinPitch(int pitch)
{
  if (pitch == PinPitch)
    return;
  Redraw([&] {
    PinPitch = pitch;
    ClearPins();
    Layout();
  });
}

void TDRSTriggerElement::LoadFromStream(RecordReader& in)
{
  const ElementRecord r = ReadElementPart(in);
  TEntity::SetY(r.Top);
  TEntity::SetX(r.Left);
  SetPinPitch(r.Pitch);
  Width = r.Width;
  Height = r.Height;
  Name = r.Name;
  Number = r.Number;
  Type = r.Type;
  ReadPinRecords(in);
  Mirrored = r.Mirrored;
}

void TDRSTriggerElement::SaveToStream(RecordWriter& out)
{
  out.writeU8(RecordFormat::KindDRSTrigger);
  TElement::SaveToStream(out);
}

void TDRSTriggerElement::WriteTranslatorText(QStringList& list)
{
  WritePlainBlock(list, true, Name + QLatin1Char(' ') + Type);
}

// ---------------------------------------------------------------------------
// Jump

TGotoElement::TGotoElement(TEntityOwner* owner) : TKindElement(owner)
{
  Name = QStringLiteral("IfGoto");
  Type = QStringLiteral("ifgoto");
  AddPin(-10, 10, QStringLiteral("if"), kIn, false);
  Height = 30;
}

bool TGotoElement::Edit()
{
  return EditWith(TPropertyDialog::Goto);
}

void TGotoElement::LoadFromStream(RecordReader& in)
{
  const ElementRecord r = ReadElementPart(in);
  TEntity::SetY(r.Top);
  TEntity::SetX(r.Left);
  Width = r.Width;
  Height = r.Height;
  Name = r.Name;
  Number = r.Number;
  Type = r.Type;
  // One input and nothing else, whatever the record says.
  while (Pins.size() > 1)
    FreePin(Pins.takeLast());
  if (Pins.isEmpty())
    AddPin(-10, 10, QStringLiteral("if"), kIn, false);
  Pins.first()->LoadFromStream(in);
  CheckPinDirections(in, 1, 0);
  const qint64 block = in.pos();
  in.require(RecordFormat::kGotoBlockSize);
  TargetScheme = in.readShortString(RecordFormat::kGotoNameCapacity);
  TargetElement = in.readShortString(RecordFormat::kGotoNameCapacity);
  in.seek(block + RecordFormat::kGotoToElement);
  ToElement = in.readI32() != 0;
  in.seek(block + RecordFormat::kGotoBlockSize);
}

void TGotoElement::SaveToStream(RecordWriter& out)
{
  out.writeU8(RecordFormat::KindGoto);
  TElement::SaveToStream(out);
  const qint64 block = out.pos();
  out.writeShortString(TargetScheme, RecordFormat::kGotoNameCapacity);
  out.writeShortString(TargetElement, RecordFormat::kGotoNameCapacity);
  out.padTo(block + RecordFormat::kGotoToElement);
  out.writeI32(ToElement ? 1 : 0);
  out.padTo(block + RecordFormat::kGotoBlockSize);
}

void TGotoElement::WriteTranslatorText(QStringList& list)
{
  TEntityDocument* document = GetDocument();
  if (!document)
    return;
  AuxText.clear();
  if (!ToElement)
    TargetElement.clear();
  int counter = 0;
  const QString schemeFile = document->GetFileName();
  bool resolved = false;
  if (TTranslatorServices* services = TranslatorServices())
    resolved = services->ResolveGotoTarget(schemeFile, TargetScheme, counter, Name, TargetElement) == 0;
  if (!resolved || TargetElement.isEmpty()) {
    // The controller would jump nowhere: the translation must not pass.
    ReportTranslatorError(QStringLiteral("В элементе ") + Name + QStringLiteral(" схемы ") + schemeFile +
                          QStringLiteral(" переход на неизвестный элемент ") + TargetElement +
                          QStringLiteral(" схемы ") + TargetScheme);
  }
  list.append(Name + QLatin1Char(' ') + Type + QStringLiteral("    ") + TargetElement + QStringLiteral("    ") +
              QString::number(counter));
  if (!Pins.isEmpty()) {
    const QStringList lines = PinLines(*Pins.first());
    if (!lines.isEmpty())
      list.append(lines.first());
  }
  list.append(QString());
}

}  // namespace Entitys
