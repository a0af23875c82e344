#pragma once

#include "debugger/SignalTables.h"

#include <QStringList>
#include <QVector>
#include <QtGlobal>

#include <atomic>
#include <memory>
#include <vector>

class AnalysisProgram;
class QVAC;

// What one signal analysis takes and finds. The preparation fills the
// inputs and outputs with the lines of the name index they came from; the
// analysis marks the outputs that changed and lists those that never did.
struct SignalAnalysisData {
  QVector<SignalsStr> Inputs;   // name, byte and bit of each analysis input
  QVector<SignalsStr> Outputs;  // and of each output, with Changed and InitValue
  QStringList InputLines;       // the name-index lines taken, in the order taken
  QStringList OutputLines;
  QStringList ConstantOutputs;  // "name=0" or "name=1" for each output that never changed
  int TimerCycles = 2;          // extra cycles of every analysis step, each followed by a timer tick
  int StepCounter = 0;          // extra cycles made in the current step
};

// The signal analysis of a loaded program ("Проверить схему") and the truth
// table of a CASE export. It works on a copy of the program as it stands
// (QVAC::CopyProgram), without forced inputs, so the debugger's run-time,
// lists and running state stay as they were. The walk over the input
// combinations gives what stepping every cycle of it would give, but skips
// the cycles that provably repeat an earlier state, and evaluates a program
// of plain gates for 64 combinations at a time (AnalysisProgram.h).
//
// Prepare, the lists and the results belong to the thread that made the
// analyser; AnalyseSignals and BuildTruthTable may run on a worker thread
// while that thread asks for progress or a stop.
class SignalAnalyser
{
public:
  static constexpr int kTruthRows = 65536;
  static constexpr int kTruthBits = 16;

  enum class Outcome {
    Done,
    Stopped,    // a stop was asked for, or the cycle limit reached: no result
    NotLoaded,  // nothing to analyse
  };

  explicit SignalAnalyser(const QVAC& program);
  ~SignalAnalyser();
  Q_DISABLE_COPY(SignalAnalyser)

  // QVAC::PrepareSignalAnalysis on the copy.
  void Prepare();
  bool IsNamedSignalAt(int byte, int bit) const;
  void MarkAnalysisInput(int byte, int bit);
  void MarkAnalysisOutput(int byte, int bit);

  // The analysis after the preparation (which it makes when none was made):
  // the initial value of every output, two walks over the combinations of
  // the inputs, and the constant outputs. Stopped leaves the constant
  // outputs empty.
  Outcome AnalyseSignals();
  // Walks the combinations of the inputs from depth 0, setting an input to
  // a on the way down and to b on the way back, with a step around each.
  void EnumerateInputs(int a, int b);
  // One analysis step: a cycle, and while the walk runs, the timer cycles,
  // each followed by a tick; after every cycle the outputs are compared with
  // their initial values.
  void StepAndCompare();

  // Fills table with one entry per combination j of the first 16 inputs
  // (input k = bit k of j; missing inputs are not set): bit k of the entry
  // is output k after one cycle (0 for a missing output). Starts from the
  // program's state as it is, makes no timer cycles. Prepares when no
  // preparation was made. The table is untouched unless Done.
  Outcome BuildTruthTable(std::vector<quint32>& table);

  // The three lists of the signature window: the names of the input and the
  // output lines and the constant-output lines, without "_null_in_" and
  // "_null_out_".
  QStringList InputNames() const;
  QStringList OutputNames() const;
  QStringList ConstantLines() const;

  // From any thread while AnalyseSignals or BuildTruthTable runs.
  void RequestStop() { m_stop.store(true, std::memory_order_relaxed); }
  // Done part of the run, 0 to 1.
  double Progress() const;
  // After that many more cycles the runs stop as if asked to (0: no limit).
  // The walk and the truth table of a program of plain gates count each
  // combination they evaluate as a cycle.
  void SetCycleLimit(qint64 cycles)
  {
    m_cycleLimit = cycles;
    m_limitFrom = LimitedWork();
  }
  qint64 CyclesRun() const { return m_cyclesRun.load(std::memory_order_relaxed); }

  // An upper bound of the element evaluations AnalyseSignals will make
  // (after Prepare): enough to tell a run of a moment from a long one.
  double EstimatedWork() const;
  double EstimatedTruthTableWork() const;

  const SignalAnalysisData& Data() const { return m_data; }
  const QVector<SignalsStr>& Inputs() const { return m_data.Inputs; }
  const QVector<SignalsStr>& Outputs() const { return m_data.Outputs; }
  const QStringList& InputLines() const { return m_data.InputLines; }
  const QStringList& OutputLines() const { return m_data.OutputLines; }
  const QStringList& ConstantOutputs() const { return m_data.ConstantOutputs; }
  int TimerCycles() const { return m_data.TimerCycles; }
  // QVAC::ScanProgram's reset: steps make no timer cycles until the next
  // preparation.
  void ResetTimerCycles() { m_data.TimerCycles = 0; }
  // The program the analyser works on.
  const QVAC& Program() const { return *m_qvac; }

private:
  void EnsurePrepared();
  bool Stopping();
  void Cycle();
  void CycleAndCompare();
  void Compare();
  void SetInput(int index, bool value);
  void CountStep();
  void InitialValues();
  bool WalkGates();
  void ListConstantOutputs();

  std::unique_ptr<QVAC> m_qvac;  // the copy worked on
  SignalAnalysisData m_data;
  bool m_prepared = false;
  std::unique_ptr<AnalysisProgram> m_program;  // what the shortcuts know of the prepared program

  // The walk.
  bool m_running = false;  // the walk's own running flag: steps make their timer cycles
  int m_depth = 0;
  // The outputs not yet changed: where their bit lies and what it held.
  struct Watched {
    int output = 0;  // index in Outputs
    int byte = 0;
    quint8 mask = 0;
    quint8 initial = 0;  // mask or 0
  };
  std::vector<Watched> m_unchanged;
  bool m_settled = false;  // further cycles change nothing while running timers count (AnalysisProgram.h)
  bool m_previousIsMemory = false;  // the previous-cycle memory equals the memory

  // Control and progress, shared with the thread that asks.
  std::atomic<bool> m_stop{false};
  std::atomic<qint64> m_cyclesRun{0};
  std::atomic<double> m_done{0};
  double m_total = 1;
  qint64 m_cycleLimit = 0;
  qint64 m_gateCombinations = 0;  // evaluated 64 at a time, counted against the limit
  qint64 m_limitFrom = 0;         // the work done when the limit was set

  qint64 LimitedWork() const { return m_cyclesRun.load(std::memory_order_relaxed) + m_gateCombinations; }
};
