// The preparation of the signal analysis: which named signals of the loaded
// program are its inputs and which its outputs.
#include "debugger/QVAC.h"

#include "debugger/AnalysisScratch.h"
#include "debugger/DebugDataFormat.h"
#include "debugger/ElementOperands.h"
#include "debugger/SignalAnalyser.h"
#include "debugger/SignalTables.h"

#include <QtEndian>

using namespace DebugData;

namespace {

constexpr int kBits = kAddressableBytes * 8;

const QString& nullIn()
{
  static const QString name = QStringLiteral("_null_in_");
  return name;
}

int bitIndex(int byte, int bit)
{
  return (byte & kOperandByteMask) * 8 + (bit & 7);
}

int bitIndexOf(quint16 op)
{
  return bitIndex(operandByte(op), operandBit(op));
}

const SignalTables& noNames()
{
  static const SignalTables tables;
  return tables;
}

// The signal record of a line of the name index, or null.
const SignalsStr* signalOfLine(const SignalTables& tables, qsizetype line)
{
  const int index = tables.IndexOfLine(line);
  return index >= 0 && index < tables.Signals.size() ? &tables.Signals[index] : nullptr;
}

bool atBit(const SignalsStr& s, int byte, int bit)
{
  return s.Byte == byte && s.Bit == bit;
}

SignalsStr analysisRecord(const SignalsStr& s)
{
  SignalsStr taken;
  taken.Name = s.Name;
  taken.Byte = s.Byte;
  taken.Bit = s.Bit;
  taken.Changed = 0;
  return taken;
}

// The preparation's view of the name index: the first line at every bit and
// whether a line other than "_null_in_" is there, looked up at once instead
// of by a walk over the index for every operand; and which lines are taken.
class Preparation
{
public:
  Preparation(const QVAC& qvac, const SignalTables& tables, SignalAnalysisData& analysis)
    : m_qvac(qvac), m_tables(tables), m_analysis(analysis), m_firstLine(kBits, 0xFF), m_named(kBits, 0),
      m_written(kBits, 0), m_taken(size_t(tables.NameIndex.size()), 0)
  {
    for (qsizetype line = 0; line < tables.NameIndex.size(); ++line) {
      const SignalsStr* s = signalOfLine(tables, line);
      if (!s || s->Byte < 0 || s->Byte >= kAddressableBytes || s->Bit < 0 || s->Bit > 7)
        continue;
      const int at = bitIndex(s->Byte, s->Bit);
      if (m_firstLine[size_t(at)] < 0)
        m_firstLine[size_t(at)] = int(line);
      if (s->Name != nullIn())
        m_named[size_t(at)] = 1;
    }
  }

  void run();

private:
  enum Taken : char { NotTaken = 0, TakenAsInput = 1, TakenAsOutput = 2 };

  quint16 word(int pos) const { return qFromLittleEndian<quint16>(m_qvac.Code().data() + pos); }
  // The records the cycle reaches: up to the first that ends it.
  template <typename Visit>
  void forEachRecord(Visit visit) const;
  void markWrittenBits();
  void walkRecord(int pos, int end);
  void readOperand(quint16 op);
  void take(int bit, Taken as);
  void append(qsizetype line, Taken as);

  const QVAC& m_qvac;
  const SignalTables& m_tables;
  SignalAnalysisData& m_analysis;
  AnalysisScratch<int> m_firstLine;  // by bit index, -1 where no line is
  AnalysisScratch<char> m_named;     // by bit index
  AnalysisScratch<char> m_written;   // by bit index: an element writes the bit
  std::vector<char> m_taken;     // by line
};

template <typename Visit>
void Preparation::forEachRecord(Visit visit) const
{
  const std::vector<int>& starts = m_qvac.RecordStarts();
  for (size_t i = 0; i < starts.size(); ++i) {
    if (!isRunnableType(m_qvac.Code()[size_t(starts[i])]))
      return;
    visit(starts[i], m_qvac.RecordEnd(i));
  }
}

void Preparation::markWrittenBits()
{
  forEachRecord([&](int pos, int end) {
    const OperandWords words = operandWords(m_qvac.Code().data(), pos, end);
    for (int j = 0; j < words.writeCount; ++j)
      m_written[size_t(bitIndexOf(word(words.writePos + 2 * j)))] = 1;
  });
}

void Preparation::append(qsizetype line, Taken as)
{
  const SignalsStr* s = signalOfLine(m_tables, line);
  m_taken[size_t(line)] = as;
  (as == TakenAsInput ? m_analysis.Inputs : m_analysis.Outputs).append(analysisRecord(*s));
  (as == TakenAsInput ? m_analysis.InputLines : m_analysis.OutputLines).append(m_tables.NameIndex[line]);
}

void Preparation::take(int bit, Taken as)
{
  // The first line at the bit, once; an alias after it waits for the end.
  const int line = m_firstLine[size_t(bit)];
  if (line >= 0 && m_taken[size_t(line)] == NotTaken)
    append(line, as);
}

void Preparation::readOperand(quint16 op)
{
  // A signal some element writes is that element's output, never an input
  // of the analysis: driving it would fight the element.
  const int bit = bitIndexOf(op);
  if (m_named[size_t(bit)] && !m_written[size_t(bit)])
    take(bit, TakenAsInput);
}

void Preparation::walkRecord(int pos, int end)
{
  const OperandWords words = operandWords(m_qvac.Code().data(), pos, end);
  if (m_qvac.Code()[size_t(pos)] == etTimer) {
    readOperand(word(words.readPos));
    const quint16 reset = word(words.readPos + 2);
    const int bit = bitIndexOf(reset);
    if (m_named[size_t(bit)] && !m_written[size_t(bit)]) {
      take(bit, TakenAsInput);
    } else {
      // A reset from inside the program: every step waits out the preset.
      m_analysis.TimerCycles =
        int(qFromLittleEndian<quint32>(m_qvac.Code().data() + pos + 2 * kTimerWordOffsetWords) & kTimerPresetMask);
    }
  } else {
    for (int i = 0; i < words.readCount; ++i)
      readOperand(word(words.readPos + 2 * i));
  }
  for (int j = 0; j < words.writeCount; ++j) {
    const int bit = bitIndexOf(word(words.writePos + 2 * j));
    if (m_named[size_t(bit)])
      take(bit, TakenAsOutput);
  }
}

void Preparation::run()
{
  markWrittenBits();
  forEachRecord([&](int pos, int end) { walkRecord(pos, end); });
  // The named signals no element reads from outside: a written bit (an alias
  // of one too) is an output; the others by their driver's direction, those
  // without a driver region being outputs.
  for (qsizetype line = 0; line < m_tables.NameIndex.size(); ++line) {
    const SignalsStr* s = signalOfLine(m_tables, line);
    if (!s || m_taken[size_t(line)] != NotTaken)
      continue;
    const bool inMemory = s->Byte >= 0 && s->Byte < kAddressableBytes && s->Bit >= 0 && s->Bit <= 7;
    const bool written = inMemory && m_written[size_t(bitIndex(s->Byte, s->Bit))];
    const QVector<DriversStr>& drivers = m_tables.Drivers;
    const int direction = s->Driver >= 0 && s->Driver < drivers.size() ? drivers[s->Driver].Direction : -1;
    append(line, !written && direction == 0 ? TakenAsInput : TakenAsOutput);
  }
}

}  // namespace

void QVAC::PrepareSignalAnalysis(SignalAnalysisData& analysis) const
{
  analysis.TimerCycles = 2;
  analysis.Inputs.clear();
  analysis.Outputs.clear();
  analysis.InputLines.clear();
  analysis.OutputLines.clear();
  if (!m_loaded)
    return;
  // A file without a signal table names nothing; the tables still hold the
  // names of the file loaded before it.
  Preparation(*this, m_hasSignalTable ? Tables() : noNames(), analysis).run();
}

bool QVAC::IsNamedSignalAt(int byte, int bit) const
{
  if (!m_hasSignalTable)
    return false;
  const SignalTables& tables = Tables();
  for (qsizetype line = 0; line < tables.NameIndex.size(); ++line) {
    const SignalsStr* s = signalOfLine(tables, line);
    if (s && atBit(*s, byte, bit) && s->Name != nullIn())
      return true;
  }
  return false;
}

namespace {

void markFirstLineAt(const QVAC& qvac, QVector<SignalsStr>& into, QStringList& lines, int byte, int bit)
{
  if (!qvac.HasSignalTable())
    return;
  const SignalTables& tables = qvac.Tables();
  for (qsizetype line = 0; line < tables.NameIndex.size(); ++line) {
    const SignalsStr* s = signalOfLine(tables, line);
    if (!s || !atBit(*s, byte, bit))
      continue;
    if (!lines.contains(tables.NameIndex[line])) {
      into.append(analysisRecord(*s));
      lines.append(tables.NameIndex[line]);
    }
    return;
  }
}

}  // namespace

void QVAC::MarkAnalysisInput(SignalAnalysisData& analysis, int byte, int bit) const
{
  markFirstLineAt(*this, analysis.Inputs, analysis.InputLines, byte, bit);
}

void QVAC::MarkAnalysisOutput(SignalAnalysisData& analysis, int byte, int bit) const
{
  markFirstLineAt(*this, analysis.Outputs, analysis.OutputLines, byte, bit);
}
