// The cycle around the elements: order, jumps, the end at an unknown type,
// forced inputs, hooks, counters and timers.
#include "QvacTestSupport.h"

#include "debugger/RunTimeHost.h"
#include "platform/ScriptedUi.h"

#include <limits>
#include <memory>

using namespace qvactest;

namespace {

// Records what the run-time asks of the windows.
struct RecordingHost : RunTimeHost {
  // Kept in call order, so a comparison with a whole list checks the order of the hooks and also
  // that no other hook was called.
  QStringList calls;
  void syncSignals(int direction) override { calls << QStringLiteral("sync%1").arg(direction); }
  void showCycleCount(qint64 cycles) override { calls << QStringLiteral("cycle%1").arg(cycles); }
  void showTimerTicks(const QString& text) override { calls << QStringLiteral("ticks ") + text; }
  void resetRunTexts() override { calls << QStringLiteral("reset"); }
  void resetTimerCycles() override { calls << QStringLiteral("timerCycles"); }
};

// An element without inputs that writes true to one operand.
void setTrue(DebugFileBuilder& b, quint16 target)
{
  // An AND over no operands is true, so the target becomes 1 whenever the element runs. The tests
  // use this as a trace: an output still at 0 means its element was skipped.
  b.element(etAnd, {}, {target});
}

TEST(QvacCycle, LaterElementSeesWhatAnEarlierOneWrote)
{
  Rig rig;
  DebugFileBuilder b;
  setTrue(b, I(3));
  b.element(etOr, {I(3)}, {O(0)});
  ASSERT_EQ(rig.load(b), 0);
  rig.qvac.RunCycle();
  EXPECT_EQ(rig.outputs(1), QStringLiteral("1"));
}

TEST(QvacCycle, TakenJumpContinuesAfterTheSkippedRecords)
{
  for (const bool condition : {true, false}) {
    SCOPED_TRACE(condition);
    Rig rig;
    // This builder is never loaded; it serves to measure one setTrue record, because the jump
    // distance is given in bytes of code.
    DebugFileBuilder probe;
    setTrue(probe, O(0));
    const int recordBytes = probe.codeSize();
    DebugFileBuilder b;
    // The jump spans two records, given both as bytes and as a count. When I(0) is 1, O(0) and
    // O(1) are skipped and the outputs read 001; when it is 0, all three elements run.
    b.jump(I(0), 2 * recordBytes, 2);
    setTrue(b, O(0));
    setTrue(b, O(1));
    setTrue(b, O(2));
    ASSERT_EQ(rig.load(b), 0) << rig.qvac.LoadError().toStdString();
    rig.setInputs(condition ? QStringLiteral("1") : QStringLiteral("0"));
    rig.qvac.RunCycle();
    EXPECT_EQ(rig.outputs(3), condition ? QStringLiteral("001") : QStringLiteral("111"));
  }
}

TEST(QvacCycle, JumpToTheEndOfTheCodeEndsTheCycleNormally)
{
  Rig rig;
  DebugFileBuilder probe;
  setTrue(probe, O(0));
  DebugFileBuilder b;
  // The distance covers the one record that follows, so the target is the position just past the
  // last record. That has to count as a normal end and not as a bad jump.
  b.jump(I(0), probe.codeSize(), 1);
  setTrue(b, O(0));
  ASSERT_EQ(rig.load(b), 0) << rig.qvac.LoadError().toStdString();
  rig.setInputs(QStringLiteral("1"));
  rig.qvac.RunCycle();
  EXPECT_EQ(rig.outputs(1), QStringLiteral("0"));
  // Input bit 0 was set to 1 before the cycle. Finding it among the previous bits shows that the
  // closing steps ran after the jump.
  EXPECT_TRUE(rig.qvac.GetPreviousBit(0, 0));  // the memory was copied
}

TEST(QvacCycle, UnknownTypeEndsTheCycleWithoutItsClosingSteps)
{
  for (const int type : {int(etDelay), 23, 255}) {
    SCOPED_TRACE(type);
    Rig rig;
    RecordingHost host;
    rig.qvac.SetHost(&host);
    DebugFileBuilder b;
    setTrue(b, O(0));
    // The record is well formed, so the load accepts it and the type is first met while the cycle
    // runs. O(0) before it is written, O(1) after it is not.
    b.record(type, 1, 0, {I(0)});
    setTrue(b, O(1));
    ASSERT_EQ(rig.load(b), 0);
    rig.qvac.RunCycle();
    EXPECT_EQ(rig.outputs(2), QStringLiteral("10"));
    // O(0) is 1 now but its previous bit is still 0, since the copy belongs to the closing steps.
    // For the same reason sync1 is absent from the calls below, though the cycle itself was
    // counted.
    EXPECT_FALSE(rig.qvac.GetPreviousBit(operandByte(O(0)), 0));
    EXPECT_EQ(host.calls, QStringList({"cycle1", "sync0"}));
  }
}

TEST(QvacCycle, HooksRunAroundTheElementsUnlessTheAnalysisRuns)
{
  Rig rig;
  RecordingHost host;
  rig.qvac.SetHost(&host);
  DebugFileBuilder b;
  setTrue(b, O(0));
  ASSERT_EQ(rig.load(b), 0);
  rig.qvac.RunCycle();
  EXPECT_EQ(host.calls, QStringList({"cycle1", "sync0", "sync1"}));
  host.calls.clear();
  // In analysis mode both sync hooks and the tick text are left out, while the cycle count is
  // still reported.
  rig.qvac.SignalAnalysis = true;
  rig.qvac.RunCycle();
  rig.qvac.TimerTick();
  EXPECT_EQ(host.calls, QStringList({"cycle2"}));
}

TEST(QvacCycle, NothingRunsWhileNothingIsLoaded)
{
  Rig rig;
  RecordingHost host;
  rig.qvac.SetHost(&host);
  rig.qvac.RunCycle();
  EXPECT_EQ(rig.qvac.CycleCount(), 0);
  EXPECT_TRUE(host.calls.isEmpty());

  DebugFileBuilder damaged;
  // The record announces five operands but carries none. A failed load must leave the run-time in
  // the state where RunCycle does nothing, not even count.
  damaged.record(etAnd, 5, 0, {});
  EXPECT_EQ(rig.load(damaged), QVAC::lrDamaged);
  rig.qvac.RunCycle();
  EXPECT_EQ(rig.qvac.CycleCount(), 0);
}

TEST(QvacCycle, ForcedInputIsReappliedAfterEveryElement)
{
  Rig rig;
  DebugFileBuilder b;
  setTrue(b, I(5));                      // writes the forced bit
  b.element(etOr, {I(5)}, {O(0)});       // reads the forced value
  b.element(etAnd, {}, {I(6)});          // an unforced bit keeps what was written
  b.element(etOr, {I(6)}, {O(1)});
  ASSERT_EQ(rig.load(b), 0);
  // The entry forces I(5) to 0 until its item is checked. The first element writes 1 there, the
  // forced 0 is put back before the second element reads it, and O(0) stays 0. I(6) is not forced,
  // so its written 1 reaches O(1).
  rig.qvac.ForcedInputs.Append(0, 5, 0);
  rig.qvac.RunCycle();
  EXPECT_EQ(rig.outputs(2), QStringLiteral("01"));
  rig.qvac.ForcedInputs.SetItemChecked(0, true);
  rig.qvac.RunCycle();
  EXPECT_EQ(rig.outputs(2), QStringLiteral("11"));
  // The value is also set back to 0, so that an entry still in force would give 01. The expected
  // 11 can come only from the 1 that the first element writes.
  rig.qvac.ForcedInputs[0].Active = 0;  // an inactive entry forces nothing
  rig.qvac.ForcedInputs.SetItemChecked(0, false);
  rig.qvac.RunCycle();
  EXPECT_EQ(rig.outputs(2), QStringLiteral("11"));
}

TEST(QvacCycle, LoadEmptiesTheForcedInputsAndTheCounters)
{
  Rig rig;
  DebugFileBuilder b;
  setTrue(b, O(0));
  ASSERT_EQ(rig.load(b), 0);
  // The forced entry, the cycle and the tick make each checked value differ from its empty state,
  // so the second load has something to clear.
  rig.qvac.ForcedInputs.Append(0, 1, 0);
  rig.qvac.RunCycle();
  rig.qvac.TimerTick();
  ASSERT_EQ(rig.load(b), 0);
  EXPECT_EQ(rig.qvac.ForcedInputs.Count(), 0);
  EXPECT_EQ(rig.qvac.CycleCount(), 0);
  EXPECT_EQ(rig.qvac.TickCount(), 0);
  EXPECT_EQ(rig.outputs(1), QStringLiteral("0"));
}

TEST(QvacCycle, TickCountsDownOnlyTheHeadersTimersAndStopsAtZero)
{
  Rig rig;
  DebugFileBuilder b;
  // The header announces two timers while the code holds three. The third one, index 2, is still
  // started by the cycle, but a tick does not reach its counter.
  b.timers(2).timer(I(0), I(1), 2, 0, {O(0)}).timer(I(0), I(1), 1, 1, {O(1)}).timer(I(0), I(1), 3, 2, {O(2)});
  ASSERT_EQ(rig.load(b), 0);
  rig.setInputs(QStringLiteral("10"));
  rig.qvac.RunCycle();
  EXPECT_EQ(rig.qvac.TimerCounter(0), 2);
  EXPECT_EQ(rig.qvac.TimerCounter(1), 1);
  EXPECT_EQ(rig.qvac.TimerCounter(2), 3);
  // Three ticks are more than the presets 2 and 1 need, which shows that those counters stay at 0
  // instead of going below.
  for (int i = 0; i < 3; ++i)
    rig.qvac.TimerTick();
  EXPECT_EQ(rig.qvac.TimerCounter(0), 0);
  EXPECT_EQ(rig.qvac.TimerCounter(1), 0);
  EXPECT_EQ(rig.qvac.TimerCounter(2), 3);
  EXPECT_EQ(rig.qvac.TickCount(), 3);
}

// The analysis makes many ticks at once: each counter ends where as many
// single ticks leave it, one whose product wrapped negative at the bottom of
// its range included.
TEST(QvacCycle, ManyTicksAtOnceEqualThatManySingleTicks)
{
  Rig rig;
  DebugFileBuilder b;
  // The factor operands act as binary digits, lowest first. With the inputs 1010 the twelve I(3)
  // entries read 0 and the I(2) entry at position 12 reads 1, which gives 4096. The product
  // 0x80001 * 4096 is 0x80001000, and as a signed 32-bit number that is the minimum plus 4096.
  QVector<quint16> factors(12, I(3));
  factors << I(2);  // the factor 4096
  b.timers(3).timer(I(0), I(1), 5, 0, {O(0)}).timer(I(0), I(1), 2000, 1, {O(1)});
  b.predTimer(I(0), I(1), factors, 0x80001, 2, {O(2)});
  ASSERT_EQ(rig.load(b), 0);
  rig.setInputs(QStringLiteral("1010"));
  rig.qvac.RunCycle();
  ASSERT_EQ(rig.qvac.TimerCounter(2), std::numeric_limits<qint32>::min() + 4096);
  // The counts cover no tick, one tick, exactly the first preset (5), one short of the second
  // (1999 of 2000), and more than the 4096 steps between the wrapped counter and the smallest
  // 32-bit value.
  for (const qint64 count : {qint64(0), qint64(1), qint64(5), qint64(1999), qint64(10000)}) {
    SCOPED_TRACE(count);
    // Both copies are taken anew for each count, so they start from the same counters and no ticks
    // carry over from the previous round.
    const std::unique_ptr<QVAC> single = rig.qvac.CopyProgram();
    const std::unique_ptr<QVAC> many = rig.qvac.CopyProgram();
    single->SignalAnalysis = many->SignalAnalysis = true;
    for (qint64 i = 0; i < count; ++i)
      single->TimerTick();
    many->TimerTicks(count);
    for (int t = 0; t < 3; ++t)
      EXPECT_EQ(many->TimerCounter(t), single->TimerCounter(t)) << t;
    EXPECT_EQ(many->TickCount(), single->TickCount());
  }
}

TEST(QvacCycle, TwoLoadsInARowKeepTheTimerCounters)
{
  Rig rig;
  DebugFileBuilder b;
  b.timers(1).timer(I(0), I(1), 7, 0, {O(0)});
  ASSERT_EQ(rig.load(b), 0);
  rig.setInputs(QStringLiteral("10"));
  rig.qvac.RunCycle();
  // Unlike the cycle and tick counts, a timer counter survives a load: the 7 set by the cycle is
  // still there although no cycle has run since.
  ASSERT_EQ(rig.load(b), 0);
  EXPECT_EQ(rig.qvac.TimerCounter(0), 7);
}

TEST(QvacCycle, TickTextShowsCyclesSinceTheLastTick)
{
  Rig rig;
  RecordingHost host;
  rig.qvac.SetHost(&host);
  DebugFileBuilder b;
  setTrue(b, O(0));
  ASSERT_EQ(rig.load(b), 0);
  for (int i = 0; i < 3; ++i)
    rig.qvac.RunCycle();
  // Drops the cycle and sync calls of the three cycles, leaving the tick texts alone in the list.
  host.calls.clear();
  rig.qvac.TimerTick();
  rig.qvac.TimerTick();
  // The first number is the tick count, the bracketed one the cycles since the tick before. The
  // three cycles show up at tick 1, and with none in between tick 2 shows 0.
  EXPECT_EQ(host.calls, QStringList({"ticks 1 [3]", "ticks 2 [0]"}));
  EXPECT_EQ(QVAC::TimerTicksText(12, 3), QStringLiteral("12 [3]"));
  // The two texts look the same but end in different letters, one Cyrillic and one Latin. Retyping
  // either of them can break the comparison without any visible change.
  EXPECT_EQ(QVAC::CountRunText(5, 50, true), QStringLiteral("5x50мС"));
  EXPECT_EQ(QVAC::CountRunText(5, 50, false), QStringLiteral("5x50мC"));
  EXPECT_NE(QVAC::CountRunText(5, 50, true), QVAC::CountRunText(5, 50, false));
}

TEST(QvacCycle, ResetCountersResetsWhatIsAsked)
{
  Rig rig;
  DebugFileBuilder b;
  setTrue(b, O(0));
  ASSERT_EQ(rig.load(b), 0);
  rig.qvac.RunCycle();
  rig.qvac.TimerTick();
  // The first argument stands for the cycle count, the second for the tick count; each call must
  // leave the other one alone.
  rig.qvac.ResetCounters(false, true);
  EXPECT_EQ(rig.qvac.CycleCount(), 1);
  EXPECT_EQ(rig.qvac.TickCount(), 0);
  rig.qvac.ResetCounters(true, false);
  EXPECT_EQ(rig.qvac.CycleCount(), 0);
}

TEST(QvacCycle, StateMachineRewritesItsOutputsEveryCycle)
{
  Rig rig;
  DebugFileBuilder::Fsm f;
  f.inputs = ins(1);
  f.outputs = outs(1);
  f.initial = {0, 1, 1};
  f.states = {{1, {}}};
  DebugFileBuilder b;
  b.fsm(f);
  ASSERT_EQ(rig.load(b), 0);
  rig.qvac.RunCycle();
  // The machine has a single state and no way out of it, so nothing changes between the cycles.
  // Clearing the output by hand shows whether the second cycle writes it again or writes on a
  // change of state alone.
  rig.qvac.SetBit(operandByte(O(0)), 0, false);
  rig.qvac.RunCycle();
  EXPECT_EQ(rig.outputs(1), QStringLiteral("1"));
  EXPECT_EQ(rig.qvac.Code()[1], 1);  // the state lives in the flags' high byte
}

TEST(QvacCycle, ElementStateLivesInTheCode)
{
  Rig rig;
  DebugFileBuilder b;
  b.timers(1).element(etTrigger, ins(2), {O(0)}).timer(I(0), I(2), 5, 3, {O(1)});
  ASSERT_EQ(rig.load(b), 0);
  rig.setInputs(QStringLiteral("10"));
  rig.qvac.RunCycle();
  const std::vector<quint8>& code = rig.qvac.Code();
  EXPECT_EQ(code[1], 0x80);  // trigger set: bit 15 of its flags
  // The timer is the second record, so its word is found from the size of the first one plus the
  // word's offset of 10 bytes within the record. A change of the record layout has to be followed
  // here.
  const int timerWord = b.recordSize(0) + 10;
  // Puts the word together with the lowest byte first. The top byte is widened to quint32 before
  // the shift, because shifted as an int a value of 0x80 or more would run into the sign bit.
  const quint32 word = code[size_t(timerWord)] | code[size_t(timerWord) + 1] << 8 |
                       code[size_t(timerWord) + 2] << 16 | quint32(code[size_t(timerWord) + 3]) << 24;
  EXPECT_EQ(word, makeTimerWord(5, 3, true));
}

TEST(QvacCycle, ScanProgramFindsTheSmallestTimerPreset)
{
  ScriptedUi ui;
  struct Scan {
    const char* name;
    QVector<quint32> presets;
    // 101 is the upper limit of the result: it comes back when there is no timer, and also when
    // the smallest preset, such as 500, lies above it.
    int expected;
  };
  for (const Scan& s : {Scan{"no timer", {}, 101}, Scan{"preset 2", {40, 2, 9}, 2},
                        Scan{"above 101", {500}, 101}}) {
    SCOPED_TRACE(s.name);
    Rig rig;
    DebugFileBuilder b;
    b.timers(3);
    int index = 0;
    for (quint32 preset : s.presets)
      b.timer(I(0), I(1), preset, index++, {O(0)});
    // Its preset of 1 is smaller than each expected result, so counting it by mistake would fail
    // all three cases.
    b.predTimer(I(0), I(1), {}, 1, 0, {O(1)});  // pre-timers do not count
    ASSERT_EQ(rig.load(b), 0);
    EXPECT_EQ(rig.qvac.ScanProgram(), s.expected);
  }
  EXPECT_TRUE(ui.messages.empty());
}

TEST(QvacCycle, ScanProgramStopsAtAnUnknownTypeWithAMessage)
{
  ScriptedUi ui;
  Rig rig;
  RecordingHost host;
  rig.qvac.SetHost(&host);
  DebugFileBuilder b;
  // The preset 3 behind the unknown type is smaller than 50, so a result of 50 shows that the scan
  // stopped at type 24 and kept what it had found up to there.
  b.timers(1).timer(I(0), I(1), 50, 0, {O(0)}).record(24, 0, 0, {}).timer(I(0), I(1), 3, 0, {O(0)});
  ASSERT_EQ(rig.load(b), 0);
  host.calls.clear();
  EXPECT_EQ(rig.qvac.ScanProgram(), 50);
  EXPECT_EQ(ui.texts(), QStringList({QStringLiteral("Ошибка файла данных отладчика Debuqvca.dat\nTypeElement=24")}));
  // The timer cycles are reset once even though the scan ended early.
  EXPECT_EQ(host.calls, QStringList({"timerCycles"}));
}

}  // namespace
