/*
 * Drives the frame's project commands against real files: opening, creating and closing projects,
 * the recent list, and the manager's lists of schemes and documents. The helpers write a project
 * with its table and schemes into a folder, and the tests run commands on the form and compare the
 * lists it shows, the Project object behind them and the files on disk. Answers to file dialogs,
 * questions and modal dialogs are queued in ui before the command that asks. The frame reaches the
 * project dialog and the progress form through global pointers, which the fixture sets before
 * building the frame.
 */
#include "ProjectTestSupport.h"

#include "app/AppSeams.h"
#include "app/Main.h"
#include "app/ProjectDlg.h"
#include "app/ProjectProgressForm.h"
#include "app/RecentFileList.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/WinPath.h"

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTreeWidget>

#include <memory>

using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Builds the INI text of a project file in the Windows-1251 encoding. File names are the keys and
// their positions the values, so two schemes give "a.qvs=0" and "b.qvs=1". A section whose list is
// empty is left out altogether.
QByteArray projectBytes(const QString& name, const QStringList& files, const QStringList& docs = {},
                        const QString& table = QStringLiteral("table.btb"))
{
  QString text = QStringLiteral("[Project]\r\nName=") + name + QStringLiteral("\r\nBitTable=") + table +
                 QStringLiteral("\r\n");
  if (!files.isEmpty()) {
    text += QStringLiteral("[Files]\r\n");
    for (int i = 0; i < files.size(); ++i)
      text += files[i] + u'=' + QString::number(i) + QStringLiteral("\r\n");
  }
  if (!docs.isEmpty()) {
    text += QStringLiteral("[DopFiles]\r\n");
    for (int i = 0; i < docs.size(); ++i)
      text += docs[i] + u'=' + QString::number(i) + QStringLiteral("\r\n");
  }
  return Cp1251::encode(text);
}

// Reads what the user sees, so a test can compare the widget separately from the Project object's
// own lists.
QStringList rowsOf(const QTreeWidget& list)
{
  QStringList rows;
  for (int i = 0; i < list.topLevelItemCount(); ++i)
    rows << list.topLevelItem(i)->text(0);
  return rows;
}

}  // namespace

// A frame with the real project commands, the project dialog and the
// progress form, a registry file of its own and a drivers table of its own.
class ProjectCommands : public apptest::ProjectFixture
{
protected:
  // Hooks are cleared and then installed, and the registry file is redirected, before the frame
  // exists. The two folders let a test keep one project apart from another, or a scheme outside
  // its project's folder.
  void SetUp() override
  {
    ProjectFixture::SetUp();
    Registry::setFileForTesting(file(QStringLiteral("registry.ini")));
    frameHooks() = FrameHooks();
    InstallFrameHooks();
    dlg = std::make_unique<TProjectDlg>(nullptr, lists.path());
    ProjectDlg = dlg.get();
    progress = std::make_unique<TProjectProgressForm>();
    ProjectProgressForm = progress.get();
    form = std::make_unique<TMainForm>();
    MainForm = form.get();
    QDir(dir.path()).mkpath(QStringLiteral("Станок"));
    QDir(dir.path()).mkpath(QStringLiteral("Другой"));
  }
  // The frame goes first, while the dialog and the progress form it works with still exist.
  void TearDown() override
  {
    form.reset();
    progress.reset();
    dlg.reset();
    frameHooks() = FrameHooks();
    Registry::setFileForTesting(QString());
    ProjectFixture::TearDown();
  }

  // A project "Станок/<name>.qvp" with two schemes and a table of one record.
  QString makeProject(const QString& name, const QString& record)
  {
    const QString folder = dir.path() + QStringLiteral("/Станок/");
    // These are EXPECT checks because the method returns a value, and a fatal ASSERT can be used
    // only in a function returning void.
    EXPECT_TRUE(writeFile(folder + name + QStringLiteral(".btb"), apptest::tableBytes({record})));
    EXPECT_TRUE(writeFile(folder + QStringLiteral("a.qvs"), "scheme"));
    EXPECT_TRUE(writeFile(folder + QStringLiteral("b.qvs"), "scheme"));
    const QString path = folder + name + QStringLiteral(".qvp");
    EXPECT_TRUE(writeFile(path, projectBytes(name, {QStringLiteral("a.qvs"), QStringLiteral("b.qvs")},
                                             {QStringLiteral("notes.txt")}, name + QStringLiteral(".btb"))));
    return path;
  }

  // Fills the new-project dialog and confirms it.
  void answerNewProject(const QString& path, const QString& name)
  {
    // The strings are copied into the callback, which runs only when the dialog opens, after this
    // method has returned. The table file is placed beside the project file and takes the
    // project's name.
    ui.dialogs.push_back([path, name](QDialog& d) {
      d.findChild<QLineEdit*>(QStringLiteral("PathProjectNameEdit"))->setText(path);
      d.findChild<QLineEdit*>(QStringLiteral("ProjectNameEdit"))->setText(name);
      d.findChild<QLineEdit*>(QStringLiteral("BitTableFileName"))->setText(WinPath::folderOf(path) + name +
                                                                           QStringLiteral(".btb"));
      d.accept();
    });
  }

  testsupport::TempDir lists;
  std::unique_ptr<TProjectDlg> dlg;
  std::unique_ptr<TProjectProgressForm> progress;
  std::unique_ptr<TMainForm> form;
};

TEST_F(ProjectCommands, OpenShowsTheProjectRemembersItAndCloseEmptiesEverything)
{
  const QString path = makeProject(QStringLiteral("Фреза"), QStringLiteral("X0 in"));
  // The queued name is what the file dialog returns, so the command runs its whole course from
  // asking to loading.
  ui.fileNames.push_back(path);
  form->OpenProjectActionExecute();

  ASSERT_NE(form->Project, nullptr);
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
  EXPECT_EQ(form->ProjNameLabel->text(), QStringLiteral("Фреза [QV4x v3.xx]"));
  EXPECT_EQ(rowsOf(*form->FileListBox), (QStringList{QStringLiteral("a.qvs"), QStringLiteral("b.qvs")}));
  EXPECT_EQ(rowsOf(*form->FileListBox1), QStringList{QStringLiteral("notes.txt")});
  EXPECT_FALSE(form->ManagerWindow->isHidden());
  EXPECT_TRUE(form->SaveProjectAction->isEnabled());
  EXPECT_EQ(table.records, QStringList{QStringLiteral("X0 in")});
  // Opening also makes the project's folder the current directory. currentPath() has no slash at
  // its end while GetProjectDir() does, hence the added one.
  EXPECT_EQ(QDir::currentPath() + u'/', form->Project->GetProjectDir());
  EXPECT_EQ(form->MRUMan1->Items(), QStringList{path});

  // "Закрыть проект?" answered No keeps it; Yes closes it.
  ui.answers = {Ui::mrNo};
  form->CloseProjectActionExecute();
  ASSERT_NE(form->Project, nullptr);
  ui.answers = {Ui::mrYes};
  form->CloseProjectActionExecute();
  EXPECT_EQ(form->Project, nullptr);
  EXPECT_EQ(form->ProjNameLabel->text(), QStringLiteral("No Project"));
  EXPECT_EQ(form->FileListBox->topLevelItemCount(), 0);
  EXPECT_TRUE(form->ManagerWindow->isHidden());
  EXPECT_FALSE(form->SaveProjectAction->isEnabled());
  EXPECT_FALSE(form->menuQVS->menuAction()->isEnabled());
  EXPECT_TRUE(table.records.isEmpty());
  // The close wrote the project file back with its lists.
  const IniFile ini(path);
  EXPECT_EQ(ini.readSection(QStringLiteral("Files")), (QStringList{QStringLiteral("a.qvs"), QStringLiteral("b.qvs")}));
}

TEST_F(ProjectCommands, ANewProjectIsWrittenAtOnceAndStartsWithAnEmptyTable)
{
  const QString old = makeProject(QStringLiteral("Старый"), QStringLiteral("OLD bit"));
  // An open project with a record in its table is the point of this setup: the record must neither
  // reach the new project's table nor get lost from the old one's file.
  ASSERT_TRUE(form->OpenProjectFile(old, true));
  ASSERT_EQ(table.records, QStringList{QStringLiteral("OLD bit")});

  const QString path = dir.path() + QStringLiteral("/Другой/Новый.qvp");
  answerNewProject(path, QStringLiteral("Новый"));
  form->CreateNewProjectQVP();

  ASSERT_NE(form->Project, nullptr);
  EXPECT_EQ(form->Project->FileName, path);
  EXPECT_EQ(form->ProjNameLabel->text(), QStringLiteral("Новый [QV4x v3.xx]"));
  EXPECT_TRUE(QFileInfo::exists(path));
  // The new project's table file holds no record of the old project.
  EXPECT_EQ(readFile(dir.path() + QStringLiteral("/Другой/Новый.btb")), apptest::tableBytes({}));
  EXPECT_EQ(readFile(dir.path() + QStringLiteral("/Станок/Старый.btb")), apptest::tableBytes({QStringLiteral("OLD bit")}));
  // A new project does not go into the recent list.
  EXPECT_EQ(form->MRUMan1->Items(), QStringList{old});

  // A cancelled dialog changes nothing.
  ui.dialogs.push_back([](QDialog& d) { d.reject(); });
  form->CreateNewProjectQVP();
  EXPECT_EQ(form->Project->FileName, path);
}

TEST_F(ProjectCommands, ADamagedMissingOrForeignFileLeavesTheOpenProjectAsItWas)
{
  const QString good = makeProject(QStringLiteral("Фреза"), QStringLiteral("X0 in"));
  ASSERT_TRUE(form->OpenProjectFile(good, true));
  const QByteArray goodBytes = readFile(good);
  // Empty bytes stand for a file that is not created at all. The binary case passes its length
  // because a plain C string would end at the first zero byte: 9 for the section line, 2 for the
  // line end, 6 for Name=x and 3 control bytes make 20.
  struct Case {
    const char* name;
    QByteArray bytes;  // empty: no file
  } cases[] = {
      {"missing.qvp", {}},
      {"binary.qvp", QByteArray("[Project]\r\nName=x\0\1\2", 20)},
      {"foreign.qvp", "just some text\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = file(QLatin1String(c.name));
    if (!c.bytes.isEmpty()) {
      ASSERT_TRUE(writeFile(path, c.bytes));
    }
    ui.messages.clear();
    EXPECT_FALSE(form->OpenProjectFile(path, true));
    // One message for each failed attempt, and the open project, its table and its rows are
    // checked after every one, so a load that fails halfway cannot have replaced them.
    EXPECT_EQ(ui.messages.size(), 1u);
    ASSERT_NE(form->Project, nullptr);
    EXPECT_EQ(form->Project->FileName, good);
    EXPECT_EQ(table.records, QStringList{QStringLiteral("X0 in")});
    EXPECT_EQ(rowsOf(*form->FileListBox).size(), 2);
  }
  EXPECT_EQ(form->MRUMan1->Items(), QStringList{good});
  // The failed attempts must not have written the open project back either.
  EXPECT_EQ(readFile(good), goodBytes);
}

TEST_F(ProjectCommands, TheRecentListKeepsElevenDistinctPathsLatestFirstInTheRegistry)
{
  // Adding 0 to 12 leaves the eleven latest, 12 down to 2. Adding 5 again moves it to the front
  // instead of listing it twice, which gives 5, 12, 11, 10, 9, 8, 7, 6, 4, 3, 2.
  for (int i = 0; i < 13; ++i)
    form->MRUMan1->Add(QStringLiteral("/p/%1.qvp").arg(i));
  form->MRUMan1->Add(QStringLiteral("/p/5.qvp"));
  QStringList expected{QStringLiteral("/p/5.qvp")};
  for (int i = 12; i >= 2; --i) {
    if (i != 5)
      expected << QStringLiteral("/p/%1.qvp").arg(i);
  }
  EXPECT_EQ(form->MRUMan1->Items(), expected.mid(0, 11));
  EXPECT_EQ(form->MRUMan1Menu->actions().size(), 11);
  EXPECT_TRUE(form->MRUMan1Menu->menuAction()->isEnabled());

  // A second frame reads the same list back.
  TMainForm second;
  EXPECT_EQ(second.MRUMan1->Items(), expected.mid(0, 11));
}

TEST_F(ProjectCommands, ARecentEntryWhoseFileIsGoneOffersToRemoveItself)
{
  const QString path = makeProject(QStringLiteral("Фреза"), QStringLiteral("X0 in"));
  const QString gone = file(QStringLiteral("gone.qvp"));
  form->MRUMan1->Add(gone);
  form->MRUMan1->Add(path);

  // No keeps the entry although its file is gone; the same click answered with Yes removes it and
  // leaves the other entry alone.
  ui.answers = {Ui::mrNo};
  form->MRUMan1Click(gone);
  EXPECT_EQ(ui.lastText(), QStringLiteral("Файл не найден. Удалить проект из списка?"));
  EXPECT_EQ(form->MRUMan1->Items().size(), 2);
  ui.answers = {Ui::mrYes};
  form->MRUMan1Click(gone);
  EXPECT_EQ(form->MRUMan1->Items(), QStringList{path});

  // After the removal one entry is left, so the first menu action stands for the existing project
  // and triggering it opens that project.
  form->MRUMan1Menu->actions().first()->trigger();
  ASSERT_NE(form->Project, nullptr);
  EXPECT_EQ(form->Project->Name, QStringLiteral("Фреза"));
}

TEST_F(ProjectCommands, TheManagerFlagsSchemesOutsideTheFolderOrMissing)
{
  const QString folder = dir.path() + QStringLiteral("/Станок/");
  ASSERT_TRUE(writeFile(folder + QStringLiteral("a.qvs"), "scheme"));
  ASSERT_TRUE(writeFile(dir.path() + QStringLiteral("/Другой/far.qvs"), "scheme"));
  const QString path = folder + QStringLiteral("p.qvp");
  ASSERT_TRUE(writeFile(path, projectBytes(QStringLiteral("P"),
                                           {QStringLiteral("a.qvs"), dir.path() + QStringLiteral("/Другой/far.qvs"),
                                            dir.path() + QStringLiteral("/Другой/gone.qvs")})));
  ASSERT_TRUE(form->OpenProjectFile(path, false));

  // Row 0 lies in the project folder and is not flagged. Row 1 exists but lies elsewhere, which
  // gives one entry. Row 2 lies elsewhere and is missing as well, so it is entered twice, and its
  // name appears twice in the status text and the tooltip.
  EXPECT_EQ(form->FlaggedRows(), (QList<int>{1, 2, 2}));
  EXPECT_EQ(form->FileListBox->topLevelItem(1)->background(0).color(), QColor(Qt::red));
  EXPECT_EQ(form->FileListBox->topLevelItem(0)->background(0).style(), Qt::NoBrush);
  EXPECT_EQ(form->StatusText(1), QStringLiteral("Файл  far.qvs gone.qvs gone.qvs отсутствует в папке проекта!"));
  EXPECT_EQ(form->FileListBox->toolTip(), QStringLiteral("Файл far.qvs gone.qvs gone.qvs отсутствует в папке проекта!"));
}

TEST_F(ProjectCommands, UpAndDownReorderTheSchemesAndRemoveLeavesTheFile)
{
  const QString path = makeProject(QStringLiteral("Фреза"), QStringLiteral("X0 in"));
  ASSERT_TRUE(form->OpenProjectFile(path, false));
  QTreeWidget& list = *form->FileListBox;

  // The actions depend on the selected row, so they are refreshed by hand after it is set from
  // code. The first row can only go down and the last only up.
  list.setCurrentItem(list.topLevelItem(0));
  form->UpdateActions();
  EXPECT_FALSE(form->MoveFileUp->isEnabled());
  EXPECT_TRUE(form->MoveFileDown->isEnabled());
  form->MoveFileDown->trigger();
  EXPECT_EQ(rowsOf(list), (QStringList{QStringLiteral("b.qvs"), QStringLiteral("a.qvs")}));
  // The row order alone would not prove the move: the project's own list, which is what gets
  // saved, has to change with it. The moved scheme also stays current, so repeated moves carry the
  // same file along.
  EXPECT_EQ(WinPath::fileName(form->Project->Files[1]), QStringLiteral("a.qvs"));
  EXPECT_EQ(list.indexOfTopLevelItem(list.currentItem()), 1);
  EXPECT_FALSE(form->MoveFileDown->isEnabled());
  EXPECT_TRUE(form->MoveFileUp->isEnabled());
  form->MoveFileUp->trigger();
  EXPECT_EQ(rowsOf(list), (QStringList{QStringLiteral("a.qvs"), QStringLiteral("b.qvs")}));

  // clearSelection keeps the current item, so this shows that the move commands need a selected
  // row and not merely a current one.
  list.clearSelection();
  form->UpdateActions();
  EXPECT_FALSE(form->MoveFileUp->isEnabled());
  EXPECT_FALSE(form->MoveFileDown->isEnabled());

  list.setCurrentItem(list.topLevelItem(1));
  form->DeleteFileAction->trigger();
  EXPECT_EQ(rowsOf(list), QStringList{QStringLiteral("a.qvs")});
  EXPECT_EQ(form->Project->Files.size(), 1);
  // Removing takes the scheme out of the project only. The file stays on disk, and no question is
  // asked.
  EXPECT_TRUE(QFileInfo::exists(WinPath::folderOf(path) + QStringLiteral("b.qvs")));
  EXPECT_TRUE(ui.messages.empty());

  // The visible page decides which list the delete command works on, so the same action now
  // removes a document instead of a scheme.
  form->ManagerPages->setCurrentWidget(form->FileListBox1);
  form->FileListBox1->setCurrentItem(form->FileListBox1->topLevelItem(0));
  form->DeleteFileAction->trigger();
  EXPECT_TRUE(form->Project->DopFiles.isEmpty());
}

TEST_F(ProjectCommands, ClosingTheProgramAsksOnlyWithAProject)
{
  // Without a project there is nothing to lose, so closing is allowed and no question appears.
  EXPECT_TRUE(form->FormCloseQuery());
  EXPECT_TRUE(ui.messages.empty());
  ASSERT_TRUE(form->OpenProjectFile(makeProject(QStringLiteral("Фреза"), QStringLiteral("X0 in")), false));
  ui.answers = {Ui::mrNo};
  EXPECT_FALSE(form->FormCloseQuery());
  EXPECT_EQ(ui.lastText(), QStringLiteral("Закрыть программу и проект?"));
  // Called directly after the No: FormClose does the closing itself, so the project goes and its
  // table is emptied, while the decision whether to close belongs to FormCloseQuery.
  EXPECT_TRUE(form->FormClose());
  EXPECT_EQ(form->Project, nullptr);
  EXPECT_TRUE(table.records.isEmpty());
}
