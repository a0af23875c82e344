/*
 * Starts with a fixed range and step, then takes both from the settings, forced into a range whose
 * maximum is never below its minimum.
 */
#include "dialogs/TimerSpinBox.h"

#include "settings/InitApp.h"

TimerSpinBox::TimerSpinBox(QWidget* parent) : ClampSpinBox(parent, 50, 50000000)
{
  setSingleStep(50);
}

void TimerSpinBox::TakeLimitsFromSettings()
{
  if (!InitModule)
    return;
  const int min = qMax(0, InitModule->TimerMin);
  const int max = qMax(min, InitModule->TimerMax);
  setRange(min, max);
  setSingleStep(qMax(1, InitModule->TimerIncrement));
}
