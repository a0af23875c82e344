// The debugger window's run-time: loading, the cycle on the timer, stepping
// and the timer ticks.
#include "debugger/fmDebug.h"

#include "debugger/DebuggerLinks.h"
#include "debugger/fmMTValue.h"
#include "debugger/QVAC.h"
#include "debugger/SignalTables.h"
#include "drivers/DriversInfo.h"
#include "drivers/DriversServices.h"
#include "platform/BusyGuard.h"
#include "platform/ClampSpinBox.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolButton>

void TfmDebug::RunOneCycle()
{
  m_qvac->RunCycle();
}

void TfmDebug::LoadPreparation()
{
  if (const TDriversInfo* master = MasterDriversInfo()) CopyDriversInfo(*m_drivers, *master);
}

void TfmDebug::InitQVACActionUpdate()
{
  LoadPreparation();
  m_qvac->DataFileName.clear();
  if (m_qvac->Load() == QVAC::lrLoaded) {
    m_loaded = true;
    return;
  }
  hide();
}

bool TfmDebug::InitRunTime(bool reload)
{
  if (m_loaded && !reload) return true;
  if (m_loaded) {
    CreateRunTime(m_qvac->DataFileName);
    m_loaded = false;
  }
  // The lists point into the signal table that the load replaces: they are
  // rebuilt from the watch list afterwards, so that no item and no forced
  // input is left from the old table or added twice.
  const bool hadItems = in_signal->count() > 0 || out_signal->count() > 0;
  if (hadItems) StoreDebugLists();
  ClearLists();
  LoadPreparation();
  if (m_qvac->Load() != QVAC::lrLoaded) {
    // Nothing of the refused file stays in use: without a program the lists
    // and the messages would name signals of a table that no longer holds.
    m_qvac->Tables().Clear();
    ClearMessages();
    return false;
  }
  m_loaded = true;
  // The messages of the program loaded before are not this one's.
  ClearMessages();
  FillMessageList();
  if (hadItems) RestoreDebugLists();
  return true;
}

void TfmDebug::btRetryClick()
{
  (void)TimeIncr->takenValue();  // the run's ticks go by the number the field shows
  if (!m_loaded) InitQVACActionUpdate();
  if (!m_messagesFilled) FillMessageList();
  m_running = true;
  ShowRunState(true);
  m_tickCounter = 0;
  Timer.start();
}

void TfmDebug::btHaltClick()
{
  m_running = false;
  ShowRunState(false);
  TimingDiagram().StopTimer();
  Timer.stop();
}

void TfmDebug::btStepClick()
{
  if (!m_loaded) InitQVACActionUpdate();
  if (!m_messagesFilled) FillMessageList();
  btHaltClick();
  RunOneCycle();
  btIncrementTimersClick();
}

void TfmDebug::btIncrementTimersClick()
{
  const int increment = TimeIncr->takenValue();
  for (int t = 0; t < increment; t += 50) m_qvac->TimerTick();
}

void TfmDebug::TimeIncrChange()
{
  m_tickPeriod = TimeIncr->typedValue() / Timer.interval();
  if (m_tickPeriod == 0) m_tickPeriod = 1;
}

void TfmDebug::TimerTimer()
{
  // A long run (translation, search, analysis) owns the run-time meanwhile.
  if (BusyGuard::active()) return;
  if (cbRealTime->isChecked()) {
    m_qvac->TimerTick();
    RunOneCycle();
    return;
  }
  RunOneCycle();
  if (m_tickCounter == 0 || m_tickCounter >= m_tickPeriod) {
    m_tickCounter = 0;
    m_qvac->TimerTick();
    TimingDiagram().AdvanceFormulas();
  }
  ++m_tickCounter;
}

void TfmDebug::ButTimersClick()
{
  if (isVisible()) {
    hide();
    TimingDiagram().Show();
    return;
  }
  if (!m_loaded) InitQVACActionUpdate();
  m_timerBase = m_qvac->ScanProgram() * 50;
  if (fmMTValue) fmMTValue->Val->setValue(m_timerBase);
  TimingDiagram().SetMinIntervalText(QString::number(m_timerBase) + QStringLiteral(" мс"));
  TimingDiagram().Show();
}

void TfmDebug::Button1Click()
{
  m_qvac->ClearMemory();
  for (int i = 0; i < in_signal->count(); ++i) {
    QListWidgetItem* item = in_signal->item(i);
    if (item->checkState() == Qt::Checked) {
      TimingDiagram().ToggleInputRow(item->text());
      item->setCheckState(Qt::Unchecked);
    }
  }
  SyncSignals(1);
}

void TfmDebug::btCloseClick()
{
  if (m_running) btHaltClick();
  hide();
}

void TfmDebug::FormShow()
{
  RestoreDebugLists();
  m_timerBase = m_qvac->ScanProgram() * 50;
  int ratio = m_timerBase / Timer.interval();
  if (ratio == 0) ratio = 1;
  TimingDiagram().SetTimerBase(m_timerBase, ratio);
  cbRealTime->setChecked(!TimingDiagram().TimerRunning());
  cbRealTimeClick();
  // Without a timing-diagram window there is nothing to open.
  ButTimers->setEnabled(TimingDiagram().Exists());
}

void TfmDebug::BitBtnFormulaClick()
{
  TimingDiagram().ExecFormulaDialog();
  cbRealTimeClick();
}

void TfmDebug::cbRealTimeClick()
{
  BitBtnFormula->setVisible(!cbRealTime->isChecked() && TimingDiagram().Exists());
}

void TfmDebug::HelpActionExecute()
{
  DebuggerFrame().ShowHelp();
}

void TfmDebug::CountRunDblClick()
{
  m_qvac->ResetCounters(true, false);
}

void TfmDebug::TimerTicksDblClick()
{
  m_qvac->ResetCounters(false, true);
}

void TfmDebug::InputsLabelDblClick()
{
  const ForcedInputTable& forced = m_qvac->ForcedInputs;
  QString text = QStringLiteral("All CountIV=") + QString::number(forced.Count()) + u'\n';
  for (int i = 0; i < forced.Count(); ++i)
    text += QStringLiteral("i=%1 idn=%2 Act=%3\n").arg(i).arg(forced[i].Item).arg(forced[i].Active);
  Ui::showMessage(text);
}

void TfmDebug::TimerLabelDblClick()
{
  const int increment = TimeIncr->takenValue();  // N follows it
  Ui::showMessage(QStringLiteral("Timer interval=%1 MinTimerValue=%2 checkMTV=%3")
                      .arg(Timer.interval())
                      .arg(increment)
                      .arg(m_tickPeriod));
}
