#pragma once

#include "dialogs/CaseDialogBase.h"

// "Свойства элемента" of the 8-input case element: name, type, order number,
// pins, and its correspondence table of 8 input bits with the step fill.
// Long-lived, reached through Form13.
class TForm13 : public CaseDialogBase
{
  Q_OBJECT

public:
  explicit TForm13(QWidget* owner = nullptr);
  ~TForm13() override;

  void LoadFromElement(Entitys::TElement* element);
  [[nodiscard]] bool ApplyToElement(Entitys::TElement* element);
  // The table page back in its normal state (not in the middle of a step fill).
  void ResetTablePage();

protected:
  void Reload() override;
  void EnterStepMode() override;
  void LeaveStepMode() override;
};

extern TForm13* Form13;
