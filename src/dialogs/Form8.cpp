/*
 * Edits a trigger element's name, order number and input inversions. LoadFromElement fills the
 * fields and builds one checkable row per input; after the OK button has checked the order number
 * and the name, ApplyToElement writes the number, the name and the check marks back. Rows and
 * inputs are paired by index alone, so the element given to ApplyToElement should be the one last
 * loaded. The dialog does not remember the element itself.
 */
#include "dialogs/Form8.h"

#include "dialogs/DialogParts.h"
#include "dialogs/ElementDialogBase.h"
#include "model/Entity.h"
#include "platform/ClampSpinBox.h"
#include "platform/Ui.h"
#include "platform/StoredName.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TForm8* Form8 = nullptr;

TForm8::TForm8(QWidget* owner) : QDialog(owner)
{
  setObjectName(QStringLiteral("Form8"));
  setWindowTitle(QStringLiteral("Триггер"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));

  TabSheet1 = new QWidget(this);
  auto* params = new QFormLayout(TabSheet1);
  Edit1 = new QLineEdit(TabSheet1);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  params->addRow(QStringLiteral("Имя"), Edit1);
  Order = NewOrderBox(TabSheet1);
  params->addRow(QStringLiteral("Порядок "), Order);
  seBigFoot = NewPitchBox(TabSheet1, params);
  PageControl1->addTab(TabSheet1, QStringLiteral("Параметры"));

  TabSheet2 = new QWidget(this);
  auto* pins = new QVBoxLayout(TabSheet2);
  // Left empty here: the rows depend on the element and are made at each load.
  CheckListBox1 = new QListWidget(TabSheet2);
  CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
  pins->addWidget(CheckListBox1);
  PageControl1->addTab(TabSheet2, QStringLiteral("Инверсия"));
  layout->addWidget(PageControl1);
  // Supplies Button1, which the connection below needs.
  AddDialogButtons(this, layout, Button1, Button2);
  connect(Button1, &QPushButton::clicked, this, [this] {
    // The checks run in this order and stop at the first failure, leaving the dialog open.
    if (CheckOrderText(Order, PageControl1, TabSheet1) && CheckNameField(StoredName::Field::ElementName, Edit1, PageControl1, TabSheet1))
      accept();
  });
}

TForm8::~TForm8()
{
  // Guards against clearing the global when a different instance is destroyed.
  if (Form8 == this)
    Form8 = nullptr;
}

int TForm8::ShowModal()
{
  return Ui::execDialog(*this);
}

void TForm8::FormActivate()
{
  // Undoes the page choice of the previous opening and selects the name, so typing replaces it.
  PageControl1->setCurrentWidget(TabSheet1);
  Edit1->setFocus();
  Edit1->selectAll();
}

void TForm8::showEvent(QShowEvent* event)
{
  QDialog::showEvent(event);
  FormActivate();
}

void TForm8::LoadFromElement(Entitys::TElement* element)
{
  if (!element)
    return;
  FillOrderBox(Order, element->Number, false);
  seBigFoot->setValue(element->PinPitch);
  Edit1->setText(element->Name);
  // Without clearing, the rows of the previously loaded element would stay on top and shift the
  // pairing with the inputs.
  CheckListBox1->clear();
  // Counts inputs only, so row i stands for input i and not for pin i of the whole pin list.
  for (int i = 0; i < element->GetInCount(); ++i) {
    const Entitys::TInOut* input = element->GetInput(i);
    auto* item = new QListWidgetItem(input->Name, CheckListBox1);
    // Enabled and checkable but not selectable or editable: the input's name is shown here, not
    // changed.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(input->Inverse ? Qt::Checked : Qt::Unchecked);
  }
}

bool TForm8::ApplyToElement(Entitys::TElement* element)
{
  qint32 number = 0;
  // Rejected before the first write, so the element is never left half updated.
  if (!element || !ParseDecimal32(Order->currentText(), number))
    return false;
  element->SetNumber(number);
  element->SetName(Edit1->text());
  // Stops at the shorter of the two: with 3 inputs and 2 rows the third input keeps its inversion.
  for (int i = 0; i < element->GetInCount() && i < CheckListBox1->count(); ++i)
    element->GetInput(i)->SetInverse(CheckListBox1->item(i)->checkState() == Qt::Checked);
  return true;
}
