/*
 * Lets the user name a new driver pin, either by typing or by choosing a signal in PinDriverDlg.
 * The hidden driver m_preview carries the bit number and driver name that go with the current
 * text, and NamePinChange resets them when the text changes. FormActivate reloads the offered
 * names with signals blocked, so the reload itself does not cause that reset. After acceptance
 * ApplyToDriver copies the name and the preview's data to the real pin.
 */
#include "scheme/InsertPinForm.h"

#include "drivers/DriversInfo.h"
#include "drivers/DriversServices.h"
#include "drivers/PinDriver.h"
#include "model/Driver.h"
#include "platform/EnterKey.h"
#include "platform/StoredName.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Entitys;

TInsertPinForm* InsertPinForm = nullptr;

// The preview driver has no owner object; the form's unique_ptr frees it.
TInsertPinForm::TInsertPinForm(QWidget* parent) : QDialog(parent), m_preview(std::make_unique<TDriver>(nullptr))
{
  setObjectName(QStringLiteral("InsertPinForm"));
  setWindowTitle(QStringLiteral("Вставить вывод драйвера"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Имя"), this), 0, 0);
  NamePin = new QComboBox(this);
  NamePin->setObjectName(QStringLiteral("NamePin"));
  NamePin->setEditable(true);
  NamePin->setInsertPolicy(QComboBox::NoInsert);
  NamePin->setMinimumWidth(220);
  EnterKey::passOn(*NamePin);  // one Enter takes the name as shown, completed or not
  grid->addWidget(NamePin, 0, 1, 1, 3);
  EditSelektIndex = new QLineEdit(QStringLiteral("1"), this);
  EditSelektIndex->setObjectName(QStringLiteral("EditSelektIndex"));
  EditSelektIndex->hide();
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  Button1 = new QPushButton(QStringLiteral("Изменить"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  grid->addWidget(OKBtn, 1, 1);
  grid->addWidget(CancelBtn, 1, 2);
  grid->addWidget(Button1, 1, 3);
  NamePin->setEditText(QStringLiteral("Без_имени"));
  connect(OKBtn, &QPushButton::clicked, this, &TInsertPinForm::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &TInsertPinForm::CancelBtnClick);
  connect(Button1, &QPushButton::clicked, this, &TInsertPinForm::Button1Click);
  connect(NamePin, &QComboBox::editTextChanged, this, &TInsertPinForm::NamePinChange);
}

TInsertPinForm::~TInsertPinForm()
{
  if (InsertPinForm == this)
    InsertPinForm = nullptr;
}

void TInsertPinForm::showEvent(QShowEvent* event)
{
  // Clears what an earlier opening left in the preview; FormActivate cannot do this because it
  // blocks the signal.
  NamePinChange();
  FormActivate();
  QDialog::showEvent(event);
}

// A bit number and driver name belong to one particular signal, so an edited name must not keep
// those of the previous one.
void TInsertPinForm::NamePinChange()
{
  m_preview->SetBitNumber(0);
  m_preview->SetDriverName(QString());
}

void TInsertPinForm::FormActivate()
{
  // The item the box shows; a typed name that is no item counts as none
  // and is not offered again at the next opening.
  int index = NamePin->currentIndex();
  // The current index can lag behind typed text. If item 3 was chosen and another name typed over
  // it, the texts differ and the typed name is searched for exactly; -1 means it is not in the
  // list.
  if (index < 0 || NamePin->itemText(index) != NamePin->currentText())
    index = NamePin->findText(NamePin->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
  NamePin->blockSignals(true);
  NamePin->clear();
  NamePin->clearEditText();
  QStringList names;
  if (TDriversInfo* master = MasterDriversInfo())
    master->GetBitNames(names);
  NamePin->addItems(names);
  // The row is restored by position, within the length of the new list. The -1 in the other branch
  // undoes the automatic selection of the first item by addItems and leaves the text empty.
  if (index >= 0 && index < names.size())
    NamePin->setCurrentIndex(index);
  else
    NamePin->setCurrentIndex(-1);
  NamePin->blockSignals(false);
}

void TInsertPinForm::Button1Click()
{
  m_preview->Name = NamePin->currentText();
  if (!PinDriverDlg)
    return;
  PinDriverDlg->SelectIndex = NamePin->currentIndex();
  if (Ui::execDialog(*PinDriverDlg) != QDialog::Accepted)
    return;
  // Rows count from 1 and combo items from 0, so row 3 selects item 2; 0 or less selects nothing.
  // The names are reloaded first so that the index refers to the current list.
  SelectedRow = ChosenSignalRow();
  FormActivate();
  if (SelectedRow > 0 && SelectedRow - 1 < NamePin->count())
    NamePin->setCurrentIndex(SelectedRow - 1);
  EditSelektIndex->setText(QString::number(SelectedRow));
}

void TInsertPinForm::OKBtnClick()
{
  // An empty box gets a substitute name before the check, so the check sees the name that will be
  // stored.
  if (NamePin->currentText().isEmpty())
    NamePin->setEditText(QStringLiteral("Noname_pin"));
  // The new pin's record keeps the name as its signal name.
  if (!StoredName::Accept(StoredName::Field::SignalName, NamePin->currentText())) {
    NamePin->setFocus();
    NamePin->lineEdit()->selectAll();
    return;
  }
  // Both OK and Cancel drop the index handed over by Button1Click, so it does not outlast this
  // dialog.
  if (PinDriverDlg)
    PinDriverDlg->SelectIndex = -1;
  accept();
}

void TInsertPinForm::CancelBtnClick()
{
  if (PinDriverDlg)
    PinDriverDlg->SelectIndex = -1;
  reject();
}

// Call it before the form is shown again, since showing resets the preview. After a plain edit of
// the name the copied bit number is 0 and the driver name empty.
void TInsertPinForm::ApplyToDriver(TDriver& driver)
{
  driver.SetName(NamePin->currentText());
  // The preview pin answers for the name it was last given.
  driver.SetBitNumber(m_preview->GetBitNumber());
  driver.SetDriverName(m_preview->GetDriverName());
}
