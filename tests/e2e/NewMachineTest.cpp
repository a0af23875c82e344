// A new state machine made from the window: a name typed into the real file
// dialog of "Открыть" or of the scheme window's state-machine tool that is
// not there yet starts an empty machine, which its first save writes; any
// other new name is refused there, as is a new file in a folder that is not
// there. The file dialogs run for real and are answered by keys.
#include "support/ProgramFixture.h"
#include "support/RealDialogs.h"

#include "app/Main.h"
#include "fsm/FSM.h"
#include "fsm/FSMChild.h"
#include "fsm/fmPins.h"
#include "fsm/fsmScheme.h"
#include "platform/WinPath.h"
#include "scheme/ChildWin.h"
#include "scheme/Scheme.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace Entitys;

namespace {

// Texts as a failure shows them.
std::string joined(const QStringList& texts)
{
  return texts.join(QStringLiteral(" | ")).toStdString();
}

// What the user met in a file dialog answered by keys.
struct FileDialogRun {
  bool shown = false;
  QString title;
  QString filter;     // the filter shown when Enter was pressed
  QStringList boxes;  // the texts of the message boxes Enter brought up
  bool stayedOpen = false;
};

class NewMachine : public testsupport::ProgramFixture
{
protected:
  // A script for ui.fileDialogs: in the real file dialog, whose name field
  // has the focus, `before` does what else the user does there by keys (picks
  // a filter), the name is replaced by `typed`, then Enter. A box that Enter
  // brings up is read and closed with Enter; a dialog still open then is
  // closed with Esc, as a user gives up.
  static DialogScript answerByKeys(const std::shared_ptr<FileDialogRun>& run, const QString& typed,
                                   std::function<void(QFileDialog&)> before = {})
  {
    return [run, typed, before = std::move(before)](QDialog& d) {
      auto* dialog = qobject_cast<QFileDialog*>(&d);
      ASSERT_NE(dialog, nullptr) << d.windowTitle().toStdString();
      run->shown = true;
      run->title = dialog->windowTitle();
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == name; },
                                  testsupport::dialogPatienceMs()));
      if (before) {
        before(*dialog);
        ASSERT_TRUE(tabOnto(*name));
      }
      testsupport::keyClick(Qt::Key_A, Qt::ControlModifier);
      testsupport::keyClick(Qt::Key_Delete);
      testsupport::typeText(typed);
      if (QApplication::activePopupWidget())
        testsupport::keyClick(Qt::Key_Escape);  // the name's completion list
      EXPECT_EQ(name->text(), typed);
      run->filter = dialog->selectedNameFilter();
      // A box comes up inside Enter; it is answered from a timer.
      QTimer answering;
      answering.setInterval(10);
      QObject::connect(&answering, &QTimer::timeout, &answering, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || QApplication::activeWindow() != box)
          return;
        answering.stop();
        run->boxes << box->text();
        testsupport::keyClick(Qt::Key_Return);
        answering.start();
      });
      answering.start();
      testsupport::keyClick(Qt::Key_Return);
      answering.stop();
      run->stayedOpen = dialog->isVisible();
      if (!dialog->isVisible())
        return;
      // A window manager may leave the keyboard nowhere when the box goes;
      // the user then picks the dialog again.
      testsupport::windowManagerRoundTrip();
      if (QApplication::activeWindow() != dialog) {
        EXPECT_TRUE(testsupport::activateAsUser(dialog));
      }
      testsupport::keyClick(Qt::Key_Escape);
    };
  }

  // Picks the state machines' filter, the last of "Открыть", by keys.
  static void pickTheMachinesFilter(QFileDialog& dialog)
  {
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    ASSERT_TRUE(tabOnto(*types));
    testsupport::keyClick(Qt::Key_End);
  }

  // Ctrl+O at the frame, the real dialog answered by `script`.
  void openByKeys(DialogScript script)
  {
    ui.fileDialogs.push_back(std::move(script));
    press(QKeySequence(QStringLiteral("Ctrl+O")));
    settle();
  }

  // The scheme window's state-machine tool: a click asks for the file (the
  // real dialog answered by `script`), the next click places the element.
  // The element placed, if any.
  TFSM* placeMachine(TMDIChild* child, DialogScript script)
  {
    choose(frame().FSMAction);
    ui.fileDialogs.push_back(std::move(script));
    QWidget* box = paintBox(child);
    click(box, kPlace);
    click(box, kPlace);
    choose(frame().SelectAction);
    for (TElement* e : child->Scheme->ElementList())
      if (auto* m = dynamic_cast<TFSM*>(e))
        return m;
    return nullptr;
  }

  // A state drawn with the window's tool at p, then back to selecting.
  void drawState(TFSMChild* w, QPoint p)
  {
    click(w->ToolbarButton974, QPoint(5, 5));
    click(w->PaintBox1, p);
    click(w->ToolbarButton978, QPoint(5, 5));
  }

  // "Входы" or "Выходы": "+" once for each name, the new row (the current
  // one) renamed by F2, then OK.
  bool addSignals(QToolButton* button, const QStringList& names)
  {
    const auto shown = std::make_shared<bool>(false);
    answerNext([shown, names](QDialog& d) {
      *shown = true;
      auto& pins = static_cast<TfmPins&>(d);
      for (const QString& name : names) {
        clickButton(pins, "SpeedButton1");
        ASSERT_EQ(pins.sgPin->currentRow(), pins.sgPin->rowCount() - 1);
        ASSERT_EQ(QApplication::focusWidget(), pins.sgPin);
        testsupport::keyClick(Qt::Key_F2);
        testsupport::typeText(name);
        testsupport::keyClick(Qt::Key_Return);  // ends the edit
      }
      clickButton(pins, "BitBtn1");
    });
    click(button, QPoint(5, 5));
    return *shown;
  }

  static bool sameFile(const QString& a, const QString& b)
  {
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
  }

  static constexpr QPoint kPlace{200, 270};
};

}  // namespace

TEST_F(NewMachine, ANameTypedIntoOpenStartsAnEmptyMachineThatItsFirstSaveWrites)
{
  struct Case {
    const char* what;
    QString typed;
    bool pickFilter;  // the state machines' filter chosen first
    QString file;
  };
  const Case cases[] = {
      {"typed with its extension", QStringLiteral("Новый автомат.fsm"), false, QStringLiteral("Новый автомат.fsm")},
      {"typed bare under the machines' filter", QStringLiteral("m10"), true, QStringLiteral("m10.fsm")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString file = projectFile(c.file);
    ASSERT_FALSE(QFileInfo::exists(file));
    const auto run = std::make_shared<FileDialogRun>();
    openByKeys(answerByKeys(run, c.typed, c.pickFilter ? &pickTheMachinesFilter : nullptr));
    ASSERT_TRUE(run->shown);
    EXPECT_EQ(run->title, QStringLiteral("Открытие схемы"));
    EXPECT_EQ(run->filter.startsWith(QStringLiteral("Файлы машины состояний")), c.pickFilter)
        << run->filter.toStdString();
    EXPECT_EQ(joined(run->boxes), "");
    EXPECT_FALSE(run->stayedOpen);
    TFSMChild* w = frame().ActiveFsmChild();
    ASSERT_NE(w, nullptr) << ui.texts().join(u'\n').toStdString();
    EXPECT_TRUE(sameFile(w->Scheme->GetFileName(), file)) << w->Scheme->GetFileName().toStdString();
    EXPECT_TRUE(w->Scheme->States().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(file)) << "written before the user saved";

    drawState(w, QPoint(120, 120));
    ASSERT_EQ(w->Scheme->States().size(), 1);
    ASSERT_TRUE(addSignals(w->ToolbarButton975, {QStringLiteral("Пуск")}));
    EXPECT_EQ(w->Scheme->GetInputCount(), 1);
    const int asked = int(ui.dialogTitles.size());
    press(QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(joined(ui.dialogTitles.mid(asked)), "") << "the save asked for a name";
    EXPECT_FALSE(w->Scheme->IsModified());

    TFSMScheme saved;
    saved.SetFileName(file);
    ASSERT_EQ(saved.LoadFromFile(), TFSMScheme::LoadResult::Loaded) << ui.texts().join(u'\n').toStdString();
    EXPECT_EQ(saved.States().size(), 1);
    EXPECT_EQ(joined(saved.InputNames), "Пуск");
    EXPECT_EQ(saved.GetOutputCount(), 0);
    choose(frame().FileClose1);
    EXPECT_EQ(frame().ActiveFsmChild(), nullptr);
  }
  EXPECT_EQ(joined(ui.texts()), "");
}

TEST_F(NewMachine, AnElementPlacedWithANewNameOpensItsEmptyMachineAndUpdatesToItsSignals)
{
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  ASSERT_NE(child, nullptr);
  const QString file = projectFile(QStringLiteral("Пресс.fsm"));
  ASSERT_FALSE(QFileInfo::exists(file));
  // The state-machine tool's dialog has only the machines' filter: the
  // name takes its extension.
  const auto chosen = std::make_shared<FileDialogRun>();
  TFSM* element = placeMachine(child, answerByKeys(chosen, QStringLiteral("Пресс")));
  ASSERT_TRUE(chosen->shown);
  EXPECT_EQ(joined(chosen->boxes), "");
  ASSERT_NE(element, nullptr) << ui.texts().join(u'\n').toStdString();
  EXPECT_EQ(element->GetFileName(), QStringLiteral("Пресс.fsm"));
  EXPECT_FALSE(QFileInfo::exists(file));

  // "Открыть схему символа": the machine, empty, in its own window; the
  // element's default pins are more than it has yet.
  const QPoint centre(element->X + element->Width / 2, element->Y + element->Height / 2);
  answerNext([](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Свойства символа..."));
    auto* open = d.findChild<QAbstractButton*>(QStringLiteral("Check1"));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->text(), QStringLiteral("Открыть схему символа"));
    testsupport::mouseClick(open);
    clickButton(d, "Button1");
  });
  doubleClick(paintBox(child), centre);
  TFSMChild* machine = frame().ActiveFsmChild();
  ASSERT_NE(machine, nullptr) << ui.texts().join(u'\n').toStdString();
  EXPECT_TRUE(sameFile(machine->Scheme->GetFileName(), file));
  EXPECT_TRUE(machine->Scheme->States().isEmpty());
  EXPECT_EQ(joined(ui.texts()), joined({QStringLiteral("Несовпадение количества входных сигналов в схеме и элементе!")}));

  // The user draws the machine's state and signals and saves it.
  drawState(machine, QPoint(120, 120));
  ASSERT_TRUE(addSignals(machine->ToolbarButton975, {QStringLiteral("Пуск"), QStringLiteral("Стоп")}));
  ASSERT_TRUE(addSignals(machine->ToolbarButton973, {QStringLiteral("Мотор")}));
  press(QKeySequence(QStringLiteral("Ctrl+S")));
  ASSERT_TRUE(QFileInfo::exists(file)) << ui.texts().join(u'\n').toStdString();

  // The machine's window closed, back in the scheme, "Обновить": the file
  // dialog offers the element's file; Enter takes it, and the element its
  // pins.
  EXPECT_EQ(machine->Scheme->GetInputCount(), 2);
  choose(frame().FileClose1);
  ASSERT_EQ(frame().ActiveChild(), child);
  answerNext([](QDialog& d) {
    auto* update = d.findChild<QAbstractButton*>(QStringLiteral("Check0"));
    ASSERT_NE(update, nullptr);
    testsupport::mouseClick(update);
    clickButton(d, "Button1");
  });
  const auto updated = std::make_shared<FileDialogRun>();
  ui.fileDialogs.push_back(answerByKeys(updated, QStringLiteral("Пресс.fsm")));
  doubleClick(paintBox(child), centre);
  ASSERT_TRUE(updated->shown);
  EXPECT_EQ(joined(updated->boxes), "");
  EXPECT_EQ(ui.fileDialogFolders.value(1), element->GetFullFileName());
  EXPECT_EQ(element->GetFileName(), QStringLiteral("Пресс.fsm"));
  EXPECT_EQ(element->GetInCount(), 2);
  EXPECT_EQ(element->GetOutCount(), 1);
  EXPECT_EQ(element->Height, 2 * element->PinPitch * 10 + 10);
  EXPECT_TRUE(child->Scheme->Modified);
}

TEST_F(NewMachine, TheOpenDialogsRefuseANewNameOfAnotherKindAndOneInAFolderThatIsNotThere)
{
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  ASSERT_NE(child, nullptr);
  const QString missing = QStringLiteral("Нет такой папки");
  const QString missingText = QStringLiteral("Папка ") + QFileInfo(projectFile(missing)).absoluteFilePath() +
                              QStringLiteral(" не найдена.\nНовый файл можно создать только в существующей папке.");
  enum class From { Open, Tool };
  struct Case {
    const char* what;
    From from;
    QString typed;
    bool pickFilter;
    QString qtBox;    // Qt's own refusal, empty: none
    QString message;  // the program's, empty: none
  };
  const QString notFound = QStringLiteral("\nФайл не найден.\nПроверьте правильность указанного имени файла.");
  const Case cases[] = {
      {"Открыть, a new scheme", From::Open, QStringLiteral("Новая схема.qvs"), false,
       QStringLiteral("Новая схема.qvs") + notFound, {}},
      {"Открыть, a bare name under the schemes' filter", From::Open, QStringLiteral("m9"), false,
       QStringLiteral("m9") + notFound, {}},
      {"Открыть, a bare name under the machines' filter, no folder", From::Open, missing + QStringLiteral("/m9"),
       true, {}, missingText},
      {"Открыть, a machine, no folder", From::Open, missing + QStringLiteral("/m9.fsm"), false, {}, missingText},
      {"the tool, a text file", From::Tool, QStringLiteral("Записка.txt"), false,
       QStringLiteral("Записка.txt") + notFound, {}},
      {"the tool, a machine, no folder", From::Tool, missing + QStringLiteral("/Пресс"), false, {}, missingText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int shown = int(ui.messages.size());
    const int windows = int(frame().MdiArea->subWindowList().size());
    const auto run = std::make_shared<FileDialogRun>();
    DialogScript script = answerByKeys(run, c.typed, c.pickFilter ? &pickTheMachinesFilter : nullptr);
    if (c.from == From::Open) {
      openByKeys(std::move(script));
    } else {
      // The tool's click asks for the file; refused, nothing is placed.
      choose(frame().FSMAction);
      ui.fileDialogs.push_back(std::move(script));
      click(paintBox(child), kPlace);
      choose(frame().SelectAction);
    }
    ASSERT_TRUE(run->shown);
    EXPECT_TRUE(run->stayedOpen) << "the dialog took the name";
    EXPECT_EQ(joined(run->boxes), c.qtBox.toStdString());
    EXPECT_EQ(joined(ui.texts().mid(shown)), c.message.toStdString());
    EXPECT_EQ(int(frame().MdiArea->subWindowList().size()), windows);
    EXPECT_EQ(frame().ActiveChild(), child);
  }
  EXPECT_FALSE(QFileInfo::exists(projectFile(missing)));
  for (TElement* e : child->Scheme->ElementList())
    EXPECT_EQ(dynamic_cast<TFSM*>(e), nullptr) << "an element was placed";
}

// A name that reads an existing machine in other letter case ("M1.FSM" for
// m1.fsm) stands for that machine: Ctrl+O with it brings the machine's
// window forward, as its own name does, and a window it opens carries the
// file's own name, whose save writes that file without asking for a name.
TEST_F(NewMachine, ANameInOtherLetterCaseStandsForTheMachineItReads)
{
  ASSERT_TRUE(QFile::copy(projectFile(QStringLiteral("Автомат.fsm")), projectFile(QStringLiteral("m1.fsm"))));
  struct Case {
    QString file;
    QString typed;
  };
  const Case cases[] = {
      {QStringLiteral("m1.fsm"), QStringLiteral("M1.FSM")},
      {QStringLiteral("Автомат.fsm"), QStringLiteral("АВТОМАТ.FSM")},
  };
  // The names in the project's folder that are the file's in any letter case.
  const auto spellings = [this](const QString& file) {
    QStringList found;
    for (const QString& name : QDir(projectDir()).entryList(QDir::Files))
      if (name.compare(file, Qt::CaseInsensitive) == 0)
        found << name;
    return found;
  };
  const auto open = [this](const QString& typed) {
    const auto run = std::make_shared<FileDialogRun>();
    openByKeys(answerByKeys(run, typed));
    EXPECT_TRUE(run->shown);
    EXPECT_EQ(joined(run->boxes), "");
    EXPECT_FALSE(run->stayedOpen);
  };
  TMDIChild* scheme = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  ASSERT_NE(scheme, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    const QString file = projectFile(c.file);
    TFSMScheme before;
    before.SetFileName(file);
    ASSERT_EQ(before.LoadFromFile(), TFSMScheme::LoadResult::Loaded);
    const qsizetype states = before.States().size();

    // Opened by the other spelling, drawn on and saved.
    open(c.typed);
    TFSMChild* w = frame().ActiveFsmChild();
    ASSERT_NE(w, nullptr) << ui.texts().join(u'\n').toStdString();
    EXPECT_EQ(WinPath::fileName(w->Scheme->GetFileName()).toStdString(), c.file.toStdString());
    ASSERT_EQ(w->Scheme->States().size(), states);
    drawState(w, QPoint(300, 300));
    ASSERT_EQ(w->Scheme->States().size(), states + 1);
    const int asked = int(ui.dialogTitles.size());
    press(QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(joined(ui.dialogTitles.mid(asked)), "") << "the save asked for a name";
    EXPECT_EQ(joined(spellings(c.file)), c.file.toStdString());
    TFSMScheme saved;
    saved.SetFileName(file);
    ASSERT_EQ(saved.LoadFromFile(), TFSMScheme::LoadResult::Loaded);
    EXPECT_EQ(saved.States().size(), states + 1);

    // The scheme's window in front, then the file's own name.
    const qsizetype windows = frame().MdiArea->subWindowList().size();
    ASSERT_EQ(openSchemeFromManager(QStringLiteral("Логика.qvs")), scheme);
    open(c.file);
    EXPECT_EQ(frame().ActiveFsmChild(), w) << "the machine's window is not in front";
    EXPECT_EQ(frame().MdiArea->subWindowList().size(), windows) << "a second window opened";
    for (int i = 0; i < 2 && frame().ActiveFsmChild(); ++i)
      choose(frame().FileClose1);
  }
  EXPECT_EQ(joined(ui.texts()), "");
}
