// The translation's output as users look at it: the list files in the
// output viewer, and the compile log in the system's viewer or, when the
// desktop has no program for it, in the output viewer; a folder the desktop
// cannot show is reported.
#include "support/ProgramFixture.h"
#include "support/RealDialogs.h"

#include "app/Main.h"
#include "app/MenuItem.h"
#include "app/ProgressCheck.h"
#include "app/Project.h"
#include "app/ProjectArchive.h"
#include "platform/BusyGuard.h"
#include "platform/Cp1251.h"
#include "platform/Shell.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {

const QString kViewerTitle = QStringLiteral("Промежуточные файлы трансляции");

// What the output viewer showed when the scripted responder ran it.
struct ViewerShown {
  QString file;
  QString text;
};

class OutputViewer : public testsupport::ProgramFixture
{
protected:
  void TearDown() override
  {
    Shell::setRecorder({});
    ProgramFixture::TearDown();
  }

  // Queues the viewer: it reports what it showed and is closed.
  void expectViewer(ViewerShown& shown)
  {
    ui.dialogs.push_back([&shown](QDialog& dialog) {
      EXPECT_EQ(dialog.windowTitle(), kViewerTitle);
      shown.file = dialog.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->currentText();
      shown.text = dialog.findChild<QPlainTextEdit*>(QStringLiteral("RichEdit1"))->toPlainText();
      dialog.accept();
    });
  }

  // The project translation, answered Yes throughout.
  void translate()
  {
    for (int i = 0; i < 8; ++i)
      ui.answers.push_back(Ui::mrYes);
    choose(frame().ExportAction);
    ui.answers.clear();
    ASSERT_TRUE(QFileInfo::exists(projectFile(QStringLiteral("Element.txt")))) << ui.texts().join(u'\n').toStdString();
  }
};

}  // namespace

TEST_F(OutputViewer, ShowsTheListFilesOfTheLastTranslation)
{
  ViewerShown shown;
  expectViewer(shown);
  choose(frame().ShowFileExportAction);
  EXPECT_TRUE(ui.dialogs.empty()) << "the viewer did not open";
  EXPECT_EQ(ui.lastText(), QStringLiteral("Файл Element.txt не найден.\nПопробуйте сперва скомпилировать проект."));

  ASSERT_NO_FATAL_FAILURE(translate());
  expectViewer(shown);
  choose(frame().ShowFileExportAction);
  EXPECT_EQ(shown.file, QStringLiteral("Element.txt"));
  EXPECT_TRUE(shown.text.contains(QStringLiteral("CNT1"))) << shown.text.left(200).toStdString();
}

TEST_F(OutputViewer, TheSearchFieldHoldsOnlyWhatTheUserTypes)
{
  ASSERT_NO_FATAL_FAILURE(translate());
  ui.messages.clear();
  bool opened = false;
  answerNext([&](QDialog& dialog) {
    opened = true;
    auto* find = dialog.findChild<QLineEdit*>(QStringLiteral("EditFind"));
    auto* view = dialog.findChild<QPlainTextEdit*>(QStringLiteral("RichEdit1"));
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->text(), QString());
    EXPECT_EQ(find->placeholderText(), QStringLiteral("Введите имя связи"));
    click(find, find->rect().center());
    typeText(find, QStringLiteral("CNT1"));
    EXPECT_EQ(find->text(), QStringLiteral("CNT1"));
    clickButton(dialog, "Button1");  // "Найти"
    EXPECT_EQ(view->textCursor().selectedText(), QStringLiteral("CNT1"));
    EXPECT_EQ(ui.texts(), QStringList{});
    clickButton(dialog, "OKBtn");  // "Закрыть"
  });
  choose(frame().ShowFileExportAction);
  EXPECT_TRUE(opened);
}

TEST_F(OutputViewer, TheCompileLogGoesToTheSystemsViewer)
{
  QStringList opened;
  Shell::setRecorder([&](Shell::Verb verb, const QString& target) {
    EXPECT_EQ(verb, Shell::Verb::Open);
    opened << target;
    return true;
  });
  ASSERT_NO_FATAL_FAILURE(translate());
  ui.messages.clear();
  choose(frame().ShowErrorAction);
  EXPECT_EQ(opened, QStringList{projectFile(QStringLiteral("err.log"))});
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
  EXPECT_FALSE(ui.dialogTitles.contains(kViewerTitle));
}

TEST_F(OutputViewer, BeforeAnyTranslationTheMissingLogIsReportedOnce)
{
  QStringList opened;
  Shell::setRecorder([&](Shell::Verb, const QString& target) {
    opened << target;
    return false;  // a desktop that cannot open the missing file either
  });
  ASSERT_FALSE(QFileInfo::exists(projectFile(QStringLiteral("err.log"))));
  choose(frame().ShowErrorAction);
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Файл err.log не найден.\nПопробуйте сперва скомпилировать проект.")})
      << ui.texts().join(u'\n').toStdString();
  EXPECT_EQ(opened, QStringList{}) << opened.join(u'\n').toStdString();
  EXPECT_FALSE(ui.dialogTitles.contains(kViewerTitle));
}

TEST_F(OutputViewer, ACompileLogThatNoProgramOpensIsShownInTheViewer)
{
  Shell::setRecorder([](Shell::Verb, const QString&) { return false; });
  ASSERT_NO_FATAL_FAILURE(translate());
  QFile log(projectFile(QStringLiteral("err.log")));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  QString text = Cp1251::decode(log.readAll());
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

  ViewerShown shown;
  expectViewer(shown);
  ui.messages.clear();
  choose(frame().ShowErrorAction);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Не удалось открыть файл ") +
                                             projectFile(QStringLiteral("err.log"))))
      << ui.messages[0].text.toStdString();
  EXPECT_EQ(shown.file, QStringLiteral("err.log"));
  EXPECT_FALSE(text.isEmpty());
  EXPECT_EQ(shown.text, text);
}

TEST_F(OutputViewer, AFailedTranslationsLogIsShownOnceTheFrameWorksAgain)
{
  Shell::setRecorder([](Shell::Verb, const QString&) { return false; });
  // A scheme file that cannot be read: the translation runs and counts the
  // error (a missing one would stop the command before it, at the file check).
  ASSERT_TRUE(testsupport::writeFile(projectFile(QStringLiteral("Выход.qvs")), "not a scheme"));
  bool usable = false;
  ViewerShown shown;
  ui.dialogs.push_back([&](QDialog& dialog) {
    usable = dialog.isEnabled() && frame().isEnabled();
    shown.file = dialog.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->currentText();
    dialog.accept();
  });
  for (int i = 0; i < 8; ++i)
    ui.answers.push_back(Ui::mrYes);  // "Обнаружены ошибки\nПросмотреть результаты?" among them
  choose(frame().ExportAction);
  EXPECT_TRUE(ui.texts().contains(QStringLiteral("Обнаружены ошибки\nПросмотреть результаты?")))
      << ui.texts().join(u'\n').toStdString();
  EXPECT_TRUE(ui.dialogs.empty()) << "the log was not shown";
  EXPECT_EQ(shown.file, QStringLiteral("err.log"));
  EXPECT_TRUE(usable);
}

// A translation with warnings, "Да" to "Просмотреть результаты?", no program
// of the system for the log, and the project packed after the translation:
// the viewer comes up once the whole command has ended, usable, and closes
// by its key.
TEST_F(OutputViewer, TheLogOfATranslationWithWarningsOpensUsableOnceThePackingIsDone)
{
  Shell::setRecorder([](Shell::Verb, const QString&) { return false; });
  // The equations' text is asked for and its file cannot be written: a
  // warning, the data file is made all the same.
  frame().Project->ConvertToText = true;
  ASSERT_TRUE(QDir().mkpath(projectFile(QStringLiteral("qvca.txt"))));
  ASSERT_TRUE(frame().Project->CreateArchieve);
  bool usable = false;
  bool progressHidden = false;
  bool busy = true;
  bool archived = false;
  QString file;
  const QString archive = ProjectArchive::SourcesArchivePath(*frame().Project, frame().Project->Name);
  ASSERT_FALSE(QFileInfo::exists(archive));
  ui.dialogs.push_back(testsupport::closedByKey(Qt::Key_Escape, [&](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), kViewerTitle);
    usable = dialog.isEnabled() && frame().isEnabled();
    progressHidden = !ProgressCheck->isVisible();
    busy = BusyGuard::active();
    archived = QFileInfo::exists(archive) && frame().ShowErrorAction->isEnabled();
    file = dialog.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->currentText();
  }));
  for (int i = 0; i < 8; ++i)
    ui.answers.push_back(Ui::mrYes);  // "Обнаружены предупреждения\nПросмотреть результаты?" among them
  choose(frame().ExportAction);
  EXPECT_TRUE(QTest::qWaitFor([this] { return ui.dialogs.empty(); }, 10000)) << "the log was not shown";
  settle();
  EXPECT_TRUE(ui.texts().contains(QStringLiteral("Обнаружены предупреждения\nПросмотреть результаты?")))
      << ui.texts().join(u'\n').toStdString();
  EXPECT_EQ(file, QStringLiteral("err.log"));
  EXPECT_TRUE(usable);
  EXPECT_TRUE(progressHidden);
  EXPECT_FALSE(busy);
  EXPECT_TRUE(archived) << "the viewer came before the command's end";
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(frame().isEnabled());
}

TEST_F(OutputViewer, AFolderTheDesktopCannotOpenIsReported)
{
  QStringList asked;
  Shell::setRecorder([&asked](Shell::Verb verb, const QString& target) {
    EXPECT_EQ(verb, Shell::Verb::ShowInFolder);
    asked << target;
    return false;
  });
  ui.messages.clear();
  choose(frame().OpenPrgDir);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Не удалось открыть папку файла ") + asked[0] + u'.'});
}
