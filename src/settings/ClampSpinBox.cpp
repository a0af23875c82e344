/*
 * Lets a typed whole number lie outside the spin box's range while it is being edited: validate
 * reports it as Intermediate, which makes Qt call fixup before the value is taken, and fixup puts
 * the nearest bound in its place.
 */
#include "settings/ClampSpinBox.h"

#include <QLocale>

#include <algorithm>

ClampSpinBox::ClampSpinBox(QWidget* parent, int minimum, int maximum) : QSpinBox(parent)
{
  setRange(minimum, maximum);
  setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

std::optional<qint64> ClampSpinBox::numberOf(const QString& input) const
{
  QString text = input;
  if (!prefix().isEmpty() && text.startsWith(prefix()))
    text.remove(0, prefix().size());
  if (!suffix().isEmpty() && text.endsWith(suffix()))
    text.chop(suffix().size());
  text = text.trimmed();
  bool ok = false;
  // Parsed in 64 bits, so that a number beyond int, such as 3000000000, still counts as a number
  // and is clamped, not refused.
  const qint64 number = locale().toLongLong(text, &ok);
  if (!ok)
    return std::nullopt;
  return number;
}

QValidator::State ClampSpinBox::validate(QString& input, int& pos) const
{
  const QValidator::State state = QSpinBox::validate(input, pos);
  if (state != QValidator::Invalid)
    return state;
  // A number out of range is typed on, and clamped once the input is taken.
  return numberOf(input) ? QValidator::Intermediate : QValidator::Invalid;
}

void ClampSpinBox::fixup(QString& input) const
{
  if (const auto number = numberOf(input)) {
    // With the range 0 to 99, 250 becomes 99. The cast to int below comes after the clamp, so it
    // loses nothing.
    const qint64 clamped = std::clamp<qint64>(*number, minimum(), maximum());
    input = prefix() + textFromValue(int(clamped)) + suffix();
    return;
  }
  QSpinBox::fixup(input);
}
