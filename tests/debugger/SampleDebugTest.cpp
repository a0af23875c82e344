// The sample project through the whole chain: translated by the test tool
// with the conversion modules beside it, its debug data file run in the
// run-time, by `vktool run` and in the debugger window. The window's
// picture for the documentation is written when run by hand:
//   VELKATOR_SCREENSHOTS=<folder> xvfb-run -a -s "-screen 0 1400x900x24" tests_debugger
//     --gtest_also_run_disabled_tests --gtest_filter='SampleDebug.*Screenshot*'
#include "debugger/DebugServices.h"
#include "debugger/DebugWatchList.h"
#include "debugger/QVAC.h"
#include "debugger/SignalTables.h"
#include "debugger/fmDebug.h"
#include "fsm/fsmScheme.h"
#include "platform/ClampSpinBox.h"
#include "platform/ScriptedUi.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPixmap>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

using Output = testsupport::ProcessOutput;

Output vktool(const QStringList& args)
{
  return testsupport::runProcess(QStringLiteral(VKTOOL_PATH), args, 120000);
}

struct Bit {
  int byte = -1;
  int bit = 0;
  QString text() const { return QStringLiteral("%1.%2").arg(byte).arg(bit); }
};

// One translation of a copy of the sample for the whole suite: the data
// file does not change between the tests.
class SampleDebug : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    s_dir = new testsupport::TempDir;
    ASSERT_NO_FATAL_FAILURE(testsupport::copySampleProject(s_dir->path()));
    const Output r = vktool({QStringLiteral("translate"), s_dir->file(QStringLiteral("sample.qvp"))});
    s_log = r.out + r.err;
    s_exit = r.exitCode;
  }
  static void TearDownTestSuite()
  {
    delete s_dir;
    s_dir = nullptr;
  }
  void SetUp() override
  {
    ASSERT_EQ(s_exit, 0) << s_log.toStdString();
    qvac.SetSignalTables(&tables);
    qvac.DataFileName = data();
    ASSERT_EQ(qvac.Load(), QVAC::lrLoaded) << qvac.LoadError().toStdString();
  }

  static QString data() { return s_dir->file(QStringLiteral("Debuqvca.dat")); }
  Bit at(const char* name) const
  {
    const int index = tables.IndexOfName(QLatin1String(name));
    EXPECT_GE(index, 0) << name;
    if (index < 0)
      return {};
    return {tables.Signals[index].Byte, tables.Signals[index].Bit};
  }
  void set(const char* name, bool value)
  {
    const Bit b = at(name);
    qvac.SetBit(b.byte, b.bit, value);
  }
  bool get(const char* name) const
  {
    const Bit b = at(name);
    return qvac.GetBit(b.byte, b.bit);
  }

  static testsupport::TempDir* s_dir;
  static QString s_log;
  static int s_exit;
  ScriptedUi ui;
  SignalTables tables;
  QVAC qvac;
};

testsupport::TempDir* SampleDebug::s_dir = nullptr;
QString SampleDebug::s_log;
int SampleDebug::s_exit = -1;

TEST_F(SampleDebug, TheTranslationNamesEverySignalOfTheDriversTable)
{
  EXPECT_TRUE(s_log.contains(QStringLiteral("Tрансляция Ок"))) << s_log.toStdString();
  for (const char* name : {"X0", "X1", "X2", "X3", "X4", "X7", "Y0", "Y1", "Y2", "Y3", "Y4", "C_START", "C_DONE"}) {
    SCOPED_TRACE(name);
    EXPECT_GE(at(name).byte, 0);
  }
  EXPECT_GT(qvac.ElementCount(), 20);
  // The drivers' regions hold their bits; the connectors lie above them.
  EXPECT_EQ(qvac.InputRegionCount(), 1);
  EXPECT_EQ(qvac.OutputRegionCount(), 1);
  EXPECT_GE(at("C_START").byte, 3072);
}

TEST_F(SampleDebug, TheGatesFollowTheirInputsCycleByCycle)
{
  for (int x = 0; x < 4; ++x) {
    const bool x1 = x & 1, x2 = x & 2;
    SCOPED_TRACE(x);
    set("X1", x1);
    set("X2", x2);
    qvac.RunCycle();
    EXPECT_EQ(get("Y0"), x1);       // OR1
    EXPECT_EQ(get("Y1"), x1 != x2);  // XOR1
  }
  set("X0", true);
  qvac.RunCycle();
  EXPECT_TRUE(get("C_START"));  // AND1, into the connector the other schemes read
}

TEST_F(SampleDebug, TheTriggerHoldsAndTheTimerRunsOutOnTicks)
{
  set("X3", true);
  set("X4", true);
  qvac.RunCycle();
  EXPECT_TRUE(get("Y2"));
  EXPECT_TRUE(get("Y3"));
  set("X3", false);
  qvac.RunCycle();
  EXPECT_TRUE(get("Y2"));  // RS1 holds
  int ticks = 0;
  while (get("Y3") && ticks < 1000) {
    qvac.TimerTick();
    qvac.RunCycle();
    ++ticks;
  }
  EXPECT_EQ(ticks, 2);  // T1's preset
  EXPECT_FALSE(get("Y3"));
  set("X5", true);
  qvac.RunCycle();
  EXPECT_FALSE(get("Y2"));  // reset
}

TEST_F(SampleDebug, VktoolRunPrintsTheWatchedBitsOfEachCycle)
{
  // X4 forced on starts T1; Y3 falls when the timer has run out.
  const Bit x1 = at("X1"), y0 = at("Y0"), x4 = at("X4"), y3 = at("Y3");
  set("X4", true);
  int expectedOn = 0;
  qvac.RunCycle();
  while (get("Y3") && expectedOn < 1000) {
    qvac.TimerTick();
    qvac.RunCycle();
    ++expectedOn;
  }
  const int cycles = expectedOn + 3;
  const Output r = vktool({QStringLiteral("run"), data(), QStringLiteral("--cycles"), QString::number(cycles),
                           QStringLiteral("--force"), x1.text() + QStringLiteral("=1"), QStringLiteral("--force"),
                           x4.text() + QStringLiteral("=1"), QStringLiteral("--watch"), y0.text(),
                           QStringLiteral("--watch"), y3.text(), QStringLiteral("--watch"), x4.text()});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  QString expected;
  for (int i = 0; i < cycles; ++i)
    expected += i < expectedOn ? QStringLiteral("111\n") : QStringLiteral("101\n");
  EXPECT_EQ(r.out, expected);
  EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
}

// The state machine of the sample (inputs X6, X7; outputs Y8, Y9) runs in
// the run-time as its own document simulates it: one step per cycle.
TEST_F(SampleDebug, TheStateMachineRunsAsItsDocumentSimulates)
{
  TFSMScheme machine;
  machine.SetFileName(s_dir->file(QStringLiteral("Автомат.fsm")));
  ASSERT_EQ(machine.LoadFromFile(), TFSMScheme::LoadResult::Loaded);
  ASSERT_TRUE(machine.IsValid());
  // Each step: X7 then X6, as the machine's patterns read them.
  const QStringList sequences[] = {
      {"00", "01", "01", "10", "00", "00"},
      {"11", "11", "11", "00", "00"},
      {"01", "00", "10", "01", "10", "00", "01"},
      {"10", "10", "00"},
  };
  for (const QStringList& steps : sequences) {
    SCOPED_TRACE(steps.join(',').toStdString());
    ASSERT_EQ(qvac.Load(), QVAC::lrLoaded);
    machine.StopSimulation();
    for (const QString& in : steps) {
      set("X7", in[0] == u'1');
      set("X6", in[1] == u'1');
      qvac.RunCycle();
      machine.SetSimulationInputs(in);
      machine.SimulationStep();
      const QString out = machine.GetSimulationOutputs();
      ASSERT_EQ(out.size(), 2);
      EXPECT_EQ(get("Y8"), out[1] == u'1') << in.toStdString();
      EXPECT_EQ(get("Y9"), out[0] == u'1') << in.toStdString();
    }
  }

  // The test tool runs the same: the inputs held for every cycle.
  for (const QString in : {"00", "01", "11", "10"}) {
    SCOPED_TRACE(in.toStdString());
    machine.StopSimulation();
    QString expected;
    for (int cycle = 0; cycle < 4; ++cycle) {
      machine.SetSimulationInputs(in);
      machine.SimulationStep();
      const QString out = machine.GetSimulationOutputs();
      expected += QString(out[1]) + out[0] + QLatin1Char('\n');
    }
    const Bit x6 = at("X6"), x7 = at("X7"), y8 = at("Y8"), y9 = at("Y9");
    const Output r =
        vktool({QStringLiteral("run"), data(), QStringLiteral("--cycles"), QStringLiteral("4"), QStringLiteral("--force"),
                x7.text() + QLatin1Char('=') + in[0], QStringLiteral("--force"), x6.text() + QLatin1Char('=') + in[1],
                QStringLiteral("--watch"), y8.text(), QStringLiteral("--watch"), y9.text()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, expected);
  }
}

TEST_F(SampleDebug, DISABLED_Screenshot)
{
  const QString folder = qEnvironmentVariable("VELKATOR_SCREENSHOTS");
  ASSERT_FALSE(folder.isEmpty());
  SignalTables::Program().Clear();
  DebugWatchList::Program().Clear();
  TfmDebug form;
  fmDebug = &form;
  AddSignalsToDebugger({"X1", "X3", "X4", "X7", "C_START"}, {"Y0", "Y2", "Y3", "Y4", "C_DONE"});
  SetDebugDataFile(data(), s_dir->file(QStringLiteral("Signal.txt")), true);
  ASSERT_TRUE(form.IsLoadedFlag());
  form.resize(980, 480);
  form.show();
  form.TimeIncr->setValue(200);
  form.btRetryClick();
  const auto tick = [&](const char* name, bool on) {
    QListWidgetItem* item = form.in_signal->findItems(QLatin1String(name), Qt::MatchExactly).value(0);
    ASSERT_NE(item, nullptr) << name;
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  };
  tick("X1", true);
  tick("X3", true);
  tick("C_START", true);
  for (int i = 0; i < 3; ++i)
    form.btStepClick();
  tick("X3", false);
  tick("X4", true);
  form.btStepClick();  // T1 starts: Y3 holds for its preset
  form.out_signal->setCurrentRow(1);
  for (int i = 0; i < 5; ++i)
    QApplication::processEvents();
  const QString path = QDir(folder).filePath(QStringLiteral("debugger.png"));
  EXPECT_TRUE(form.grab().save(path)) << path.toStdString();
  fmDebug = nullptr;
  SignalTables::Program().Clear();
  DebugWatchList::Program().Clear();
}

}  // namespace
