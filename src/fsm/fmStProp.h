#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace FSMEntitys {
class TfsmElement;
}

// "Название состояния": the name of a state. Long-lived (fmStProp), filled
// anew on each opening.
class TfmStProp : public QDialog
{
  Q_OBJECT
  Q_DISABLE_COPY(TfmStProp)

public:
  explicit TfmStProp(QWidget* parent = nullptr);
  ~TfmStProp() override;

  QLineEdit* Edit1 = nullptr;
  QPushButton* BitBtn1 = nullptr;  // OK
  QPushButton* BitBtn2 = nullptr;  // "Отмена"

  void LoadFromElement(const FSMEntitys::TfsmElement& state);
  void ApplyToElement(FSMEntitys::TfsmElement& state) const;
};

extern TfmStProp* fmStProp;
