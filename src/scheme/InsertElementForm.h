#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ClampSpinBox;

// "Вставить элемент": the long-lived modal dialog that picks the kind, name,
// pin count and delay of the next element, with a preview of the element as
// it will be drawn. The preview element is made and freed on every paint; it
// belongs to no document.
class TInsertElementForm final : public QDialog
{
  Q_OBJECT
  Q_DISABLE_COPY(TInsertElementForm)

public:
  explicit TInsertElementForm(QWidget* parent = nullptr);
  ~TInsertElementForm() override;

  QComboBox* ComboBox1 = nullptr;
  QLineEdit* EditName = nullptr;
  ClampSpinBox* CSpinEdit2 = nullptr;
  ClampSpinBox* TimerValue = nullptr;
  ClampSpinBox* seBigFoot = nullptr;       // hidden, always 1
  QCheckBox* InsertIncrement = nullptr;  // hidden
  QWidget* PaintBox1 = nullptr;
  QPushButton* Button1 = nullptr;  // "Вставить"
  QPushButton* Button2 = nullptr;  // "Выход"
  QPushButton* Button3 = nullptr;  // "Просмотр >>"
  QLabel* LabelDelay = nullptr;    // "Задержка"
  QLabel* LabelMs = nullptr;       // "мсек"
  QLabel* LabelInputs = nullptr;   // "Входов"
  QLabel* LabelOutputs = nullptr;  // "Выходов"
  int RunningNumber = 0;           // appended to names by the insert commands

  int GetPinCount() const;
  int GetTimerValue() const;
  QString GetElementName() const;
  int GetPinPitch() const;
  bool PreviewOpen() const;

  void ChangeInfo(bool defaultName);
  void Button3Click();
  void Button1Click();
  void FormActivate();
  // The preview as it stands, drawn on a black picture of the paint box's size.
  QImage PreviewImage() const;

protected:
  void showEvent(QShowEvent* event) override;

private:
  friend class TInsertPreviewBox;
  void ApplySettings(bool withValue);
};

extern TInsertElementForm* InsertElementForm;
