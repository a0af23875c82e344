/*
 * Pins down the text blocks that logic elements write for the translator. A block is a header with
 * the element's name and keyword, then table lines for some kinds, the pin lines and an empty
 * line. Where a pin joined to several signals needs a variable, a helper "or" block ties it to
 * them, before the element's block for an input and after it for an output. Wiring puts signals on
 * pins, WriteTranslatorText appends to the given list, and AuxText then holds the variables'
 * names. Error messages reach the tests through a services object that must be installed before
 * the write.
 */
#include "model/CaseElements.h"
#include "model/LogicElements.h"
#include "model/TranslatorServices.h"
#include "settings/InitApp.h"
#include "support/FakeDriverPin.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Entitys;

namespace {

// Collects error texts in place of the services installed before it and puts those back when it
// ends, so such objects must be destroyed in the reverse order of their creation.
class RecordingServices : public TTranslatorServices
{
public:
  RecordingServices() { m_previous = SetTranslatorServices(this); }
  ~RecordingServices() override { SetTranslatorServices(m_previous); }
  void AddError(const QString& text) override { errors.append(text); }
  int ResolveGotoTarget(const QString&, const QString&, int&, const QString&, QString&) override { return 0; }
  QStringList errors;

private:
  TTranslatorServices* m_previous;
};

// Wires pins to driver pins of the given signals through one junction.
class Wiring
{
public:
  // Attaches the pin and one new driver pin per name to a shared junction; an empty list leaves
  // the pin alone on its junction.
  void Connect(TInOut* pin, const QStringList& names)
  {
    auto* junction = new TEPoint(nullptr);
    junction->AttachPin(pin);
    for (const QString& signal : names) {
      m_drivers.emplace_back(std::make_unique<FakeDriverPin>(signal));
      junction->AttachPin(m_drivers.back()->Pins.first());
    }
  }

private:
  // Held by pointer so that a driver keeps its address when the vector grows, since its pin is
  // attached to a junction. The tests declare the Wiring ahead of the elements, so the elements
  // are destroyed first.
  std::vector<std::unique_ptr<FakeDriverPin>> m_drivers;
};

QString field(const QString& name)
{
  // Pads the name to 15 columns after the '%' and does not cut longer ones: "X1" gets 13 spaces.
  // The caller adds the blank and the direction.
  return QLatin1Char('%') + name.leftJustified(15);
}

}  // namespace

TEST(ElementLines, AndWithNetUnconnectedInputAndDriverPin)
{
  Wiring wiring;
  TAndElement a1(nullptr);
  a1.Name = QStringLiteral("A1");
  a1.SetInCount(2);
  a1.GetInput(0)->Signal = QStringLiteral("_var3");
  // An open pin's suffix runs against its flag: Inverse set on this open input gives plain "in ",
  // while open pins left alone in other tests give "inverse".
  a1.GetInput(1)->Inverse = true;
  wiring.Connect(a1.GetOutput(0), {QStringLiteral("Y1")});
  QStringList lines;
  a1.WriteTranslatorText(lines);
  // Pins in list order: the output comes first.
  EXPECT_EQ(lines, QStringList({QStringLiteral("A1 and"), QStringLiteral("%Y1") + QString(14, ' ') + QStringLiteral("out "),
                                QStringLiteral("%_var3") + QString(11, ' ') + QStringLiteral("in "),
                                QStringLiteral("%_null_in_       in ")}));
}

TEST(ElementLines, PinLinesOfUnconnectedAndMultiplyWiredPins)
{
  Wiring wiring;
  TAndElement e(nullptr);
  e.Name = QStringLiteral("E");
  // An "and" input joined to two signals writes a line for each with the same suffix, and needs no
  // variable.
  wiring.Connect(e.GetInput(0), {QStringLiteral("X1"), QStringLiteral("X2")});
  e.GetInput(0)->Inverse = true;
  QStringList lines;
  e.WriteTranslatorText(lines);
  EXPECT_EQ(lines, QStringList({QStringLiteral("E and"), QStringLiteral("%_null_out_      out inverse"),
                                field(QStringLiteral("X1")) + QStringLiteral(" in inverse"),
                                field(QStringLiteral("X2")) + QStringLiteral(" in inverse")}));
}

TEST(ElementLines, ElementWithoutKeywordWritesNothingAndCountsAnError)
{
  RecordingServices services;
  TElement e(nullptr);
  e.Name = QStringLiteral("E1");
  TFilterElement f(nullptr);
  f.Name = QStringLiteral("F1");
  f.Type.clear();
  TTimerElement t(nullptr);
  t.Type.clear();
  QStringList lines;
  e.WriteTranslatorText(lines);
  f.WriteTranslatorText(lines);
  t.WriteTranslatorText(lines);
  EXPECT_TRUE(lines.isEmpty());
  EXPECT_EQ(services.errors, QStringList({QStringLiteral("Элемент E1не имеет типа."), QStringLiteral("Элемент F1не имеет типа."),
                                          QStringLiteral("Элемент TIMERне имеет типа.")}));
}

TEST(ElementLines, CounterWithAuxiliaryOrElements)
{
  Wiring wiring;
  TCounterElement ct(nullptr);
  ct.Name = QStringLiteral("CT1");
  // Two signals on one counter input need a variable. Helper names add a running number to the
  // element's name: "CT1" and 0 give _CT10_VarOr and _varCT10, then 1 gives _CT11_NullOr and
  // _varCT11 for the open output.
  wiring.Connect(ct.Pins[0], {QStringLiteral("X1"), QStringLiteral("X2")});
  QStringList lines;
  ct.WriteTranslatorText(lines);
  EXPECT_EQ(lines, QStringList({
                       QStringLiteral("_CT10_VarOr or"),
                       field(QStringLiteral("X1")) + QStringLiteral(" in "),
                       field(QStringLiteral("X2")) + QStringLiteral(" in "),
                       field(QStringLiteral("_varCT10")) + QStringLiteral(" out "),
                       QString(),
                       QStringLiteral("CT1 cnt"),
                       field(QStringLiteral("_varCT10")) + QStringLiteral(" in "),
                       QStringLiteral("%_null_in_       in inverse"),
                       field(QStringLiteral("_varCT11")) + QStringLiteral(" out "),
                       QString(),
                       QStringLiteral("_CT11_NullOr or"),
                       QStringLiteral("%_null_out_      out inverse"),
                       field(QStringLiteral("_varCT11")) + QStringLiteral(" in "),
                       QString(),
                   }));
  EXPECT_EQ(ct.AuxText, QStringLiteral("_varCT10;_varCT11;"));
  // The counter restarts for every write.
  QStringList again;
  ct.WriteTranslatorText(again);
  EXPECT_EQ(again, lines);
  EXPECT_EQ(ct.AuxText, QStringLiteral("_varCT10;_varCT11;"));
}

TEST(ElementLines, HeadersOfTheFamilies)
{
  TInitModule settings(nullptr, QString());
  // The pointer is global, so it is set back to null at the end, before settings leaves scope.
  InitModule = &settings;
  settings.TimerMultiple = 50;
  TXorElement x(nullptr);
  x.Name = QStringLiteral("X1");
  TTriggerElement tr(nullptr);
  tr.Name = QStringLiteral("TR1");
  TTimerElement t(nullptr);
  t.Name = QStringLiteral("T1");
  t.SetTime(120);
  QStringList lines;
  x.WriteTranslatorText(lines);
  EXPECT_EQ(lines.first(), QStringLiteral("X1 xor "));
  lines.clear();
  tr.WriteTranslatorText(lines);
  EXPECT_EQ(lines.first(), QStringLiteral("TR1 trigger"));
  lines.clear();
  t.WriteTranslatorText(lines);
  // The header carries the time divided by TimerMultiple: 120 / 50 = 2.4 gives 2, and 125 / 50 =
  // 2.5 below gives 3, so a half goes up.
  EXPECT_EQ(lines.first(), QStringLiteral("T1 timer 2"));
  t.SetTime(125);
  lines.clear();
  t.WriteTranslatorText(lines);
  EXPECT_EQ(lines.first(), QStringLiteral("T1 timer 3"));
  EXPECT_EQ(lines.last(), QString());
  InitModule = nullptr;
}

TEST(ElementLines, OutputsToSeveralSignalsByFamily)
{
  Wiring wiring;
  TTimerElement t(nullptr);
  t.Name = QStringLiteral("T1");
  // A timer output writes its two signals directly in its own block, so no helper or variable
  // appears.
  wiring.Connect(t.GetOutput(0), {QStringLiteral("Y1"), QStringLiteral("Y2")});
  QStringList lines;
  t.WriteTranslatorText(lines);
  EXPECT_EQ(lines.size(), 1 + 2 + 2 + 1);  // header, two inputs, both output lines, empty
  EXPECT_TRUE(t.AuxText.isEmpty());

  TTriggerElement tr(nullptr);
  tr.Name = QStringLiteral("TR");
  wiring.Connect(tr.GetOutput(0), {QStringLiteral("Y3"), QStringLiteral("Y4")});
  // The line already in the list checks that the element appends and counts positions from its own
  // header: index 1 is the header, 2 to 5 the pins, 6 the empty line and 7 the helper.
  lines = QStringList{QStringLiteral("before")};
  tr.WriteTranslatorText(lines);
  EXPECT_EQ(lines[1], QStringLiteral("TR trigger"));
  EXPECT_EQ(lines[4], field(QStringLiteral("_varTR0")) + QStringLiteral(" out "));
  EXPECT_EQ(lines[7], QStringLiteral("_TR0_VarOr or"));
  EXPECT_EQ(lines.mid(8), QStringList({field(QStringLiteral("Y3")) + QStringLiteral(" out "),
                                       field(QStringLiteral("Y4")) + QStringLiteral(" out "),
                                       field(QStringLiteral("_varTR0")) + QStringLiteral(" in "), QString()}));
}

TEST(ElementLines, TwoInputsWithHelpersStandBeforeTheHeaderInPinOrder)
{
  Wiring wiring;
  TAndElement a(nullptr);
  a.Name = QStringLiteral("A");
  a.SetInCount(2);
  TDRSTriggerElement d(nullptr);
  d.Name = QStringLiteral("D");
  wiring.Connect(d.GetInput(0), {QStringLiteral("X1"), QStringLiteral("X2")});
  wiring.Connect(d.GetInput(1), {QStringLiteral("X3"), QStringLiteral("X4")});
  QStringList lines;
  d.WriteTranslatorText(lines);
  // A helper for two signals is five lines: header, two inputs, output and an empty line. The
  // second thus starts at 5 and the element's header stands at 10.
  EXPECT_EQ(lines[0], QStringLiteral("_D0_VarOr or"));
  EXPECT_EQ(lines[5], QStringLiteral("_D1_VarOr or"));
  EXPECT_EQ(lines[10], QStringLiteral("D drstrigger"));
  EXPECT_EQ(lines[13], field(QStringLiteral("_varD0")) + QStringLiteral(" in "));
  EXPECT_EQ(lines[14], field(QStringLiteral("_varD1")) + QStringLiteral(" in "));
  EXPECT_EQ(d.AuxText, QStringLiteral("_varD0;_varD1;"));
}

TEST(ElementLines, PinLinesStayTogetherInPinOrder)
{
  // A pre-timer whose output writes two lines and whose extra input "0" needs
  // a variable: the variable's line follows both output lines.
  Wiring wiring;
  TPredTimerElement p(nullptr, 1);
  p.Name = QStringLiteral("P");
  wiring.Connect(p.Pins[2], {QStringLiteral("Y1"), QStringLiteral("Y2")});
  wiring.Connect(p.Pins[3], {QStringLiteral("X1"), QStringLiteral("X2")});
  QStringList lines;
  p.WriteTranslatorText(lines);
  // The helper for the extra input fills the first five lines. Pins 0 and 1 take one line each, h
  // + 1 and h + 2, so the output's two lines start at h + 3 and the variable follows at h + 5.
  const qsizetype h = lines.indexOf(QStringLiteral("P predtimer 2"));
  ASSERT_EQ(h, 5);
  EXPECT_EQ(lines.mid(h + 3, 3), QStringList({field(QStringLiteral("Y1")) + QStringLiteral(" out "),
                                              field(QStringLiteral("Y2")) + QStringLiteral(" out "),
                                              field(QStringLiteral("_varP0")) + QStringLiteral(" in ")}));

  // An earlier element with the same header does not pull the lines to it.
  Wiring more;
  // Both counters keep the same constructed name, so their headers are equal and a search by
  // header text would stop at the first one's.
  TCounterElement first(nullptr), second(nullptr);
  more.Connect(second.Pins[2], {QStringLiteral("Z1"), QStringLiteral("Z2")});
  QStringList list;
  first.WriteTranslatorText(list);
  const qsizetype firstSize = list.size();
  second.WriteTranslatorText(list);
  EXPECT_EQ(list.mid(0, 5), QStringList({QStringLiteral("COUNTER cnt"), QStringLiteral("%_null_in_       in inverse"),
                                                      QStringLiteral("%_null_in_       in inverse"),
                                                      field(QStringLiteral("_varCOUNTER0")) + QStringLiteral(" out "),
                                                      QString()}));
  EXPECT_EQ(list[firstSize], QStringLiteral("COUNTER cnt"));
  EXPECT_EQ(list[firstSize + 3], field(QStringLiteral("_varCOUNTER0")) + QStringLiteral(" out "));
}

TEST(ElementLines, CaseTableLines)
{
  TCaseElement c(nullptr, 2);
  c.Options().SetCount(2);
  // The setters act on the current entry, and Next moves on to the following one, so an entry is
  // filled before the move.
  c.Options().SetValue(1);
  c.Options().SetOutput(1);
  c.Options().Next();
  c.Options().SetValue(2);
  c.Options().SetOutput(2);
  QStringList lines;
  c.WriteTranslatorText(lines);
  ASSERT_EQ(lines.size(), 3 + 10 + 1);
  EXPECT_EQ(lines.mid(0, 3), QStringList({QStringLiteral("CASEDec cdec"), QStringLiteral("%%1,1;2,2;"), QStringLiteral("%%0;")}));
  EXPECT_EQ(lines.last(), QString());

  TCaseMaskElement m(nullptr, 1);
  // Four options and two masks make the count line "4,2;". The options are left unset and come out
  // as four 0,0 pairs after the mask entries.
  m.Options().SetCount(4);
  m.Masks().SetCount(2);
  m.Masks().SetValue(3);
  // A mask entry is written as value-mask,output: 3, 65535 and 1 give 3-65535,1;.
  m.Masks().SetMask(65535);
  m.Masks().SetOutput(1);
  m.Masks().Next();
  m.Masks().SetValue(7);
  m.Masks().SetMask(15);
  m.Masks().SetOutput(2);
  lines.clear();
  m.WriteTranslatorText(lines);
  EXPECT_EQ(lines.mid(0, 3), QStringList({QStringLiteral("CASEMask cMask"), QStringLiteral("%%4,2;"),
                                          QStringLiteral("%%3-65535,1;7-15,2;")}));
  EXPECT_EQ(lines[3], QStringLiteral("%%0,0;0,0;0,0;0,0;"));
  EXPECT_EQ(lines[4], QStringLiteral("%%0;"));

  TCaseDiapElement d(nullptr);
  lines.clear();
  d.WriteTranslatorText(lines);
  EXPECT_EQ(lines[0], QStringLiteral("CASEDiap cDiap"));
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("%_null")));  // no table, no default line
}

TEST(ElementLines, CaseAndFilterInputsWiredTwiceGetAVariable)
{
  Wiring wiring;
  TFilterElement f(nullptr);
  wiring.Connect(f.Pins[0], {QStringLiteral("X1"), QStringLiteral("X2")});
  // Pin 13 is an output: its two signals are written directly, so AuxText names the variable of
  // the input alone.
  wiring.Connect(f.Pins[13], {QStringLiteral("Y1"), QStringLiteral("Y2")});
  QStringList lines;
  f.WriteTranslatorText(lines);
  EXPECT_EQ(lines[0], QStringLiteral("_FILTER0_VarOr or"));
  EXPECT_EQ(lines[5], QStringLiteral("FILTER filter"));
  EXPECT_TRUE(lines.contains(field(QStringLiteral("Y1")) + QStringLiteral(" out ")));
  EXPECT_EQ(f.AuxText, QStringLiteral("_varFILTER0;"));

  TCommutatorElement c(nullptr);
  wiring.Connect(c.GetOutput(0), {QStringLiteral("Z1"), QStringLiteral("Z2")});
  lines.clear();
  c.WriteTranslatorText(lines);
  EXPECT_EQ(lines[0], QStringLiteral("Commut commut"));
  // The last five lines are the output's helper; taking four leaves out its empty line.
  EXPECT_EQ(lines.mid(lines.size() - 5, 4), QStringList({QStringLiteral("_Commut0_VarOr or"),
                                                         field(QStringLiteral("Z1")) + QStringLiteral(" out "),
                                                         field(QStringLiteral("Z2")) + QStringLiteral(" out "),
                                                         field(QStringLiteral("_varCommut0")) + QStringLiteral(" in ")}) ) ;
}

// The block of every kind with its first input and first output wired to two
// signals each and the other pins open, then again without a keyword. Each
// kind is pinned by the digest of the lines, auxiliary variables and errors
// it gave when the test was written.
TEST(ElementLines, EveryKindWritesTheBlockItAlwaysWrote)
{
  struct Case {
    const char* kind;
    // Builds the element when its case runs, so it does not exist before that case's services are
    // installed.
    std::function<TElement*()> make;
    // First eight hex digits of the SHA-1 of the joined text, so the order of the lines counts as
    // well as their content.
    const char* digest;
  };
  const Case cases[] = {
      {"and", [] { return new TAndElement(nullptr); }, "966e3e13"},
      {"or", [] { return new TOrElement(nullptr); }, "59b9ae7a"},
      {"xor", [] { return new TXorElement(nullptr); }, "ae5256c2"},
      {"trigger", [] { return new TTriggerElement(nullptr); }, "7423b155"},
      {"dtrigger", [] { return new TDTriggerElement(nullptr); }, "74864e07"},
      {"drstrigger", [] { return new TDRSTriggerElement(nullptr); }, "9d84fd8a"},
      {"d8trigger", [] { return new TD8TriggerElement(nullptr); }, "25aee821"},
      {"d8rscnt", [] { return new TD8RSCounterElement(nullptr); }, "20d5e73f"},
      {"cbyte", [] { return new TByteCompareElement(nullptr); }, "be618118"},
      {"cnt", [] { return new TCounterElement(nullptr); }, "918fcfc3"},
      {"rcnt", [] { return new TReverCounterElement(nullptr); }, "eb479483"},
      {"dcd", [] { return new TDecoderElement(nullptr); }, "29749293"},
      {"timer", [] { return new TTimerElement(nullptr); }, "f5bf28de"},
      {"predtimer", [] { return new TPredTimerElement(nullptr, 2); }, "3e72725f"},
      {"cdec", [] { return new TCaseElement(nullptr, 3); }, "5e068487"},
      {"cdec16", [] { return new TCase16Element(nullptr, 2); }, "05c6cedc"},
      {"cMask", [] { return new TCaseMaskElement(nullptr, 2); }, "014a44f0"},
      {"cDiap", [] { return new TCaseDiapElement(nullptr); }, "4131ce74"},
      {"commut", [] { return new TCommutatorElement(nullptr); }, "812a3507"},
      {"filter", [] { return new TFilterElement(nullptr); }, "a54f6750"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    RecordingServices services;
    Wiring wiring;
    std::unique_ptr<TElement> e(c.make());
    e->Name = QStringLiteral("E");
    // A kind that returns null here has no such pin, and its wiring is skipped.
    if (TInOut* in = e->GetInput(0))
      wiring.Connect(in, {QStringLiteral("X1"), QStringLiteral("X2")});
    if (TInOut* out = e->GetOutput(0))
      wiring.Connect(out, {QStringLiteral("Y1"), QStringLiteral("Y2")});
    QStringList lines = {QStringLiteral("before")};
    e->WriteTranslatorText(lines);
    lines << QStringLiteral("aux ") + e->AuxText;
    // Without a keyword the element must report an error; anything it still wrote would also enter
    // the digest.
    e->Type.clear();
    e->WriteTranslatorText(lines);
    lines << services.errors;
    const QByteArray text = lines.join(QLatin1Char('\n')).toUtf8();
    // On a mismatch the whole text is printed, since the digest alone cannot show which line
    // changed.
    EXPECT_EQ(QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex().left(8).toStdString(), c.digest)
        << text.toStdString();
  }
}
