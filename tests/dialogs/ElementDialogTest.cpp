/*
 * Tests the property dialogs of elements, links and triggers against model objects built in each
 * test. Some tests go through Edit(), with a callback queued in ScriptedUi that works the open
 * dialog; others call LoadFromElement() and ApplyToElement() on the global forms without showing
 * them. FakeScheme stands for the active window and supplies the element count and number lookup
 * used for order numbers. Name, order and inversion reach the element when the dialog is applied,
 * while adding or removing pins changes it at once, so cancelling does not undo that.
 */
#include "platform/ClampSpinBox.h"
#include "support/RealDialogs.h"
#include "DialogForms.h"
#include "dialogs/DialogServices.h"
#include "dialogs/Form2.h"
#include "dialogs/Form4.h"
#include "dialogs/Form6.h"
#include "dialogs/Form8.h"
#include "model/Entity.h"
#include "platform/ScriptedUi.h"
#include "scheme/Symbol.h"
#include "settings/InitApp.h"
#include "support/TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using Entitys::TElement;
using Entitys::TLink;

namespace {

// The active scheme window as the dialogs ask for it.
class FakeScheme final : public TDialogServices
{
public:
  bool ActiveIsSchemeWindow() const override { return schemeWindow; }
  int ActiveElementCount() const override { return int(elements.size()); }
  // Returns the first element with the number, or null when the number is free. The element being
  // edited can be found as well, so a match alone does not mean a clash.
  TElement* ActiveFindElementByNumber(int number) const override
  {
    for (TElement* e : elements)
      if (e->Number == number)
        return e;
    return nullptr;
  }
  bool schemeWindow = true;
  // Borrowed pointers: the test that fills the list owns the elements.
  std::vector<TElement*> elements;
};

template <class T>
T* child(QWidget& form, const char* name)
{
  T* widget = form.findChild<T*>(QLatin1String(name));
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

void click(QWidget& form, const char* name)
{
  // A programmatic click works on a button whose page is not in front, unlike the mouse clicks
  // used elsewhere in these tests.
  child<QAbstractButton>(form, name)->click();
}

using testsupport::typeInto;

// A click on the tab of the dialog's page with that title.
void showPage(QDialog& d, const QString& title)
{
  auto* pages = child<QTabWidget>(d, "PageControl1");
  ASSERT_NE(pages, nullptr);
  int page = 0;
  // Without a matching title the loop ends with page equal to the count, and the ASSERT below
  // reports it. A failed ASSERT leaves this helper but not the test that called it.
  while (page < pages->count() && pages->tabText(page) != title)
    ++page;
  ASSERT_LT(page, pages->count()) << title.toStdString();
  testsupport::mouseClick(pages->tabBar(), Qt::LeftButton, Qt::NoModifier, pages->tabBar()->tabRect(page).center());
  ASSERT_EQ(pages->currentIndex(), page);
}

// A click on a row of a grid.
void clickRow(QTableWidget* grid, int row)
{
  ASSERT_NE(grid, nullptr);
  const QRect cell = grid->visualRect(grid->model()->index(row, 0));
  // A row scrolled out of view still has a rectangle, but a click there would miss the viewport,
  // so this is checked first.
  ASSERT_TRUE(grid->viewport()->rect().contains(cell.center())) << "row " << row << " is out of sight";
  testsupport::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  ASSERT_EQ(grid->currentRow(), row);
}

using testsupport::pickItem;

class ElementDialogTest : public ::testing::Test
{
protected:
  // dir is declared before settings, so the temporary directory exists when the settings file path
  // is made from it.
  ElementDialogTest() : settings(nullptr, dir.file(QStringLiteral("graphic.ini")))
  {
    InitModule = &settings;
    SetDialogServices(&scheme);
  }
  ~ElementDialogTest() override
  {
    // The global pointers are cleared while the objects they point to still exist; the members are
    // destroyed after this body.
    SetDialogServices(nullptr);
    InitModule = nullptr;
  }

  // Runs body on the dialog while it is open; the body closes it.
  void whileOpen(const std::function<void(QDialog&)>& body)
  {
    ui.dialogs.push_back([body](QDialog& d) {
      d.show();
      body(d);
      // Cancels a dialog that the body left open, so that Edit() returns false instead of waiting.
      if (d.isVisible())
        d.reject();
    });
  }

  // The element has no parent and belongs to the caller. Its order number is left for the test to
  // set where it matters.
  static std::unique_ptr<TElement> andElement(int inputs = 2)
  {
    auto e = std::make_unique<TElement>(nullptr);
    e->Name = QStringLiteral("AND1");
    e->Type = QStringLiteral("and");
    e->SetInCount(inputs);
    e->SetOutCount(1);
    return e;
  }

  testsupport::TempDir dir;
  TInitModule settings;
  ScriptedUi ui;
  FakeScheme scheme;
  DialogForms forms;
};

TEST_F(ElementDialogTest, ElementDialogLoadsEditsAndAppliesThroughEdit)
{
  auto e = andElement();
  e->Number = 3;
  scheme.elements = {e.get()};
  // The second opening must show what the first one applied, and must apply again just as well.
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    whileOpen([&](QDialog& d) {
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Свойства элемента"));
      EXPECT_EQ(child<QLineEdit>(d, "Edit2")->text(), opening == 0 ? QStringLiteral("AND1") : QStringLiteral("Y"));
      EXPECT_EQ(child<QComboBox>(d, "ComboBox2")->currentText(), QStringLiteral("and"));
      // The order list has one entry for the single element in the scheme.
      EXPECT_EQ(child<QComboBox>(d, "Order")->count(), 1);
      auto* grid = child<QTableWidget>(d, "InSG");
      // The grid lists inputs first, then outputs: two inputs and one output give three rows, with
      // the output in row 2.
      ASSERT_EQ(grid->rowCount(), 3);
      EXPECT_EQ(grid->item(2, 1)->text(), QStringLiteral("Выход"));
      typeInto(child<QLineEdit>(d, "Edit2"), QStringLiteral("Y"));
      // The pins are on a page of their own.
      showPage(d, QStringLiteral("Выводы"));
      // Row 1 is the second input, so the changes must reach GetInput(1) and leave GetInput(0)
      // alone.
      clickRow(grid, 1);
      typeInto(child<QLineEdit>(d, "Edit1"), QStringLiteral("B") + QString::number(opening));
      // Entry 1 means inverted. Picking it again in the second opening keeps the pin inverted, so
      // the choice sets the state rather than toggling it.
      pickItem(child<QComboBox>(d, "ComboBox1"), 1);
      testsupport::mouseClick(child<QPushButton>(d, "Button1"));
    });
    ASSERT_TRUE(e->Edit());
    EXPECT_EQ(e->Name, QStringLiteral("Y"));
    EXPECT_EQ(e->GetInput(1)->Name, QStringLiteral("B") + QString::number(opening));
    EXPECT_TRUE(e->GetInput(1)->Inverse);
    EXPECT_FALSE(e->GetInput(0)->Inverse);
    EXPECT_EQ(e->Number, 3);
  }
}

TEST_F(ElementDialogTest, AnOrderThatIsNoNumberIsRefusedBeforeTheDialogCloses)
{
  auto e = andElement();
  e->Number = 4;
  whileOpen([&](QDialog& d) {
    typeInto(child<QLineEdit>(d, "Edit2"), QStringLiteral("Renamed"));
    typeInto(child<QComboBox>(d, "Order"), QStringLiteral("12a"));
    click(d, "Button1");
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(ui.lastText(), QStringLiteral("'12a' не является целым числом"));
    // This text is all digits but exceeds the largest 32-bit int, 2147483647, so it is refused
    // like the text with a letter.
    typeInto(child<QComboBox>(d, "Order"), QStringLiteral("99999999999"));
    click(d, "Button1");
    EXPECT_TRUE(d.isVisible());
    typeInto(child<QComboBox>(d, "Order"), QStringLiteral("7"));
    click(d, "Button1");
    EXPECT_FALSE(d.isVisible());
  });
  ASSERT_TRUE(e->Edit());
  EXPECT_EQ(e->Number, 7);
  // The name typed before the two refusals is still applied, so a refused order does not reset the
  // other fields.
  EXPECT_EQ(e->Name, QStringLiteral("Renamed"));
}

TEST_F(ElementDialogTest, ApplyWithABadOrderChangesNothing)
{
  auto e = andElement();
  Form4->LoadFromElement(e.get());
  Form4->Edit2->setText(QStringLiteral("Other"));
  Form4->Order->setEditText(QStringLiteral("x"));
  // The order is checked before anything is written; otherwise the new name would already be in
  // the element when false is returned.
  EXPECT_FALSE(Form4->ApplyToElement(e.get()));
  EXPECT_EQ(e->Name, QStringLiteral("AND1"));
}

TEST_F(ElementDialogTest, RemovingAnInputTakesTheLastInputNeverTheOutput)
{
  auto e = andElement(3);
  whileOpen([&](QDialog& d) {
    // The grid goes from four rows to three. The second click leaves one input, and the third is
    // refused because the last input must stay.
    click(d, "Button4");
    EXPECT_EQ(child<QTableWidget>(d, "InSG")->rowCount(), 3);
    click(d, "Button4");
    click(d, "Button4");
    EXPECT_EQ(ui.lastText(), QStringLiteral("Больше нельзя удалять"));
  });
  EXPECT_FALSE(e->Edit());  // cancelled: the removals stay
  EXPECT_EQ(e->GetInCount(), 1);
  EXPECT_EQ(e->GetOutCount(), 1);
  // The output still has its own name, so the removals took inputs although the output is the last
  // row of the grid.
  EXPECT_EQ(e->GetOutput(0)->Name, QStringLiteral("Out"));
}

TEST_F(ElementDialogTest, AddingInputsStopsAtEightAndSurvivesCancel)
{
  auto e = andElement(7);
  const int height = e->GetHeight();
  whileOpen([&](QDialog& d) {
    // The first click makes the eighth input; the second hits the limit and gives a message with a
    // single button.
    click(d, "Button3");
    click(d, "Button3");
    EXPECT_EQ(ui.lastText(), QStringLiteral("Больше нельзя добавить"));
    EXPECT_EQ(ui.messages.back().buttons, Ui::Buttons(Ui::Yes));
    // Eight inputs and one output make nine rows.
    EXPECT_EQ(child<QTableWidget>(d, "InSG")->rowCount(), 9);
  });
  EXPECT_FALSE(e->Edit());
  ASSERT_EQ(e->GetInCount(), 8);
  EXPECT_EQ(e->GetInput(7)->Name, QStringLiteral("In"));
  // Inputs sit 10 apart starting at 10, so the eighth is at 8 * 10 = 80 below the top of the
  // element.
  EXPECT_EQ(e->GetInput(7)->Y - e->Y, 80);
  // One pin was added, so the height grows by one step of 10; the refused click must add nothing.
  EXPECT_EQ(e->GetHeight(), height + 10);
}

TEST_F(ElementDialogTest, EmptyNamesKeepTheElementNameButClearThePinName)
{
  auto e = andElement();
  whileOpen([&](QDialog& d) {
    typeInto(child<QLineEdit>(d, "Edit2"), QString());
    showPage(d, QStringLiteral("Выводы"));
    clickRow(child<QTableWidget>(d, "InSG"), 0);
    typeInto(child<QLineEdit>(d, "Edit1"), QString());
    testsupport::mouseClick(child<QPushButton>(d, "Button1"));
  });
  ASSERT_TRUE(e->Edit());
  EXPECT_EQ(e->Name, QStringLiteral("AND1"));
  // An empty field is taken literally for a pin, while for the element it means that the old name
  // is kept.
  EXPECT_EQ(e->GetInput(0)->Name, QString());
}

TEST_F(ElementDialogTest, SpaceInThePinsGridTogglesTheInversion)
{
  auto e = andElement();
  whileOpen([&](QDialog& d) {
    // The pins page by a click on its tab, the second pin by a click on its
    // line, then Space at the grid, as the keyboard sends it.
    QTabBar* tabs = child<QTabWidget>(d, "PageControl1")->tabBar();
    testsupport::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    auto* grid = child<QTableWidget>(d, "InSG");
    ASSERT_TRUE(grid->isVisible());
    testsupport::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                            grid->visualItemRect(grid->item(1, 0)).center());
    ASSERT_EQ(grid->currentRow(), 1);
    // A key goes to the widget with the focus, so the click on the row must have moved it to the
    // grid.
    ASSERT_TRUE(grid->hasFocus());
    testsupport::keyClick(Qt::Key_Space);
    EXPECT_EQ(grid->item(1, 2)->text(), QStringLiteral("Да"));
    // A second Space restores the first state, which shows that the key toggles the value.
    testsupport::keyClick(Qt::Key_Space);
    EXPECT_EQ(grid->item(1, 2)->text(), QStringLiteral("Нет"));
  });
  // The result is not needed: the body leaves the dialog open, whileOpen() cancels it, and the
  // checks are made on the grid.
  e->Edit();
}

TEST_F(ElementDialogTest, ATakenOrderNumberIsRefusedAndTheRestApplied)
{
  // Turns on the check for duplicate order numbers that this test is about.
  settings.CheckElementOrder = true;
  auto e = andElement();
  auto other = andElement();
  e->Number = 1;
  other->Number = 2;
  scheme.elements = {e.get(), other.get()};
  Form4->LoadFromElement(e.get());
  EXPECT_EQ(Form4->Order->count(), 2);
  Form4->Order->setEditText(QStringLiteral("2"));
  Form4->Edit2->setText(QStringLiteral("New"));
  // A clash is not a failure of the whole apply: it returns true, keeps number 1, shows a message
  // and still takes the new name.
  ASSERT_TRUE(Form4->ApplyToElement(e.get()));
  EXPECT_EQ(ui.lastText(), QStringLiteral("В схеме уже существует элемент с номером 2"));
  EXPECT_EQ(e->Number, 1);
  EXPECT_EQ(e->Name, QStringLiteral("New"));

  // Old messages are dropped so that the check for an empty list covers just the next apply.
  ui.messages.clear();
  Form4->Order->setEditText(QStringLiteral("1"));  // its own number
  ASSERT_TRUE(Form4->ApplyToElement(e.get()));
  EXPECT_TRUE(ui.messages.empty());

  // Outside a scheme window the order list is empty and duplicates are not checked, so both
  // elements may end up with number 2.
  scheme.schemeWindow = false;  // a state-machine window is active
  Form4->LoadFromElement(e.get());
  EXPECT_EQ(Form4->Order->count(), 0);
  Form4->Order->setEditText(QStringLiteral("2"));
  ASSERT_TRUE(Form4->ApplyToElement(e.get()));
  EXPECT_EQ(e->Number, 2);
}

// A number the list lacks (numbers may skip) stays as shown with no entry
// current: the opened list highlights none and Down starts at its top.
TEST_F(ElementDialogTest, AnOrderNumberTheListLacksStaysShownAndDownStartsTheList)
{
  auto e = andElement();
  auto other = andElement();
  e->Number = 7;
  other->Number = 1;
  scheme.elements = {e.get(), other.get()};
  whileOpen([&](QDialog& d) {
    auto* order = child<QComboBox>(d, "Order");
    // Converted to std::string so that the values compare with plain literals and print readably
    // on failure.
    const auto shown = [order] { return order->currentText().toStdString(); };
    testsupport::mouseClick(order);
    ASSERT_EQ(QApplication::focusWidget(), order);
    EXPECT_EQ(shown(), "7");
    // Alt+Down opens the list without choosing an entry, and Escape then closes it with the shown
    // number untouched.
    testsupport::keyClick(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(order->view()->isVisible());
    EXPECT_TRUE(order->view()->selectionModel()->selectedIndexes().isEmpty()) << "no entry is highlighted";
    testsupport::keyClick(Qt::Key_Escape);
    EXPECT_EQ(shown(), "7");
    // With no current entry there is nothing above to move to, so the number stays 7.
    testsupport::keyClick(Qt::Key_Up);
    EXPECT_EQ(shown(), "7");
    // From index -1 Down moves to index 0, whose entry is 1. The body ends without accepting, so
    // the element keeps its number.
    testsupport::keyClick(Qt::Key_Down);
    EXPECT_EQ(shown(), "1");
  });
  EXPECT_FALSE(e->Edit());
}

TEST_F(ElementDialogTest, OutputButtonsActOnOutputs)
{
  auto e = andElement();
  Form2->LoadFromElement(e.get());
  // The form is not shown in this test, so isVisible() would be false in any case; isHidden()
  // tells whether the button itself was hidden.
  EXPECT_FALSE(Form2->Button3->isHidden());
  click(*Form2, "Button3");
  ASSERT_EQ(e->GetOutCount(), 2);
  EXPECT_EQ(e->GetOutput(1)->Name, QStringLiteral("Out"));
  // The second output lies at 2 * 10 = 20, the same spacing as the inputs.
  EXPECT_EQ(e->GetOutput(1)->Y - e->Y, 20);
  click(*Form2, "Button4");
  // The first click takes the count from two to one; this one is refused, as one output must
  // remain. The inputs are untouched.
  click(*Form2, "Button4");
  EXPECT_EQ(ui.lastText(), QStringLiteral("Больше нельзя удалять"));
  EXPECT_EQ(e->GetOutCount(), 1);
  EXPECT_EQ(e->GetInCount(), 2);
  Form2->HidePinButtons();
  EXPECT_TRUE(Form2->Button3->isHidden());
  EXPECT_TRUE(Form2->Button4->isHidden());
}

TEST_F(ElementDialogTest, ASymbolsPinsAreShownButNotEdited)
{
  TSymbol symbol(nullptr);
  symbol.AddPin(-10, 10, QStringLiteral("X"), 0, false);
  // Loading a symbol locks the pin fields and hides the add and remove buttons; the callback
  // checks this once the dialog is open.
  Form4->LoadFromElement(&symbol);
  whileOpen([&](QDialog& d) {
    EXPECT_TRUE(child<QLineEdit>(d, "Edit1")->isReadOnly());
    EXPECT_FALSE(child<QComboBox>(d, "ComboBox1")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(d, "Button3")->isHidden());
    EXPECT_TRUE(child<QPushButton>(d, "Button4")->isHidden());
    child<QPushButton>(d, "Button1")->click();
  });
  // The form is run directly instead of through Edit(), so nothing but closing it can account for
  // the unlocked fields checked next.
  EXPECT_EQ(Form4->ShowModal(), QDialog::Accepted);
  // Closing gives the next element its editable pins back.
  EXPECT_FALSE(Form4->Edit1->isReadOnly());
  EXPECT_TRUE(Form4->ComboBox1->isEnabled());
}

TEST_F(ElementDialogTest, LinkDialogShowsItsPlaceAndRenamesTheChainOnlyWhenEdited)
{
  TLink link(nullptr);
  link.Place(10, 20, 110, 20);
  link.Name = QStringLiteral("L1");
  Entitys::TChain chain(nullptr, QStringLiteral("Net"));
  chain.AddLink(&link);
  // The first round edits the link name alone and the chain must stay Net; the second also types a
  // chain name, which must rename the chain to Main.
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    whileOpen([&](QDialog& d) {
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Свойства связи"));
      // The text pairs the start and end of each axis: the link runs from (10, 20) to (110, 20).
      EXPECT_EQ(child<QLineEdit>(d, "Koordinat")->text(), QStringLiteral("X=10<->110 Y=20<->20"));
      EXPECT_EQ(child<QLineEdit>(d, "Info")->text(),
                QStringLiteral("CntInPin=%1 CntOutPin%2 Type=Link  NumBits=0")
                    .arg(link.GetInCount())
                    .arg(link.GetOutCount()));
      typeInto(child<QLineEdit>(d, "Name"), QStringLiteral("L") + QString::number(opening + 2));
      if (opening == 1)
        typeInto(child<QLineEdit>(d, "Chain"), QStringLiteral("Main"));
      click(d, "Button1");
    });
    ASSERT_TRUE(link.Edit());
    EXPECT_EQ(link.Name, QStringLiteral("L") + QString::number(opening + 2));
    EXPECT_EQ(chain.Name, opening == 0 ? QStringLiteral("Net") : QStringLiteral("Main"));
  }
  // The new name reaches the link's own copy as well as the chain object.
  EXPECT_EQ(link.ChainName, QStringLiteral("Main"));
  // The link is detached while both local objects still exist.
  chain.RemoveLink(&link);
}

TEST_F(ElementDialogTest, TriggerDialogListsTheInputsWithTheirInversion)
{
  auto e = andElement();
  e->GetInput(0)->Name = QStringLiteral("S");
  e->GetInput(0)->Inverse = true;
  e->GetInput(1)->Name = QStringLiteral("R");
  // The output is inverted as well, so the test can show that it is neither listed nor changed.
  e->GetOutput(0)->Inverse = true;
  Form8->LoadFromElement(e.get());
  // Two rows for two inputs; the row index is the input index.
  ASSERT_EQ(Form8->CheckListBox1->count(), 2);
  EXPECT_EQ(Form8->CheckListBox1->item(0)->text(), QStringLiteral("S"));
  EXPECT_EQ(Form8->CheckListBox1->item(0)->checkState(), Qt::Checked);
  // Both marks are swapped, so clearing and setting an inversion are each tested in one apply.
  Form8->CheckListBox1->item(0)->setCheckState(Qt::Unchecked);
  Form8->CheckListBox1->item(1)->setCheckState(Qt::Checked);
  Form8->Edit1->clear();
  ASSERT_TRUE(Form8->ApplyToElement(e.get()));
  EXPECT_FALSE(e->GetInput(0)->Inverse);
  EXPECT_TRUE(e->GetInput(1)->Inverse);
  EXPECT_TRUE(e->GetOutput(0)->Inverse);  // outputs keep theirs
  EXPECT_EQ(e->Name, QString());           // an empty name is applied here
}

}  // namespace
