#pragma once

#include "debugger/SignalTables.h"

#include <QStringList>
#include <QVector>
#include <QtGlobal>

#include <vector>

class QVAC;

// The run-time side of the signal analysis: which named signals of the
// loaded program are its inputs and which its outputs, and the truth table
// of the program over its first 16 inputs (what a CASE element is formed
// from). Borrows the run-time and its signal tables for its lifetime.
class SignalAnalyser
{
public:
  static constexpr int kTruthRows = 65536;
  static constexpr int kTruthBits = 16;

  explicit SignalAnalyser(QVAC& qvac);
  Q_DISABLE_COPY(SignalAnalyser)

  // Picks the analysis inputs and outputs: the named operands of the
  // element records in code order (inputs before outputs of each record),
  // then every other named signal by its region's direction (signals outside
  // every driver region count as outputs).
  void Prepare();

  // True when a signal of the name index other than "_null_in_" lies at the bit.
  bool IsNamedSignalAt(int byte, int bit) const;
  void MarkAnalysisInput(int byte, int bit);
  void MarkAnalysisOutput(int byte, int bit);

  // Prepares and fills table with one entry per combination j of the first
  // 16 analysis inputs (input k = bit k of j): bit k of the entry is analysis
  // output k after one cycle. Inputs or outputs past the ones the program has
  // are left out (their bits stay 0). False, with the table untouched, when
  // nothing is loaded or the program has no output to tabulate.
  [[nodiscard]] bool BuildTruthTable(std::vector<quint32>& table);

  const QVector<SignalsStr>& Inputs() const { return m_inputs; }
  const QVector<SignalsStr>& Outputs() const { return m_outputs; }
  const QStringList& InputLines() const { return m_inputLines; }
  const QStringList& OutputLines() const { return m_outputLines; }
  // Extra cycles of each analysis step (each followed by a timer tick).
  int TimerCycles() const { return m_timerCycles; }

private:
  void Mark(int byte, int bit, QVector<SignalsStr>& into, QStringList& lines);
  void WalkRecord(int start, int end);
  void MarkOperands(int pos, int count, bool inputs);

  QVAC& m_qvac;
  QVector<SignalsStr> m_inputs;
  QVector<SignalsStr> m_outputs;
  QStringList m_inputLines;
  QStringList m_outputLines;
  int m_timerCycles = 2;
};
