#pragma once

#include <QString>
#include <QVector>

// One driver of the project's master drivers table, as the run-time needs it
// to name the driver regions of a data file.
struct MasterDriver {
  QString name;
  int typeNumber = 0;  // number of the driver's type: a region key of the data file
  int direction = 0;   // 0 input, 1 output
};

// What the run-time asks of the debugger's windows. The debugger window
// installs one (it is not owned); without one the run-time runs headless and
// every call below is skipped. Nothing here is called while the signal
// analysis runs, except showCycleCount.
class RunTimeHost
{
public:
  virtual ~RunTimeHost() = default;

  // Direction 0 before the element loop (input check marks into the memory),
  // 1 after it (the memory into the output check marks).
  virtual void syncSignals(int direction) { Q_UNUSED(direction); }
  // A cycle began; the windows show the count (QVAC::CountRunText).
  virtual void showCycleCount(qint64 cycles) { Q_UNUSED(cycles); }
  // A timer tick; text is QVAC::TimerTicksText's.
  virtual void showTimerTicks(const QString& text) { Q_UNUSED(text); }
  // A load began: the TimerTicks and CountRun texts of both windows become "0".
  virtual void resetRunTexts() {}
  // QVAC::ScanProgram: the signature window's timer-cycle count becomes 0.
  virtual void resetTimerCycles() {}
  // The drivers of the master table, in table order.
  virtual QVector<MasterDriver> masterDrivers() const { return {}; }
};
