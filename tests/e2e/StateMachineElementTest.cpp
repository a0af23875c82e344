// A state-machine element placed in a scheme through the editor's
// state-machine mode, and what a double click on it offers.
#include "support/RealDialogs.h"
#include "support/ProgramFixture.h"

#include "app/Main.h"
#include "fsm/FSM.h"
#include "fsm/fsmScheme.h"
#include "scheme/ChildWin.h"
#include "scheme/Scheme.h"
#include "scheme/SchemeKinds.h"

#include <QAbstractButton>
#include <QDir>
#include <QDialog>
#include <QLineEdit>
#include <QtEndian>

using namespace Entitys;

namespace {

const QString kMachineFile = QStringLiteral("Автомат.fsm");

// Clicks a button of the shown dialog with the mouse.
void clickIn(QDialog& dialog, const QString& button)
{
  auto* b = dialog.findChild<QAbstractButton*>(button);
  EXPECT_NE(b, nullptr) << button.toStdString();
  if (b)
    testsupport::mouseClick(b);
}

// The element dialog (Form3): picks an item of its list, then "ОК".
DialogScript chooseItem(int item)
{
  return [item](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Свойства символа..."));
    clickIn(dialog, QStringLiteral("Check%1").arg(item));
    clickIn(dialog, QStringLiteral("Button1"));
  };
}

class StateMachineInScheme : public testsupport::ProgramFixture
{
protected:
  void SetUp() override
  {
    ProgramFixture::SetUp();
    child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
    ASSERT_NE(child, nullptr);
    ASSERT_NO_FATAL_FAILURE(placeMachine());
  }

  // The state-machine mode: a click asks for the file, the next one drops
  // the element there; then back to selecting.
  void placeMachine()
  {
    choose(frame().FSMAction);
    ui.fileNames.push_back(projectFile(kMachineFile));
    QWidget* box = paintBox(child);
    click(box, kPlace);
    click(box, kPlace);
    choose(frame().SelectAction);
    for (TElement* e : child->Scheme->ElementList())
      if (auto* m = dynamic_cast<TFSM*>(e)) machine = m;
    ASSERT_NE(machine, nullptr) << ui.texts().join(u'\n').toStdString();
  }

  void doubleClickMachine()
  {
    doubleClick(paintBox(child), QPoint(machine->X + machine->Width / 2, machine->Y + machine->Height / 2));
  }

  static constexpr QPoint kPlace{200, 270};
  TMDIChild* child = nullptr;
  TFSM* machine = nullptr;
};

}  // namespace

TEST_F(StateMachineInScheme, PlacedElementHasThePinsOfItsMachineAndIsSavedWithTheScheme)
{
  EXPECT_EQ(machine->GetFileName(), kMachineFile);
  EXPECT_EQ(machine->GetInCount(), 2);
  EXPECT_EQ(machine->GetOutCount(), 2);
  EXPECT_EQ(machine->Height, 30);
  press(QKeySequence(QStringLiteral("Ctrl+S")));
  EXPECT_FALSE(child->Scheme->Modified) << ui.texts().join(u'\n').toStdString();

  TScheme saved(nullptr);
  saved.SetFileName(child->Scheme->FileName);
  ASSERT_EQ(saved.LoadFromFile(), TScheme::LoadResult::Loaded);
  int machines = 0;
  for (TElement* e : saved.ElementList())
    if (auto* m = dynamic_cast<TFSM*>(e)) {
      ++machines;
      EXPECT_EQ(m->GetFileName(), kMachineFile);
      EXPECT_EQ(m->GetInCount(), 2);
    }
  EXPECT_EQ(machines, 1);
}

TEST_F(StateMachineInScheme, TheFileChoiceTakesThePinsOfAnotherMachine)
{
  TFSMScheme other;
  other.SetInputNames({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
  other.SetOutputNames({QStringLiteral("q")});
  other.SetFileName(projectFile(QStringLiteral("Другой.fsm")));
  ASSERT_TRUE(other.SaveToFile());
  ui.dialogs.push_back(chooseItem(0));
  ui.fileNames.push_back(other.FileName);
  doubleClickMachine();
  EXPECT_EQ(machine->GetFileName(), QStringLiteral("Другой.fsm"));
  EXPECT_EQ(machine->GetInCount(), 3);
  EXPECT_EQ(machine->GetOutCount(), 1);
  EXPECT_EQ(machine->Height, 40);
  EXPECT_TRUE(child->Scheme->Modified);
}

TEST_F(StateMachineInScheme, TheFileChoiceStartsInTheProjectsFolderOrAtTheMachinesFile)
{
  // The click of the state-machine mode (in SetUp) offers the project's
  // folder, not the one a file dialog saw last; the element's own choice
  // starts at its file. Cancelled, it keeps that file.
  ui.dialogs.push_back(chooseItem(0));
  doubleClickMachine();
  EXPECT_EQ(ui.fileDialogFolders, (QStringList{frame().Project->GetProjectDir(), machine->GetFullFileName()}));
  EXPECT_FALSE(ui.fileDialogFolders.value(0).isEmpty());
  EXPECT_EQ(QDir(frame().Project->GetProjectDir()).canonicalPath(), QDir(projectDir()).canonicalPath());
  EXPECT_EQ(machine->GetFileName(), kMachineFile);
}

TEST_F(StateMachineInScheme, ThePropertiesGoBackIntoTheMachinesFile)
{
  const QByteArray before = testsupport::readFile(projectFile(kMachineFile));
  ui.dialogs.push_back(chooseItem(2));
  ui.dialogs.push_back([](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), QStringLiteral("Form4"));
    dialog.findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(QStringLiteral("Автомат1"));
    clickIn(dialog, QStringLiteral("Button1"));
  });
  doubleClickMachine();
  EXPECT_TRUE(ui.dialogs.empty());
  EXPECT_EQ(machine->Name, QStringLiteral("Автомат1"));
  // The element's size stands in the file's head; the machine reads as before.
  const QByteArray after = testsupport::readFile(projectFile(kMachineFile));
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(qFromLittleEndian<qint32>(after.constData() + 128 + 92), machine->Height);
  EXPECT_EQ(qFromLittleEndian<qint32>(after.constData() + 128 + 96), machine->Width);
  TFSMScheme reread;
  reread.SetFileName(projectFile(kMachineFile));
  ASSERT_EQ(reread.LoadFromFile(), TFSMScheme::LoadResult::Loaded);
  EXPECT_TRUE(reread.IsValid());
}

// The picture for the documentation, written when run by hand:
//   VELKATOR_SCREENSHOTS=<folder> xvfb-run -a -s "-screen 0 1400x900x24" tests_e2e
//     --gtest_also_run_disabled_tests --gtest_filter='StateMachineInScheme.DISABLED_Screenshot'
TEST_F(StateMachineInScheme, DISABLED_Screenshot)
{
  const QString folder = qEnvironmentVariable("VELKATOR_SCREENSHOTS");
  ASSERT_FALSE(folder.isEmpty());
  TMDIChild* machineScheme = openSchemeFromManager(QStringLiteral("Автомат.qvs"));
  ASSERT_NE(machineScheme, nullptr);
  frame().resize(1100, 700);
  settle(200);
  const QString path = QDir(folder).filePath(QStringLiteral("state-machine-element.png"));
  EXPECT_TRUE(frame().grab().save(path)) << path.toStdString();
}
