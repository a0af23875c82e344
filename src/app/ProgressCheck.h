#pragma once

#include "app/GaugeForm.h"

class QLabel;

// "Проверка схем перед трансляцией": the gauge of the translate commands and
// of the packing, centred on the screen, with two labels for the step and the
// file at work.
class TProgressCheck : public GaugeForm
{
  Q_OBJECT
  Q_DISABLE_COPY(TProgressCheck)

public:
  explicit TProgressCheck(QWidget* parent = nullptr);
  ~TProgressCheck() override;

  QLabel* JvLabel1;  // transparent: the window's own background shows through

protected:
  void ResetLabels() override;
};

extern TProgressCheck* ProgressCheck;
