/*
 * Holds the state around a controller cycle: the bit memory, its previous-cycle copy, the timer
 * counters and the cycle and tick counts. Addresses outside the memory are ignored on writing and
 * read as false. RunCycle calls the sync hooks, reapplies forced inputs after elements and saves
 * the memory at its end, while ticks arrive separately and count the timers down. With
 * SignalAnalysis set, ticks and sync hooks leave the host alone.
 */
#include "debugger/QVAC.h"

#include "debugger/RunTimeHost.h"
#include "debugger/SignalTables.h"
#include "platform/Ui.h"

#include <QtEndian>

#include <algorithm>
#include <limits>

using namespace DebugData;

QVAC::QVAC() = default;

QVAC::~QVAC() = default;

// Members are copied one by one, so a new one must be added here or the copy keeps its default.
// The record starts are offsets into the code, not pointers, and stay valid in the copied buffer.
std::unique_ptr<QVAC> QVAC::CopyProgram() const
{
  auto copy = std::make_unique<QVAC>();
  copy->DataFileName = DataFileName;
  copy->SignalAnalysis = SignalAnalysis;
  copy->m_tables = m_tables;
  copy->m_memory = m_memory;
  copy->m_previous = m_previous;
  copy->m_timers = m_timers;
  copy->m_loaded = m_loaded;
  copy->m_loadError = m_loadError;
  copy->m_inputRegions = m_inputRegions;
  copy->m_outputRegions = m_outputRegions;
  copy->m_elementCount = m_elementCount;
  copy->m_timerCount = m_timerCount;
  copy->m_hasSignalTable = m_hasSignalTable;
  copy->m_code = m_code;
  copy->m_regions = m_regions;
  copy->m_recordStarts = m_recordStarts;
  copy->m_codeEnd = m_codeEnd;
  copy->m_cycleCount = m_cycleCount;
  copy->m_tickCount = m_tickCount;
  copy->m_cycleCountAtTick = m_cycleCountAtTick;
  return copy;
}

SignalTables& QVAC::Tables() const
{
  return m_tables ? *m_tables : SignalTables::Program();
}

void QVAC::SetBit(int byte, int bit, bool value)
{
  if (byte < 0 || byte >= kMemorySize || bit < 0 || bit > 7)
    return;
  if (value)
    m_memory[size_t(byte)] |= quint8(1u << bit);
  else
    m_memory[size_t(byte)] &= quint8(~(1u << bit));
}

bool QVAC::GetBit(int byte, int bit) const
{
  if (byte < 0 || byte >= kMemorySize || bit < 0 || bit > 7)
    return false;
  return (m_memory[size_t(byte)] >> bit) & 1;
}

bool QVAC::GetPreviousBit(int byte, int bit) const
{
  if (byte < 0 || byte >= kMemorySize || bit < 0 || bit > 7)
    return false;
  return (m_previous[size_t(byte)] >> bit) & 1;
}

void QVAC::SavePreviousCycle()
{
  m_previous = m_memory;
}

void QVAC::ClearMemory()
{
  m_memory.fill(0);
  m_previous.fill(0);
}

void QVAC::ResetCounters(bool cycles, bool ticks)
{
  if (cycles) {
    m_cycleCount = 0;
    // The mark goes back with the count, or the next tick would show a negative number of cycles.
    m_cycleCountAtTick = 0;
  }
  if (ticks)
    m_tickCount = 0;
}

// RunCycle calls this after each element it evaluates, so a forced bit wins over what that element
// has just written.
void QVAC::ApplyForcedEntries()
{
  const int count = ForcedInputs.Count();
  for (int i = 0; i < count; ++i) {
    const ForcedInput& entry = ForcedInputs[i];
    if (entry.Active)
      SetBit(entry.Byte, entry.Bit, entry.Checked);
  }
}

void QVAC::TimerTick()
{
  for (int i = 0; i < m_timerCount; ++i) {
    qint32& counter = m_timers[size_t(i)];
    // A counter loaded with a product that wrapped negative would underflow
    // at the bottom of its range; it stays there instead (the timer stops at
    // its next evaluation anyway).
    if (counter != 0 && counter != std::numeric_limits<qint32>::min())
      --counter;
  }
  ++m_tickCount;
  if (!SignalAnalysis) {
    // Shows the cycles run since the last tick: a count of 120 with the mark at 100 gives 20.
    if (m_host)
      m_host->showTimerTicks(TimerTicksText(m_tickCount, m_cycleCount - m_cycleCountAtTick));
    m_cycleCountAtTick = m_cycleCount;
  }
}

void QVAC::TimerTicks(qint64 count)
{
  if (!SignalAnalysis) {
    // The windows show every tick.
    for (qint64 i = 0; i < count; ++i)
      TimerTick();
    return;
  }
  if (count <= 0)
    return;
  constexpr qint64 bottom = std::numeric_limits<qint32>::min();
  // Gives what single ticks would: a counter of 5 after 8 ticks stops at 0, and one of -5 goes to
  // -13, no lower than the bottom. The 64-bit subtraction keeps a counter near the bottom from
  // wrapping.
  for (int i = 0; i < m_timerCount; ++i) {
    qint32& counter = m_timers[size_t(i)];
    if (counter > 0)
      counter = qint32(std::max<qint64>(0, counter - count));
    else if (counter < 0)
      counter = qint32(std::max<qint64>(bottom, counter - count));
  }
  m_tickCount += count;
}

QString QVAC::TimerTicksText(qint64 ticks, qint64 cyclesSinceTick)
{
  return QString::number(ticks) + QLatin1String(" [") + QString::number(cyclesSinceTick) + u']';
}

QString QVAC::CountRunText(qint64 cycles, int intervalMs, bool timingWindow)
{
  return QString::number(cycles) + u'x' + QString::number(intervalMs) +
         (timingWindow ? QStringLiteral("мС") : QStringLiteral("мC"));
}

void QVAC::BeforeCycle()
{
  if (!SignalAnalysis && m_host)
    m_host->syncSignals(0);
}

// Not reached when a record ends the cycle early. It runs after SavePreviousCycle, so a bit
// changed from here is not in the previous copy.
void QVAC::AfterCycle()
{
  if (!SignalAnalysis && m_host)
    m_host->syncSignals(1);
}

int QVAC::ScanProgram()
{
  if (m_host)
    m_host->resetTimerCycles();
  // Also the upper limit: presets of 250 and 40 give 40, but 250 alone gives 101.
  quint32 smallest = 101;
  for (const int pos : m_recordStarts) {
    const int type = m_code[size_t(pos)];
    if (!isRunnableType(type)) {
      Ui::showMessage(QStringLiteral("Ошибка файла данных отладчика Debuqvca.dat\nTypeElement=") +
                      QString::number(type));
      break;
    }
    // The mask is needed because the same word also holds the timer's index and running bit.
    if (type == etTimer)
      smallest = qMin(smallest, qFromLittleEndian<quint32>(m_code.data() + pos + 2 * kTimerWordOffsetWords) &
                                  kTimerPresetMask);
  }
  return int(smallest);
}
