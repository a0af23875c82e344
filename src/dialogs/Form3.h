#pragma once

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QPushButton;

// "Свойства символа...": asks what to do with a symbol or state-machine
// element. The elements read only the modal result and the item index of
// Check, which stays from one opening to the next. Long-lived (Form3).
class TForm3 : public QDialog
{
  Q_OBJECT

public:
  explicit TForm3(QWidget* owner = nullptr);
  ~TForm3() override;

  // Shows the dialog modally through Ui; QDialog::Accepted after "ОК".
  int ShowModal();
  int ItemIndex() const;  // of Check: 0, 1 or 2
  // Shows the dialog; the chosen item index after "ОК", -1 otherwise. What
  // the symbol and state-machine elements ask of it.
  int Choose();
  void SetItemIndex(int index);
  void Button1Click();

  QGroupBox* Check = nullptr;
  QButtonGroup* CheckButtons = nullptr;
  QPushButton* Button1 = nullptr;  // "ОК"
  QPushButton* Button2 = nullptr;  // "Выход"
};

extern TForm3* Form3;
