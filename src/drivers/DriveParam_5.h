#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class ClampSpinBox;
class QTabWidget;

namespace Entitys {
class TDriver;
}

// What the driver-pin dialog writes back into a driver pin, in the order it
// writes it; also the stand-in for the temporary pin of "Настроить".
struct TDriverPinData {
  QString Name;
  bool Mirrored = false;
  int BitNumber = 0;
  QString DriverName;
  QString Comment;
};

// "Вывод драйвера": the property dialog of a driver pin. The user picks or
// types a signal name of the master table; driver, bit and comment follow
// the table. Long-lived; each use starts with a load.
class TForm5 final : public QDialog
{
  Q_OBJECT
  Q_DISABLE_COPY(TForm5)

public:
  explicit TForm5(QWidget* parent = nullptr);
  ~TForm5() override;

  QTabWidget* PageControl1;
  QComboBox* NameEdit;
  QPushButton* Button3;  // "Настроить"
  QPushButton* btFind;
  QComboBox* DrvComboBox;
  ClampSpinBox* BitEdit;
  QLineEdit* ComentEdit;
  QCheckBox* CheckBox1;  // invisible: carries the mirrored flag
  QPushButton* Button1;  // "Применить"
  QPushButton* Button2;  // "Отменить"
  QPushButton* btAddToDebug;

  // Fills the dialog for a pin of that signal name and mirror flag.
  void LoadFromData(const QString& name, bool mirrored);
  // The dialog's values as ApplyToElement writes them.
  TDriverPinData ResultData() const;
  void LoadFromElement(Entitys::TDriver* pin);
  void ApplyToElement(Entitys::TDriver* pin) const;
  QString OldName() const { return m_oldName; }

  void FormActivate();
  void NameEditChange();
  void Button1Click();
  void Button3Click();
  void btFindClick();
  void btAddToDebugClick();

protected:
  void showEvent(QShowEvent* event) override;

private:
  void ShowSignal(const QString& name);
  QString m_oldName;  // the pin's name as the load found it
};

extern TForm5* Form5;
