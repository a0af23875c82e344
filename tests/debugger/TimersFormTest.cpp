// The timing-diagram window and the formula dialog through their widgets,
// on a program whose outputs follow their inputs: rows, strips, the timer,
// the commands and the input formulas.
#include "platform/ClampSpinBox.h"
#include "support/RealDialogs.h"
#include "DebugFileBuilder.h"
#include "debugger/DebugServices.h"
#include "debugger/DebugWatchList.h"
#include "debugger/DebuggerLinks.h"
#include "debugger/GrRows.h"
#include "debugger/QVAC.h"
#include "debugger/SignalTables.h"
#include "debugger/TimersForm.h"
#include "debugger/fmDebug.h"
#include "debugger/fmFormuls.h"
#include "debugger/fmMTValue.h"
#include "platform/BusyGuard.h"
#include "platform/ScriptedUi.h"
#include "platform/WinColor.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace DebugData;

namespace {

constexpr int kInputs = 40;

quint16 inputBit(int i)
{
  return makeOperand(i / 8, i % 8);
}

quint16 outputBit(int i)
{
  return makeOperand(16 + i / 8, i % 8);
}

constexpr quint16 V1 = makeOperand(3072, 0);  // an input no driver region holds
constexpr quint16 VT = makeOperand(3072, 1);  // the timer's output
constexpr quint16 Never = makeOperand(3073, 0);

// X0-X39 in an input region, Y0-Y39 in an output region, each Y following
// its X (Yi = Xi); V1 forced; one timer whose preset sets the timer base.
QByteArray program(quint32 preset, bool withX2 = true)
{
  DebugFileBuilder b;
  b.inputRegion(1, 0, 5).outputRegion(2, 16, 5).timers(1);
  for (int i = 0; i < kInputs; ++i) b.element(etAnd, {inputBit(i)}, {outputBit(i)});
  b.timer(V1, Never, preset, 0, {VT});
  for (int i = 0; i < kInputs; ++i) {
    if (i != 2 || withX2) b.signal(inputBit(i), QByteArray("X") + QByteArray::number(i));
  }
  for (int i = 0; i < kInputs; ++i) b.signal(outputBit(i), QByteArray("Y") + QByteArray::number(i));
  b.signal(V1, "V1").signal(VT, "VT");
  return b.build();
}

QStringList names(const char* prefix, int from, int to)
{
  QStringList out;
  for (int i = from; i < to; ++i) out << QLatin1String(prefix) + QString::number(i);
  return out;
}

bool checked(const QListWidget* list, const QString& text)
{
  const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
  return !items.isEmpty() && items.first()->checkState() == Qt::Checked;
}

QToolButton* buttonOf(QToolBar* bar, QAction* action)
{
  return qobject_cast<QToolButton*>(bar->widgetForAction(action));
}

class TimersWindow : public ::testing::Test
{
protected:
  void SetUp() override
  {
    SignalTables::Program().Clear();
    DebugWatchList::Program().Clear();
    ASSERT_TRUE(testsupport::writeFile(dataFile, program(20)));
    debug = new TfmDebug;
    fmDebug = debug;
    mtValue = new TfmMTValue;
    fmMTValue = mtValue;
    formuls = new TfmFormuls;
    fmFormuls = formuls;
    timers = new TTimersForm;
    TimersForm = timers;
    InstallDebuggerServices();
  }
  void TearDown() override
  {
    UninstallDebuggerServices();
    delete timers;
    EXPECT_EQ(TimersForm, nullptr);
    EXPECT_FALSE(TimingDiagram().Exists());
    delete formuls;
    delete mtValue;
    delete debug;
    SignalTables::Program().Clear();
    DebugWatchList::Program().Clear();
  }

  void watch(const QStringList& inputs, const QStringList& outputs)
  {
    AddSignalsToDebugger(inputs, outputs);
    SetDebugDataFile(dataFile, QString(), false);
    ASSERT_TRUE(debug->IsLoadedFlag());
  }
  // As the frame's timing-diagram command opens it.
  void open()
  {
    ShowDebugTimers();
    ASSERT_TRUE(timers->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(timers));
  }
  // Another window takes the activation, as the frame does when the user
  // goes back to it.
  void leave()
  {
    other.show();
    other.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
  }
  // Back to the scheme by the window's button; the frame is active then.
  void toScheme()
  {
    clickToolbar(timers->ToolbarButton971);
    EXPECT_FALSE(timers->isVisible());
    leave();
  }

  TInGr* in(const QString& name) const { return timers->FindInputRow(name); }
  TOutGr* out(const QString& name) const
  {
    for (int i = 0; i < timers->OutputRowsInUse(); ++i) {
      if (timers->OutputRow(i)->SignalName() == name) return timers->OutputRow(i);
    }
    return nullptr;
  }
  bool bit(const char* name) const
  {
    const SignalTables& tables = debug->RunTime().Tables();
    const SignalsStr& s = tables.Signals[tables.IndexOfName(QLatin1String(name))];
    return debug->RunTime().GetBit(s.Byte, s.Bit);
  }
  static void clickName(TInGr* row)
  {
    ASSERT_NE(row, nullptr);
    testsupport::mouseClick(row->In, Qt::LeftButton, Qt::NoModifier, QPoint(30, 12));
  }
  // Through the window, as the window system hands a double click over:
  // press, release, press (the double click), release.
  static void doubleClick(QWidget* widget, QPoint pos = QPoint(5, 5)) { testsupport::mouseDoubleClick(widget, pos); }
  void step() { doubleClick(timers->LabelRun); }
  void events(int count)
  {
    for (int i = 0; i < count; ++i) timers->Timer1Timer();
  }
  // "Пуск" as its button runs it, with the events coming from the test: the
  // real 50 ms timer would add a cycle wherever a click takes longer.
  void runOnTheTestsEvents()
  {
    timers->btRetryClick();
    timers->Timer1.stop();
  }
  void clickToolbar(QAction* action)
  {
    QToolButton* button = buttonOf(timers->ToolBar, action);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
  }

  // Runs the formula dialog from the timing window; inside, act runs on the
  // shown dialog, which is then left by "Выход".
  void inFormulaDialog(const std::function<void(TfmFormuls&)>& act)
  {
    ui.dialogs.push_back([act](QDialog& d) {
      auto& dialog = static_cast<TfmFormuls&>(d);
      act(dialog);
      testsupport::mouseClick(dialog.btExit);
    });
    QTest::mouseClick(timers->BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(ui.dialogs.empty());
  }
  // Chooses the signal, writes the formula and clicks "OK".
  static void addFormula(TfmFormuls& dialog, const QString& signal, const QString& text)
  {
    dialog.ComboBoxSignal->setCurrentIndex(dialog.ComboBoxSignal->findText(signal));
    dialog.ComboBoxFormula->lineEdit()->clear();
    QTest::keyClicks(dialog.ComboBoxFormula->lineEdit(), text);
    QTest::mouseClick(dialog.BitBtn3, Qt::LeftButton);
  }

  ScriptedUi ui;
  testsupport::TempDir dir;
  QString dataFile = dir.file(QStringLiteral("Debuqvca.dat"));
  TfmDebug* debug = nullptr;
  TfmMTValue* mtValue = nullptr;
  TfmFormuls* formuls = nullptr;
  TTimersForm* timers = nullptr;
  QWidget other;
};

TEST_F(TimersWindow, ShowsARowPerWatchedSignalEachTimeItOpens)
{
  watch({"X0", "V1", "X1"}, {"Y0", "Y1"});
  EXPECT_EQ(timers->windowTitle(), QStringLiteral("Отладчик"));
  EXPECT_FALSE(timers->windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_EQ(timers->MinInterval->text(), QStringLiteral("1000 мс"));
  EXPECT_EQ(timers->LabelRun->text(), QStringLiteral("         Работа ПЛК "));
  EXPECT_EQ(timers->LabelTimer->text(), QStringLiteral("     Работа таймера"));
  EXPECT_EQ(timers->SpeedButton1->toolTip(), QStringLiteral("Показать все сигналы"));
  EXPECT_EQ(timers->SpeedButton1->statusTip(), QStringLiteral("Выровнять высоту окна по количеству сигналов"));
  EXPECT_EQ(timers->SpeedButton2->toolTip(), QStringLiteral("Первоначальный размер"));
  EXPECT_EQ(timers->ToolbarButton972->toolTip(), QStringLiteral("Перейти в отладчик с комментариями"));
  EXPECT_EQ(timers->ToolbarButton971->toolTip(), QStringLiteral("Перейти на схему"));
  EXPECT_FALSE(timers->DelAction->isEnabled());
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    open();
    ASSERT_EQ(timers->InputRowsInUse(), 3);
    ASSERT_EQ(timers->OutputRowsInUse(), 2);
    const struct {
      const char* name;
      int row;
      TColor colour;
    } rows[] = {
        {"X0", 0, 0x008000}, {"V1", 1, 0x00FF00}, {"X1", 2, 0x008000}, {"Y0", 3, 0xFF0000}, {"Y1", 4, 0xFF0000}};
    for (const auto& r : rows) {
      SCOPED_TRACE(r.name);
      TGrRow* row = r.row < 3 ? static_cast<TGrRow*>(in(QLatin1String(r.name)))
                              : static_cast<TGrRow*>(out(QLatin1String(r.name)));
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(row->RowNumber, r.row);
      EXPECT_EQ(row->PenColour(), r.colour);
      EXPECT_EQ(row->geometry(), QRect(0, r.row * 35, 150, 34));
      EXPECT_EQ(row->InSignName->text(), QLatin1String(r.name));
      EXPECT_EQ(row->ProgresTimer->geometry(), QRect(1, r.row * 35 + 2, 1624, 34));
      EXPECT_EQ(row->ProgresTimer->Picture(), timers->TIm);
      EXPECT_EQ(row->X, 1);
      EXPECT_EQ(row->Y, 17);
      EXPECT_TRUE(row->isVisible());
    }
    EXPECT_TRUE(timers->DelAction->isEnabled());
    EXPECT_TRUE(timers->ClearAction->isEnabled());
    // Back to the scheme: the window goes and its rows with it.
    toScheme();
    EXPECT_EQ(timers->InputRowsInUse() + timers->OutputRowsInUse(), 0);
  }
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
}

TEST_F(TimersWindow, AThirtyFirstInputGetsNoRow)
{
  watch(names("X", 0, 31), {"Y0"});
  open();
  EXPECT_EQ(timers->InputRowsInUse(), 30);
  EXPECT_EQ(timers->OutputRowsInUse(), 1);
  EXPECT_NE(in(QStringLiteral("X29")), nullptr);
  EXPECT_EQ(in(QStringLiteral("X30")), nullptr);
  EXPECT_EQ(out(QStringLiteral("Y0"))->RowNumber, 30);
  EXPECT_EQ(timers->AddSignal(4, 0, false, false, QStringLiteral("X32")), nullptr);
  EXPECT_EQ(timers->InputRowsInUse(), 30);
}

TEST_F(TimersWindow, AWatchListLineInNeitherListGetsNoRow)
{
  AddDebugSignal(QStringLiteral("Нет такого"), 0);
  watch({"X0"}, {"Y0"});
  open();
  EXPECT_EQ(timers->InputRowsInUse(), 1);
  EXPECT_EQ(timers->OutputRowsInUse(), 1);
  EXPECT_EQ(in(QStringLiteral("Нет такого")), nullptr);
  EXPECT_EQ(out(QStringLiteral("Y0"))->RowNumber, 1);
}

TEST_F(TimersWindow, AClickOnALowInputDrawsItsEdgeAndTicksTheDebuggersItem)
{
  watch({"X0", "X1"}, {"Y0"});
  open();
  for (int i = 0; i < 5; ++i) step();
  TInGr* row = in(QStringLiteral("X0"));
  ASSERT_NE(row, nullptr);
  const int x = row->X;
  EXPECT_EQ(x, 6);
  QApplication::processEvents();
  clickName(row);
  EXPECT_EQ(row->Level, 1);
  EXPECT_EQ(row->X, x);
  EXPECT_EQ(row->Y, 3);
  EXPECT_TRUE(checked(debug->in_signal, QStringLiteral("X0")));
  EXPECT_TRUE(bit("X0"));
  const QRgb pen = toRgb(row->PenColour());
  const QImage& picture = row->ProgresTimer->Picture();
  // Both columns of the pen, its square cap above the high level included.
  for (int y = 2; y <= 17; ++y) {
    EXPECT_EQ(picture.pixel(x, y), pen) << y;
    EXPECT_EQ(picture.pixel(x - 1, y), pen) << y;
  }
  EXPECT_EQ(picture.pixel(x + 3, 10), timers->TIm.pixel(x + 3, 10));
  // Only the columns of the edge are painted again.
  QApplication::processEvents();
  EXPECT_LE(row->ProgresTimer->LastPaintedRect().width(), 6);
  EXPECT_GE(row->ProgresTimer->LastPaintedRect().right(), x);

  // The output follows at the next step; a click on the label is a click
  // on the name; a double click toggles twice.
  step();
  EXPECT_EQ(out(QStringLiteral("Y0"))->Level, 1);
  QTest::mouseClick(row->InSignName, Qt::LeftButton);
  EXPECT_EQ(row->Level, 0);
  EXPECT_FALSE(checked(debug->in_signal, QStringLiteral("X0")));
  doubleClick(row->In);
  EXPECT_EQ(row->Level, 0);
  EXPECT_FALSE(checked(debug->in_signal, QStringLiteral("X0")));
}

// What the screen shows of a strip is its picture, pixel for pixel: the
// ground, the trace and its edges, also for a part that starts mid-strip.
TEST_F(TimersWindow, TheStripShowsItsPicturePixelForPixel)
{
  watch({"X0"}, {});
  open();
  TInGr* row = in(QStringLiteral("X0"));
  ASSERT_NE(row, nullptr);
  for (int i = 0; i < 30; ++i) {
    if (i % 7 == 0) clickName(row);
    step();
  }
  const QImage& picture = row->ProgresTimer->Picture();
  for (const QRect area : {QRect(0, 0, 120, 22), QRect(17, 1, 40, 20)}) {
    const QImage shown = row->ProgresTimer->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, picture.copy(area).convertToFormat(QImage::Format_RGB32)) << area.x();
  }
}

TEST_F(TimersWindow, AfterItsLastColumnTheStripStartsAgainOnAFreshGround)
{
  watch({"X0"}, {"Y0"});
  open();
  TInGr* row = in(QStringLiteral("X0"));
  TOutGr* output = out(QStringLiteral("Y0"));
  for (int i = 0; i < 1621; ++i) step();
  EXPECT_EQ(row->X, 1622);
  EXPECT_NE(row->ProgresTimer->Picture().pixel(1600, 17), timers->TIm.pixel(1600, 17));
  EXPECT_GT(timers->ScrollPapa->horizontalScrollBar()->value(), 0);
  step();
  EXPECT_EQ(row->X, 2);
  EXPECT_EQ(output->X, 2);
  const QImage& picture = row->ProgresTimer->Picture();
  EXPECT_EQ(picture.copy(5, 0, 1619, 22), timers->TIm.copy(5, 0, 1619, 22));
  EXPECT_EQ(picture.pixel(2, 17), toRgb(row->PenColour()));
  // The output row takes the strips back to their start.
  EXPECT_EQ(timers->ScrollPapa->horizontalScrollBar()->value(), 0);
}

TEST_F(TimersWindow, ShowAllSignalsFitsTheHeightToTheRows)
{
  watch({"X0", "X1"}, {"Y0", "Y1"});
  open();
  EXPECT_EQ(timers->height(), 220);
  QTest::mouseClick(timers->SpeedButton1, Qt::LeftButton);
  EXPECT_EQ(timers->height(), 270);
  EXPECT_EQ(timers->RememberedHeight(), 220);
  QTest::mouseClick(timers->SpeedButton2, Qt::LeftButton);
  EXPECT_EQ(timers->height(), 220);
}

TEST_F(TimersWindow, RunAndHaltSwitchBothWindows)
{
  watch({"X0"}, {"Y0"});
  open();
  QTest::mouseClick(timers->btRetry, Qt::LeftButton);
  EXPECT_TRUE(timers->Timer1.isActive());
  EXPECT_EQ(timers->Timer1.interval(), 50);
  EXPECT_EQ(timers->Timer1.timerType(), Qt::PreciseTimer);
  EXPECT_TRUE(timers->btRetry->isHidden());
  EXPECT_FALSE(timers->btHalt->isHidden());
  EXPECT_TRUE(debug->btRetry->isHidden());
  EXPECT_FALSE(debug->btHalt->isHidden());
  QTest::mouseClick(timers->btHalt, Qt::LeftButton);
  EXPECT_FALSE(timers->Timer1.isActive());
  EXPECT_FALSE(timers->btRetry->isHidden());
  EXPECT_TRUE(timers->btHalt->isHidden());
  EXPECT_FALSE(debug->btRetry->isHidden());
  EXPECT_TRUE(debug->btHalt->isHidden());

  // The debugger's run shows the halt button here too; its halt stops
  // this window's timer.
  debug->btRetryClick();
  EXPECT_FALSE(timers->btHalt->isHidden());
  timers->btRetryClick();
  debug->btHaltClick();
  EXPECT_FALSE(timers->Timer1.isActive());
  EXPECT_FALSE(debug->Timer.isActive());
  EXPECT_TRUE(timers->btHalt->isHidden());
}

TEST_F(TimersWindow, TheTimerRunsOnWhileTheWindowIsAway)
{
  watch({"X0"}, {"Y0"});
  open();
  QTest::mouseClick(timers->btRetry, Qt::LeftButton);
  leave();
  EXPECT_FALSE(timers->isVisible());
  EXPECT_EQ(timers->InputRowsInUse(), 0);
  EXPECT_TRUE(timers->Timer1.isActive());
  // The debugger shown meanwhile leaves "Таймер = ПЛК" clear.
  ShowDebugger();
  EXPECT_FALSE(debug->cbRealTime->isChecked());
  EXPECT_FALSE(debug->BitBtnFormula->isHidden());
  debug->btCloseClick();
}

TEST_F(TimersWindow, TimerEventsTickEveryKthEventWithoutDividingByZero)
{
  const struct {
    quint32 preset;
    int base;
    int events;
    qint64 ticks;
    const char* text;
  } cases[] = {
      {20, 1000, 5, 5, "Timer interval=50 MinTimerValue1=1000 MTV=20 Del=1.25 iDel=1"},
      {2, 100, 27, 3, "Timer interval=50 MinTimerValue1=100 MTV=2 Del=12.5 iDel=13"},
      {1, 50, 26, 2, "Timer interval=50 MinTimerValue1=50 MTV=1 Del=25 iDel=25"},
      // A timer preset of 0 makes the base 0: the ratio counts as 1.
      {0, 0, 26, 2, "Timer interval=50 MinTimerValue1=0 MTV=1 Del=25 iDel=25"},
  };
  watch({"X0"}, {"Y0"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.preset);
    ASSERT_TRUE(testsupport::writeFile(dataFile, program(c.preset)));
    SetDebugDataFile(dataFile, QString(), true);
    open();
    EXPECT_EQ(timers->TimerBase(), c.base);
    EXPECT_EQ(timers->MinInterval->text(), QString::number(c.base) + QStringLiteral(" мс"));
    QTest::mouseClick(timers->btRetry, Qt::LeftButton);
    timers->Timer1.stop();  // the events come from the test
    events(c.events);
    EXPECT_EQ(debug->RunTime().CycleCount(), c.events);
    EXPECT_EQ(debug->RunTime().TickCount(), c.ticks);
    doubleClick(timers->LabelTimer);
    EXPECT_EQ(ui.lastText(), QLatin1String(c.text));
    // The texts follow the run-time; a double click resets its count.
    EXPECT_EQ(timers->CountRun->text(), QStringLiteral("%1x50мС").arg(c.events));
    doubleClick(timers->CountRun);
    EXPECT_EQ(debug->RunTime().CycleCount(), 0);
    doubleClick(timers->TimerTicks);
    EXPECT_EQ(debug->RunTime().TickCount(), 0);
    QTest::mouseClick(timers->btHalt, Qt::LeftButton);
    toScheme();
  }
}

TEST_F(TimersWindow, TimerEventsWaitWhileALongRunIsBusyAndSurviveAReload)
{
  watch({"X0", "X1"}, {"Y0"});
  open();
  runOnTheTestsEvents();
  {
    BusyGuard busy;
    events(3);
  }
  EXPECT_EQ(debug->RunTime().CycleCount(), 0);
  clickName(in(QStringLiteral("X1")));
  events(2);
  // A forced reload between two events: a fresh run-time, nothing left on
  // the old one.
  SetDebugDataFile(dataFile, QString(), true);
  events(2);
  clickName(in(QStringLiteral("X0")));
  events(1);
  EXPECT_EQ(debug->RunTime().CycleCount(), 3);
  EXPECT_TRUE(bit("Y0"));
  timers->btHaltClick();
}

TEST_F(TimersWindow, TheSystemsCloseCommandHidesTheWindowAndKeepsTheFormulas)
{
  watch({"X0"}, {"Y0"});
  open();
  inFormulaDialog([](TfmFormuls& d) { addFormula(d, QStringLiteral("X0"), QStringLiteral("3H2L")); });
  timers->btRetryClick();
  EXPECT_FALSE(timers->close());
  EXPECT_FALSE(timers->isVisible());
  EXPECT_EQ(timers->InputRowsInUse(), 0);
  ASSERT_EQ(timers->Formulas().Count(), 1);
  EXPECT_EQ(timers->Formulas()[0].Text, QStringLiteral("3H2L"));
  EXPECT_TRUE(timers->Timer1.isActive());
  // The formula goes on driving its input without a row.
  timers->Timer1.stop();
  events(3);
  EXPECT_FALSE(checked(debug->in_signal, QStringLiteral("X0")));
  events(2);
  EXPECT_TRUE(checked(debug->in_signal, QStringLiteral("X0")));
  timers->btHaltClick();
}

TEST_F(TimersWindow, ItsOwnDialogsDoNotTakeItAway)
{
  watch({"X0"}, {"Y0"});
  open();
  for (int i = 0; i < 4; ++i) step();
  ui.dialogs.push_back([this](QDialog& d) {
    // The window has lost the activation to the shown dialog.
    EXPECT_TRUE(timers->isVisible());
    d.accept();
  });
  QTest::mouseClick(timers->BitBtn1, Qt::LeftButton);
  // Back from its dialog the window is active again, and as on every
  // activation its rows are rebuilt from the watch list.
  EXPECT_TRUE(QTest::qWaitForWindowActive(timers));
  EXPECT_TRUE(timers->isVisible());
  EXPECT_EQ(in(QStringLiteral("X0"))->X, 1);
  leave();
  EXPECT_FALSE(timers->isVisible());
}

TEST_F(TimersWindow, CommandsOfTheToolBar)
{
  watch({"X0", "X1"}, {"Y0"});
  open();
  clickName(in(QStringLiteral("X0")));
  step();
  ASSERT_TRUE(checked(debug->in_signal, QStringLiteral("X0")));

  // "Обнулить": the debugger's refresh unticks the input and its row
  // goes low; every row steps on.
  const int x = in(QStringLiteral("X1"))->X;
  clickToolbar(timers->ToolbarButton976);
  EXPECT_FALSE(checked(debug->in_signal, QStringLiteral("X0")));
  EXPECT_EQ(in(QStringLiteral("X0"))->Level, 0);
  EXPECT_EQ(in(QStringLiteral("X1"))->X, x + 1);
  EXPECT_FALSE(bit("Y0"));

  // "Очистить": fresh strips from x 1.
  clickToolbar(timers->ClearAction);
  for (TGrRow* row :
       {static_cast<TGrRow*>(in(QStringLiteral("X0"))), static_cast<TGrRow*>(out(QStringLiteral("Y0")))}) {
    EXPECT_EQ(row->X, 1);
    EXPECT_EQ(row->ProgresTimer->Picture(), timers->TIm);
  }
  EXPECT_EQ(timers->ScrollPapa->horizontalScrollBar()->value(), 0);

  // "Интервал": the timer-period dialog sets the window's timer base.
  ui.dialogs.push_back([](QDialog& d) {
    auto& mt = static_cast<TfmMTValue&>(d);
    mt.Val->setValue(100);
    testsupport::mouseClick(mt.ButtonYes);
  });
  clickToolbar(timers->EditIntervalAction);
  EXPECT_EQ(timers->TimerBase(), 100);
  EXPECT_EQ(timers->Ratio(), 2);
  EXPECT_EQ(timers->TickDivisor(), 13);
  EXPECT_EQ(timers->MinInterval->text(), QStringLiteral("100 мс"));
  EXPECT_EQ(debug->TimerBase(), 100);

  // To the debugger.
  clickToolbar(timers->ToolbarButton972);
  EXPECT_FALSE(timers->isVisible());
  EXPECT_TRUE(debug->isVisible());
  debug->btCloseClick();
  leave();

  // "Удалить": rows, formulas and the watch list go; the formula texts
  // stay in the history.
  open();
  inFormulaDialog([](TfmFormuls& d) {
    addFormula(d, QStringLiteral("X0"), QStringLiteral("3H2L"));
    addFormula(d, QStringLiteral("X1"), QStringLiteral("1H1L"));
  });
  clickToolbar(timers->DelAction);
  EXPECT_EQ(timers->InputRowsInUse() + timers->OutputRowsInUse(), 0);
  EXPECT_EQ(timers->Formulas().Count(), 0);
  EXPECT_EQ(timers->FormulaHistory, QStringList({"3H2L", "1H1L"}));
  EXPECT_TRUE(DebugWatchList::Program().IsEmpty());
  EXPECT_EQ(debug->in_signal->count() + debug->out_signal->count(), 0);
  EXPECT_FALSE(timers->DelAction->isEnabled());
  EXPECT_FALSE(timers->ClearAction->isEnabled());
}

TEST_F(TimersWindow, AFormulaDrivesItsInputHighAtOnceThenByItsSegments)
{
  watch({"X0"}, {"Y0"});
  open();
  inFormulaDialog([](TfmFormuls& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Выберите сигнал и введите формулу"));
    EXPECT_EQ(d.OfferedSignals(), QStringList({"X0"}));
    d.ComboBoxSignal->setCurrentIndex(0);
    d.JvSpinEditTime->setValue(3);
    QTest::mouseClick(d.SpeedButton1, Qt::LeftButton);
    d.JvSpinEditTime->setValue(2);
    QTest::mouseClick(d.SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(d.ComboBoxFormula->currentText(), QStringLiteral("3H2L"));
    QTest::mouseClick(d.BitBtn3, Qt::LeftButton);
    ASSERT_EQ(d.ListBox1->count(), 1);
    EXPECT_EQ(d.ListBox1->item(0)->text(), QStringLiteral("X0 - 3H2L"));
  });
  // High at once.
  EXPECT_EQ(in(QStringLiteral("X0"))->Level, 1);
  EXPECT_TRUE(checked(debug->in_signal, QStringLiteral("X0")));
  // Each event's cycle sees the input as the formula left it: high for 3
  // ticks, low for 2, high again.
  runOnTheTestsEvents();
  QString seen;
  for (int i = 0; i < 10; ++i) {
    events(1);
    seen += bit("Y0") ? u'1' : u'0';
  }
  EXPECT_EQ(seen, QStringLiteral("1110011100"));
  EXPECT_EQ(debug->RunTime().CycleCount(), 10);
  timers->btHaltClick();
}

TEST_F(TimersWindow, AZeroSegmentShowsForOneExtraCycleInsideItsTick)
{
  watch({"X0"}, {"Y0"});
  open();
  inFormulaDialog([](TfmFormuls& d) { addFormula(d, QStringLiteral("X0"), QStringLiteral("2H0L")); });
  TOutGr* y0 = out(QStringLiteral("Y0"));
  runOnTheTestsEvents();
  events(1);
  EXPECT_EQ(debug->RunTime().CycleCount(), 1);
  EXPECT_TRUE(bit("Y0"));
  EXPECT_EQ(y0->Level, 1);
  // The second tick ends the 2 periods of H: one cycle more with X0 low,
  // then X0 high again.
  events(1);
  EXPECT_EQ(debug->RunTime().CycleCount(), 3);
  EXPECT_TRUE(bit("X0"));
  EXPECT_FALSE(bit("Y0"));
  EXPECT_EQ(y0->Level, 0);
  events(1);
  EXPECT_EQ(debug->RunTime().CycleCount(), 4);
  EXPECT_TRUE(bit("Y0"));
  events(1);
  EXPECT_EQ(debug->RunTime().CycleCount(), 6);
  EXPECT_FALSE(bit("Y0"));
  timers->btHaltClick();
}

TEST_F(TimersWindow, AddingAFormulaForASignalThatHasOneReplacesIt)
{
  watch({"X0", "X1"}, {});
  open();
  inFormulaDialog([](TfmFormuls& d) {
    addFormula(d, QStringLiteral("X0"), QStringLiteral("3H2L"));
    addFormula(d, QStringLiteral("X1"), QStringLiteral("1H1L"));
    addFormula(d, QStringLiteral("X0"), QStringLiteral("5L1H"));
    EXPECT_EQ(d.ListBox1->count(), 2);
    EXPECT_EQ(d.ListBox1->item(0)->text(), QStringLiteral("X0 - 5L1H"));
    // Choosing a line takes its signal and text into the fields.
    d.ListBox1->setCurrentRow(1);
    QTest::mouseClick(d.ListBox1->viewport(), Qt::LeftButton, Qt::NoModifier,
                      d.ListBox1->visualItemRect(d.ListBox1->item(1)).center());
    EXPECT_EQ(d.ComboBoxSignal->currentText(), QStringLiteral("X1"));
    EXPECT_EQ(d.ComboBoxFormula->currentText(), QStringLiteral("1H1L"));
    d.ComboBoxSignal->setCurrentIndex(0);
    EXPECT_TRUE(d.ComboBoxFormula->currentText().isEmpty());
  });
  ASSERT_EQ(timers->Formulas().Count(), 2);
  EXPECT_EQ(timers->Formulas()[0].SignalName, QStringLiteral("X0"));
  EXPECT_EQ(timers->Formulas()[0].Text, QStringLiteral("5L1H"));
  EXPECT_EQ(in(QStringLiteral("X0"))->Level, 0);
  EXPECT_EQ(timers->Formulas()[1].Text, QStringLiteral("1H1L"));
  // Closing empties the dialog.
  EXPECT_EQ(formuls->ListBox1->count(), 0);
  EXPECT_TRUE(formuls->OfferedSignals().isEmpty());
}

TEST_F(TimersWindow, DeletingTheSecondOfThreeFormulasLeavesTheThirdDrivingItsOwnInput)
{
  watch({"X0", "X1", "X2"}, {});
  open();
  inFormulaDialog([](TfmFormuls& d) {
    addFormula(d, QStringLiteral("X0"), QStringLiteral("1H9L"));
    addFormula(d, QStringLiteral("X1"), QStringLiteral("2H9L"));
    addFormula(d, QStringLiteral("X2"), QStringLiteral("1L1H"));
    QTest::mouseClick(d.btDeleteFormula, Qt::LeftButton);
    d.ListBox1->setCurrentRow(1);
    QTest::mouseClick(d.btDeleteFormula, Qt::LeftButton);
    ASSERT_EQ(d.ListBox1->count(), 2);
    EXPECT_EQ(d.ListBox1->item(1)->text(), QStringLiteral("X2 - 1L1H"));
  });
  EXPECT_EQ(ui.texts(), QStringList({"Для удаления \n выберите формулу в списке справа  >> "}));
  ASSERT_EQ(timers->Formulas().Count(), 2);
  EXPECT_EQ(timers->Formulas()[1].SignalName, QStringLiteral("X2"));
  EXPECT_EQ(timers->Formulas()[1].SegmentCount, 2);
  clickName(in(QStringLiteral("X1")));  // low after its formula went high: back to low by hand
  const int x1 = in(QStringLiteral("X1"))->Level;
  QString x2;
  for (int i = 0; i < 4; ++i) {
    step();
    x2 += in(QStringLiteral("X2"))->Level ? u'1' : u'0';
    EXPECT_EQ(in(QStringLiteral("X1"))->Level, x1);
  }
  EXPECT_EQ(x2, QStringLiteral("1010"));
}

TEST_F(TimersWindow, TheFormulaDialogShowsAndHidesItsListAndOpensTheHelp)
{
  struct Frame final : DebuggerFrameLink {
    int helps = 0;
    void ShowHelp() override { ++helps; }
  } frame;
  SetDebuggerFrameLink(&frame);
  watch({"X0"}, {});
  open();
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    inFormulaDialog([](TfmFormuls& d) {
      EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
      EXPECT_EQ(d.width(), 600);
      EXPECT_TRUE(d.ListBox1->isVisible());
      EXPECT_EQ(d.Button3->text(), QStringLiteral("Просмотр  <<"));
      QTest::mouseClick(d.Button3, Qt::LeftButton);
      EXPECT_EQ(d.width(), 315);
      EXPECT_FALSE(d.ListBox1->isVisible());
      EXPECT_EQ(d.Button3->text(), QStringLiteral("Просмотр  >>"));
      EXPECT_EQ(d.JvSpinEditTime->minimum(), 1);
      EXPECT_EQ(d.JvSpinEditTime->maximum(), 1000);
      EXPECT_EQ(d.BitBtn3->toolTip(), QStringLiteral("Добавить формулу"));
      EXPECT_EQ(d.BitBtn3->statusTip(), QStringLiteral("Добавить формулу к выбранному сигналу"));
      QTest::keyClick(d.ComboBoxFormula, Qt::Key_F1);
      QTest::mouseClick(d.btHelp, Qt::LeftButton);
    });
  }
  EXPECT_EQ(frame.helps, 4);
  SetDebuggerFrameLink(nullptr);
}

TEST_F(TimersWindow, AFormulaIsRefusedWithAMessageThatSaysWhy)
{
  watch({"X0"}, {});
  open();
  const struct {
    const char* signal;
    const char* text;
    const char* left;  // in the formula field afterwards
    const char* message;
  } cases[] = {
      {"", "3H2L", "3H2L", "Выберите сигнал из списка входных сигналов."},
      {"X9", "3H2L", "3H2L", "Выберите сигнал из списка входных сигналов."},
      {"X0", "0H0L", "0H0L", "Все отрезки формулы нулевой длины: задайте хотя бы один отрезок длиной от 1 периода."},
      {"X0", "H2L", "",
       "Формула состоит из отрезков: число периодов таймера и буква H (уровень 1) или L (уровень 0), например 3H2L."},
      {"X0", "3H2xL", "3H",
       "Перед буквой H или L допустимы только цифры.\nФормула обрезана после последнего правильного отрезка."},
      {"X0", "3H2L5", "3H2L",
       "После числа в конце формулы нет буквы H или L.\nФормула обрезана после последнего правильного отрезка."},
      {"X0", "3H2L5x", "3H2L",
       "Перед буквой H или L допустимы только цифры.\nФормула обрезана после последнего правильного отрезка."},
      {"X0", "3H5000000000L", "3H",
       "Отрезок формулы не может быть длиннее 2147483647 периодов.\nФормула обрезана после последнего правильного "
       "отрезка."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ui.messages.clear();
    inFormulaDialog([&c](TfmFormuls& d) {
      d.ComboBoxSignal->setEditText(QString::fromUtf8(c.signal));
      d.ComboBoxFormula->setEditText(QLatin1String(c.text));
      QTest::mouseClick(d.BitBtn3, Qt::LeftButton);
      EXPECT_EQ(d.ComboBoxFormula->currentText(), QLatin1String(c.left));
      EXPECT_EQ(d.ListBox1->count(), 0);
    });
    EXPECT_EQ(ui.lastText(), QString::fromUtf8(c.message));
    EXPECT_EQ(timers->Formulas().Count(), 0);
  }
}

TEST_F(TimersWindow, FormulasFollowTheirSignalsPastThirtyInputsAndThroughAReload)
{
  // From the debugger, which offers all its 40 inputs: formulas on X39
  // down to X10; a 31st is refused.
  watch(names("X", 0, kInputs), {});
  ShowDebugger();
  ASSERT_TRUE(debug->cbRealTime->isChecked());
  QTest::mouseClick(debug->cbRealTime, Qt::LeftButton, Qt::NoModifier, QPoint(5, debug->cbRealTime->height() / 2));
  ASSERT_FALSE(debug->BitBtnFormula->isHidden());
  ui.dialogs.push_back([](QDialog& d) {
    auto& dialog = static_cast<TfmFormuls&>(d);
    EXPECT_EQ(dialog.OfferedSignals().size(), kInputs);
    for (int i = 39; i >= 9; --i) addFormula(dialog, QStringLiteral("X%1").arg(i), QStringLiteral("1H1L"));
    dialog.reject();
  });
  QTest::mouseClick(debug->BitBtnFormula, Qt::LeftButton);
  EXPECT_EQ(ui.texts(), QStringList({"Формулы можно задать не более чем для 30 сигналов."}));
  ASSERT_EQ(timers->Formulas().Count(), 30);
  EXPECT_EQ(timers->Formulas().IndexOf(QStringLiteral("X9")), -1);
  // X39 lies past the 30 rows; its formula drives it in the debugger.
  EXPECT_TRUE(checked(debug->in_signal, QStringLiteral("X39")));
  EXPECT_TRUE(debug->RunTime().GetBit(4, 7));
  debug->btRetryClick();
  debug->Timer.stop();
  debug->TimerTimer();  // the first event ticks: the formulas advance
  EXPECT_FALSE(checked(debug->in_signal, QStringLiteral("X39")));
  EXPECT_FALSE(debug->RunTime().GetBit(4, 7));
  debug->btHaltClick();
  debug->btCloseClick();

  // "Обнулить" with a ticked input past the rows.
  open();
  ASSERT_EQ(in(QStringLiteral("X39")), nullptr);
  debug->in_signal->findItems(QStringLiteral("X39"), Qt::MatchExactly).value(0)->setCheckState(Qt::Checked);
  clickToolbar(timers->ToolbarButton976);
  EXPECT_FALSE(checked(debug->in_signal, QStringLiteral("X39")));
  toScheme();

  // A reload whose data file lacks X2: the rows after it move up; X10's
  // formula finds X10's row and drives no other input.
  ASSERT_TRUE(testsupport::writeFile(dataFile, program(20, false)));
  SetDebugDataFile(dataFile, QString(), true);
  open();
  TInGr* x10 = in(QStringLiteral("X10"));
  ASSERT_NE(x10, nullptr);
  EXPECT_EQ(timers->InputRow(9), x10);
  EXPECT_EQ(timers->Formulas()[timers->Formulas().IndexOf(QStringLiteral("X10"))].InputRow, 9);
  QString seen10, seen9;
  for (int i = 0; i < 2; ++i) {
    step();
    seen10 += x10->Level ? u'1' : u'0';
    seen9 += in(QStringLiteral("X9"))->Level ? u'1' : u'0';
    EXPECT_EQ(checked(debug->in_signal, QStringLiteral("X10")), x10->Level == 1);
  }
  EXPECT_TRUE(seen10 == QStringLiteral("10") || seen10 == QStringLiteral("01")) << seen10.toStdString();
  EXPECT_EQ(seen9, QStringLiteral("00"));
}

}  // namespace
