/*
 * Declares the modal timer dialog, which is loaded from an element, shown, and then applied to an
 * element; it keeps no pointer to the element between these calls.
 */
#pragma once

#include <QDialog>

class ClampSpinBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class TimerSpinBox;

namespace Entitys {
class TElement;
}

// "Таймер": the timer's name, delay, order number and the inversion of its
// three pins. Long-lived, reached through Form7.
class TForm7 : public QDialog
{
  Q_OBJECT

public:
  explicit TForm7(QWidget* owner = nullptr);
  ~TForm7() override;

  int ShowModal();
  void LoadFromElement(Entitys::TElement* element);
  // False when the element is null or the order text is not a number; nothing has been written
  // then.
  [[nodiscard]] bool ApplyToElement(Entitys::TElement* element);

  void FormCreate();
  // Takes the delay limits from the settings; both loading and ShowModal call it.
  void FormShow();
  void FormActivate();

  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet1 = nullptr;
  QWidget* TabSheet2 = nullptr;
  QLineEdit* Edit1 = nullptr;
  TimerSpinBox* TimerValue = nullptr;
  QComboBox* Order = nullptr;
  ClampSpinBox* seBigFoot = nullptr;
  QListWidget* CheckListBox1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void Button1Click();
};

extern TForm7* Form7;
