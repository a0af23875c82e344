#pragma once

#include "scheme/OneLineForm.h"

namespace FSMEntitys {
class TfsmElement;
}

// "Название состояния": the name of a state. Long-lived (fmStProp), filled
// anew on each opening.
class TfmStProp : public TOneLineForm
{
  Q_OBJECT
  Q_DISABLE_COPY(TfmStProp)

public:
  explicit TfmStProp(QWidget* parent = nullptr);
  ~TfmStProp() override;

  void LoadFromElement(const FSMEntitys::TfsmElement& state);
  void ApplyToElement(FSMEntitys::TfsmElement& state) const;
};

extern TfmStProp* fmStProp;
