// The analyser against the analysis written out cycle by cycle
// (AnalysisReference.h) on seeded random programs of every element type:
// gate programs (evaluated 64 combinations at a time), feed-forward programs
// with element state (settled states skipped without a second cycle),
// programs with feedback, jumps, a record that ends the cycle early, and
// signals sharing a bit. Lists, constant outputs and truth tables must be
// identical.
#include "AnalysisReference.h"
#include "QvacTestSupport.h"

#include "debugger/AnalysisProgram.h"
#include "debugger/SignalAnalyser.h"

#include <random>

using namespace qvactest;

namespace {

enum class Shape { Gates, Stateless, FeedForward, Feedback, Jumps, EndsEarly, Sequences, ForwardSequences };

const char* shapeName(Shape shape)
{
  switch (shape) {
  case Shape::Gates: return "gates";
  case Shape::Stateless: return "stateless";
  case Shape::FeedForward: return "feed-forward";
  case Shape::Feedback: return "feedback";
  case Shape::Jumps: return "jumps";
  case Shape::EndsEarly: return "ends early";
  case Shape::Sequences: return "sequences";
  case Shape::ForwardSequences: return "forward sequences";
  }
  return "";
}

// Four named inputs in the input region (byte 0), eight named outputs in the
// output region (byte 16), internal signals from byte 3072 (named "n…"),
// a few of them unnamed.
class RandomProgram
{
public:
  RandomProgram(unsigned seed, Shape shape) : m_random(seed), m_shape(shape) {}

  QByteArray build()
  {
    DebugFileBuilder b;
    b.timers(4).inputRegion(1, 0, 1).outputRegion(2, 16, 1);
    if (m_shape == Shape::Sequences || m_shape == Shape::ForwardSequences) {
      for (int i = 0; i < 3; ++i)
        addSequence(b, m_shape == Shape::ForwardSequences);
      name(b);
      return b.build();
    }
    const int records = 6 + int(m_random() % 14);
    for (int i = 0; i < records; ++i)
      add(b, pickType());
    if (m_shape == Shape::EndsEarly) {
      const int at = int(m_random() % 3);
      const quint16 in = read();
      b.record(etDelay, 1, 1, {in, write()});
      for (int i = 0; i < at; ++i)
        add(b, etOr);
    }
    name(b);
    return b.build();
  }

private:
  int pickType()
  {
    static const int kGates[] = {etAnd, etOr, etXor};
    static const int kStateless[] = {etAnd, etOr, etXor, etDcd, etCByte, etCDec, etCDec16, etCMask, etCDiap, etCommut};
    static const int kAll[] = {etAnd, etOr, etXor, etTrigger, etTimer, etDTrigger, etCnt, etDcd, etDrsTrigger,
                               etD8Trigger, etD8RsCnt, etCByte, etPredTimer, etCDec, etRCnt, etCDec16, etCMask,
                               etCDiap, etCommut, etFsm, etFilter, etAnd, etOr, etTrigger};
    switch (m_shape) {
    case Shape::Gates: return kGates[m_random() % std::size(kGates)];
    case Shape::Stateless: return kStateless[m_random() % std::size(kStateless)];
    case Shape::Jumps: return m_random() % 4 == 0 ? etIfGoto : kAll[m_random() % std::size(kAll)];
    default: return kAll[m_random() % std::size(kAll)];
    }
  }

  bool feedForward() const { return m_shape != Shape::Feedback && m_shape != Shape::Jumps; }

  quint16 op(int bitIndex) { return makeOperand(bitIndex / 8, bitIndex % 8, m_random() % 4 == 0); }
  // A signal read: an input, one written before, or (rarely) an internal
  // signal nothing writes or an unnamed one.
  quint16 read()
  {
    const unsigned pick = m_random() % 16;
    if (pick < 7 || m_written.empty())
      return op(int(m_random() % 6));
    if (pick == 7)
      return op(3072 * 8 + 40 + int(m_random() % 2));  // internal, never written
    if (pick == 8)
      return op(3080 * 8 + int(m_random() % 8));  // unnamed
    if (!feedForward() && pick >= 13) {
      // Feedback: a net or an output that may be written further on.
      const int nets = std::min(36, m_nets + 3);
      return op(pick == 15 ? 16 * 8 + int(m_random() % 8) : 3072 * 8 + 2 + int(m_random() % unsigned(nets)));
    }
    return op(m_written[m_random() % m_written.size()]);
  }
  // A signal written: an output, a net, or one written before and not read
  // since (so that a feed-forward program stays so).
  quint16 write()
  {
    const unsigned pick = m_random() % 8;
    int bit = pick < 2 ? 16 * 8 + int(m_random() % 8) : pick == 2 && !m_written.empty() ? m_written.back() : freshNet();
    if (feedForward() && std::find(m_readBits.begin(), m_readBits.end(), bit) != m_readBits.end())
      bit = freshNet();
    m_pending.push_back(bit);
    return makeOperand(bit / 8, bit % 8, m_random() % 4 == 0);
  }
  // Named nets n0 to n35 first, then unnamed ones.
  int freshNet()
  {
    const int n = m_nets++;
    return n < 36 ? 3072 * 8 + 2 + n : 3100 * 8 + (n - 36);
  }
  QVector<quint16> reads(int n)
  {
    QVector<quint16> v;
    for (int i = 0; i < n; ++i) {
      v << read();
      m_readBits.push_back(operandByte(v.back()) * 8 + operandBit(v.back()));
    }
    return v;
  }
  QVector<quint16> writes(int n)
  {
    QVector<quint16> v;
    for (int i = 0; i < n; ++i)
      v << write();
    return v;
  }
  // A table word: often the operand word of a named signal.
  quint16 tableWord() { return m_random() % 2 ? op(int(m_random() % 6)) & 0x7FFF : quint16(m_random() % 8); }
  QVector<quint16> tableWords(int n)
  {
    QVector<quint16> v;
    for (int i = 0; i < n; ++i)
      v << tableWord();
    return v;
  }
  void commit()
  {
    for (int bit : m_pending) {
      m_written.push_back(bit);
    }
    m_pending.clear();
  }

  // The reads of a record are drawn before its writes (so that a
  // feed-forward program never writes what the record itself reads).
  void add(DebugFileBuilder& b, int type)
  {
    auto gate = [&](int type, QVector<quint16> in, int outputs) { b.element(type, in, writes(outputs)); };
    switch (type) {
    case etAnd: case etOr: case etXor: gate(type, reads(1 + int(m_random() % 3)), 1); break;
    case etTrigger: case etDTrigger: case etCnt: gate(type, reads(2), 1 + int(m_random() % 3)); break;
    case etTimer: {
      const QVector<quint16> in = reads(2);
      b.timer(in[0], in[1], m_random() % 4, int(m_random() % 4), writes(1));
      break;
    }
    case etDcd: gate(type, reads(1 + int(m_random() % 2)), 2 + int(m_random() % 3)); break;
    case etDrsTrigger: gate(type, reads(4), 1); break;
    case etD8Trigger: gate(type, reads(10), 2); break;
    case etD8RsCnt: gate(type, reads(11), 3); break;
    case etCByte: gate(type, reads(16), 3); break;
    case etPredTimer: {
      const QVector<quint16> in = reads(2 + int(m_random() % 2));
      b.predTimer(in[0], in[1], in.mid(2), m_random() % 3, int(m_random() % 4), writes(1));
      break;
    }
    case etCDec: gate(type, reads(8) + tableWords(2 * 2 + 1), 2); break;
    case etRCnt: gate(type, reads(3), 2); break;
    case etCDec16: gate(type, reads(16) + tableWords(2 * 2 + 1), 2); break;
    case etCMask: gate(type, reads(16) + QVector<quint16>{1, 1} + tableWords(3 + 2 + 1), 2); break;
    case etCDiap: gate(type, reads(16) + tableWords(2 * 2), 2); break;
    case etCommut: gate(type, reads(5), 2); break;
    case etFilter: gate(type, reads(3) + QVector<quint16>{quint16(m_random() % 3)}, 2); break;
    case etFsm: b.fsm(fsm()); break;
    case etIfGoto: {
      // Over one gate of three operands.
      b.jump(reads(1)[0], 6 + 2 * 3, 1);
      commit();
      gate(etOr, reads(2), 1);
      break;
    }
    }
    commit();
  }

  // Records whose outputs change only after several cycles, ticks or
  // edges in a row: what a step that skips a cycle it must not skip would
  // get wrong. Forward: only records that read what was written before them.
  void addSequence(DebugFileBuilder& b, bool forward)
  {
    const quint16 x = op(int(m_random() % 4));
    const quint16 y = op(int(m_random() % 4));
    const int net = freshNet();
    const quint16 pulse = makeOperand(net / 8, net % 8);
    static const int kForward[] = {1, 2, 3, 5, 8};
    const unsigned kind = forward ? unsigned(kForward[m_random() % 5]) : m_random() % 9;
    switch (kind) {
    case 0:  // an oscillator while x is set, counted
      b.element(etXor, {pulse, x}, {pulse});
      b.element(etCnt, {pulse, y}, writes(3));
      break;
    case 1:  // timer pulses, short or long, counted; the reset inside the program or not
      b.timer(x, m_random() % 2 ? y : op(3080 * 8), m_random() % 2 ? 1 + m_random() % 3 : 5 + m_random() % 20,
              int(m_random() % 4), {pulse});
      b.element(etCnt, {pulse, op(3080 * 8 + 1)}, writes(3));
      break;
    case 2: {  // a shift register clocked by y, in either order
      const int n1 = freshNet();
      const int n2 = freshNet();
      const quint16 s1 = makeOperand(n1 / 8, n1 % 8);
      const quint16 s2 = makeOperand(n2 / 8, n2 % 8);
      if (forward || m_random() % 2) {
        b.element(etDTrigger, {x, y}, {s1}).element(etDTrigger, {s1, y}, {s2}).element(etDTrigger, {s2, y}, writes(1));
      } else {
        const QVector<quint16> out = writes(1);
        b.element(etDTrigger, {s2, y}, out).element(etDTrigger, {s1, y}, {s2}).element(etDTrigger, {x, y}, {s1});
      }
      break;
    }
    case 3: {  // a machine that walks through its states while x holds
      DebugFileBuilder::Fsm f;
      f.inputs = {x, y};
      f.outputs = writes(2);
      f.initial = {1, 2, 1};
      f.reset = {2, 1, m_random() % 2 ? 1 : 0};
      for (int st = 1; st <= 4; ++st)
        f.states.append({quint32(st), {{1, 2, st % 4 + 1}}});
      b.fsm(f);
      break;
    }
    case 4:  // a filter over a counter that the oscillator drives
      b.element(etXor, {pulse, x}, {pulse});
      b.element(etCnt, {pulse, op(3080 * 8 + 1)}, {op(3072 * 8 + 44), op(3072 * 8 + 45)});
      b.element(etFilter, {op(3072 * 8 + 44), op(3072 * 8 + 45), y, 0}, writes(2));
      break;
    case 5:  // a pre-timer whose factor follows y, its output latched
      b.predTimer(x, op(3080 * 8), {y}, 2, int(m_random() % 4), {pulse});
      b.element(etTrigger, {pulse, op(3080 * 8)}, writes(1));
      break;
    case 6: {  // a gate that reads a net written after it
      const QVector<quint16> out = writes(1);
      b.element(etAnd, {pulse, x}, out).element(etOr, {y}, {pulse});
      break;
    }
    case 8: {  // an RS trigger with data input reset by its clock's edge, set again by S; its edges counted
      const quint16 clock = op(int(m_random() % 4));
      b.element(etDrsTrigger, {x, y, clock, op(3080 * 8)}, {pulse});
      b.element(etCnt, {pulse, op(3080 * 8 + 1)}, writes(3));
      break;
    }
    default:  // an oscillator seen through a gate
      b.element(etXor, {pulse, x}, {pulse}).element(etOr, {pulse}, writes(1));
      break;
    }
    commit();
  }

  DebugFileBuilder::Fsm fsm()
  {
    DebugFileBuilder::Fsm f;
    f.inputs = reads(2);
    f.outputs = writes(2);  // after the reads
    f.initial = {quint32(m_random() % 4), quint32(m_random() % 4), 1};
    f.reset = {quint32(m_random() % 4), 0, int(m_random() % 2)};
    for (int s = 1; s <= 3; ++s)
      f.states.append({quint32(m_random() % 4), {{quint32(m_random() % 4), quint32(m_random() % 2), s % 3 + 1}}});
    return f;
  }

  void name(DebugFileBuilder& b)
  {
    for (int i = 0; i < 4; ++i)  // bits 4 and 5 are read but have no name
      b.signal(makeOperand(0, i), QByteArray("x") + QByteArray::number(i));
    for (int j = 0; j < 8; ++j)
      b.signal(makeOperand(16, j), QByteArray("y") + QByteArray::number(j));
    for (int n = 0; n < 42; ++n) {
      const int bit = 3072 * 8 + 2 + n;
      b.signal(makeOperand(bit / 8, bit % 8), QByteArray("n") + QByteArray::number(n));
    }
    // Aliases, the reserved names, one of them with blanks around.
    if (m_random() % 2)
      b.signal(makeOperand(0, 1), "x1_alias");
    if (m_random() % 2)
      b.signal(makeOperand(16, 2), "y2_alias");
    if (m_random() % 2)
      b.signal(makeOperand(3072, 0), "_null_in_");
    if (m_random() % 2)
      b.signal(makeOperand(3072, 1), " _null_out_ ");
    b.signal(makeOperand(3072, 2), "n0");  // a repeated name at another bit
  }

  std::mt19937 m_random;
  Shape m_shape;
  std::vector<int> m_written;
  std::vector<int> m_pending;
  std::vector<int> m_readBits;
  int m_nets = 0;
};

struct Produced {
  QStringList inputs, outputs, constants;
  std::vector<quint32> truth;
  bool walked = false;  // the walk ran cycle by cycle (not 64 gate combinations at a time)
  std::vector<quint8> memory, code;
  std::vector<qint32> counters;
};

Produced analyse(const QByteArray& file, bool truth)
{
  Rig rig;
  EXPECT_EQ(rig.qvac.LoadBytes(file), QVAC::lrLoaded) << rig.qvac.LoadError().toStdString();
  Produced p;
  {
    SignalAnalyser analyser(rig.qvac);
    EXPECT_EQ(analyser.AnalyseSignals(), SignalAnalyser::Outcome::Done);
    p.inputs = analyser.InputNames();
    p.outputs = analyser.OutputNames();
    p.constants = analyser.ConstantLines();
    const AnalysisProgram shape(analyser.Program(), analyser.Data());
    p.walked = !(shape.GatesOnly() && shape.DistinctInputs());
    p.memory.assign(analyser.Program().Memory(), analyser.Program().Memory() + kMemorySize);
    p.code = analyser.Program().Code();
    for (int i = 0; i < analyser.Program().TimerCount(); ++i)
      p.counters.push_back(analyser.Program().TimerCounter(i));
  }
  if (truth) {
    EXPECT_EQ(SignalAnalyser(rig.qvac).BuildTruthTable(p.truth), SignalAnalyser::Outcome::Done);
  }
  return p;
}

}  // namespace

class SignalAnalysisDifferential : public ::testing::TestWithParam<Shape>
{
};

TEST_P(SignalAnalysisDifferential, EqualsTheWalkCycleByCycle)
{
  constexpr unsigned kPrograms = 40;
  const Shape shape = GetParam();
  unsigned compared = 0;
  for (unsigned seed = 1; seed <= kPrograms; ++seed) {
    SCOPED_TRACE(std::string(shapeName(shape)) + " seed " + std::to_string(seed));
    const QByteArray file = RandomProgram(seed * 7919u + unsigned(shape), shape).build();
    if (reference::inputCount(file) > 9)
      continue;  // the walk written out would take too long
    const reference::Analysis expected = reference::analyse(file);
    // The truth tables of the gate programs, which take a way of their own,
    // and of a few others.
    const bool truth = shape == Shape::Gates ? seed % 4 == 0 : seed % 40 == 0;
    const Produced got = analyse(file, truth);
    EXPECT_EQ(got.inputs, expected.inputs);
    EXPECT_EQ(got.outputs, expected.outputs);
    EXPECT_EQ(got.constants, expected.constants);
    // The cycles skipped were repeats: the walk ends in the same state.
    if (got.walked) {
      EXPECT_TRUE(got.memory == expected.memory);
      EXPECT_TRUE(got.code == expected.code);
      EXPECT_EQ(got.counters, expected.counters);
    }
    if (truth) {
      EXPECT_TRUE(got.truth == reference::truthTable(file));
    }
    ++compared;
  }
  EXPECT_GT(compared, kPrograms / 2);  // not mostly skipped
}

INSTANTIATE_TEST_SUITE_P(Shapes, SignalAnalysisDifferential,
                         ::testing::Values(Shape::Gates, Shape::Stateless, Shape::FeedForward, Shape::Feedback,
                                           Shape::Jumps, Shape::EndsEarly, Shape::Sequences,
                                           Shape::ForwardSequences),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           std::string name = shapeName(info.param);
                           std::erase(name, ' ');
                           std::erase(name, '-');
                           return name;
                         });
