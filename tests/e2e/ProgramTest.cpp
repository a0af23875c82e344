// The program as users run it, driven by keys and clicks through the frame.
#include "support/ProgramFixture.h"

#include "app/Main.h"
#include "app/Project.h"
#include "scheme/ChildWin.h"
#include "scheme/Scheme.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QToolBar>
#include <QTreeWidget>

namespace {

class UserSession : public testsupport::ProgramFixture
{
};

// A backup copy of the project named on the command line, as a file
// manager hands it over when the user opens it with the program.
class BackupCopyOnTheCommandLine : public testsupport::ProgramFixture
{
protected:
  QString startupProject() override
  {
    const QString copy = projectFile(QStringLiteral("sample.qvp.bak"));
    EXPECT_TRUE(QFile::copy(projectFile(QStringLiteral("sample.qvp")), copy));
    return copy;
  }
};

}  // namespace

TEST_F(UserSession, OpensTheSampleProjectAndASchemeFromTheManager)
{
  EXPECT_EQ(frame().FileListBox->topLevelItemCount() > 0, true);
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  ASSERT_NE(child, nullptr);
  EXPECT_GT(child->Scheme->ElementCount(), 0);
}

TEST_F(BackupCopyOnTheCommandLine, OpensAsAProjectUnderTheFramesOwnCaption)
{
  // SetUp waits for the project to open.
  EXPECT_EQ(frame().Project->FileName, projectFile(QStringLiteral("sample.qvp.bak")));
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
  EXPECT_TRUE(frame().ProjNameLabel->text().startsWith(frame().Project->Name));
  EXPECT_TRUE(frame().CloseProjectAction->isEnabled());
  EXPECT_TRUE(frame().ToolBar2->isVisible());
  EXPECT_GT(frame().FileListBox->topLevelItemCount(), 0);
  EXPECT_EQ(frame().windowTitle(), QStringLiteral("Графический редактор ПЛК для QV4. v") + frame().VersionText);
}
