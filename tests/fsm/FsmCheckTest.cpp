/*
 * Builds small state machines in code and pins both the text lines a document writes for the
 * translator and the faults it reports. A link belongs to the states its ends land on, so the
 * coordinates given to AddState and AddLink decide the shape of the machine. CheckMessage returns
 * the fault as text, empty when there is none, while Check returns a bool and its text is read
 * back from the scripted UI. Conditions are strings with one character per input: 1, 0, or X for
 * either.
 */
#include "FsmFixtures.h"

#include "fsm/fsmScheme.h"
#include "platform/ScriptedUi.h"

#include <gtest/gtest.h>

using namespace fsmfixtures;
using FSMEntitys::TfsmLink;

namespace {

TEST(FsmCheck, WritesTheMachinesLines)
{
  ScriptedUi ui;
  TFSMScheme doc;
  BuildMachine(doc);
  ASSERT_TRUE(doc.IsValid());
  QStringList lines;
  doc.WriteTranslatorText(lines);
  // Each state gives a count line and then a line that opens with its output value. The space
  // after each count is part of the compared text.
  EXPECT_EQ(lines, (QStringList{
                       "%~2 2 ",
                       "%%00000000-11111111=00000001;",
                       "%%00000000-11111111=00000000;",
                       "%~1 ",
                       "%%00000000;00000010-11111101=00000010;",
                       "%~1 ",
                       "%%00000001;00000000-11111101=00000001;",
                   }));
  EXPECT_TRUE(ui.texts().isEmpty());
}

TEST(FsmCheck, LinesOfThreeInputsAResetAndAStateWithoutTransitions)
{
  TFSMScheme doc;
  doc.SetInputNames({"a", "b", "c"});
  doc.SetOutputNames({"q", "r"});
  auto* s1 = AddState(doc, 100, 100, "S1", "01");
  AddState(doc, 300, 100, "S2", "10");
  AddState(doc, 500, 100, "S3", "11");
  // The link starts in free space and ends on S1, which makes it the initial transition.
  AddLink(doc, 20, 100, 95, 100, "XXX");
  AddLink(doc, 105, 100, 495, 100, "1X0");  // S1 to S3, code 3
  // Point 0 is the start and point 3 the end. The end lands on S2, so the reset's line below has
  // target 00000010.
  auto* reset = doc.InsertResetLink();
  reset->SetPointX(0, 300);
  reset->SetPointY(0, 20);
  reset->SetPointX(3, 300);
  reset->SetPointY(3, 95);
  doc.InsertCondition(reset)->SetPattern("111");
  reset->EndMove();
  EXPECT_EQ(reset->Source, nullptr);
  EXPECT_EQ(s1->GetOutgoingCount(), 1);
  ASSERT_EQ(doc.CheckMessage(), QString());
  QStringList lines;
  doc.WriteTranslatorText(lines);
  // 1X0 becomes two masks with the last input in the lowest bit: 00000100 marks inputs that must
  // be 1, and 11111010 marks bits that may be anything, the five unused ones included. The
  // target's code counts states from 1 in the order added, so S3 is 00000011. S2 and S3 have no
  // transitions, so their lines stop after the output value.
  EXPECT_EQ(lines, (QStringList{
                       "%~3 1 ",
                       "%%00000000-11111111=00000001;",
                       "%%00000111-11111000=00000010;",
                       "%~1 ",
                       "%%00000001;00000100-11111010=00000011;",
                       "%~0 ",
                       "%%00000010;",
                       "%~0 ",
                       "%%00000011;",
                   }));
}

TEST(FsmCheck, LongStateLinesBreakBeforePiecesOf120)
{
  TFSMScheme doc;
  doc.SetInputNames(QStringList(5, "i"));
  doc.SetOutputNames({"q"});
  AddState(doc, 1000, 1000, "Hub", "1");
  AddLink(doc, 900, 1000, 995, 1000, "XXXXX");
  // Ten targets in a row below the hub: each transition has its own value.
  for (int i = 0; i < 10; ++i) {
    AddState(doc, 100 + 200 * i, 2000, "T", "0");
    // The condition is i in five binary digits, 5 giving 00101, so no two of the hub's transitions
    // can hold at once.
    AddLink(doc, 1000, 1010, 100 + 200 * i, 1995, QString::number(i, 2).rightJustified(5, '0'));
  }
  ASSERT_EQ(doc.CheckMessage(), QString());
  QStringList lines;
  doc.WriteTranslatorText(lines);
  ASSERT_GE(lines.size(), 5);
  EXPECT_EQ(lines[3], "%~10 ");
  // "%%" + value + ";" (11) and pieces of 27: four pieces to a line.
  EXPECT_EQ(lines[4].size(), 11 + 4 * 27);
  // The first line stops at 119 characters because a fifth piece would make 146. Continuation
  // lines drop the state's value and keep only the two-character prefix, and the ten pieces split
  // as 4, 4 and 2.
  EXPECT_EQ(lines[5].size(), 2 + 4 * 27);
  EXPECT_EQ(lines[6].size(), 2 + 2 * 27);
  for (int i = 4; i < 7; ++i) EXPECT_LT(lines[i].size(), 120);
}

TEST(FsmCheck, MatchesAndOverlaps)
{
  struct Case {
    const char* pattern;
    const char* inputs;
    bool matches;
  };
  // An X in the pattern accepts anything, but an X in the inputs is accepted only by an X, so 10
  // does not match 1X. Strings of different length never match, and two empty ones do.
  const Case cases[] = {
      {"1X", "10", true},  {"1X", "11", true}, {"1X", "01", false}, {"1X", "1X", true},
      {"10", "1X", false}, {"XX", "X0", true}, {"1", "10", false},  {"", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " / " + c.inputs);
    EXPECT_EQ(TFSMScheme::ConditionMatches(c.pattern, c.inputs), c.matches);
  }

  struct Overlap {
    QStringList patterns;
    QString reset;  // none when null
    bool overlaps;
  };
  // The expected results follow from matching one pattern against another: 11 fits 1X, while 1X
  // and X1 fit neither way round and give false, although inputs 11 satisfy both. A reset's
  // condition is compared with the state's own transitions too.
  const Overlap overlaps[] = {
      {{"1X", "11"}, QString(), true},
      {{"1X", "X1"}, QString(), false},
      {{"10", "01"}, QString(), false},
      {{"10", "10"}, QString(), true},
      {{"10"}, "XX", true},
      {{"10"}, "01", false},
  };
  for (const Overlap& c : overlaps) {
    SCOPED_TRACE(c.patterns.join(',').toStdString() + " reset " + c.reset.toStdString());
    TFSMScheme doc;
    auto* s = AddState(doc, 100, 100, "S", "0");
    int y = 60;
    for (const QString& p : c.patterns) {
      AddState(doc, 400, y, "T", "0");
      AddLink(doc, 110, 100, 395, y, p);
      // Targets sit 100 apart so that each link ends on its own state.
      y += 100;
    }
    if (!c.reset.isNull()) {
      auto* reset = doc.InsertResetLink();
      reset->SetPointX(3, 95);
      reset->SetPointY(3, 100);
      doc.InsertCondition(reset)->SetPattern(c.reset);
      reset->EndMove();
    }
    EXPECT_EQ(doc.ConditionsOverlap(s), c.overlaps);
  }
}

TEST(FsmCheck, ReportsTheFirstFault)
{
  struct Case {
    const char* name;
    // Changes a machine that was valid until then, so the message expected comes from this change.
    std::function<void(TFSMScheme&, Machine&)> spoil;
    QString message;
    // When set, the check must also leave some state active; when false, nothing is asserted about
    // it.
    bool faultyStateActive = false;
  };
  const QString badConditions = QStringLiteral(" неправильные условия переходов ");
  const QString unbound = QStringLiteral(" не все переходы подсоединены к состояниям ");
  const QString overlap = QStringLiteral(" неопределенность условий переходов ");
  const QString badOutput = QStringLiteral(" неправильная длина выходного значения ");
  // Order matters where a change causes two faults. The link without a target carries 11, which
  // also fits the 1X already leaving the first state, yet the unbound message is the one expected.
  const Case cases[] = {
      {"valid", [](TFSMScheme&, Machine&) {}, QString()},
      {"transition without label", [](TFSMScheme& d, Machine&) { d.InsertStraightLink(105, 90, 295, 90)->EndMove(); },
       badConditions},
      {"condition of wrong length", [](TFSMScheme&, Machine& m) { m.ab->GetCond()->SetPattern("1"); }, badConditions},
      {"condition with another character", [](TFSMScheme&, Machine& m) { m.ab->GetCond()->SetPattern("1Y"); },
       badConditions},
      {"deleted condition", [](TFSMScheme& d, Machine& m) { d.Delete(m.ab->GetCond()); }, badConditions},
      {"transition without target", [](TFSMScheme& d, Machine&) { AddLink(d, 105, 90, 600, 600, "11"); }, unbound},
      {"target deleted", [](TFSMScheme& d, Machine& m) { d.Delete(m.b); }, unbound},
      {"second initial transition", [](TFSMScheme& d, Machine&) { AddLink(d, 600, 600, 295, 100, "11"); }, unbound},
      {"no initial transition", [](TFSMScheme& d, Machine& m) { d.Delete(m.initial); },
       QStringLiteral(" где первый переход?")},
      {"overlapping conditions", [](TFSMScheme& d, Machine&) { AddLink(d, 105, 90, 295, 90, "11"); }, overlap, true},
      {"overlap with the reset",
       [](TFSMScheme& d, Machine&) {
         auto* reset = d.InsertResetLink();
         reset->SetPointX(0, 100);  // starts on a state, binds no source
         reset->SetPointY(0, 100);
         reset->SetPointX(3, 300);
         reset->SetPointY(3, 100);
         d.InsertCondition(reset)->SetPattern("XX");
         reset->EndMove();
       },
       overlap, true},
      {"second reset transition",
       [](TFSMScheme& d, Machine&) {
         for (int i = 0; i < 2; ++i) {
           auto* reset = d.InsertResetLink();
           reset->SetPointX(3, 300);
           reset->SetPointY(3, 100);
           d.InsertCondition(reset)->SetPattern("11");
           reset->EndMove();
         }
       },
       unbound},
      {"output of wrong length", [](TFSMScheme&, Machine& m) { m.b->GetCond()->SetPattern("10"); }, badOutput, true},
      {"output with X", [](TFSMScheme&, Machine& m) { m.b->GetCond()->SetPattern("X"); }, badOutput, true},
      {"no outputs",
       [](TFSMScheme& d, Machine& m) {
         d.SetOutputNames({});
         m.a->GetCond()->SetPattern("");
       },
       badOutput, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh UI for each case keeps earlier messages out of the list, which must hold exactly one
    // text for a fault and none for a valid machine.
    ScriptedUi ui;
    TFSMScheme doc;
    Machine m = BuildMachine(doc);
    c.spoil(doc, m);
    EXPECT_EQ(doc.Check(), c.message.isEmpty());
    EXPECT_EQ(ui.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    if (c.faultyStateActive) {
      EXPECT_NE(doc.GetActiveState(), nullptr);
    }
  }
}

TEST(FsmCheck, RefusesMoreThan255States)
{
  TFSMScheme doc;
  doc.SetInputNames({"a"});
  doc.SetOutputNames({"q"});
  for (int i = 0; i < 256; ++i) AddState(doc, 100 * i, 100, "S", "0");
  // Ends on the first state and gives the machine its initial transition; without it the second
  // check below would not come back empty.
  AddLink(doc, 0, 0, 0, 95, "X");
  EXPECT_EQ(doc.CheckMessage(), QStringLiteral(" слишком много состояний (больше 255) "));
  // Leaves 255 states, the most that codes counted from 1 can number in eight binary digits. The
  // last state has no link, so removing it leaves the initial transition bound.
  doc.Delete(doc.States().last());
  EXPECT_EQ(doc.CheckMessage(), QString());
}

}  // namespace
