#include "QvacTestSupport.h"

#include "debugger/AnalysisScratch.h"
#include "debugger/SignalAnalyser.h"

#include <atomic>
#include <thread>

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

struct Lists {
  QStringList inputs, outputs, constants;
  int timerCycles = 0;
};

Lists analyse(const DebugFileBuilder& b)
{
  Rig rig;
  EXPECT_EQ(rig.load(b), QVAC::lrLoaded) << rig.qvac.LoadError().toStdString();
  SignalAnalyser analyser(rig.qvac);
  EXPECT_EQ(analyser.AnalyseSignals(), SignalAnalyser::Outcome::Done);
  return {analyser.InputNames(), analyser.OutputNames(), analyser.ConstantLines(), analyser.TimerCycles()};
}

constexpr quint16 net(int i) { return makeOperand(3072 + i / 8, i % 8); }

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

// What the walk finds, case by case: the outputs that follow an input change,
// an output wired to a constant keeps its value, the reserved names never
// show, a timer reset from inside the program makes every step wait out its
// preset, a signal some element writes is no input, table words are no
// operands.
TEST(SignalAnalyser, ListsTheOutputsThatNeverChangedWithTheirValues)
{
  struct Case {
    const char* what;
    DebugFileBuilder program;
    Lists expected;
  };
  std::vector<Case> cases;
  {
    DebugFileBuilder b;
    b.inputRegion(1, 0, 1).outputRegion(2, 16, 1);
    b.element(etOr, {I(0)}, {O(0)});                              // follows a
    b.element(etAnd, {makeOperand(3072, 0)}, {O(1)});            // the constant 0
    b.element(etOr, {makeOperand(3072, 0, true)}, {O(2)});       // the constant 0, inverted
    b.signal(I(0), "a").signal(O(0), "follows").signal(O(1), "zero").signal(O(2), "one");
    cases.push_back({"constants", b, {{"a"}, {"follows", "zero", "one"}, {"zero=0", "one=1"}, 2}});
  }
  {
    DebugFileBuilder b;
    b.inputRegion(1, 0, 1).outputRegion(2, 16, 1);
    b.element(etAnd, {I(0), makeOperand(3072, 0)}, {O(0), makeOperand(3072, 1)});
    b.signal(I(0), "a").signal(O(0), "y").signal(makeOperand(3072, 0), "_null_in_");
    b.signal(makeOperand(3072, 1), " _null_out_").signal(I(1), "_null_in_ ");
    cases.push_back({"reserved names", b, {{"a"}, {"y"}, {"y=0"}, 2}});
  }
  {
    // The reset comes from an AND that the program computes: internal.
    DebugFileBuilder b;
    b.timers(1).inputRegion(1, 0, 1).outputRegion(2, 16, 1);
    b.element(etAnd, {I(0), I(1)}, {net(0)});
    b.timer(I(2), net(0), 3, 0, {O(0)});
    b.signal(I(0), "a").signal(I(1), "b").signal(I(2), "go").signal(net(0), "reset").signal(O(0), "t");
    cases.push_back({"internal timer reset", b, {{"a", "b", "go"}, {"reset", "t"}, {}, 3}});
  }
  {
    // n1 is written by the first gate and read by the second: a net, which
    // is an output of the analysis and never driven by it.
    DebugFileBuilder b;
    b.inputRegion(1, 0, 1).outputRegion(2, 16, 1);
    b.element(etAnd, {I(0), I(0, true)}, {net(1)});  // always 0
    b.element(etOr, {net(1), I(1)}, {O(0)});
    b.element(etAnd, {net(1)}, {O(1)});
    b.signal(net(1), "n1").signal(I(0), "a").signal(I(1), "b").signal(O(0), "y0").signal(O(1), "y1");
    cases.push_back({"net", b, {{"a", "b"}, {"n1", "y0", "y1"}, {"n1=0", "y1=0"}, 2}});
  }
  {
    // A key and a value of the CASE table are the operand words of named
    // signals; they are table words, not operands.
    DebugFileBuilder b;
    b.inputRegion(1, 0, 2).outputRegion(2, 16, 1);
    QVector<quint16> in = ins(8);
    in << I(9) << O(5) << 1 << 1 << 0;  // (key, value) twice, the default
    b.element(etCDec, in, {O(0)});
    b.signal(I(0), "k0").signal(I(9), "key").signal(O(5), "value").signal(O(0), "y");
    cases.push_back({"table words", b, {{"k0", "key"}, {"y", "value"}, {"value=0"}, 2}});
  }
  {
    // An alias of a written bit is an output too, wherever it lies.
    DebugFileBuilder b;
    b.inputRegion(1, 0, 1).outputRegion(2, 16, 1);
    b.element(etOr, {I(0)}, {net(3)});
    b.signal(I(0), "a").signal(net(3), "n3").signal(net(3), "n3_alias");
    cases.push_back({"alias", b, {{"a"}, {"n3", "n3_alias"}, {}, 2}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Lists got = analyse(c.program);
    EXPECT_EQ(got.inputs, c.expected.inputs);
    EXPECT_EQ(got.outputs, c.expected.outputs);
    EXPECT_EQ(got.constants, c.expected.constants);
    EXPECT_EQ(got.timerCycles, c.expected.timerCycles);
  }
}

TEST(SignalAnalyser, AnInputTheDebuggerForcesIsDrivenAllTheSame)
{
  DebugFileBuilder b;
  b.inputRegion(1, 0, 1).outputRegion(2, 16, 1);
  b.element(etOr, {makeOperand(3076, 0)}, {O(0)});
  b.signal(makeOperand(3076, 0), "flag").signal(O(0), "y");
  Rig rig;
  ASSERT_EQ(rig.load(b), QVAC::lrLoaded);
  rig.qvac.ForcedInputs.Append(3076, 0, 0);
  rig.qvac.ForcedInputs.SetItemChecked(0, false);
  SignalAnalyser analyser(rig.qvac);
  ASSERT_EQ(analyser.AnalyseSignals(), SignalAnalyser::Outcome::Done);
  EXPECT_EQ(analyser.InputNames(), QStringList{"flag"});
  EXPECT_TRUE(analyser.ConstantLines().isEmpty());
  EXPECT_EQ(rig.qvac.ForcedInputs.Count(), 1);  // the debugger's table stays
}

TEST(SignalAnalyser, LeavesTheProgramItAnalysesAsItWas)
{
  Rig rig;
  ASSERT_EQ(rig.load(program()), QVAC::lrLoaded);
  rig.setInputs("1 0 1");
  for (int i = 0; i < 3; ++i) {
    rig.qvac.RunCycle();
    rig.qvac.TimerTick();
  }
  const std::vector<quint8> code = rig.qvac.Code();
  const std::vector<quint8> memory(rig.qvac.Memory(), rig.qvac.Memory() + kMemorySize);
  const std::vector<quint8> previous(rig.qvac.PreviousMemory(), rig.qvac.PreviousMemory() + kMemorySize);
  const qint32 counter = rig.qvac.TimerCounter(0);
  const qint64 cycles = rig.qvac.CycleCount();
  const qint64 ticks = rig.qvac.TickCount();
  {
    SignalAnalyser analyser(rig.qvac);
    ASSERT_EQ(analyser.AnalyseSignals(), SignalAnalyser::Outcome::Done);
    std::vector<quint32> table;
    ASSERT_EQ(analyser.BuildTruthTable(table), SignalAnalyser::Outcome::Done);
  }
  EXPECT_EQ(rig.qvac.Code(), code);
  EXPECT_EQ(std::vector<quint8>(rig.qvac.Memory(), rig.qvac.Memory() + kMemorySize), memory);
  EXPECT_EQ(std::vector<quint8>(rig.qvac.PreviousMemory(), rig.qvac.PreviousMemory() + kMemorySize), previous);
  EXPECT_EQ(rig.qvac.TimerCounter(0), counter);
  EXPECT_EQ(rig.qvac.CycleCount(), cycles);
  EXPECT_EQ(rig.qvac.TickCount(), ticks);
  EXPECT_FALSE(rig.qvac.SignalAnalysis);
}

// 64 inputs into a timer and triggers: each walk makes 3 (2^64 - 1) steps,
// more than any machine finishes, whatever cycles the walk skips.
DebugFileBuilder endlessProgram()
{
  DebugFileBuilder b;
  b.timers(1).inputRegion(1, 0, 8).outputRegion(2, 16, 5);
  b.timer(I(0), makeOperand(3072, 0), kTimerPresetMask, 0, {O(0)});
  b.signal(I(0), "go").signal(O(0), "t");
  for (int i = 1; i < 64; i += 2) {
    b.element(etTrigger, {I(i), I(i + 1 < 64 ? i + 1 : 0)}, {O(1 + i / 2)});
    b.signal(I(i), QByteArray("x") + QByteArray::number(i));
    if (i + 1 < 64)
      b.signal(I(i + 1), QByteArray("x") + QByteArray::number(i + 1));
    b.signal(O(1 + i / 2), QByteArray("y") + QByteArray::number(i / 2));
  }
  return b;
}

TEST(SignalAnalyser, AStopEndsTheWalkWithoutConstants)
{
  Rig rig;
  ASSERT_EQ(rig.load(endlessProgram()), QVAC::lrLoaded);
  {
    SignalAnalyser analyser(rig.qvac);
    analyser.Prepare();
    EXPECT_EQ(analyser.TimerCycles(), int(kTimerPresetMask));
    std::atomic<bool> finished{false};
    std::thread stopper([&] {
      while (analyser.CyclesRun() < 1000 && !finished.load())
        std::this_thread::yield();
      analyser.RequestStop();
    });
    EXPECT_EQ(analyser.AnalyseSignals(), SignalAnalyser::Outcome::Stopped);
    finished.store(true);
    stopper.join();
    EXPECT_GE(analyser.CyclesRun(), 1000);
    EXPECT_LT(analyser.Progress(), 1.0);
    EXPECT_TRUE(analyser.ConstantLines().isEmpty());
    EXPECT_EQ(analyser.InputNames().size(), 64);
    EXPECT_EQ(analyser.InputNames().first(), QStringLiteral("go"));
  }
  SignalAnalyser limited(rig.qvac);
  limited.SetCycleLimit(5000);
  EXPECT_EQ(limited.AnalyseSignals(), SignalAnalyser::Outcome::Stopped);
  EXPECT_LE(limited.CyclesRun(), 5001);
}

// The limit the fuzzing sets: it counts from where it is set, and a program
// of plain gates counts each combination it evaluates as a cycle.
TEST(SignalAnalyser, ACycleLimitAlsoStopsTheGateWalkAndTheGateTable)
{
  // 24 inputs into one gate: 2^24 combinations to walk, 2^16 table rows.
  DebugFileBuilder gates;
  gates.inputRegion(1, 0, 3).outputRegion(2, 16, 1);
  QVector<quint16> inputs;
  for (int i = 0; i < 24; ++i) {
    inputs << I(i);
    gates.signal(I(i), QByteArray("x") + QByteArray::number(i));
  }
  gates.element(etXor, inputs, {O(0)}).signal(O(0), "y");
  Rig rig;
  ASSERT_EQ(rig.load(gates), QVAC::lrLoaded) << rig.qvac.LoadError().toStdString();
  SignalAnalyser analyser(rig.qvac);
  analyser.SetCycleLimit(5000);
  std::vector<quint32> table(3, 7);
  EXPECT_EQ(analyser.BuildTruthTable(table), SignalAnalyser::Outcome::Stopped);
  EXPECT_EQ(table, std::vector<quint32>(3, 7));
  analyser.SetCycleLimit(5000);
  EXPECT_EQ(analyser.AnalyseSignals(), SignalAnalyser::Outcome::Stopped);
  EXPECT_LT(analyser.Progress(), 0.01);
  EXPECT_TRUE(analyser.ConstantLines().isEmpty());
  analyser.SetCycleLimit(0);
  EXPECT_EQ(analyser.BuildTruthTable(table), SignalAnalyser::Outcome::Done);
  EXPECT_EQ(table.size(), size_t(SignalAnalyser::kTruthRows));
}

TEST(SignalAnalyser, FewInputsOrOutputsNeverReachPastTheLists)
{
  // No input at all: each walk still makes its three steps.
  DebugFileBuilder none;
  none.outputRegion(2, 16, 1).element(etAnd, {}, {O(0)}).signal(O(0), "one");
  const Lists lists = analyse(none);
  EXPECT_TRUE(lists.inputs.isEmpty());
  EXPECT_EQ(lists.constants, QStringList{"one=1"});

  // Three inputs, one output: the rest of the table's inputs are not set,
  // its other bits read 0.
  DebugFileBuilder gates;
  gates.inputRegion(1, 0, 1).outputRegion(2, 16, 1);
  gates.element(etXor, {I(0), I(1), I(2)}, {O(0)});
  gates.signal(I(0), "a").signal(I(1), "b").signal(I(2), "c").signal(O(0), "y");
  Rig rig;
  ASSERT_EQ(rig.load(gates), QVAC::lrLoaded);
  std::vector<quint32> table;
  ASSERT_EQ(SignalAnalyser(rig.qvac).BuildTruthTable(table), SignalAnalyser::Outcome::Done);
  ASSERT_EQ(table.size(), size_t(SignalAnalyser::kTruthRows));
  for (int j = 0; j < SignalAnalyser::kTruthRows; ++j) {
    const int set = (j & 1) + ((j >> 1) & 1) + ((j >> 2) & 1);
    ASSERT_EQ(table[size_t(j)], quint32(set == 1)) << j;
  }
}

TEST(SignalAnalyser, TruthTableHasOneEntryPerInputCombination)
{
  Rig rig;
  ASSERT_EQ(rig.load(program()), QVAC::lrLoaded);
  std::vector<quint32> table;
  ASSERT_EQ(SignalAnalyser(rig.qvac).BuildTruthTable(table), SignalAnalyser::Outcome::Done);
  ASSERT_EQ(table.size(), 65536u);
  for (int j = 0; j < 64; ++j) {
    SCOPED_TRACE(j);
    const bool a = j & 1, b = j & 2;
    EXPECT_EQ(table[size_t(j)] & 3, quint32((a && b) | ((a || b) << 1)));
    EXPECT_EQ(table[size_t(j)] >> 4, 0u);  // no fifth output
  }
  EXPECT_FALSE(rig.qvac.SignalAnalysis);
}

TEST(SignalAnalyser, TablesKeptBetweenRunsComeBackClean)
{
  // The working tables outlive each analyser on this thread: a run after
  // others, handed a table full of ones, finds what the first found.
  Rig rig;
  ASSERT_EQ(rig.load(program()), QVAC::lrLoaded);
  std::vector<quint32> first;
  ASSERT_EQ(SignalAnalyser(rig.qvac).BuildTruthTable(first), SignalAnalyser::Outcome::Done);
  SignalAnalyser before(rig.qvac);
  ASSERT_EQ(before.AnalyseSignals(), SignalAnalyser::Outcome::Done);
  std::vector<quint32> again(SignalAnalyser::kTruthRows, ~0u);
  ASSERT_EQ(SignalAnalyser(rig.qvac).BuildTruthTable(again), SignalAnalyser::Outcome::Done);
  EXPECT_EQ(again, first);
  SignalAnalyser after(rig.qvac);
  ASSERT_EQ(after.AnalyseSignals(), SignalAnalyser::Outcome::Done);
  EXPECT_EQ(after.InputLines(), before.InputLines());
  EXPECT_EQ(after.OutputLines(), before.OutputLines());
  EXPECT_EQ(after.ConstantLines(), before.ConstantLines());
}

TEST(AnalysisScratch, AKeptTableComesBackWhollySetAndTwoAliveNeverShare)
{
  {
    AnalysisScratch<int> used(1000, 0);
    for (int i = 0; i < 1000; ++i)
      used[size_t(i)] = i;
  }
  AnalysisScratch<int> again(2000, 0xFF);
  AnalysisScratch<int> other(2000, 0);
  EXPECT_NE(again.Entries().data(), other.Entries().data());
  EXPECT_EQ(again.Entries(), std::vector<int>(2000, -1));
  EXPECT_EQ(other.Entries(), std::vector<int>(2000, 0));
}

TEST(SignalAnalyser, NothingLoadedIsNotAnalysedAndNoTableGivesZeros)
{
  Rig rig;
  std::vector<quint32> table(3, 7);
  SignalAnalyser unloaded(rig.qvac);
  EXPECT_EQ(unloaded.BuildTruthTable(table), SignalAnalyser::Outcome::NotLoaded);
  EXPECT_EQ(unloaded.AnalyseSignals(), SignalAnalyser::Outcome::NotLoaded);
  EXPECT_EQ(table, std::vector<quint32>(3, 7));

  // A data file without a signal table names nothing, whatever the tables
  // kept from the file before.
  ASSERT_EQ(rig.load(program()), QVAC::lrLoaded);
  DebugFileBuilder bare;
  bare.inputRegion(1, 0, 2).element(etAnd, {I(0)}, {O(0)});
  ASSERT_EQ(rig.load(bare), QVAC::lrLoaded);
  SignalAnalyser analyser(rig.qvac);
  EXPECT_EQ(analyser.AnalyseSignals(), SignalAnalyser::Outcome::Done);
  EXPECT_TRUE(analyser.InputNames().isEmpty());
  EXPECT_TRUE(analyser.OutputNames().isEmpty());
  EXPECT_TRUE(analyser.ConstantLines().isEmpty());
  EXPECT_EQ(analyser.BuildTruthTable(table), SignalAnalyser::Outcome::Done);
  EXPECT_EQ(table, std::vector<quint32>(SignalAnalyser::kTruthRows, 0));
}
