// The sample project that scripts/run opens. Its picture for the README is
// written when run by hand:
//   VELKATOR_SCREENSHOTS=<folder> xvfb-run -a -s "-screen 0 1400x900x24" tests_app
//     --gtest_also_run_disabled_tests --gtest_filter='SampleProject.*'
#include "ProjectTestSupport.h"

#include "app/AppSeams.h"
#include "app/DriversInfoTable.h"
#include "app/Main.h"
#include "app/ProjectDlg.h"
#include "app/ProjectProgressForm.h"
#include "drivers/DriversInfo.h"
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

namespace {

// The fixtures folder need not exist: the path is resolved as text.
const QString kSample = QDir::cleanPath(QStringLiteral(VELKATOR_TEST_DATA "/../../examples/sample"));

}  // namespace

class SampleProject : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_cwd = QDir::currentPath();
    for (const QString& name : QDir(kSample).entryList(QDir::Files))
      ASSERT_TRUE(QFile::copy(kSample + u'/' + name, dir.file(name)));
    settings = std::make_unique<TInitModule>(nullptr, dir.file(QStringLiteral("graphic.ini")));
    InitModule = settings.get();
    Registry::setFileForTesting(dir.file(QStringLiteral("registry.ini")));
    frameHooks() = FrameHooks();
    InstallFrameHooks();
    SetProjectDriversTable(&table);
    dlg = std::make_unique<TProjectDlg>(nullptr, lists.path());
    ProjectDlg = dlg.get();
    form = std::make_unique<TMainForm>();
    MainForm = form.get();
  }
  void TearDown() override
  {
    form.reset();
    dlg.reset();
    SetProjectDriversTable(nullptr);
    frameHooks() = FrameHooks();
    Registry::setFileForTesting(QString());
    InitModule = nullptr;
    QDir::setCurrent(m_cwd);
  }

  testsupport::TempDir dir;
  testsupport::TempDir lists;
  std::unique_ptr<TInitModule> settings;
  TDriversInfo info;
  DriversInfoTable table{info};
  std::unique_ptr<TProjectDlg> dlg;
  std::unique_ptr<TMainForm> form;
  ScriptedUi ui;

private:
  QString m_cwd;
};

TEST_F(SampleProject, OpensWithItsThreeSchemesAndItsDriversTable)
{
  ASSERT_TRUE(form->OpenProjectFile(dir.file(QStringLiteral("sample.qvp")), false)) << ui.texts().join(u'\n').toStdString();
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
  EXPECT_EQ(form->FileListBox->topLevelItemCount(), 3);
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
    EXPECT_GT(doc.ElementCount(), 5);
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
