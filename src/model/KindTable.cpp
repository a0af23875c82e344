#include "model/ElementKind.h"

#include "model/CaseElements.h"
#include "model/LogicElements.h"
#include "model/RecordFormat.h"

#include <QString>

// The rows of the element kinds and their pin layouts. Positions are relative
// to the box's top-left corner: inputs at x = -10, outputs at x = Width + 10,
// y in steps of 10 times the pitch p; "~" below marks an inverted pin.
namespace Entitys {

namespace {

constexpr quint8 kIn = 0;
constexpr quint8 kOut = 1;

using enum TLoadStep;

template <class T> TElement* makeOf(TEntityOwner* owner, int)
{
  return new T(owner);
}

template <class T> TElement* makeWith(TEntityOwner* owner, int n)
{
  return new T(owner, n);
}

void addOutput(TKindElement& e, int y, const QString& name, bool inverse = false)
{
  e.AddPin(e.Width + 10, y, name, kOut, inverse);
}

void addInput(TKindElement& e, int y, const QString& name, bool inverse = false)
{
  e.AddPin(-10, y, name, kIn, inverse);
}

// Every pin deleted and the kind's layout made again at the new pitch.
void layAgain(TKindElement& e)
{
  e.ClearPins();
  e.Kind.layout(e, 0);
}

// The same, with as many outputs as it had.
void layAgainWithOutputs(TKindElement& e)
{
  const int outputs = e.GetOutCount();
  e.ClearPins();
  e.Kind.layout(e, outputs);
}

// The same, with its extra inputs beyond two.
void layAgainWithExtraInputs(TKindElement& e)
{
  const int extra = qMax(0, e.GetInCount() - 2);
  e.ClearPins();
  e.Kind.layout(e, extra);
}

void layAgainFitted(TKindElement& e)
{
  layAgainWithOutputs(e);
  e.FitHeight();
}

// AND, OR: "Out" out 10; "In" in 10.
void layoutGate(TKindElement& e, int)
{
  addOutput(e, 10, QStringLiteral("Out"));
  addInput(e, 10, QStringLiteral("In"));
  e.Height = 20;
}

// "Out" out 10; "In" in 10; "In" in 20.
void layoutXor(TKindElement& e, int)
{
  addOutput(e, 10, QStringLiteral("Out"));
  addInput(e, 10, QStringLiteral("In"));
  addInput(e, 20, QStringLiteral("In"));
  e.Height = 30;
}

// "S" in ~10; "R" in ~30; "Q" out 10; "Q" out ~30, at any pitch.
void layoutTrigger(TKindElement& e, int)
{
  addInput(e, 10, QStringLiteral("S"), true);
  addInput(e, 30, QStringLiteral("R"), true);
  addOutput(e, 10, QStringLiteral("Q"));
  addOutput(e, 30, QStringLiteral("Q"), true);
  e.Height = 40;
}

// The RS trigger's, its first inputs "D" and "C", not inverted.
void layoutDTrigger(TKindElement& e, int)
{
  layoutTrigger(e, 0);
  e.Pins[0]->Name = QStringLiteral("D");
  e.Pins[0]->Inverse = false;
  e.Pins[1]->Name = QStringLiteral("C");
  e.Pins[1]->Inverse = false;
}

// "Q" out 10p; "Q" out ~30p; "S" in ~10p; "D" in 30p; "C" in 50p; "R" in ~70p.
void layoutDRSTrigger(TKindElement& e, int)
{
  const int p = e.PinPitch;
  addOutput(e, 10 * p, QStringLiteral("Q"));
  addOutput(e, 30 * p, QStringLiteral("Q"), true);
  addInput(e, 10 * p, QStringLiteral("S"), true);
  addInput(e, 30 * p, QStringLiteral("D"));
  addInput(e, 50 * p, QStringLiteral("C"));
  addInput(e, 70 * p, QStringLiteral("R"), true);
  e.Height = 80 * p;
}

// Outputs and inputs "0" … "7" at 10p … 80p; "C" in 100p; "R" in ~110p.
void layoutD8Trigger(TKindElement& e, int)
{
  const int p = e.PinPitch;
  for (int i = 0; i < 8; ++i)
    addOutput(e, 10 * (i + 1) * p, QString::number(i));
  for (int i = 0; i < 8; ++i)
    addInput(e, 10 * (i + 1) * p, QString::number(i));
  addInput(e, 100 * p, QStringLiteral("C"));
  addInput(e, 110 * p, QStringLiteral("R"), true);
  e.Height = 120 * p;
}

// Inputs "0" … "7" at 10p … 80p; "S" in ~90p + 10; "R" in 100p + 10; "C" in 110p + 10.
void addD8RSCounterInputs(TKindElement& e)
{
  const int p = e.PinPitch;
  for (int i = 0; i < 8; ++i)
    addInput(e, 10 * (i + 1) * p, QString::number(i));
  addInput(e, 90 * p + 10, QStringLiteral("S"), true);
  addInput(e, 100 * p + 10, QStringLiteral("R"));
  addInput(e, 110 * p + 10, QStringLiteral("C"));
  e.Height = 120 * p + 10;
}

// Output "0" at 10, then the inputs.
void layoutD8RSCounter(TKindElement& e, int)
{
  addOutput(e, 10, QStringLiteral("0"));
  addD8RSCounterInputs(e);
}

// The outputs beyond the eleven inputs come back named "1", "2", ….
void againD8RSCounter(TKindElement& e)
{
  const int outputs = int(e.Pins.size()) - 11;
  e.ClearPins();
  for (int i = 0; i < outputs; ++i)
    addOutput(e, 10 * (i + 1) * e.PinPitch, QString::number(i + 1));
  addD8RSCounterInputs(e);
}

// "D>C" out 40p; "D=C" out 90p; "D<C" out 140p; "D0" … "D7" in 10p … 80p;
// "C0" … "C7" in 90p + 10 … 160p + 10.
void layoutByteCompare(TKindElement& e, int)
{
  const int p = e.PinPitch;
  addOutput(e, 40 * p, QStringLiteral("D>C"));
  addOutput(e, 90 * p, QStringLiteral("D=C"));
  addOutput(e, 140 * p, QStringLiteral("D<C"));
  for (int i = 0; i < 8; ++i)
    addInput(e, 10 * (i + 1) * p, QStringLiteral("D") + QString::number(i));
  for (int i = 0; i < 8; ++i)
    addInput(e, (10 * (i + 9)) * p + 10, QStringLiteral("C") + QString::number(i));
  e.Height = 160 * p + 20;
}

// "C" in 10; "R" in 20; "Out" out 10.
void layoutCounter(TKindElement& e, int)
{
  addInput(e, 10, QStringLiteral("C"));
  addInput(e, 20, QStringLiteral("R"));
  addOutput(e, 10, QStringLiteral("Out"));
  e.Height = 30;
}

// The pins named "C" or "R" come back as inputs from 20p on, the others as
// the outputs in their order ("Out" when they run out).
void againCounter(TKindElement& e)
{
  struct Remembered {
    QString name;
    bool inverse;
  };
  QList<Remembered> controls, others;
  const int outputs = e.GetOutCount();
  for (const TInOut* pin : e.Pins) {
    const bool control = pin->Name == QLatin1String("C") || pin->Name == QLatin1String("R");
    (control ? controls : others).append({pin->Name, pin->Inverse});
  }
  e.ClearPins();
  const int p = e.PinPitch;
  for (int k = 0; k < controls.size(); ++k)
    addInput(e, (k + 2) * 10 * p, controls[k].name, controls[k].inverse);
  for (int k = 0; k < outputs; ++k) {
    if (k < others.size())
      addOutput(e, (k + 1) * 10 * p, others[k].name, others[k].inverse);
    else
      addOutput(e, (k + 1) * 10 * p, QStringLiteral("Out"));
  }
  e.Height = outputs < 3 ? 20 * p + 10 : outputs * 10 * p + 10;
}

// n outputs "Out" at 10p, 20p, …; "C" in 10p; "R" in 20p; "A" in 30p.
void layoutReverCounter(TKindElement& e, int n)
{
  const int p = e.PinPitch;
  for (int k = 0; k < n; ++k)
    addOutput(e, (k + 1) * 10 * p, QStringLiteral("Out"));
  addInput(e, 10 * p, QStringLiteral("C"));
  addInput(e, 20 * p, QStringLiteral("R"));
  addInput(e, 30 * p, QStringLiteral("A"));
  e.FitHeight();
}

// Every pin beyond the three inputs comes back as an output.
void againReverCounter(TKindElement& e)
{
  const int outputs = int(e.Pins.size()) - 3;
  e.ClearPins();
  layoutReverCounter(e, outputs);
}

// "1", "2", "4", "8" in 10 … 40 by the input spacing; "Out" out 10 by the
// output spacing.
void layoutDecoder(TKindElement& e, int)
{
  const int weights[] = {1, 2, 4, 8};
  for (int i = 0; i < 4; ++i)
    addInput(e, 10 * (i + 1) * e.InPitch, QString::number(weights[i]));
  addOutput(e, 10 * e.OutPitch, QStringLiteral("Out"));
  e.Height = e.OutPitch > e.InPitch ? 10 * e.OutPitch + 10 : 40 * e.InPitch + 20;
}

// The pins beyond four come back as outputs "Out", before the inputs.
void againDecoder(TKindElement& e)
{
  const int outputs = qMax(0, int(e.Pins.size()) - 4);
  e.ClearPins();
  if (outputs > 0)
    e.SetOutCount(outputs);
  const int p = e.PinPitch;
  const int weights[] = {1, 2, 4, 8};
  for (int i = 0; i < 4; ++i)
    addInput(e, 10 * (i + 1) * p, QString::number(weights[i]));
  const int in = e.GetInCount(), out = e.GetOutCount();
  e.Height = out * p > in * p ? out * 10 * p + 10 : in * 10 * p + 20;
}

// "In" in 10p; "Reset" in 20p; "Out" out 10p.
void layoutTimer(TKindElement& e, int)
{
  const int p = e.PinPitch;
  addInput(e, 10 * p, QStringLiteral("In"));
  addInput(e, 20 * p, QStringLiteral("Reset"));
  addOutput(e, 10 * p, QStringLiteral("Out"));
  e.Height = 20 * p + 10;
}

// "In" in 10p; "Reset" in 20p; "Out" out 30p; n extra inputs "0", "1", … at
// (30 + 10i)p + 10.
void layoutPredTimer(TKindElement& e, int n)
{
  const int p = e.PinPitch;
  const int extra = qMax(0, n);
  addInput(e, 10 * p, QStringLiteral("In"));
  addInput(e, 20 * p, QStringLiteral("Reset"));
  addOutput(e, 30 * p, QStringLiteral("Out"));
  for (int i = 0; i < extra; ++i)
    addInput(e, (30 + 10 * i) * p + 10, QString::number(i));
  e.Height = (10 * extra + 20) * p + 20;
}

// "if" in 10, at any pitch.
void layoutGoto(TKindElement& e, int)
{
  addInput(e, 10, QStringLiteral("if"));
  e.Height = 30;
}

// Inputs "0" … "7" and n outputs "0", "1", … at (10i + 10)p.
void layoutCase(TKindElement& e, int n)
{
  const int p = e.PinPitch;
  for (int i = 0; i < 8; ++i)
    addInput(e, (10 * i + 10) * p, QString::number(i));
  for (int i = 0; i < n; ++i)
    addOutput(e, (10 * i + 10) * p, QString::number(i));
  e.FitHeight();
}

// The 8-input layout, then inputs "8" … "15" at (10i + 90)p.
void layoutCase16(TKindElement& e, int n)
{
  layoutCase(e, n);
  const int p = e.PinPitch;
  for (int i = 0; i < 8; ++i)
    addInput(e, (10 * i + 90) * p, QString::number(i + 8));
  e.Height = 160 * p + 10;
}

// "A1" … "A12" in 10p … 120p; "P3" in 130p + 10; "B1" … "B12" out 10p … 120p.
void layoutFilter(TKindElement& e, int)
{
  const int p = e.PinPitch;
  for (int i = 1; i <= 12; ++i)
    addInput(e, 10 * i * p, QStringLiteral("A") + QString::number(i));
  addInput(e, 130 * p + 10, QStringLiteral("P3"));
  for (int i = 1; i <= 12; ++i)
    addOutput(e, 10 * i * p, QStringLiteral("B") + QString::number(i));
  e.Width = 70;
  e.Height = 130 * p + 20;
}

}  // namespace

namespace Kinds {

using namespace RecordFormat;

// AND, OR and XOR are written as generic elements and read back as such (the
// clipboard still knows an XOR byte); a D trigger is written as an RS trigger.

const TElementKind And = {
    .record = KindElement, .name = "AND", .type = "and", .dialog = TPropertyDialog::Element,
    .writer = TWriterFamily::Generic, .layout = layoutGate, .make = makeOf<TAndElement>,
    .countUse = TCountUse::Inputs, .readBack = false, .insert = {"\"И\"", "AND", 1, 8, false}};

const TElementKind Or = {
    .record = KindElement, .name = "OR", .type = "or", .dialog = TPropertyDialog::Element,
    .writer = TWriterFamily::Generic, .layout = layoutGate, .make = makeOf<TOrElement>,
    .countUse = TCountUse::Inputs, .readBack = false, .insert = {"\"ИЛИ\"", "OR", 1, 8, false}};

const TElementKind Xor = {
    .record = KindElement, .name = "XOR", .type = "xor", .dialog = TPropertyDialog::ElementFixedPins,
    .writer = TWriterFamily::Xor, .layout = layoutXor, .make = makeOf<TXorElement>, .readBack = false,
    .clipboardByte = KindXor, .insert = {"\"Искл. ИЛИ\"", "XOR", 0, 1, false}};

const TElementKind Trigger = {
    .record = KindTrigger, .name = "TRIGGER", .type = "trigger", .dialog = TPropertyDialog::Trigger,
    .writer = TWriterFamily::Triggers, .load = {StoredPitch, Pins, Mirrored}, .layout = layoutTrigger,
    .relayout = TRelayout::PitchOnly, .make = makeOf<TTriggerElement>, .insert = {"\"Триггер\"", "Trigger", 0, 1, false}};

const TElementKind Timer = {
    .record = KindTimer, .name = "TIMER", .type = "timer", .dialog = TPropertyDialog::Timer,
    .writer = TWriterFamily::Timers, .load = {Pins, Mirrored, Extras, PitchKeepingPins}, .layout = layoutTimer,
    .relayout = TRelayout::Again, .again = layAgain, .make = makeOf<TTimerElement>, .insert = {"\"Таймер\"", "Timer", 0, 1, true}};

const TElementKind PredTimer = {
    .record = KindPredTimer, .name = "PREDTIMER", .type = "predtimer", .dialog = TPropertyDialog::PredTimer,
    .writer = TWriterFamily::Timers, .load = {Counts, Height, Pins, Mirrored, Extras, PitchKeepingPins},
    .layout = layoutPredTimer, .relayout = TRelayout::Again, .again = layAgainWithExtraInputs,
    .make = makeWith<TPredTimerElement>, .countUse = TCountUse::ExtraInputs, .fileCount = 1, .clipboardCount = 1,
    .insert = {"\"Таймер с предустановом\"", "PredTimer", 1, 8, true}};

const TElementKind DTrigger = {
    .record = KindTrigger, .name = "DTRIGGER", .type = "dtrigger", .dialog = TPropertyDialog::Trigger,
    .writer = TWriterFamily::Triggers, .load = {StoredPitch, Pins, Mirrored}, .layout = layoutDTrigger,
    .relayout = TRelayout::PitchOnly, .make = makeOf<TDTriggerElement>, .readBack = false,
    .clipboardByte = KindDTrigger, .insert = {"\"D Триггер\"", "DTrigger", 0, 1, false}};

const TElementKind Counter = {
    .record = KindCounter, .name = "COUNTER", .type = "cnt", .dialog = TPropertyDialog::ElementWithPins,
    .writer = TWriterFamily::Counters, .load = {Counts, Pins, Mirrored, PitchKeepingPins}, .layout = layoutCounter,
    .relayout = TRelayout::Again, .again = againCounter, .make = makeOf<TCounterElement>,
    .countUse = TCountUse::Outputs, .insert = {"\"Счетчик\"", "Counter", 2, 8, false}};

const TElementKind Decoder = {
    .record = KindDecoder, .name = "DECODER", .type = "dcd", .dialog = TPropertyDialog::ElementWithPins,
    .writer = TWriterFamily::Plain, .load = {Counts, Pins, Mirrored, PitchKeepingPins}, .layout = layoutDecoder,
    .relayout = TRelayout::Again, .again = againDecoder, .make = makeOf<TDecoderElement>,
    .countUse = TCountUse::Outputs, .insert = {"\"Дешифратор\"", "Decoder", 2, 10, false}};

const TElementKind DRSTrigger = {
    .record = KindDRSTrigger, .name = "DRSTRIGGER", .type = "drstrigger", .dialog = TPropertyDialog::Element,
    .writer = TWriterFamily::Triggers, .load = {Pitch, Height, Pins, Mirrored}, .layout = layoutDRSTrigger,
    .relayout = TRelayout::Again, .again = layAgain, .make = makeOf<TDRSTriggerElement>, .insert = {"\"D RS Триггер\"", "DRSTrigger", 0, 1, false}};

const TElementKind D8Trigger = {
    .record = KindD8Trigger, .name = "D8TRIGGER", .type = "d8trigger", .dialog = TPropertyDialog::ElementFixedPins,
    .writer = TWriterFamily::Plain, .load = {Pitch, Pins, Mirrored}, .layout = layoutD8Trigger,
    .relayout = TRelayout::Again, .again = layAgain, .make = makeOf<TD8TriggerElement>, .insert = {"\"Регистр\"", "Register", 0, 1, false}};

const TElementKind D8RSCounter = {
    .record = KindD8RSCounter, .name = "RSCOUNTER", .type = "d8rscnt", .dialog = TPropertyDialog::ElementWithPins,
    .writer = TWriterFamily::Counters, .load = {Counts, Height, StoredPitch, Pins, Mirrored},
    .layout = layoutD8RSCounter, .relayout = TRelayout::Again, .again = againD8RSCounter,
    .make = makeOf<TD8RSCounterElement>, .insert = {"\"D 8 RS Счетчик\"", "RSCounter", 0, 1, false}};

const TElementKind ByteCompare = {
    .record = KindByteCompare, .name = "BYTECOMPARE", .type = "cbyte", .dialog = TPropertyDialog::ElementFixedPins,
    .writer = TWriterFamily::Plain, .load = {Pitch, Counts, Height, Pins, Mirrored}, .layout = layoutByteCompare,
    .relayout = TRelayout::Again, .again = layAgain, .make = makeOf<TByteCompareElement>, .insert = {"\"Компаратор\"", "Comparing", 0, 1, false}};

const TElementKind Case = {
    .record = KindCase, .name = "CASEDec", .type = "cdec", .dialog = TPropertyDialog::Case8,
    .writer = TWriterFamily::Plain, .load = {Counts, Pins, Extras, Mirrored, PitchKeepingPins}, .layout = layoutCase,
    .relayout = TRelayout::Again, .again = layAgainWithOutputs, .make = makeWith<TCaseElement>,
    .countUse = TCountUse::MadeOutputs, .fileCount = 2, .clipboardCount = 2, .insert = {"\"Матрица8\"", "CASEDec", 2, 16, false}};

const TElementKind ReverCounter = {
    .record = KindReverCounter, .name = "RCOUNTER", .type = "rcnt", .dialog = TPropertyDialog::ElementWithPins,
    .writer = TWriterFamily::Counters, .load = {Counts, Pins, Mirrored, PitchKeepingPins},
    .layout = layoutReverCounter, .relayout = TRelayout::Again, .again = againReverCounter,
    .make = makeOf<TReverCounterElement>, .countUse = TCountUse::Outputs, .insert = {"\"Реверсивный счетчик\"", "RCounter", 2, 8, false}};

const TElementKind Case16 = {
    .record = KindCase16, .name = "CASE", .type = "cdec16", .dialog = TPropertyDialog::CaseTable,
    .writer = TWriterFamily::Plain, .load = {Counts, Pins, Extras, Mirrored, PitchKeepingPins},
    .layout = layoutCase16, .relayout = TRelayout::Again, .again = layAgainWithOutputs,
    .make = makeWith<TCase16Element>, .countUse = TCountUse::MadeOutputs, .fileCount = 1, .clipboardCount = 2,
    .insert = {"\"Матрица16\"", "CASE", 2, 16, false}};

const TElementKind CaseMask = {
    .record = KindCaseMask, .name = "CASEMask", .type = "cMask", .dialog = TPropertyDialog::CaseTableMasked,
    .writer = TWriterFamily::Plain, .load = {Counts, Pins, Extras, Mirrored, PitchKeepingPins},
    .layout = layoutCase16, .relayout = TRelayout::Again, .again = layAgainFitted,
    .make = makeWith<TCaseMaskElement>, .countUse = TCountUse::MadeOutputs, .fileCount = 1, .clipboardCount = 2,
    .insert = {"\"Маскированная матрица\"", "CASEMask", 2, 16, false}};

// Always six outputs.
const TElementKind CaseDiap = {
    .record = KindCaseDiap, .name = "CASEDiap", .type = "cDiap", .dialog = TPropertyDialog::CaseTable,
    .writer = TWriterFamily::Plain, .load = {Counts, Pins, Extras, Mirrored, PitchKeepingPins},
    .layout = layoutCase16, .relayout = TRelayout::Again, .again = layAgainFitted,
    .make = makeOf<TCaseDiapElement>, .insert = {"\"Матрица диапазонов\"", "CASEDiap", 0, 1, false}};

// The class lays out its channels.
const TElementKind Commutator = {
    .record = KindCommutator, .name = "Commut", .type = "commut", .dialog = TPropertyDialog::ElementWithPins,
    .writer = TWriterFamily::Plain, .load = {Counts, Pins, Mirrored, Pitch}, .make = makeOf<TCommutatorElement>,
    .countUse = TCountUse::Channels, .insert = {"\"Коммутатор\"", "Commutator", 1, 16, false}};

const TElementKind Filter = {
    .record = KindFilter, .name = "FILTER", .type = "filter", .dialog = TPropertyDialog::Element,
    .writer = TWriterFamily::Timers, .load = {Pins, Mirrored, PitchKeepingPins}, .layout = layoutFilter,
    .relayout = TRelayout::Again, .again = layAgain, .make = makeOf<TFilterElement>, .insert = {"\"Фильтр\"", "Filter", 0, 1, false}};

// Neither its pitch nor its mirror flag is read.
const TElementKind Goto = {
    .record = KindGoto, .name = "IfGoto", .type = "ifgoto", .dialog = TPropertyDialog::Goto,
    .writer = TWriterFamily::Own, .load = {FirstPin, Extras}, .layout = layoutGoto, .make = makeOf<TGotoElement>,
    .pitched = false, .insert = {"\"\"Переход\"", "Goto", 0, 1, false}};

}  // namespace Kinds

namespace {

const TElementKind* const kList[] = {
    &Kinds::And,         &Kinds::Or,         &Kinds::Xor,          &Kinds::Trigger,    &Kinds::Timer,
    &Kinds::PredTimer,   &Kinds::DTrigger,   &Kinds::Counter,      &Kinds::Decoder,    &Kinds::DRSTrigger,
    &Kinds::D8Trigger,   &Kinds::D8RSCounter, &Kinds::ByteCompare, &Kinds::Case,       &Kinds::ReverCounter,
    &Kinds::Case16,      &Kinds::CaseMask,   &Kinds::CaseDiap,     &Kinds::Commutator, &Kinds::Filter,
    &Kinds::Goto,
};
static_assert(std::size(kList) == kElementKindCount);

}  // namespace

std::span<const TElementKind* const> ElementKindList()
{
  return kList;
}

const TElementKind* FindReadKind(quint8 byte, bool clipboard)
{
  for (const TElementKind* kind : kList) {
    if (kind->readBack && kind->record == byte)
      return kind;
    if (clipboard && kind->clipboardByte != 0 && kind->clipboardByte == byte)
      return kind;
  }
  return nullptr;
}

const TElementKind* FindKindByType(const QString& type)
{
  for (const TElementKind* kind : kList) {
    if (type == QLatin1String(kind->type))
      return kind;
  }
  return nullptr;
}

}  // namespace Entitys
