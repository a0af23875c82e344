#include "QvacTestSupport.h"

#include "debugger/SignalAnalyser.h"

using namespace qvactest;

namespace {

// a, b and s in the input region, three outputs in the output region, a
// spare input nothing reads and an internal flag nothing writes.
DebugFileBuilder program()
{
  DebugFileBuilder b;
  b.timers(1).inputRegion(1, 0, 2).outputRegion(2, 16, 2);
  b.element(etAnd, {I(0), I(1)}, {O(0)});
  b.element(etOr, {I(0), I(1)}, {O(1)});
  b.timer(I(2), makeOperand(3072, 0), 5, 0, {O(2)});
  b.signal(I(0), "a").signal(I(1), "b").signal(I(2), "s");
  b.signal(O(0), "and").signal(O(1), "or").signal(O(2), "t");
  b.signal(I(8), "spare").signal(makeOperand(3080, 0), "flag");
  return b;
}

QStringList names(const QVector<SignalsStr>& taken)
{
  QStringList list;
  for (const SignalsStr& s : taken)
    list << s.Name;
  return list;
}

}  // namespace

TEST(SignalAnalyser, TakesTheOperandsInCodeOrderThenTheRestByRegion)
{
  Rig rig;
  ASSERT_EQ(rig.load(program()), QVAC::lrLoaded);
  SignalAnalyser analyser(rig.qvac);
  analyser.Prepare();
  EXPECT_EQ(names(analyser.Inputs()), (QStringList{"a", "b", "s", "spare"}));
  EXPECT_EQ(names(analyser.Outputs()), (QStringList{"and", "or", "t", "flag"}));
  EXPECT_EQ(analyser.InputLines().first(), QStringLiteral("a=0"));
  // The timer's reset is no named signal: each step waits out its preset.
  EXPECT_EQ(analyser.TimerCycles(), 5);
  EXPECT_TRUE(analyser.IsNamedSignalAt(0, 1));
  EXPECT_FALSE(analyser.IsNamedSignalAt(0, 5));
}

TEST(SignalAnalyser, TruthTableHasOneEntryPerInputCombination)
{
  Rig rig;
  ASSERT_EQ(rig.load(program()), QVAC::lrLoaded);
  std::vector<quint32> table;
  ASSERT_TRUE(SignalAnalyser(rig.qvac).BuildTruthTable(table));
  ASSERT_EQ(table.size(), 65536u);
  for (int j = 0; j < 64; ++j) {
    SCOPED_TRACE(j);
    const bool a = j & 1, b = j & 2;
    EXPECT_EQ(table[size_t(j)] & 3, quint32((a && b) | ((a || b) << 1)));
    EXPECT_EQ(table[size_t(j)] >> 4, 0u);  // no fifth output
  }
  EXPECT_FALSE(rig.qvac.SignalAnalysis);
}

TEST(SignalAnalyser, NoTableWithoutAProgramOrAnOutput)
{
  Rig rig;
  std::vector<quint32> table(3, 7);
  EXPECT_FALSE(SignalAnalyser(rig.qvac).BuildTruthTable(table));
  DebugFileBuilder b;
  b.inputRegion(1, 0, 2).element(etAnd, {I(0)}, {O(0)}).signal(I(0), "a");  // the output has no name
  ASSERT_EQ(rig.load(b), QVAC::lrLoaded);
  EXPECT_FALSE(SignalAnalyser(rig.qvac).BuildTruthTable(table));
  EXPECT_EQ(table, std::vector<quint32>(3, 7));
}
