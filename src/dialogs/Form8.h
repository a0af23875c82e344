#pragma once

#include <QDialog>

class ClampSpinBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace Entitys {
class TElement;
}

// "Триггер": name, order number and the inversion of each input of an RS or D
// trigger. Long-lived, reached through Form8.
class TForm8 : public QDialog
{
  Q_OBJECT

public:
  explicit TForm8(QWidget* owner = nullptr);
  ~TForm8() override;

  int ShowModal();
  void LoadFromElement(Entitys::TElement* element);
  [[nodiscard]] bool ApplyToElement(Entitys::TElement* element);
  void FormActivate();

  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet1 = nullptr;
  QWidget* TabSheet2 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QComboBox* Order = nullptr;
  ClampSpinBox* seBigFoot = nullptr;
  QListWidget* CheckListBox1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;

protected:
  void showEvent(QShowEvent* event) override;
};

extern TForm8* Form8;
