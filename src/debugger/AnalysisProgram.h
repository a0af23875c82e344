#pragma once

#include <QtGlobal>

#include <memory>
#include <vector>

class QVAC;
struct SignalAnalysisData;

// What the signal analysis' shortcuts know of a loaded program, found once
// per preparation from the records' operands (ElementOperands.h).
//
// A cycle is a function of the memory, its previous-cycle copy, the element
// states in the code and, for a running timer, whether its counter is above
// 0. When a cycle that starts with the previous-cycle copy equal to the
// memory changes nothing, every further cycle from there changes nothing
// either until the counter of a running timer runs out (ticks only count the
// counters down): the state has settled. RepeatedItself tells so after such
// a cycle. For a program whose records read only signals written before
// them in the same cycle (feed-forward, no jumps), Settled tells so after
// any cycle, without the second one: a second cycle would read what the
// first one read, except that it sees no edges; when no state machine moved,
// no filter offset changed and no RS trigger with data input saw an edge of
// its clock, that changes nothing either (a counter does not count again, a
// trigger holds what it took, a timer that started runs on).
//
// A program of AND, OR and XOR records only, feed-forward, is a function of
// its inputs: its outputs for 64 input combinations at a time come from one
// pass over the records on 64-bit words (GateSlices).
class AnalysisProgram
{
public:
  AnalysisProgram(const QVAC& qvac, const SignalAnalysisData& analysis);
  ~AnalysisProgram();
  Q_DISABLE_COPY(AnalysisProgram)

  // A record that ends the cycle is reached: the cycle then leaves the
  // previous-cycle memory as it was and no shortcut holds.
  bool EndsEarly() const { return m_endsEarly; }
  bool FeedForward() const { return m_feedForward; }
  bool GatesOnly() const { return m_gatesOnly; }
  // No two analysis inputs share a bit.
  bool DistinctInputs() const { return m_distinctInputs; }
  int Records() const { return m_records; }

  // Before a cycle: what RepeatedItself and Settled compare with.
  void Snapshot(const QVAC& qvac);
  bool RepeatedItself(const QVAC& qvac) const;
  bool Settled(const QVAC& qvac) const;
  // From a settled state: how many cycles repeat it before the counter of a
  // running timer is down to 0 (the largest number when no timer runs).
  qint64 CyclesBeforeATimerEnds(const QVAC& qvac) const;

  // The gate program over the analysis inputs (GatesOnly), the memory
  // zeroed: changed[k] becomes true when output k differs from initial[k]
  // for a combination of the inputs. Batches of 64 combinations, from batch
  // first to batch last (exclusive); the caller runs them all, checking for
  // a stop between calls.
  static constexpr int kLanes = 64;
  double WalkBatches() const;
  void WalkGates(qint64 first, qint64 last, const std::vector<char>& initial, std::vector<char>& changed);
  // The truth table over the first 16 inputs on the memory of qvac (GatesOnly),
  // rows [first * 64, last * 64).
  void TruthTableGates(const QVAC& qvac, int first, int last, std::vector<quint32>& table);

private:
  struct Slices;
  void Examine(const QVAC& qvac);
  void PrepareSlices(const QVAC& qvac);

  const SignalAnalysisData& m_analysis;
  int m_records = 0;
  bool m_endsEarly = false;
  bool m_feedForward = false;
  bool m_gatesOnly = false;
  bool m_distinctInputs = true;

  std::vector<int> m_writtenBytes;   // memory bytes that some record writes
  std::vector<int> m_stateBytes;     // code bytes of element states
  std::vector<int> m_guardedBytes;   // those of state machines and filter offsets, in m_stateBytes
  std::vector<int> m_timerWords;     // code offsets of the timer words
  std::vector<quint16> m_previousReads;  // clocks whose edge a second cycle would answer otherwise

  std::vector<quint8> m_memoryBefore;   // by m_writtenBytes
  std::vector<quint8> m_stateBefore;    // by m_stateBytes
  std::vector<char> m_previousBefore;   // by m_previousReads

  std::unique_ptr<Slices> m_slices;  // built for a gate program
};
