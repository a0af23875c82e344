// Every element type, cycle by cycle, from records built byte by byte.
#include "QvacTestSupport.h"

#include <functional>

using namespace qvactest;

namespace {

// One scan of the run-time. Characters count from the left, so character i of in is I(i) and
// character j of out is O(j). A string shorter than the element's inputs leaves the remaining bits
// as the previous step set them.
struct Step {
  QString in;     // inputs from 0, '-' keeps a bit as it is
  // A tick is felt in the cycle that follows it: with preset 3 the outputs still show "11" after
  // the second tick and drop to "00" in the cycle after the third.
  int ticks = 0;  // timer ticks before the cycle
  // Its length also says how many outputs are compared, so a string that is too short leaves the
  // later outputs unchecked. The bits are read as stored: an inverted output of a true AND is
  // expected as "0".
  QString out;    // expected raw output bits after the cycle
};

struct Case {
  const char* name;
  std::function<void(DebugFileBuilder&)> build;
  // The steps run in order on one run-time, so each builds on the state the earlier ones left. The
  // RS trigger's "00" gives "10" after a set and "01" after a reset.
  QVector<Step> steps;
};

// The default word of the case and mask tables. It sets bits 0 and 3 and so reads "1001" from
// either end; the other table values, such as 5 read as "1010", are what pin down the bit order.
const quint16 kDefault = 0x9;

QVector<Case> cases()
{
  // Numbers stand lowest bit first in the strings. The decoder's "110" is 3 and raises the fourth
  // output. In the range table the outputs give the number of the matching pair, from 1, or 0 for
  // none: 8 lies in both 10..5 and 8..20 and yields 1, 19 yields 2, 41 yields 0. The pre-timer's
  // I2 and I3 make the factor 3, which with preset 2 gives 6 ticks: it still runs after five and
  // stops on the sixth.
  return {
    {"and without inputs writes true", [](auto& b) { b.element(etAnd, {}, outs(1)); }, {{"", 0, "1"}}},
    {"and of two", [](auto& b) { b.element(etAnd, ins(2), outs(2)); },
     {{"11", 0, "11"}, {"10", 0, "00"}, {"00", 0, "00"}}},
    {"or without inputs writes false", [](auto& b) { b.element(etOr, {}, outs(1)); }, {{"", 0, "0"}}},
    {"or of three", [](auto& b) { b.element(etOr, ins(3), outs(1)); },
     {{"001", 0, "1"}, {"000", 0, "0"}, {"110", 0, "1"}}},
    {"xor is exactly one", [](auto& b) { b.element(etXor, ins(3), outs(1)); },
     {{"100", 0, "1"}, {"110", 0, "0"}, {"111", 0, "0"}, {"000", 0, "0"}}},
    {"inverted output receives false for true", [](auto& b) { b.element(etAnd, ins(1), {O(0, true)}); },
     {{"1", 0, "0"}, {"0", 0, "1"}}},
    {"inverted input", [](auto& b) { b.element(etAnd, {I(0, true), I(1)}, outs(1)); },
     {{"01", 0, "1"}, {"11", 0, "0"}}},
    {"rs trigger: reset wins over set", [](auto& b) { b.element(etTrigger, ins(2), {O(0), O(1, true)}); },
     {{"10", 0, "10"}, {"00", 0, "10"}, {"11", 0, "01"}, {"10", 0, "10"}, {"01", 0, "01"}, {"00", 0, "01"}}},
    {"d trigger takes D on the clock's edge only", [](auto& b) { b.element(etDTrigger, ins(2), outs(1)); },
     {{"11", 0, "1"}, {"01", 0, "1"}, {"00", 0, "1"}, {"01", 0, "0"}, {"11", 0, "0"}, {"10", 0, "0"},
      {"11", 0, "1"}}},
    {"d trigger with inverted clock takes D when the signal falls",
     [](auto& b) { b.element(etDTrigger, {I(0), I(1, true)}, outs(1)); },
     {{"01", 0, "0"}, {"11", 0, "0"}, {"10", 0, "1"}, {"00", 0, "1"}, {"01", 0, "1"}, {"00", 0, "0"}}},
    {"drs trigger: clock edge with D false clears despite S",
     [](auto& b) { b.element(etDrsTrigger, ins(4), outs(1)); },
     {{"1000", 0, "1"}, {"1010", 0, "0"}, {"1000", 0, "1"}, {"0001", 0, "0"}, {"0110", 0, "1"},
      {"0100", 0, "1"}, {"1001", 0, "0"}}},
    {"timer with preset 3",
     [](auto& b) { b.timers(1).timer(I(0), I(1), 3, 0, outs(2)); },
     {{"10", 0, "11"}, {"10", 0, "11"}, {"10", 1, "11"}, {"10", 1, "11"}, {"10", 1, "00"}, {"10", 0, "00"},
      {"00", 0, "00"}, {"10", 0, "11"}, {"11", 0, "00"}, {"01", 0, "00"}, {"11", 0, "00"}}},
    {"timer ignores its start input while running",
     [](auto& b) { b.timers(1).timer(I(0), I(1), 2, 0, outs(1)); },
     {{"10", 0, "1"}, {"00", 0, "1"}, {"10", 1, "1"}, {"10", 1, "0"}}},
    {"timer with preset 0 stops at its next evaluation",
     [](auto& b) { b.timers(1).timer(I(0), I(1), 0, 0, outs(1)); }, {{"10", 0, "1"}, {"10", 0, "0"}}},
    {"timer counts only its own counter",
     [](auto& b) { b.timers(3).timer(I(0), I(1), 1, 2, outs(1)); },
     {{"10", 0, "1"}, {"10", 0, "1"}, {"10", 1, "0"}}},
    {"timer beyond the ticked counters never runs out",
     [](auto& b) { b.timers(1).timer(I(0), I(1), 1, 1, outs(1)); },
     {{"10", 0, "1"}, {"10", 5, "1"}}},
    {"pre-timer multiplies its preset", [](auto& b) { b.timers(1).predTimer(I(0), I(1), {I(2), I(3)}, 2, 0, outs(1)); },
     {{"1011", 0, "1"}, {"1011", 5, "1"}, {"1011", 1, "0"}}},
    {"pre-timer with factor 0 stops at once", [](auto& b) { b.timers(1).predTimer(I(0), I(1), {I(2)}, 7, 0, outs(1)); },
     {{"100", 0, "1"}, {"100", 0, "0"}}},
    {"counter counts edges and wraps", [](auto& b) { b.element(etCnt, ins(2), outs(2)); },
     {{"10", 0, "10"}, {"10", 0, "10"}, {"00", 0, "10"}, {"10", 0, "01"}, {"00", 0, "01"}, {"10", 0, "11"},
      {"00", 0, "11"}, {"10", 0, "00"}, {"00", 0, "00"}, {"10", 0, "10"}, {"01", 0, "00"}, {"11", 0, "00"}}},
    {"decoder", [](auto& b) { b.element(etDcd, ins(3), outs(8)); },
     {{"110", 0, "00010000"}, {"000", 0, "10000000"}, {"111", 0, "00000001"}}},
    {"decoder with fewer outputs than values", [](auto& b) { b.element(etDcd, ins(3), outs(4)); },
     {{"011", 0, "0000"}, {"010", 0, "0010"}}},
    {"8-bit register", [](auto& b) { b.element(etD8Trigger, ins(10), outs(8)); },
     {{"1010000010", 0, "10100000"}, {"0100000010", 0, "10100000"}, {"0100000000", 0, "10100000"},
      {"0100000010", 0, "01000000"}, {"0100000011", 0, "00000000"}, {"1111111100", 0, "00000000"}}},
    {"8-bit loadable counter", [](auto& b) { b.element(etD8RsCnt, ins(11), outs(4)); },
     {{"11100000100", 0, "1110"}, {"00000000001", 0, "0001"}, {"00000000000", 0, "0001"},
      {"00000000001", 0, "1001"}, {"00000000011", 0, "0000"}, {"01000000101", 0, "0100"}}},
    {"byte comparator", [](auto& b) { b.element(etCByte, ins(16), outs(3)); },
     {{"10100000 10010000", 0, "001"}, {"10010000 10100000", 0, "100"}, {"11111111 11111111", 0, "010"},
      {"00000000 00000000", 0, "010"}}},
    {"reversible counter", [](auto& b) { b.element(etRCnt, ins(3), outs(3)); },
     {{"101", 0, "100"}, {"001", 0, "100"}, {"101", 0, "010"}, {"000", 0, "010"}, {"100", 0, "100"},
      {"000", 0, "100"}, {"100", 0, "000"}, {"000", 0, "000"}, {"100", 0, "111"}, {"010", 0, "111"},
      {"011", 0, "000"}}},
    {"reversible counter reset while counting down shows all ones",
     [](auto& b) { b.element(etRCnt, ins(3), outs(4)); }, {{"010", 0, "1111"}, {"011", 0, "0000"}}},
    {"case table: first of two equal keys wins",
     [](auto& b) { b.element(etCDec, ins(8) + QVector<quint16>{3, 5, 3, 6, kDefault}, outs(4)); },
     {{"11000000", 0, "1010"}, {"01000000", 0, "1001"}}},
    {"case table without pairs writes its default",
     [](auto& b) { b.element(etCDec, ins(8) + QVector<quint16>{kDefault}, outs(4)); },
     {{"10000000", 0, "1001"}}},
    {"16-input case table",
     [](auto& b) { b.element(etCDec16, ins(16) + QVector<quint16>{0x8001, 0xC, kDefault}, outs(4)); },
     {{"1000000000000001", 0, "0011"}, {"1000000000000000", 0, "1001"}}},
    {"mask table: masked entry wins over a matching exact pair",
     // T = 1, M = 1; masked (key 1, mask 0x000F, value 2); exact (0x0011, 4); default
     [](auto& b) { b.element(etCMask, ins(16) + QVector<quint16>{1, 1, 1, 0x000F, 2, 0x0011, 4, kDefault}, outs(4)); },
     {{"1000100000000000", 0, "0100"}, {"0100000000000000", 0, "1001"}}},
    {"mask table: exact pair after the masked entries",
     [](auto& b) { b.element(etCMask, ins(16) + QVector<quint16>{1, 1, 2, 0x000F, 2, 0x0020, 4, kDefault}, outs(4)); },
     {{"0000010000000000", 0, "0010"}, {"0100000000000000", 0, "0100"}}},
    {"range table: bounds either way round, inclusive, first wins",
     [](auto& b) { b.element(etCDiap, ins(16) + QVector<quint16>{10, 5, 8, 20, 30, 40}, outs(3)); },
     {{"1010000000000000", 0, "100"}, {"0101000000000000", 0, "100"}, {"1100100000000000", 0, "010"},
      {"0001010000000000", 0, "110"}, {"1000000000000000", 0, "000"}, {"0001000000000000", 0, "100"},
      {"1001010000000000", 0, "000"}}},
    {"commutator with four outputs reads nine operands",
     [](auto& b) { b.element(etCommut, ins(9), outs(4)); },
     {{"1010 0111 1", 0, "1010"}, {"1010 0111 0", 0, "0111"}}},
    {"filter follows the inputs while enable is off",
     [](auto& b) { b.element(etFilter, ins(4) + QVector<quint16>{I(4), 0}, outs(4)); },
     {{"1010 0", 0, "1010"}, {"0110 0", 0, "0110"}, {"0110 1", 0, "0110"}, {"1111 1", 0, "0110"},
      {"0000 1", 0, "0110"}, {"0000 0", 0, "0110"}, {"1000 0", 0, "1110"}}},
    {"state machine: start, transitions, reset wins, no match keeps the state",
     [](auto& b) {
       DebugFileBuilder::Fsm f;
       f.inputs = ins(3);
       f.outputs = outs(3);
       // A pattern holds the wanted input bits, a mask of the inputs to ignore, and the target
       // state. Here I0 and I1 are ignored, which leaves I2 = 0 as the condition.
       f.initial = {0b000, 0b011, 1};  // I2 = 0
       // The step "101" matches both this pattern and state 1's move to 2, and must end in state
       // 3. In the first step I2 is on as well, yet the outputs stay "000": before the machine has
       // started, the reset pattern does not move it.
       f.reset = {0b100, 0b011, 3};    // I2 = 1
       // States are numbered from 1 in list order, and 0 means not started. Each entry gives the
       // output bits of its state, then its transitions.
       f.states = {{0b001, {{0b001, 0b110, 2}}},   // 1: I0 -> 2
                   {0b010, {{0b010, 0b101, 1}}},   // 2: I1 -> 1
                   {0b100, {{0b000, 0b100, 1}}}};  // 3: !I0 !I1 -> 1
       b.fsm(f);
     },
     {{"001", 0, "000"}, {"000", 0, "100"}, {"000", 0, "100"}, {"100", 0, "010"}, {"110", 0, "100"},
      {"101", 0, "001"}, {"001", 0, "001"}, {"000", 0, "100"}}},
    {"state machine with groups of two bytes",
     [](auto& b) {
       DebugFileBuilder::Fsm f;
       f.inputs = ins(10);
       f.outputs = outs(10);
       // The mask 0x1FF ignores the nine low inputs, so I9, which sits in the second byte, decides
       // alone.
       f.initial = {0, 0x1FF, 1};
       // State 1 shows 0x200, which is O(9), and waits for I9. The step "1111111110" sets every
       // input but that one and must not move it; the next step sets I9 and reaches state 2 with
       // O(0) on. Losing the second byte of a pattern or an output group would break these steps.
       f.states = {{0x200, {{0x200, 0x1FF, 2}}}, {0x001, {}}};
       b.fsm(f);
     },
     {{"0000000000", 0, "0000000001"}, {"1111111110", 0, "0000000001"}, {"0000000001", 0, "1000000000"}}},
    {"state machine returning to state 0 shows all outputs false",
     [](auto& b) {
       DebugFileBuilder::Fsm f;
       f.inputs = ins(1);
       f.outputs = outs(1);
       f.initial = {1, 0, 1};
       // Target 0 is legal and puts the machine back to not started. The last step, "1", then
       // matches the start pattern again and turns the output on.
       f.states = {{1, {{0, 0, 0}}}};
       b.fsm(f);
     },
     {{"1", 0, "1"}, {"0", 0, "0"}, {"0", 0, "0"}, {"1", 0, "1"}}},
    {"state machine with a start state above its state count starts afresh",
     [](auto& b) {
       DebugFileBuilder::Fsm f;
       f.inputs = ins(1);
       f.outputs = outs(1);
       f.initial = {1, 0, 1};
       f.states = {{1, {}}};
       // The record stores its current state, and 5 is above the one state it has. The file must
       // still load, and the machine must wait for its start pattern as if it stood in state 0.
       f.state = 5;
       b.fsm(f);
     },
     {{"0", 0, "0"}, {"1", 0, "1"}}},
    {"state machine without inputs starts at once",
     [](auto& b) {
       DebugFileBuilder::Fsm f;
       f.outputs = outs(2);
       // With no inputs there is nothing to compare, so the pattern matches in the first cycle.
       // Starting in state 2 rather than 1 shows that the target is honoured: its output value 2
       // reads "01".
       f.initial = {0, 0, 2};
       f.states = {{1, {}}, {2, {}}};
       b.fsm(f);
     },
     {{"", 0, "01"}, {"", 0, "01"}}},
  };
}

TEST(QvacElements, EveryTypeCycleByCycle)
{
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    // A new run-time for each case, so that no bits, timers or edge memory pass from one element
    // to the next.
    Rig rig;
    DebugFileBuilder b;
    c.build(b);
    // A failed load ends the whole test here, and the cases after it do not run. A wrong output
    // below is only recorded, and the steps go on.
    ASSERT_EQ(rig.load(b), QVAC::lrLoaded) << rig.qvac.LoadError().toStdString();
    int n = 0;
    for (const Step& step : c.steps) {
      SCOPED_TRACE("step " + std::to_string(n++));
      // The order is inputs, ticks, cycle. The outputs are read after the cycle because that is
      // where elements evaluate both the new inputs and the ticks counted so far.
      rig.setInputs(step.in);
      for (int t = 0; t < step.ticks; ++t)
        rig.qvac.TimerTick();
      rig.qvac.RunCycle();
      EXPECT_EQ(rig.outputs(int(step.out.size())).toStdString(), step.out.toStdString());
    }
  }
}

}  // namespace
