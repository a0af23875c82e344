/*
 * Examines a loaded program's records once and derives from them when simulated cycles can be
 * skipped or replaced by word-wide logic. Examine lists the memory and state bytes that a cycle
 * can change and classifies the program. For cycle-by-cycle analysis the caller takes a Snapshot,
 * runs a cycle, then asks RepeatedItself or Settled. For a pure gate program PrepareSlices
 * translates the records into Slices, on which WalkGates and TruthTableGates evaluate 64 input
 * combinations per pass without running the QVAC.
 */
#include "debugger/AnalysisProgram.h"

#include "debugger/AnalysisScratch.h"
#include "debugger/DebugDataFormat.h"
#include "debugger/ElementOperands.h"
#include "debugger/QVAC.h"
#include "debugger/SignalAnalyser.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace DebugData;

namespace {

constexpr int kBits = kAddressableBytes * 8;

// Flat bit number, byte * 8 + bit: byte 5, bit 3 gives 43. Inversion is not part of it, so a plain
// and an inverted operand on one signal share an index.
int bitIndexOf(quint16 op)
{
  return operandByte(op) * 8 + operandBit(op);
}

// Masked to the same range as an operand's index, so an analysis signal and a record operand on
// one bit meet at the same number.
int bitIndexOf(const SignalsStr& s)
{
  return (s.Byte & kOperandByteMask) * 8 + (s.Bit & 7);
}

bool memoryBit(const quint8* memory, int bit)
{
  return (memory[bit >> 3] >> (bit & 7)) & 1;
}

// Lane l of the words holds combination l of the first six inputs.
constexpr quint64 kLanePatterns[6] = {0xAAAAAAAAAAAAAAAAull, 0xCCCCCCCCCCCCCCCCull, 0xF0F0F0F0F0F0F0F0ull,
                                      0xFF00FF00FF00FF00ull, 0xFFFF0000FFFF0000ull, 0xFFFFFFFF00000000ull};

// Input i of batch b of 64 combinations: the combination number is
// b * 64 + lane.
quint64 inputLanes(int i, qint64 batch)
{
  if (i < 6)
    return kLanePatterns[i];
  // From input 6 on, the value is constant within a batch and comes from the batch number. Batch 5
  // (binary 101) sets inputs 6 and 8 and clears input 7; its lane 3 is combination 5 * 64 + 3 =
  // 323. The limit on shift avoids an undefined shift; inputs beyond it read 0.
  const int shift = i - 6;
  return shift < 63 && ((batch >> shift) & 1) ? ~quint64(0) : 0;
}

}  // namespace

// The gate program on 64-bit words: one lane per input combination.
struct AnalysisProgram::Slices {
  struct Operand {
    int slot = 0;
    quint64 invert = 0;  // all ones for an inverted operand
  };
  // The operands of all gates lie in one array; a gate names its inputs and outputs there by start
  // and count.
  struct Gate {
    int type = 0;
    int firstIn = 0;
    int inCount = 0;
    int firstOut = 0;
    int outCount = 0;
  };

  // Slots number just the bits in use, without gaps; this maps a slot back to its memory bit, and
  // lanes is indexed by the same slot.
  std::vector<int> bitOfSlot;
  std::vector<Operand> operands;
  std::vector<Gate> gates;
  std::vector<int> inputSlots;
  std::vector<int> outputSlots;
  std::vector<quint64> lanes;

  // Runs the gates in record order, so a gate sees what earlier ones stored in this pass. All 64
  // lanes are computed at once by bitwise operations.
  void evaluate()
  {
    quint64* value = lanes.data();
    const Operand* ops = operands.data();
    for (const Gate& g : gates) {
      const Operand* in = ops + g.firstIn;
      quint64 v = 0;
      if (g.type == etAnd) {
        v = ~quint64(0);
        for (int i = 0; i < g.inCount; ++i)
          v &= value[in[i].slot] ^ in[i].invert;
      } else if (g.type == etOr) {
        for (int i = 0; i < g.inCount; ++i)
          v |= value[in[i].slot] ^ in[i].invert;
      } else {  // exactly one input set
        // Collects the lanes where a second set input turned up. Inputs 1, 1, 1 leave v = 1 and
        // many = 1, so the result is 0, where a parity XOR would give 1.
        quint64 many = 0;
        for (int i = 0; i < g.inCount; ++i) {
          const quint64 x = value[in[i].slot] ^ in[i].invert;
          many |= v & x;
          v |= x;
        }
        v &= ~many;
      }
      const Operand* out = ops + g.firstOut;
      for (int j = 0; j < g.outCount; ++j)
        value[out[j].slot] = v ^ out[j].invert;
    }
  }
};

// Keeps a reference to the analysis data, which must outlive this object. Examine has to run
// first, as it decides whether slices are wanted.
AnalysisProgram::AnalysisProgram(const QVAC& qvac, const SignalAnalysisData& analysis) : m_analysis(analysis)
{
  Examine(qvac);
  if (m_gatesOnly)
    PrepareSlices(qvac);
}

// Defined here, where Slices is complete, as unique_ptr needs that to delete it.
AnalysisProgram::~AnalysisProgram() = default;

// One pass over the records gathers writers, state bytes and timers; a second, which needs the
// finished writer table, checks the order of reads and writes.
void AnalysisProgram::Examine(const QVAC& qvac)
{
  const quint8* code = qvac.Code().data();
  const std::vector<int>& starts = qvac.RecordStarts();
  auto word = [&](int pos) { return qFromLittleEndian<quint16>(code + pos); };

  // The records a cycle runs, and the last of them that writes each bit.
  AnalysisScratch<int> lastWriter(kBits, 0xFF);  // -1
  std::vector<char> writtenByte(kAddressableBytes, 0);
  bool jumps = false;
  m_gatesOnly = true;
  for (size_t i = 0; i < starts.size(); ++i) {
    const int pos = starts[i];
    const int type = code[pos];
    if (!isRunnableType(type)) {
      // Records from here on are not examined, and m_records counts just those before.
      m_endsEarly = true;
      break;
    }
    ++m_records;
    jumps = jumps || type == etIfGoto;
    m_gatesOnly = m_gatesOnly && (type == etAnd || type == etOr || type == etXor);
    const OperandWords words = operandWords(code, pos, qvac.RecordEnd(i));
    for (int j = 0; j < words.writeCount; ++j) {
      const quint16 op = word(words.writePos + 2 * j);
      lastWriter[size_t(bitIndexOf(op))] = int(i);
      writtenByte[size_t(operandByte(op))] = 1;
    }
    const StateBytes state = stateBytes(code, pos);
    for (int b = 0; b < state.size; ++b) {
      // Stores the index that the byte gets in m_stateBytes by the next push_back, so the order of
      // these two steps matters.
      if (state.kind == StateBytes::MachineState || state.kind == StateBytes::FilterOffset)
        m_guardedBytes.push_back(int(m_stateBytes.size()));
      m_stateBytes.push_back(state.pos + b);
    }
    if (state.kind == StateBytes::TimerWord)
      m_timerWords.push_back(state.pos);
    // A second cycle sees no edge where the first saw one. For every other
    // element that only repeats what the first cycle wrote (a counter does
    // not count again, a trigger holds what it took, a timer that started
    // runs); the RS trigger with data input, reset by a falling D on its
    // edge, would instead be set by S. Its clock is looked at.
    if (type == etDrsTrigger) {
      std::vector<int> previous;
      previousReads(code, pos, previous);
      for (const int at : previous)
        m_previousReads.push_back(word(at));
    }
  }
  // Going through the flags lists a byte once however many records write it.
  for (int byte = 0; byte < kAddressableBytes; ++byte) {
    if (writtenByte[size_t(byte)])
      m_writtenBytes.push_back(byte);
  }

  // A read passes when the last writer of its bit comes earlier. If records 2 and 7 write a bit,
  // record 5 fails, because a second cycle could show it record 7's value. A bit without a writer
  // has -1 and passes; a record reading its own output fails.
  m_feedForward = !m_endsEarly && !jumps;
  for (int i = 0; i < m_records && m_feedForward; ++i) {
    const OperandWords words = operandWords(code, starts[size_t(i)], qvac.RecordEnd(size_t(i)));
    for (int j = 0; j < words.readCount && m_feedForward; ++j)
      m_feedForward = lastWriter[size_t(bitIndexOf(word(words.readPos + 2 * j)))] < i;
  }
  // Slices evaluate the records once per combination, which equals the settled result just for
  // feed-forward programs.
  m_gatesOnly = m_gatesOnly && m_feedForward;

  AnalysisScratch<char> inputBit(kBits, 0);
  for (const SignalsStr& s : m_analysis.Inputs) {
    char& seen = inputBit[size_t(bitIndexOf(s))];
    m_distinctInputs = m_distinctInputs && !seen;
    seen = 1;
  }

  // Sized once here, so that Snapshot merely overwrites them before a cycle.
  m_memoryBefore.resize(m_writtenBytes.size());
  m_stateBefore.resize(m_stateBytes.size());
  m_previousBefore.resize(m_previousReads.size());
}

void AnalysisProgram::Snapshot(const QVAC& qvac)
{
  const quint8* memory = qvac.Memory();
  const quint8* previous = qvac.PreviousMemory();
  const quint8* code = qvac.Code().data();
  for (size_t i = 0; i < m_writtenBytes.size(); ++i)
    m_memoryBefore[i] = memory[m_writtenBytes[i]];
  for (size_t i = 0; i < m_stateBytes.size(); ++i)
    m_stateBefore[i] = code[m_stateBytes[i]];
  // Clocks are taken from the previous-cycle copy, since an edge is a difference from that copy,
  // not from the current memory.
  for (size_t i = 0; i < m_previousReads.size(); ++i)
    m_previousBefore[i] = memoryBit(previous, bitIndexOf(m_previousReads[i]));
}

// Compares the written memory bytes and the state bytes with the last Snapshot. Timer counters are
// not compared; CyclesBeforeATimerEnds covers them.
bool AnalysisProgram::RepeatedItself(const QVAC& qvac) const
{
  const quint8* memory = qvac.Memory();
  const quint8* code = qvac.Code().data();
  for (size_t i = 0; i < m_writtenBytes.size(); ++i) {
    if (memory[m_writtenBytes[i]] != m_memoryBefore[i])
      return false;
  }
  for (size_t i = 0; i < m_stateBytes.size(); ++i) {
    if (code[m_stateBytes[i]] != m_stateBefore[i])
      return false;
  }
  return true;
}

// Valid for feed-forward programs, after a Snapshot and one cycle. Changes in memory or in
// unguarded state bytes do not count against it.
bool AnalysisProgram::Settled(const QVAC& qvac) const
{
  const quint8* memory = qvac.Memory();
  const quint8* code = qvac.Code().data();
  for (size_t i = 0; i < m_previousReads.size(); ++i) {
    // A clock that now differs from its previous-cycle value had an edge in this cycle.
    if (memoryBit(memory, bitIndexOf(m_previousReads[i])) != bool(m_previousBefore[i]))
      return false;
  }
  for (const int i : m_guardedBytes) {
    if (code[m_stateBytes[size_t(i)]] != m_stateBefore[size_t(i)])
      return false;
  }
  return true;
}

qint64 AnalysisProgram::CyclesBeforeATimerEnds(const QVAC& qvac) const
{
  const quint8* code = qvac.Code().data();
  qint64 cycles = std::numeric_limits<qint64>::max();
  for (const int pos : m_timerWords) {
    const quint32 word = qFromLittleEndian<quint32>(code + pos);
    if (!(word & kTimerRunning))
      continue;
    const qint32 counter = qvac.TimerCounter(int((word >> kTimerIndexShift) & kTimerIndexMask));
    // The nearest end decides: running timers at 12 and 5 give 5. A counter at or below 0 gives 0,
    // so nothing may be skipped.
    cycles = std::min<qint64>(cycles, std::max(0, counter));
  }
  return cycles;
}

void AnalysisProgram::PrepareSlices(const QVAC& qvac)
{
  m_slices = std::make_unique<Slices>();
  Slices& s = *m_slices;
  const quint8* code = qvac.Code().data();
  auto word = [&](int pos) { return qFromLittleEndian<quint16>(code + pos); };
  // The slot of every bit the records or the analysis name, in the order met.
  AnalysisScratch<int> slotOfBit(kBits, 0xFF);  // -1: none yet
  // Gives a bit its slot at first mention and the same slot afterwards, which is how one gate's
  // output reaches another gate's input.
  auto slotFor = [&](int bit) {
    int& slot = slotOfBit[size_t(bit)];
    if (slot < 0) {
      slot = int(s.bitOfSlot.size());
      s.bitOfSlot.push_back(bit);
    }
    return slot;
  };
  auto operand = [&](quint16 op) {
    return Slices::Operand{slotFor(bitIndexOf(op)), operandInverted(op) ? ~quint64(0) : 0};
  };
  for (int i = 0; i < m_records; ++i) {
    const int pos = qvac.RecordStarts()[size_t(i)];
    const OperandWords words = operandWords(code, pos, qvac.RecordEnd(size_t(i)));
    Slices::Gate gate;
    gate.type = code[pos];
    // Taken before the inputs are pushed, as firstOut is before the outputs, so both ranges are
    // contiguous.
    gate.firstIn = int(s.operands.size());
    gate.inCount = words.readCount;
    for (int j = 0; j < words.readCount; ++j)
      s.operands.push_back(operand(word(words.readPos + 2 * j)));
    gate.firstOut = int(s.operands.size());
    gate.outCount = words.writeCount;
    for (int j = 0; j < words.writeCount; ++j)
      s.operands.push_back(operand(word(words.writePos + 2 * j)));
    s.gates.push_back(gate);
  }
  // Signals that no record names get slots here too, so lanes can be sized only after both loops.
  for (const SignalsStr& input : m_analysis.Inputs)
    s.inputSlots.push_back(slotFor(bitIndexOf(input)));
  for (const SignalsStr& output : m_analysis.Outputs)
    s.outputSlots.push_back(slotFor(bitIndexOf(output)));
  s.lanes.assign(s.bitOfSlot.size(), 0);
}

double AnalysisProgram::WalkBatches() const
{
  const int n = int(m_analysis.Inputs.size());
  // Ten inputs make 2^10 = 1024 combinations, or 16 batches. A double holds the count even where
  // an integer would overflow.
  return n <= 6 ? 1.0 : std::ldexp(1.0, n - 6);
}

void AnalysisProgram::WalkGates(qint64 first, qint64 last, const std::vector<char>& initial,
                                std::vector<char>& changed)
{
  // Exists for gate programs only, so GatesOnly must hold before a call.
  Slices& s = *m_slices;
  const int n = int(s.inputSlots.size());
  // Lanes past the last combination (fewer than six inputs) are not looked at.
  const quint64 valid = n >= 6 ? ~quint64(0) : (quint64(1) << (1 << n)) - 1;
  // The memory is zeroed: what no record writes and no input drives is 0.
  std::fill(s.lanes.begin(), s.lanes.end(), 0);
  for (qint64 batch = first; batch < last; ++batch) {
    // Inputs are driven afresh in each batch, as a record may have overwritten one. Other written
    // bits are recomputed by evaluate before anything reads them, so zeroing once is enough.
    for (int i = 0; i < n; ++i)
      s.lanes[size_t(s.inputSlots[size_t(i)])] = inputLanes(i, batch);
    s.evaluate();
    for (size_t k = 0; k < s.outputSlots.size(); ++k) {
      // changed carries over between calls; an output once found to differ needs no further look.
      if (changed[k])
        continue;
      const quint64 expected = initial[k] ? ~quint64(0) : 0;
      // The XOR leaves a 1 in lanes that differ from the initial value. With three inputs valid is
      // 0xFF, covering the 8 real combinations.
      if ((s.lanes[size_t(s.outputSlots[k])] ^ expected) & valid)
        changed[k] = 1;
    }
  }
}

void AnalysisProgram::TruthTableGates(const QVAC& qvac, int first, int last, std::vector<quint32>& table)
{
  Slices& s = *m_slices;
  // Inputs past the limit are not driven and keep the value loaded from memory below.
  const int inputs = std::min(int(s.inputSlots.size()), SignalAnalyser::kTruthBits);
  const int outputs = std::min(int(s.outputSlots.size()), SignalAnalyser::kTruthBits);
  // What the table does not drive keeps its value in the memory.
  for (size_t slot = 0; slot < s.bitOfSlot.size(); ++slot)
    s.lanes[slot] = memoryBit(qvac.Memory(), s.bitOfSlot[slot]) ? ~quint64(0) : 0;
  for (int batch = first; batch < last; ++batch) {
    // In input order: of two inputs at one bit, the later one is set last.
    for (int k = 0; k < inputs; ++k)
      s.lanes[size_t(s.inputSlots[size_t(k)])] = inputLanes(k, batch);
    s.evaluate();
    // The table must already hold last * 64 rows. With fewer than six inputs the rows repeat: for
    // three, row 11 equals row 3.
    quint32* rows = table.data() + size_t(batch) * kLanes;
    for (int lane = 0; lane < kLanes; ++lane)
      rows[lane] = 0;
    for (int k = 0; k < outputs; ++k) {
      // Turns one word per output into one number per row: output 2 set in lane 5 of batch 1 adds
      // 4 to row 69.
      const quint64 bits = s.lanes[size_t(s.outputSlots[size_t(k)])];
      for (int lane = 0; lane < kLanes; ++lane)
        rows[lane] |= quint32((bits >> lane) & 1) << k;
    }
  }
}
