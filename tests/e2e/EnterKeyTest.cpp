// Enter in the fields of the program's forms, pressed once as users press
// it: the form's default button takes what the fields show once the field
// left has done its part (a name's comment looked up, a completion list
// closed); a form without a default button presses none. A button the user
// moved onto with Tab, push or tool button, takes Enter itself.
#include "support/ProgramFixture.h"
#include "support/RealDialogs.h"

#include "app/Main.h"
#include "app/MenuItem.h"
#include "app/Project.h"
#include "drivers/DriveParam_5.h"
#include "drivers/DriversGridModel.h"
#include "drivers/DriversInfo.h"
#include "drivers/PinDriver.h"
#include "fsm/FSM.h"
#include "fsm/FSMChild.h"
#include "fsm/fmPins.h"
#include "fsm/fsmScheme.h"
#include "model/Driver.h"
#include "scheme/ChildWin.h"
#include "scheme/FindSignalDlg.h"
#include "scheme/InsertPinForm.h"
#include "scheme/Scheme.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

#include <cstdlib>
#include <functional>

namespace {

class EnterKeys : public testsupport::ProgramFixture
{
protected:
  // The element's centre on the editor's drawing surface.
  template <class Element>
  static QPoint centreOf(TMDIChild* child, const Element& e)
  {
    return QPoint(e.GetX() + e.GetWidth() / 2, e.GetY() + e.GetHeight() / 2) * child->GetZoom() / 100;
  }

  // A double click on the element opens its dialog, which `act` works on.
  template <class Element>
  void editElement(TMDIChild* child, const Element& e, const std::function<void(QDialog&)>& act)
  {
    doubleClickIntoDialog(paintBox(child), centreOf(child, e), act);
  }
};

template <class Kind>
QList<Kind*> elementsNamed(TMDIChild* child, const QString& name)
{
  QList<Kind*> found;
  for (Entitys::TEntity* e : child->Scheme->EntityList()) {
    auto* element = dynamic_cast<Kind*>(e);
    if (element && element->Name == name)
      found << element;
  }
  return found;
}

TEST_F(EnterKeys, EnterInTheConnectorsNameAppliesItWithTheCommentOfTheName)
{
  struct Case {
    const char* what;
    const char* typed;  // over the selected name, after Ctrl+A; nullptr: nothing, the name is kept
    const char* name;
    const char* comment;
  };
  // The name offered first: a second case would find the scheme changed.
  const Case cases[] = {{"offered", nullptr, "C_DONE", "Цикл окончен"},
                        {"typed", "C_START", "C_START", "Пуск цикла"}};
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  ASSERT_NE(child, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QList<Entitys::TVarDriver*> done = elementsNamed<Entitys::TVarDriver>(child, QStringLiteral("C_DONE"));
    ASSERT_FALSE(done.isEmpty());
    Entitys::TVarDriver* connector = done.front();
    editElement(child, *connector, [&](QDialog& d) {
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Соединение"));
      ASSERT_EQ(QApplication::focusWidget(), d.findChild<QComboBox*>(QStringLiteral("NameBox")));
      if (c.typed) {
        testsupport::keyClick(Qt::Key_A, Qt::ControlModifier);
        testsupport::typeText(QString::fromUtf8(c.typed));
      }
      testsupport::keyClick(Qt::Key_Return);
      EXPECT_FALSE(d.isVisible()) << "one Enter applies";
    });
    EXPECT_EQ(connector->Name, QString::fromUtf8(c.name));
    EXPECT_EQ(connector->GetComment().toStdString(), c.comment);
    for (const Entitys::TVarDriver* same : elementsNamed<Entitys::TVarDriver>(child, QString::fromUtf8(c.name)))
      EXPECT_EQ(same->GetComment().toStdString(), c.comment);

    choose(frame().FileSave1);
    choose(frame().SaveProjectAction);
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
    TDriversInfo onDisk;
    ASSERT_TRUE(onDisk.LoadFromFile(projectFile(QStringLiteral("sample.btb"))));
    for (const auto& [signal, text] : {std::pair{"C_START", "Пуск цикла"}, std::pair{"C_DONE", "Цикл окончен"}}) {
      QString onFile;
      EXPECT_EQ(onDisk.GetVarBitComment(QString::fromUtf8(signal), onFile), 1) << signal;
      EXPECT_EQ(onFile.toStdString(), text) << signal;
    }
  }
}

TEST_F(EnterKeys, EnterInTheSpeedCalculatorsFieldsKeepsWhatWasTypedAndPressesNoButton)
{
  bool opened = false;
  answerNext([&](QDialog& d) {
    opened = true;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Расчет скорости при максимальном задании"));
    QDoubleSpinBox* fields[3] = {d.findChild<QDoubleSpinBox*>(QStringLiteral("VmaxEdit")),
                                 d.findChild<QDoubleSpinBox*>(QStringLiteral("VdatEdit")),
                                 d.findChild<QDoubleSpinBox*>(QStringLiteral("VabsEdit"))};
    auto* result = d.findChild<QDoubleSpinBox*>(QStringLiteral("ResultVmaxEdit"));
    ASSERT_TRUE(fields[0] && fields[1] && fields[2] && result);
    clickButton(d, "ButtonCallculate");
    ASSERT_DOUBLE_EQ(result->value(), 4500);
    double values[3] = {6000, 15, 20};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(fields[i]->objectName().toStdString());
      testsupport::typeInto(fields[i], QStringLiteral("7"));
      testsupport::keyClick(Qt::Key_Return);
      values[i] = 7;
      EXPECT_TRUE(d.isVisible());
      for (int j = 0; j < 3; ++j)
        EXPECT_DOUBLE_EQ(fields[j]->value(), values[j]) << fields[j]->objectName().toStdString();
      EXPECT_DOUBLE_EQ(result->value(), 4500);
    }
    clickButton(d, "ButtonClose");
  });
  choose(frame().MaxSpeedMenu);
  EXPECT_TRUE(opened);
}

TEST_F(EnterKeys, OneEnterSearchesTheNameTheSignalSearchOffers)
{
  ASSERT_NE(openSchemeFromManager(QStringLiteral("Ввод.qvs")), nullptr);
  // The second search offers the name of the first.
  for (const char* name : {"X0", "X0"}) {
    SCOPED_TRACE(name);
    QString offered;
    bool stillOpen = true;
    answerNext([&](QDialog& d) {
      auto& find = static_cast<TFindSignalDlg&>(d);
      offered = find.ComboBox->currentText();
      EXPECT_EQ(find.ComboBox->lineEdit()->selectedText(), offered);
      EXPECT_EQ(QApplication::focusWidget(), find.ComboBox);
      testsupport::keyClick(Qt::Key_Return);
      stillOpen = d.isVisible();
    });
    press(Qt::Key_F3);
    EXPECT_FALSE(stillOpen) << "one Enter searches";
    EXPECT_EQ(offered, QString::fromUtf8(name));
    EXPECT_EQ(FindSignalDlg->SearchName, QString::fromUtf8(name));
    EXPECT_GT(frame().FindSignalListView->topLevelItemCount(), 0);
  }
}

TEST_F(EnterKeys, OneEnterAppliesTheDriverPinsNameWhileItsListIsOpen)
{
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Ввод.qvs"));
  ASSERT_NE(child, nullptr);
  Entitys::TDriver* pin = nullptr;
  for (Entitys::TEntity* e : child->Scheme->EntityList()) {
    if (TScheme::IsDriverPin(e) && e->Name != QStringLiteral("X2")) {
      pin = static_cast<Entitys::TDriver*>(e);
      break;
    }
  }
  ASSERT_NE(pin, nullptr);
  editElement(child, *pin, [&](QDialog& d) {
    auto& form = static_cast<TForm5&>(d);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Вывод драйвера"));
    ASSERT_EQ(QApplication::focusWidget(), form.NameEdit);
    testsupport::typeText(QStringLiteral("X2"));
    QAbstractItemView* list = form.NameEdit->completer()->popup();
    EXPECT_TRUE(list->isVisible()) << "the list drops down while the name is typed";
    EXPECT_EQ(form.NameEdit->currentText(), QStringLiteral("X2"));
    testsupport::keyClick(Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(d.isVisible()) << "one Enter applies";
  });
  EXPECT_EQ(pin->Name, QStringLiteral("X2"));
}

// Qt's line edit takes Enter for its inline completion while the text is
// selected to the end, as after a completion or a Tab into the box. One
// Enter in the insert-pin dialog's name applies the name as the box shows
// it, not the completion last made.
TEST_F(EnterKeys, OneEnterAppliesThePinNameAsShownAfterItsInlineCompletion)
{
  struct Case {
    const char* what;
    const char* typed;
    bool backAgain;     // then the last character deleted, Tab out of the box and Shift+Tab back
    const char* shown;  // what the box shows when Enter is pressed
  };
  const Case cases[] = {
      {"completed as typed", "Y", false, "Y0"},
      {"shortened after its completion", "Y9", true, "Y"},
  };
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  ASSERT_NE(child, nullptr);
  QWidget* sheet = paintBox(child);
  int placed = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString shown = QString::fromUtf8(c.shown);
    const auto pinsNamed = [&] { return elementsNamed<Entitys::TDriver>(child, shown).size(); };
    const qsizetype before = pinsNamed();
    QString seen;
    bool stillOpen = true;
    answerNext([&](QDialog& d) {
      auto& form = static_cast<TInsertPinForm&>(d);
      ASSERT_EQ(QApplication::focusWidget(), form.NamePin);
      testsupport::typeText(QString::fromUtf8(c.typed));
      if (c.backAgain) {
        testsupport::keyClick(Qt::Key_Backspace);
        testsupport::keyClick(Qt::Key_Tab);
        testsupport::keyClick(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), form.NamePin);
      }
      seen = form.NamePin->currentText();
      EXPECT_FALSE(form.NamePin->lineEdit()->selectedText().isEmpty()) << "the name is selected to its end";
      testsupport::keyClick(Qt::Key_Return);
      stillOpen = d.isVisible();
      if (stillOpen)
        testsupport::keyClick(Qt::Key_Escape);
    });
    press(Qt::Key_I);
    const QPoint at(560, 320 + 60 * placed++);
    click(sheet, at);
    EXPECT_FALSE(stillOpen) << "one Enter applies";
    EXPECT_EQ(seen, shown);
    click(sheet, at);
    press(Qt::Key_Escape);
    press(Qt::Key_M);
    EXPECT_EQ(pinsNamed(), before + 1) << "a pin named as shown";
  }
}

// A button reached with Tab takes Enter as it takes Space: "Отменить"
// leaves the element and the signals as they were, whatever the fields show
// and whatever the dialog's default button would make of them.
TEST_F(EnterKeys, EnterOnCancelReachedWithTabChangesNothing)
{
  struct Case {
    const char* what;
    const char* element;  // its name in Логика.qvs
    bool pin;             // a driver pin, else a connector
    const char* typed;    // over the selected name
    int tabs;             // Tab presses onto "Отменить"; negative: Shift+Tab
  };
  const Case cases[] = {
      {"connector", "C_DONE", false, "C_XYZ2", 5},
      {"driver pin", "X6", true, "X6B", -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TMDIChild* child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
    ASSERT_NE(child, nullptr);
    Entitys::TElement* element = nullptr;
    for (Entitys::TEntity* e : child->Scheme->EntityList()) {
      const bool connector = dynamic_cast<Entitys::TVarDriver*>(e) != nullptr;
      if (e->Name == QString::fromUtf8(c.element) && (c.pin ? TScheme::IsDriverPin(e) : connector))
        element = dynamic_cast<Entitys::TElement*>(e);
    }
    ASSERT_NE(element, nullptr);
    editElement(child, *element, [&](QDialog& d) {
      testsupport::keyClick(Qt::Key_A, Qt::ControlModifier);
      testsupport::typeText(QString::fromUtf8(c.typed));
      if (QApplication::activePopupWidget())
        testsupport::keyClick(Qt::Key_Escape);  // closes the name list, where it dropped down
      ASSERT_TRUE(d.isVisible());
      for (int i = 0; i < std::abs(c.tabs); ++i)
        testsupport::keyClick(c.tabs > 0 ? Qt::Key_Tab : Qt::Key_Backtab,
                              c.tabs > 0 ? Qt::NoModifier : Qt::ShiftModifier);
      auto* onCancel = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
      ASSERT_NE(onCancel, nullptr);
      ASSERT_EQ(onCancel->text(), QStringLiteral("Отменить"));
      testsupport::keyClick(Qt::Key_Return);
      EXPECT_FALSE(d.isVisible()) << "Enter cancels";
      if (d.isVisible())
        testsupport::keyClick(Qt::Key_Escape);
    });
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
    EXPECT_EQ(element->Name.toStdString(), c.element);
    EXPECT_FALSE(child->Scheme->IsModified());

    choose(frame().SaveProjectAction);
    TDriversInfo onDisk;
    TDriversInfo sample;
    ASSERT_TRUE(onDisk.LoadFromFile(projectFile(QStringLiteral("sample.btb"))));
    testsupport::TempDir original;
    ASSERT_NO_FATAL_FAILURE(testsupport::copySampleProject(original.path()));
    ASSERT_TRUE(sample.LoadFromFile(original.file(QStringLiteral("sample.btb"))));
    QStringList bits[2];
    QStringList signalsOf[2];
    onDisk.GetBitNames(bits[0]);
    sample.GetBitNames(bits[1]);
    onDisk.GetVarBitList(signalsOf[0]);
    sample.GetVarBitList(signalsOf[1]);
    EXPECT_EQ(bits[0].join(u' ').toStdString(), bits[1].join(u' ').toStdString());
    EXPECT_EQ(signalsOf[0].join(u' ').toStdString(), signalsOf[1].join(u' ').toStdString());
  }
}

// Enter held down on a focused button clicks it once, as the key went down:
// the repeats of a held key press nothing more.
TEST_F(EnterKeys, AHeldEnterOnAFocusedButtonClicksItOnce)
{
  bool opened = false;
  answerNext([&](QDialog& d) {
    opened = true;
    auto* calculate = d.findChild<QPushButton*>(QStringLiteral("ButtonCallculate"));
    ASSERT_NE(calculate, nullptr);
    int clicks = 0;
    QObject::connect(calculate, &QPushButton::clicked, &d, [&clicks] { ++clicks; });
    for (int i = 0; i < 10 && QApplication::focusWidget() != calculate; ++i)
      testsupport::keyClick(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), calculate);
    QWindow* window = testsupport::focusWindow();
    ASSERT_NE(window, nullptr);
    // As QTest hands keys to the window, with the repeats a held key sends.
    for (const bool repeat : {false, true, true, true})
      qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), repeat);
    qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    settle();
    EXPECT_EQ(clicks, 1);
    clickButton(d, "ButtonClose");
  });
  choose(frame().MaxSpeedMenu);
  EXPECT_TRUE(opened);
}

// The row of a drivers-table grid that bears the name; -1: none.
int rowNamed(const QTableView* grid, const QString& name)
{
  const auto* model = static_cast<const DriversGridModel*>(grid->model());
  for (int row = 0; row < model->rowCount(); ++row) {
    if (model->text(row, 0) == name)
      return row;
  }
  return -1;
}

// Clicks the tab of the drivers table's page with that title.
void showPage(QDialog& table, const QString& title)
{
  auto* pages = table.findChild<QTabWidget*>(QStringLiteral("PageControl3"));
  ASSERT_NE(pages, nullptr);
  QTabBar* bar = pages->tabBar();
  for (int i = 0; i < bar->count(); ++i) {
    if (bar->tabText(i) == title) {
      testsupport::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
      ASSERT_EQ(pages->currentIndex(), i);
      return;
    }
  }
  FAIL() << "no page " << title.toStdString();
}

// Selects a row of a drivers-table grid as a user does: a click on its
// current row (or its first) gives the grid the focus, then the arrow keys
// move to the row.
void selectByArrows(QTableView* grid, const QString& name)
{
  const int target = rowNamed(grid, name);
  ASSERT_GE(target, 0) << name.toStdString();
  if (!grid->hasFocus()) {
    const QRect cell = grid->visualRect(grid->model()->index(qMax(grid->currentIndex().row(), 0), 0));
    ASSERT_TRUE(grid->viewport()->rect().contains(cell.center()));
    testsupport::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  }
  ASSERT_TRUE(grid->hasFocus());
  for (int moves = grid->model()->rowCount(); moves > 0 && grid->currentIndex().row() != target; --moves)
    testsupport::keyClick(grid->currentIndex().row() < target ? Qt::Key_Down : Qt::Key_Up);
  ASSERT_EQ(grid->currentIndex().row(), target);
}

// The side tool buttons of the drivers table, reached with Tab, take Enter
// as a click and the table stays open. Were Enter to go on to the table's
// "Да", the table would close and write the signal the user added, but has
// not yet applied, into the project's table file.
TEST_F(EnterKeys, EnterOnASideButtonOfTheDriversTableRunsItsCommandAndKeepsTheTableOpen)
{
  struct Step {
    const char* page;
    const char* grid;
    const char* row;     // selected with the arrow keys
    const char* button;  // reached with Tab
    const char* opens;   // the form Enter opens, closed with Esc; nullptr: the row is deleted
    const char* field;   // the form's field that shows the row's name
  };
  const Step steps[] = {
      {"Выводы", "AllSignal", "Y7", "EditPinButton", "Редактирование вывода", "NameEdit"},
      {"Выводы", "AllSignal", "X8", "DelPinButton", nullptr, nullptr},
      {"Типы драйверов", "TypeDriver", "DI", "EditTypeDrvButton", "Редактировать тип драйвера", "NameTypeDrv"},
  };
  const QString tableFile = projectFile(QStringLiteral("sample.btb"));
  const QByteArray onDisk = testsupport::readFile(tableFile);
  bool shown = false;
  answerNext([&](QDialog& d) {
    shown = true;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Настройка сигналов станка"));
    ASSERT_NO_FATAL_FAILURE(showPage(d, QStringLiteral("Выводы")));
    answerNext([](QDialog& form) {
      testsupport::typeInto(form.findChild<QLineEdit*>(QStringLiteral("NameEdit")), QStringLiteral("X8"));
      auto* driver = form.findChild<QComboBox*>(QStringLiteral("DrvComboBox"));
      ASSERT_NE(driver, nullptr);
      testsupport::pickItem(driver, driver->findText(QStringLiteral("IN0")));
      testsupport::typeInto(form.findChild<QWidget*>(QStringLiteral("BitEdit")), QStringLiteral("8"));
      testsupport::typeInto(form.findChild<QLineEdit*>(QStringLiteral("ComentEdit")), QStringLiteral("Вход 8"));
      clickButton(form, "Button1");
    });
    clickButton(d, "AddPinButton");
    ASSERT_GE(rowNamed(d.findChild<QTableView*>(QStringLiteral("AllSignal")), QStringLiteral("X8")), 0);
    for (const Step& s : steps) {
      SCOPED_TRACE(s.button);
      // As a user waits for the table to have the keyboard again once the
      // form before has gone.
      ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &d; }, testsupport::dialogPatienceMs()));
      ASSERT_NO_FATAL_FAILURE(showPage(d, QString::fromUtf8(s.page)));
      auto* grid = d.findChild<QTableView*>(QString::fromLatin1(s.grid));
      ASSERT_NE(grid, nullptr);
      ASSERT_NO_FATAL_FAILURE(selectByArrows(grid, QString::fromUtf8(s.row)));
      auto* button = d.findChild<QToolButton*>(QString::fromLatin1(s.button));
      ASSERT_NE(button, nullptr);
      ASSERT_TRUE(tabOnto(*button)) << "Tab never reaches it";
      QString opened;
      QString offered;
      if (s.opens) {
        answerNext(testsupport::closedByKey(Qt::Key_Escape, [&](QDialog& form) {
          opened = form.windowTitle();
          if (auto* field = form.findChild<QLineEdit*>(QString::fromLatin1(s.field)))
            offered = field->text();
        }));
      } else {
        ui.answers.push_back(Ui::mrYes);  // "Удалить?"
      }
      ui.messages.clear();
      testsupport::keyClick(Qt::Key_Return);
      if (s.opens) {
        EXPECT_EQ(opened.toStdString(), s.opens);
        EXPECT_EQ(offered.toStdString(), s.row);
      } else {
        EXPECT_EQ(ui.texts().join(u'|').toStdString(), "Удалить?");
        EXPECT_EQ(rowNamed(grid, QString::fromUtf8(s.row)), -1);
      }
      if (!d.isVisible()) {
        ui.dialogs.clear();
        ui.answers.clear();
        FAIL() << "Enter closed the table";
      }
    }
    ui.answers.push_back(Ui::mrNo);  // " Применить? "
    clickButton(d, "ButtonCancel");
    EXPECT_FALSE(d.isVisible());
  });
  choose(frame().TypeAction);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(ui.dialogs.empty() && ui.answers.empty());
  EXPECT_LT(PinDriverDlg->MasterInfo->IndexOfBit(QStringLiteral("X8")), 0);
  const QByteArray after = testsupport::readFile(tableFile);
  EXPECT_FALSE(after.contains("X8=")) << "the signal the user did not apply is in the table file";
  EXPECT_TRUE(after == onDisk) << "the table file changed";
}

// "..." beside the bit table's file, reached with Tab from the project's
// name, takes Enter as a click: the file choice opens, and the properties
// stay open instead of taking the name typed as OK would.
TEST_F(EnterKeys, EnterOnTheBitTablesFileButtonOpensTheFileChoiceAndKeepsThePropertiesOpen)
{
  ASSERT_NE(frame().Project, nullptr);
  const QString name = frame().Project->Name;
  const QString table = frame().Project->GetBitTableFile();
  bool shown = false;
  answerNext([&](QDialog& d) {
    shown = true;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Свойства проекта"));
    testsupport::typeInto(d.findChild<QLineEdit*>(QStringLiteral("ProjectNameEdit")), QStringLiteral("Станок 2"));
    testsupport::keyClick(Qt::Key_Tab);
    testsupport::keyClick(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), d.findChild<QToolButton*>(QStringLiteral("BitTableFileButton")));
    const qsizetype asked = ui.dialogTitles.size();
    // The file choice is answered with no file: cancelled.
    testsupport::keyClick(Qt::Key_Return);
    EXPECT_EQ(ui.dialogTitles.mid(asked).join(u'|').toStdString(), "Открыть файл таблицы битов");
    ASSERT_TRUE(d.isVisible()) << "Enter closed the properties";
    clickButton(d, "CancelBtn");
  });
  choose(frame().OptionProjectAction);
  EXPECT_TRUE(shown);
  EXPECT_EQ(frame().Project->Name.toStdString(), name.toStdString());
  EXPECT_EQ(frame().Project->GetBitTableFile().toStdString(), table.toStdString());
}

// A state machine's signals open on their list: Enter there takes the
// signals as they stand, as OK does, and changes nothing. "+" and "-",
// reached with Tab, take Enter as a click and keep the dialog open: Enter
// must not take the signals as OK. "Выход" then leaves the machine as it
// was, whether the row was added by Enter or by a click.
TEST_F(EnterKeys, EnterOnTheSignalButtonsOfAStateMachineAddsAndRemovesARow)
{
  enum class Act { EnterOnTheList, EnterOnPlus, ClickOnPlus };
  struct Case {
    const char* what;
    Act act;
  };
  const Case cases[] = {
      {"Enter on the list", Act::EnterOnTheList}, {"added by Enter", Act::EnterOnPlus}, {"added by a click", Act::ClickOnPlus}};
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Автомат.qvs"));
  ASSERT_NE(child, nullptr);
  const QList<TFSM*> named = elementsNamed<TFSM>(child, QStringLiteral("FSM1"));
  ASSERT_EQ(named.size(), 1);
  editElement(child, *named.front(), [](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Свойства символа..."));
    const auto* open = d.findChild<QAbstractButton*>(QStringLiteral("Check1"));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->text(), QStringLiteral("Открыть схему символа"));
    EXPECT_TRUE(open->isChecked());
    clickButton(d, "Button1");
  });
  TFSMChild* machine = frame().ActiveFsmChild();
  ASSERT_NE(machine, nullptr);
  const QStringList inputs = machine->Scheme->InputNames;
  ASSERT_FALSE(machine->windowTitle().contains(u'*'));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(editMachineInputs(machine, [&](TfmPins& pins) {
      const int rows = pins.sgPin->rowCount();
      switch (c.act) {
      case Act::EnterOnTheList:
        testsupport::keyClick(Qt::Key_Return);
        settle();
        EXPECT_FALSE(pins.isVisible()) << "Enter on the list did not take the signals";
        EXPECT_EQ(pins.sgPin->rowCount(), rows);
        return;
      case Act::EnterOnPlus:
        ASSERT_TRUE(tabOnto(*pins.SpeedButton1)) << "Tab never reaches \"+\"";
        testsupport::keyClick(Qt::Key_Return);
        ASSERT_TRUE(pins.isVisible()) << "Enter on \"+\" closed the dialog";
        break;
      case Act::ClickOnPlus:
        testsupport::mouseClick(pins.SpeedButton1);
        break;
      }
      ASSERT_EQ(pins.sgPin->rowCount(), rows + 1);
      EXPECT_EQ(pins.sgPin->item(rows, 0)->text(), QStringLiteral("new"));
      ASSERT_TRUE(tabOnto(*pins.SpeedButton2)) << "Tab never reaches \"-\"";
      testsupport::keyClick(Qt::Key_Return);
      ASSERT_TRUE(pins.isVisible()) << "Enter on \"-\" closed the dialog";
      EXPECT_EQ(pins.sgPin->rowCount(), rows);
      clickButton(pins, "BitBtn2");  // "Выход"
    }));
    EXPECT_EQ(machine->Scheme->InputNames.join(u' ').toStdString(), inputs.join(u' ').toStdString());
    EXPECT_FALSE(machine->windowTitle().contains(u'*')) << machine->windowTitle().toStdString();
  }
}

}  // namespace
