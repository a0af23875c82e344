#pragma once

#include "dialogs/ElementDialogBase.h"

// "Свойства элемента": the general property dialog of an element (name,
// type, order number, pin pitch, names and inversion of the pins), whose
// buttons add and remove inputs. Long-lived, reached through Form4.
class TForm4 : public ElementDialogBase
{
  Q_OBJECT

public:
  explicit TForm4(QWidget* owner = nullptr);
  ~TForm4() override;

  void LoadFromElement(Entitys::TElement* element);
  // Writes the dialog back; false, changing nothing, when a field does not
  // hold what it must.
  [[nodiscard]] bool ApplyToElement(Entitys::TElement* element);

  virtual void Button3Click();  // add an input
  virtual void Button4Click();  // remove the last input
  void FormShow();
  void FormClose();

protected:
  void Reload() override;
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  // Whether the last fill was for a symbol, whose pins come from its file.
  bool m_symbol = false;
};

extern TForm4* Form4;
