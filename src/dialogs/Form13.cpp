/*
 * Edits the case element with 8 input bits: parameters, pins and a correspondence table on three
 * tabs. LoadFromElement remembers the element and fills the pages, and ApplyToElement writes them
 * back, common fields first. The table page has a normal look and a step-fill look, switched by
 * EnterStepMode and LeaveStepMode. ResetTablePage must run before a fill so that an interrupted
 * step fill does not carry over to the next element.
 */
#include "dialogs/Form13.h"

#include "model/Entity.h"
#include "dialogs/DialogKinds.h"
#include "platform/ClampSpinBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TForm13* Form13 = nullptr;

TForm13::TForm13(QWidget* owner) : CaseDialogBase(owner)
{
  setObjectName(QStringLiteral("Form13"));
  auto* layout = new QVBoxLayout(this);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->addTab(BuildParamsPage(), QStringLiteral("Параметры"));
  PageControl1->addTab(BuildPinsPage(), QStringLiteral("Выводы"));
  PageControl1->addTab(BuildTablePage(1), QStringLiteral("Таблица соответствия"));
  layout->addWidget(PageControl1);
  BuildButtons(layout);

  rxlb1->setText(QStringLiteral("По умолчанию"));
  rxlb2->setText(QStringLiteral("Вход"));
  rxlb3->setText(QStringLiteral("Выход"));
  rxlb4->setText(QStringLiteral("Диапазон     от"));
  rxlb5->setText(QStringLiteral("до"));
  rxlbStep->setObjectName(QStringLiteral("rxlb7"));
  rxlbStep->setText(QStringLiteral("с шагом"));
  SetInputBits(8, false);
  resize(560, 420);
}

TForm13::~TForm13()
{
  // The global is cleared only when it points at this very instance, so destroying another one
  // leaves it usable.
  if (Form13 == this)
    Form13 = nullptr;
}

void TForm13::ResetTablePage()
{
  SetInputBits(8, false);
  EndStepFill();
  sbCou->setVisible(true);
  btInv3->setVisible(true);
  RxCheckListBox3->setVisible(true);
}

// Mirrors LeaveStepMode widget for widget; a widget switched in one must be switched back in the
// other, or it stays wrong after the step fill.
void TForm13::EnterStepMode()
{
  rxlb1->setVisible(false);
  rxlb2->setVisible(false);
  rxlb3->setVisible(false);
  rxlb4->setVisible(true);
  rxlb5->setVisible(true);
  rxlbStep->setVisible(true);
  RxOutDef->setVisible(false);
  rxStep->setVisible(true);
}

void TForm13::LeaveStepMode()
{
  rxlb1->setVisible(true);
  rxlb2->setVisible(true);
  rxlb3->setVisible(true);
  rxlb4->setVisible(false);
  rxlb5->setVisible(false);
  rxlbStep->setVisible(false);
  RxOutDef->setVisible(true);
  rxStep->setVisible(false);
}

void TForm13::LoadFromElement(Entitys::TElement* element)
{
  if (!element)
    return;
  m_element = element;
  // Must precede the fill: the dialog object is reused and may still show the step-fill widgets.
  ResetTablePage();
  LoadCommon(*element, true);
  if (Entitys::TOptionsList* options = DialogKinds::caseOptions(*element)) {
    LoadTable(*options, nullptr);
  } else {
    // An element without case options gets an empty table and default output 0, instead of the
    // previous element's rows.
    SetTableRows({});
    SetDefaultOutput(0);
  }
}

void TForm13::Reload()
{
  if (Entitys::TElement* element = m_element)
    LoadFromElement(element);
  PageControl1->setCurrentWidget(TabSheet2);
}

bool TForm13::ApplyToElement(Entitys::TElement* element)
{
  // The table is written only after the common fields were accepted, so a refusal here leaves it
  // untouched.
  if (!ApplyCommon(element))
    return false;
  if (Entitys::TOptionsList* options = DialogKinds::caseOptions(*element))
    ApplyTable(*options, nullptr);
  return true;
}
