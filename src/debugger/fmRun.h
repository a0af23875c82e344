#pragma once

#include "debugger/DebuggerLinks.h"
#include "debugger/SignalAnalyser.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QToolButton;

// The signature window: runs the signal analysis "Проверить схему" of the
// program the debugger has loaded and lists its inputs, its outputs and the
// outputs that never changed with their constant values; builds the truth
// table of a CASE export from the same analysis. It reaches the debugger's
// shared signal data (SignalTables::Program, the stored watch list
// DebugWatchList::Program and the debugger window's lists) and owns the data
// of its last analysis. Created once at start-up (fmRun) and kept; installs
// itself as the debugger's signature link.
class TfmRun : public QDialog, public SignatureLink
{
  Q_OBJECT
  Q_DISABLE_COPY(TfmRun)

public:
  explicit TfmRun(QWidget* parent = nullptr);
  ~TfmRun() override;

  QLabel* Label1;  // "Входные сигналы"
  QLabel* Label2;  // "Выходные сигналы"
  QLabel* Label3;  // "Не сработавшие сигналы" / "и их постоянные значения"
  QListWidget* ListBox1;
  QListWidget* ListBox2;
  QListWidget* ListBox3;
  QPushButton* BitBtn1;  // the signal search of the item selected in ListBox1
  QPushButton* BitBtn2;  // of ListBox2
  QPushButton* btClose;  // "Выход"
  QAction* SignatureAction;  // "Проверить схему"
  QToolButton* SignatureButton;
  // Shown while a long analysis runs: its gauge and its stop button.
  QDialog* ProgressDlg;
  QProgressBar* ProgressBar;
  QPushButton* btStop;

  // The debugger's message lines afresh; with prepare, then the preparation
  // of a new analysis of the debugger's program.
  void FillMessageList(bool prepare);
  // The debugger's lists into the stored watch list, and the lists emptied.
  void StoreDebugLists();
  // The stored watch list into the debugger's lists; returns the names the
  // loaded data file lacks, each ended by a line break.
  QString RestoreDebugLists();

  // "Проверить схему": the window shown with the analysis' caption, the
  // analysis, the caption of its end.
  void SignatureActionExecute() override;
  // The analysis of the debugger's program into the three lists.
  SignalAnalyser::Outcome AnalyseSignals();
  // The truth table of the debugger's program; false without a loaded
  // program or when stopped.
  [[nodiscard]] bool BuildTruthTable(std::vector<quint32>& table) override;

  void BitBtn1Click();
  void BitBtn2Click();
  void btCloseClick();

  bool Exists() const override { return true; }
  void ResetTimerCycles() override;

  // The cycles the analysis under way (or the last one) has run; safe while
  // it runs on its worker thread.
  qint64 CyclesRun() const { return m_analyser ? m_analyser->CyclesRun() : 0; }
  // The data of the last analysis (empty before the first).
  const SignalAnalysisData& Analysis() const;
  // Work (element evaluations) above which a run shows its gauge and stop.
  static constexpr double kProgressAbove = 2e8;

private:
  void CreateComponents();
  void LayoutComponents();
  void FillLists(SignalAnalyser::Outcome outcome);
  void SearchSelected(const QListWidget* list);
  // Runs job on a worker thread behind the progress dialog when work is
  // large, otherwise at once.
  SignalAnalyser::Outcome Run(const std::function<SignalAnalyser::Outcome()>& job, double work);

  std::unique_ptr<SignalAnalyser> m_analyser;  // the last analysis
  SignalAnalysisData m_noAnalysis;
};

extern TfmRun* fmRun;
