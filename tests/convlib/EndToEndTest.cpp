/*
 * Compiles element lines with the translation module, loads the output into the debugger's
 * run-time and checks the signals after running cycles. Program does the compiling and loading in
 * its constructor; tests then set inputs, run a cycle and read outputs, since an output changes
 * only when the program runs. The first test ties the layout constants of both sides together, and
 * the last compares random gate programs with a small interpreter written in the test.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "ConvLibFixture.h"
#include "DataFormat.h"
#include "debugger/DebugDataFormat.h"
#include "debugger/QVAC.h"
#include "debugger/SignalTables.h"

// The compiled program loaded into the debugger's run-time and run: what each
// element does must be what its lines say.

using namespace convtest;

namespace {

// The standard lists' signals and their bits.
const std::map<QString, std::pair<int, int>>& places()
{
  // Byte and bit as the translation assigns them: two input bytes, the output byte 2, and the
  // internal signals after the two reserved bits of byte 3072. A change to the standard lists has
  // to be repeated here.
  static const std::map<QString, std::pair<int, int>> map = {
      {X1, {0, 0}}, {X2, {0, 1}}, {X3, {1, 1}},    {Y1, {2, 0}},
      {Y2, {2, 1}}, {Y3, {2, 2}}, {V1, {3072, 2}}, {QStringLiteral("_v2"), {3072, 3}}};
  return map;
}

// Compiles the elements with the standard lists and loads the debug copy.
class Program
{
public:
  explicit Program(const QStringList& elements, std::uint16_t iterations = 1)
  {
    m_project.useStandardLists();
    m_project.elements = elements;
    // A constructor cannot use ASSERT, so a failure here is only recorded and the test body still
    // runs.
    EXPECT_EQ(m_project.generate(iterations), 0) << m_project.log().toStdString();
    // The tables must be attached before loading, because loading fills them with the signal
    // names.
    m_qvac.SetSignalTables(&m_tables);
    EXPECT_EQ(m_qvac.LoadBytes(m_project.data()), QVAC::lrLoaded) << m_qvac.LoadError().toStdString();
  }

  void set(const QString& name, bool value)
  {
    const auto [byte, bit] = places().at(name);
    m_qvac.SetBit(byte, bit, value);
  }
  bool get(const QString& name) const
  {
    const auto [byte, bit] = places().at(name);
    return m_qvac.GetBit(byte, bit);
  }
  // Y1, Y2, Y3 as the number Y1 + 2 Y2 + 4 Y3.
  int outputs() const { return int(get(Y1)) | int(get(Y2)) << 1 | int(get(Y3)) << 2; }
  void cycle(int n = 1)
  {
    for (int i = 0; i < n; ++i) m_qvac.RunCycle();
  }
  // The second cycle lets the program see the input low again, so that the next pulse gives a new
  // rising edge.
  void pulse(const QString& name)
  {
    set(name, true);
    cycle();
    set(name, false);
    cycle();
  }
  QVAC& qvac() { return m_qvac; }
  SignalTables& tables() { return m_tables; }

private:
  Project m_project;
  // Declared before m_qvac, which keeps a pointer to it: members are destroyed in reverse order,
  // so the tables outlive their user.
  SignalTables m_tables;
  QVAC m_qvac;
};

QStringList nullInputs(int n)
{
  QStringList lines;
  for (int i = 0; i < n; ++i) lines += in(NullIn);
  return lines;
}

}  // namespace

TEST(EndToEnd, LayoutConstantsAgreeWithTheRunTime)
{
  namespace f = convlib::fmt;
  // These comparisons are made at compile time, so a constant changed on one side only stops the
  // build.
  static_assert(f::kHeaderSize == DebugData::kHeaderSize);
  static_assert(f::kHdrInputRegions == DebugData::kHdrInputRegions);
  static_assert(f::kHdrOutputRegions == DebugData::kHdrOutputRegions);
  static_assert(f::kHdrCodeSize == DebugData::kHdrCodeSize);
  static_assert(f::kHdrElementCount == DebugData::kHdrElementCount);
  static_assert(f::kHdrTimerCount == DebugData::kHdrTimerCount);
  static_assert(f::kHdrSignalTableFlag == DebugData::kHdrSignalTableFlag);
  static_assert(f::kRegionSize == DebugData::kRegionSize);
  static_assert(f::kRegKey == DebugData::kRegKey);
  static_assert(f::kRegFirstByte == DebugData::kRegFirstByte);
  static_assert(f::kRegByteCount == DebugData::kRegByteCount);
  static_assert(f::kTrailerSize == DebugData::kTrailerSize);
  static_assert(f::kMemoryBytes == DebugData::kAddressableBytes);
  static_assert(f::kInternalFirstByte == DebugData::kInternalFirstByte);
  static_assert(f::kMaxTimers == DebugData::kMaxTimers);
  static_assert(f::kMaxPreset == DebugData::kTimerPresetMask);
  static_assert(f::kTimerIndexShift == DebugData::kTimerIndexShift);
  static_assert(f::kTimerRunning == DebugData::kTimerRunning);
  static_assert(f::kJumpWords == DebugData::kJumpRecordWords);
  static_assert(f::kMaxFsmBits == DebugData::kFsmMaxPins);
  // The largest byte, bit and inversion fill all 16 bits. Likewise the largest preset and index
  // below fill bits 0 to 30 of the timer word and leave bit 31 free.
  static_assert(f::operand(4095, 7, true) == DebugData::makeOperand(4095, 7, true));
  static_assert(f::timerWord(0xFFFFF, 2047) == DebugData::makeTimerWord(0xFFFFF, 2047));
  // Goes through the whole range of types, so a type added on one side without the other is
  // noticed. The delay is the one type the run-time does not run.
  for (int type = 0; type <= f::kLastType; ++type)
    EXPECT_EQ(type != f::kDelay, DebugData::isRunnableType(type)) << type;
  EXPECT_EQ(f::kFsm, DebugData::etFsm);
  EXPECT_EQ(f::kFilter, DebugData::etFilter);
}

TEST(EndToEnd, AndWithAnInvertedInput)
{
  Program p(block(QStringLiteral("A1 and"), {out(Y1), in(X1), in(X2, true)}));
  const struct {
    // All four input combinations; only X1 set with X2 clear satisfies both pins.
    bool x1, x2, y1;
  } rows[] = {{false, false, false}, {true, false, true}, {true, true, false}, {false, true, false}};
  for (const auto& r : rows) {
    p.set(X1, r.x1);
    p.set(X2, r.x2);
    p.cycle();
    EXPECT_EQ(p.get(Y1), r.y1) << r.x1 << r.x2;
  }
}

TEST(EndToEnd, CounterCarriesIntoItsHigherOutputsAndResets)
{
  Program p(block(QStringLiteral("C1 cnt"), {in(X1), in(X2), out(Y1), out(Y2), out(Y3)}));
  // The outputs show the count in binary with Y1 lowest: the fifth pulse gives 101, so Y1 and Y3
  // are set.
  for (int n = 1; n <= 5; ++n) {
    p.pulse(X1);
    EXPECT_EQ(p.outputs(), n);
  }
  p.set(X2, true);
  p.cycle();
  EXPECT_EQ(p.outputs(), 0);
}

TEST(EndToEnd, ReversibleCounterResetWhileCountingDownShowsAllOnes)
{
  Program p(block(QStringLiteral("R1 rcnt"), {out(Y1), out(Y2), out(Y3), in(X1), in(X2), in(X3)}));
  p.set(X3, true);  // up
  p.pulse(X1);
  p.pulse(X1);
  EXPECT_EQ(p.outputs(), 2);
  p.set(X3, false);  // down
  p.pulse(X1);
  EXPECT_EQ(p.outputs(), 1);
  // X3 is still clear, so the reset loads the starting value for counting down: three outputs all
  // set read as 7, not 0.
  p.set(X2, true);
  p.cycle();
  EXPECT_EQ(p.outputs(), 7);
}

TEST(EndToEnd, TimerHoldsItsOutputForThePresetInTicks)
{
  Program p(block(QStringLiteral("T1 timer 3"), {in(X1), in(X2), out(Y1)}));
  EXPECT_EQ(p.qvac().ScanProgram(), 3);
  p.set(X1, true);
  p.cycle();
  EXPECT_TRUE(p.get(Y1));
  // X1 stays set throughout, so it is the preset that ends the output: still on after ticks 1 and
  // 2, off after tick 3. The cycle after each tick is needed to bring the output up to date.
  for (int tick = 1; tick <= 3; ++tick) {
    p.qvac().TimerTick();
    p.cycle();
    EXPECT_EQ(p.get(Y1), tick < 3) << tick;
  }
}

TEST(EndToEnd, JumpSkipsElementsWhileItsConditionHolds)
{
  const QStringList elements =
      block(QStringLiteral("G1 ifgoto    B1    0"), {in(X1)}) + block(QStringLiteral("A1 and"), {out(Y1), in(X3)}) +
      block(QStringLiteral("A2 and"), {out(Y3), in(X3)}) + block(QStringLiteral("B1 or"), {out(Y2), in(X3)});
  Program skipping(elements);
  skipping.set(X1, true);
  skipping.set(X3, true);
  skipping.cycle();
  // Only Y2, written by the jump's target, is set. Y1 and Y3 keep their initial 0 because A1 and
  // A2 never ran.
  EXPECT_EQ(skipping.outputs(), 2);
  // A second instance starts from cleared memory, so nothing left by the skipping run can reach
  // these outputs.
  Program running(elements);
  running.set(X3, true);
  running.cycle();
  EXPECT_EQ(running.outputs(), 7);
}

TEST(EndToEnd, SchemeTranslatedAloneJumpsToTheEndForATargetOutsideIt)
{
  // A single scheme (iterations 0) may jump into a scheme that follows it in
  // the project: here that skips the rest of the program.
  const QStringList elements =
      block(QStringLiteral("G1 ifgoto    NEXT    0"), {in(X1)}) + block(QStringLiteral("A1 and"), {out(Y1), in(X3)});
  // No element is called NEXT. The 0 iterations are what make the translation accept that and send
  // the jump to the end.
  Program jumping(elements, 0);
  jumping.set(X1, true);
  jumping.set(X3, true);
  jumping.cycle();
  EXPECT_FALSE(jumping.get(Y1));
  // The same loaded program runs A1 once the condition is gone, which shows that the jump is
  // decided anew in each cycle.
  jumping.set(X1, false);
  jumping.cycle();
  EXPECT_TRUE(jumping.get(Y1));
}

TEST(EndToEnd, CaseTablesDecodeTheirInputs)
{
  // The unused inputs read 0, so the key is X1 + 2 * X2. Key 1 is listed twice and the first entry
  // wins, giving 5 and not 1; keys 0 and 3 are not listed and give the default 3.
  Program p(block(QStringLiteral("CASEDec cdec"),
                  QStringList{QStringLiteral("%%1,5;2,6;1,1;"), QStringLiteral("%%3;")} + QStringList{in(X1), in(X2)} +
                      nullInputs(6) + QStringList{out(Y1), out(Y2), out(Y3)}));
  const struct {
    bool x1, x2;
    int y;
  } rows[] = {{true, false, 5}, {false, true, 6}, {false, false, 3}, {true, true, 3}};
  for (const auto& r : rows) {
    p.set(X1, r.x1);
    p.set(X2, r.x2);
    p.cycle();
    EXPECT_EQ(p.outputs(), r.y) << r.x1 << r.x2;
  }
}

TEST(EndToEnd, MaskTableEntryWinsOverAnExactPair)
{
  // Masked entry: key 1 under mask 1 (any V with bit 0) gives 4; exact pair
  // 3 gives 2; default 1.
  Program p(block(QStringLiteral("CASEMask cMask"), QStringList{QStringLiteral("%%1,1;"), QStringLiteral("%%1-1,4;"),
                                                                QStringLiteral("%%3,2;"), QStringLiteral("%%1;")} +
                                                        QStringList{in(X1), in(X2)} + nullInputs(14) +
                                                        QStringList{out(Y1), out(Y2), out(Y3)}));
  // The key is now 3, which fits the exact pair and, since 3 & 1 = 1, the masked entry as well.
  p.set(X1, true);
  p.set(X2, true);
  p.cycle();
  EXPECT_EQ(p.outputs(), 4);
  // The key drops to 2: 2 & 1 is 0 and 2 is not 3, so neither entry applies and the default is
  // used.
  p.set(X1, false);
  p.cycle();
  EXPECT_EQ(p.outputs(), 1);
}

TEST(EndToEnd, RangeTableGivesTheNumberOfTheFirstRangeHoldingTheInput)
{
  // Ranges are numbered from 1 and their limits may come in either order: 3,1 covers 1 to 3. Keys
  // 2 and 3 also lie in the third range, but the second is found first.
  Program p(block(QStringLiteral("CASEDiap cDiap"), QStringList{QStringLiteral("%%0,0;3,1;2,3;")} +
                                                        QStringList{in(X1), in(X2)} + nullInputs(14) +
                                                        QStringList{out(Y1), out(Y2), out(Y3)}));
  const struct {
    bool x1, x2;
    int y;
  } rows[] = {{false, false, 1}, {true, false, 2}, {false, true, 2}, {true, true, 2}};
  for (const auto& r : rows) {
    p.set(X1, r.x1);
    p.set(X2, r.x2);
    p.cycle();
    EXPECT_EQ(p.outputs(), r.y) << r.x1 << r.x2;
  }
}

TEST(EndToEnd, CommutatorPassesTheChannelItsSelectChooses)
{
  // X1 and X2 are the channels and X3 selects: set, it passes X1; clear, it passes X2. The
  // channels are kept different so that Y1 tells which one was taken.
  Program p(block(QStringLiteral("Commut commut"), {in(X1), in(X2), in(X3), out(Y1)}));
  p.set(X1, true);
  p.set(X2, false);
  p.set(X3, true);
  p.cycle();
  EXPECT_TRUE(p.get(Y1));
  p.set(X3, false);
  p.cycle();
  EXPECT_FALSE(p.get(Y1));
}

TEST(EndToEnd, ComparatorDecoderAndTriggers)
{
  // The first eight inputs form A and the next eight B, with X1 and X2 as their lowest bits. The
  // trigger writes _v2 and so leaves Y1 to Y3 to the comparator.
  Program p(block(QStringLiteral("BC cbyte"), QStringList{out(Y1), out(Y2), out(Y3), in(X1)} + nullInputs(7) +
                                                  QStringList{in(X2)} + nullInputs(7)) +
            block(QStringLiteral("TR1 trigger"), {in(X3), in(V1), out(QStringLiteral("_v2"))}));
  p.set(X1, true);
  p.cycle();
  EXPECT_EQ(p.outputs(), 1);  // A > B
  p.set(X2, true);
  p.cycle();
  EXPECT_EQ(p.outputs(), 2);  // A = B
  p.set(X1, false);
  p.cycle();
  EXPECT_EQ(p.outputs(), 4);  // A < B
}

TEST(EndToEnd, RsTriggerKeepsItsStateUntilReset)
{
  Program p(block(QStringLiteral("TR1 trigger"), {in(X1), in(X2), out(Y1), out(Y2, true)}));
  // A pulse ends with a cycle in which both inputs are clear, so these checks see the stored state
  // and not the direct effect of the set input. The inverted Y2 must always show the opposite of
  // Y1.
  p.pulse(X1);
  EXPECT_TRUE(p.get(Y1));
  EXPECT_FALSE(p.get(Y2));
  p.pulse(X2);
  EXPECT_FALSE(p.get(Y1));
  EXPECT_TRUE(p.get(Y2));
}

TEST(EndToEnd, FilterFollowsItsInputsUntilEnabled)
{
  Program p(block(QStringLiteral("FILTER filter"),
                  QStringList{in(X1), in(X2)} + nullInputs(10) + QStringList{in(X3), out(Y1), out(Y2)}));
  p.set(X1, true);
  p.cycle();
  EXPECT_EQ(p.outputs(), 1);
  // With the inputs changed from 1 to 2 under enable, an output that still followed them would
  // read 2.
  p.set(X3, true);  // enable: the outputs hold still
  p.set(X1, false);
  p.set(X2, true);
  p.cycle();
  EXPECT_EQ(p.outputs(), 1);
}

TEST(EndToEnd, StateMachineTakesTheTransitionOfItsCondition)
{
  // Three inputs; state 1 goes to state 3 on the condition 1X0 (X3 set, X1
  // clear, X2 any); state 3 shows output 1.
  Program p(
      block(QStringLiteral("FSM fsm"),
            {in(X1), in(X2), in(X3), out(Y1), QStringLiteral("%~3 1 "), QStringLiteral("%%00000000-11111111=00000001;"),
             QStringLiteral("%%00000000-11111111=00000000;"), QStringLiteral("%~1 "),
             QStringLiteral("%%00000000;00000100-11111010=00000011;"), QStringLiteral("%~0 "),
             QStringLiteral("%%00000000;"), QStringLiteral("%~0 "), QStringLiteral("%%00000001;")}));
  // The initial line accepts any input and leads to state 1, whose output is 0.
  p.cycle();
  EXPECT_FALSE(p.get(Y1));
  p.set(X3, true);
  p.set(X1, true);
  // The inputs are 101. Bits 0 and 2 give 101 and not 100, so the machine stays in state 1.
  p.cycle();
  EXPECT_FALSE(p.get(Y1));
  p.set(X2, true);
  p.set(X1, false);
  // The inputs are 110. With X2 ignored the rest is 100, so the transition to state 3 is taken.
  p.cycle();
  EXPECT_TRUE(p.get(Y1));
}

TEST(EndToEnd, SignalTableNamesEverySignalWithItsRegion)
{
  Program p(block(QStringLiteral("A1 and"), {out(Y1), in(X1)}));
  SignalTables& t = p.tables();
  // All eight signals of the standard list are named, although the program uses only two of them.
  ASSERT_EQ(t.Signals.size(), 8);
  const int y1 = t.IndexOfName(Y1);
  ASSERT_GE(y1, 0);
  EXPECT_EQ(t.Signals[y1].Byte, 2);
  EXPECT_EQ(t.Signals[y1].Direction, 1);
  EXPECT_EQ(t.Signals[y1].Region, 2);
  EXPECT_EQ(t.Signals[y1].Comment, QStringLiteral("Мотор"));
  const int v1 = t.IndexOfName(V1);
  ASSERT_GE(v1, 0);
  // An internal signal belongs to no driver, which is marked by -1. Its offset is 0 although its
  // bit in byte 3072 is 2, so the two cannot stand in for each other.
  EXPECT_EQ(t.Signals[v1].Region, -1);
  EXPECT_EQ(t.Signals[v1].Offset, 0);
}

TEST(EndToEnd, AnEmptyProgramLoadsAndRuns)
{
  // Uses Project directly because Program would fill in the standard lists; here every list stays
  // empty.
  Project project;
  ASSERT_EQ(project.generate(), 0);
  SignalTables tables;
  QVAC qvac;
  qvac.SetSignalTables(&tables);
  ASSERT_EQ(qvac.LoadBytes(project.data()), QVAC::lrLoaded) << qvac.LoadError().toStdString();
  qvac.RunCycle();
  EXPECT_EQ(qvac.CycleCount(), 1);
}

TEST(EndToEnd, ProgramOfEveryKindPassesTheRunTimesCodeCheck)
{
  auto inputs = [](int n) {
    QStringList lines;
    for (int i = 0; i < n; ++i) lines += in(i % 2 ? X1 : X2);
    return lines;
  };
  const QStringList elements =
      block(QStringLiteral("G1 ifgoto    B1    0"), {in(X1)}) +
      block(QStringLiteral("A1 and"), {out(Y1), in(X1), in(X2, true)}) +
      block(QStringLiteral("B1 xor "), {out(Y2), in(X1), in(X2)}) +
      block(QStringLiteral("TR1 trigger"), {in(X1), in(X2), out(Y1), out(Y2, true)}) +
      block(QStringLiteral("T1 timer 3"), {in(X1), in(X2), out(Y1)}) +
      block(QStringLiteral("P1 predtimer 5"), {in(X1), in(X2), out(Y1), in(X3)}) +
      block(QStringLiteral("D1 dtrigger"), {in(X1), in(X2), out(Y1)}) +
      block(QStringLiteral("C1 cnt"), {in(X1), in(X2), out(Y1), out(Y2)}) +
      block(QStringLiteral("DC1 dcd"), {in(X1), in(X2), out(Y1), out(Y2)}) +
      block(QStringLiteral("DR drstrigger"), {out(Y1), out(Y2, true), in(X1), in(X2), in(X3), in(V1)}) +
      block(QStringLiteral("D8 d8trigger"), inputs(10) + QStringList{out(Y1)}) +
      block(QStringLiteral("RC d8rscnt"), QStringList{out(Y1)} + inputs(11)) +
      block(QStringLiteral("BC cbyte"), QStringList{out(Y1), out(Y2), out(Y3)} + inputs(16)) +
      block(QStringLiteral("CD cdec"),
            QStringList{QStringLiteral("%%1,1;2,2;"), QStringLiteral("%%0;")} + inputs(8) + QStringList{out(Y1)}) +
      block(QStringLiteral("R1 rcnt"), QStringList{out(Y1)} + inputs(3)) +
      block(QStringLiteral("C16 cdec16"),
            QStringList{QStringLiteral("%%300,-1;"), QStringLiteral("%%7;")} + inputs(16) + QStringList{out(Y1)}) +
      block(QStringLiteral("CM cMask"), QStringList{QStringLiteral("%%1,2;"), QStringLiteral("%%3-65535,1;7-15,2;"),
                                                    QStringLiteral("%%5,3;"), QStringLiteral("%%0;")} +
                                            inputs(16) + QStringList{out(Y1)}) +
      block(QStringLiteral("CDi cDiap"),
            QStringList{QStringLiteral("%%0,99;200,100;")} + inputs(16) + QStringList{out(Y1)}) +
      block(QStringLiteral("K1 commut"), {in(X1), in(X2), in(X3), out(Y1)}) +
      block(QStringLiteral("F1 filter"), inputs(12) + QStringList{in(V1), out(Y1)}) +
      block(QStringLiteral("FSM fsm"),
            {in(X1), in(X2), out(Y1), QStringLiteral("%~2 2 "), QStringLiteral("%%00000000-11111111=00000001;"),
             QStringLiteral("%%00000000-11111111=00000000;"), QStringLiteral("%~1 "),
             QStringLiteral("%%00000000;00000001-11111110=00000010;"), QStringLiteral("%~1 "),
             QStringLiteral("%%00000001;00000010-11111101=00000001;")});
  Program p(elements);
  // Stops here if loading failed, since the constructor only records that and the counts below
  // would mean nothing.
  ASSERT_TRUE(p.qvac().IsLoaded());
  EXPECT_EQ(p.qvac().ElementCount(), 21);
  // The timer and the pre-timer are counted together.
  EXPECT_EQ(p.qvac().TimerCount(), 2);
  EXPECT_EQ(p.qvac().ScanProgram(), 3);
  for (int i = 0; i < 20; ++i) {
    // X1 is set in every third cycle and X2 in every fifth, so all four combinations occur within
    // 15 cycles and the jump is both taken and passed over.
    p.set(X1, i % 3 == 0);
    p.set(X2, i % 5 == 0);
    p.cycle();
    p.qvac().TimerTick();
  }
  EXPECT_EQ(p.qvac().CycleCount(), 20);
}

TEST(EndToEnd, RandomGateProgramsRunAsTheirLinesSay)
{
  // Programs of AND, OR, XOR and forward jumps over the standard signals,
  // compiled and run, against a direct reading of their lines.
  struct Pin {
    QString name;
    bool invert;
  };
  // The kind also indexes the header names below, so the two orders must agree.
  struct Gate {
    int kind;  // 0 and, 1 or, 2 xor, 3 jump
    std::vector<Pin> ins, outs;
    int target = 0;
  };
  // The draws below use the sizes 9 and 5 of these arrays; a name added here needs the matching
  // number there.
  const QString readable[] = {X1, X2, X3, Y1, Y2, Y3, V1, QStringLiteral("_v2"), NullIn};
  const QString writable[] = {Y1, Y2, Y3, V1, QStringLiteral("_v2")};
  // A fixed seed repeats the same programs on each run. The engine's output is set by the C++
  // standard, whereas the results of its distributions may differ between libraries, hence the
  // plain remainders.
  std::mt19937 random(20261212);
  for (int program = 0; program < 20; ++program) {
    SCOPED_TRACE(program);
    std::vector<Gate> gates(25);
    QStringList lines;
    for (int g = 0; g < int(gates.size()); ++g) {
      Gate& gate = gates[size_t(g)];
      // The last gate is never a jump, because a target must lie after it.
      gate.kind = g + 1 < int(gates.size()) && random() % 8 == 0 ? 3 : int(random() % 3);
      // A gate may have no inputs at all. By the rules below AND then gives 1, since 0 of 0 inputs
      // are set, while OR and XOR give 0.
      const int inputs = gate.kind == 3 ? 1 : int(random() % 4);
      // Braces evaluate the two draws from left to right, which keeps the sequence the same with
      // every compiler.
      for (int i = 0; i < inputs; ++i) gate.ins.push_back({readable[random() % 9], random() % 3 == 0});
      // The condition draws again on each pass: o = 0 always passes, o = 1 passes when the draw is
      // 1, and o = 2 never does. That gives one or two outputs, and none for a jump.
      for (int o = 0; gate.kind != 3 && o < 1 + int(random() % 2); ++o)
        gate.outs.push_back({writable[random() % 5], random() % 4 == 0});
      QStringList pins;
      for (const Pin& p : gate.ins) pins += in(p.name, p.invert);
      for (const Pin& p : gate.outs) pins += out(p.name, p.invert);
      QString header = QStringLiteral("E%1 ").arg(g) + QStringList{"and", "or", "xor", "ifgoto"}[gate.kind];
      if (gate.kind == 3) {
        // Gives a gate from g + 1 to 24. For g = 23 the divisor is 1 and the target is 24; for the
        // last gate it would be 0.
        gate.target = g + 1 + int(random() % (gates.size() - size_t(g) - 1));
        header += QStringLiteral("    E%1    0").arg(gate.target);
      }
      lines += block(header, pins);
    }
    Program p(lines);
    // A name not yet written reads as false, like the cleared memory of a fresh run-time. The map
    // is kept between cycles because skipped gates leave their old values behind.
    std::map<QString, bool> mem;
    for (int cycle = 0; cycle < 8; ++cycle) {
      for (const QString& x : {X1, X2, X3}) {
        mem[x] = random() % 2 == 1;
        p.set(x, mem[x]);
      }
      for (int g = 0; g < int(gates.size()); ++g) {
        const Gate& gate = gates[size_t(g)];
        int count = 0;
        // Counts the pins that are true after inversion, so an inverted null input counts as set.
        for (const Pin& pin : gate.ins) count += (pin.name == NullIn ? false : mem[pin.name]) != pin.invert;
        if (gate.kind == 3) {
          // One less than the target, because the loop adds 1 before the next gate: for target 5,
          // g becomes 4 and then 5.
          if (count == 1) g = gate.target - 1;
          continue;
        }
        const int n = int(gate.ins.size());
        // XOR is true for exactly one set input, so three set inputs give 0, unlike a parity.
        const bool value = gate.kind == 0 ? count == n : gate.kind == 1 ? count > 0 : count == 1;
        // Written at once, so later gates of the same cycle read the new value. If both outputs
        // name the same signal, the second one stands.
        for (const Pin& pin : gate.outs) mem[pin.name] = value != pin.invert;
      }
      p.cycle();
      // The inputs need no comparison because gates never write them. The test stops at the first
      // difference, as later cycles would only carry it on.
      for (const QString& name : writable)
        ASSERT_EQ(p.get(name), mem[name]) << name.toStdString() << " cycle " << cycle;
    }
  }
}
