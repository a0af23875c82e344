#pragma once

#include "dialogs/ElementDialogBase.h"

class TimerSpinBox;



// "Свойства элемента" of the pre-timer: name, type, delay, order number and
// pins, with buttons that add and remove the numbered extra inputs.
// Long-lived, reached through Form1.
class TForm1 : public ElementDialogBase
{
  Q_OBJECT

public:
  explicit TForm1(QWidget* owner = nullptr);
  ~TForm1() override;

  int ShowModal();
  void LoadFromElement(Entitys::TElement* element);
  [[nodiscard]] bool ApplyToElement(Entitys::TElement* element);
  void FormCreate();
  void FormShow();
  void Button3Click();  // add an extra input
  void Button4Click();  // remove the last extra input

  TimerSpinBox* TimerValue = nullptr;

protected:
  void Reload() override;

};

extern TForm1* Form1;
