// The correspondence table of a "Матрица16" as users edit it: the sample's
// CASE16 opened by a double click on the output scheme, its page
// "Таблица соответствия" chosen on the tab bar, the step fill started and
// run by its button, and the table applied.
#include "support/ProgramFixture.h"

#include "dialogs/Form10.h"
#include "model/CaseElements.h"
#include "model/OptionsList.h"
#include "platform/ClampSpinBox.h"
#include "scheme/ChildWin.h"
#include "scheme/Scheme.h"
#include "support/SpinValue.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>

#include <string>

namespace {

using CaseTable = testsupport::ProgramFixture;

// The middle of the check box of a check list's item, as the style draws it.
QPoint checkBoxOf(const QListWidget* list, int row)
{
  QStyleOptionViewItem option;
  option.initFrom(list);
  option.rect = list->visualItemRect(list->item(row));
  option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
  option.text = list->item(row)->text();
  return list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list).center();
}

// The ticked items of a check list, by their texts.
std::string ticked(const QListWidget* list)
{
  QStringList out;
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->checkState() == Qt::Checked)
      out << list->item(i)->text();
  }
  return out.join(u' ').toStdString();
}

// Where a control stands on its page.
QRect placeOn(const QWidget* control, const QWidget* page)
{
  return QRect(control->mapTo(page, QPoint(0, 0)), control->size());
}

}  // namespace

// "счетчик с шагом" puts the step, its label "Шаг:" and the bits under it
// together where the default output stood; those bits set the step, never
// the default output, and "заполнить" counts by that step.
TEST_F(CaseTable, TheStepFillsStepStandsAndIsSetInTheDefaultOutputsPlace)
{
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Выход.qvs"));
  ASSERT_NE(child, nullptr);
  auto* element = dynamic_cast<Entitys::TCase16Element*>(child->Scheme->FindElementByName(QStringLiteral("CASE16")));
  ASSERT_NE(element, nullptr);
  bool opened = false;
  ui.dialogs.push_back([&](QDialog& d) {
    auto* form = qobject_cast<TForm10*>(&d);
    opened = form != nullptr;
    if (!form)
      return d.reject();
    QTabBar* tabs = form->PageControl1->tabBar();
    click(tabs, tabs->tabRect(form->PageControl1->indexOf(form->TabSheet3)).center());
    ASSERT_TRUE(form->TabSheet3->isVisible());
    QListWidget* bits = form->RxCheckListBox3;
    retype(form->RxOutDef, QStringLiteral("2"));
    EXPECT_EQ(ticked(bits), "1");

    click(form->sbCou, form->sbCou->rect().center());
    EXPECT_EQ(form->sbCou->text(), QStringLiteral("заполнить"));
    EXPECT_EQ(form->rxlb1->text(), QStringLiteral("Шаг:"));
    EXPECT_TRUE(form->RxOutDef->isHidden());
    ASSERT_TRUE(form->rxStep->isVisible());
    const QRect label = placeOn(form->rxlb1, form->TabSheet3);
    const QRect step = placeOn(form->rxStep, form->TabSheet3);
    const QRect under = placeOn(bits, form->TabSheet3);
    EXPECT_EQ(step.left(), under.left()) << "the step's field stands apart from its bits";
    EXPECT_EQ(label.left(), under.left());
    EXPECT_LE(step.right(), under.right());
    EXPECT_LE(label.bottom(), step.top());
    EXPECT_LE(step.bottom(), under.top());

    // The bits under "Шаг:" show the step 1; bit 2 makes it 5.
    EXPECT_EQ(ticked(bits), "0");
    click(bits->viewport(), checkBoxOf(bits, 2));
    EXPECT_EQ(testsupport::spinValue(form->rxStep), 5);
    EXPECT_EQ(form->DefaultOutput(), 2);
    EXPECT_EQ(testsupport::spinValue(form->RxOutDef), 2);

    retype(form->RxIn, QStringLiteral("0"));
    retype(form->RxOut, QStringLiteral("9"));
    click(form->sbCou, form->sbCou->rect().center());
    EXPECT_EQ(form->sbCou->text(), QStringLiteral("счетчик с шагом"));
    EXPECT_EQ(form->rxlb1->text(), QStringLiteral("По умолчанию:"));
    EXPECT_FALSE(form->RxOutDef->isHidden());
    EXPECT_TRUE(form->rxStep->isHidden());
    EXPECT_EQ(ticked(bits), "1");
    clickButton(*form, "Button1");
  });
  QWidget* box = paintBox(child);
  doubleClick(box, QPoint(element->GetX() + element->GetWidth() / 2, element->GetY() + 8));
  ASSERT_TRUE(opened) << ui.texts().join(u'\n').toStdString();
  EXPECT_TRUE(ui.dialogs.empty());
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();

  Entitys::TOptionsList& options = element->Options();
  EXPECT_EQ(options.DefaultOutput, 2);
  ASSERT_EQ(options.GetCount(), 10);
  options.First();
  for (qint32 x = 0; x < 10; ++x, options.Next()) {
    SCOPED_TRACE(x);
    EXPECT_EQ(options.GetValue(), x);
    EXPECT_EQ(options.GetOutput(), x / 5);
  }
}
