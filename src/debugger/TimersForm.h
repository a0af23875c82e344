#pragma once

#include "debugger/DebuggerLinks.h"
#include "debugger/Formulas.h"

#include <QImage>
#include <QMainWindow>
#include <QStringList>
#include <QTimer>

#include <array>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QListWidgetItem;
class QScrollArea;
class QToolBar;
class QToolButton;
class TGrRow;
class TGrScroll;
class TInGr;
class TOutGr;

// "Отладчик": the debugger's watched signals as running level traces, one
// row per input and per output, a name panel on the left and a strip on the
// right that every cycle advances by one pixel. A click on an input's name
// toggles the input; outputs follow the debugger's output list. Its own
// 50 ms timer runs the controller, the timers and the input formulas, which
// it keeps. Created once at start-up (TimersForm) and kept; it installs
// itself as the debugger's timing-diagram link. Hides itself when it loses
// activation.
class TTimersForm : public QMainWindow, private FormulaTarget
{
  Q_OBJECT
  Q_DISABLE_COPY(TTimersForm)

public:
  static constexpr int kRows = 30;           // input rows, and as many output rows
  static constexpr int kTimerInterval = 50;  // ms

  explicit TTimersForm(QWidget* parent = nullptr);
  ~TTimersForm() override;

  // Components, named as other parts of the program and the tests find them.
  QToolBar* ToolBar;
  QAction* ToolbarButton976;    // "Обнулить"
  QAction* ClearAction;         // "Очистить"
  QAction* EditIntervalAction;  // "Интервал"
  QAction* DelAction;           // "Удалить"
  QAction* ToolbarButton972;    // to the debugger
  QAction* ToolbarButton971;    // to the scheme
  QLabel* LabelRun;             // "         Работа ПЛК "
  QLabel* LabelTimer;           // "     Работа таймера"
  QLineEdit* CountRun;
  QLineEdit* TimerTicks;
  QToolButton* btRetry;
  QToolButton* btHalt;
  QToolButton* BitBtn1;  // the formula dialog
  QToolButton* SpeedButton1;
  QToolButton* SpeedButton2;
  QLabel* MinInterval;
  QImage TIm;                // 1624 x 22: the ground of every strip
  QLabel* TimerConst;        // the scale above the strips
  QScrollArea* ScrollMammy;  // the name panels
  QScrollArea* ScrollPapa;   // the strips
  QTimer Timer1;

  int InputRowsInUse() const { return m_inputsInUse; }
  int OutputRowsInUse() const { return m_outputsInUse; }
  TInGr* InputRow(int i) const { return m_inputs[size_t(i)]; }
  TOutGr* OutputRow(int i) const { return m_outputs[size_t(i)]; }
  // The input row in use that shows the signal; nullptr when none does.
  TInGr* FindInputRow(const QString& name) const;
  int TimerBase() const { return m_timerBase; }
  double Ratio() const { return m_ratio; }
  // k: timer events from one timer tick to the next.
  int TickDivisor() const;
  int RememberedHeight() const { return m_rememberedHeight; }

  FormulaRecords& Formulas() { return m_formulas; }
  const FormulaRecords& Formulas() const { return m_formulas; }
  QStringList FormulaHistory;  // formula texts offered again in the formula dialog

  // Takes the next free input or output row for a signal and shows it;
  // nullptr when all 30 of that kind are in use.
  TGrRow* AddSignal(int byte, int bit, bool colourFlag, bool output, const QString& name);
  // Rebuilds the rows from the stored watch list (on every activation).
  void Invalidate();
  void AdvanceFormulas(int periods);
  void ApplyFormulaLevel(int index, bool advance);
  void DeleteFormula(int index);
  // Puts a parsed formula in place of the signal's formula, or after the
  // others, binds it to the signal's row and gives the input the level of
  // its current segment. Returns its index; -1 when 30 other signals have
  // formulas.
  int PutFormula(const FormulStr& formula);

  // Commands.
  void btRetryClick();
  void btHaltClick();
  void StepClick();
  void ToolbarButton976Click();
  void ClearActionExecute();
  void DelActionExecute();
  void EditIntervalActionExecute();
  void ToolbarButton972Click();
  void ToolbarButton971Click();
  void BitBtn1Click();
  void SpeedButton1Click();
  void SpeedButton2Click();
  void CountRunDblClick();
  void TimerTicksDblClick();
  void TimerLabelDblClick();
  void Timer1Timer();

  // What the debugger asks through its link.
  void ShowRunState(bool running);
  void SetTimerBase(int baseMs, int ratio);
  void SetMinIntervalText(const QString& text);
  void ShowCycleCount(qint64 cycles);
  void ShowTimerTicks(const QString& text);
  void ResetRunTexts();
  void ToggleInputRow(const QString& name);
  void ShowWindow();
  // Runs the formula dialog as a dialog of owner (this window, or the
  // debugger window that asked for it).
  void ExecFormulaDialog(QWidget& owner);

protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  class Link;

  void CreateComponents();
  void CreateToolBar();
  void LayoutComponents();
  void ConnectComponents();
  void CreateRows();
  void FormShow();
  void FormHide();
  void FormDeactivate();
  // Hides every row in use and releases it.
  void ReleaseRows();
  void TickRows();
  void UpdateActions();
  void ResizeContents();
  void BindFormulaRows();
  void RecomputeRatio();
  // MinInterval shows the timer base in use.
  void ShowTimerBase();
  TInGr* FormulaRow(const FormulStr& formula) const;
  static QListWidgetItem* DebuggerInputItem(const QString& name);

  // FormulaTarget.
  bool InputLevel(const FormulStr& formula) override;
  void ToggleInput(FormulStr& formula) override;
  void PulseCycle() override;

  std::array<TInGr*, kRows> m_inputs{};    // children of ScrollMammy's panel
  std::array<TOutGr*, kRows> m_outputs{};  // children of ScrollMammy's panel
  int m_inputsInUse = 0;
  int m_outputsInUse = 0;
  QWidget* m_names = nullptr;   // ScrollMammy's panel
  QWidget* m_strips = nullptr;  // ScrollPapa's panel
  QScrollArea* m_scaleBox = nullptr;
  std::unique_ptr<TGrScroll> m_stripScroll;  // ScrollPapa's position as the rows move it
  FormulaRecords m_formulas;
  int m_timerBase = 1000;  // ms
  double m_ratio = 20;     // timer base / Timer1's interval
  int m_tickCounter = 0;
  int m_rememberedHeight = 220;
  std::unique_ptr<Link> m_link;
};

extern TTimersForm* TimersForm;
