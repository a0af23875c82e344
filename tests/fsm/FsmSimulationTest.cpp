/*
 * Feeds input strings to the fixtures' machine one step at a time and compares the active state
 * and outputs, joined as "A/0", or "-" when no state is active. A scheme has to pass IsValid
 * before it is stepped, because an unchecked one does not enter its first state.
 */
#include "FsmFixtures.h"

#include "fsm/fsmScheme.h"
#include "platform/ScriptedUi.h"

#include <gtest/gtest.h>

using namespace fsmfixtures;

namespace {

// The name of the active state after each step with the given inputs.
QStringList Steps(TFSMScheme& doc, const QStringList& inputs)
{
  QStringList states;
  for (const QString& in : inputs) {
    doc.SetSimulationInputs(in);
    doc.SimulationStep();
    states.append(doc.GetActiveState() ? doc.GetActiveState()->Text + "/" + doc.GetSimulationOutputs()
                                       : QStringLiteral("-"));
  }
  return states;
}

TEST(FsmSimulation, StepsThroughTheMachine)
{
  ScriptedUi ui;
  struct Case {
    const char* name;
    QStringList inputs;
    QStringList states;
  };
  // The first step enters A whatever the inputs; after that "10" matches 1X and goes to B, and
  // "01" matches 0X and goes back.
  const Case cases[] = {
      {"starts at the initial transition", {"00", "00"}, {"A/0", "A/0"}},
      {"advances one state per step", {"10", "10", "01", "11"}, {"A/0", "B/1", "A/0", "B/1"}},
      {"stays when nothing matches", {"00", "01", "00"}, {"A/0", "A/0", "A/0"}},
      {"an X input fires only an X condition", {"X0", "X1"}, {"A/0", "A/0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFSMScheme doc;
    BuildMachine(doc);
    ASSERT_TRUE(doc.IsValid());
    EXPECT_EQ(Steps(doc, c.inputs), c.states);
  }
}

TEST(FsmSimulation, ResetWinsOverTheStatesOwnTransitions)
{
  ScriptedUi ui;
  TFSMScheme doc;
  Machine m = BuildMachine(doc);
  auto* reset = doc.InsertResetLink();
  reset->SetPointX(3, 95);
  reset->SetPointY(3, 100);
  doc.InsertCondition(reset)->SetPattern("X1");
  reset->EndMove();
  ASSERT_TRUE(doc.IsValid());
  // In the fourth step A sees "11", which matches both its own 1X to B and the reset's X1; staying
  // at A shows the reset was taken.
  EXPECT_EQ(Steps(doc, {"00", "10", "01", "11", "10"}), (QStringList{"A/0", "B/1", "A/0", "A/0", "B/1"}));
  EXPECT_TRUE(m.a->Active || m.b->Active);
  doc.StopSimulation();
  EXPECT_EQ(doc.GetActiveState(), nullptr);
  EXPECT_FALSE(m.a->Active || m.b->Active);
}

TEST(FsmSimulation, NoStepWithoutACheckedInitialTransition)
{
  ScriptedUi ui;
  TFSMScheme doc;
  BuildMachine(doc);
  EXPECT_EQ(Steps(doc, {"00"}), QStringList{"-"});
  ASSERT_TRUE(doc.IsValid());
  doc.Delete(doc.GetInitialTransition());
  EXPECT_EQ(Steps(doc, {"00"}), QStringList{"-"});
}

}  // namespace
