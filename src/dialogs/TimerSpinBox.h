#pragma once

#include "platform/ClampSpinBox.h"

// The delay field of the timer dialogs: whole milliseconds, its step, minimum
// and maximum taken from the settings. It types and takes a number as every
// spin field does: a minus sign or a number under the minimum goes to the
// minimum, an emptied field reads as the minimum.
class TimerSpinBox : public ClampSpinBox
{
public:
  explicit TimerSpinBox(QWidget* parent = nullptr);
  // Step, minimum and maximum from the settings ("Инкремент таймера",
  // "Минимальное значение таймера", "Максимальное значение таймера").
  void TakeLimitsFromSettings();
};
