/*
 * Pins down the binary record that each kind of element line compiles to. A test sets the standard
 * lists, puts element blocks into the project, generates and compares code(), the part of the
 * output after header and regions, with words written out by hand. A record is its type, input
 * count and output count, then the input operands, any constants or tables, and the output
 * operands. The later tests cover what depends on neighbouring elements: timer indexes and jump
 * distances.
 */
#include <gtest/gtest.h>

#include "ConvLibFixture.h"

using namespace convtest;

namespace {

// An operand holds the byte in its low 12 bits, the bit number above it and the inversion on top,
// so x3 is 1 | 1 << 12 = 0x1001.
constexpr std::uint16_t x1 = op(0, 0), x2 = op(0, 1), x3 = op(1, 1);
constexpr std::uint16_t y1 = op(2, 0), y2 = op(2, 1), y3 = op(2, 2);
// Bits 0 and 1 of byte 3072 belong to the reserved names, so the first internal signal of the list
// gets bit 2.
constexpr std::uint16_t v1 = op(3072, 2);
constexpr std::uint16_t zero = op(3072, 0);

// n input lines cycling over X1, X2, X3 and their operands.
QStringList inputs(int n)
{
  const QString names[] = {X1, X2, X3};
  QStringList lines;
  for (int i = 0; i < n; ++i) lines += in(names[i % 3]);
  return lines;
}

std::vector<std::uint16_t> inputOps(int n)
{
  // Must cycle in the same order as the names in inputs(), or the expected words no longer match
  // the lines.
  const std::uint16_t ops[] = {x1, x2, x3};
  std::vector<std::uint16_t> v;
  for (int i = 0; i < n; ++i) v.push_back(ops[i % 3]);
  return v;
}

std::vector<std::uint16_t> join(std::initializer_list<std::vector<std::uint16_t>> parts)
{
  std::vector<std::uint16_t> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

struct KindCase {
  const char* what;
  QStringList lines;
  QByteArray record;
};

// A transition is three bytes: value, mask and target state. Set mask bits mark inputs to ignore,
// so 01 FE tests X1 alone and 00 FF accepts anything. Target 0 stands for no transition.
QByteArray fsmRecord()
{
  // Two inputs, one output; states 1 and 2. Initial: any input -> 1. No
  // reset. State 1 (output 0): X1=1 -> 2. State 2 (output 1): X2=1 -> 1.
  QByteArray r = wordBytes({21, 2, 1, x1, x2, 2, 2});
  // The length is given because the data starts with a zero byte, at which a plain C string would
  // end.
  r += QByteArray("\x00\xff\x01", 3);  // initial: value 0, mask 0xFF, target 1
  r += QByteArray("\x00\xff\x00", 3);  // no reset
  r += wordBytes({1}) + QByteArray("\x00", 1) + QByteArray("\x01\xfe\x02", 3);
  r += wordBytes({1}) + QByteArray("\x01", 1) + QByteArray("\x02\xfd\x01", 3);
  r += wordBytes({y1});
  return r;
}

std::vector<KindCase> kindCases()
{
  std::vector<KindCase> cases;
  // The output is listed first but stored last: the record groups pins by direction and keeps the
  // listed order within each group.
  cases.push_back({"and", block(QStringLiteral("A1 and"), {out(Y1), in(X1), in(X2, true)}),
                   wordBytes({0, 2, 1, x1, op(0, 1, true), y1})});
  cases.push_back({"or with an unconnected input", block(QStringLiteral("O1 or"), {out(Y1), in(X1), in(NullIn, true)}),
                   wordBytes({1, 2, 1, x1, op(3072, 0, true), y1})});
  cases.push_back({"xor (header ends in a blank)", block(QStringLiteral("X1 xor "), {out(Y1), in(X1), in(X2)}),
                   wordBytes({12, 2, 1, x1, x2, y1})});
  cases.push_back({"rs trigger",
                   block(QStringLiteral("TR1 trigger"), {in(X1, true), in(X2, true), out(Y1), out(Y2, true)}),
                   wordBytes({2, 2, 2, op(0, 0, true), op(0, 1, true), y1, op(2, 1, true)})});
  cases.push_back(
      {"d trigger", block(QStringLiteral("D1 dtrigger"), {in(X1), in(X2), out(Y1)}), wordBytes({5, 2, 1, x1, x2, y1})});
  cases.push_back(
      {"d trigger with set and reset",
       block(QStringLiteral("D2 drstrigger"), {out(Y1), out(Y2, true), in(X1, true), in(X2), in(X3), in(V1, true)}),
       wordBytes({8, 4, 2, op(0, 0, true), x2, x3, op(3072, 2, true), y1, op(2, 1, true)})});
  // The preset follows the inputs as two words, low word first, and is not part of the input count
  // of 2.
  cases.push_back({"timer", block(QStringLiteral("T1 timer 3"), {in(X1), in(X2), out(Y1)}),
                   wordBytes({3, 2, 1, x1, x2, 3, 0, y1})});
  // Here the two preset words do count as inputs, 4 + 2 = 6, and X3 and _v1 join the inputs
  // although they are listed after the output.
  cases.push_back({"pre-timer", block(QStringLiteral("P1 predtimer 5"), {in(X1), in(X2), out(Y1), in(X3), in(V1)}),
                   wordBytes({13, 6, 1, x1, x2, x3, v1, 5, 0, y1})});
  cases.push_back({"counter", block(QStringLiteral("C1 cnt"), {in(X1), in(X2), out(Y1), out(Y2)}),
                   wordBytes({6, 2, 2, x1, x2, y1, y2})});
  cases.push_back({"reversible counter", block(QStringLiteral("R1 rcnt"), {out(Y1), out(Y2), in(X1), in(X2), in(X3)}),
                   wordBytes({15, 3, 2, x1, x2, x3, y1, y2})});
  cases.push_back({"decoder", block(QStringLiteral("DC1 dcd"), {in(X1), in(X2), out(Y1), out(Y2), out(Y3)}),
                   wordBytes({7, 2, 3, x1, x2, y1, y2, y3})});
  cases.push_back({"8-bit trigger", block(QStringLiteral("D8 d8trigger"), inputs(10) + QStringList{out(Y1)}),
                   wordBytes(join({{9, 10, 1}, inputOps(10), {y1}}))});
  cases.push_back({"8-bit counter", block(QStringLiteral("RC d8rscnt"), QStringList{out(Y1)} + inputs(11)),
                   wordBytes(join({{10, 11, 1}, inputOps(11), {y1}}))});
  cases.push_back({"byte comparator",
                   block(QStringLiteral("BC cbyte"), QStringList{out(Y1), out(Y2), out(Y3)} + inputs(16)),
                   wordBytes(join({{11, 16, 3}, inputOps(16), {y1, y2, y3}}))});
  // The table words are counted as inputs too: 8 pins, two pairs and the default make 8 + 4 + 1 =
  // 13.
  cases.push_back(
      {"8-bit case table",
       block(QStringLiteral("CASEDec cdec"), QStringList{QStringLiteral("%%1,1;2,2;"), QStringLiteral("%%0;")} +
                                                 inputs(8) + QStringList{out(Y1), out(Y2)}),
       wordBytes(join({{14, 13, 2}, inputOps(8), {1, 1, 2, 2, 0}, {y1, y2}}))});
  // The output -1 is stored as its 16-bit pattern 0xFFFF.
  cases.push_back(
      {"16-bit case table with a negative output",
       block(QStringLiteral("CASE cdec16"),
             QStringList{QStringLiteral("%%300,-1;"), QStringLiteral("%%7;")} + inputs(16) + QStringList{out(Y1)}),
       wordBytes(join({{17, 19, 1}, inputOps(16), {300, 0xFFFF, 7}, {y1}}))});
  // The opening 1,2 gives the numbers of exact pairs and masked entries. The two masked entries
  // follow with three words each (key, mask, output), then the exact pair 5,3 and the default 0.
  cases.push_back(
      {"mask case table",
       block(QStringLiteral("CASEMask cMask"),
             QStringList{QStringLiteral("%%1,2;"), QStringLiteral("%%3-65535,1;7-15,2;"), QStringLiteral("%%5,3;"),
                         QStringLiteral("%%0;")} +
                 inputs(16) + QStringList{out(Y1), out(Y2)}),
       wordBytes(join({{18, 16 + 2 + 6 + 2 + 1, 2}, inputOps(16), {1, 2, 3, 65535, 1, 7, 15, 2, 5, 3, 0}, {y1, y2}}))});
  // Limits are stored as written, so the reversed range 200,100 is not reordered.
  cases.push_back({"range table",
                   block(QStringLiteral("CASEDiap cDiap"),
                         QStringList{QStringLiteral("%%0,99;200,100;")} + inputs(16) + QStringList{out(Y1), out(Y2)}),
                   wordBytes(join({{19, 20, 2}, inputOps(16), {0, 99, 200, 100}, {y1, y2}}))});
  cases.push_back(
      {"commutator",
       block(QStringLiteral("Commut commut"), {in(X1), in(X2), in(X3), in(V1), in(NullIn), out(Y1), out(Y2)}),
       wordBytes({20, 5, 2, x1, x2, x3, v1, zero, y1, y2})});
  // A zero word follows the 13 input operands and is counted with them, giving 14.
  cases.push_back({"filter", block(QStringLiteral("FILTER filter"), inputs(12) + QStringList{in(V1), out(Y1), out(Y2)}),
                   wordBytes(join({{22, 14, 2}, inputOps(12), {v1, 0}, {y1, y2}}))});
  cases.push_back(
      {"state machine",
       block(QStringLiteral("FSM fsm"),
             {in(X1), in(X2), out(Y1), QStringLiteral("%~2 2 "), QStringLiteral("%%00000000-11111111=00000001;"),
              QStringLiteral("%%00000000-11111111=00000000;"), QStringLiteral("%~1 "),
              QStringLiteral("%%00000000;00000001-11111110=00000010;"), QStringLiteral("%~1 "),
              QStringLiteral("%%00000001;00000010-11111101=00000001;")}),
       fsmRecord()});
  return cases;
}

}  // namespace

TEST(ElementRecord, EveryKindCompilesToItsRecord)
{
  for (const KindCase& c : kindCases()) {
    SCOPED_TRACE(c.what);
    Project p;
    p.useStandardLists();
    p.elements = c.lines;
    ASSERT_EQ(p.generate(), 0) << p.log().toStdString();
    EXPECT_EQ(p.code().toHex(' ').toStdString(), c.record.toHex(' ').toStdString());
  }
}

TEST(ElementRecord, TimersGetConsecutiveIndexes)
{
  Project p;
  p.useStandardLists();
  p.elements = block(QStringLiteral("T1 timer 2"), {in(X1), in(X2), out(Y1)}) +
               block(QStringLiteral("T2 timer 1048575"), {in(X1), in(X2), out(Y2), out(Y3)}) +
               block(QStringLiteral("P1 predtimer 4"), {in(X1), in(X2), out(Y3), in(X3)});
  ASSERT_EQ(p.generate(), 0) << p.log().toStdString();
  const QByteArray code = p.code();
  EXPECT_EQ(u32(code, 10), 2u);
  // The preset fills the low 20 bits and the timer index sits above it. 1048575 is 0xFFFFF, the
  // largest preset, so any carry into the index would show here.
  EXPECT_EQ(u32(code, 16 + 10), 0xFFFFFu | (1u << 20));
  // T1 takes 16 bytes and T2, with a second output, 18. The third input of P1 moves its preset
  // from offset 10 to 12. Pre-timers draw their indexes from the same sequence as timers.
  EXPECT_EQ(u32(code, 16 + 18 + 12), 4u | (2u << 20));
  EXPECT_EQ(u16(p.data(), 8), 3);
}

TEST(ElementRecord, JumpSkipsTheElementsBeforeItsTarget)
{
  Project p;
  p.useStandardLists();
  p.elements = block(QStringLiteral("G1 ifgoto    B1    0"), {in(X1)}) +
               block(QStringLiteral("A1 and"), {out(Y1), in(X1), in(X2)}) +
               block(QStringLiteral("A2 and"), {out(Y2), in(X1)}) + block(QStringLiteral("B1 or"), {out(Y3), in(X2)});
  ASSERT_EQ(p.generate(), 0) << p.log().toStdString();
  // The distance counts from the end of the jump record: A1 has 6 words and A2 has 5, so 12 + 10
  // bytes, held in two words, and then 2 elements.
  EXPECT_EQ(p.code().left(14), wordBytes({16, 4, 0, x1, 12 + 10, 0, 2}));
}

TEST(ElementRecord, JumpLandsBeforeTheAuxiliaryElementsOfItsTargetsInputs)
{
  Project p;
  p.useStandardLists();
  p.signalList += QStringLiteral("_varB10");
  p.elements = block(QStringLiteral("G1 ifgoto    B1    0"), {in(X1)}) +
               block(QStringLiteral("A1 and"), {out(Y1), in(X1)}) +
               block(QStringLiteral("_B10_VarOr or"), {in(X1), in(X2), out(QStringLiteral("_varB10"))}) +
               block(QStringLiteral("B1 cnt"), {in(QStringLiteral("_varB10")), in(X3), out(Y2)});
  ASSERT_EQ(p.generate(), 0) << p.log().toStdString();
  // Only A1 is skipped, 5 words or 10 bytes. Skipping _B10_VarOr as well would give 22 bytes and 2
  // elements, and B1 would then read a value of _varB10 not computed in this cycle.
  EXPECT_EQ(p.code().left(14), wordBytes({16, 4, 0, x1, 10, 0, 1}));
}

TEST(ElementRecord, JumpToTheNextElementSkipsNothing)
{
  Project p;
  p.useStandardLists();
  // The inverted null input reads 1, so this jump is unconditional. It still gets a full record,
  // with both distances 0.
  p.elements = block(QStringLiteral("G1 ifgoto    A1    0"), {in(NullIn, true)}) +
               block(QStringLiteral("A1 and"), {out(Y1), in(X1)});
  ASSERT_EQ(p.generate(), 0) << p.log().toStdString();
  EXPECT_EQ(p.code().left(14), wordBytes({16, 4, 0, op(3072, 0, true), 0, 0, 0}));
}

TEST(ElementRecord, ReservedNamesFollowThePinDirection)
{
  // A symbol connector left open outside carries "_null_in_" also on an
  // output: it must write the sink, never the constant.
  Project p;
  p.useStandardLists();
  // Each reserved name is put on the pin of the opposite direction: the input must still read bit
  // 0 and the output must still write bit 1.
  p.elements = block(QStringLiteral("A1 and"), {out(NullIn), in(QStringLiteral("_null_out_"))});
  ASSERT_EQ(p.generate(), 0) << p.log().toStdString();
  EXPECT_EQ(p.code(), wordBytes({0, 1, 1, op(3072, 0), op(3072, 1)}));
}
