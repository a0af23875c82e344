// Timing diagrams as users open them: the sample project translated by
// Ctrl+F9, the input scheme's signals handed to the debugger, "Отладчик-
// график" from the frame's menu, an input toggled by a click on its name, a
// step, and formulas that drive two inputs while the controller runs on the
// window's own timer. The pictures for the documentation are written when
// run by hand:
//   VELKATOR_SCREENSHOTS=<folder> xvfb-run -a -s "-screen 0 1400x900x24" tests_e2e
//     --gtest_also_run_disabled_tests --gtest_filter='TimingDiagram.*Screenshot*'
#include "support/ProgramFixture.h"
#include "support/RealDialogs.h"

#include "app/Main.h"
#include "app/MenuItem.h"
#include "debugger/DebugWatchList.h"
#include "debugger/GrRows.h"
#include "debugger/QVAC.h"
#include "debugger/TimersForm.h"
#include "debugger/fmDebug.h"
#include "debugger/fmFormuls.h"
#include "debugger/fmMTValue.h"
#include "model/Canvas.h"
#include "platform/ClampSpinBox.h"
#include "scheme/ChildWin.h"
#include "scheme/Scheme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRect>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

namespace {

bool checked(const QListWidget* list, const QString& text)
{
  const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
  return !items.isEmpty() && items.first()->checkState() == Qt::Checked;
}

class TimingDiagram : public testsupport::ProgramFixture
{
protected:
  // Whether the window becomes the one the keys go to. QTest's wait for an
  // active window would not do here: Qt counts a window active while the
  // frame it stands above is, so on a screen with a window manager the wait
  // ends before the manager has handed the window the focus.
  static bool becomesActive(QWidget* window)
  {
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; },
                             testsupport::dialogPatienceMs());
  }

  static void activate(QWidget* window)
  {
    EXPECT_TRUE(testsupport::activateAsUser(window)) << "the activation went to " << QApplication::activeWindow();
    settle();
  }

  // A script for ui.dialogs: the period dialog of "Интервал" takes `ms`
  // and is closed by its OK button.
  static DialogScript periodSetTo(int ms)
  {
    return [ms](QDialog& d) {
      auto* period = qobject_cast<TfmMTValue*>(&d);
      EXPECT_NE(period, nullptr);
      if (!period) return d.reject();
      period->Val->setValue(ms);
      click(period->ButtonYes, period->ButtonYes->rect().center());
    };
  }

  // Ctrl+F9 in the frame, then the input scheme's pins handed to the
  // debugger by frames drawn around its drawing and its key.
  void translateAndWatchTheInputScheme()
  {
    activate(&frame());
    press(Qt::Key_F9, Qt::ControlModifier);
    ASSERT_TRUE(ui.texts().contains(QStringLiteral("Трансляция прошла успешно.")))
        << ui.texts().join(u'\n').toStdString();
    ui.messages.clear();
    activate(&frame());
    TMDIChild* child = openSchemeFromManager(QStringLiteral("Ввод.qvs"));
    ASSERT_NE(child, nullptr);
    ASSERT_NO_FATAL_FAILURE(selectTheDrawing(child));
    QStringList missed;
    for (Entitys::TEntity* e : child->Scheme->EntityList())
      if ((TScheme::IsElement(e) || e->IsDriverPin()) && !e->Selected)
        missed << static_cast<Entitys::TElement*>(e)->Name;
    ASSERT_TRUE(missed.isEmpty()) << "the frames missed " << missed.join(u' ').toStdString();
    ASSERT_FALSE(child->Scheme->Selection.isEmpty());
    keepTheOfferedDirections(child);
    press(Qt::Key_D);
    EXPECT_TRUE(ui.dialogs.empty());
    ASSERT_GT(DebugWatchList::Program().Count(), 0);
  }

  // "Отладчик-график" from the frame's menu.
  TTimersForm* openTimingDiagram()
  {
    activate(&frame());
    choose(frame().N9);
    EXPECT_NE(TimersForm, nullptr);
    if (!TimersForm) return nullptr;
    EXPECT_TRUE(becomesActive(TimersForm));
    settle();
    return TimersForm;
  }

  // The window, which steps aside while the frame is active, shown again
  // from the frame's menu where needed, and active.
  bool shownAgain(TTimersForm* timers)
  {
    if (!timers->isVisible()) {
      activate(&frame());
      choose(frame().N9);
    }
    const bool active = becomesActive(timers);
    settle();
    return active;
  }

  // The timing window or the debugger ("Отладка", from the frame's menu)
  // shown and active.
  bool activeFromTheMenu(TTimersForm* timers, QWidget* window)
  {
    if (window == timers)
      return shownAgain(timers);
    activate(&frame());
    choose(frame().DebugCheck1);
    const bool active = becomesActive(fmDebug);
    settle();
    return active;
  }

  static void doubleClickAt(QWidget* widget) { doubleClick(widget, QPoint(5, widget->height() / 2)); }

  static QWidget* toolButton(TTimersForm* timers, QAction* action)
  {
    QWidget* button = timers->ToolBar->widgetForAction(action);
    EXPECT_NE(button, nullptr) << action->text().toStdString();
    return button;
  }

  // In the formula dialog opened by its button: a formula typed for one
  // input, one put together with the period field and the edge buttons for
  // another; then "Выход".
  void addTwoFormulas(TTimersForm* timers)
  {
    ui.dialogs.push_back([](QDialog& d) {
      auto& dialog = static_cast<TfmFormuls&>(d);
      QComboBox* signal = dialog.ComboBoxSignal;
      signal->setCurrentIndex(signal->findText(QStringLiteral("X2")));
      QTest::keyClicks(dialog.ComboBoxFormula->lineEdit(), QStringLiteral("3H2L"));
      click(dialog.BitBtn3, dialog.BitBtn3->rect().center());
      signal->setCurrentIndex(signal->findText(QStringLiteral("X4")));
      dialog.JvSpinEditTime->setValue(2);
      click(dialog.SpeedButton1, dialog.SpeedButton1->rect().center());
      dialog.JvSpinEditTime->setValue(4);
      click(dialog.SpeedButton2, dialog.SpeedButton2->rect().center());
      click(dialog.BitBtn3, dialog.BitBtn3->rect().center());
      EXPECT_EQ(dialog.ListBox1->count(), 2);
      click(dialog.btExit, dialog.btExit->rect().center());
    });
    click(timers->BitBtn1, timers->BitBtn1->rect().center());
    EXPECT_TRUE(ui.dialogs.empty());
    // The closed dialog hands the activation back to its window.
    activate(timers);
  }
};

}  // namespace

TEST_F(TimingDiagram, ClickAnInputThenLetFormulasDriveTwoInputsWhileTheControllerRuns)
{
  ASSERT_NO_FATAL_FAILURE(translateAndWatchTheInputScheme());
  TTimersForm* timers = openTimingDiagram();
  ASSERT_NE(timers, nullptr);
  ASSERT_TRUE(timers->isVisible());
  for (const char* name : {"X1", "X2", "X4"}) ASSERT_NE(timers->FindInputRow(QLatin1String(name)), nullptr) << name;
  TOutGr* y0 = nullptr;
  for (int i = 0; i < timers->OutputRowsInUse(); ++i) {
    if (timers->OutputRow(i)->SignalName() == QStringLiteral("Y0")) y0 = timers->OutputRow(i);
  }
  ASSERT_NE(y0, nullptr);

  // Y0 = X1: a click on X1's name ticks it in the debugger; a step (a
  // double click on "Работа ПЛК") runs the cycle and Y0's trace goes high.
  TInGr* x1 = timers->FindInputRow(QStringLiteral("X1"));
  click(x1->In, QPoint(40, 15));
  EXPECT_EQ(x1->Level, 1);
  EXPECT_TRUE(checked(fmDebug->in_signal, QStringLiteral("X1")));
  doubleClickAt(timers->LabelRun);
  EXPECT_EQ(fmDebug->RunTime().CycleCount(), 1);
  EXPECT_EQ(y0->Level, 1);
  EXPECT_TRUE(checked(fmDebug->out_signal, QStringLiteral("Y0")));

  addTwoFormulas(timers);
  ASSERT_EQ(timers->Formulas().Count(), 2);
  EXPECT_EQ(timers->Formulas()[1].Text, QStringLiteral("2H4L"));
  TInGr* x2 = timers->FindInputRow(QStringLiteral("X2"));
  EXPECT_EQ(x2->Level, 1);  // high at once

  // The window's own timer: X2 goes low after 3 ticks and high after 2
  // more, while the controller runs a cycle on every event.
  click(timers->btRetry, timers->btRetry->rect().center());
  EXPECT_TRUE(timers->Timer1.isActive());
  EXPECT_TRUE(fmDebug->btRetry->isHidden());
  int changes = 0;
  int level = x2->Level;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        if (x2->Level != level) {
          level = x2->Level;
          ++changes;
        }
        return changes >= 2;
      },
      20000));
  EXPECT_EQ(x2->Level, 1);
  EXPECT_GT(fmDebug->RunTime().CycleCount(), 50);
  EXPECT_GT(x2->X, 50);
  EXPECT_EQ(checked(fmDebug->in_signal, QStringLiteral("X2")), true);
  click(timers->btHalt, timers->btHalt->rect().center());
  EXPECT_FALSE(timers->Timer1.isActive());
  EXPECT_FALSE(fmDebug->btRetry->isHidden());
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();

  // Back in the frame the window steps aside; the formulas stay.
  activate(&frame());
  EXPECT_FALSE(timers->isVisible());
  EXPECT_EQ(timers->Formulas().Count(), 2);
}

// From the debugger's button to the timing window and back; its timer
// period through "Интервал", a formula from the debugger's own button, and
// "Удалить", which empties the rows, the formulas and the watch list.
TEST_F(TimingDiagram, TheDebuggerAndTheTimingWindowShareTheirSignalsFormulasAndPeriod)
{
  ASSERT_NO_FATAL_FAILURE(translateAndWatchTheInputScheme());
  activate(&frame());
  choose(frame().DebugCheck1);
  ASSERT_NE(fmDebug, nullptr);
  activate(fmDebug);
  click(fmDebug->ButTimers, fmDebug->ButTimers->rect().center());
  ASSERT_NE(TimersForm, nullptr);
  TTimersForm* timers = TimersForm;
  EXPECT_FALSE(fmDebug->isVisible());
  ASSERT_TRUE(becomesActive(timers));
  settle();
  ASSERT_NE(timers->FindInputRow(QStringLiteral("X1")), nullptr);

  ui.dialogs.push_back(periodSetTo(200));
  click(toolButton(timers, timers->EditIntervalAction), QPoint(5, 5));
  EXPECT_TRUE(ui.dialogs.empty());
  EXPECT_EQ(timers->TimerBase(), 200);
  EXPECT_EQ(timers->MinInterval->text(), QStringLiteral("200 мс"));
  EXPECT_EQ(fmDebug->TimerBase(), 200);

  // To the debugger; with "Таймер = ПЛК" cleared its formula button offers
  // the debugger's inputs.
  click(toolButton(timers, timers->ToolbarButton972), QPoint(5, 5));
  EXPECT_FALSE(timers->isVisible());
  activate(fmDebug);
  click(fmDebug->cbRealTime, QPoint(5, fmDebug->cbRealTime->height() / 2));
  ASSERT_FALSE(fmDebug->cbRealTime->isChecked());
  ASSERT_TRUE(fmDebug->BitBtnFormula->isVisible());
  ui.dialogs.push_back([](QDialog& d) {
    auto& dialog = static_cast<TfmFormuls&>(d);
    QComboBox* signal = dialog.ComboBoxSignal;
    EXPECT_EQ(signal->count(), fmDebug->in_signal->count());
    signal->setCurrentIndex(signal->findText(QStringLiteral("X1")));
    QTest::keyClicks(dialog.ComboBoxFormula->lineEdit(), QStringLiteral("2H2L"));
    click(dialog.BitBtn3, dialog.BitBtn3->rect().center());
    click(dialog.btExit, dialog.btExit->rect().center());
  });
  click(fmDebug->BitBtnFormula, fmDebug->BitBtnFormula->rect().center());
  EXPECT_TRUE(ui.dialogs.empty());
  ASSERT_EQ(timers->Formulas().Count(), 1);
  EXPECT_EQ(timers->Formulas()[0].SignalName, QStringLiteral("X1"));
  EXPECT_TRUE(checked(fmDebug->in_signal, QStringLiteral("X1")));  // high at once

  // Back to the timing window, and "Удалить".
  activate(fmDebug);
  click(fmDebug->ButTimers, fmDebug->ButTimers->rect().center());
  ASSERT_TRUE(becomesActive(timers));
  settle();
  ASSERT_GT(timers->InputRowsInUse(), 0);
  click(toolButton(timers, timers->DelAction), QPoint(5, 5));
  EXPECT_EQ(timers->InputRowsInUse() + timers->OutputRowsInUse(), 0);
  EXPECT_EQ(timers->Formulas().Count(), 0);
  EXPECT_TRUE(timers->FormulaHistory.contains(QStringLiteral("2H2L")));
  EXPECT_TRUE(DebugWatchList::Program().IsEmpty());
  EXPECT_EQ(fmDebug->in_signal->count() + fmDebug->out_signal->count(), 0);
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
}

// "Формулы" and "Интервал" are long-lived dialogs of the frame: each runs
// here as the window's own, closed by Esc. Afterwards the window is active
// with its rows rebuilt (fresh traces), and it steps aside when the frame
// is clicked, as before any dialog; so does the debugger window after its
// own formula button.
TEST_F(TimingDiagram, AfterItsOwnDialogsTheWindowIsActiveAgainAndStillStepsAside)
{
  ASSERT_NO_FATAL_FAILURE(translateAndWatchTheInputScheme());
  TTimersForm* timers = openTimingDiagram();
  ASSERT_NE(timers, nullptr);
  struct Case {
    const char* name;
    std::function<QWidget*()> opener;
  } cases[] = {
      {"Формулы", [timers] { return static_cast<QWidget*>(timers->BitBtn1); }},
      {"Интервал", [timers] { return toolButton(timers, timers->EditIntervalAction); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(shownAgain(timers));
    TInGr* x1 = timers->FindInputRow(QStringLiteral("X1"));
    ASSERT_NE(x1, nullptr);
    for (int i = 0; i < 3; ++i) doubleClickAt(timers->LabelRun);
    ASSERT_GT(x1->X, 1);

    ui.dialogs.push_back(testsupport::closedByKey(Qt::Key_Escape));
    QWidget* opener = c.opener();
    click(opener, opener->rect().center());
    EXPECT_TRUE(ui.dialogs.empty());
    EXPECT_TRUE(becomesActive(timers)) << "the activation went to " << QApplication::activeWindow();
    settle();
    EXPECT_TRUE(timers->isVisible());
    x1 = timers->FindInputRow(QStringLiteral("X1"));
    ASSERT_NE(x1, nullptr);
    EXPECT_EQ(x1->X, 1) << "the rows were not rebuilt on the activation";

    activate(&frame());
    EXPECT_FALSE(timers->isVisible());
  }

  activate(&frame());
  choose(frame().DebugCheck1);
  ASSERT_TRUE(becomesActive(fmDebug));
  settle();
  if (fmDebug->cbRealTime->isChecked()) click(fmDebug->cbRealTime, QPoint(5, fmDebug->cbRealTime->height() / 2));
  ASSERT_TRUE(fmDebug->BitBtnFormula->isVisible());
  ui.dialogs.push_back(testsupport::closedByKey(Qt::Key_Escape));
  click(fmDebug->BitBtnFormula, fmDebug->BitBtnFormula->rect().center());
  EXPECT_TRUE(ui.dialogs.empty());
  EXPECT_TRUE(becomesActive(fmDebug));
  activate(&frame());
  EXPECT_FALSE(fmDebug->isVisible());
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
}

// The period set through "Интервал" holds until the debugger window shows
// again, which takes the base from the program; the label shows the base in
// use all along.
TEST_F(TimingDiagram, TheIntervalLabelShowsTheTimerBaseInUse)
{
  ASSERT_NO_FATAL_FAILURE(translateAndWatchTheInputScheme());
  TTimersForm* timers = openTimingDiagram();
  ASSERT_NE(timers, nullptr);
  const auto labelMatches = [timers] {
    return timers->MinInterval->text() == QString::number(timers->TimerBase()) + QStringLiteral(" мс");
  };
  EXPECT_TRUE(labelMatches()) << timers->MinInterval->text().toStdString();
  ui.dialogs.push_back(periodSetTo(1000));
  click(toolButton(timers, timers->EditIntervalAction), QPoint(5, 5));
  EXPECT_EQ(timers->TimerBase(), 1000);
  EXPECT_TRUE(labelMatches()) << timers->MinInterval->text().toStdString();

  // To the debugger and back by its button.
  activate(timers);
  click(toolButton(timers, timers->ToolbarButton972), QPoint(5, 5));
  ASSERT_TRUE(becomesActive(fmDebug));
  settle();
  click(fmDebug->ButTimers, fmDebug->ButTimers->rect().center());
  ASSERT_TRUE(becomesActive(timers));
  settle();
  EXPECT_EQ(timers->TimerBase(), fmDebug->TimerBase());
  EXPECT_TRUE(labelMatches()) << timers->MinInterval->text().toStdString() << " over a base of "
                              << timers->TimerBase();
}

// F1 and "Помощь" of the formula dialog, and F1 in the debugger window,
// say what the frame's F1 says when the help file is missing.
TEST_F(TimingDiagram, HelpWithoutItsFileSaysSoAsTheFramesHelpDoes)
{
  activate(&frame());
  ui.messages.clear();
  press(Qt::Key_F1);
  ASSERT_EQ(ui.messages.size(), 1u) << "the frame's help opened a file";
  const QString missing = ui.lastText();
  EXPECT_TRUE(missing.startsWith(QStringLiteral("Файл помощи "))) << missing.toStdString();

  ASSERT_NO_FATAL_FAILURE(translateAndWatchTheInputScheme());
  TTimersForm* timers = openTimingDiagram();
  ASSERT_NE(timers, nullptr);
  ui.messages.clear();
  ui.dialogs.push_back(testsupport::closedByKey(Qt::Key_Escape, [](QDialog& d) {
    auto& dialog = static_cast<TfmFormuls&>(d);
    press(Qt::Key_F1);
    click(dialog.btHelp, dialog.btHelp->rect().center());
  }));
  click(timers->BitBtn1, timers->BitBtn1->rect().center());
  EXPECT_TRUE(ui.dialogs.empty());
  EXPECT_EQ(ui.texts(), QStringList({missing, missing}));

  activate(&frame());
  choose(frame().DebugCheck1);
  ASSERT_TRUE(becomesActive(fmDebug));
  settle();
  ui.messages.clear();
  press(Qt::Key_F1);
  EXPECT_EQ(ui.texts(), QStringList{missing});
}

// The window is no dialog, yet a button a user moved onto with Tab takes
// Enter, as it takes Space: ▼ fits the window to its signals, the formula
// button opens its dialog; each press clicks that button and no other.
TEST_F(TimingDiagram, EnterOnAButtonMovedOntoWithTabClicksIt)
{
  ASSERT_NO_FATAL_FAILURE(translateAndWatchTheInputScheme());
  TTimersForm* timers = openTimingDiagram();
  ASSERT_NE(timers, nullptr);
  struct Case {
    const char* name;
    QAbstractButton* button;
    bool opensDialog;
  } cases[] = {
      {"SpeedButton1", timers->SpeedButton1, false},
      {"SpeedButton2", timers->SpeedButton2, false},
      {"BitBtn1", timers->BitBtn1, true},
      {"btRetry", timers->btRetry, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(shownAgain(timers));
    QStringList clicked;
    QObject spy;
    for (QAbstractButton* b : timers->findChildren<QAbstractButton*>())
      QObject::connect(b, &QAbstractButton::clicked, &spy, [&clicked, b] { clicked << b->objectName(); });
    ASSERT_TRUE(tabOnto(*c.button)) << "Tab never reaches it";
    if (c.opensDialog)
      ui.dialogs.push_back(testsupport::closedByKey(Qt::Key_Escape));
    press(Qt::Key_Return);
    EXPECT_TRUE(ui.dialogs.empty());
    EXPECT_EQ(clicked, QStringList{QString::fromLatin1(c.name)});
    timers->Timer1.stop();
  }
  timers->btHalt->click();
  EXPECT_FALSE(timers->Timer1.isActive());
}

// ▶ hides under the key that starts the run and ■ shows in its place, and
// back when the run stops: the focus goes over with the press, in the
// debugger as in the timing window, so that Enter starts, stops, starts and
// stops, with no step taken (⏭) and no dialog opened ("Формулы") between.
TEST_F(TimingDiagram, EnterOnTheRunButtonLeavesTheFocusOnTheStopButtonAndBack)
{
  ASSERT_NO_FATAL_FAILURE(translateAndWatchTheInputScheme());
  TTimersForm* timers = openTimingDiagram();
  ASSERT_NE(timers, nullptr);
  ASSERT_NE(fmDebug, nullptr);
  struct Case {
    const char* window;
    QWidget* shown;
    QAbstractButton* run;
    QAbstractButton* stop;
    QTimer* timer;
  };
  const Case cases[] = {
      {"Отладка", fmDebug, fmDebug->btRetry, fmDebug->btHalt, &fmDebug->Timer},
      {"the timing window", timers, timers->btRetry, timers->btHalt, &timers->Timer1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    ASSERT_TRUE(activeFromTheMenu(timers, c.shown));
    ASSERT_TRUE(tabOnto(*c.run));
    const qsizetype asked = ui.dialogTitles.size();
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      press(Qt::Key_Return);
      EXPECT_TRUE(c.timer->isActive()) << "the run did not start";
      EXPECT_TRUE(c.stop->isVisible());
      EXPECT_TRUE(c.run->isHidden());
      EXPECT_EQ(focused(), c.stop);
      // The cycles of the run are not this test's.
      c.timer->stop();
      const qint64 cycles = fmDebug->RunTime().CycleCount();

      press(Qt::Key_Return);
      EXPECT_FALSE(fmDebug->IsRunning());
      EXPECT_TRUE(c.run->isVisible());
      EXPECT_TRUE(c.stop->isHidden());
      EXPECT_EQ(focused(), c.run);
      EXPECT_EQ(fmDebug->RunTime().CycleCount(), cycles) << "a step was taken";
      EXPECT_EQ(ui.dialogTitles.size(), asked) << ui.dialogTitles.mid(asked).join(u'\n').toStdString();
      EXPECT_EQ(QApplication::activeWindow(), c.shown);
    }
    timers->Timer1.stop();
    fmDebug->Timer.stop();
  }
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
}

// Tab goes as a window reads: along a row from the left, then down to the
// next row; only the step from the last widget back to the first goes up.
TEST_F(TimingDiagram, TabGoesAsTheWindowReads)
{
  ASSERT_NO_FATAL_FAILURE(translateAndWatchTheInputScheme());
  TTimersForm* timers = openTimingDiagram();
  ASSERT_NE(timers, nullptr);
  for (QWidget* window : {static_cast<QWidget*>(fmDebug), static_cast<QWidget*>(timers)}) {
    SCOPED_TRACE(window->windowTitle().toStdString());
    ASSERT_TRUE(activeFromTheMenu(timers, window));
    // From the first widget of the window, the one nearest its top left.
    QAbstractButton* first = window == timers ? timers->btRetry : fmDebug->btRetry;
    ASSERT_TRUE(tabOnto(*first));
    QList<QWidget*> visited{first};
    for (int i = 0; i < 100; ++i) {
      press(Qt::Key_Tab);
      if (focused() == first)
        break;
      visited << focused();
    }
    ASSERT_EQ(focused(), first) << "Tab never came round";
    const auto place = [window](const QWidget* w) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); };
    for (qsizetype i = 1; i < visited.size(); ++i) {
      const QRect from = place(visited[i - 1]);
      const QRect to = place(visited[i]);
      const bool sameRow = to.top() <= from.bottom() && from.top() <= to.bottom();
      EXPECT_TRUE(sameRow ? to.left() > from.left() : to.top() > from.bottom())
          << "Tab goes from " << visited[i - 1]->objectName().toStdString() << " to "
          << visited[i]->objectName().toStdString();
    }
  }
}

// Every window that stays open and opens dialogs has the keys back when
// its dialog closes, by a button or Esc: it is active again with the focus
// where the user was (on the button that opened the dialog, as a rule).
TEST_F(TimingDiagram, TheWindowsThatStayOpenHaveTheKeysBackAfterTheirDialogs)
{
  ASSERT_NO_FATAL_FAILURE(translateAndWatchTheInputScheme());
  TTimersForm* timers = openTimingDiagram();
  ASSERT_NE(timers, nullptr);
  ASSERT_NE(fmDebug, nullptr);
  const auto showDebugger = [this]() -> QWidget* {
    activate(&frame());
    choose(frame().DebugCheck1);
    EXPECT_TRUE(becomesActive(fmDebug));
    settle();
    // "Формулы" is offered while the debugger's timer is not the controller's.
    if (fmDebug->cbRealTime->isChecked()) click(fmDebug->cbRealTime, QPoint(5, fmDebug->cbRealTime->height() / 2));
    return fmDebug;
  };
  const auto showTimers = [this, timers]() -> QWidget* {
    EXPECT_TRUE(shownAgain(timers));
    return timers;
  };
  const auto showResults = [this]() -> QWidget* {
    activate(&frame());
    answerNext([](QDialog&) {
      testsupport::typeText(QStringLiteral("X5"));
      testsupport::keyClick(Qt::Key_Return);
    });
    press(Qt::Key_F3);
    // The search's progress window took the activation while it was up;
    // the frame has it back, and its scheme window the keys, before the
    // click can go to the results.
    testsupport::windowManagerRoundTrip();
    EXPECT_TRUE(becomesActive(&frame()));
    settle();
    QTreeWidget* results = frame().FindSignalListView;
    EXPECT_GT(results->topLevelItemCount(), 0);
    if (results->topLevelItemCount() > 0) click(results->viewport(), results->visualItemRect(results->topLevelItem(0)).center());
    return &frame();
  };
  const auto enter = [] { press(Qt::Key_Return); };
  struct Case {
    const char* what;
    std::function<QWidget*()> show;  // the window, active
    QWidget* spot;                   // where the user is in it
    std::function<void()> open;      // the dialog from there
    DialogScript answer;
  };
  const Case cases[] = {
      {"Отладка: Формулы, Выход", showDebugger, fmDebug->BitBtnFormula, enter, testsupport::closedByButton("btExit")},
      {"the timing window: Формулы, Esc", showTimers, timers->BitBtn1, enter, testsupport::closedByKey(Qt::Key_Escape)},
      {"the timing window: Интервал clicked, OK", showTimers, timers->SpeedButton1,
       [timers] {
         QWidget* button = toolButton(timers, timers->EditIntervalAction);
         click(button, button->rect().center());
       },
       testsupport::closedByButton("ButtonYes")},
      {"the search results: F3, Esc", showResults, frame().FindSignalListView, [] { press(Qt::Key_F3); },
       testsupport::closedByKey(Qt::Key_Escape)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget* window = c.show();
    ASSERT_TRUE(tabOnto(*c.spot)) << "the keys are in " << QApplication::focusWidget();
    const qsizetype asked = ui.dialogTitles.size();
    answerNext(c.answer);
    c.open();
    EXPECT_EQ(ui.dialogTitles.size(), asked + 1);
    EXPECT_TRUE(ui.dialogs.empty());
    EXPECT_TRUE(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 5000))
        << "the activation went to " << QApplication::activeWindow();
    settle();
    EXPECT_EQ(QApplication::focusWidget(), c.spot);
  }
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
}

TEST_F(TimingDiagram, DISABLED_Screenshot)
{
  const QString folder = qEnvironmentVariable("VELKATOR_SCREENSHOTS");
  ASSERT_FALSE(folder.isEmpty());
  ASSERT_NO_FATAL_FAILURE(translateAndWatchTheInputScheme());
  TTimersForm* timers = openTimingDiagram();
  ASSERT_NE(timers, nullptr);
  timers->resize(1000, timers->height());
  click(timers->SpeedButton1, timers->SpeedButton1->rect().center());
  click(timers->FindInputRow(QStringLiteral("X1"))->In, QPoint(40, 15));
  addTwoFormulas(timers);
  click(timers->btRetry, timers->btRetry->rect().center());
  QTest::qWait(6000);
  click(timers->btHalt, timers->btHalt->rect().center());
  settle();
  const QString window = QDir(folder).filePath(QStringLiteral("timing-diagram.png"));
  EXPECT_TRUE(timers->grab().save(window)) << window.toStdString();

  ui.dialogs.push_back([&folder](QDialog& d) {
    auto& dialog = static_cast<TfmFormuls&>(d);
    dialog.ListBox1->setCurrentRow(0);
    QListWidget* list = dialog.ListBox1;
    click(list->viewport(), list->visualItemRect(list->item(0)).center());
    settle();
    const QString path = QDir(folder).filePath(QStringLiteral("formula-dialog.png"));
    EXPECT_TRUE(dialog.grab().save(path)) << path.toStdString();
    dialog.reject();
  });
  click(timers->BitBtn1, timers->BitBtn1->rect().center());
}

// The delete button of the formula dialog, pressed by Enter once Tab has
// moved onto it or by a click, deletes the formula that the list highlights
// and the fields show, and hands the highlight on to no other formula while
// the fields still show the deleted one; the fields follow the highlight
// that the arrow keys move.
TEST_F(TimingDiagram, TheDeleteButtonRemovesTheFormulaTheListAndTheFieldsShow)
{
  ASSERT_NO_FATAL_FAILURE(translateAndWatchTheInputScheme());
  TTimersForm* timers = openTimingDiagram();
  ASSERT_NE(timers, nullptr);
  // The signals that have a formula, in order.
  const auto names = [timers] {
    QStringList out;
    for (int i = 0; i < timers->Formulas().Count(); ++i) out << timers->Formulas()[i].SignalName;
    return out.join(u' ').toStdString();
  };
  for (const bool byEnter : {true, false}) {
    SCOPED_TRACE(byEnter ? "Enter on the button" : "a click on the button");
    ASSERT_TRUE(shownAgain(timers));
    ASSERT_EQ(timers->Formulas().Count(), 0);
    ui.messages.clear();
    ui.dialogs.push_back([&](QDialog& d) {
      auto& dialog = static_cast<TfmFormuls&>(d);
      QListWidget* list = dialog.ListBox1;
      const auto shown = [&dialog] {
        return (dialog.ComboBoxSignal->currentText() + QStringLiteral(" - ") + dialog.ComboBoxFormula->currentText())
            .toStdString();
      };
      const auto highlighted = [list] {
        QStringList out;
        for (const QListWidgetItem* item : list->selectedItems()) out << item->text();
        return out.join(u',').toStdString();
      };
      const auto pressDelete = [&dialog, byEnter] {
        if (byEnter) {
          ASSERT_TRUE(tabOnto(*dialog.btDeleteFormula));
          press(Qt::Key_Return);
        } else {
          click(dialog.btDeleteFormula, dialog.btDeleteFormula->rect().center());
        }
      };
      for (const auto& [signal, text] : {std::pair{"X0", "1H1L"}, {"X5", "2H3H3L"}, {"X1", "3H2L"}}) {
        retype(dialog.ComboBoxSignal, QLatin1String(signal));
        retype(dialog.ComboBoxFormula, QLatin1String(text));
        click(dialog.BitBtn3, dialog.BitBtn3->rect().center());
      }
      ASSERT_EQ(names(), "X0 X5 X1");

      click(list->viewport(), list->visualItemRect(list->item(0)).center());
      EXPECT_EQ(shown(), "X0 - 1H1L");
      ASSERT_NO_FATAL_FAILURE(pressDelete());
      EXPECT_EQ(names(), "X5 X1");
      EXPECT_EQ(highlighted(), "") << "the fields show " << shown();
      // A second press deletes nothing unseen.
      ASSERT_NO_FATAL_FAILURE(pressDelete());
      EXPECT_EQ(names(), "X5 X1");
      EXPECT_EQ(ui.lastText().toStdString(), "Для удаления \n выберите формулу в списке справа  >> ");

      ASSERT_TRUE(tabOnto(*list));
      press(Qt::Key_End);
      EXPECT_EQ(highlighted(), "X1 - 3H2L");
      EXPECT_EQ(shown(), "X1 - 3H2L");
      ASSERT_NO_FATAL_FAILURE(pressDelete());
      EXPECT_EQ(names(), "X5");
      click(list->viewport(), list->visualItemRect(list->item(0)).center());
      EXPECT_EQ(shown(), "X5 - 2H3H3L");
      ASSERT_NO_FATAL_FAILURE(pressDelete());
      EXPECT_EQ(list->count(), 0);
      click(dialog.btExit, dialog.btExit->rect().center());
    });
    click(timers->BitBtn1, timers->BitBtn1->rect().center());
    EXPECT_TRUE(ui.dialogs.empty());
    EXPECT_EQ(timers->Formulas().Count(), 0);
    EXPECT_EQ(ui.messages.size(), 1u) << ui.texts().join(u'\n').toStdString();
  }
}
