/*
 * Runs the main frame's utility commands on a project written to a temporary folder, with dialogs
 * answered from a script and shell calls recorded instead of carried out. The tests that need a
 * project get it from openProjectWithTemporaries, then queue answers, run a command and look at
 * the disk, the status text, the dialogs or the recorded calls. The registry file, the frame hooks
 * and the shell recorder belong to the whole process, so they are set before the form is created
 * and reset after it is destroyed. The speed form needs none of this and is tested alone.
 */
#include "ProjectTestSupport.h"

#include "app/AppSeams.h"
#include "app/Main.h"
#include "app/MaxSpeedForm.h"
#include "platform/ClampSpinBox.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "support/SpinValue.h"

#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTest>

#include <memory>

using testsupport::writeFile;

namespace {

// Builds a project with one scheme and the given documents, each written as name=index: a single
// Пояснения.txt becomes "Пояснения.txt=0". With no documents the [DopFiles] section is left out
// altogether.
QByteArray projectBytes(const QStringList& docs)
{
  QString text = QStringLiteral("[Project]\r\nName=P\r\nBitTable=table.btb\r\n[Files]\r\na.qvs=0\r\n");
  if (!docs.isEmpty()) {
    text += QStringLiteral("[DopFiles]\r\n");
    for (int i = 0; i < docs.size(); ++i)
      text += docs[i] + u'=' + QString::number(i) + QStringLiteral("\r\n");
  }
  return Cp1251::encode(text);
}

}  // namespace

class UtilityCommands : public apptest::ProjectFixture
{
protected:
  void SetUp() override
  {
    // The base goes first, so the settings, the drivers table and the current folder are in place
    // when the form is built.
    ProjectFixture::SetUp();
    Registry::setFileForTesting(file(QStringLiteral("registry.ini")));
    frameHooks() = FrameHooks();
    InstallFrameHooks();
    // Returning true reports success to the caller. The lambda holds this fixture, so it must be
    // removed before the fixture goes.
    Shell::setRecorder([this](Shell::Verb verb, const QString& target) {
      shell << qMakePair(verb, target);
      return true;
    });
    form = std::make_unique<TMainForm>();
    MainForm = form.get();
  }
  void TearDown() override
  {
    // The form goes first, while the hooks, the settings and the drivers table it may use still
    // exist; the base is torn down last.
    form.reset();
    Shell::setRecorder({});
    frameHooks() = FrameHooks();
    Registry::setFileForTesting(QString());
    ProjectFixture::TearDown();
  }

  // A project in its own folder with the temporary files of a translation
  // and a document that is a text file.
  QString openProjectWithTemporaries()
  {
    // A subfolder, so that the project's folder differs from the current folder set by the base.
    const QString folder = dir.path() + QStringLiteral("/Проект/");
    QDir(dir.path()).mkpath(QStringLiteral("Проект"));
    // A mix on purpose: five text lists, six other temporary files, and files that cleaning has to
    // spare.
    for (const char* name : {"DriverType.txt", "Driver.txt", "Signal.txt", "Comment.txt", "Element.txt", "qvca.dat",
                             "Debuqvca.dat", "qvcaarc.dat", "qvca.bin", "clip.brd", "x.$$$", "Пояснения.txt",
                             "a.qvs", "keep.doc"})
      EXPECT_TRUE(writeFile(folder + QString::fromUtf8(name), "x"));
    // The table needs real content: FakeDriversTable refuses a file whose first line is not TABLE,
    // so an "x" would not do.
    EXPECT_TRUE(writeFile(folder + QStringLiteral("table.btb"), apptest::tableBytes({})));
    const QString path = folder + QStringLiteral("p.qvp");
    EXPECT_TRUE(writeFile(path, projectBytes({QStringLiteral("Пояснения.txt")})));
    // Opened last, when the files the project names are already on disk.
    EXPECT_TRUE(form->OpenProjectFile(path, false));
    return folder;
  }

  std::unique_ptr<TMainForm> form;
  QList<QPair<Shell::Verb, QString>> shell;
};

TEST_F(UtilityCommands, CleaningAsksOnceAndSparesTheFilesTheProjectLists)
{
  const QString folder = openProjectWithTemporaries();
  // Drops whatever opening the project reported, so the count below is that of the cleaning alone.
  ui.messages.clear();
  ui.answers = {Ui::mrNo};
  form->CleanProgekt1Click(false);
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("qvca.dat")));

  ui.messages.clear();
  ui.answers = {Ui::mrYes};
  form->CleanProgekt1Click(false);
  EXPECT_EQ(ui.messages.size(), 1u);
  // The numbers count deleted files: 5 for DriverType, Driver, Signal, Comment and Element, and 6
  // for the three .dat files, qvca.bin, clip.brd and x.$$$.
  EXPECT_EQ(form->StatusText(1), QStringLiteral("Временные файлы удалены. [5] [6]"));
  for (const char* gone : {"DriverType.txt", "Element.txt", "qvca.dat", "Debuqvca.dat", "qvcaarc.dat", "qvca.bin",
                           "clip.brd", "x.$$$"}) {
    SCOPED_TRACE(gone);
    EXPECT_FALSE(QFileInfo::exists(folder + QLatin1String(gone)));
  }
  // Пояснения.txt has the extension of the deleted lists but is named in the project. The project
  // does not name keep.doc, so its survival shows that being unlisted is not enough to be deleted.
  for (const char* kept : {"Пояснения.txt", "a.qvs", "table.btb", "keep.doc", "p.qvp"}) {
    SCOPED_TRACE(kept);
    EXPECT_TRUE(QFileInfo::exists(folder + QString::fromUtf8(kept)));
  }
}

TEST_F(UtilityCommands, CleaningWithShiftDeletesOnlyTheListFiles)
{
  const QString folder = openProjectWithTemporaries();
  ui.answers = {Ui::mrYes};
  form->CleanProgekt1Click(true);
  // With Shift the second group is not touched, which shows as -1 rather than 0; the five lists go
  // as before.
  EXPECT_EQ(form->StatusText(1), QStringLiteral("Временные файлы удалены. [5] [-1]"));
  EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("Signal.txt")));
  EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("qvca.dat")));
}

TEST_F(UtilityCommands, WithoutAProjectTheFolderCommandsDoNothing)
{
  form->CleanProgekt1Click(false);
  form->CheckProgektDirExecute();
  form->OpenPrgDirClick();
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(shell.isEmpty());
}

TEST_F(UtilityCommands, CheckingTheFoldersSetsTheProjectFolderOnlyOnYes)
{
  const QString folder = openProjectWithTemporaries();
  // Puts the current folder away from the project's, so that a change made by the command can be
  // seen.
  QDir::setCurrent(dir.path());
  ui.messages.clear();
  ui.answers = {Ui::mrNo};
  form->CheckProgektDirExecute();
  ASSERT_EQ(ui.messages.size(), 1u);
  // Only the start is compared; it ends just before the current folder's path.
  EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Информация о директориях:\n\nProject->WorkDir=\n->") +
                                             folder + QStringLiteral("<-\n\nCurrentDir=\n->")));
  EXPECT_EQ(QDir::currentPath(), dir.path());

  ui.answers = {Ui::mrYes};
  form->CheckProgektDirExecute();
  // currentPath has no closing slash while folder has one, so it is added for the comparison.
  EXPECT_EQ(QDir::currentPath() + u'/', folder);
  EXPECT_EQ(ui.lastText(), QStringLiteral("CurrentDir установленна как\n->") + QDir::currentPath() + QStringLiteral("<-"));

  form->OpenPrgDirClick();
  ASSERT_EQ(shell.size(), 1);
  EXPECT_EQ(shell[0].first, Shell::Verb::ShowInFolder);
  // The project file itself is handed over, not its folder.
  EXPECT_EQ(shell[0].second, folder + QStringLiteral("p.qvp"));
}

TEST_F(UtilityCommands, AMissingHelpFileIsNamed)
{
  form->OpenHelpFile(QStringLiteral("nohelp.chm"));
  EXPECT_EQ(ui.lastText(), QStringLiteral("Файл помощи nohelp.chm не найден!"));
  EXPECT_TRUE(shell.isEmpty());
  // The help file is found beside the executable, so the test has to put one there, outside its
  // temporary folder.
  const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/test-help.chm");
  ASSERT_TRUE(writeFile(beside, "help"));
  form->OpenHelpFile(QStringLiteral("test-help.chm"));
  // Removed before the assertion below, which could end the test early and leave the file behind.
  QFile::remove(beside);
  ASSERT_EQ(shell.size(), 1);
  EXPECT_EQ(shell[0].second, beside);
}

TEST(MaxSpeedForm, CalculatesUpdatesAndStepsByTenWithShift)
{
  TMaxSpeedForm form;
  form.show();
  // The second pass starts from 6000 again and must give the same 4500, so the first Update leaves
  // nothing behind that alters the calculation.
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    form.VmaxEdit->setValue(6000);
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("ButtonCallculate")), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(testsupport::spinValue(form.ResultVmaxEdit), 4500);
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("ButtonUpdate")), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(testsupport::spinValue(form.VmaxEdit), 4500);
  }
  QDoubleSpinBox* vdat = form.findChild<QDoubleSpinBox*>(QStringLiteral("VdatEdit"));
  vdat->setFocus();
  // Pressed without a release, so Shift is still down when the value is read. The step of ten ends
  // at 25, so the field started at 15; the plain Up later adds 1 and gives 26.
  QTest::keyPress(vdat, Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_DOUBLE_EQ(vdat->value(), 25);
  QTest::keyRelease(vdat, Qt::Key_Up, Qt::ShiftModifier);
  QTest::keyClick(vdat, Qt::Key_Up);
  EXPECT_DOUBLE_EQ(vdat->value(), 26);
  // The divisor cannot reach 0.
  form.VabsEdit->setValue(0);
  // The field moves a value below its minimum up to that minimum, so 0 becomes 1.
  EXPECT_DOUBLE_EQ(testsupport::spinValue(form.VabsEdit), 1);
}
