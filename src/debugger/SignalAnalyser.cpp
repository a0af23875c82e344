/*
 * Finds the outputs that keep their initial value under the tried input combinations, and builds a
 * truth table of the marked signals. Both work on a private copy of the program and prepare it on
 * first use. AnalyseSignals records the initial outputs, then either walks the combinations in
 * batches, for programs of gates only with distinct inputs, or steps through them recursively with
 * real cycles and timer ticks. The long loops poll Stopping and publish their progress through
 * m_done.
 */
#include "debugger/SignalAnalyser.h"

#include "debugger/AnalysisProgram.h"
#include "debugger/AnalysisScratch.h"
#include "debugger/DebugDataFormat.h"
#include "debugger/QVAC.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Left and right, the characters up to the blank go, as the lists compare
// names.
QString trimmedName(const QString& name)
{
  qsizetype first = 0;
  qsizetype last = name.size();
  while (first < last && name[first].unicode() <= 32)
    ++first;
  while (last > first && name[last - 1].unicode() <= 32)
    --last;
  // A name made only of blanks gives an empty string, as last stops at first.
  return name.mid(first, last - first);
}

bool shownInLists(const QString& name)
{
  const QString trimmed = trimmedName(name);
  return trimmed != QLatin1String("_null_in_") && trimmed != QLatin1String("_null_out_");
}

// Batches of the gate walk and rows of the truth table between two looks at
// the stop and the progress.
constexpr qint64 kGateBatchesPerLook = 64;
constexpr int kRowsPerLook = 1024;

}  // namespace

SignalAnalyser::SignalAnalyser(const QVAC& program) : m_qvac(program.CopyProgram())
{
  // The analysis sets the inputs itself, so the copy must not carry over values forced in the
  // debugger.
  m_qvac->ForcedInputs.Clear();
}

SignalAnalyser::~SignalAnalyser() = default;

void SignalAnalyser::Prepare()
{
  m_qvac->PrepareSignalAnalysis(m_data);
  // AnalysisProgram is built from m_data, so PrepareSignalAnalysis has to fill that first.
  m_program = std::make_unique<AnalysisProgram>(*m_qvac, m_data);
  m_prepared = true;
}

void SignalAnalyser::EnsurePrepared()
{
  if (!m_prepared)
    Prepare();
}

bool SignalAnalyser::IsNamedSignalAt(int byte, int bit) const
{
  return m_qvac->IsNamedSignalAt(byte, bit);
}

void SignalAnalyser::MarkAnalysisInput(int byte, int bit)
{
  m_qvac->MarkAnalysisInput(m_data, byte, bit);
}

void SignalAnalyser::MarkAnalysisOutput(int byte, int bit)
{
  m_qvac->MarkAnalysisOutput(m_data, byte, bit);
}

bool SignalAnalyser::Stopping()
{
  // A limit of 0 or below means no limit; otherwise the work is measured from m_limitFrom.
  return m_stop.load(std::memory_order_relaxed) ||
         (m_cycleLimit > 0 && LimitedWork() - m_limitFrom >= m_cycleLimit);
}

double SignalAnalyser::Progress() const
{
  return std::clamp(m_done.load(std::memory_order_relaxed) / m_total, 0.0, 1.0);
}

void SignalAnalyser::Cycle()
{
  m_qvac->RunCycle();
  // A separate load and store is enough only while a single thread runs cycles; other threads may
  // read the count.
  m_cyclesRun.store(m_cyclesRun.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

void SignalAnalyser::Compare()
{
  // Only the outputs that have not changed yet are looked at; an output
  // marked changed stays so.
  const quint8* memory = m_qvac->Memory();
  for (size_t i = 0; i < m_unchanged.size();) {
    const Watched& w = m_unchanged[i];
    if ((memory[w.byte] & w.mask) != w.initial) {
      m_data.Outputs[w.output].Changed = 1;
      // The last entry fills the gap and i stays, so the moved entry is looked at next. The order
      // of the list is lost, which is why each entry carries its output index.
      m_unchanged[i] = m_unchanged.back();
      m_unchanged.pop_back();
    } else {
      ++i;
    }
  }
}

void SignalAnalyser::SetInput(int index, bool value)
{
  // Without that many inputs, nothing is set.
  if (index < 0 || index >= m_data.Inputs.size())
    return;
  const SignalsStr& in = m_data.Inputs[index];
  // Leaving early when the value is unchanged keeps m_settled, which lets the next step skip
  // cycles.
  if (m_qvac->GetBit(in.Byte, in.Bit) == value)
    return;
  m_qvac->SetBit(in.Byte, in.Bit, value);
  // A changed input bit ends the settled state, and the memory no longer equals that of the
  // previous cycle.
  m_settled = false;
  m_previousIsMemory = false;
}

void SignalAnalyser::CycleAndCompare()
{
  // For a program that can end early no shortcut applies: m_settled stays false and every cycle is
  // really run.
  const bool shortcuts = !m_program->EndsEarly();
  const bool fromEqual = shortcuts && m_previousIsMemory;
  const bool watch = fromEqual || (shortcuts && m_program->FeedForward());
  // The snapshot must be taken before the cycle, since the state after it is judged against the
  // one before.
  if (watch)
    m_program->Snapshot(*m_qvac);
  Cycle();
  Compare();
  m_previousIsMemory = shortcuts;
  // Settled means that another cycle would change nothing: either a cycle that began with equal
  // memories repeated itself, or a feed-forward program has come to rest.
  m_settled = watch && ((fromEqual && m_program->RepeatedItself(*m_qvac)) ||
                        (m_program->FeedForward() && m_program->Settled(*m_qvac)));
}

void SignalAnalyser::CountStep()
{
  m_done.store(m_done.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

void SignalAnalyser::StepAndCompare()
{
  if (Stopping())
    return;
  CountStep();
  m_data.StepCounter = 0;
  // From a settled state a cycle finds what the last comparison found, as
  // long as no running timer's counter is down to 0: those cycles are
  // counted, their ticks made at once.
  if (!m_settled || m_program->CyclesBeforeATimerEnds(*m_qvac) <= 0)
    CycleAndCompare();
  while (m_running && m_data.StepCounter < m_data.TimerCycles && !Stopping()) {
    const qint64 repeats = m_settled ? m_program->CyclesBeforeATimerEnds(*m_qvac) : 0;
    if (repeats > 0) {
      // The skip never goes past the step's end. With 100 timer cycles and 40 before a timer ends,
      // 40 ticks are made at once and the 41st cycle is run; with 250 before the end, all 100 are
      // skipped.
      const qint64 skipped = std::min<qint64>(repeats, m_data.TimerCycles - m_data.StepCounter);
      m_qvac->TimerTicks(skipped);
      m_data.StepCounter += int(skipped);
      continue;
    }
    CycleAndCompare();
    m_qvac->TimerTick();
    ++m_data.StepCounter;
  }
}

// Each level handles one input: it sets a, walks the deeper inputs, sets b and walks them again,
// with a step before, between and after. That makes 3 steps for one input and 3 + 2 * 3 = 9 for
// two.
void SignalAnalyser::EnumerateInputs(int a, int b)
{
  if (Stopping())
    return;
  const int c = m_depth++;
  const int last = int(m_data.Inputs.size()) - 1;
  StepAndCompare();
  SetInput(c, a != 0);
  if (c < last)
    EnumerateInputs(a, b);
  StepAndCompare();
  SetInput(c, b != 0);
  if (c < last)
    EnumerateInputs(a, b);
  StepAndCompare();
  // Restoring the depth gives the second call at the upper level the same input again. The early
  // return above comes before the increment, so the depth stays balanced on a stop too.
  --m_depth;
}

void SignalAnalyser::InitialValues()
{
  Cycle();
  m_qvac->ClearMemory();
  // The values to compare with come from this second cycle, which starts from cleared memory.
  Cycle();
  m_unchanged.clear();
  for (int k = 0; k < m_data.Outputs.size(); ++k) {
    SignalsStr& out = m_data.Outputs[k];
    out.InitValue = m_qvac->GetBit(out.Byte, out.Bit) ? 1 : 0;
    out.Changed = 0;
    // Signal bytes lie in the memory by construction (12-bit addresses).
    const quint8 mask = quint8(1u << (out.Bit & 7));
    // The initial value is stored in place under the mask, so Compare can test the masked byte
    // directly: bit 5 set gives mask 0x20 and initial 0x20.
    m_unchanged.push_back({k, out.Byte & DebugData::kOperandByteMask, mask, out.InitValue ? mask : quint8(0)});
  }
}

bool SignalAnalyser::WalkGates()
{
  const qsizetype outputs = m_data.Outputs.size();
  std::vector<char> initial(size_t(outputs), 0);
  std::vector<char> changed(size_t(outputs), 0);
  for (qsizetype k = 0; k < outputs; ++k)
    initial[size_t(k)] = char(m_data.Outputs[k].InitValue);
  const double batches = m_program->WalkBatches();
  // A batch count too large for qint64 is capped, because converting such a double would be
  // undefined.
  const qint64 last = batches < 9e18 ? qint64(batches) : std::numeric_limits<qint64>::max();
  m_total = batches;
  for (qint64 first = 0; first < last; first += kGateBatchesPerLook) {
    if (Stopping())
      return false;
    const qint64 end = last - first > kGateBatchesPerLook ? first + kGateBatchesPerLook : last;
    m_program->WalkGates(first, end, initial, changed);
    m_gateCombinations += (end - first) * AnalysisProgram::kLanes;
    m_done.store(double(end), std::memory_order_relaxed);
  }
  // Results reach m_data only after a complete walk; a stop returns before this.
  for (qsizetype k = 0; k < outputs; ++k)
    m_data.Outputs[k].Changed = changed[size_t(k)];
  return true;
}

void SignalAnalyser::ListConstantOutputs()
{
  m_data.ConstantOutputs.clear();
  QSet<QString> listed;
  for (const SignalsStr& out : m_data.Outputs) {
    // A name is listed once, with the value of its first unchanged output.
    if (out.Changed || listed.contains(out.Name))
      continue;
    listed.insert(out.Name);
    m_data.ConstantOutputs.append(out.Name + (out.InitValue ? QStringLiteral("=1") : QStringLiteral("=0")));
  }
}

SignalAnalyser::Outcome SignalAnalyser::AnalyseSignals()
{
  EnsurePrepared();
  m_data.ConstantOutputs.clear();
  if (!m_qvac->IsLoaded())
    return Outcome::NotLoaded;
  m_qvac->SignalAnalysis = true;
  m_done.store(0, std::memory_order_relaxed);
  InitialValues();
  m_running = true;
  m_qvac->ClearMemory();
  m_settled = false;
  // After ClearMemory the memory counts as equal to the previous cycle's, so the first cycle can
  // already be tested for repeating itself.
  m_previousIsMemory = true;
  m_depth = 0;
  bool walked = true;
  if (m_program->GatesOnly() && m_program->DistinctInputs()) {
    walked = WalkGates();
  } else {
    // Two walks of 3 (2^n - 1) steps each.
    m_total = 6.0 * (std::ldexp(1.0, int(std::min<qsizetype>(m_data.Inputs.size(), 1000))) - 1.0);
    // The formula gives 0 without inputs, yet each of the two walks still makes its three steps.
    if (m_data.Inputs.isEmpty())
      m_total = 6;
    EnumerateInputs(1, 0);
    EnumerateInputs(0, 1);
    walked = !Stopping();
  }
  m_running = false;
  // After a stop nothing is listed, since an untried combination might still change an output.
  if (walked)
    ListConstantOutputs();
  m_qvac->SignalAnalysis = false;
  return walked ? Outcome::Done : Outcome::Stopped;
}

SignalAnalyser::Outcome SignalAnalyser::BuildTruthTable(std::vector<quint32>& table)
{
  EnsurePrepared();
  if (!m_qvac->IsLoaded())
    return Outcome::NotLoaded;
  m_qvac->SignalAnalysis = true;
  AnalysisScratch<quint32> built(kTruthRows, 0);
  m_done.store(0, std::memory_order_relaxed);
  m_total = kTruthRows;
  const int inputs = int(std::min<qsizetype>(m_data.Inputs.size(), kTruthBits));
  const int outputs = int(std::min<qsizetype>(m_data.Outputs.size(), kTruthBits));
  bool complete = true;
  if (m_program->GatesOnly()) {
    // Rows per look must stay a multiple of the lanes, and must divide the table's rows, or the
    // batches would not cover the table exactly.
    constexpr int kBatches = kTruthRows / AnalysisProgram::kLanes;
    constexpr int kBatchesPerLook = kRowsPerLook / AnalysisProgram::kLanes;
    for (int first = 0; first < kBatches && complete; first += kBatchesPerLook) {
      complete = !Stopping();
      if (complete) {
        m_program->TruthTableGates(*m_qvac, first, first + kBatchesPerLook, built.Entries());
        m_gateCombinations += kRowsPerLook;
      }
      m_done.store(double(first + kBatchesPerLook) * AnalysisProgram::kLanes, std::memory_order_relaxed);
    }
  } else {
    for (int k = 0; k < inputs; ++k)
      m_qvac->SetBit(m_data.Inputs[k].Byte, m_data.Inputs[k].Bit, false);
    // This extra cycle with all inputs false gives row 0 a defined predecessor. Memory is not
    // cleared between rows, so in programs with state a row can depend on the rows before it.
    Cycle();
    for (int j = 0; j < kTruthRows && complete; ++j) {
      if (j % kRowsPerLook == 0) {
        complete = !Stopping();
        m_done.store(j, std::memory_order_relaxed);
        if (!complete)
          break;
      }
      // Bit k of the row number is input k, so row 5 sets inputs 0 and 2. Bit k of the entry is
      // output k in the same way.
      for (int k = 0; k < inputs; ++k)
        m_qvac->SetBit(m_data.Inputs[k].Byte, m_data.Inputs[k].Bit, (j >> k) & 1);
      Cycle();
      quint32 entry = 0;
      for (int k = 0; k < outputs; ++k) {
        if (m_qvac->GetBit(m_data.Outputs[k].Byte, m_data.Outputs[k].Bit))
          entry |= 1u << k;
      }
      built[size_t(j)] = entry;
    }
  }
  m_qvac->SignalAnalysis = false;
  // The caller's table is left untouched when the run was stopped.
  if (!complete)
    return Outcome::Stopped;
  // The caller's old storage is kept for the next table instead.
  table.swap(built.Entries());
  return Outcome::Done;
}

QStringList SignalAnalyser::InputNames() const
{
  QStringList names;
  for (const SignalsStr& in : m_data.Inputs) {
    if (shownInLists(in.Name))
      names.append(in.Name);
  }
  return names;
}

QStringList SignalAnalyser::OutputNames() const
{
  QStringList names;
  for (const SignalsStr& out : m_data.Outputs) {
    if (shownInLists(out.Name))
      names.append(out.Name);
  }
  return names;
}

QStringList SignalAnalyser::ConstantLines() const
{
  QStringList lines;
  for (const QString& line : m_data.ConstantOutputs) {
    // The cut is at the last equals sign because a name may contain one itself: "A=B=1" gives
    // "A=B".
    if (shownInLists(line.left(line.lastIndexOf(u'='))))
      lines.append(line);
  }
  return lines;
}

double SignalAnalyser::EstimatedWork() const
{
  const double records = m_program ? m_program->Records() : 0;
  // The cap keeps the power of two finite in a double.
  const int n = int(std::min<qsizetype>(m_data.Inputs.size(), 1000));
  if (m_program && m_program->GatesOnly() && m_program->DistinctInputs())
    return m_program->WalkBatches() * records;
  // Shortcuts are not taken into account: 3 inputs and 10 timer cycles count as 6 * 8 * 11 = 528
  // cycles over all records. Before Prepare the estimate is 0.
  return 6.0 * std::ldexp(1.0, n) * (1.0 + std::max(0, m_data.TimerCycles)) * records;
}

double SignalAnalyser::EstimatedTruthTableWork() const
{
  const double records = m_program ? m_program->Records() : 0;
  if (m_program && m_program->GatesOnly())
    return double(kTruthRows / AnalysisProgram::kLanes) * records;
  // The extra one is the cycle run before row 0.
  return double(kTruthRows + 1) * records;
}
