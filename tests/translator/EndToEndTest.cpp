// Small projects built through the model, translated, and their debug data
// file run in the debugger's run-time: the compiled logic must do what the
// scheme says.
#include "TranslationFixture.h"

#include "debugger/QVAC.h"
#include "model/CaseElements.h"
#include "model/LogicElements.h"

#include <gtest/gtest.h>

using namespace translatortest;
using namespace Entitys;

namespace {

// The translated project's debug copy in the run-time.
class Program
{
public:
  explicit Program(const QByteArray& data)
  {
    // EXPECT_EQ rather than ASSERT_EQ, since the fatal form returns from the function and cannot
    // be used in a constructor. After a failed load the test goes on and reports its later checks
    // as well.
    EXPECT_EQ(m_qvac.LoadBytes(data), QVAC::lrLoaded) << m_qvac.LoadError().toStdString();
  }
  void set(const QString& signal, bool value)
  {
    const Place p = placeOf(signal);
    // Changes the bit in the run-time's memory at once; the outputs follow at the next cycle().
    m_qvac.SetBit(p.byte, p.bit, value);
  }
  bool get(const QString& signal) const
  {
    const Place p = placeOf(signal);
    return m_qvac.GetBit(p.byte, p.bit);
  }
  // Y1 + 2 Y2 + 4 Y3.
  int outputs() const
  {
    // Each bit is shifted before the values are joined: Y1 and Y3 on with Y2 off give 1 | 0 | 4 =
    // 5.
    return int(get(QStringLiteral("Y1"))) | int(get(QStringLiteral("Y2"))) << 1 | int(get(QStringLiteral("Y3"))) << 2;
  }
  void cycle() { m_qvac.RunCycle(); }
  void pulse(const QString& signal)
  {
    set(signal, true);
    // The program must see the signal on during one cycle and off during another. Without the
    // cycle after the reset, the next pulse would look like a signal that had stayed on, with no
    // new edge to count.
    cycle();
    set(signal, false);
    cycle();
  }
  QVAC& qvac() { return m_qvac; }

private:
  QVAC m_qvac;
};

const QString X1 = QStringLiteral("X1");
const QString X2 = QStringLiteral("X2");
const QString X3 = QStringLiteral("X3");
const QString Y1 = QStringLiteral("Y1");
const QString Y2 = QStringLiteral("Y2");
const QString Y3 = QStringLiteral("Y3");

class EndToEnd : public ::testing::Test, public TranslationFixture
{
protected:
  // Translates and expects a clean run.
  void translateClean()
  {
    translate();
    // The log is printed on failure because the count alone does not say what went wrong.
    ASSERT_EQ(log.ErrorCount, 0) << log.Log.join(u'\n').toStdString();
  }
};

}  // namespace

TEST_F(EndToEnd, AndWithAnInvertedInput)
{
  SchemeBuilder s = scheme(QStringLiteral("logic.sch"));
  auto* a = s.add<TAndElement>(QStringLiteral("A1"), 1);
  a->SetInCount(2);
  // Makes the output X1 and not X2, so of the four rows below just X1 = 1, X2 = 0 gives 1.
  a->GetInput(1)->Inverse = true;
  s.wire(a->GetInput(0), X1);
  s.wire(a->GetInput(1), X2);
  s.wire(a->GetOutput(0), Y1);
  s.save();
  translateClean();

  Program run(debugData());
  const struct {
    bool x1, x2, y1;
  } rows[] = {{false, false, false}, {true, false, true}, {true, true, false}, {false, true, false}};
  for (const auto& r : rows) {
    run.set(X1, r.x1);
    run.set(X2, r.x2);
    run.cycle();
    EXPECT_EQ(run.get(Y1), r.y1) << r.x1 << r.x2;
  }
}

TEST_F(EndToEnd, NetBetweenTwoSchemesThroughAConnector)
{
  SchemeBuilder first = scheme(QStringLiteral("first.sch"));
  auto* a = first.add<TAndElement>(QStringLiteral("A1"), 1);
  first.wire(a->GetInput(0), X1);
  // The shared name link1 is what ties this output to the input in the second scheme; no signal of
  // the project lies between them.
  first.connector(a->GetOutput(0), QStringLiteral("link1"));
  first.save();
  SchemeBuilder second = scheme(QStringLiteral("second.sch"));
  auto* o = second.add<TOrElement>(QStringLiteral("O1"), 1);
  auto* b = second.add<TAndElement>(QStringLiteral("B1"), 2);
  second.connector(o->GetInput(0), QStringLiteral("link1"));
  // An inner net of the scheme: O1's output feeds B1.
  second.join(o->GetOutput(0), b->GetInput(0));
  second.wire(b->GetOutput(0), Y1);
  second.save();
  translateClean();

  Program run(debugData());
  run.cycle();
  EXPECT_FALSE(run.get(Y1));
  run.set(X1, true);
  // A single cycle carries X1 through A1, O1 and B1 to Y1, which works because they run in that
  // order. Run backwards, the change would need further cycles.
  run.cycle();
  EXPECT_TRUE(run.get(Y1));
}

TEST_F(EndToEnd, CounterCarriesIntoItsHigherOutputs)
{
  SchemeBuilder s = scheme(QStringLiteral("count.sch"));
  auto* c = s.add<TCounterElement>(QStringLiteral("C1"), 1);
  c->SetOutCount(3);
  s.wire(c->GetInput(0), X1);
  s.wire(c->GetInput(1), X2);
  s.wire(c->GetOutput(0), Y1);
  s.wire(c->GetOutput(1), Y2);
  s.wire(c->GetOutput(2), Y3);
  s.save();
  translateClean();

  Program run(debugData());
  // Five pulses reach the carries: the second gives Y2 alone, the fourth clears Y1 and Y2 and sets
  // Y3, and the fifth gives 4 + 1 = 5.
  for (int n = 1; n <= 5; ++n) {
    run.pulse(X1);
    EXPECT_EQ(run.outputs(), n);
  }
  // The second input clears the count while X1 is off.
  run.set(X2, true);
  run.cycle();
  EXPECT_EQ(run.outputs(), 0);
}

TEST_F(EndToEnd, TimerPresetIsItsTimeInTicks)
{
  SchemeBuilder s = scheme(QStringLiteral("timer.sch"));
  auto* t = s.add<TTimerElement>(QStringLiteral("T1"), 1);
  t->SetTime(160);  // (160 + 25) / 50 = 3 ticks of the default 50 ms
  s.wire(t->GetInput(0), X1);
  s.wire(t->GetInput(1), X2);
  s.wire(t->GetOutput(0), Y1);
  s.save();
  translateClean();
  EXPECT_TRUE(log.ElementList.contains(QStringLiteral("T1 timer 3")));
  EXPECT_EQ(project.statistics.TimerCount, 1);

  Program run(debugData());
  run.set(X1, true);
  run.cycle();
  // The output comes on in the cycle that starts the timer, before a tick has passed.
  EXPECT_TRUE(run.get(Y1));
  for (int tick = 1; tick <= 3; ++tick) {
    // The tick comes before the cycle so that the cycle can bring the new timer state to Y1: on
    // after ticks 1 and 2, off after tick 3, though X1 stays on.
    run.qvac().TimerTick();
    run.cycle();
    EXPECT_EQ(run.get(Y1), tick < 3) << tick;
  }
}

TEST_F(EndToEnd, JumpSkipsTheElementsUpToItsTarget)
{
  SchemeBuilder s = scheme(QStringLiteral("jump.sch"));
  auto* g = s.add<TGotoElement>(QStringLiteral("G1"), 1);
  g->TargetScheme = QStringLiteral("jump.sch");
  g->ToElement = true;
  // A1 stands between the jump and B1, so it is the element passed over.
  g->TargetElement = QStringLiteral("B1");
  auto* a = s.add<TAndElement>(QStringLiteral("A1"), 2);
  auto* b = s.add<TOrElement>(QStringLiteral("B1"), 3);
  s.wire(g->GetInput(0), X1);
  s.wire(a->GetInput(0), X3);
  s.wire(a->GetOutput(0), Y1);
  s.wire(b->GetInput(0), X3);
  s.wire(b->GetOutput(0), Y2);
  s.save();
  translateClean();

  Program skipping(debugData());
  skipping.set(X1, true);
  skipping.set(X3, true);
  skipping.cycle();
  // X3 feeds both A1 and B1, yet just Y2 (value 2) comes on, because the jump skips A1.
  EXPECT_EQ(skipping.outputs(), 2);
  // A fresh run-time, so that no output left from the first run can affect this one. With X1 off
  // there is no jump, and Y1 + Y2 give 3.
  Program running(debugData());
  running.set(X3, true);
  running.cycle();
  EXPECT_EQ(running.outputs(), 3);
}

TEST_F(EndToEnd, CaseTableDecodesItsInputs)
{
  SchemeBuilder s = scheme(QStringLiteral("case.sch"));
  auto* c = s.add<TCaseElement>(QStringLiteral("CASE1"), 1, 3);
  TOptionsList& table = c->Options();
  table.SetCount(2);
  // First() and Next() move the table's current entry, and SetValue() and SetOutput() write to it;
  // without Next() the second pair would overwrite the first.
  table.First();
  table.SetValue(1);
  table.SetOutput(5);
  table.Next();
  table.SetValue(2);
  table.SetOutput(6);
  // Given for input values without an entry: here 0 (both inputs off) and 3 (both on).
  table.DefaultOutput = 3;
  s.wire(c->GetInput(0), X1);
  s.wire(c->GetInput(1), X2);
  // An open input reads 1 (its line says "inverse"): the high bits are
  // wired to an input that stays 0.
  for (int i = 2; i < 8; ++i)
    s.wire(c->GetInput(i), QStringLiteral("X8"));
  s.wire(c->GetOutput(0), Y1);
  s.wire(c->GetOutput(1), Y2);
  s.wire(c->GetOutput(2), Y3);
  s.save();
  translateClean();

  Program run(debugData());
  const struct {
    bool x1, x2;
    int y;
  } rows[] = {{true, false, 5}, {false, true, 6}, {false, false, 3}, {true, true, 3}};
  // X1 counts 1 and X2 counts 2, so the second row has the value 2, finds the output 6 and sets Y2
  // and Y3.
  for (const auto& r : rows) {
    run.set(X1, r.x1);
    run.set(X2, r.x2);
    run.cycle();
    EXPECT_EQ(run.outputs(), r.y) << r.x1 << r.x2;
  }
}
