#pragma once

#include <QDialog>

#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace Entitys {
class TDriver;
}

// "Вставить вывод драйвера": the long-lived modal dialog that picks the
// signal name of the next driver pin. Owns its preview pin, through which
// the pin's bit and driver are looked up in the master table.
class TInsertPinForm final : public QDialog
{
  Q_OBJECT
  Q_DISABLE_COPY(TInsertPinForm)

public:
  explicit TInsertPinForm(QWidget* parent = nullptr);
  ~TInsertPinForm() override;

  QComboBox* NamePin = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* Button1 = nullptr;      // "Изменить"
  QLineEdit* EditSelektIndex = nullptr;  // hidden
  qint32 SelectedRow = 0;  // signal row of the drivers dialog's last OK (1 = first)

  // Gives a new driver pin the dialog's name and the preview pin's bit and driver.
  void ApplyToDriver(Entitys::TDriver& driver);
  Entitys::TDriver& PreviewPin() { return *m_preview; }

  void FormActivate();
  void NamePinChange();
  void Button1Click();
  void OKBtnClick();
  void CancelBtnClick();

protected:
  void showEvent(QShowEvent* event) override;

private:
  std::unique_ptr<Entitys::TDriver> m_preview;  // owns; belongs to no document
};

extern TInsertPinForm* InsertPinForm;
