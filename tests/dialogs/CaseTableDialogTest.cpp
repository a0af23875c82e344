/*
 * Drives the two case table dialogs through their own widgets and checks the table, the boxes and
 * the messages that result. A test loads an option list, or starts from a fresh layout, then
 * clicks buttons and sets boxes by object name. It reads the dialog's table model, or applies the
 * table to lists and reads those. Lists are walked with a cursor, so First comes before reading
 * and Next moves on. Messages are recorded by the scripted UI of the fixture, where the tests look
 * them up.
 */
#include "dialogs/CaseTableModel.h"
#include "dialogs/Form10.h"
#include "dialogs/Form13.h"
#include "model/OptionsList.h"
#include "platform/ClampSpinBox.h"
#include "platform/ScriptedUi.h"
#include "support/SpinValue.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using Entitys::TOptionsList;
using Entitys::TOptionsMaskList;

namespace {

// Finds a widget by object name at any depth. The check is EXPECT because ASSERT can be used only
// in functions that return void; a missing name is therefore reported while the test goes on.
template <class T>
T* child(QWidget& form, const QString& name)
{
  T* widget = form.findChild<T*>(name);
  EXPECT_NE(widget, nullptr) << name.toStdString();
  return widget;
}

// Works for push buttons and radio buttons alike. A disabled button ignores click(), so the test
// then fails on the missing effect.
void click(QWidget& form, const QString& name)
{
  child<QAbstractButton>(form, name)->click();
}

// setValue() first applies the box's own limits and signals only a real change. The dialog's rules
// can therefore alter the value again before this returns, and tests that check such rules read
// the box back.
void setSpin(QWidget& form, const QString& name, int value)
{
  child<QSpinBox>(form, name)->setValue(value);
}

// Leaves out the masks; tests that care about them compare whole rows.
std::vector<std::pair<qint32, qint32>> cells(CaseDialogBase& form)
{
  std::vector<std::pair<qint32, qint32>> out;
  for (const CaseRow& r : form.Table().rows())
    out.emplace_back(r.value, r.output);
  return out;
}

// The setters write to the row under the cursor, so the count must be set and the cursor placed
// first. The pairs are given as value, then output.
void fillList(TOptionsList& list, std::initializer_list<std::pair<qint32, qint32>> pairs, qint32 def)
{
  list.SetCount(qint32(pairs.size()));
  list.First();
  for (const auto& [v, o] : pairs) {
    list.SetValue(v);
    list.SetOutput(o);
    list.Next();
  }
  list.DefaultOutput = def;
}

class CaseTableDialogTest : public ::testing::Test
{
protected:
  // Each form is local to its test and so is destroyed before this member.
  ScriptedUi ui;
};

TEST_F(CaseTableDialogTest, MatrixGeneratorFillsTheTableAndTheDefault)
{
  TForm10 form;
  form.LayoutForKind(TForm10::Plain16, true);
  click(form, QStringLiteral("MatrixGenMode1"));
  EXPECT_EQ(child<QLabel>(form, QStringLiteral("LbParam3"))->text(), QStringLiteral("Сброс:"));
  // isHidden() is used because the form is never shown here, and isVisible() would be false for
  // both labels.
  EXPECT_FALSE(child<QLabel>(form, QStringLiteral("JvIm3"))->isHidden());
  EXPECT_TRUE(child<QLabel>(form, QStringLiteral("JvIm4"))->isHidden());
  // The upper end is set first because the other parameters are limited by it; in the opposite
  // order they could be changed by the old limit.
  setSpin(form, QStringLiteral("rxParam2"), 3);
  setSpin(form, QStringLiteral("rxParam1"), 0);
  setSpin(form, QStringLiteral("rxParam3"), 0);
  click(form, QStringLiteral("StartMatrixGen"));
  const std::vector<std::pair<qint32, qint32>> expected = {{0, 0},     {1, 1},     {2, 2},     {3, 3},
                                                           {16384, 1}, {16385, 2}, {16386, 3}, {16387, 0}};
  EXPECT_EQ(cells(form), expected);
  EXPECT_EQ(form.DefaultOutput(), 0);
  EXPECT_EQ(ui.lastText(), QStringLiteral(" Заполнение матрици завершено. "));

  TOptionsList list;
  form.ApplyTable(list, nullptr);
  EXPECT_EQ(list.GetCount(), 8);
  list.First();
  // Four steps from the first row reach the fifth, where the counting rows begin: 16384 + 0 gives
  // 1.
  for (int i = 0; i < 4; ++i)
    list.Next();
  EXPECT_EQ(list.GetValue(), 16384);
  EXPECT_EQ(list.GetOutput(), 1);
}

TEST_F(CaseTableDialogTest, ParameterRulesOfTheCountersWrapTheValues)
{
  TForm10 form;
  form.LayoutForKind(TForm10::Plain16, true);
  click(form, QStringLiteral("MatrixGenMode0"));
  setSpin(form, QStringLiteral("rxParam2"), 10);
  setSpin(form, QStringLiteral("rxParam1"), 2);
  setSpin(form, QStringLiteral("rxParam3"), 5);
  // P1 past P2 - 1 wraps to 0; below 0 wraps to P2 - 1.
  setSpin(form, QStringLiteral("rxParam1"), 10);
  EXPECT_EQ(testsupport::spinValue(form.rxParam1), 0);
  setSpin(form, QStringLiteral("rxParam1"), -1);
  EXPECT_EQ(testsupport::spinValue(form.rxParam1), 9);
  // The reset value wraps between P1 and P2.
  setSpin(form, QStringLiteral("rxParam1"), 3);
  setSpin(form, QStringLiteral("rxParam3"), 2);
  EXPECT_EQ(testsupport::spinValue(form.rxParam3), 10);

  // Changing the mode puts its own limits in force at once: the third parameter goes from 10 to 2,
  // and the first may no longer exceed 1.
  click(form, QStringLiteral("MatrixGenMode4"));
  EXPECT_EQ(testsupport::spinValue(form.rxParam3), 2);
  EXPECT_EQ(form.rxParam1->maximum(), 1);
  click(form, QStringLiteral("MatrixGenMode6"));
  EXPECT_TRUE(form.rxParam3->isHidden());
  EXPECT_EQ(child<QLabel>(form, QStringLiteral("LbParam2"))->text(), QStringLiteral("Ячеек:"));
}

TEST_F(CaseTableDialogTest, ParameterRulesOfTheShiftKeepItWithinTheSpan)
{
  TForm10 form;
  form.LayoutForKind(TForm10::Plain16, true);
  click(form, QStringLiteral("MatrixGenMode3"));
  setSpin(form, QStringLiteral("rxParam2"), 10);
  setSpin(form, QStringLiteral("rxParam1"), 2);
  setSpin(form, QStringLiteral("rxParam3"), 20);
  // The shift may be no larger than P2 - P1 in either direction: 10 - 2 = 8, so 20 becomes 8 and
  // -20 becomes -8.
  EXPECT_EQ(testsupport::spinValue(form.rxParam3), 8);
  setSpin(form, QStringLiteral("rxParam3"), -20);
  EXPECT_EQ(testsupport::spinValue(form.rxParam3), -8);
  // Min stays below Max, and the shift follows the narrower span.
  setSpin(form, QStringLiteral("rxParam1"), 10);
  EXPECT_EQ(testsupport::spinValue(form.rxParam1), 9);
  // The span is now 10 - 9 = 1, so the earlier -8 shrinks to -1 and keeps its sign. Below, both
  // ends become 9, the span is 0 and no shift is left.
  EXPECT_EQ(testsupport::spinValue(form.rxParam3), -1);
  // Max never drops below Min.
  setSpin(form, QStringLiteral("rxParam2"), 5);
  EXPECT_EQ(testsupport::spinValue(form.rxParam2), 9);
  EXPECT_EQ(testsupport::spinValue(form.rxParam3), 0);
}

TEST_F(CaseTableDialogTest, RangeGeneratorFillsRangesAndRefusesBadParameters)
{
  TForm10 form;
  form.LayoutForKind(TForm10::Ranges, true);
  EXPECT_EQ(form.rxlb2->text(), QStringLiteral("Диапазон от:"));
  // Started without setting a box, so the form's initial values are used: 0 to 4000 in 5 parts.
  click(form, QStringLiteral("StartMatrixDiap"));
  const std::vector<std::pair<qint32, qint32>> design = {
      {0, 800}, {800, 1600}, {1600, 2400}, {2400, 3200}, {3200, 4000}};
  EXPECT_EQ(cells(form), design);

  click(form, QStringLiteral("GroupMatrixDiap1"));
  EXPECT_EQ(child<QLabel>(form, QStringLiteral("LbDparam3"))->text(), QStringLiteral("На части по:"));
  setSpin(form, QStringLiteral("StartDiap"), 100);
  setSpin(form, QStringLiteral("FinishDiap"), 200);
  setSpin(form, QStringLiteral("SegmentDiap"), 101);
  click(form, QStringLiteral("StartMatrixDiap"));
  EXPECT_EQ(ui.lastText(), QStringLiteral("Невозможно разбить по частям в 101 единиц !"));
  EXPECT_EQ(cells(form), design);  // a refusal leaves the table
  EXPECT_EQ(child<QLabel>(form, QStringLiteral("LbDparam3"))->text(), QStringLiteral("На части:"));
  // The split is still by size after the refusal: 30 fits three times into 100 to 200, and the
  // last range has the remaining 10.
  setSpin(form, QStringLiteral("SegmentDiap"), 30);
  click(form, QStringLiteral("StartMatrixDiap"));
  const std::vector<std::pair<qint32, qint32>> bySize = {{100, 130}, {130, 160}, {160, 190}, {190, 200}};
  EXPECT_EQ(cells(form), bySize);
}

TEST_F(CaseTableDialogTest, StepFillKeepsTheDefaultOutput)
{
  TForm10 form;
  form.LayoutForKind(TForm10::Plain16, true);
  TOptionsList list;
  fillList(list, {{1, 1}}, 77);
  form.LoadTable(list, nullptr);
  // The first click on this button opens the step entry, and the second one fills the table. In
  // between, RxIn and RxOut hold the start and the end, and the label of the default output names
  // the step.
  click(form, QStringLiteral("sbCou"));
  EXPECT_EQ(form.sbCou->text(), QStringLiteral("заполнить"));
  EXPECT_EQ(form.rxlb1->text(), QStringLiteral("Шаг:"));
  setSpin(form, QStringLiteral("RxIn"), 0);
  setSpin(form, QStringLiteral("RxOut"), 9);
  // A step as large as the span is refused, and the button stays in step entry so that the value
  // can be corrected.
  setSpin(form, QStringLiteral("rxStep"), 9);
  click(form, QStringLiteral("sbCou"));
  EXPECT_EQ(ui.lastText(), QStringLiteral(" Неправильно введены параметры! "));
  EXPECT_EQ(form.sbCou->text(), QStringLiteral("заполнить"));
  setSpin(form, QStringLiteral("rxStep"), 3);
  click(form, QStringLiteral("sbCou"));
  EXPECT_EQ(form.sbCou->text(), QStringLiteral("счетчик с шагом"));
  EXPECT_EQ(form.rxlb1->text(), QStringLiteral("По умолчанию:"));
  EXPECT_EQ(form.Table().rowCount(), 9);
  EXPECT_EQ(form.Table().row(8), (CaseRow{8, 2, 0xFFFF}));
  form.ApplyTable(list, nullptr);
  // The default output loaded with the list must come back unchanged, although its label was lent
  // to the step meanwhile.
  EXPECT_EQ(list.DefaultOutput, 77);
}

TEST_F(CaseTableDialogTest, NegativeStepCountsDown)
{
  TForm13 form;
  form.ResetTablePage();
  click(form, QStringLiteral("sbCou"));
  EXPECT_FALSE(child<QLabel>(form, QStringLiteral("rxlb4"))->isHidden());
  EXPECT_EQ(child<QLabel>(form, QStringLiteral("rxlb7"))->text(), QStringLiteral("с шагом"));
  setSpin(form, QStringLiteral("RxIn"), 10);
  setSpin(form, QStringLiteral("RxOut"), 0);
  setSpin(form, QStringLiteral("rxStep"), -3);
  click(form, QStringLiteral("sbCou"));
  // The rows run from 10 down to 2, three to a group. 1 and 0 would make only part of a fourth
  // group and are left out.
  ASSERT_EQ(form.Table().rowCount(), 9);
  EXPECT_EQ(form.Table().row(0), (CaseRow{10, 0, 0xFFFF}));
  EXPECT_EQ(form.Table().row(3), (CaseRow{7, 1, 0xFFFF}));
  EXPECT_EQ(form.Table().row(8), (CaseRow{2, 2, 0xFFFF}));
  EXPECT_TRUE(child<QLabel>(form, QStringLiteral("rxlb4"))->isHidden());
}

// The eight-input dialog's step "с шагом" stands over the default output's
// bits as well; they show the size of the step, and a step counting down
// keeps its sign when a bit is ticked.
TEST_F(CaseTableDialogTest, EightInputStepStandsOverTheBitsThatSetIt)
{
  TForm13 form;
  form.ResetTablePage();
  // The widget positions compared below are settled only once the window is shown, so this test
  // waits for it.
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.PageControl1->setCurrentWidget(form.TabSheet3);
  // 2 ticks bit 1 alone, so a tick at bit 0 later on must come from the step.
  setSpin(form, QStringLiteral("RxOutDef"), 2);
  click(form, QStringLiteral("sbCou"));
  QCoreApplication::processEvents();  // the page lays itself out again
  const QListWidget* bits = form.RxCheckListBox3;
  // Both widgets are measured from the same page, because their own x() would be relative to
  // whatever parent each has.
  const auto left = [&form](const QWidget* w) { return w->mapTo(form.TabSheet3, QPoint(0, 0)).x(); };
  EXPECT_EQ(left(form.rxlbStep), left(bits));
  EXPECT_EQ(left(form.rxStep), left(bits));
  setSpin(form, QStringLiteral("rxStep"), -3);
  EXPECT_EQ(bits->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(bits->item(1)->checkState(), Qt::Checked);
  EXPECT_EQ(bits->item(2)->checkState(), Qt::Unchecked);
  // The ticks stand for 3; bit 2 adds 4, so the size is 7 and the step becomes -7. The default
  // output behind it stays at 2.
  bits->item(2)->setCheckState(Qt::Checked);
  EXPECT_EQ(testsupport::spinValue(form.rxStep), -7);
  EXPECT_EQ(testsupport::spinValue(form.RxOutDef), 2);
}

TEST_F(CaseTableDialogTest, GreyInputBitsBecomeTheRowMask)
{
  TForm10 form;
  form.LayoutForKind(TForm10::Masked, true);
  TOptionsList list;
  TOptionsMaskList masks;
  fillList(list, {{1, 10}, {2, 20}, {3, 30}}, 5);
  form.LoadTable(list, &masks);
  form.SetCurrentTableRow(1);
  QListWidget* bits = form.RxCheckListBox1;
  // The row starts with value 2. Grey bits count as 0 in the value and are cleared in the mask:
  // bits 0 and 1 turn grey and bit 2 is ticked, so the value is 4 and the mask 0xFFFF - 3 =
  // 0xFFFC.
  bits->item(1)->setCheckState(Qt::Unchecked);
  bits->item(0)->setCheckState(Qt::PartiallyChecked);
  bits->item(1)->setCheckState(Qt::PartiallyChecked);
  bits->item(2)->setCheckState(Qt::Checked);
  EXPECT_EQ(form.Table().row(1), (CaseRow{4, 20, 0xFFFC}));
  EXPECT_EQ(testsupport::spinValue(form.RxIn), 4);

  // Removing the first row keeps the mask with its row.
  form.SetCurrentTableRow(0);
  click(form, QStringLiteral("Button7"));
  EXPECT_EQ(form.Table().row(0), (CaseRow{4, 20, 0xFFFC}));
  EXPECT_EQ(form.Table().row(1), (CaseRow{3, 30, 0xFFFF}));

  // Applying splits the table: rows with the full mask go to the plain list, the others to the
  // mask list. Two rows are left, so each list gets one.
  form.ApplyTable(list, &masks);
  ASSERT_EQ(masks.GetCount(), 1);
  masks.First();
  EXPECT_EQ(masks.GetValue(), 4);
  EXPECT_EQ(masks.GetMask(), 0xFFFC);
  EXPECT_EQ(masks.GetOutput(), 20);
  ASSERT_EQ(list.GetCount(), 1);
  list.First();
  EXPECT_EQ(list.GetValue(), 3);

  // Reloaded: plain rows first, masked rows after; clearing the grey bits
  // sends the row back to the pairs.
  form.LoadTable(list, &masks);
  EXPECT_EQ(form.Table().row(1), (CaseRow{4, 20, 0xFFFC}));
  // The masked row has moved from index 0 to 1, since loading puts the plain row ahead of it.
  form.SetCurrentTableRow(1);
  bits->item(0)->setCheckState(Qt::Unchecked);
  bits->item(1)->setCheckState(Qt::Unchecked);
  form.ApplyTable(list, &masks);
  EXPECT_EQ(masks.GetCount(), 0);
  EXPECT_EQ(list.GetCount(), 2);
}

TEST_F(CaseTableDialogTest, MasksAreKeptForEveryRowOfALargeTable)
{
  TForm10 form;
  form.LayoutForKind(TForm10::Masked, true);
  TOptionsList list;
  TOptionsMaskList masks;
  masks.SetCount(40000);
  masks.First();
  for (int i = 0; i < 40000; ++i, masks.Next()) {
    masks.SetValue(i);
    // Bit 0 is clear in each mask, so no row counts as plain and all of them return through the
    // mask list. The masks change at every even i, which exposes masks that have slipped against
    // their rows.
    masks.SetMask(0xFF00 | (i & 0xFE));
    masks.SetOutput(i + 1);
  }
  form.LoadTable(list, &masks);
  ASSERT_EQ(form.Table().rowCount(), 40000);
  form.SetCurrentTableRow(0);
  click(form, QStringLiteral("Button7"));  // everything moves up by one, masks included
  TOptionsMaskList back;
  form.ApplyTable(list, &back);
  ASSERT_EQ(back.GetCount(), 39999);
  back.First();
  for (int i = 1; i < 40000; ++i, back.Next()) {
    // ASSERT ends the test at the first wrong row instead of reporting thousands.
    ASSERT_EQ(back.GetValue(), i);
    ASSERT_EQ(back.GetMask(), 0xFF00 | (i & 0xFE));
  }
}

TEST_F(CaseTableDialogTest, ManyRowsWarnWhenTheTablePageIsShown)
{
  TForm10 form;
  form.LayoutForKind(TForm10::Plain16, true);
  for (int rows : {2000, 2001}) {
    SCOPED_TRACE(rows);
    TOptionsList list;
    list.SetCount(rows);
    form.LoadTable(list, nullptr);
    // Drops whatever was recorded so far, so that only the page change is counted.
    ui.messages.clear();
    // Leaves the table page first: selecting the page that is already current signals no change,
    // and the warning hangs on that change.
    form.PageControl1->setCurrentWidget(form.TabSheet1);
    form.PageControl1->setCurrentWidget(form.TabSheet3);
    if (rows == 2000) {
      EXPECT_TRUE(ui.messages.empty());
    } else {
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.lastText(),
                QStringLiteral("В матрице много комбинаций!!!\nВозможны сбои в работе!\n2001>2000 комбинаций."));
    }
  }
}

TEST_F(CaseTableDialogTest, EightInputBitsAndTheirInversion)
{
  TForm13 form;
  form.ResetTablePage();
  TOptionsList list;
  // An empty list still leaves one row to edit, and the bits below write into it.
  form.LoadTable(list, nullptr);
  EXPECT_EQ(form.RxCheckListBox1->count(), 8);
  form.RxCheckListBox1->item(0)->setCheckState(Qt::Checked);
  form.RxCheckListBox1->item(7)->setCheckState(Qt::Checked);
  // Bits 0 and 7 give 1 + 128 = 129. Inverting all eight bits gives 255 - 129 = 126.
  EXPECT_EQ(testsupport::spinValue(form.RxIn), 129);
  EXPECT_EQ(form.Table().data(form.Table().index(0, 0)).toString(), QStringLiteral("129"));
  click(form, QStringLiteral("btInv1"));
  EXPECT_EQ(testsupport::spinValue(form.RxIn), 126);
}

TEST_F(CaseTableDialogTest, RowButtonsAddAndNeverEmptyTheTable)
{
  TForm13 form;
  TOptionsList list;
  form.LoadTable(list, nullptr);
  // Only one row is left, so the remove button has no effect.
  click(form, QStringLiteral("Button7"));
  EXPECT_EQ(form.Table().rowCount(), 1);
  setSpin(form, QStringLiteral("RxIn"), 5);
  setSpin(form, QStringLiteral("RxOut"), 6);
  // The added row takes its value and output from the two boxes.
  click(form, QStringLiteral("Button6"));
  EXPECT_EQ(form.Table().rowCount(), 2);
  EXPECT_EQ(form.Table().row(1), (CaseRow{5, 6, 0xFFFF}));
}

TEST_F(CaseTableDialogTest, OutOfRangeCellsAreNotRewrittenByShowingThem)
{
  TForm13 form;
  TOptionsList list;
  // The test uses 100000 and the negative outputs as values that the boxes cannot be relied on to
  // show. Moving to another row and back loads them into the boxes, and a value adjusted for
  // display must not be written back to the table.
  fillList(list, {{100000, -5}, {1, 2}}, -1);
  form.LoadTable(list, nullptr);
  form.SetCurrentTableRow(1);
  form.SetCurrentTableRow(0);
  form.ApplyTable(list, nullptr);
  list.First();
  EXPECT_EQ(list.GetValue(), 100000);
  EXPECT_EQ(list.GetOutput(), -5);
  EXPECT_EQ(list.DefaultOutput, -1);
}

}  // namespace
