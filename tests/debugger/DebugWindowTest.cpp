// The debugger window through its widgets and the debugger services: forced
// inputs, steps, timer events, the watch list and its ".dblist" files.
#include "platform/ClampSpinBox.h"
#include "support/RealDialogs.h"
#include "DebugFileBuilder.h"
#include "debugger/DebugServices.h"
#include "debugger/DebugWatchList.h"
#include "debugger/fmDebug.h"
#include "debugger/fmIO.h"
#include "debugger/fmMTValue.h"
#include "debugger/QVAC.h"
#include "debugger/SignalTables.h"
#include "drivers/DriversServices.h"
#include "platform/BusyGuard.h"
#include "platform/Cp1251.h"
#include "platform/ScriptedUi.h"
#include "scheme/SchemeDebugServices.h"
#include "support/SpinValue.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace DebugData;

namespace {

// Inputs X1 X2 in an input region (bytes 0-1), the internal V1 that no
// region holds (a forced input), outputs Y1 Y2 Y3 in an output region
// (bytes 16-17); Y1 is a message signal.
constexpr quint16 X1 = makeOperand(0, 0);
// Byte 0, bit 1: the second bit of the input region.
constexpr quint16 X2 = makeOperand(0, 1);
// Byte 3072 lies outside both regions, and this is what makes the signal a forced input.
constexpr quint16 V1 = makeOperand(3072, 0);
constexpr quint16 Y1 = makeOperand(16, 0);
constexpr quint16 Y2 = makeOperand(16, 1);
constexpr quint16 Y3 = makeOperand(16, 2);
// No element of program() writes this bit, so as a reset operand it never resets the timer.
constexpr quint16 Never = makeOperand(3073, 0);  // unnamed, always 0

// The order of the elements matters. V1 is read by the first element, written by the second and
// read again by the third, so within one cycle Y1 sees it before the write and Y2 after it.
QByteArray program()
{
  DebugFileBuilder b;
  b.inputRegion(1, 0, 2).outputRegion(2, 16, 2).timers(1);
  b.element(etAnd, {X1, V1}, {Y1});  // Y1 = X1 and V1
  b.element(etAnd, {X2}, {V1});      // writes the forced bit
  b.element(etAnd, {V1}, {Y2});      // reads it after that element
  b.timer(X2, Never, 2, 0, {Y3});    // Y3 held for 2 ticks
  b.signal(X1, "X1", "").signal(X2, "X2", "").signal(V1, "V1", "");
  // The comment has to be in Windows-1251, the encoding of the data file's texts. It alone makes
  // Y1 a message signal; the other comments are empty.
  b.signal(Y1, "Y1", Cp1251::encode(QStringLiteral("Мотор включён"))).signal(Y2, "Y2", "").signal(Y3, "Y3", "");
  return b.build();
}

// The texts come in row order, so comparing them also checks the order of the list.
QStringList texts(const QListWidget* list)
{
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

bool checked(const QListWidget* list, const QString& text)
{
  const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
  // A text that is not in the list gives false, the same as an unticked item.
  return !items.isEmpty() && items.first()->checkState() == Qt::Checked;
}

// Gives each test a window with the services installed and the data file written but not yet
// loaded. Tests that need the program call loadWatched() or load the file themselves.
class DebugWindow : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Both stores belong to the process and would carry signals over from an earlier test.
    SignalTables::Program().Clear();
    DebugWatchList::Program().Clear();
    ASSERT_TRUE(testsupport::writeFile(dataFile, program()));
    form = new TfmDebug;
    fmDebug = form;
    InstallDebuggerServices();
  }
  void TearDown() override
  {
    // The services are removed while the form still exists. Deleting the form must also reset the
    // global pointer, which the next line checks.
    UninstallDebuggerServices();
    delete form;
    EXPECT_EQ(fmDebug, nullptr);
    SignalTables::Program().Clear();
    DebugWatchList::Program().Clear();
  }

  // Loads the program with X1, X2, V1 watched as inputs and Y1, Y2, Y3 as
  // outputs.
  void loadWatched()
  {
    // The names go into the watch list before any program is loaded. Loading then shows those of
    // them that the data file knows.
    AddSignalsToDebugger({"X1", "X2", "V1"}, {"Y1", "Y2", "Y3"});
    SetDebugDataFile(dataFile, QString(), false);
    ASSERT_TRUE(form->IsLoadedFlag());
  }
  void tick(const QString& input, bool on)
  {
    // The lookup fails for a name that is not a watched input. The assertion then ends only this
    // helper, not the test.
    QListWidgetItem* item = form->in_signal->findItems(input, Qt::MatchExactly).value(0);
    ASSERT_NE(item, nullptr) << input.toStdString();
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }

  ScriptedUi ui;
  testsupport::TempDir dir;
  // Initialised from dir, so dir must stay declared above it.
  QString dataFile = dir.file(QStringLiteral("Debuqvca.dat"));
  TfmDebug* form = nullptr;
};

TEST_F(DebugWindow, ServicesLoadTheFileAndRestoreTheWatchList)
{
  loadWatched();
  EXPECT_EQ(texts(form->in_signal), QStringList({"X1", "X2", "V1"}));
  EXPECT_EQ(texts(form->out_signal), QStringList({"Y1", "Y2", "Y3"}));
  // Only the input that no driver region holds is forced.
  ASSERT_EQ(form->RunTime().ForcedInputs.Count(), 1);
  // V1 is the third row of the input list, so its index there is 2.
  EXPECT_EQ(form->RunTime().ForcedInputs[0].Item, 2);
  EXPECT_EQ(form->RunTime().ForcedInputs[0].Byte, 3072);
  EXPECT_EQ(form->MessageList(), QStringList({QStringLiteral("Мотор включён      ( Y1 )")}));
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DebugWindow, ReloadsRebuildTheListsWithoutAddingAnythingTwice)
{
  loadWatched();
  for (int i = 0; i < 3; ++i) {
    // The forced reload rebuilds everything from the stored watch list, and showing the window
    // must not add to it either. After three rounds there are still six names, one forced input
    // and one message.
    SetDebugDataFile(dataFile, QString(), true);
    form->show();
    form->hide();
  }
  EXPECT_EQ(texts(form->in_signal), QStringList({"X1", "X2", "V1"}));
  EXPECT_EQ(texts(form->out_signal), QStringList({"Y1", "Y2", "Y3"}));
  EXPECT_EQ(form->RunTime().ForcedInputs.Count(), 1);
  EXPECT_EQ(form->MessageList().size(), 1);
  EXPECT_EQ(DebugWatchList::Program().Count(), 6);
}

TEST_F(DebugWindow, StepRunsOneCycleWithTheTickedInputs)
{
  loadWatched();
  form->show();
  // Y1 is X1 and V1, so both have to be ticked. Once X1 is unticked the next cycle turns Y1 off
  // and its message disappears.
  tick("X1", true);
  tick("V1", true);
  QTest::mouseClick(form->btStep, Qt::LeftButton);
  EXPECT_EQ(form->RunTime().CycleCount(), 1);
  EXPECT_TRUE(checked(form->out_signal, "Y1"));
  EXPECT_EQ(form->CommentOut->toPlainText(), QStringLiteral("Мотор включён      ( Y1 )"));
  // The text shows the number of cycles so far, times 50 ms.
  EXPECT_EQ(form->CountRun->text(), QStringLiteral("1x50мC"));
  tick("X1", false);
  QTest::mouseClick(form->btStep, Qt::LeftButton);
  EXPECT_FALSE(checked(form->out_signal, "Y1"));
  EXPECT_TRUE(form->CommentOut->toPlainText().isEmpty());
}

TEST_F(DebugWindow, ForcedInputHoldsAgainstAnElementThatWritesIt)
{
  loadWatched();
  tick("V1", true);
  form->btStepClick();
  // The second element writes V1 = X2 = 0; the third still reads it ticked.
  EXPECT_TRUE(checked(form->out_signal, "Y2"));
  // The opposite case: X2 = 1 makes the second element write 1 to V1, but the unticked input holds
  // it at 0, so Y2 goes off. Forcing works for both values.
  tick("V1", false);
  tick("X2", true);
  form->btStepClick();
  EXPECT_FALSE(checked(form->out_signal, "Y2"));
}

TEST_F(DebugWindow, InputOfADriverRegionIsNotForced)
{
  loadWatched();
  tick("X1", true);
  // The bit is cleared behind the window's back. SyncSignals() writes the ticks into the memory
  // again, so X1 reads as on although it is not a forced input.
  form->RunTime().SetBit(0, 0, false);
  form->SyncSignals(0);
  EXPECT_TRUE(form->RunTime().GetBit(0, 0));
  // Byte 0, bit 1 is X2, and its tick has to follow. No watched input lies at byte 5, bit 5, so
  // that call is refused.
  EXPECT_TRUE(form->SetInput(0, 1, true));
  EXPECT_TRUE(checked(form->in_signal, "X2"));
  EXPECT_FALSE(form->SetInput(5, 5, true));
}

TEST_F(DebugWindow, RunStartsThePreciseTimerAndHaltStopsIt)
{
  loadWatched();
  form->show();
  QTest::mouseClick(form->btRetry, Qt::LeftButton);
  EXPECT_TRUE(form->Timer.isActive());
  EXPECT_EQ(form->Timer.interval(), 50);
  EXPECT_EQ(form->Timer.timerType(), Qt::PreciseTimer);
  // The two buttons replace each other: run is hidden while the program runs, halt while it
  // stands.
  EXPECT_TRUE(form->btRetry->isHidden());
  EXPECT_FALSE(form->btHalt->isHidden());
  EXPECT_TRUE(form->IsRunning());
  QTest::mouseClick(form->btHalt, Qt::LeftButton);
  EXPECT_FALSE(form->Timer.isActive());
  EXPECT_FALSE(form->btRetry->isHidden());
  EXPECT_TRUE(form->btHalt->isHidden());
  EXPECT_FALSE(form->IsRunning());
}

TEST_F(DebugWindow, TimerEventsTickByThePeriodOrEveryEventAsThePlc)
{
  // Each event runs a cycle, but it ticks the timers only once in N events, N being the increment
  // divided by 50. With 200, N is 4, so 9 events tick at 1, 5 and 9. With real time on, the
  // increment plays no part.
  struct Case {
    bool realTime;
    int increment;
    int events;
    qint64 ticks;
  } cases[] = {
      {true, 50, 5, 5},      // every event a tick and a cycle
      {false, 200, 9, 3},    // events 1, 5, 9
      {false, 50, 4, 4},     // N = 1
      {false, 1000, 21, 2},  // events 1, 21
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.increment);
    // The forced reload sets the cycle and tick counts back to 0, so each case counts from its own
    // start.
    SetDebugDataFile(dataFile, QString(), true);
    form->btRetryClick();
    form->Timer.stop();  // the events come from the test
    form->TimeIncr->setValue(c.increment);
    form->cbRealTime->setChecked(c.realTime);
    for (int i = 0; i < c.events; ++i) form->TimerTimer();
    EXPECT_EQ(form->RunTime().CycleCount(), c.events);
    EXPECT_EQ(form->RunTime().TickCount(), c.ticks);
    form->btHaltClick();
  }
}

TEST_F(DebugWindow, TimerEventsWaitWhileALongRunIsBusy)
{
  loadWatched();
  form->btRetryClick();
  form->Timer.stop();  // the events come from the test
  {
    // While the guard lives, timer events are dropped and not queued. After two of them the count
    // is still 0, and the first event after the guard is gone makes it 1.
    BusyGuard busy;
    form->TimerTimer();
    form->TimerTimer();
  }
  EXPECT_EQ(form->RunTime().CycleCount(), 0);
  form->TimerTimer();
  EXPECT_EQ(form->RunTime().CycleCount(), 1);
  form->btHaltClick();
}

TEST_F(DebugWindow, TimerHoldsItsOutputForItsPresetInTicks)
{
  loadWatched();
  form->show();
  EXPECT_EQ(form->TimerBase(), 100);  // preset 2 × 50 ms
  // X2 stays ticked for the whole test, so Y3 goes off because its time has run out and not
  // because its start input fell.
  tick("X2", true);
  form->cbRealTime->setChecked(true);
  form->TimerTimer();  // tick, then the cycle starts the timer
  EXPECT_TRUE(checked(form->out_signal, "Y3"));
  // The first tick came before the timer was started and does not count. This event leaves one of
  // the 2 ticks, and the next one uses it up.
  form->TimerTimer();
  EXPECT_TRUE(checked(form->out_signal, "Y3"));
  form->TimerTimer();
  EXPECT_FALSE(checked(form->out_signal, "Y3"));
  EXPECT_EQ(form->TimerTicks->text(), QStringLiteral("3 [1]"));
}

TEST_F(DebugWindow, IncrementTicksOncePerFiftyMilliseconds)
{
  loadWatched();
  // 250 ms are five periods of 50 ms, so one click gives 5 ticks.
  form->TimeIncr->setValue(250);
  QTest::mouseClick(form->btIncrementTimers, Qt::LeftButton);
  EXPECT_EQ(form->RunTime().TickCount(), 5);
}

TEST_F(DebugWindow, DeletingTheSecondOfThreeForcedInputsKeepsTheThirdForced)
{
  DebugFileBuilder b;
  // The file has no regions at all, so all three inputs are forced. They share byte 3072 and
  // differ only in the bit, which gives three table slots in the order A, B, C.
  b.element(etOr, {makeOperand(3072, 0), makeOperand(3072, 1), makeOperand(3072, 2)}, {makeOperand(3073, 0)});
  b.signal(makeOperand(3072, 0), "A").signal(makeOperand(3072, 1), "B").signal(makeOperand(3072, 2), "C");
  ASSERT_TRUE(testsupport::writeFile(dataFile, b.build()));
  AddSignalsToDebugger({"A", "B", "C"}, {});
  SetDebugDataFile(dataFile, QString(), true);
  ASSERT_EQ(form->RunTime().ForcedInputs.Count(), 3);
  // The user picks the line with the mouse, then presses Delete in the list.
  form->show();
  form->activateWindow();
  // The key press below goes to the widget with the focus, so the window has to be active first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  QListWidget* list = form->in_signal;
  testsupport::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(1)).center());
  ASSERT_TRUE(list->hasFocus());
  EXPECT_TRUE(form->DeleteAction1->isEnabled());
  testsupport::keyClick(Qt::Key_Delete);
  EXPECT_EQ(texts(form->in_signal), QStringList({"A", "C"}));
  EXPECT_EQ(DebugWatchList::Program().Lines(), QStringList({"A=0", "C=0"}));
  const ForcedInputTable& forced = form->RunTime().ForcedInputs;
  // Deleting switches slot 1 off but does not close the gap, so C keeps slot 2. Only its row in
  // the list moves up, from 2 to 1, and Item has to follow.
  EXPECT_EQ(forced[1].Active, 0);
  EXPECT_EQ(forced[2].Active, 1);
  EXPECT_EQ(forced[2].Item, 1);
  // Shows that slot 2 is still served after the deletion: the tick of C must reach bit 2 of the
  // memory.
  tick("C", true);
  form->btStepClick();
  EXPECT_TRUE(form->RunTime().GetBit(3072, 2));
  EXPECT_FALSE(form->DeleteAction1->isEnabled());
}

TEST_F(DebugWindow, RefreshClearsTheMemoryAndUntickesTheInputs)
{
  loadWatched();
  tick("X1", true);
  tick("V1", true);
  form->btStepClick();
  ASSERT_TRUE(checked(form->out_signal, "Y1"));
  // The ticks have to be cleared together with the memory. Otherwise the next step would bring the
  // old inputs back.
  QTest::mouseClick(form->Button1, Qt::LeftButton);
  EXPECT_FALSE(checked(form->in_signal, "X1"));
  EXPECT_FALSE(checked(form->in_signal, "V1"));
  EXPECT_FALSE(checked(form->out_signal, "Y1"));
  // The forced input keeps its own copy of the tick, so the entry of V1 is checked as well as its
  // list item.
  EXPECT_FALSE(form->RunTime().ForcedInputs[0].Checked);
}

TEST_F(DebugWindow, ShowingTicksTheTimerAsThePlcEachTime)
{
  // A long-lived form: opened twice, it starts from its own state each time.
  EXPECT_FALSE(form->cbRealTime->isChecked());
  loadWatched();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // Unticked before each opening, so that the tick seen below can only come from ShowDebugger().
    form->cbRealTime->setChecked(false);
    ShowDebugger();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->cbRealTime->isChecked());
    EXPECT_EQ(form->in_signal->count(), 3);
    QTest::mouseClick(form->btClose, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
  }
}

TEST_F(DebugWindow, LosingTheActivationHaltsAndHides)
{
  loadWatched();
  ShowDebugger();
  // The window must be the active one before it can lose the activation to the other widget.
  QApplication::setActiveWindow(form);
  form->btRetryClick();
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(form->IsRunning());
  // A hidden and halted window counts as inactive for the callers of the service.
  EXPECT_TRUE(IsDebuggerInactive());
}

TEST_F(DebugWindow, TimingDiagramsOpenTheDebuggerWhileThereIsNoSuchWindow)
{
  loadWatched();
  ShowDebugTimers();
  // The call falls back to the debugger window itself, where the button for the diagrams is
  // disabled.
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(form->ButTimers->isEnabled());
  EXPECT_TRUE(form->BitBtnFormula->isHidden());
}

TEST_F(DebugWindow, ExitHaltsARunningDebugger)
{
  loadWatched();
  form->show();
  form->btRetryClick();
  // Closing while running must also stop the timer, or its events would go on running cycles in a
  // hidden window.
  form->btCloseClick();
  EXPECT_FALSE(form->IsRunning());
  EXPECT_FALSE(form->Timer.isActive());
  EXPECT_FALSE(form->isVisible());
}

TEST_F(DebugWindow, SaveAndLoadTheWatchListAsADblistFile)
{
  loadWatched();
  // The name is given without a suffix, and the file is expected with ".dblist" appended.
  const QString saved = dir.file(QStringLiteral("Отладка"));
  ui.fileNames.push_back(saved);
  QTest::mouseClick(form->ButtonSaveDbList, Qt::LeftButton);
  EXPECT_EQ(testsupport::readFile(saved + QStringLiteral(".dblist")),
            QByteArray("X1=0\r\nX2=0\r\nV1=0\r\nY1=1\r\nY2=1\r\nY3=1\r\n"));

  // Everything is emptied first, so the lists and the forced input checked below can only come
  // from the loaded file.
  ClearDebugSignals();
  EXPECT_EQ(form->in_signal->count(), 0);
  EXPECT_EQ(form->RunTime().ForcedInputs.Count(), 0);
  const QString list = dir.file(QStringLiteral("пара.dblist"));
  ASSERT_TRUE(testsupport::writeFile(list, "V1=0\r\nY1=1\r\n"));
  ui.fileNames.push_back(list);
  QTest::mouseClick(form->ButtonLoadDbList, Qt::LeftButton);
  EXPECT_EQ(texts(form->in_signal), QStringList({"V1"}));
  EXPECT_EQ(texts(form->out_signal), QStringList({"Y1"}));
  EXPECT_EQ(form->RunTime().ForcedInputs.Count(), 1);
  EXPECT_EQ(DebugWatchList::Program().Lines(), QStringList({"V1=0", "Y1=1"}));
  EXPECT_TRUE(ui.messages.empty());
  // One title for each dialog, in the order of use, which also shows that no further dialog was
  // opened.
  EXPECT_EQ(ui.dialogTitles, QStringList({QStringLiteral("Сохранить список отладочных сигналов."),
                                          QStringLiteral("Загрузить список отладочных сигналов.")}));
}

TEST_F(DebugWindow, SavingAnEmptyWatchListWritesNothing)
{
  // No program is loaded and nothing is watched. The message must come before any file dialog, so
  // no file name is scripted.
  QTest::mouseClick(form->ButtonSaveDbList, Qt::LeftButton);
  EXPECT_EQ(ui.lastText(), QStringLiteral("Список сигналов пуст!"));
  EXPECT_TRUE(ui.dialogTitles.isEmpty());
  EXPECT_TRUE(QDir(dir.path()).entryList({"*.dblist"}).isEmpty());
}

// Names the loaded data file lacks stay in the stored list, unseen, for a
// data file that has them; the saved file holds what the lists show.
TEST_F(DebugWindow, TheSavedWatchListLeavesOutTheNamesTheListsDoNotShow)
{
  // Added before the six known names, so the stored list holds 2 + 6 = 8 entries, while the window
  // shows six.
  AddSignalsToDebugger({"NOPE"}, {"GONE"});
  loadWatched();
  ASSERT_EQ(DebugWatchList::Program().Count(), 8);
  const QString saved = dir.file(QStringLiteral("Отладка.dblist"));
  ui.fileNames.push_back(saved);
  form->ButtonSaveDbListClick();
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
  EXPECT_EQ(testsupport::readFile(saved), QByteArray("X1=0\r\nX2=0\r\nV1=0\r\nY1=1\r\nY2=1\r\nY3=1\r\n"));
  // Saving leaves the stored list alone: the two unseen names are still in it.
  EXPECT_EQ(DebugWatchList::Program().Count(), 8);

  // With none of its names shown, the list the user sees is empty.
  ClearDebugSignals();
  AddSignalsToDebugger({"NOPE"}, {"GONE"});
  ASSERT_EQ(form->in_signal->count() + form->out_signal->count(), 0);
  // The dialog of the first save is forgotten here, so that the check below covers only the second
  // save.
  ui.dialogTitles.clear();
  form->ButtonSaveDbListClick();
  EXPECT_EQ(ui.lastText(), QStringLiteral("Список сигналов пуст!"));
  EXPECT_TRUE(ui.dialogTitles.isEmpty());
  EXPECT_EQ(DebugWatchList::Program().Count(), 2);
}

TEST_F(DebugWindow, AFailedSaveSaysWhy)
{
  loadWatched();
  // The folder in this path does not exist, so the file cannot be created.
  const QString path = dir.file(QStringLiteral("нет папки/Отладка.dblist"));
  ui.fileNames.push_back(path);
  form->ButtonSaveDbListClick();
  ASSERT_EQ(ui.messages.size(), 1u);
  // Only the beginning is compared, because the reason that follows the path is not fixed by the
  // test.
  EXPECT_TRUE(ui.lastText().startsWith(QStringLiteral("Не удалось сохранить файл ") + path));
  EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(DebugWindow, ADblistThatCannotBeUsedLeavesTheListsAsTheyWere)
{
  // In the first case X1 is known, yet nothing of the file may be taken over. An empty message
  // means that only the number of messages is checked, not the text.
  struct Case {
    const char* name;
    QByteArray bytes;
    QString message;
  } cases[] = {
      {"unknown names", "X1=0\r\nNOPE=1\r\nGONE=0\r\n", QStringLiteral("Не найдены сигналы в проекте:\nNOPE\nGONE\n")},
      {"not a list", QByteArray("\x01\x02garbage\0bytes", 16), QString()},
      {"bad direction", "X1=7\r\n", QString()},
  };
  loadWatched();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.file(QStringLiteral("bad.dblist"));
    ASSERT_TRUE(testsupport::writeFile(path, c.bytes));
    // Cleared for each case, so that the count of exactly one message below holds for this file
    // alone.
    ui.messages.clear();
    ui.fileNames.push_back(path);
    form->ButtonLoadDbListClick();
    ASSERT_EQ(ui.messages.size(), 1u);
    if (!c.message.isEmpty()) {
      EXPECT_EQ(ui.lastText(), c.message);
    }
    // The six names from loadWatched() must survive each refused file, in both lists and in the
    // store.
    EXPECT_EQ(form->in_signal->count(), 3);
    EXPECT_EQ(form->out_signal->count(), 3);
    EXPECT_EQ(DebugWatchList::Program().Count(), 6);
  }
}

TEST_F(DebugWindow, SameFileWithoutForceKeepsTheRunTimeAndForceReloadsIt)
{
  loadWatched();
  tick("X2", true);
  form->cbRealTime->setChecked(true);
  // This step leaves traces to look for: a cycle count of 1 and a running timer.
  form->btStepClick();  // starts the timer of Y3
  const QVAC* before = &form->RunTime();
  // The path is the loaded one and the load is not forced, so nothing is read again and the cycle
  // count stays. The forced call further down starts a new run with the counts at 0.
  SetDebugDataFile(dataFile, QString(), false);
  EXPECT_EQ(&form->RunTime(), before);
  EXPECT_EQ(form->RunTime().CycleCount(), 1);
  SetDebugDataFile(dataFile, QString(), true);
  EXPECT_EQ(form->RunTime().CycleCount(), 0);
  EXPECT_EQ(form->RunTime().TimerCounter(0), 0);
  EXPECT_EQ(form->in_signal->count(), 3);
}

TEST_F(DebugWindow, MissingOrDamagedFilesLeaveNothingStale)
{
  loadWatched();
  // A missing file is ignored without a message, even when forced: the program loaded before stays
  // in use. This differs from the damaged file below, which replaces it by nothing.
  SetDebugDataFile(dir.file(QStringLiteral("нет.dat")), QString(), true);
  EXPECT_TRUE(form->IsLoadedFlag());
  EXPECT_EQ(form->in_signal->count(), 3);
  EXPECT_TRUE(ui.messages.empty());

  const QString damaged = dir.file(QStringLiteral("damaged.dat"));
  // Only the first 40 bytes are kept, so the file exists but breaks off before its content is
  // complete.
  ASSERT_TRUE(testsupport::writeFile(damaged, program().left(40)));
  SetDebugDataFile(damaged, QString(), false);
  // A file that can be read but not used drops the old program too. The lists, the forced inputs
  // and the messages would otherwise describe a program that is no longer loaded.
  EXPECT_FALSE(form->IsLoadedFlag());
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(form->in_signal->count(), 0);
  EXPECT_EQ(form->RunTime().ForcedInputs.Count(), 0);
  EXPECT_TRUE(form->MessageList().isEmpty());
  // The watch list waits for the next good file.
  EXPECT_EQ(DebugWatchList::Program().Count(), 6);
  // The good file has a different path from the damaged one, so it loads without force, and the
  // lists come back from the stored names.
  SetDebugDataFile(dataFile, QString(), false);
  EXPECT_EQ(form->in_signal->count(), 3);
}

TEST_F(DebugWindow, RunWithNothingLoadedSaysSoAndCloses)
{
  form->show();
  form->btRetryClick();
  EXPECT_EQ(ui.lastText(), QStringLiteral(" Нет файла данных для отладки.\n Запустите трансляцию (Ctrl+F9). "));
  EXPECT_FALSE(form->isVisible());
  // An event that still arrives after the refusal must not run a cycle without a program.
  form->TimerTimer();
  EXPECT_EQ(form->RunTime().CycleCount(), 0);
  form->btHaltClick();
}

TEST_F(DebugWindow, CounterTextsResetOnDoubleClick)
{
  loadWatched();
  form->show();
  form->btStepClick();
  form->btStepClick();
  // Two steps were run, so the 0 below is the effect of the double click on the counter's text.
  testsupport::mouseDoubleClick(form->CountRun);
  EXPECT_EQ(form->RunTime().CycleCount(), 0);
  testsupport::mouseDoubleClick(form->TimerTicks);
  EXPECT_EQ(form->RunTime().TickCount(), 0);
  testsupport::mouseDoubleClick(form->LabelInputs);
  // Shows the forced input table: one entry, slot 0, which belongs to row 2 (V1) and is active.
  EXPECT_EQ(ui.lastText(), QStringLiteral("All CountIV=1\ni=0 idn=2 Act=1\n"));
  testsupport::mouseDoubleClick(form->LabelTimer);
  EXPECT_EQ(ui.lastText(), QStringLiteral("Timer interval=50 MinTimerValue=50 checkMTV=0"));
}

TEST(DebugServices, AddDebugSignalKeepsTheFirstLineOfAName)
{
  DebugWatchList::Program().Clear();
  AddDebugSignal(QStringLiteral("Sig"), 0);
  // The same name in another case with the other direction. The first line stays as it was,
  // direction included.
  AddDebugSignal(QStringLiteral("SIG"), 1);
  EXPECT_EQ(DebugWatchList::Program().Lines(), QStringList({"Sig=0"}));
  ClearDebugSignals();
  EXPECT_TRUE(DebugWatchList::Program().IsEmpty());
}

TEST(DebugServices, LowerSubsystemsReachTheDebuggerThroughTheirInterfaces)
{
  DebugWatchList::Program().Clear();
  // Both interfaces are null until they are installed, and are expected to be null again after the
  // removal at the end.
  EXPECT_EQ(DriversDebugServices(), nullptr);
  InstallDebuggerServices();
  ASSERT_NE(DriversDebugServices(), nullptr);
  ASSERT_NE(SchemeDebugServices(), nullptr);
  // One call through each interface. Both end in the same watch list, where the first argument
  // list gives direction 0 and the second direction 1.
  DriversDebugServices()->AddDebugSignal(QStringLiteral("D1"), 1);
  SchemeDebugServices()->AddSignalsToDebugger({"I1"}, {"O1"});
  EXPECT_EQ(DebugWatchList::Program().Lines(), QStringList({"D1=1", "I1=0", "O1=1"}));
  EXPECT_TRUE(SchemeDebugServices()->IsDebuggerInactive());

  ScriptedUi ui;
  TfmIO io;
  fmIO = &io;
  // The answer is queued before the question is asked, because AskInternalSignalDirection()
  // returns only after the dialog has been closed.
  ui.dialogs.push_back([](QDialog& d) {
    auto& io = static_cast<TfmIO&>(d);
    // On the item's text, where a user clicks a radio button.
    QAbstractButton* output = io.rgIOButtons->button(1);
    testsupport::mouseClick(output, Qt::LeftButton, Qt::NoModifier, QPoint(output->height() / 2, output->height() / 2));
    EXPECT_TRUE(output->isChecked());
    testsupport::mouseClick(io.OKBtn);
  });
  // The result is the index of the chosen button, and the signal's name becomes the title of the
  // dialog.
  EXPECT_EQ(SchemeDebugServices()->AskInternalSignalDirection(QStringLiteral("K1")), 1);
  EXPECT_EQ(io.windowTitle(), QStringLiteral("K1"));
  // The choice stays for the next question, answered with OK alone.
  ui.dialogs.push_back(testsupport::closedByButton("OKBtn", [](QDialog& d) {
    EXPECT_TRUE(static_cast<TfmIO&>(d).rgIOButtons->button(1)->isChecked());
  }));
  // Both questions use the same dialog object, so button 1 is still checked from the first one.
  EXPECT_EQ(SchemeDebugServices()->AskInternalSignalDirection(QStringLiteral("K2")), 1);
  UninstallDebuggerServices();
  EXPECT_EQ(DriversDebugServices(), nullptr);
  EXPECT_EQ(SchemeDebugServices(), nullptr);
  // The dialog is not owned by the services: removing them leaves the pointer as it was.
  EXPECT_EQ(fmIO, &io);
  DebugWatchList::Program().Clear();
}

TEST(DebugServices, NoCaseTableWithoutALoadedProgram)
{
  // Filled with 7 so that any write shows up. A refused call must leave both the size and the
  // values of the table alone.
  std::vector<quint32> table(3, 7);
  EXPECT_FALSE(BuildCaseTable(QString(), QString(), 1, table));
  EXPECT_EQ(table, std::vector<quint32>(3, 7));
}

TEST(DebugDialogs, InternalSignalDialogOffersInputFirstAndClosesOnlyThroughOk)
{
  TfmIO io;
  EXPECT_EQ(io.rgIO->title(), QStringLiteral("Добавить внутренний сигнал как:"));
  // Index 0 is the input button, so a plain OK on a new dialog adds the signal as an input.
  EXPECT_EQ(io.ItemIndex(), 0);
  EXPECT_EQ(io.rgIOButtons->button(0)->text(), QStringLiteral("входной"));
  EXPECT_EQ(io.rgIOButtons->button(1)->text(), QStringLiteral("выходной"));
  io.show();
  // Escape normally rejects a dialog. Here it must do nothing, because the caller needs one of the
  // two directions as an answer.
  QTest::keyClick(&io, Qt::Key_Escape);
  EXPECT_TRUE(io.isVisible());
  QTest::mouseClick(io.OKBtn, Qt::LeftButton);
  EXPECT_FALSE(io.isVisible());
  EXPECT_EQ(io.result(), QDialog::Accepted);
}

TEST(DebugDialogs, TimerPeriodSetsTheDebuggersTimerBase)
{
  TfmDebug debug;
  // The dialog is given no debugger, so the form whose timer base is to change is set through the
  // global pointer.
  fmDebug = &debug;
  TfmMTValue dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Период таймера в отладке"));
  EXPECT_EQ(testsupport::spinValue(dialog.Val), 100);
  // The range starts at 50 ms and moves in steps of 50, the length of one tick.
  EXPECT_EQ(dialog.Val->minimum(), 50);
  EXPECT_EQ(dialog.Val->maximum(), 10000);
  EXPECT_EQ(dialog.Val->singleStep(), 50);
  EXPECT_TRUE(dialog.ButtonExit->isHidden());
  ScriptedUi ui;
  ui.dialogs.push_back([](QDialog& d) {
    auto& mt = static_cast<TfmMTValue&>(d);
    // 350 differs from the initial 100, so the timer base checked at the end can only come from
    // this answer.
    mt.Val->setValue(350);
    testsupport::mouseClick(mt.ButtonYes);
  });
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(debug.TimerBase(), 350);
}

}  // namespace
