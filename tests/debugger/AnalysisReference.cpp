/*
 * Finds out by plain simulation which signals of a data file are inputs or outputs, which outputs
 * stay constant, and what truth table the program has. Building a Walk loads the file, splits the
 * code into operands and sorts the lines of the name index into two lists. Then run or truth
 * drives the listed inputs cycle by cycle and watches the listed outputs. Both alter the state of
 * the loaded program, so the functions at the end build a new Walk for each call.
 */
#include "AnalysisReference.h"

#include "debugger/DebugDataFormat.h"
#include "debugger/QVAC.h"
#include "debugger/SignalTables.h"

#include <QSet>

#include <algorithm>

using namespace DebugData;

namespace reference {

namespace {

struct Operands {
  std::vector<quint16> reads;
  std::vector<quint16> writes;
};

// The operand words of each layout, as the evaluator reads them.
Operands operandsOf(const std::vector<quint8>& code, int pos, int end)
{
  // Words are little-endian and counted from the record start: 0 is the type, 1 and 2 are the
  // counts, and operands begin at 3.
  auto w = [&](int i) { return quint16(code[size_t(pos + 2 * i)] | (code[size_t(pos + 2 * i + 1)] << 8)); };
  const int type = code[size_t(pos)];
  const int nIn = w(1);
  const int nOut = w(2);
  Operands ops;
  auto reads = [&](int from, int count) {
    for (int i = 0; i < count; ++i)
      ops.reads.push_back(w(from + i));
  };
  auto writes = [&](int from, int count) {
    for (int i = 0; i < count; ++i)
      ops.writes.push_back(w(from + i));
  };
  // nIn counts words, and not all of them need be signals: type 13 ends with two other words, type
  // 22 with one, and type 16 has a single operand whatever its count. Outputs still follow all nIn
  // words, except that type 3 has them at word 7, behind its preset, and type 21 at the very end
  // of the record.
  switch (type) {
  case 0: case 1: case 7: case 12: reads(3, nIn); writes(3 + nIn, nOut); break;
  case 2: case 5: case 6: reads(3, std::min(2, nIn)); writes(3 + nIn, nOut); break;
  case 8: reads(3, std::min(4, nIn)); writes(3 + nIn, nOut); break;
  case 9: reads(3, std::min(10, nIn)); writes(3 + nIn, nOut); break;
  case 10: reads(3, std::min(11, nIn)); writes(3 + nIn, nOut); break;
  case 11: reads(3, std::min(16, nIn)); writes(3 + nIn, nOut); break;
  case 15: reads(3, std::min(3, nIn)); writes(3 + nIn, nOut); break;
  case 3: reads(3, 2); writes(7, nOut); break;
  case 13: reads(3, nIn - 2); writes(3 + nIn, nOut); break;
  case 14: reads(3, std::min(8, nIn)); writes(3 + nIn, nOut); break;
  case 17: case 18: case 19: reads(3, std::min(16, nIn)); writes(3 + nIn, nOut); break;
  case 16: reads(3, 1); break;
  case 20: reads(3, std::min(2 * nOut + 1, nIn)); writes(3 + nIn, nOut); break;
  case 21: reads(3, nIn); writes((end - pos) / 2 - nOut, nOut); break;
  case 22: reads(3, nIn - 1); writes(3 + nIn, nOut); break;
  default: break;
  }
  return ops;
}

struct Bit {
  int byte = 0;
  int bit = 0;
  bool operator==(const Bit&) const = default;
};

Bit bitOf(quint16 op)
{
  // The top bit is dropped, so operands that differ only there name the same bit: 0x9000 and
  // 0x1000 both give byte 0, bit 1.
  return {op & 0x0FFF, (op >> 12) & 7};
}

QString trimmed(const QString& s)
{
  // Control characters are cut along with blanks, and a name made of nothing else becomes empty.
  qsizetype a = 0;
  qsizetype b = s.size();
  while (a < b && s[a].unicode() <= 32)
    ++a;
  while (b > a && s[b - 1].unicode() <= 32)
    --b;
  return s.mid(a, b - a);
}

bool shown(const QString& name)
{
  const QString t = trimmed(name);
  return t != QLatin1String("_null_in_") && t != QLatin1String("_null_out_");
}

class Walk
{
public:
  explicit Walk(const QByteArray& file)
  {
    qvac.SetSignalTables(&tables);
    loaded = qvac.LoadBytes(file) == QVAC::lrLoaded;
    if (loaded)
      prepare();
  }

  void prepare();
  Analysis run();
  std::vector<quint32> truth();

  // Declared before qvac, which is given its address, and therefore destroyed after it.
  SignalTables tables;
  QVAC qvac;
  bool loaded = false;
  std::vector<int> inLines, outLines;  // lines of the name index
  int timerCycles = 2;

private:
  const SignalsStr* signalOf(int line) const
  {
    const int index = tables.IndexOfLine(line);
    return index >= 0 && index < tables.Signals.size() ? &tables.Signals[index] : nullptr;
  }
  bool named(Bit b) const
  {
    if (!qvac.HasSignalTable())
      return false;
    for (int line = 0; line < tables.NameIndex.size(); ++line) {
      const SignalsStr* s = signalOf(line);
      if (s && s->Byte == b.byte && s->Bit == b.bit && s->Name != QLatin1String("_null_in_"))
        return true;
    }
    return false;
  }
  // Takes the first index line of the bit and lists it once. Further lines for the same bit are
  // left to the last loop of prepare.
  void mark(Bit b, std::vector<int>& lines)
  {
    for (int line = 0; line < tables.NameIndex.size(); ++line) {
      const SignalsStr* s = signalOf(line);
      if (!s || s->Byte != b.byte || s->Bit != b.bit)
        continue;
      if (std::find(lines.begin(), lines.end(), line) == lines.end())
        lines.push_back(line);
      return;
    }
  }
  bool isWritten(Bit b) const { return std::find(written.begin(), written.end(), b) != written.end(); }
  // There is no null check, so the line must be one for which signalOf found a signal. This holds
  // for the entries of inLines and outLines.
  Bit at(int line) const { return {signalOf(line)->Byte, signalOf(line)->Bit}; }
  void step();
  void enumerate(int a, int b);
  void setInput(int c, bool v)
  {
    // With no inputs at all, enumerate still calls this for index 0, which must not reach into the
    // empty list.
    if (c < int(inLines.size()))
      qvac.SetBit(at(inLines[size_t(c)]).byte, at(inLines[size_t(c)]).bit, v);
  }
  // A flag is set but not cleared here, so one deviation from init at any point of the walk is
  // remembered.
  void compare()
  {
    for (size_t k = 0; k < outLines.size(); ++k) {
      const Bit b = at(outLines[k]);
      if (qvac.GetBit(b.byte, b.bit) != bool(init[k]))
        changed[k] = 1;
    }
  }
  void cycle()
  {
    qvac.RunCycle();
    ++cycles;
  }

  std::vector<Bit> written;
  std::vector<char> init, changed;
  bool running = false;
  int depth = 0;
  qint64 cycles = 0;
};

void Walk::prepare()
{
  const std::vector<int>& starts = qvac.RecordStarts();
  std::vector<Operands> records;
  for (size_t i = 0; i < starts.size(); ++i) {
    const int type = qvac.Code()[size_t(starts[i])];
    if (type == 4 || type > 22)
      break;
    records.push_back(operandsOf(qvac.Code(), starts[i], qvac.RecordEnd(i)));
  }
  // Every write must be known before reads are sorted, because a bit read early may be written by
  // a later record and is then no input.
  for (const Operands& r : records) {
    for (quint16 op : r.writes)
      written.push_back(bitOf(op));
  }
  for (size_t i = 0; i < records.size(); ++i) {
    const Operands& r = records[i];
    const bool timer = qvac.Code()[size_t(starts[i])] == 3;
    for (size_t j = 0; j < r.reads.size(); ++j) {
      const Bit b = bitOf(r.reads[j]);
      if (named(b) && !isWritten(b)) {
        mark(b, inLines);
      } else if (timer && j == 1) {
        // The preset lies in bytes 10 to 12, low byte first, cut to 20 bits: 5, 0, 0 gives 5. If
        // several timers get here, the last one decides.
        const int p = starts[i] + 10;
        const std::vector<quint8>& c = qvac.Code();
        timerCycles = int((c[size_t(p)] | (c[size_t(p + 1)] << 8) | (c[size_t(p + 2)] << 16)) & 0xFFFFF);
      }
    }
    for (quint16 op : r.writes) {
      if (named(bitOf(op)))
        mark(bitOf(op), outLines);
    }
  }
  if (!qvac.HasSignalTable())
    return;
  // Lines not listed so far come last. Those with an unwritten bit on a driver of direction 0
  // become inputs, the rest outputs, including signals without a driver.
  for (int line = 0; line < tables.NameIndex.size(); ++line) {
    const SignalsStr* s = signalOf(line);
    if (!s || std::find(inLines.begin(), inLines.end(), line) != inLines.end() ||
        std::find(outLines.begin(), outLines.end(), line) != outLines.end())
      continue;
    const int direction = s->Driver >= 0 && s->Driver < tables.Drivers.size() ? tables.Drivers[s->Driver].Direction : -1;
    if (!isWritten(at(line)) && direction == 0)
      inLines.push_back(line);
    else
      outLines.push_back(line);
  }
}

// The tick follows the comparison, so the effect of the last tick is first seen in the next step.
void Walk::step()
{
  int counter = 0;
  cycle();
  compare();
  while (running && counter < timerCycles) {
    cycle();
    compare();
    qvac.TimerTick();
    ++counter;
  }
}

// Gives input c the value a, then b, and walks all later inputs under each. Two inputs take 3
// calls with 3 steps each. With timerCycles 2 a step has 3 cycles, so one walk makes 27 and run,
// with its two walks and two opening cycles, reports 56.
void Walk::enumerate(int a, int b)
{
  const int c = depth++;
  const int last = int(inLines.size()) - 1;
  step();
  setInput(c, a);
  if (c < last)
    enumerate(a, b);
  step();
  setInput(c, b);
  if (c < last)
    enumerate(a, b);
  step();
  // depth is the index of the next input, so it must be back at 0 when run starts the second walk.
  --depth;
}

Analysis Walk::run()
{
  Analysis result;
  if (!loaded)
    return result;
  qvac.SignalAnalysis = true;
  cycle();
  qvac.ClearMemory();
  cycle();
  for (int line : outLines) {
    const Bit b = at(line);
    init.push_back(char(qvac.GetBit(b.byte, b.bit)));
  }
  changed.assign(outLines.size(), 0);
  running = true;
  qvac.ClearMemory();
  enumerate(1, 0);
  // The opposite order brings the program to the same inputs from other states, which matters for
  // outputs that depend on earlier cycles.
  enumerate(0, 1);
  running = false;
  QSet<QString> listed;
  for (size_t k = 0; k < outLines.size(); ++k) {
    const QString name = signalOf(outLines[k])->Name;
    // Several lines can carry one name, and the name is reported once.
    if (!changed[k] && !listed.contains(name)) {
      listed.insert(name);
      if (shown(name))
        result.constants << name + (init[k] ? QStringLiteral("=1") : QStringLiteral("=0"));
    }
  }
  for (int line : inLines) {
    if (shown(signalOf(line)->Name))
      result.inputs << signalOf(line)->Name;
  }
  for (int line : outLines) {
    if (shown(signalOf(line)->Name))
      result.outputs << signalOf(line)->Name;
  }
  result.timerCycles = timerCycles;
  result.cycles = cycles;
  result.memory.assign(qvac.Memory(), qvac.Memory() + kMemorySize);
  result.code = qvac.Code();
  for (int i = 0; i < qvac.TimerCount(); ++i)
    result.counters.push_back(qvac.TimerCounter(i));
  return result;
}

std::vector<quint32> Walk::truth()
{
  std::vector<quint32> table(65536, 0);
  if (!loaded)
    return table;
  const int inputs = std::min<int>(int(inLines.size()), 16);
  const int outputs = std::min<int>(int(outLines.size()), 16);
  for (int k = 0; k < inputs; ++k)
    setInput(k, false);
  cycle();
  for (int j = 0; j < 65536; ++j) {
    // Bit k of the row number is input k, so row 5 sets inputs 0 and 2. Memory is not cleared
    // between rows, so an output that holds its state can depend on the rows before.
    for (int k = 0; k < inputs; ++k)
      setInput(k, (j >> k) & 1);
    cycle();
    for (int k = 0; k < outputs; ++k) {
      const Bit b = at(outLines[size_t(k)]);
      if (qvac.GetBit(b.byte, b.bit))
        table[size_t(j)] |= 1u << k;
    }
  }
  return table;
}

}  // namespace

Analysis analyse(const QByteArray& dataFile)
{
  return Walk(dataFile).run();
}

std::vector<quint32> truthTable(const QByteArray& dataFile)
{
  return Walk(dataFile).truth();
}

int inputCount(const QByteArray& dataFile)
{
  return int(Walk(dataFile).inLines.size());
}

}  // namespace reference
