#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Автоматическое присвоение имен": asks for the name prefix after every
// element of a scheme was numbered. The editor empties its field before
// showing it and after using it.
class TfmAutoNames final : public QDialog
{
  Q_OBJECT
  Q_DISABLE_COPY(TfmAutoNames)

public:
  explicit TfmAutoNames(QWidget* parent = nullptr);
  ~TfmAutoNames() override;

  QLineEdit* Edit1 = nullptr;
  QPushButton* BitBtn1 = nullptr;  // "Да"
  QPushButton* BitBtn2 = nullptr;  // "Отмена"
};

extern TfmAutoNames* fmAutoNames;
