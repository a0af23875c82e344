/*
 * Edits an element's common parameters and pins, and lets the user add or remove inputs.
 * LoadFromElement remembers the element and whether it is a symbol; the button handlers and Reload
 * then work on that remembered element. For a symbol, FormShow locks the name, type and pin
 * buttons just before the window appears, and FormClose unlocks them after it closes, because the
 * same dialog object serves other elements later. ApplyToElement leaves checking and writing to
 * the common base code.
 */
#include "dialogs/Form4.h"

#include "model/Entity.h"
#include "dialogs/DialogKinds.h"
#include "platform/ClampSpinBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TForm4* Form4 = nullptr;

using Entitys::TElement;
using Entitys::TInOut;

TForm4::TForm4(QWidget* owner) : ElementDialogBase(owner, QStringLiteral("Свойства элемента"))
{
  setObjectName(QStringLiteral("Form4"));
  auto* layout = new QVBoxLayout(this);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->addTab(BuildParamsPage(), QStringLiteral("Параметры"));
  PageControl1->addTab(BuildPinsPage(), QStringLiteral("Выводы"));
  layout->addWidget(PageControl1);
  BuildButtons(layout);
  // The lambda calls a virtual method, so a derived dialog changes what the button does by
  // overriding it, with no new connection.
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
  resize(420, 380);
}

TForm4::~TForm4()
{
  if (Form4 == this)
    Form4 = nullptr;
}

void TForm4::LoadFromElement(TElement* element)
{
  if (!element)
    return;
  m_element = element;
  m_symbol = DialogKinds::isSymbol(*element);
  LoadCommon(*element, true);
  // These kinds have a fixed set of pins, so the buttons are hidden for them.
  const bool fixedPins =
      DialogKinds::isFsm(*element) || DialogKinds::isFilter(*element) || DialogKinds::isDrsTrigger(*element);
  Button3->setVisible(!fixedPins);
  Button4->setVisible(!fixedPins);
}

void TForm4::Reload()
{
  // Fills the dialog again from the remembered element; before the first load there is none and
  // nothing happens.
  if (TElement* element = m_element)
    LoadFromElement(element);
}

bool TForm4::ApplyToElement(TElement* element)
{
  return ApplyCommon(element);
}

void TForm4::Button3Click()
{
  TElement* element = m_element;
  if (!element)
    return;
  // Eight inputs is the limit; the check stands before ChangePins, so a refusal changes nothing.
  if (element->GetInCount() >= 8) {
    Refuse(QStringLiteral("Больше нельзя добавить"));
    return;
  }
  ChangePins(*element, [element] {
    TInOut* pin = element->AddPin();
    pin->Name = QStringLiteral("In");
    pin->Direction = 0;
    // A negative offset puts the pin to the left of the element's own edge. At pitch 2 and an
    // input count of 3 it sits 60 down, and the element grows by 20.
    pin->SetDX(-10);
    pin->SetDY(element->GetInCount() * element->PinPitch * 10);
    element->SetHeight(element->GetHeight() + element->PinPitch * 10);
  });
}

void TForm4::Button4Click()
{
  TElement* element = m_element;
  if (!element)
    return;
  // The last remaining input cannot be removed.
  if (element->GetInCount() < 2) {
    Refuse(QStringLiteral("Больше нельзя удалять"));
    return;
  }
  // The last input of the pin list: the most recently added one. The last pin
  // of the list may be an output, which must never go here.
  const int index = LastPinIndex(*element, 0);
  ChangePins(*element, [element, index] { element->DeletePin(index); });
}

void TForm4::FormShow()
{
  // Relies on the flag from the latest LoadFromElement, so the element must be loaded before the
  // dialog is shown.
  if (!m_symbol)
    return;
  Edit1->setReadOnly(true);
  ComboBox1->setEnabled(false);
  Button3->setVisible(false);
  Button4->setVisible(false);
}

void TForm4::FormClose()
{
  // Undone for every kind, not just symbols; the next load decides the button visibility afresh.
  Edit1->setReadOnly(false);
  ComboBox1->setEnabled(true);
  Button3->setVisible(true);
  Button4->setVisible(true);
}

void TForm4::showEvent(QShowEvent* event)
{
  // Runs before the base handler, so the locks are in place when the window is shown.
  FormShow();
  ElementDialogBase::showEvent(event);
}

void TForm4::done(int result)
{
  // Close first, then unlock: otherwise a symbol's locked fields would become editable in a window
  // still on screen.
  ElementDialogBase::done(result);
  FormClose();
}
