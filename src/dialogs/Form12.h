#pragma once

#include "dialogs/ElementDialogBase.h"

class QCheckBox;


// "Параметры перехода": the conditional jump's name, order number, the
// inversion of its input and its target scheme and element. The project's
// lists come through the installed scheme-list provider. Long-lived (Form12).
class TForm12 : public ElementDialogBase
{
  Q_OBJECT

public:
  explicit TForm12(QWidget* owner = nullptr);
  ~TForm12() override;

  void LoadFromElement(Entitys::TElement* element);
  [[nodiscard]] bool ApplyToElement(Entitys::TElement* element);

protected:
  // Also the target: the jump's block keeps its scheme's and its element's
  // names in fewer characters than an element's name may have, and a
  // target cut short would lead nowhere.
  [[nodiscard]] bool ValidateFields() override;
  void ckbElemClick();
  void cbSchChange();

  QCheckBox* cbIn = nullptr;
  QComboBox* cbSch = nullptr;
  QCheckBox* ckbElem = nullptr;
  QComboBox* cbElem = nullptr;

private:
  bool m_filling = false;  // the fill sets cbSch: not a user's choice
};

extern TForm12* Form12;
