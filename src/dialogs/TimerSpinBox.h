#pragma once

#include "platform/ClampSpinBox.h"

// The delay field of the timer dialogs: whole milliseconds, its step, minimum
// and maximum taken from the settings; only digits and Backspace can be typed,
// and a value outside the bounds is brought to the nearest one when the field
// loses the focus.
class TimerSpinBox : public ClampSpinBox
{
public:
  explicit TimerSpinBox(QWidget* parent = nullptr);
  // Step, minimum and maximum from the settings ("Инкремент таймера",
  // "Минимальное значение таймера", "Максимальное значение таймера").
  void TakeLimitsFromSettings();

protected:
  void keyPressEvent(QKeyEvent* event) override;
  // A text that is no whole number (an emptied field) reads as the minimum.
  void fixup(QString& input) const override;
};
