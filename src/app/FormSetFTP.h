#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Настройки FTP": name, address, user and password of a CNC's FTP
// configuration. The frame fills and reads the edits; the buttons close the
// dialog with their result: "Применить" Ui::mrOk, "Добавить" Ui::mrYes,
// "Удалить" Ui::mrNo, "Отменить" Ui::mrCancel. Created once at start-up.
class TFormSetFTP : public QDialog
{
  Q_OBJECT
  Q_DISABLE_COPY(TFormSetFTP)

public:
  explicit TFormSetFTP(QWidget* parent = nullptr);
  ~TFormSetFTP() override;

  QLineEdit* EditName;
  QLineEdit* EditHost;
  QLineEdit* EditUser;
  QLineEdit* EditPass;
  QPushButton* BtnOK;
  QPushButton* BtnAdd;
  QPushButton* BtnDel;
  QPushButton* BtnCansl;

protected:
  void showEvent(QShowEvent* event) override;
};

extern TFormSetFTP* FormSetFTP;
