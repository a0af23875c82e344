/*
 * Builds and drives the property form of an element with a delay, reached through one global
 * pointer. LoadFromElement remembers the element in m_element and fills the fields; ApplyToElement
 * writes them back to the element it is given. The two pin buttons skip that round trip and change
 * the remembered element at once, through ChangePins, so they do nothing until an element has been
 * loaded.
 */
#include "dialogs/Form1.h"

#include "dialogs/TimerSpinBox.h"
#include "model/Entity.h"
#include "dialogs/DialogKinds.h"
#include "platform/Ui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* owner) : ElementDialogBase(owner, QStringLiteral("Свойства элемента"))
{
  setObjectName(QStringLiteral("Form1"));
  auto* layout = new QVBoxLayout(this);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  QWidget* params = BuildParamsPage();
  auto* delay = new QHBoxLayout;
  delay->addWidget(new QLabel(QStringLiteral("Задержка"), params));
  TimerValue = new TimerSpinBox(params);
  TimerValue->setObjectName(QStringLiteral("TimerValue"));
  delay->addWidget(TimerValue, 1);
  delay->addWidget(new QLabel(QStringLiteral("мсек"), params));
  static_cast<QVBoxLayout*>(params->layout())->insertLayout(3, delay);
  PageControl1->addTab(params, QStringLiteral("Параметры"));
  PageControl1->addTab(BuildPinsPage(), QStringLiteral("Выводы"));
  layout->addWidget(PageControl1);
  BuildButtons(layout);
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
  FormCreate();
  resize(420, 400);
}

TForm1::~TForm1()
{
  // Cleared only when it points at this instance, so destroying a second form leaves the
  // registered one reachable.
  if (Form1 == this)
    Form1 = nullptr;
}

void TForm1::FormCreate()
{
  TimerValue->TakeLimitsFromSettings();
  TimerValue->setValue(TimerValue->minimum());
}

void TForm1::FormShow()
{
  TimerValue->TakeLimitsFromSettings();
}

int TForm1::ShowModal()
{
  FormShow();
  return ElementDialogBase::ShowModal();
}

void TForm1::LoadFromElement(Entitys::TElement* element)
{
  if (!element)
    return;
  m_element = element;
  // The limits are refreshed before the stored time is set; under stale limits the box could cut a
  // time that is now allowed.
  FormShow();
  TimerValue->setValue(DialogKinds::timerTime(*element));
  LoadCommon(*element, false);
}

void TForm1::Reload()
{
  if (Entitys::TElement* element = m_element)
    LoadFromElement(element);
}

bool TForm1::ApplyToElement(Entitys::TElement* element)
{
  qint32 number = 0;
  // The order number is checked before the first write, so a refused number leaves the element as
  // it was.
  if (!element || !OrderNumber(number))
    return false;
  element->SetNumber(number);
  DialogKinds::setTimerTime(*element, TimerValue->takenValue());
  element->SetPinPitch(seBigFoot->takenValue());
  if (!Edit2->text().isEmpty())
    element->SetName(Edit2->text());
  ApplyPinRows(*element);
  return true;
}

void TForm1::Button3Click()
{
  Entitys::TElement* element = m_element;
  if (!element)
    return;
  if (element->GetInCount() > 9) {
    Refuse(QStringLiteral("Больше нельзя добавить"));
    return;
  }
  ChangePins(*element, [element] {
    const int top = element->GetHeight();
    Entitys::TInOut* pin = element->AddPin();
    pin->Direction = 0;
    // Uses the count after AddPin: when it has become 4, the name is "1".
    pin->Name = QString::number(element->GetInCount() - 3);
    pin->SetDX(-10);
    // The new pin sits at the old bottom edge and the element grows by 10: a height of 50 puts the
    // pin at 50 and becomes 60.
    pin->SetDY(top);
    element->SetHeight(top + 10);
  });
}

void TForm1::Button4Click()
{
  Entitys::TElement* element = m_element;
  if (!element)
    return;
  // At least three inputs stay: the button works from a count of 4 upwards.
  if (element->GetInCount() < 4) {
    Refuse(QStringLiteral("Больше нельзя удалять"));
    return;
  }
  // The last input is the most recent extra one (In and Reset come first).
  const int index = LastPinIndex(*element, 0);
  ChangePins(*element, [element, index] {
    element->DeletePin(index);
    element->SetHeight(element->GetInCount() * 10 + 20);
  });
}
