#pragma once

#include "debugger/RunTimeHost.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <memory>

class DebugWatchList;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class ClampSpinBox;
class QToolButton;
class QVAC;
class SignalTables;
class TDriversInfo;

// "Отладка": the debugger's main window. It owns the run-time, shows the
// watched inputs as a check list the user ticks to force them, the watched
// outputs as a check list the run-time ticks, and the texts of the message
// signals that are set; it runs the controller cycle by cycle on its 50 ms
// timer or one step at a time and keeps the watch list in ".dblist" files.
// Created once at start-up (fmDebug) and kept; hides itself when it loses
// activation.
class TfmDebug : public QDialog, public RunTimeHost
{
  Q_OBJECT
  Q_DISABLE_COPY(TfmDebug)

public:
  explicit TfmDebug(QWidget* parent = nullptr);
  ~TfmDebug() override;

  // Components, named as other parts of the program and the tests find them.
  QListWidget* in_signal;
  QListWidget* out_signal;
  QPlainTextEdit* CommentOut;
  QToolButton* btRetry;
  QToolButton* btHalt;
  QToolButton* btStep;
  QToolButton* ButTimers;
  QToolButton* btIncrementTimers;
  ClampSpinBox* TimeIncr;
  QPushButton* Button1;
  QPushButton* btClose;
  QAction* DeleteAction1;
  QAction* DeleteAction2;
  QPushButton* DeleteButton1;
  QPushButton* DeleteButton2;
  QGroupBox* GroupBoxList;
  QPushButton* ButtonSaveDbList;
  QPushButton* ButtonLoadDbList;
  QToolButton* BitBtnFormula;
  QCheckBox* cbRealTime;
  QLineEdit* CountRun;
  QLineEdit* TimerTicks;
  QLabel* LabelInputs;    // "Входные сигналы"
  QLabel* LabelOutputs;   // "Выходные сигналы"
  QLabel* LabelMessages;  // "Сообщения"
  QLabel* LabelRun;       // "Работа ПЛК"
  QLabel* LabelTimer;     // "Работа таймера"
  QAction* HelpAction;
  QTimer Timer;

  // The run-time this window owns (re-created by a forced reload).
  QVAC& RunTime() const { return *m_qvac; }
  bool IsLoadedFlag() const { return m_loaded; }
  bool IsRunning() const { return m_running; }
  int TimerBase() const { return m_timerBase; }
  void SetTimerBase(int ms) { m_timerBase = ms; }
  int TickPeriod() const { return m_tickPeriod; }
  const QStringList& MessageList() const { return m_messageLines; }
  // The signal record index that item row of a list shows; -1 for none.
  int InputSignal(int row) const;
  int OutputSignal(int row) const;

  void RunOneCycle();
  // Puts a signal into the output (output set) or input list unless an item
  // of that name is there; an input that no driver region holds becomes a
  // forced input.
  void AddSignal(const QString& name, bool output, int signalIndex);
  [[nodiscard]] bool SetInput(int byte, int bit, bool value);
  bool GetOutput(int byte, int bit) const;
  void SyncSignals(int direction);
  void UpdateMessages();
  void FillMessageList();
  void InitQVACActionUpdate();
  // Loads the run-time when nothing is loaded; with reload, loads the data
  // file again into a new run-time. Returns whether a program is loaded.
  bool InitRunTime(bool reload);

  // Stores what the two lists show into the watch list (names it holds
  // besides stay, after them) and empties the lists.
  void StoreDebugLists();
  // Puts the stored watch list into the two lists; returns the names the
  // loaded data file lacks, each ended by a line break.
  QString RestoreDebugLists();
  // Empties both lists and the forced-input table.
  void ClearLists();
  // Empties the message list and what "Сообщения" shows.
  void ClearMessages();

  // Commands.
  void btRetryClick();
  void btHaltClick();
  void btStepClick();
  void btIncrementTimersClick();
  void ButTimersClick();
  void Button1Click();
  void DeleteAction1Execute();
  void DeleteAction2Execute();
  void btCloseClick();
  void BitBtnFormulaClick();
  void cbRealTimeClick();
  void ButtonSaveDbListClick();
  void ButtonLoadDbListClick();
  void HelpActionExecute();
  void TimeIncrChange();
  void TimerTimer();
  void CountRunDblClick();
  void TimerTicksDblClick();
  void InputsLabelDblClick();
  void TimerLabelDblClick();

  // RunTimeHost.
  void syncSignals(int direction) override { SyncSignals(direction); }
  void showCycleCount(qint64 cycles) override;
  void showTimerTicks(const QString& text) override;
  void resetRunTexts() override;
  void resetTimerCycles() override;
  QVector<MasterDriver> masterDrivers() const override;

protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void CreateComponents();
  void LayoutComponents();
  void ConnectComponents();
  void FormShow();
  void FormDeactivate();
  void LoadPreparation();
  // Replaces the run-time by a fresh one for dataFile, which may be the old
  // run-time's own DataFileName.
  void CreateRunTime(const QString& dataFile);
  void ShowRunState(bool running);
  void DeleteSelected(QListWidget* list, bool inputs);
  void UpdateDeleteActions();
  const SignalTables& Tables() const;
  QString DbListFolder() const;
  void SetItemChecked(QListWidgetItem* item, bool checked);

  std::unique_ptr<QVAC> m_qvac;             // owns the run-time
  std::unique_ptr<TDriversInfo> m_drivers;  // own copy of the master drivers table, refreshed at each load
  QStringList m_messageLines;               // one line per message signal
  QVector<int> m_messageMap;                // the signal index of each message line
  QStringList m_shownMessages;              // the lines CommentOut shows, in its order
  int m_timerBase = 0;                      // milliseconds
  int m_tickPeriod = 0;                     // N: timer events per tick; 0 acts as 1
  int m_tickCounter = 0;
  bool m_loaded = false;
  bool m_messagesFilled = false;
  bool m_running = false;
  bool m_fillingLists = false;  // item changes are ours, not the user's
};

extern TfmDebug* fmDebug;
