/*
 * Edits a timer element: name, delay, order number, pin pitch and the inversion of its pins.
 * LoadFromElement fills the fields, ShowModal runs the dialog, and the OK button accepts only
 * after the order number and name pass their checks; ApplyToElement then writes the values to the
 * element. The delay's limits come from the settings and are taken again before each load and each
 * showing, so they are in force when the value is set. The rows of the inversion list match the
 * element's pins by index.
 */
#include "dialogs/Form7.h"

#include "dialogs/ElementDialogBase.h"
#include "dialogs/DialogParts.h"
#include "dialogs/TimerSpinBox.h"
#include "model/Entity.h"
#include "dialogs/DialogKinds.h"
#include "platform/Ui.h"
#include "platform/StoredName.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TForm7* Form7 = nullptr;

TForm7::TForm7(QWidget* owner) : QDialog(owner)
{
  setObjectName(QStringLiteral("Form7"));
  setWindowTitle(QStringLiteral("Таймер"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));

  TabSheet1 = new QWidget(this);
  auto* params = new QFormLayout(TabSheet1);
  Edit1 = new QLineEdit(TabSheet1);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  params->addRow(QStringLiteral("Имя"), Edit1);
  auto* delay = new QHBoxLayout;
  TimerValue = new TimerSpinBox(TabSheet1);
  TimerValue->setObjectName(QStringLiteral("TimerValue"));
  delay->addWidget(TimerValue, 1);
  delay->addWidget(new QLabel(QStringLiteral("мсек"), TabSheet1));
  params->addRow(QStringLiteral("Задержка"), delay);
  Order = NewOrderBox(TabSheet1);
  params->addRow(QStringLiteral("Порядок "), Order);
  seBigFoot = NewPitchBox(TabSheet1, params);
  PageControl1->addTab(TabSheet1, QStringLiteral("Параметры"));

  TabSheet2 = new QWidget(this);
  auto* pins = new QVBoxLayout(TabSheet2);
  pins->addWidget(new QLabel(QStringLiteral("Инверсия"), TabSheet2));
  CheckListBox1 = new QListWidget(TabSheet2);
  CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
  // The order of the captions is the order of the pins: row 0 is pin 0, row 2 is pin 2. Load and
  // apply rely on it.
  for (const QString& text : {QStringLiteral("Вход"), QStringLiteral("Отключение"), QStringLiteral("Выход")}) {
    auto* item = new QListWidgetItem(text, CheckListBox1);
    // The flags leave out selection, so a row can only be checked or unchecked.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  pins->addWidget(CheckListBox1);
  PageControl1->addTab(TabSheet2, QStringLiteral("Выводы"));
  layout->addWidget(PageControl1);
  AddDialogButtons(this, layout, Button1, Button2);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  // Comes last because it uses TimerValue, which has to exist by then.
  FormCreate();
}

TForm7::~TForm7()
{
  if (Form7 == this)
    Form7 = nullptr;
}

void TForm7::FormCreate()
{
  // Limits before value: the minimum read on the next line must be the one from the settings.
  TimerValue->TakeLimitsFromSettings();
  TimerValue->setValue(TimerValue->minimum());
}

void TForm7::FormShow()
{
  TimerValue->TakeLimitsFromSettings();
}

void TForm7::FormActivate()
{
  // The dialog object is reused, so each showing goes back to the first page with the name
  // selected, ready for overtyping.
  PageControl1->setCurrentWidget(TabSheet1);
  Edit1->setFocus();
  Edit1->selectAll();
}

void TForm7::showEvent(QShowEvent* event)
{
  // The base handler comes first; the focus is set afterwards.
  QDialog::showEvent(event);
  FormActivate();
}

int TForm7::ShowModal()
{
  FormShow();
  return Ui::execDialog(*this);
}

void TForm7::Button1Click()
{
  // The order number is checked first; the name is looked at only if that passes. Both checks are
  // given the page their field is on.
  if (CheckOrderText(Order, PageControl1, TabSheet1) && CheckNameField(StoredName::Field::ElementName, Edit1, PageControl1, TabSheet1))
    accept();
}

void TForm7::LoadFromElement(Entitys::TElement* element)
{
  if (!element)
    return;
  FillOrderBox(Order, element->Number, false);
  Edit1->setText(element->Name);
  // The limits are refreshed before the delay is set, so that the value meets the current range
  // and not that of an earlier opening.
  FormShow();
  TimerValue->setValue(DialogKinds::timerTime(*element));
  seBigFoot->setValue(element->PinPitch);
  for (int i = 0; i < CheckListBox1->count(); ++i) {
    // A row beyond the element's pins is shown unchecked, which also wipes the mark left by the
    // previous element.
    const bool inverse = i < element->Pins.size() && element->Pins[i]->Inverse;
    CheckListBox1->item(i)->setCheckState(inverse ? Qt::Checked : Qt::Unchecked);
  }
}

bool TForm7::ApplyToElement(Entitys::TElement* element)
{
  qint32 number = 0;
  // The number is parsed before anything is written, so a false result leaves the element
  // unchanged.
  if (!element || !ParseDecimal32(Order->currentText(), number))
    return false;
  element->SetNumber(number);
  element->SetName(Edit1->text());
  DialogKinds::setTimerTime(*element, TimerValue->takenValue());
  // The pitch is set only when it differs, so applying an unchanged dialog makes no SetPinPitch
  // call.
  if (seBigFoot->takenValue() != element->PinPitch)
    element->SetPinPitch(seBigFoot->takenValue());
  // Bounded by both counts, so an element with fewer or more pins than the list has rows is never
  // indexed out of range.
  for (int i = 0; i < element->Pins.size() && i < CheckListBox1->count(); ++i)
    element->Pins[i]->SetInverse(CheckListBox1->item(i)->checkState() == Qt::Checked);
  return true;
}
