#include "debugger/SignalAnalyser.h"

#include "debugger/DebugDataFormat.h"
#include "debugger/QVAC.h"

#include <QSet>

using namespace DebugData;

namespace {

const QString kNullIn = QStringLiteral("_null_in_");

quint16 wordAt(const std::vector<quint8>& code, int pos)
{
  if (pos < 0 || pos + 1 >= int(code.size()))
    return 0;
  return quint16(code[size_t(pos)] | (code[size_t(pos) + 1] << 8));
}

QString nameOfLine(const QString& line)
{
  return line.left(line.indexOf(u'='));
}

// Calls visit(line, signal) for the name-index lines whose signal is at
// byte.bit, in line order, until visit returns true; tells whether one did.
template <typename Visit>
bool visitLinesAt(const SignalTables& tables, int byte, int bit, Visit visit)
{
  for (qsizetype line = 0; line < tables.NameIndex.size(); ++line) {
    const int index = tables.IndexOfLine(line);
    if (index < 0 || index >= tables.Signals.size())
      continue;
    const SignalsStr& s = tables.Signals[index];
    if (s.Byte == byte && s.Bit == bit && visit(line, s))
      return true;
  }
  return false;
}

}  // namespace

SignalAnalyser::SignalAnalyser(QVAC& qvac) : m_qvac(qvac) {}

bool SignalAnalyser::IsNamedSignalAt(int byte, int bit) const
{
  const SignalTables& tables = m_qvac.Tables();
  return visitLinesAt(tables, byte, bit,
                      [&](qsizetype line, const SignalsStr&) { return nameOfLine(tables.NameIndex[line]) != kNullIn; });
}

void SignalAnalyser::Mark(int byte, int bit, QVector<SignalsStr>& into, QStringList& lines)
{
  const SignalTables& tables = m_qvac.Tables();
  visitLinesAt(tables, byte, bit, [&](qsizetype line, const SignalsStr& s) {
    // Only the first signal at the bit counts, and only once.
    if (!lines.contains(tables.NameIndex[line])) {
      SignalsStr taken;
      taken.Name = s.Name;
      taken.Byte = s.Byte;
      taken.Bit = s.Bit;
      taken.Changed = 0;
      into.append(taken);
      lines.append(tables.NameIndex[line]);
    }
    return true;
  });
}

void SignalAnalyser::MarkAnalysisInput(int byte, int bit)
{
  Mark(byte, bit, m_inputs, m_inputLines);
}

void SignalAnalyser::MarkAnalysisOutput(int byte, int bit)
{
  Mark(byte, bit, m_outputs, m_outputLines);
}

void SignalAnalyser::MarkOperands(int pos, int count, bool inputs)
{
  const std::vector<quint8>& code = m_qvac.Code();
  for (int i = 0; i < count; ++i) {
    const quint16 op = wordAt(code, pos + 2 * i);
    const int byte = operandByte(op);
    const int bit = operandBit(op);
    if (!IsNamedSignalAt(byte, bit))
      continue;
    if (inputs)
      MarkAnalysisInput(byte, bit);
    else
      MarkAnalysisOutput(byte, bit);
  }
}

void SignalAnalyser::WalkRecord(int start, int end)
{
  const std::vector<quint8>& code = m_qvac.Code();
  const int type = code[size_t(start)];
  const int nIn = wordAt(code, start + 2);
  const int nOut = wordAt(code, start + 4);
  const int operands = start + kRecordHeaderBytes;
  if (type == etTimer) {
    MarkOperands(operands, 1, true);
    const quint16 reset = wordAt(code, operands + 2);
    if (IsNamedSignalAt(operandByte(reset), operandBit(reset))) {
      MarkAnalysisInput(operandByte(reset), operandBit(reset));
    } else {
      // A timer reset inside the program: each step waits out its preset.
      const int wordPos = start + 2 * kTimerWordOffsetWords;
      const quint32 timerWord = quint32(wordAt(code, wordPos)) | (quint32(wordAt(code, wordPos + 2)) << 16);
      m_timerCycles = int(timerWord & kTimerPresetMask);
    }
    MarkOperands(start + 2 * timerRecordWords(0), nOut, false);
  } else if (type == etFsm) {
    MarkOperands(operands, nIn, true);
    MarkOperands(end - 2 * nOut, nOut, false);
  } else {
    MarkOperands(operands, nIn, true);
    MarkOperands(operands + 2 * nIn, nOut, false);
  }
}

void SignalAnalyser::Prepare()
{
  m_timerCycles = 2;
  m_inputs.clear();
  m_outputs.clear();
  m_inputLines.clear();
  m_outputLines.clear();
  if (!m_qvac.IsLoaded())
    return;

  const std::vector<int>& starts = m_qvac.RecordStarts();
  const int codeSize = int(m_qvac.Code().size());
  for (size_t i = 0; i < starts.size(); ++i) {
    const int end = i + 1 < starts.size() ? starts[i + 1] : codeSize;
    WalkRecord(starts[i], end);
  }

  // The named signals that no element reads or writes.
  const SignalTables& tables = m_qvac.Tables();
  const QSet<QString> taken(m_inputLines.begin(), m_inputLines.end());
  const QSet<QString> written(m_outputLines.begin(), m_outputLines.end());
  for (qsizetype line = 0; line < tables.NameIndex.size(); ++line) {
    const QString& text = tables.NameIndex[line];
    const int index = tables.IndexOfLine(line);
    if (index < 0 || index >= tables.Signals.size() || taken.contains(text) || written.contains(text))
      continue;
    const SignalsStr& s = tables.Signals[index];
    const bool input = s.Driver >= 0 && s.Driver < tables.Drivers.size() && tables.Drivers[s.Driver].Direction == 0;
    SignalsStr entry;
    entry.Name = s.Name;
    entry.Byte = s.Byte;
    entry.Bit = s.Bit;
    (input ? m_inputs : m_outputs).append(entry);
    (input ? m_inputLines : m_outputLines).append(text);
  }
}

bool SignalAnalyser::BuildTruthTable(std::vector<quint32>& table)
{
  if (!m_qvac.IsLoaded())
    return false;
  Prepare();
  if (m_outputs.isEmpty())
    return false;
  const int inputs = int(qMin<qsizetype>(m_inputs.size(), kTruthBits));
  const int outputs = int(qMin<qsizetype>(m_outputs.size(), kTruthBits));
  std::vector<quint32> built(kTruthRows, 0);
  m_qvac.SignalAnalysis = true;
  for (int k = 0; k < inputs; ++k)
    m_qvac.SetBit(m_inputs[k].Byte, m_inputs[k].Bit, false);
  m_qvac.RunCycle();
  for (int j = 0; j < kTruthRows; ++j) {
    for (int k = 0; k < inputs; ++k)
      m_qvac.SetBit(m_inputs[k].Byte, m_inputs[k].Bit, (j >> k) & 1);
    m_qvac.RunCycle();
    quint32 entry = 0;
    for (int k = 0; k < outputs; ++k) {
      if (m_qvac.GetBit(m_outputs[k].Byte, m_outputs[k].Bit))
        entry |= 1u << k;
    }
    built[size_t(j)] = entry;
  }
  m_qvac.SignalAnalysis = false;
  table = std::move(built);
  return true;
}
