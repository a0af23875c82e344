/*
 * Drives the element dialogs as a user would and then checks what reached the element. Some tests
 * queue a body with whileOpen() and call Edit() on the element, so the body runs while the dialog
 * is open; others load a form directly, press its buttons and, where needed, call ApplyToElement.
 * The fixture installs the settings and the scheme list as globals before a dialog is used and
 * withdraws them afterwards. Several tests also save and reload the element to see that the edited
 * values survive in its record.
 */
#include "support/RealDialogs.h"
#include "DialogForms.h"
#include "dialogs/CaseTableModel.h"
#include "dialogs/DialogServices.h"
#include "dialogs/Form1.h"
#include "dialogs/Form10.h"
#include "dialogs/Form12.h"
#include "dialogs/Form13.h"
#include "dialogs/Form2.h"
#include "dialogs/Form7.h"
#include "dialogs/Form8.h"
#include "dialogs/TimerSpinBox.h"
#include "model/CaseElements.h"
#include "model/LogicElements.h"
#include "platform/RecordIO.h"
#include "platform/ScriptedUi.h"
#include "settings/InitApp.h"
#include "support/SpinValue.h"
#include "support/TestSupport.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Entitys;

namespace {

// A project of two schemes. In main.qvs the element GOTO has A before it and B and C after it,
// which is what the jump test relies on; any other scheme name gets X and Y.
class ProjectLists final : public TSchemeListProvider
{
public:
  bool ListProjectSchemes(QStringList& names) override
  {
    names = {QStringLiteral("main.qvs"), QStringLiteral("second.qvs")};
    return true;
  }
  bool ListSchemeElements(const QString& scheme, QStringList& names) override
  {
    if (scheme == QStringLiteral("main.qvs"))
      names = {QStringLiteral("A"), QStringLiteral("GOTO"), QStringLiteral("B"), QStringLiteral("C")};
    else
      names = {QStringLiteral("X"), QStringLiteral("Y")};
    return true;
  }
};

// The search matches both name and type, so a widget with the right name but another class also
// counts as missing. The failure message carries the name that was looked for.
template <class T>
T* child(QWidget& form, const char* name)
{
  T* widget = form.findChild<T*>(QLatin1String(name));
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

// Works on anything derived from QAbstractButton, so a check box is toggled by the same call that
// presses a push button. As in Qt generally, a disabled button ignores it.
void click(QWidget& form, const char* name)
{
  child<QAbstractButton>(form, name)->click();
}

using testsupport::typeInto;

// The element's record as a scheme file holds it, read back into a fresh
// element of the same kind.
template <class T, class... Args> std::unique_ptr<T> reloaded(T& element, Args... args)
{
  QByteArray bytes;
  RecordWriter out(bytes);
  element.SaveToStream(out);
  // The extra arguments build the copy in the same shape as the original, such as the 4 for a
  // table made with TCaseElement(nullptr, 4).
  auto copy = std::make_unique<T>(nullptr, args...);
  RecordReader in(bytes, 1);  // past the kind byte, as the scheme reader goes
  copy->LoadFromStream(in);
  return copy;
}

class KindDialogTest : public ::testing::Test
{
protected:
  KindDialogTest() : settings(nullptr, dir.file(QStringLiteral("graphic.ini")))
  {
    // Both globals point into this fixture, so the destructor clears them before the members they
    // refer to are gone.
    InitModule = &settings;
    SetSchemeListProvider(&lists);
  }
  ~KindDialogTest() override
  {
    SetSchemeListProvider(nullptr);
    InitModule = nullptr;
  }

  // Queues a body for the next dialog that is opened. The dialog is shown first because the focus
  // and visibility checks depend on it, and it is rejected at the end if the body has not closed
  // it, so a body that presses no button counts as a cancel. Whatever the body captures by
  // reference has to live until Edit() returns.
  void whileOpen(const std::function<void(QDialog&)>& body)
  {
    ui.dialogs.push_back([body](QDialog& d) {
      d.show();
      body(d);
      if (d.isVisible())
        d.reject();
    });
  }

  // Direction 0 gives the inputs and 1 the outputs. The names come in the order of Pins, so a
  // comparison checks the position of a pin as well as its name.
  static QStringList pinNames(const TElement& e, quint8 direction)
  {
    QStringList names;
    for (const TInOut* pin : e.Pins)
      if (pin->Direction == direction)
        names << pin->Name;
    return names;
  }

  // The order of these members matters: settings takes its path from dir, so dir must be built
  // first and outlive it. The forms are declared last and therefore destroyed first, while the
  // settings, the scripted answers and the lists still exist.
  testsupport::TempDir dir;
  TInitModule settings;
  ScriptedUi ui;
  ProjectLists lists;
  DialogForms forms;
};

TEST_F(KindDialogTest, TimerDialogEditsDelayNameAndInversions)
{
  TTimerElement timer(nullptr);
  timer.SetTime(300);
  // The second opening has to show what the first one stored: the delay reads 300 at first and
  // 1250 afterwards, and the inversion set in the first round is cleared in the second.
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    whileOpen([&](QDialog& d) {
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Таймер"));
      auto* delay = child<TimerSpinBox>(d, "TimerValue");
      EXPECT_EQ(testsupport::spinValue(delay), opening == 0 ? 300 : 1250);
      auto* pins = child<QListWidget>(d, "CheckListBox1");
      ASSERT_EQ(pins->count(), 3);
      EXPECT_EQ(pins->item(1)->text(), QStringLiteral("Отключение"));
      typeInto(delay, QStringLiteral("12a5x0"));  // letters have no effect
      EXPECT_EQ(testsupport::spinValue(delay), 1250);
      // The third row stands for the output, so its tick comes back as the Inverse flag of
      // GetOutput(0).
      pins->item(2)->setCheckState(opening == 0 ? Qt::Checked : Qt::Unchecked);
      typeInto(child<QLineEdit>(d, "Edit1"), QString());
      click(d, "Button1");
    });
    ASSERT_TRUE(timer.Edit());
    EXPECT_EQ(timer.Time, 1250);
    EXPECT_EQ(timer.Name, QString());  // the timer takes an empty name
    EXPECT_EQ(timer.GetOutput(0)->Inverse, opening == 0);
  }
  const auto copy = reloaded(timer);
  EXPECT_EQ(copy->Time, 1250);
}

TEST_F(KindDialogTest, TimerDelayBelowTheMinimumGoesToTheMinimumWhenTheFieldIsLeft)
{
  // The forms already exist at this point, so the delay box has to pick up the new minimum when
  // the dialog is loaded. The setting must therefore be changed before Edit().
  settings.TimerMin = 100;
  TTimerElement timer(nullptr);
  whileOpen([&](QDialog& d) {
    auto* delay = child<TimerSpinBox>(d, "TimerValue");
    EXPECT_EQ(delay->minimum(), 100);
    typeInto(delay, QString());
    delay->interpretText();
    EXPECT_EQ(testsupport::spinValue(delay), 100);  // an emptied field reads as the minimum
    // 60 is below the minimum of 100. Tab ends the edit by moving the focus away, and from then on
    // the box must read 100, which is also the time that is stored.
    typeInto(delay, QStringLiteral("60"));
    testsupport::keyClick(Qt::Key_Tab);
    EXPECT_FALSE(delay->hasFocus());
    EXPECT_EQ(testsupport::spinValue(delay), 100);
    click(d, "Button1");
  });
  ASSERT_TRUE(timer.Edit());
  EXPECT_EQ(timer.Time, 100);
}

TEST_F(KindDialogTest, PreTimerAddsNumberedInputsWithinItsLimits)
{
  // Starts with a single numbered input, which is the least allowed: Button4 is refused, and
  // Button3 then adds input "1" next to "0".
  TPredTimerElement timer(nullptr, 1);
  whileOpen([&](QDialog& d) {
    click(d, "Button4");
    EXPECT_EQ(ui.lastText(), QStringLiteral("Больше нельзя удалять"));
    click(d, "Button3");
    EXPECT_EQ(child<QTableWidget>(d, "InSG")->rowCount(), 5);
    typeInto(child<QLineEdit>(d, "Edit2"), QString());
    click(d, "Button1");
  });
  ASSERT_TRUE(timer.Edit());
  EXPECT_EQ(timer.Name, QStringLiteral("PREDTIMER"));  // an empty edit keeps the name
  EXPECT_EQ(pinNames(timer, 0), (QStringList{"In", "Reset", "0", "1"}));
  EXPECT_EQ(pinNames(timer, 1), (QStringList{"Out"}));

  // Eight numbered inputs are the most. Together with In and Reset they make 10, and the refused
  // addition must leave that count as it is.
  TPredTimerElement full(nullptr, 8);
  Form1->LoadFromElement(&full);
  click(*Form1, "Button3");
  EXPECT_EQ(ui.lastText(), QStringLiteral("Больше нельзя добавить"));
  EXPECT_EQ(full.GetInCount(), 10);
}

TEST_F(KindDialogTest, TriggerDialogShowsTheInputsOfEachKind)
{
  TDTriggerElement d(nullptr);
  Form8->LoadFromElement(&d);
  ASSERT_EQ(Form8->CheckListBox1->count(), 2);
  EXPECT_EQ(Form8->CheckListBox1->item(0)->text(), QStringLiteral("D"));
  // A tick means inverted: the inputs of the D trigger start plain, whereas both inputs of the RS
  // trigger below start inverted.
  EXPECT_EQ(Form8->CheckListBox1->item(1)->checkState(), Qt::Unchecked);
  TTriggerElement rs(nullptr);
  whileOpen([&](QDialog& dlg) {
    auto* list = child<QListWidget>(dlg, "CheckListBox1");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("S"));
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
    // Clearing just the second row shows that rows and inputs correspond one to one: input 0 stays
    // inverted while input 1 loses its inversion.
    list->item(1)->setCheckState(Qt::Unchecked);
    click(dlg, "Button1");
  });
  ASSERT_TRUE(rs.Edit());
  EXPECT_TRUE(rs.GetInput(0)->Inverse);
  EXPECT_FALSE(rs.GetInput(1)->Inverse);
}

TEST_F(KindDialogTest, JumpDialogOffersTheElementsAfterItselfInItsOwnScheme)
{
  TGotoElement jump(nullptr);
  // The name is how the dialog finds the jump's own place in main.qvs. In the order A, GOTO, B, C
  // it leaves B and C to be offered.
  jump.Name = QStringLiteral("GOTO");
  whileOpen([&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Параметры перехода"));
    // The message has come up before the body runs, because the target of a new jump is not yet
    // one of the two schemes.
    EXPECT_EQ(ui.lastText(), QStringLiteral("Нет такой схемы в проекте "));
    auto* schemes = child<QComboBox>(d, "cbSch");
    EXPECT_EQ(schemes->count(), 2);
    schemes->setCurrentIndex(0);
    auto* elements = child<QComboBox>(d, "cbElem");
    ASSERT_EQ(elements->count(), 2);
    EXPECT_EQ(elements->itemText(0), QStringLiteral("B"));
    // Ticking ckbElem aims the jump at an element instead of a whole scheme and enables the list,
    // so it is done before an element is picked.
    click(d, "ckbElem");
    EXPECT_TRUE(elements->isEnabled());
    elements->setCurrentIndex(1);
    click(d, "cbIn");
    click(d, "Button1");
  });
  ASSERT_TRUE(jump.Edit());
  EXPECT_EQ(jump.TargetScheme, QStringLiteral("main.qvs"));
  EXPECT_TRUE(jump.ToElement);
  EXPECT_EQ(jump.TargetElement, QStringLiteral("C"));
  EXPECT_TRUE(jump.Pins.first()->Inverse);

  whileOpen([&](QDialog& d) {
    EXPECT_EQ(child<QComboBox>(d, "cbElem")->currentText(), QStringLiteral("C"));
    // This second click removes the tick. Applying must then empty the stored element name as well
    // as reset the flag, so that no old target stays behind.
    click(d, "ckbElem");
    click(d, "Button1");
  });
  ASSERT_TRUE(jump.Edit());
  EXPECT_FALSE(jump.ToElement);
  EXPECT_EQ(jump.TargetElement, QString());
}

TEST_F(KindDialogTest, EightInputCaseTableIsFilledByStepAndApplied)
{
  TCaseElement table(nullptr, 4);
  whileOpen([&](QDialog& d) {
    // The fill takes two presses of the same button: this one brings up the step fields, and the
    // one after the values have been entered fills the table.
    click(d, "sbCou");
    child<QSpinBox>(d, "RxIn")->setValue(0);
    child<QSpinBox>(d, "RxOut")->setValue(255);
    // With a step of 16 the output goes up by one for every 16 input values, so value 17 gets
    // output 17 / 16 = 1.
    child<QSpinBox>(d, "rxStep")->setValue(16);
    child<QSpinBox>(d, "RxOutDef")->setValue(9);
    click(d, "sbCou");
    click(d, "Button1");
  });
  ASSERT_TRUE(table.Edit());
  TOptionsList& list = table.Options();
  ASSERT_EQ(list.GetCount(), 256);
  // The list is read through a cursor. First() stands on value 0, and 17 calls of Next() lead to
  // value 17 among the 256 entries from 0 to 255.
  list.First();
  for (int i = 0; i < 17; ++i)
    list.Next();
  EXPECT_EQ(list.GetValue(), 17);
  EXPECT_EQ(list.GetOutput(), 1);
  EXPECT_EQ(list.DefaultOutput, 9);

  const auto copy = reloaded(table, 4);
  EXPECT_EQ(copy->Options().GetCount(), 256);
  EXPECT_EQ(copy->Options().DefaultOutput, 9);
}

TEST_F(KindDialogTest, AStepFillLeftHalfWayIsForgottenAtTheNextOpening)
{
  TCaseElement table(nullptr, 4);
  Form13->LoadFromElement(&table);
  // One press leaves the fill between its two stages, with the step box showing. Loading again,
  // even with the same element, must return to the first stage: the button has its starting
  // caption, the default output is back with its label, and the step box is hidden.
  click(*Form13, "sbCou");
  EXPECT_FALSE(Form13->rxStep->isHidden());
  Form13->LoadFromElement(&table);
  EXPECT_EQ(Form13->sbCou->text(), QStringLiteral("счетчик с шагом"));
  EXPECT_FALSE(Form13->RxOutDef->isHidden());
  EXPECT_TRUE(Form13->rxStep->isHidden());
  EXPECT_FALSE(Form13->rxlb1->isHidden());
  EXPECT_EQ(Form13->rxlb1->text(), QStringLiteral("По умолчанию"));
  EXPECT_TRUE(Form13->rxlb4->isHidden());
}

TEST_F(KindDialogTest, MatrixGeneratorGivesTheElementItsOutputsAndPinNames)
{
  TCase16Element table(nullptr, 3);
  table.GetInput(3)->Name = QStringLiteral("i3");
  whileOpen([&](QDialog& d) {
    // The cast needs no check at run time because a sixteen-input table is edited in TForm10.
    auto* form = static_cast<TForm10*>(&d);
    form->PageControl1->setCurrentWidget(form->TabMatrixGen);
    form->rxParam2->setValue(3);
    form->rxParam1->setValue(0);
    form->rxParam3->setValue(0);
    click(d, "StartMatrixGen");
    EXPECT_EQ(ui.lastText(), QStringLiteral(" Заполнение матрици завершено. "));
    EXPECT_EQ(form->Table().rowCount(), 16);
    click(d, "Button1");
  });
  ASSERT_TRUE(table.Edit());
  // The element starts with 3 outputs and the generated table needs 12, so applying adds pins and
  // names them from o0 to o11.
  EXPECT_EQ(table.GetOutCount(), 12);
  EXPECT_EQ(pinNames(table, 1).first(), QStringLiteral("o0"));
  EXPECT_EQ(pinNames(table, 1).last(), QStringLiteral("o11"));
  EXPECT_EQ(table.GetInput(3)->Name, QStringLiteral("i3"));
  // The generator also claims a high input: number 12 becomes S and is inverted, while input 3
  // still has the name i3 that it had before the run.
  EXPECT_EQ(table.GetInput(12)->Name, QStringLiteral("S"));
  EXPECT_TRUE(table.GetInput(12)->Inverse);
  EXPECT_EQ(table.Options().GetCount(), 16);
  EXPECT_EQ(table.Options().DefaultOutput, 0);
}

TEST_F(KindDialogTest, ShiftModeKeepsNumberedHighInputsAndInvertsThem)
{
  TCase16Element table(nullptr, 12);
  Form10->LoadFromElement(&table, true);
  // The generator's mode is chosen by the button's id in the group. In this mode input 12 is
  // inverted too but keeps its number as its name, unlike the S of the previous test, while input
  // 0 is named i0.
  Form10->MatrixGenButtons->button(3)->click();
  Form10->rxParam2->setValue(110);
  Form10->rxParam1->setValue(100);
  Form10->rxParam3->setValue(-5);
  click(*Form10, "StartMatrixGen");
  ASSERT_TRUE(Form10->ApplyToElement(&table));
  EXPECT_EQ(table.GetInput(12)->Name, QStringLiteral("12"));
  EXPECT_TRUE(table.GetInput(12)->Inverse);
  EXPECT_EQ(table.GetInput(0)->Name, QStringLiteral("i0"));
}

TEST_F(KindDialogTest, CaseOutputsStayWithinOneToSixteen)
{
  TCase16Element table(nullptr, 5);
  Form10->LoadFromElement(&table, true);
  // Removing an output changes the element at once, without ApplyToElement. Four of the five
  // outputs remain, numbered from 0 and placed 10, 20, 30 and 40 below the top of the element.
  click(*Form10, "Button4");
  EXPECT_EQ(pinNames(table, 1), (QStringList{"0", "1", "2", "3"}));
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(table.GetOutput(i)->Y - table.Y, 10 * i + 10);
  // Counts on one more output per press until 16 is reached; the press after the loop is the one
  // that must be refused.
  while (table.GetOutCount() < 16)
    click(*Form10, "Button3");
  click(*Form10, "Button3");
  EXPECT_EQ(ui.lastText(), QStringLiteral("Больше нельзя добавить"));
  EXPECT_EQ(table.GetOutCount(), 16);
  // One output is the lower limit, so the element must refuse to lose it.
  TCase16Element single(nullptr, 1);
  Form10->LoadFromElement(&single, true);
  click(*Form10, "Button4");
  EXPECT_EQ(ui.lastText(), QStringLiteral("Больше нельзя удалять"));
}

TEST_F(KindDialogTest, MaskedTableKeepsItsMaskedRowsInTheMaskList)
{
  TCaseMaskElement table(nullptr, 4);
  Form10->LoadFromElement(&table, true);
  EXPECT_EQ(Form10->Kind(), TForm10::Masked);
  Form10->RxIn->setValue(7);
  Form10->RxOut->setValue(3);
  click(*Form10, "Button6");
  Form10->SetCurrentTableRow(1);
  // A partly checked box means that the bit does not matter. Leaving bit 0 out turns the mask from
  // 0xFFFF into 0xFFFE, and the value 7 is stored as 6 because the ignored bit is cleared there
  // too.
  Form10->RxCheckListBox1->item(0)->setCheckState(Qt::PartiallyChecked);
  ASSERT_TRUE(Form10->ApplyToElement(&table));
  ASSERT_EQ(table.Masks().GetCount(), 1);
  table.Masks().First();
  EXPECT_EQ(table.Masks().GetMask(), 0xFFFE);
  EXPECT_EQ(table.Masks().GetValue(), 6);
  // Applying sorts the rows: the one with an ignored bit goes to Masks(), and the one without
  // stays in Options().
  EXPECT_EQ(table.Options().GetCount(), 1);
  const auto copy = reloaded(table, 4);
  EXPECT_EQ(copy->Masks().GetCount(), 1);
}

TEST_F(KindDialogTest, RangeTableKeepsItsDefaultOutput)
{
  TCaseDiapElement table(nullptr);
  // The range form hides its default output box, so applying must not write the box's value over
  // the stored one. 70000 does not fit into 16 bits, so a narrower field on the way would also
  // show.
  table.Options().DefaultOutput = 70000;
  whileOpen([&](QDialog& d) {
    EXPECT_TRUE(child<QSpinBox>(d, "RxOutDef")->isHidden());
    click(d, "Button1");
  });
  ASSERT_TRUE(table.Edit());
  EXPECT_EQ(table.Options().DefaultOutput, 70000);
}

TEST_F(KindDialogTest, CounterAndCommutatorOutputs)
{
  TCommutatorElement commutator(nullptr);
  // The changes are measured from the starting shape: an addition brings two inputs and one output
  // to the commutator.
  const int ins = commutator.GetInCount(), outs = commutator.GetOutCount();
  Form2->LoadFromElement(&commutator);
  click(*Form2, "Button3");
  EXPECT_EQ(commutator.GetInCount(), ins + 2);
  EXPECT_EQ(commutator.GetOutCount(), outs + 1);
  click(*Form2, "Button4");
  EXPECT_EQ(commutator.GetOutCount(), outs);

  TD8RSCounterElement counter(nullptr);
  Form2->LoadFromElement(&counter);
  // The two additions must leave three outputs numbered from 0. The counter's inputs are noted
  // before the removal, which may take an output but no input.
  click(*Form2, "Button3");
  click(*Form2, "Button3");
  EXPECT_EQ(pinNames(counter, 1), (QStringList{"0", "1", "2"}));
  const QStringList inputs = pinNames(counter, 0);
  click(*Form2, "Button4");
  EXPECT_EQ(pinNames(counter, 1), (QStringList{"0", "1"}));
  EXPECT_EQ(pinNames(counter, 0), inputs);  // the inputs after the outputs stay
}

}  // namespace
