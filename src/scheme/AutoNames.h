#pragma once

#include "scheme/OneLineForm.h"

// "Автоматическое присвоение имен": asks for the name prefix after every
// element of a scheme was numbered. The editor empties its field before
// showing it and after using it.
class TfmAutoNames final : public TOneLineForm
{
  Q_OBJECT
  Q_DISABLE_COPY(TfmAutoNames)

public:
  explicit TfmAutoNames(QWidget* parent = nullptr);
  ~TfmAutoNames() override;
};

extern TfmAutoNames* fmAutoNames;
