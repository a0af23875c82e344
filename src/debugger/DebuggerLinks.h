#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

// What the debugger window and the debugger services ask of the
// timing-diagram window. The window installs its own link when it is
// created; without one (tests of the debugger alone) the default link
// stands in: it reports a hidden window whose timer never runs and does
// nothing.
class TimingDiagramLink
{
public:
  virtual ~TimingDiagramLink() = default;

  // False while the program has no timing-diagram window: the debugger
  // then offers no command that would open it.
  virtual bool Exists() const { return false; }
  virtual bool IsVisible() const { return false; }
  virtual bool TimerRunning() const { return false; }
  virtual void Show() {}
  // Shows its run button (running false) or its halt button (running true).
  virtual void ShowRunState(bool running) { Q_UNUSED(running); }
  virtual void StopTimer() {}
  // One tick of the input waveform formulas.
  virtual void AdvanceFormulas() {}
  // Toggles the input row that shows the signal, when one does.
  virtual void ToggleInputRow(const QString& signalName) { Q_UNUSED(signalName); }
  // The timer base in milliseconds and the ratio of the base to the
  // debugger's timer interval.
  virtual void SetTimerBase(int baseMs, int ratio)
  {
    Q_UNUSED(baseMs);
    Q_UNUSED(ratio);
  }
  // Its MinInterval text.
  virtual void SetMinIntervalText(const QString& text) { Q_UNUSED(text); }
  // Its CountRun and TimerTicks texts (shown only while it is visible).
  virtual void ShowCycleCount(qint64 cycles) { Q_UNUSED(cycles); }
  virtual void ShowTimerTicks(const QString& text) { Q_UNUSED(text); }
  virtual void ResetRunTexts() {}
  // The modal formula dialog.
  virtual void ExecFormulaDialog() {}
};

// What the debugger asks of the signature window beyond the shared signal
// tables: the signal analysis of a scheme and the truth table of a CASE
// export. Until that window is built the default link stands in; it analyses
// nothing and produces no table.
class SignatureLink
{
public:
  virtual ~SignatureLink() = default;

  virtual bool Exists() const { return false; }
  // "Проверить схему" with the window shown.
  virtual void SignatureActionExecute() {}
  // Fills table (65536 entries) from the loaded program; false when no
  // table was produced.
  [[nodiscard]] virtual bool BuildTruthTable(std::vector<quint32>& table)
  {
    Q_UNUSED(table);
    return false;
  }
  // The run-time's ScanProgram resets the window's timer-cycle count.
  virtual void ResetTimerCycles() {}
};

// What the debugger's windows ask of the main window: the open project's
// folder (where ".dblist" files are offered), the help file and the signal
// search. The main
// window installs its link at start-up; the default has no project and no
// help.
class DebuggerFrameLink
{
public:
  virtual ~DebuggerFrameLink() = default;
  // The project folder, ending with a separator; empty without a project.
  virtual QString ProjectDir() const { return QString(); }
  virtual void ShowHelp() {}
  // The frame's signal search for a name, as its find command runs it.
  virtual void FindSignal(const QString& name) { Q_UNUSED(name); }
};

// Installers (not owned; nullptr brings the default back); the getters never
// return nullptr.
void SetTimingDiagramLink(TimingDiagramLink* link);
TimingDiagramLink& TimingDiagram();
void SetSignatureLink(SignatureLink* link);
SignatureLink& Signature();
void SetDebuggerFrameLink(DebuggerFrameLink* link);
DebuggerFrameLink& DebuggerFrame();
