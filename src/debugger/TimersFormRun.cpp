// The timing-diagram window's rows, its timer, its commands and the input
// formulas it keeps.
#include "debugger/TimersForm.h"

#include "debugger/DebugServices.h"
#include "debugger/DebugWatchList.h"
#include "debugger/GrRows.h"
#include "debugger/OwnDialog.h"
#include "debugger/QVAC.h"
#include "debugger/SignalTables.h"
#include "debugger/fmDebug.h"
#include "debugger/fmFormuls.h"
#include "debugger/fmMTValue.h"
#include "platform/BusyGuard.h"
#include "platform/ClampSpinBox.h"
#include "platform/ShowInPlace.h"
#include "platform/Ui.h"

#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

// The rows are made beforehand and handed out from the front of each array, so the rows in use are
// always indexes 0 to count - 1. The loops over m_inputsInUse and m_outputsInUse rely on that.
TGrRow* TTimersForm::AddSignal(int byte, int bit, bool colourFlag, bool output, const QString& name)
{
  int& used = output ? m_outputsInUse : m_inputsInUse;
  if (used >= kRows) return nullptr;
  TGrRow* row = output ? static_cast<TGrRow*>(m_outputs[size_t(used)]) : m_inputs[size_t(used)];
  // Init gets the number of rows taken so far of both kinds, so it must run before the count goes
  // up: with 3 inputs and 2 outputs in use the new row gets 5.
  row->Init(m_inputsInUse + m_outputsInUse, byte, bit, colourFlag, name);
  ++used;
  ResizeContents();
  UpdateActions();
  return row;
}

// A name found among the inputs is not looked for among the outputs, and a name in neither list
// gets no row. The search ignores case, so a row takes the item's own text: FindInputRow and the
// formulas compare names exactly.
void TTimersForm::Invalidate()
{
  ReleaseRows();
  if (!fmDebug) return;
  const QVector<SignalsStr>& records = fmDebug->RunTime().Tables().Signals;
  const auto signalOf = [&records](int index) -> const SignalsStr* {
    return index >= 0 && index < records.size() ? &records[index] : nullptr;
  };
  const DebugWatchList& watch = DebugWatchList::Program();
  for (int i = 0; i < watch.Count(); ++i) {
    const QString name = watch.At(i).name;
    if (QListWidgetItem* item = fmDebug->in_signal->findItems(name, Qt::MatchFixedString).value(0)) {
      const SignalsStr* signal = signalOf(fmDebug->InputSignal(fmDebug->in_signal->row(item)));
      if (!signal) continue;
      if (TGrRow* row = AddSignal(signal->Byte, signal->Bit, signal->Region == -1, false, item->text()))
        static_cast<TInGr*>(row)->SetState(item->checkState() == Qt::Checked ? 1 : 0);
    } else if (QListWidgetItem* item = fmDebug->out_signal->findItems(name, Qt::MatchFixedString).value(0)) {
      if (const SignalsStr* signal = signalOf(fmDebug->OutputSignal(fmDebug->out_signal->row(item))))
        AddSignal(signal->Byte, signal->Bit, false, true, item->text());
    }
  }
  // AddSignal binds no formulas, and ReleaseRows has just unbound them all, so they are bound once
  // here, when the input rows are complete.
  BindFormulaRows();
}

void TTimersForm::ReleaseRows()
{
  for (int i = 0; i < m_inputsInUse; ++i) m_inputs[size_t(i)]->Release();
  for (int i = 0; i < m_outputsInUse; ++i) m_outputs[size_t(i)]->Release();
  // Both counts must be 0 before the calls below: BindFormulaRows then finds no row and sets each
  // formula's InputRow to -1. The row objects stay in the arrays for AddSignal to take again.
  m_inputsInUse = 0;
  m_outputsInUse = 0;
  BindFormulaRows();
  ResizeContents();
  UpdateActions();
}

void TTimersForm::TickRows()
{
  for (int i = 0; i < m_inputsInUse; ++i) m_inputs[size_t(i)]->Tick();
  for (int i = 0; i < m_outputsInUse; ++i) m_outputs[size_t(i)]->Tick();
}

TInGr* TTimersForm::FindInputRow(const QString& name) const
{
  for (int i = 0; i < m_inputsInUse; ++i) {
    if (m_inputs[size_t(i)]->SignalName() == name) return m_inputs[size_t(i)];
  }
  return nullptr;
}

void TTimersForm::BindFormulaRows()
{
  // A formula finds its input's row by the signal's name whenever the rows
  // change: rows follow the watch list, which a reload may have shortened.
  for (int f = 0; f < m_formulas.Count(); ++f) {
    FormulStr& formula = m_formulas[f];
    formula.InputRow = -1;
    for (int i = 0; i < m_inputsInUse && formula.InputRow < 0; ++i) {
      if (m_inputs[size_t(i)]->SignalName() == formula.SignalName) formula.InputRow = i;
    }
  }
}

// Checks the name as well as the index, so an InputRow left from an earlier set of rows gives
// nullptr and not another signal's row.
TInGr* TTimersForm::FormulaRow(const FormulStr& formula) const
{
  if (formula.InputRow < 0 || formula.InputRow >= m_inputsInUse) return nullptr;
  TInGr* row = m_inputs[size_t(formula.InputRow)];
  return row->SignalName() == formula.SignalName ? row : nullptr;
}

QListWidgetItem* TTimersForm::DebuggerInputItem(const QString& name)
{
  return fmDebug ? fmDebug->in_signal->findItems(name, Qt::MatchExactly).value(0) : nullptr;
}

// The row's level comes first, then the check mark in the debugger's list; an input found in
// neither place reads as low.
bool TTimersForm::InputLevel(const FormulStr& formula)
{
  if (const TInGr* row = FormulaRow(formula)) return row->Level != 0;
  const QListWidgetItem* item = DebuggerInputItem(formula.SignalName);
  return item && item->checkState() == Qt::Checked;
}

void TTimersForm::ToggleInput(FormulStr& formula)
{
  if (TInGr* row = FormulaRow(formula)) {
    row->InSignClick();
    return;
  }
  // No row shows the input (the window is away, or more than 30 inputs are
  // watched): the formula drives it in the debugger all the same.
  if (!fmDebug || !DebuggerInputItem(formula.SignalName)) return;
  const SignalTables& tables = fmDebug->RunTime().Tables();
  const int index = tables.IndexOfName(formula.SignalName);
  if (index < 0 || index >= tables.Signals.size()) return;
  const SignalsStr& signal = tables.Signals[index];
  (void)fmDebug->SetInput(signal.Byte, signal.Bit, !InputLevel(formula));
}

void TTimersForm::PulseCycle()
{
  if (fmDebug) fmDebug->RunOneCycle();
  for (int i = 0; i < m_outputsInUse; ++i) m_outputs[size_t(i)]->Poll();
}

// The division is done in double to keep fractions: a base of 1000 ms over 50 ms gives 20, a base
// of 75 ms gives 1.5.
void TTimersForm::RecomputeRatio()
{
  const int interval = Timer1.interval();
  m_ratio = interval > 0 ? double(m_timerBase) / interval : 0;
  // A timer preset of 0 in the data file makes the base 0: the ratio then
  // counts as 1, so that nothing divides by it.
  if (m_ratio <= 0) m_ratio = 1;
}

// Adding 0.5 before the cut rounds to the nearest whole number. Ratio 20 gives 1.25, so 1; ratio 4
// gives 6.25, so 6; ratio 1 gives 25. A ratio above 50 gives 0, which Timer1Timer treats like 1: a
// tick on every event.
int TTimersForm::TickDivisor() const
{
  const double ratio = m_ratio > 0 ? m_ratio : 1;
  return int(25.0 / ratio + 0.5);
}

void TTimersForm::AdvanceFormulas(int periods)
{
  RecomputeRatio();
  m_formulas.Advance(periods, *this);
}

void TTimersForm::ApplyFormulaLevel(int index, bool advance)
{
  m_formulas.ApplyLevel(index, advance, *this);
}

void TTimersForm::DeleteFormula(int index)
{
  m_formulas.Delete(index);
}

int TTimersForm::PutFormula(const FormulStr& formula)
{
  int index = m_formulas.IndexOf(formula.SignalName);
  if (index >= 0) {
    m_formulas[index] = formula;
  } else {
    if (!m_formulas.Append(formula)) return -1;
    index = m_formulas.Count() - 1;
  }
  // The formula handed in may carry an InputRow from elsewhere. It is bound first because applying
  // the level reaches the row through that index.
  BindFormulaRows();
  ApplyFormulaLevel(index, false);
  return index;
}

void TTimersForm::Timer1Timer()
{
  // A long run (translation, search, analysis) owns the run-time meanwhile.
  if (BusyGuard::active() || !fmDebug) return;
  // Lives to the end of the function, so it spans the cycle, the formulas and the ticks of all
  // rows.
  const TGrScrollHold hold(*m_stripScroll);
  fmDebug->RunOneCycle();
  // A counter of 0 makes the first event after a start tick at once. With a divisor of 6 the ticks
  // then fall on events 1, 7, 13 and so on, as the counter is put back to 0 and raised to 1 in the
  // same event.
  if (m_tickCounter == 0 || m_tickCounter >= TickDivisor()) {
    fmDebug->RunTime().TimerTick();
    AdvanceFormulas(1);
    m_tickCounter = 0;
  }
  ++m_tickCounter;
  // The rows tick last, after the cycle and the formulas have had their turn at the signals.
  TickRows();
}

void TTimersForm::btRetryClick()
{
  // The debugger's buttons are swapped along with this window's, but its own Timer is not started
  // here: the cycles of this run come from Timer1.
  if (fmDebug) showInPlaceOf(*fmDebug->btHalt, *fmDebug->btRetry);
  ShowRunState(true);
  m_tickCounter = 0;
  Timer1.start();
}

void TTimersForm::btHaltClick()
{
  // The debugger's halt shows both run buttons and stops both timers.
  if (fmDebug) fmDebug->btHaltClick();
  ShowRunState(false);
  Timer1.stop();
}

// One step ticks the timers every time, whatever TickDivisor says, and leaves m_tickCounter as it
// was.
void TTimersForm::StepClick()
{
  if (!fmDebug) return;
  const TGrScrollHold hold(*m_stripScroll);
  fmDebug->RunOneCycle();
  fmDebug->RunTime().TimerTick();
  AdvanceFormulas(1);
  TickRows();
}

void TTimersForm::ToolbarButton976Click()
{
  if (fmDebug) fmDebug->Button1Click();
  TickRows();
}

void TTimersForm::ClearActionExecute()
{
  for (int i = 0; i < m_inputsInUse; ++i) m_inputs[size_t(i)]->Reset();
  for (int i = 0; i < m_outputsInUse; ++i) m_outputs[size_t(i)]->Reset();
  ScrollPapa->horizontalScrollBar()->setValue(0);
}

void TTimersForm::DelActionExecute()
{
  ReleaseRows();
  // The texts go into the history before Clear drops the records. Texts that differ in case alone
  // count as the same and are kept once.
  for (int i = 0; i < m_formulas.Count(); ++i) {
    const QString& text = m_formulas[i].Text;
    if (!FormulaHistory.contains(text, Qt::CaseInsensitive)) FormulaHistory.append(text);
  }
  m_formulas.Clear();
  ClearDebugSignals();
}

void TTimersForm::EditIntervalActionExecute()
{
  if (!fmMTValue) return;
  execOwnDialog(*this, *fmMTValue, [] { (void)fmMTValue->Execute(); });
  m_timerBase = fmMTValue->Val->takenValue();
  // A run in progress takes up the new base at its next event, since TickDivisor works from this
  // ratio.
  RecomputeRatio();
  ShowTimerBase();
}

void TTimersForm::ToolbarButton972Click()
{
  hide();
  if (fmDebug) {
    fmDebug->show();
    fmDebug->raise();
    fmDebug->activateWindow();
  }
}

void TTimersForm::ToolbarButton971Click()
{
  ReleaseRows();
  hide();
}

void TTimersForm::BitBtn1Click()
{
  ExecFormulaDialog(*this);
}

void TTimersForm::ExecFormulaDialog(QWidget& owner)
{
  if (fmFormuls) execOwnDialog(owner, *fmFormuls, [] { fmFormuls->Execute(); });
}

// Fits the height to the rows in use. The old height is remembered only when it differs from the
// fitted one, so a second press does not overwrite what SpeedButton2Click brings back.
void TTimersForm::SpeedButton1Click()
{
  const int h = (m_inputsInUse + m_outputsInUse) * TGrRow::kRowHeight + 130;
  if (height() != h) m_rememberedHeight = height();
  resize(width(), h);
}

void TTimersForm::SpeedButton2Click()
{
  resize(width(), m_rememberedHeight);
}

void TTimersForm::CountRunDblClick()
{
  if (fmDebug) fmDebug->RunTime().ResetCounters(true, false);
}

void TTimersForm::TimerTicksDblClick()
{
  if (fmDebug) fmDebug->RunTime().ResetCounters(false, true);
}

// Shows the divisor before and after rounding: at a base of 1000 ms and an interval of 50 ms, Del
// is 1.25 and iDel is 1.
void TTimersForm::TimerLabelDblClick()
{
  const double ratio = m_ratio > 0 ? m_ratio : 1;
  Ui::showMessage(QStringLiteral("Timer interval=%1 MinTimerValue1=%2 MTV=%3 Del=%4 iDel=%5")
                      .arg(Timer1.interval())
                      .arg(m_timerBase)
                      .arg(QString::number(ratio), QString::number(25.0 / ratio))
                      .arg(TickDivisor()));
}

void TTimersForm::ToggleInputRow(const QString& name)
{
  if (TInGr* row = FindInputRow(name)) row->InSignClick();
}
