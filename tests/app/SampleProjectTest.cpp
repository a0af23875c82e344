// The sample project that scripts/run opens. Its picture for the README is
// written when run by hand:
//   VELKATOR_SCREENSHOTS=<folder> xvfb-run -a -s "-screen 0 1400x900x24" tests_app
//     --gtest_also_run_disabled_tests --gtest_filter='SampleProject.*'
#include "ProjectFrameFixtures.h"

#include "app/AppSeams.h"
#include "app/DriversInfoTable.h"
#include "app/Main.h"
#include "app/ProjectDlg.h"
#include "app/ProjectProgressForm.h"
#include "drivers/DriversInfo.h"
#include "fsm/FSM.h"
#include "platform/Registry.h"
#include "scheme/ChildWin.h"
#include "scheme/Scheme.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QTreeWidget>

#include <memory>

class SampleProject : public apptest::SampleProjectFixture
{
};

TEST_F(SampleProject, OpensWithItsFourSchemesAndItsDriversTable)
{
  TFSM::InstallKind();
  ASSERT_TRUE(form->OpenProjectFile(dir.file(QStringLiteral("sample.qvp")), false)) << ui.texts().join(u'\n').toStdString();
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
  EXPECT_EQ(form->FileListBox->topLevelItemCount(), 4);
  EXPECT_TRUE(form->FlaggedRows().isEmpty());
  EXPECT_GT(info.GetDriverCount(), 1);
  QStringList connectors;
  info.GetVarBitList(connectors);
  EXPECT_EQ(connectors.size(), 2);
  for (const QString& entry : form->Project->Files) {
    SCOPED_TRACE(entry.toStdString());
    TScheme doc(nullptr);
    doc.SetFileName(form->Project->GetFullPath(entry, true));
    EXPECT_EQ(doc.LoadFromFile(), TScheme::LoadResult::Loaded);
    // The state machine's scheme holds its element alone.
    EXPECT_GT(doc.ElementCount(), entry.contains(QStringLiteral("Автомат")) ? 0 : 5);
    EXPECT_EQ(doc.CheckOrder(0), 0);
  }
  // The connectors join the schemes.
  form->SearchSignal(QStringLiteral("C_START"), true);
  EXPECT_EQ(form->FindSignalListView->topLevelItemCount(), 3);
}

TEST_F(SampleProject, DISABLED_Screenshot)
{
  const QString folder = qEnvironmentVariable("VELKATOR_SCREENSHOTS");
  ASSERT_FALSE(folder.isEmpty());
  form->resize(1380, 860);
  form->show();
  for (int i = 0; i < 5; ++i)
    QApplication::processEvents();  // the first showing runs before the project opens
  ASSERT_TRUE(form->OpenProjectFile(dir.file(QStringLiteral("sample.qvp")), false));
  ASSERT_NE(form->CreateMDIChild(form->FullSchemePath(QStringLiteral("Ввод.qvs"))), nullptr);
  ASSERT_NE(form->CreateMDIChild(form->FullSchemePath(QStringLiteral("Логика.qvs"))), nullptr);
  form->WindowTileVertical1->trigger();
  form->SearchSignal(QStringLiteral("C_START"), true);
  for (int i = 0; i < 20; ++i)
    QApplication::processEvents();
  EXPECT_TRUE(form->grab().save(QDir(folder).filePath(QStringLiteral("project-manager.png"))));
}
