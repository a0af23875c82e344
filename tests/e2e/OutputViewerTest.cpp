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
#include "model/Entity.h"
#include "platform/BusyGuard.h"
#include "platform/Cp1251.h"
#include "platform/Shell.h"
#include "scheme/ChildWin.h"
#include "scheme/Scheme.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTimer>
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

namespace {

// Where each window of a run stands on the screen when it comes up: its
// text (a box's) or title, whether it was the active window, the texts of
// message boxes still up, waiting for an answer, and the titles of the
// program's windows above it, as the window manager stacks them (on X;
// elsewhere none is known).
struct CameUp {
  QString text;
  bool active;
  QStringList waiting;
  QStringList above;
};

// The program's windows on the screen, bottom first, as the window manager
// stacks them; empty where there is no X window manager.
QList<WId> stacking()
{
  QList<WId> ids;
  if (QGuiApplication::platformName() != u"xcb")
    return ids;
  QProcess xprop;
  xprop.start(QStringLiteral("xprop"),
              {QStringLiteral("-root"), QStringLiteral("-notype"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
  if (!xprop.waitForFinished(5000))
    return ids;
  // "_NET_CLIENT_LIST_STACKING: window id # 0x400007, 0x600012"
  const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
  const qsizetype hash = out.indexOf(u'#');
  for (const QString& id : out.mid(hash + 1).split(u',', Qt::SkipEmptyParts))
    ids << id.trimmed().toULongLong(nullptr, 16);
  return ids;
}

CameUp cameUp(QWidget& window)
{
  const auto* box = qobject_cast<const QMessageBox*>(&window);
  CameUp seen{box ? box->text() : window.windowTitle(), QApplication::activeWindow() == &window, {}, {}};
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (const auto* waiting = qobject_cast<const QMessageBox*>(other); waiting && waiting != box && waiting->isVisible())
      seen.waiting << waiting->text();
  }
  const QList<WId> order = stacking();
  if (order.isEmpty())
    return seen;
  const qsizetype at = order.indexOf(window.winId());
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other == &window || !other->isVisible() || other->windowType() == Qt::Popup ||
        other->windowType() == Qt::ToolTip)
      continue;
    if (at < 0 || order.indexOf(other->winId()) > at)
      seen.above << (other->windowTitle().isEmpty() ? other->objectName() : other->windowTitle());
  }
  if (at < 0)
    seen.above << QStringLiteral("(the window manager does not list it)");
  return seen;
}

}  // namespace

// "Проверить схему" on a scheme whose elements are all at order 0, "Нет" to
// ordering them, "Да" to viewing the errors, no program of the system for
// the log: every window comes up active and above all the program's
// others, the box that says the errors come first included; the
// translation files viewer with the log comes once that box is answered.
// Real windows, answered as a user answers them.
TEST_F(OutputViewer, TheSchemeChecksMessageIsAboveEveryWindowAndTheLogComesAfterIt)
{
  Shell::setRecorder([](Shell::Verb, const QString&) { return false; });
  {
    TScheme doc(nullptr);
    doc.SetFileName(projectFile(QStringLiteral("Логика.qvs")));
    ASSERT_EQ(doc.LoadFromFile(), TScheme::LoadResult::Loaded);
    for (Entitys::TElement* element : doc.ElementList())
      element->Number = 0;
    ASSERT_TRUE(doc.SaveToFile());
  }
  QCheckBox* schemeWork = frame().DebuCheck;
  click(schemeWork, schemeWork->rect().center());
  ASSERT_TRUE(schemeWork->isChecked());
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  ASSERT_NE(child, nullptr);
  QMenu* menu = rightClick(paintBox(child), QPoint(5, 5));
  ASSERT_EQ(menu, child->PopupMenu1);

  const QString unordered = QStringLiteral("Схема не упорядочена! Установить порядок обработки  по именам?");
  const QString errors = QStringLiteral("Обнаружены ошибки\nПросмотреть результаты?");
  const QString fixFirst = QStringLiteral(" Сначала надо исправить ошибки,\n а потом запускать проверку схемы.");
  const QString log = QDir(projectDir()).filePath(QStringLiteral("Debuerr.log"));
  const QString noViewer = QStringLiteral("Не удалось открыть файл ") + log +
                           QStringLiteral(" программой просмотра системы.\nСообщения трансляции будут показаны здесь.");
  const testsupport::RealDialogs real;
  QList<CameUp> seen;
  QPointer<QWidget> last;  // the window answered last, closing
  bool answering = false;
  QElapsedTimer waiting;  // since the modal window came up, not yet active
  QTimer user;
  user.setInterval(10);
  QObject::connect(&user, &QTimer::timeout, &user, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (answering || !modal || !modal->isVisible() || modal == last)
      return;
    // A window manager activates a window that comes up; answered once it
    // has, or after a few seconds all the same.
    if (QApplication::activeWindow() != modal) {
      if (!waiting.isValid())
        waiting.start();
      if (waiting.elapsed() < testsupport::dialogPatienceMs())
        return;
    }
    waiting.invalidate();
    answering = true;
    last = modal;
    seen << cameUp(*modal);
    const QString text = seen.last().text;
    QAbstractButton* button = nullptr;
    if (auto* box = qobject_cast<QMessageBox*>(modal))
      button = box->button(text == unordered ? QMessageBox::No
                           : text == errors  ? QMessageBox::Yes
                                             : QMessageBox::Ok);
    else
      button = modal->findChild<QAbstractButton*>(QStringLiteral("OKBtn"));
    answering = false;
    // The answer may bring the next window up inside the click, in an event
    // loop of its own (a timer that fires while the click is delivered).
    // Qt fires no timer again inside its own slot: the click comes from a
    // timer of its own, so that this one answers the next window there, as
    // a user would.
    QTimer::singleShot(0, &user, [button = QPointer<QAbstractButton>(button), window = QPointer<QWidget>(modal)] {
      if (button)
        testsupport::mouseClick(button);
      else if (window)
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    });
  });
  user.start();
  clickMenuItem(menu, child->CheckSchemeAction);
  EXPECT_TRUE(QTest::qWaitFor([&] { return seen.size() >= 5 && !QApplication::activeModalWidget(); },
                              5 * testsupport::dialogPatienceMs()));
  user.stop();

  const QStringList expected = {unordered, errors, fixFirst, noViewer, kViewerTitle};
  QStringList texts;
  for (const CameUp& window : seen) {
    texts << window.text;
    SCOPED_TRACE(window.text.toStdString());
    EXPECT_TRUE(window.active);
    EXPECT_TRUE(window.waiting.isEmpty()) << "under it: " << window.waiting.join(u'|').toStdString();
    EXPECT_TRUE(window.above.isEmpty()) << "above it: " << window.above.join(u'|').toStdString();
  }
  EXPECT_EQ(texts, expected) << texts.join(u'|').toStdString();
}
