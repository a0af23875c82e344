// The frame's file commands as users meet them: leaving the program,
// removing a scheme from the project, saving under another kind and the
// saves that a translation makes first.
#include "support/ProgramFixture.h"

#include "app/Main.h"
#include "app/MenuItem.h"
#include "app/Project.h"
#include "model/Entity.h"
#include "platform/IniFile.h"
#include "platform/RecordIO.h"
#include "scheme/ChildWin.h"
#include "scheme/Scheme.h"
#include "scheme/SchemeFormat.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>

namespace {

// The tests compare these texts whole with what the program showed, so both must match its wording
// to the letter.
const QString kCloseProgram = QStringLiteral("Закрыть программу и проект?");
const QString kUnsaved = QStringLiteral("Схема не сохранена! Сохранить?");

// While it lives, no file of this process can grow past a few bytes, so
// every save fails as on a full disk, whoever runs the test (permissions
// do not stop root).
class FailingWrites
{
public:
  // The signal is ignored before the limit drops: by default SIGXFSZ ends the process, while an
  // ignored one lets the write come back with an error that the save can report. Only the soft
  // limit is lowered; the hard one stays as it was, so the destructor may raise the soft limit
  // again without privileges.
  FailingWrites()
  {
    getrlimit(RLIMIT_FSIZE, &m_saved);
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = m_saved;
    limited.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  // The limit goes back first and the handler second, so at no moment is the low limit in force
  // with the signal's default action.
  ~FailingWrites()
  {
    setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_handler);
  }
  // A copy would put the limit and the handler back when it died, while the first object still
  // counts on them.
  FailingWrites(const FailingWrites&) = delete;
  FailingWrites& operator=(const FailingWrites&) = delete;

private:
  rlimit m_saved{};
  void (*m_handler)(int) = nullptr;
};

// A test queues its replies in ui before the command that asks for them, and afterwards reads from
// ui.texts() what was asked. The void helpers use ASSERT, which leaves only the helper itself, so
// the tests call them inside ASSERT_NO_FATAL_FAILURE to stop as well.
class FrameFiles : public testsupport::ProgramFixture
{
protected:
  // Lets the window's autosave timer run out now.
  void autosave(TMDIChild* child)
  {
    child->AutosaveTimer->start(1);
    const QDeadlineTimer deadline(2000);
    // The timer can fire only while events are processed, which qWait does here. A copy that
    // already exists ends the loop at once, so the helper proves a new autosave only where there
    // was no copy before.
    while (!QFileInfo::exists(autosaveCopy(child)) && !deadline.hasExpired())
      QTest::qWait(10);
    ASSERT_TRUE(QFileInfo::exists(autosaveCopy(child))) << "no autosave copy was written";
  }

  static QString autosaveCopy(TMDIChild* child)
  {
    const QString name = child->Scheme->GetFileName();
    // Cuts the last three characters and keeps the dot: "Логика.qvs" becomes "Логика." and then
    // "Логика.qvt". This holds only for names with a three-letter extension.
    return name.left(name.size() - 3) + QStringLiteral("qvt");
  }

  // A click on the scheme's row in the project manager, then on its
  // "Удалить" button.
  void removeFromManager(const QString& fileName)
  {
    QTreeWidget* list = frame().FileListBox;
    // Qt::MatchFixedString compares the whole text without regard to case, and without
    // Qt::MatchRecursive only top-level rows are searched. Exactly one row must match, or the
    // click below could hit another scheme.
    const QList<QTreeWidgetItem*> items = list->findItems(fileName, Qt::MatchFixedString, 0);
    ASSERT_EQ(items.size(), 1) << fileName.toStdString();
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // list itself.
    click(list->viewport(), list->visualItemRect(items[0]).center());
    auto* button = frame().ManagerToolBar->findChild<QToolButton*>(QStringLiteral("ManagerDeleteButton"));
    ASSERT_NE(button, nullptr);
    click(button, button->rect().center());
  }

  bool projectLists(const QString& fileName)
  {
    for (const QString& entry : frame().Project->Files) {
      // Comparing the ending lets an entry with a folder in front match a bare file name. A name
      // that is the tail of another would match too, so the tests need names that differ in this
      // respect. The project must be open.
      if (entry.endsWith(fileName))
        return true;
    }
    return false;
  }

  // Counts the successes since ui.messages was last cleared, so a test clears it before each
  // translation that it wants to count.
  int translations() const { return int(ui.texts().count(QStringLiteral("Трансляция прошла успешно."))); }
};

// The element numbers of a scheme file, by element name.
QMap<QString, int> numbersOf(TScheme& doc)
{
  // Keyed by name, so two documents compare equal when each name has the same number, whatever the
  // order of their element lists.
  QMap<QString, int> numbers;
  for (const Entitys::TElement* element : doc.ElementList())
    numbers.insert(element->Name, element->Number);
  return numbers;
}

}  // namespace

TEST_F(FrameFiles, CancelAtTheUnsavedSchemeKeepsTheProgramOpenWithTheDrawing)
{
  // The QPointer turns null when the window is destroyed, which is how the test tells a closed
  // window from a kept one.
  QPointer<TMDIChild> child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  ASSERT_NO_FATAL_FAILURE(moveAnElement(child));
  ASSERT_NO_FATAL_FAILURE(autosave(child));
  const QString file = child->Scheme->GetFileName();
  const QByteArray onDisk = testsupport::readFile(file);

  // The replies are taken in the order of the questions: Yes to closing the program, then Cancel
  // at the unsaved scheme. The Cancel must undo the whole exit, although the first question was
  // already agreed to.
  ui.answers = {Ui::mrYes, Ui::mrCancel};
  choose(frame().FileExit1);
  EXPECT_EQ(ui.texts(), (QStringList{kCloseProgram, kUnsaved}));
  EXPECT_TRUE(frame().isVisible());
  ASSERT_NE(frame().Project, nullptr);
  EXPECT_TRUE(projectLists(QStringLiteral("Логика.qvs")));
  ASSERT_FALSE(child.isNull());
  EXPECT_EQ(activeChild(), child);
  EXPECT_TRUE(child->Scheme->IsModified());
  EXPECT_TRUE(QFileInfo::exists(autosaveCopy(child)));
  EXPECT_EQ(testsupport::readFile(file), onDisk);
  EXPECT_TRUE(frame().ExportAction->isEnabled());

  // Leaving again, and saving this time, ends the program with the drawing
  // in its file and the autosave copy gone.
  const QString copy = autosaveCopy(child);
  // The expected bytes, like the name of the copy, are taken before the exit, because the window
  // and its scheme are gone after it.
  const QByteArray drawing = child->Scheme->SaveToBytes(file, SchemeFormat::kSchemeVersion, true);
  ui.messages.clear();
  ui.answers = {Ui::mrYes, Ui::mrYes};
  choose(frame().FileExit1);
  EXPECT_EQ(ui.texts(), (QStringList{kCloseProgram, kUnsaved}));
  EXPECT_FALSE(frame().isVisible());
  EXPECT_EQ(frame().Project, nullptr);
  EXPECT_TRUE(child.isNull());
  EXPECT_EQ(testsupport::readFile(file), drawing);
  EXPECT_FALSE(QFileInfo::exists(copy));
}

TEST_F(FrameFiles, RemovingAModifiedSchemeAsksAsClosingItsWindowAsks)
{
  const struct {
    const char* what;
    const char* scheme;
    int answer;
  } cases[] = {
      {"Cancel keeps everything", "Логика.qvs", Ui::mrCancel},
      {"No drops the changes", "Логика.qvs", Ui::mrNo},
      {"Yes saves them", "Выход.qvs", Ui::mrYes},
  };
  // The cases build on each other. Cancel leaves "Логика.qvs" listed and modified for the No case,
  // which then removes it from the project, so the Yes case needs another scheme.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString name = QString::fromUtf8(c.scheme);
    QPointer<TMDIChild> child = openSchemeFromManager(name);
    ASSERT_FALSE(child.isNull());
    // In the No case the window is still open with the change and the autosave copy that Cancel
    // kept, so nothing is moved again.
    if (!child->Scheme->IsModified()) {
      ASSERT_NO_FATAL_FAILURE(moveAnElement(child));
      ASSERT_NO_FATAL_FAILURE(autosave(child));
    }
    const QString file = child->Scheme->GetFileName();
    const QString copy = autosaveCopy(child);
    const QByteArray onDisk = testsupport::readFile(file);
    const QByteArray drawing = child->Scheme->SaveToBytes(file, SchemeFormat::kSchemeVersion, true);

    ui.messages.clear();
    ui.answers = {c.answer};
    ASSERT_NO_FATAL_FAILURE(removeFromManager(name));
    EXPECT_EQ(ui.texts(), QStringList{kUnsaved});
    // Only Cancel keeps the entry, the window and the autosave copy. In all three cases the scheme
    // file itself stays on the disk, and only Yes changes its bytes, to those of the drawing taken
    // above.
    const bool kept = c.answer == Ui::mrCancel;
    EXPECT_EQ(projectLists(name), kept);
    EXPECT_EQ(child.isNull(), !kept);
    EXPECT_EQ(QFileInfo::exists(copy), kept);
    EXPECT_EQ(testsupport::readFile(file), c.answer == Ui::mrYes ? drawing : onDisk);
    if (kept) {
      EXPECT_TRUE(child->Scheme->IsModified());
    }
  }
}

TEST_F(FrameFiles, CancelAtRemovingAModifiedSchemeKeepsItsWindowAsItWas)
{
  QPointer<TMDIChild> child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  ASSERT_FALSE(child.isNull());
  ASSERT_NO_FATAL_FAILURE(moveAnElement(child));
  auto* window = qobject_cast<QMdiSubWindow*>(child->parentWidget());
  ASSERT_NE(window, nullptr);
  // A double click on its title bar maximises it.
  QStyleOptionTitleBar bar;
  bar.initFrom(window);
  const int barHeight = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, window);
  // Half the style's title height down and in the middle across, the point lies on the bar, away
  // from the buttons at its ends.
  doubleClick(window, QPoint(window->width() / 2, barHeight / 2));
  ASSERT_TRUE(window->isMaximized());

  ui.messages.clear();
  ui.answers = {Ui::mrCancel};
  ASSERT_NO_FATAL_FAILURE(removeFromManager(QStringLiteral("Логика.qvs")));
  EXPECT_EQ(ui.texts(), QStringList{kUnsaved});
  ASSERT_FALSE(child.isNull());
  EXPECT_TRUE(window->isMaximized());
  EXPECT_EQ(activeChild(), child.data());
  EXPECT_TRUE(projectLists(QStringLiteral("Логика.qvs")));
}

TEST_F(FrameFiles, ATranslationStopsAtASaveThatFailed)
{
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  ASSERT_NO_FATAL_FAILURE(moveAnElement(child));
  const QString file = child->Scheme->GetFileName();
  const QByteArray onDisk = testsupport::readFile(file);
  const QString dataFile = projectFile(QStringLiteral("qvca.dat"));
  // A data file from an earlier translation would hide whether this one wrote anything.
  QFile::remove(dataFile);

  ui.messages.clear();
  {
    // The limit covers only the key press. It must be gone before the second translation, which
    // has to write its files.
    const FailingWrites full;
    press(Qt::Key_F9, Qt::ControlModifier);
  }
  // A single message means that the translation stopped at the failed save and reported nothing
  // after it.
  ASSERT_EQ(ui.messages.size(), 1u) << ui.texts().join(u'\n').toStdString();
  EXPECT_TRUE(ui.lastText().startsWith(QStringLiteral("Невозможно записать файл ") + file))
      << ui.lastText().toStdString();
  EXPECT_EQ(translations(), 0);
  EXPECT_FALSE(QFileInfo::exists(dataFile));
  // The old contents must outlive the failed save. A save that cut the file and wrote into it in
  // place would leave at most 16 bytes here.
  EXPECT_EQ(testsupport::readFile(file), onDisk);
  EXPECT_EQ(activeChild(), child);
  EXPECT_TRUE(child->Scheme->IsModified());
  EXPECT_TRUE(frame().isEnabled());
  EXPECT_EQ(QApplication::focusWidget(), paintBox(child));  // keys still reach the drawing

  // Once the disk takes the file again, the same key translates the drawing.
  ui.messages.clear();
  ui.answers = {Ui::mrNo};  // no look at the warnings
  press(Qt::Key_F9, Qt::ControlModifier);
  EXPECT_EQ(translations(), 1) << ui.texts().join(u'\n').toStdString();
  EXPECT_TRUE(QFileInfo::exists(dataFile));
  EXPECT_FALSE(activeChild()->Scheme->IsModified());
}

TEST_F(FrameFiles, NumberingByNamesFromTheTranslationStaysInTheWindowAndTheFiles)
{
  // Two schemes with a gap in their order: one open in a window, one not.
  for (const QString& name : {QStringLiteral("Логика.qvs"), QStringLiteral("Ввод.qvs")}) {
    TScheme doc(nullptr);
    doc.SetFileName(projectFile(name));
    ASSERT_EQ(doc.LoadFromFile(), TScheme::LoadResult::Loaded);
    QList<Entitys::TElement*> elements = doc.ElementList();
    ASSERT_GE(elements.size(), 2);
    // The highest number moves up by five to open a gap: with numbers 1 to 4, last is 4 and that
    // element becomes 9, leaving 5 to 8 unused. CheckOrder(0) must then return something other
    // than 0, its answer for a scheme in order.
    int last = 0;
    for (const Entitys::TElement* element : elements)
      last = std::max(last, element->Number);
    for (Entitys::TElement* element : elements) {
      if (element->Number == last)
        element->Number = last + 5;
    }
    ASSERT_NE(doc.CheckOrder(0), 0);
    // Saved before any window opens, so both the window and the translation read the gap from the
    // disk.
    ASSERT_TRUE(doc.SaveToFile());
  }
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  ASSERT_NE(child, nullptr);

  ui.messages.clear();
  ui.answers = {Ui::mrYes, Ui::mrYes, Ui::mrNo};  // renumber both, no look at the warnings
  press(Qt::Key_F9, Qt::ControlModifier);
  ASSERT_EQ(translations(), 1) << ui.texts().join(u'\n').toStdString();
  EXPECT_EQ(ui.texts().filter(QStringLiteral("Установить порядок обработки  по именам?")).size(), 2);

  child = activeChild();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->Scheme->CheckOrder(0), 0);
  EXPECT_FALSE(child->Scheme->IsModified());
  for (const QString& name : {QStringLiteral("Логика.qvs"), QStringLiteral("Ввод.qvs")}) {
    SCOPED_TRACE(name.toStdString());
    TScheme file(nullptr);
    file.SetFileName(projectFile(name));
    ASSERT_EQ(file.LoadFromFile(), TScheme::LoadResult::Loaded);
    EXPECT_EQ(file.CheckOrder(0), 0);
    // Only the scheme in the window has a second set of numbers to compare. The other one is
    // checked through its file alone.
    if (name == child->Scheme->GetShortName()) {
      EXPECT_EQ(numbersOf(file), numbersOf(*child->Scheme));
    }
  }

  // The next translation finds both schemes in order.
  ui.messages.clear();
  // One reply is enough now, for the warnings, because no question about renumbering may come.
  ui.answers = {Ui::mrNo};
  press(Qt::Key_F9, Qt::ControlModifier);
  EXPECT_EQ(translations(), 1) << ui.texts().join(u'\n').toStdString();
  EXPECT_TRUE(ui.texts().filter(QStringLiteral("не упорядочена")).isEmpty());
}

TEST_F(FrameFiles, SaveAsWritesTheKindOfTheChosenFilter)
{
  const struct {
    const char* what;
    const char* typed;
    int filter;
    const char* written;
    int version;
  } cases[] = {
      {"symbol: written beside, the scheme keeps its name", "Знак.qvs", 3, "Знак.qvy", SchemeFormat::kSymbolVersion},
      {"old-format scheme", "Старая.old", 2, "Старая.sch", SchemeFormat::kSchemeVersion},
      {"scheme", "Новая.sch", 1, "Новая.qvs", SchemeFormat::kSchemeVersion},
      {"all files: a typed scheme extension stays", "Любая.sch", 4, "Любая.sch", SchemeFormat::kSchemeVersion},
      {"all files: another extension becomes the scheme's", "Голая.old", 4, "Голая.qvs", SchemeFormat::kSchemeVersion},
      {"all files: a machine's extension too", "Схема.fsm", 4, "Схема.qvs", SchemeFormat::kSchemeVersion},
  };
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  ASSERT_NE(child, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Read anew in each case, since a scheme saved under another name goes on under it. After
    // "Старая.sch" is written, the next case starts from that name, and the project must list
    // "Новая.qvs" in its place. The symbol case leaves the name and the project's entry as they
    // were.
    const QString before = child->Scheme->GetFileName();
    const QString written = projectFile(QString::fromUtf8(c.written));
    ui.fileNames = {projectFile(QString::fromUtf8(c.typed))};
    ui.fileFilters = {c.filter};
    choose(frame().FileSaveAs1);
    ASSERT_TRUE(QFileInfo::exists(written));
    const QByteArray bytes = testsupport::readFile(written);
    // The reader starts at the header's version field, so the kind is checked by what the file
    // holds and not by its extension.
    RecordReader header(bytes, SchemeFormat::kHeaderVersion);
    EXPECT_EQ(header.readI32(), c.version);
    const bool symbol = c.version == SchemeFormat::kSymbolVersion;
    EXPECT_EQ(child->Scheme->GetFileName(), symbol ? before : written);
    EXPECT_EQ(projectLists(QString::fromUtf8(c.written)), !symbol);
    if (!symbol) {
      EXPECT_FALSE(projectLists(QFileInfo(before).fileName()));
    }
    EXPECT_FALSE(child->Scheme->IsModified());
  }
  // What the project lists, its manager opens again.
  const QString last = QFileInfo(child->Scheme->GetFileName()).fileName();
  // The last save left the scheme unmodified, so the window closes without a question and no reply
  // is queued.
  choose(frame().FileClose1);
  ui.messages.clear();
  TMDIChild* again = openSchemeFromManager(last);
  ASSERT_NE(again, nullptr) << ui.texts().join(u'\n').toStdString();
  EXPECT_EQ(QFileInfo(again->Scheme->GetFileName()).fileName(), last);
  EXPECT_EQ(ui.texts(), QStringList{});
}

TEST_F(FrameFiles, ANewProjectKeepsItsCompileLogInItsOwnFolder)
{
  const QString folder = dir.file(QStringLiteral("np2"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString file = QDir(folder).filePath(QStringLiteral("Mill.qvp"));
  // The open project's log from its last translation, if any, stays as it is.
  const QString openLog = projectFile(QStringLiteral("err.log"));
  // Known text in the old project's log shows at the end whether the new project's compilation
  // wrote there.
  ASSERT_TRUE(testsupport::writeFile(openLog, "the log of the open project"));
  ui.fileNames.push_back(file);
  // The script is queued before the command that opens the dialog. Its path button takes the file
  // name queued above, and OK then creates the project.
  ui.dialogs.push_back([](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Новый проект"));
    clickButton(d, "PathProjectNameButton");
    clickButton(d, "OKBtn");
  });
  choose(frame().NewProject1);
  ASSERT_NE(frame().Project, nullptr);
  ASSERT_EQ(frame().Project->FileName, file) << ui.texts().join(u'\n').toStdString();
  const QString ownLog = frame().Project->GetProjectDir() + QStringLiteral("err.log");
  // Both sides are made absolute, so a difference in how the folder is written does not count.
  EXPECT_EQ(QFileInfo(ownLog).absoluteFilePath(), QFileInfo(QDir(folder).filePath(QStringLiteral("err.log"))).absoluteFilePath());
  EXPECT_EQ(IniFile(file).readString(QStringLiteral("Project"), QStringLiteral("ErrorFile"), QString()), ownLog);

  press(QKeySequence(QStringLiteral("Ctrl+F8")));
  settle();
  // The log must appear in the new folder even if the compilation itself reports errors, since its
  // success is not checked here.
  EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("err.log")))) << ui.texts().join(u'\n').toStdString();
  EXPECT_EQ(testsupport::readFile(openLog), QByteArray("the log of the open project"));
}
