// Small things users meet in the frame: the undo record of a deleted timer,
// the box about settings that could not be written at exit, Qt's own
// buttons and file dialog in Russian, the windows' titles and the double
// click on the status bar.
#include "support/ProgramFixture.h"
#include "support/RealDialogs.h"

#include "app/Main.h"
#include "app/MenuItem.h"
#include "debugger/fmDebug.h"
#include "model/LogicElements.h"
#include "platform/ApplicationTitle.h"
#include "platform/Registry.h"
#include "scheme/ChildWin.h"
#include "scheme/Scheme.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>

using namespace Entitys;

namespace {

class FrameDetails : public testsupport::ProgramFixture
{
protected:
  // What the user met in a save dialog shown for real.
  struct SaveDialogRun {
    QString dialogTitle;
    QStringList questions;  // the boxes that came up on Return
    QString questionTitle;
    bool stayedOpen = false;  // once the question was answered
  };

  // `open` is the user's command that puts up a save dialog. In it the name
  // is typed into the name field, which has the focus; `inDialog` does what
  // else the user does there (picks a filter) before Return, and a question
  // that comes up then is answered with `answer`. A dialog left open ("Нет",
  // or a step that failed) is closed by Esc, as a user closes it.
  static SaveDialogRun saveUnder(const QString& typed, QMessageBox::StandardButton answer,
                                 const std::function<void()>& open,
                                 const std::function<void(QFileDialog&)>& inDialog = {})
  {
    SaveDialogRun run;
    const testsupport::RealDialogs real;
    QTimer waiting;
    waiting.setInterval(10);
    QObject::connect(&waiting, &QTimer::timeout, &waiting, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || !modal->isVisible())
        return;
      waiting.stop();
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      if (!dialog) {
        ADD_FAILURE() << "not a file dialog: " << modal->windowTitle().toStdString();
        QTest::keyClick(modal->windowHandle(), Qt::Key_Escape);
        return;
      }
      run.dialogTitle = dialog->windowTitle();
      [&] {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == name; }, testsupport::dialogPatienceMs()));
        press(Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_Delete);
        typeText(name, typed);
        if (QApplication::activePopupWidget())
          press(Qt::Key_Escape);  // the name's completion list
        if (inDialog)
          inDialog(*dialog);
        ASSERT_EQ(name->text(), typed);
        // The question comes up inside Return; it is answered from a timer.
        QTimer answering;
        answering.setInterval(10);
        QObject::connect(&answering, &QTimer::timeout, &answering, [&] {
          auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
          if (!box || !box->isVisible() || QApplication::activeWindow() != box)
            return;
          answering.stop();
          run.questions << box->text();
          run.questionTitle = box->windowTitle();
          testsupport::mouseClick(box->button(answer));
        });
        answering.start();
        press(Qt::Key_Return);
        answering.stop();
        run.stayedOpen = dialog->isVisible();
      }();
      if (dialog->isVisible())
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
    });
    waiting.start();
    open();
    waiting.stop();
    return run;
  }
};

QString withoutMnemonic(QString text)
{
  return text.remove(u'&');
}

// One row of a file dialog's detail view: name, size, type, date.
QStringList rowOf(QTreeView* view, const QString& name)
{
  const QAbstractItemModel* model = view->model();
  for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
    if (model->index(row, 0, view->rootIndex()).data().toString() != name)
      continue;
    QStringList cells;
    for (int column = 0; column < 4; ++column)
      cells << model->index(row, column, view->rootIndex()).data().toString();
    return cells;
  }
  return {};
}

}  // namespace

TEST_F(FrameDetails, ADeletedTimerIsRecordedAsATimer)
{
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Ввод.qvs"));
  ASSERT_NE(child, nullptr);
  struct Case {
    const char* kind;
    std::function<bool(const TElement*)> is;
    int undoKind;
  };
  const Case cases[] = {
      {"timer", [](const TElement* e) { return dynamic_cast<const TTimerElement*>(e) != nullptr; }, 5},
      {"pre-timer", [](const TElement* e) { return dynamic_cast<const TPredTimerElement*>(e) != nullptr; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    TElement* element = nullptr;
    for (TElement* e : child->Scheme->ElementList())
      if (c.is(e))
        element = e;
    ASSERT_NE(element, nullptr);
    const int id = element->Id;
    const int count = child->Scheme->ElementCount();
    child->SetScrollPosition(QPoint(element->X - 40, element->Y - 40));
    click(paintBox(child), QPoint(element->X + element->Width / 2, element->Y + element->Height / 2));
    ASSERT_EQ(child->Scheme->Selection.size(), 1);
    choose(frame().DeleteAction);
    ASSERT_EQ(child->Scheme->ElementCount(), count - 1);
    EXPECT_EQ(child->Scheme->UndoList.Top().Number, id);
    EXPECT_EQ(child->Scheme->UndoList.Top().Kind, c.undoKind);
    choose(frame().UndoAction);
    EXPECT_EQ(child->Scheme->ElementCount(), count);
  }
}

TEST_F(FrameDetails, SettingsThatCannotBeWrittenAtExitAreReportedWithAnOkBox)
{
  // graphic.ini cannot be replaced by a file: a folder holds its place.
  const QString ini = dir.file(QStringLiteral("graphic.ini"));
  QFile::remove(ini);
  ASSERT_TRUE(QDir().mkpath(ini));
  choose(frame().FileExit1);
  stopProgram();
  ASSERT_FALSE(ui.messages.empty());
  const auto& box = ui.messages.back();
  EXPECT_TRUE(box.text.startsWith(QStringLiteral("Не удалось сохранить настройки в файл "))) << box.text.toStdString();
  EXPECT_EQ(box.type, Ui::MsgType::Error);
  EXPECT_EQ(box.buttons, Ui::Buttons(Ui::Ok));
}

TEST_F(FrameDetails, QtsStandardButtonsSpeakRussian)
{
  if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm")))
    GTEST_SKIP() << "Qt's Russian translation is not installed (Debian package qt6-translations-l10n)";
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_EQ(withoutMnemonic(box.button(QMessageBox::Yes)->text()), QStringLiteral("Да"));
  EXPECT_EQ(withoutMnemonic(box.button(QMessageBox::No)->text()), QStringLiteral("Нет"));
  EXPECT_EQ(withoutMnemonic(box.button(QMessageBox::Cancel)->text()), QStringLiteral("Отмена"));
}

TEST_F(FrameDetails, ADoubleClickOnTheStatusBarSwitchesTheDebugModeOnceWhereverItLands)
{
  QStatusBar* bar = frame().statusBar();
  QList<QWidget*> places{bar};
  for (int i = 0; i < 3; ++i)
    places << bar->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(i));
  for (QWidget* place : places) {
    ASSERT_NE(place, nullptr);
    SCOPED_TRACE(place->objectName().toStdString());
    ui.messages.clear();
    doubleClick(place, QPoint(10, place->height() / 2));
    EXPECT_TRUE(frame().DebugMode);
    EXPECT_TRUE(frame().DEBUGMENU1->menuAction()->isVisible());
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Включен DEBUG_mod!")});
    doubleClick(place, QPoint(10, place->height() / 2));
    EXPECT_FALSE(frame().DebugMode);
    EXPECT_FALSE(frame().DEBUGMENU1->menuAction()->isVisible());
    EXPECT_EQ(ui.texts().size(), 1);
  }
}

TEST_F(FrameDetails, DialogsKeepTheirOwnTitlesAndTheFrameItsCaptionAlone)
{
  // The window system puts an application display name after the title of
  // every window, dialogs too: none is set. The message boxes carry the
  // application's title; the frame's caption has nothing after its version.
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
  EXPECT_EQ(frame().windowTitle(), QStringLiteral("Графический редактор ПЛК для QV4. v") + frame().VersionText);
  EXPECT_EQ(Ui::applicationTitle(), QStringLiteral("Графический редактор электроавтоматики"));
}

// The handle right of the chain list is kept where it was dragged: every
// later opening shows it there, and closing stores it unchanged, also where
// the drag leaves the panes beside it at their least widths.
TEST_F(FrameDetails, TheChainListKeepsTheWidthItWasDraggedTo)
{
  const auto stored = [] {
    return Registry::readInteger(QStringLiteral("CheckConnectivityDialog"), QStringLiteral("Splitter1.Left"), -1);
  };
  int dragged = -1;
  answerNext([&](QDialog& d) {
    auto* splitter = d.findChild<QSplitter*>(QStringLiteral("Splitter1"));
    ASSERT_NE(splitter, nullptr);
    QSplitterHandle* handle = splitter->handle(1);
    const QPoint middle = handle->rect().center();
    drag(handle, middle, middle + QPoint(splitter->width() / 6, 0));
    dragged = splitter->sizes().value(0);
    clickButton(d, "BitBtn2");  // OK
  });
  choose(frame().CheckConnectivityAction);
  ASSERT_GT(dragged, 0);
  EXPECT_EQ(stored(), dragged);
  for (int opening = 2; opening <= 5; ++opening) {
    SCOPED_TRACE(opening);
    int shown = -1;
    answerNext([&](QDialog& d) {
      shown = d.findChild<QSplitter*>(QStringLiteral("Splitter1"))->sizes().value(0);
      clickButton(d, "BitBtn2");
    });
    choose(frame().CheckConnectivityAction);
    EXPECT_TRUE(ui.dialogs.empty());
    EXPECT_EQ(shown, dragged);
    EXPECT_EQ(stored(), dragged);
  }
}

TEST_F(FrameDetails, QtsFileDialogShowsEachFilterOnceInRussian)
{
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  ASSERT_NE(child, nullptr);
  const QString name = child->Scheme->GetFileName();
  ASSERT_TRUE(QDir(projectDir()).mkdir(QStringLiteral("Документы")));
  QStringList filters;
  QString current;
  QStringList scheme;
  QStringList folder;
  bool shown = false;
  {
    const testsupport::RealDialogs real;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      shown = true;
      auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
      if (types && view) {
        for (int i = 0; i < types->count(); ++i)
          filters << types->itemText(i);
        current = types->currentText();
        // The folder is read in the background.
        EXPECT_TRUE(QTest::qWaitFor([&] {
          scheme = rowOf(view, QStringLiteral("Логика.qvs"));
          folder = rowOf(view, QStringLiteral("Документы"));
          return !scheme.isEmpty() && !folder.isEmpty() && !scheme[2].isEmpty();
        }, 5000));
      }
      QTest::keyClick(dialog, Qt::Key_Escape);
    });
    choose(frame().FileSaveAs1);
  }
  ASSERT_TRUE(shown);
  EXPECT_EQ(filters, (QStringList{QStringLiteral("Файл схемы (новый формат *.qvs)"),
                                  QStringLiteral("Файл схемы (старый формат *.sch)"),
                                  QStringLiteral("Файл символа (*.qvy)"), QStringLiteral("Все файлы (*.*)"),
                                  QStringLiteral("Файл конечного автомата(*.fsm)")}));
  EXPECT_EQ(current, QStringLiteral("Файл схемы (новый формат *.qvs)"));
  const QLocale russian(QLocale::Russian, QLocale::Russia);
  const QFileInfo file(name);
  ASSERT_EQ(scheme.size(), 4);
  EXPECT_EQ(scheme[1], russian.formattedDataSize(file.size()));
  EXPECT_EQ(scheme[2], QMimeDatabase().mimeTypeForFile(file).comment());
  EXPECT_NE(scheme[2], QStringLiteral("unknown"));
  EXPECT_EQ(scheme[3], russian.toString(file.lastModified(), QLocale::ShortFormat));
  ASSERT_EQ(folder.size(), 4);
  EXPECT_EQ(folder[2], QMimeDatabase().mimeTypeForName(QStringLiteral("inode/directory")).comment());
  for (const QString& text : {scheme[2], folder[2]})
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("[а-яА-Я]")))) << text.toStdString();
  // Esc chose nothing.
  EXPECT_EQ(child->Scheme->GetFileName(), name);
}

// At the size it opens with, the file dialog shows its name, size, type and
// date columns whole, side by side inside its view, with the texts of the
// program's locale.
TEST_F(FrameDetails, QtsFileDialogShowsItsColumnsWholeAtItsDefaultSize)
{
  ASSERT_NE(openSchemeFromManager(QStringLiteral("Логика.qvs")), nullptr);
  ASSERT_TRUE(QDir(projectDir()).mkdir(QStringLiteral("Документы")));
  struct Column {
    int width = 0;
    int needed = 0;
    int right = 0;
  };
  QList<Column> columns;
  int room = 0;
  {
    const testsupport::RealDialogs real;
    testsupport::EscapeEveryModal escape([&](QWidget& dialog) {
      auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
      ASSERT_NE(view, nullptr);
      // The folder is read in the background.
      EXPECT_TRUE(QTest::qWaitFor([&] {
        const QStringList row = rowOf(view, QStringLiteral("Логика.qvs"));
        return !row.isEmpty() && !row[2].isEmpty() && !rowOf(view, QStringLiteral("Документы")).isEmpty();
      }, 5000));
      settle();
      const QHeaderView* header = view->header();
      const QAbstractItemView* cells = view;
      for (int column = 0; column < 4; ++column) {
        columns.push_back({header->sectionSize(column),
                           qMax(header->sectionSizeHint(column), cells->sizeHintForColumn(column)),
                           header->sectionViewportPosition(column) + header->sectionSize(column)});
      }
      room = view->viewport()->width();
    });
    choose(frame().FileSaveAs1);
  }
  ASSERT_EQ(columns.size(), 4);
  const char* const names[] = {"name", "size", "type", "date"};
  for (int column = 0; column < 4; ++column) {
    SCOPED_TRACE(names[column]);
    EXPECT_GE(columns[column].width, columns[column].needed);
    EXPECT_LE(columns[column].right, room);
  }
}

// Pictures of the dialogs as the window manager frames them, written when run
// by hand on an X server with a window manager:
//   xvfb-run -a -s "-screen 0 1600x1000x24" sh -c 'openbox & sleep 1;
//     VELKATOR_SCREENSHOTS=<folder> QT_QPA_PLATFORM=xcb tests_e2e
//     --gtest_also_run_disabled_tests --gtest_filter=FrameDetails.DISABLED_Screenshots'
TEST_F(FrameDetails, DISABLED_Screenshots)
{
  const QString folder = qEnvironmentVariable("VELKATOR_SCREENSHOTS");
  ASSERT_FALSE(folder.isEmpty());
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Ввод.qvs"));
  ASSERT_NE(child, nullptr);
  const testsupport::RealDialogs real;
  QStringList written;
  // The next modal dialog is pictured with the whole screen, then closed by Esc.
  auto shoot = [&](const QString& name) {
    QTimer::singleShot(0, [&written, folder, name] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      QTest::qWait(1000);
      const QString path = QDir(folder).filePath(name);
      if (QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path}) == 0)
        written << path;
      QTest::keyClick(dialog, Qt::Key_Escape);
    });
  };
  // The element tool, then a click on empty ground.
  choose(frame().DeviceAction);
  shoot(QStringLiteral("frame-insert-element.png"));
  click(paintBox(child), QPoint(400, 320));
  choose(frame().SelectAction);
  TElement* timer = nullptr;
  for (TElement* e : child->Scheme->ElementList())
    if (dynamic_cast<const TTimerElement*>(e))
      timer = e;
  ASSERT_NE(timer, nullptr);
  child->SetScrollPosition(QPoint(timer->X - 40, timer->Y - 40));
  shoot(QStringLiteral("frame-timer.png"));
  doubleClick(paintBox(child), QPoint(timer->X + timer->Width / 2, timer->Y + timer->Height / 2));
  shoot(QStringLiteral("frame-file-dialog.png"));
  choose(frame().FileSaveAs1);
  shoot(QStringLiteral("frame-message.png"));
  Ui::showMessage(QStringLiteral("Готово."));
  EXPECT_EQ(written.size(), 4) << written.join(u' ').toStdString();
}

// "Сохранить как" with a name typed without its extension writes the name
// with the filter's extension added: where that file is there, the dialog
// asks first, with the question Qt asks for a name typed whole. "Нет" leaves
// the file as it was and the dialog open for another name; "Да" replaces it.
TEST_F(FrameDetails, SaveAsAsksBeforeReplacingTheFileItsExtensionNames)
{
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  ASSERT_NE(child, nullptr);
  const QString scheme = child->Scheme->GetFileName();
  const QString symbol = projectFile(QStringLiteral("sym1.qvy"));
  const QByteArray before("the symbol as it was");
  const QString expected =
      QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(QStringLiteral("sym1.qvy"));
  struct Case {
    QMessageBox::StandardButton answer;
    bool replaced;
  };
  for (const Case& c : {Case{QMessageBox::No, false}, Case{QMessageBox::Yes, true}}) {
    SCOPED_TRACE(c.replaced ? "Да" : "Нет");
    {
      QFile file(symbol);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      ASSERT_EQ(file.write(before), before.size());
    }
    // The filter chosen by keys on its list: a name without an extension
    // keeps it.
    const SaveDialogRun run = saveUnder(
        QStringLiteral("sym1"), c.answer, [&] { choose(frame().FileSaveAs1); },
        [](QFileDialog& dialog) {
          auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
          ASSERT_NE(types, nullptr);
          const int symbolFilter = types->findText(QStringLiteral("Файл символа (*.qvy)"));
          ASSERT_GE(symbolFilter, 0);
          ASSERT_TRUE(tabOnto(*types));
          press(Qt::Key_Home);
          for (int i = 0; i < symbolFilter; ++i)
            press(Qt::Key_Down);
          ASSERT_EQ(types->currentText(), QStringLiteral("Файл символа (*.qvy)"));
        });
    EXPECT_EQ(run.questions, QStringList{expected});
    EXPECT_EQ(run.questionTitle, run.dialogTitle);
    EXPECT_EQ(run.stayedOpen, !c.replaced);
    EXPECT_EQ(testsupport::readFile(symbol) != before, c.replaced);
    // The window keeps its scheme either way: a symbol is written beside.
    EXPECT_EQ(child->Scheme->GetFileName(), scheme);
  }
}

// The debugger's watch list and a scheme's picture are written under the
// name typed with their extension added: where that file is there, the save
// dialog asks first, as for a name typed whole. "Нет" leaves the file as it
// was and the dialog open for another name; "Да" replaces it.
TEST_F(FrameDetails, SavesThatAddTheExtensionAskBeforeReplacingThatFile)
{
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  ASSERT_NE(child, nullptr);
  // The debugger watches the signals of the translated project.
  ui.messages.clear();
  press(Qt::Key_F9, Qt::ControlModifier);
  ASSERT_TRUE(ui.texts().contains(QStringLiteral("Трансляция прошла успешно.")))
      << ui.texts().join(u'\n').toStdString();
  ASSERT_TRUE(testsupport::activateAsUser(&frame()));
  choose(frame().DebugCheck1);
  TfmDebug* debug = fmDebug;
  ASSERT_NE(debug, nullptr);
  // Not QTest's wait for an active window: Qt counts the debugger active
  // while the frame it stands over is.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == debug; }, testsupport::dialogPatienceMs()));
  ui.messages.clear();
  const QString watched = projectFile(QStringLiteral("пара.dblist"));
  ASSERT_TRUE(testsupport::writeFile(watched, "X0=0\r\nY0=1\r\n"));
  ui.fileNames.push_back(watched);
  click(debug->ButtonLoadDbList, debug->ButtonLoadDbList->rect().center());
  ASSERT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
  ASSERT_EQ(debug->in_signal->count() + debug->out_signal->count(), 2);

  struct Save {
    const char* what;
    QString typed;
    QString written;
    std::function<void()> open;  // the command, from its own window
  };
  const Save saves[] = {
    {"список отладки", QStringLiteral("Отладка2"), projectFile(QStringLiteral("Отладка2.dblist")),
     [&] {
       ASSERT_TRUE(testsupport::activateAsUser(debug));
       click(debug->ButtonSaveDbList, debug->ButtonSaveDbList->rect().center());
     }},
    {"картинка схемы", QStringLiteral("Логика"), projectFile(QStringLiteral("Логика.bmp")),
     [&] {
       ASSERT_TRUE(testsupport::activateAsUser(&frame()));
       choose(child->PrintToFileAction);
     }},
  };
  const QByteArray before("the file as it was");
  for (const Save& save : saves) {
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
      SCOPED_TRACE(std::string(save.what) + (answer == QMessageBox::Yes ? ", Да" : ", Нет"));
      ASSERT_TRUE(testsupport::writeFile(save.written, before));
      const SaveDialogRun run = saveUnder(save.typed, answer, save.open);
      const QString expected =
          QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(save.written).fileName());
      EXPECT_EQ(run.questions, QStringList{expected});
      EXPECT_EQ(run.questionTitle, run.dialogTitle);
      EXPECT_EQ(run.stayedOpen, answer == QMessageBox::No);
      EXPECT_EQ(testsupport::readFile(save.written) != before, answer == QMessageBox::Yes);
      // Nothing is written under the name as typed.
      EXPECT_FALSE(QFile::exists(projectFile(save.typed)));
    }
  }
}

// The grids of the chosen chain fill when the user chooses a chain: the
// current cell Qt gives the list as the dialog is shown is no choice.
TEST_F(FrameDetails, TheChainListShowsMembersOnlyOfAChainTheUserChose)
{
  ASSERT_NE(openSchemeFromManager(QStringLiteral("Логика.qvs")), nullptr);
  auto names = [](const QTableWidget* grid) {
    QStringList names;
    for (int row = 0; row < grid->rowCount(); ++row)
      if (const QTableWidgetItem* item = grid->item(row, 0); item && !item->text().isEmpty())
        names << item->text();
    return names;
  };
  QStringList chains, shownElements, shownOutputs, chosenElements, chosenOutputs;
  bool highlighted = true;
  answerNext([&](QDialog& d) {
    auto* list = d.findChild<QTableWidget*>(QStringLiteral("grChains"));
    auto* elements = d.findChild<QTableWidget*>(QStringLiteral("grthisElems"));
    auto* outputs = d.findChild<QTableWidget*>(QStringLiteral("grthisDrivers"));
    ASSERT_TRUE(list && elements && outputs);
    settle();
    chains = names(list);
    highlighted = !list->selectionModel()->selectedRows().isEmpty();
    shownElements = names(elements);
    shownOutputs = names(outputs);
    ASSERT_FALSE(chains.isEmpty());
    click(list->viewport(), list->visualRect(list->model()->index(0, 0)).center());
    chosenElements = names(elements);
    chosenOutputs = names(outputs);
    clickButton(d, "BitBtn2");  // OK
  });
  choose(frame().CheckConnectivityAction);
  EXPECT_FALSE(highlighted);
  EXPECT_EQ(shownElements, QStringList());
  EXPECT_EQ(shownOutputs, QStringList());
  // The first chain of Логика.qvs joins CNT1 to the output C_START.
  EXPECT_EQ(chosenElements, QStringList{QStringLiteral("CNT1")});
  EXPECT_TRUE(chosenOutputs.contains(QStringLiteral("C_START"))) << chosenOutputs.join(u' ').toStdString();
}
