/*
 * Reuses the general element dialog but makes its two pin buttons add and remove outputs instead
 * of inputs. The base class loads and applies the element and calls the overridden button handlers
 * through virtual dispatch. Pin edits go through ChangePins, after the limits have been checked.
 * Button visibility is reset on loading and again on closing, so hiding the buttons lasts for one
 * opening only.
 */
#include "dialogs/Form2.h"

#include "model/Entity.h"
#include "dialogs/DialogKinds.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

TForm2* Form2 = nullptr;

using Entitys::TElement;
using Entitys::TInOut;

TForm2::TForm2(QWidget* owner) : TForm4(owner)
{
  setObjectName(QStringLiteral("Form2"));
  InSG->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  Button3->setVisible(false);
  Button4->setVisible(false);
  resize(480, 440);
}

TForm2::~TForm2()
{
  if (Form2 == this)
    Form2 = nullptr;
}

// Call it after LoadFromElement, which sets the visibility of both buttons itself and would undo
// an earlier call.
void TForm2::HidePinButtons()
{
  Button3->setVisible(false);
  Button4->setVisible(false);
}

void TForm2::Button3Click()
{
  TElement* element = m_element;
  if (!element)
    return;
  const bool commutator = DialogKinds::isCommutator(*element);
  const bool counter = DialogKinds::isCounter(*element);
  const bool d8rs = DialogKinds::isD8RsCounter(*element);
  // The commutator is tested first: it stops at 16 outputs, a counter at 8, the other kinds at 10.
  const int limit = commutator ? 16 : counter ? 8 : 10;
  if (element->GetOutCount() >= limit) {
    Refuse(QStringLiteral("Больше нельзя добавить"));
    return;
  }
  ChangePins(*element, [element, commutator, d8rs] {
    if (commutator) {
      // A commutator grows by whole steps of two inputs: with 4 inputs, 6 is passed on. No single
      // pin is added here.
      DialogKinds::setChannels(*element, element->GetInCount() + 2);
      return;
    }
    TInOut* pin = element->AddPin();
    pin->Name = QStringLiteral("Out");
    pin->Direction = 1;
    pin->SetDX(element->GetWidth() + 10);
    // With an output count of 3 and a pitch of 2 the pin's vertical offset is 60.
    pin->SetDY(element->GetOutCount() * element->PinPitch * 10);
    // This kind numbers its outputs from zero, so a count of 4 names the pin "3", and its height
    // stays as it is. For the others, 2 inputs and 5 outputs at pitch 2 give a height of 110.
    if (d8rs)
      pin->Name = QString::number(element->GetOutCount() - 1);
    else
      element->SetHeight(qMax(element->GetInCount(), element->GetOutCount()) * element->PinPitch * 10 + 10);
  });
}

void TForm2::Button4Click()
{
  TElement* element = m_element;
  if (!element)
    return;
  // At least one output has to remain.
  if (element->GetOutCount() < 2) {
    Refuse(QStringLiteral("Больше нельзя удалять"));
    return;
  }
  const bool commutator = DialogKinds::isCommutator(*element);
  const int index = LastPinIndex(*element, 1);
  ChangePins(*element, [element, commutator, index] {
    if (commutator)
      DialogKinds::setChannels(*element, element->GetInCount() - 2);
    else
      element->DeletePin(index);
  });
}

void TForm2::FormDeactivate()
{
  Button3->setVisible(true);
  Button4->setVisible(true);
}

void TForm2::done(int result)
{
  // The base closes the dialog first, so the buttons do not reappear while it is still visible.
  TForm4::done(result);
  FormDeactivate();
}
