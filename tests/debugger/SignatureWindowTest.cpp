// The signature window on the debugger window: "Проверить схему" through
// the debugger services and its own button, its lists, its gauge and stop,
// the search buttons, the CASE table and the stored watch list.
#include "support/RealDialogs.h"
#include "QvacTestSupport.h"

#include "debugger/DebugServices.h"
#include "debugger/DebugWatchList.h"
#include "debugger/DebuggerLinks.h"
#include "debugger/fmDebug.h"
#include "debugger/fmRun.h"
#include "platform/ScriptedUi.h"
#include "support/TestSupport.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace qvactest;

namespace {

// The leading space belongs to the title. Some tests check that the title is not this text, and
// those checks would pass for the wrong reason if the wording here drifted from the window's.
const QString kFinished = QStringLiteral(" Обработка сигналов закончена.");

// Texts are taken in row order, so comparing the result with a list checks the order as well as
// the content.
QStringList items(const QListWidget* list)
{
  QStringList out;
  for (int i = 0; i < list->count(); ++i)
    out << list->item(i)->text();
  return out;
}

// a and b drive a gate and a trigger; y follows a, lamp holds, off is 0.
DebugFileBuilder machine()
{
  DebugFileBuilder b;
  b.inputRegion(1, 0, 1).outputRegion(2, 16, 1);
  // An OR of one operand copies it, so y equals a.
  b.element(etOr, {I(0)}, {O(0)});
  b.element(etTrigger, {I(0), I(1)}, {O(1)});
  // The operand and its own inverse are not 1 together, so this AND stays 0 and "off" belongs
  // among the constant signals.
  b.element(etAnd, {I(0), I(0, true)}, {O(2)});
  // "a" is the one signal given a second text, which is why the debugger's message list is
  // expected to hold a single line.
  b.signal(I(0), "a", "Start").signal(I(1), "b").signal(O(0), "y").signal(O(1), "lamp").signal(O(2), "off");
  // No element writes O(3). The signal has a name but no source, so it is expected as a constant 0
  // beside "off".
  b.signal(O(3), "spare_out");
  return b;
}

// Takes the place of the main frame and keeps the searched names in call order, so a test can tell
// which button asked for which signal.
class RecordingFrame final : public DebuggerFrameLink
{
public:
  QStringList searched;
  void FindSignal(const QString& name) override { searched << name; }
};

// Points the global window pointers at its own members, so the debugger services and the clicks in
// the tests act on the same two windows.
class SignatureWindow : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The signal tables and the watch list are shared by the whole program, so they are cleared
    // before a test as well as after it.
    SignalTables::Program().Clear();
    DebugWatchList::Program().Clear();
    fmDebug = &debugger;
    fmRun = &window;
  }
  void TearDown() override
  {
    // TearDown runs before the members are destroyed, so the globals are reset while both windows
    // still exist and do not dangle afterwards.
    fmRun = nullptr;
    fmDebug = nullptr;
    SignalTables::Program().Clear();
    DebugWatchList::Program().Clear();
  }
  // Returns the path of the written file, which is closed when the function ends and so is
  // complete before a caller loads it. The open is checked with EXPECT because ASSERT needs a
  // function that returns void.
  QString write(const DebugFileBuilder& b, const QString& name = QStringLiteral("Debuqvca.dat"))
  {
    const QString path = dir.file(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(b.build());
    return path;
  }

  // Members are destroyed in reverse order: the windows go first, while the scripted dialogs and
  // the temporary directory still exist.
  ScriptedUi ui;
  testsupport::TempDir dir;
  TfmDebug debugger;
  TfmRun window;
};

}  // namespace

TEST_F(SignatureWindow, CheckingASchemeListsItsSignalsAndTheConstantOnes)
{
  EXPECT_EQ(&Signature(), &window);
  const QString data = write(machine());
  // The first round names the data file through the service. The second clicks the button, which
  // is given no path and has to analyse the same file again with equal results.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    if (round == 0)
      CheckSchemeSignals(data, QString());
    else
      QTest::mouseClick(window.SignatureButton, Qt::LeftButton);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), kFinished);
    EXPECT_EQ(items(window.ListBox1), (QStringList{"a", "b"}));
    EXPECT_EQ(items(window.ListBox2), (QStringList{"y", "lamp", "off", "spare_out"}));
    EXPECT_EQ(items(window.ListBox3), (QStringList{"off=0", "spare_out=0"}));
    // The debugger's messages are filled afresh, not appended.
    EXPECT_EQ(debugger.MessageList(), QStringList{QStringLiteral("Start      ( a )")});
    QTest::mouseClick(window.btClose, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
  }
  EXPECT_EQ(window.Label3->text(), QStringLiteral("Не сработавшие сигналы\nи их постоянные значения"));
  EXPECT_EQ(window.SignatureAction->text(), QStringLiteral("Проверить схему"));
  EXPECT_EQ(window.SignatureAction->toolTip(), QStringLiteral("Проверить схему сигнатурным анализтором"));
}

TEST_F(SignatureWindow, TheDebuggerKeepsItsProgramListsAndRun)
{
  SetDebugDataFile(write(machine()), QString(), true);
  AddSignalsToDebugger({"a", "b"}, {"lamp"});
  ASSERT_EQ(debugger.in_signal->count(), 2);
  // A ticked input gives the run a state of its own, so a change made by the analysis would show
  // in the comparisons below.
  debugger.in_signal->item(0)->setCheckState(Qt::Checked);
  QTest::mouseClick(debugger.btRetry, Qt::LeftButton);
  ASSERT_TRUE(debugger.IsRunning());
  debugger.Timer.stop();  // the cycles come from the test
  for (int i = 0; i < 3; ++i)
    debugger.RunOneCycle();
  // This is a reference to the live run-time, while memory, code and cycle count are copied below.
  // The later checks therefore compare the state after the analysis with the one before it.
  const QVAC& qvac = debugger.RunTime();
  const std::vector<quint8> memory(qvac.Memory(), qvac.Memory() + kMemorySize);
  const std::vector<quint8> code = qvac.Code();
  const qint64 cycles = qvac.CycleCount();

  QTest::mouseClick(window.SignatureButton, Qt::LeftButton);
  EXPECT_EQ(window.windowTitle(), kFinished);
  EXPECT_TRUE(debugger.IsRunning());
  EXPECT_EQ(std::vector<quint8>(qvac.Memory(), qvac.Memory() + kMemorySize), memory);
  EXPECT_EQ(qvac.Code(), code);
  EXPECT_EQ(qvac.CycleCount(), cycles);
  EXPECT_EQ(debugger.in_signal->count(), 2);
  EXPECT_EQ(debugger.in_signal->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(debugger.out_signal->count(), 1);
  QTest::mouseClick(debugger.btHalt, Qt::LeftButton);
}

TEST_F(SignatureWindow, AFileThatDidNotLoadIsNotAnalysed)
{
  QTest::mouseClick(window.SignatureButton, Qt::LeftButton);
  EXPECT_NE(window.windowTitle(), kFinished);
  EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("не загружен")));

  const QString good = write(machine());
  // A successful analysis fills the lists first. Otherwise the zero counts below would hold even
  // if a failed load left old rows standing.
  CheckSchemeSignals(good, QString());
  ASSERT_EQ(window.ListBox1->count(), 2);
  DebugFileBuilder damaged = machine();
  damaged.headerCodeSize(3);
  CheckSchemeSignals(write(damaged, QStringLiteral("Debubad.dat")), QString());
  EXPECT_FALSE(ui.messages.empty());  // the load told why
  EXPECT_NE(window.windowTitle(), kFinished);
  EXPECT_EQ(window.ListBox1->count(), 0);
  EXPECT_EQ(window.ListBox3->count(), 0);
  // Three entries of 5 serve as a marker: a refused call must leave both the size and the content
  // of the caller's table alone.
  std::vector<quint32> table(3, 5);
  EXPECT_FALSE(BuildCaseTable(QString(), QString(), 1, table));
  EXPECT_EQ(table, std::vector<quint32>(3, 5));
}

TEST_F(SignatureWindow, ALongAnalysisShowsItsGaugeAndStops)
{
  // 64 inputs into triggers and a timer: each walk makes 3 (2^64 - 1)
  // steps, more than any machine finishes, and no shortcut evaluates
  // triggers by the batch.
  constexpr int kInputs = 64;
  DebugFileBuilder b;
  // The inputs take 64 / 8 = 8 bytes. The 32 trigger outputs fill 64 / 16 = 4 bytes, and the extra
  // byte holds the timer's output O(32).
  b.timers(1).inputRegion(1, 0, kInputs / 8).outputRegion(2, 16, kInputs / 16 + 1);
  b.timer(I(0), makeOperand(3072, 0), kTimerPresetMask, 0, {O(kInputs / 2)});
  for (int i = 0; i < kInputs / 2; ++i)
    b.element(etTrigger, {I(2 * i), I(2 * i + 1)}, {O(i)});
  for (int i = 0; i < kInputs; ++i)
    b.signal(I(i), QByteArray("x") + QByteArray::number(i));
  // The bound is inclusive because O(32), the timer's output, follows the trigger outputs O(0) to
  // O(31).
  for (int i = 0; i <= kInputs / 2; ++i)
    b.signal(O(i), QByteArray("y") + QByteArray::number(i));
  SetDebugDataFile(write(b), QString(), true);
  // A click on " Остановить" or Esc stops it; Enter and Space pressed while
  // waiting stop nothing, as the button never holds the focus.
  for (const bool byClick : {true, false}) {
    SCOPED_TRACE(byClick ? "a click" : "Esc");
    bool shown = false;
    bool working = false;
    bool keptOn = false;
    // The script runs while the progress dialog is open, inside the button click below. It
    // captures the loop's locals by reference, so it has to be used up within the same round.
    ui.dialogs.push_back([&](QDialog& dialog) {
      shown = &dialog == window.ProgressDlg;
      // The stop once the walk is under way.
      working = QTest::qWaitFor([&] { return window.CyclesRun() > 1000; }, 60000);
      testsupport::keyClick(Qt::Key_Return);
      testsupport::keyClick(Qt::Key_Space);
      // The count is read after the key presses, so a further rise proves that the walk outlived
      // them. A dialog that is already gone skips the wait.
      const qint64 cycles = window.CyclesRun();
      keptOn = dialog.isVisible() && QTest::qWaitFor([&] { return window.CyclesRun() > cycles; }, 60000);
      if (byClick)
        testsupport::mouseClick(window.btStop);
      else
        testsupport::keyClick(Qt::Key_Escape);
    });
    QTest::mouseClick(window.SignatureButton, Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(working);
    EXPECT_TRUE(keptOn) << "Enter or Space stopped the analysis";
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("остановлена"))) << window.windowTitle().toStdString();
    // A stopped analysis still lists the inputs, but reports no signal as constant, since the walk
    // did not finish.
    EXPECT_EQ(window.ListBox1->count(), kInputs);
    EXPECT_EQ(window.ListBox3->count(), 0);
    EXPECT_FALSE(window.ProgressDlg->isVisible());
  }
}

TEST_F(SignatureWindow, TheSearchButtonsSearchTheSelectedSignal)
{
  RecordingFrame frame;
  // The link points at a local object, so it must be reset before the test returns. An ASSERT
  // added in between would leave early and skip that reset.
  SetDebuggerFrameLink(&frame);
  CheckSchemeSignals(write(machine()), QString());
  QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
  EXPECT_TRUE(frame.searched.isEmpty());  // nothing selected
  for (QListWidget* list : {window.ListBox1, window.ListBox2}) {
    // Item rectangles are in viewport coordinates, hence the click goes to the viewport. Row 1 is
    // "b" in the first list and "lamp" in the second.
    const QRect row = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
  }
  QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
  QTest::mouseClick(window.BitBtn2, Qt::LeftButton);
  EXPECT_EQ(frame.searched, (QStringList{"b", "lamp"}));
  SetDebuggerFrameLink(nullptr);
}

TEST_F(SignatureWindow, TheCaseTableComesFromTheSameAnalysis)
{
  SetDebugDataFile(write(machine()), QString(), true);
  std::vector<quint32> table;
  ASSERT_TRUE(BuildCaseTable(QString(), QString(), 1, table));
  ASSERT_EQ(table.size(), size_t(SignalAnalyser::kTruthRows));
  // Outputs y, lamp, off, spare_out over inputs a, b: y = a; the trigger
  // sets on a and is reset by b.
  EXPECT_EQ(table[0], 0u);
  // The row number carries a in bit 0 and b in bit 1; the value carries y in bit 0 and lamp in bit
  // 1. Row 1 has a = 1 and b = 0, so y gives 1 and lamp gives 2, together 3.
  EXPECT_EQ(table[1], 3u);
  EXPECT_EQ(table[2], 0u);
  EXPECT_EQ(table[3], 1u);  // reset wins
  EXPECT_EQ(table[4], 0u);  // only the two inputs count
  EXPECT_EQ(window.Analysis().Inputs.size(), 2);
}

TEST_F(SignatureWindow, ARestoredInputLineOfAnOutputSignalBecomesAnOutput)
{
  SetDebugDataFile(write(machine()), QString(), true);
  // The number is the kind of line: 0 for an input, 1 for an output. "lamp" is stored with the
  // wrong kind on purpose, and "gone" names no signal of the program.
  DebugWatchList::Program().Add(QStringLiteral("lamp"), 0);
  DebugWatchList::Program().Add(QStringLiteral("gone"), 1);
  EXPECT_EQ(window.RestoreDebugLists(), QStringLiteral("gone\n"));
  EXPECT_EQ(debugger.in_signal->count(), 0);
  ASSERT_EQ(debugger.out_signal->count(), 1);
  EXPECT_EQ(debugger.out_signal->item(0)->text(), QStringLiteral("lamp"));
  // Storing empties the debugger's list and writes "lamp" back as an output, while the unknown
  // "gone" keeps its line in the watch list.
  window.StoreDebugLists();
  EXPECT_EQ(debugger.out_signal->count(), 0);
  EXPECT_EQ(DebugWatchList::Program().Lines(), (QStringList{"lamp=1", "gone=1"}));
}
