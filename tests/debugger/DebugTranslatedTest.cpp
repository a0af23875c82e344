// The debugger window on a program compiled by the conversion module from
// list files, as a translation leaves them.
#include "../convlib/ConvLibFixture.h"
#include "debugger/DebugServices.h"
#include "debugger/DebugWatchList.h"
#include "debugger/QVAC.h"
#include "debugger/SignalTables.h"
#include "debugger/fmDebug.h"
#include "drivers/DriversInfo.h"
#include "drivers/DriversServices.h"
#include "platform/ScriptedUi.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace convtest;

namespace {

// A drive with start and stop buttons, an alarm input, a guard sensor, a
// running trigger, a lamp held by a timer and a siren.
void machine(Project& p)
{
  // IN0 carries the four inputs and OUT0 the three outputs. _run and _test name no driver, which
  // makes them internal signals.
  p.driverTypes = {QStringLiteral("DI 1"), QStringLiteral("DO 2")};
  p.drivers = {QStringLiteral("IN0 in DI 00001000 16 70000"), QStringLiteral("OUT0 out DO 00002000 8 0")};
  p.signalList = {QStringLiteral("START  IN0 0"), QStringLiteral("STOP   IN0 1"),   QStringLiteral("ALARM  IN0 2"),
                  QStringLiteral("GUARD  IN0 3"), QStringLiteral("MOTOR  OUT0 0"), QStringLiteral("LAMP   OUT0 1"),
                  QStringLiteral("SIREN  OUT0 2"), QStringLiteral("_run"),         QStringLiteral("_test")};
  // Four signals have comments, and these are what the debugger shows as messages. LAMP, STOP and
  // GUARD have none, so they must not appear in the message texts.
  p.comments = {QStringLiteral("0;START;IN0;Пуск привода"), QStringLiteral("2;ALARM;IN0;Авария привода"),
                QStringLiteral("0;MOTOR;OUT0;Мотор включён"), QStringLiteral("2;SIREN;OUT0;Сработала защита")};
  // The trigger that writes _run stands before the element that reads it. MOTOR needs _run on and
  // ALARM off, the true argument inverting the input.
  p.elements = block(QStringLiteral("T1 trigger"), {in(QStringLiteral("START")), in(QStringLiteral("STOP")),
                                                    out(QStringLiteral("_run"))}) +
               block(QStringLiteral("A1 and"), {out(QStringLiteral("MOTOR")), in(QStringLiteral("_run")),
                                                in(QStringLiteral("ALARM"), true)}) +
               block(QStringLiteral("T2 timer 4"), {in(QStringLiteral("START")), in(QStringLiteral("STOP")),
                                                    out(QStringLiteral("LAMP"))}) +
               block(QStringLiteral("O1 or"), {out(QStringLiteral("SIREN")), in(QStringLiteral("ALARM")),
                                               in(QStringLiteral("GUARD")), in(QStringLiteral("_test"))});
}

// Each test gets a freshly generated program and its own window. The signal tables and the watch
// list are shared by the whole process, so they are cleared on both sides of a test.
class TranslatedProgram : public ::testing::Test
{
protected:
  void SetUp() override
  {
    SignalTables::Program().Clear();
    DebugWatchList::Program().Clear();
    machine(project);
    // An assertion that fails here keeps the test body from running, so no test works on a program
    // that did not compile.
    ASSERT_EQ(project.generate(), 0) << project.log().toStdString();
    // The services take no form argument, so the global pointer is set before they are called. The
    // watched names are added first, and loading the data file then fills the lists from them.
    fmDebug = &form;
    AddSignalsToDebugger({"START", "STOP", "ALARM", "GUARD", "_test"}, {"MOTOR", "LAMP", "SIREN", "_run"});
    SetDebugDataFile(project.dataPath(), project.file(QStringLiteral("Signal.txt")), true);
    ASSERT_TRUE(form.IsLoadedFlag());
  }
  void TearDown() override
  {
    // The form is a member and outlives this method, so the global pointer is dropped before the
    // form is destroyed.
    fmDebug = nullptr;
    SignalTables::Program().Clear();
    DebugWatchList::Program().Clear();
  }
  void tick(const char* name, bool on)
  {
    // The name must be among the watched inputs. A failed assertion leaves only this helper, and
    // the calling test goes on.
    QListWidgetItem* item = form.in_signal->findItems(QLatin1String(name), Qt::MatchExactly).value(0);
    ASSERT_NE(item, nullptr) << name;
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
  bool output(const char* name) const
  {
    const QListWidgetItem* item = form.out_signal->findItems(QLatin1String(name), Qt::MatchExactly).value(0);
    // A name that is not listed counts as off, so a check for false does not prove that the signal
    // is in the list.
    return item && item->checkState() == Qt::Checked;
  }
  // Presses START for one timer event, then lets the program run.
  void startTheDrive(int events)
  {
    // Puts the window into its running state. START is on for the first event only, so
    // startTheDrive(3) is one event with the button pressed and two with it released.
    form.btRetryClick();
    form.Timer.stop();  // the events come from the test
    tick("START", true);
    form.TimerTimer();
    tick("START", false);
    for (int i = 1; i < events; ++i)
      form.TimerTimer();
  }

  // Members are destroyed in reverse order: the form goes first, then the project whose files it
  // loaded, then the scripted dialogs.
  ScriptedUi ui;
  Project project;
  TfmDebug form;
};

TEST_F(TranslatedProgram, ListsTheWatchedSignalsByTheirRegions)
{
  form.show();
  EXPECT_EQ(form.in_signal->count(), 5);
  EXPECT_EQ(form.out_signal->count(), 4);
  // The internal input is forced; the inputs of the input driver are not.
  ASSERT_EQ(form.RunTime().ForcedInputs.Count(), 1);
  // Item is the row in the input list: _test was added fifth, so its row is 4.
  EXPECT_EQ(form.RunTime().ForcedInputs[0].Item, 4);
  EXPECT_EQ(form.MessageList().size(), 4);
  // The only timer has a preset of 4 ticks of 50 ms each.
  EXPECT_EQ(form.TimerBase(), 4 * 50);
}

TEST_F(TranslatedProgram, NamesTheDriverRegionsFromTheMasterTable)
{
  TDriversInfo master;
  ASSERT_EQ(master.AddType(QStringLiteral("DI"), 1, false), DriversResult::Ok);
  ASSERT_EQ(master.AddType(QStringLiteral("DO"), 2, false), DriversResult::Ok);
  ASSERT_EQ(master.AddDriver(QStringLiteral("IN0"), QStringLiteral("DI"), 0, 0x1000, 16, 0), DriversResult::Ok);
  ASSERT_EQ(master.AddDriver(QStringLiteral("OUT0"), QStringLiteral("DO"), 1, 0x2000, 8, 0), DriversResult::Ok);
  // The names are taken while the file loads, so the table has to be set before the load. The load
  // must be forced because SetUp already loaded the same path.
  SetMasterDriversInfo(&master);
  SetDebugDataFile(project.dataPath(), QString(), true);
  // The table is a local object, so it is unset before the test ends. The names checked below are
  // read after that, from the signal tables.
  SetMasterDriversInfo(nullptr);
  const QVector<DriversStr>& drivers = SignalTables::Program().Drivers;
  ASSERT_EQ(drivers.size(), 3);
  // The first entry stands for signals without a driver, so the real drivers start at index 1.
  EXPECT_EQ(drivers[0].Name, QStringLiteral("нет драйвера"));
  EXPECT_EQ(drivers[1].Name, QStringLiteral("IN0"));
  EXPECT_EQ(drivers[2].Name, QStringLiteral("OUT0"));
}

TEST_F(TranslatedProgram, RunsTheDriveUntilTheAlarm)
{
  form.show();
  // Each timer event now counts as one tick, so the events below can be counted as timer ticks.
  form.cbRealTime->setChecked(true);
  startTheDrive(3);
  EXPECT_TRUE(output("MOTOR"));
  EXPECT_TRUE(output("_run"));
  EXPECT_TRUE(output("LAMP"));
  EXPECT_TRUE(form.CommentOut->toPlainText().contains(QStringLiteral("Мотор включён      ( MOTOR )")));
  // The timer was started in event 1. These are events 4 to 7, which take it past its 4 ticks even
  // though START was released long before.
  for (int i = 0; i < 4; ++i)
    form.TimerTimer();
  EXPECT_FALSE(output("LAMP"));  // held for its 4 ticks
  tick("ALARM", true);
  form.TimerTimer();
  EXPECT_FALSE(output("MOTOR"));
  EXPECT_TRUE(output("SIREN"));
  // The exact text also shows that the message of MOTOR is gone now that it is off, and that the
  // input's message comes before the output's.
  EXPECT_EQ(form.CommentOut->toPlainText(),
            QStringLiteral("Авария привода      ( ALARM )\nСработала защита      ( SIREN )"));
  form.btHaltClick();
  EXPECT_FALSE(form.Timer.isActive());
}

TEST_F(TranslatedProgram, ForcedInternalInputDrivesTheSiren)
{
  // With the other inputs of the or element off, _test alone decides SIREN. Each step is one
  // cycle, so the output must follow the tick at once in both directions.
  tick("_test", true);
  form.btStepClick();
  EXPECT_TRUE(output("SIREN"));
  tick("_test", false);
  form.btStepClick();
  EXPECT_FALSE(output("SIREN"));
}

}  // namespace
