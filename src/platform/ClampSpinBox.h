#pragma once

#include <QDoubleSpinBox>
#include <QSpinBox>

#include <optional>

// The spin field of every form of the program. A number typed past either
// bound is accepted while typing, every digit kept where the user put it,
// and brought to the nearest bound when the input is taken (Enter, the focus
// leaving, the dialog applied, any reader of the value), where QSpinBox
// would refuse the keystroke that passes the bound and so take a number ten
// times smaller with no word. A minus sign may be typed in a field that
// starts at zero: the number goes to the lower bound.
//
// The field's number is read only through takenValue(): a tool button, a
// label or a menu takes no focus, so the field may still hold a number being
// typed when they read it, and QSpinBox::value() would give the number taken
// before it while the field shows another. value() is hidden for that.
class ClampSpinBox : public QSpinBox
{
public:
  explicit ClampSpinBox(QWidget* parent = nullptr, int minimum = 0, int maximum = 99);

  // The typed text, brought to its bound, taken first: the field then shows
  // the number the caller gets.
  int takenValue();
  // The same number without taking it, for a reader that runs while the
  // user may be typing (a timer, a repaint): taking the text there would
  // rewrite it under the cursor. textChanged() tells of each new text.
  int typedValue() const;

protected:
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;
  // In a base other than ten, the lowest int is written as the others are:
  // Qt would write it with two minus signs, which reads as no number.
  QString textFromValue(int value) const override;

private:
  using QSpinBox::value;

  // The text stands for the number last taken.
  bool textIsTaken() const;

  // The number the text stands for, without prefix and suffix, in the
  // field's base; empty when the text is no whole number.
  std::optional<qint64> numberOf(const QString& input) const;
};

// The same for a field of fractions. A dot typed where the locale writes a
// decimal comma is taken as the comma: dropped, it would silently turn 12.5
// into 125.
class ClampDoubleSpinBox : public QDoubleSpinBox
{
public:
  explicit ClampDoubleSpinBox(QWidget* parent = nullptr, double minimum = 0, double maximum = 99.99);

  double takenValue();
  double typedValue() const;

protected:
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;

private:
  using QDoubleSpinBox::value;

  bool textIsTaken() const;

  std::optional<double> numberOf(const QString& input) const;
};

// Text of a spin field without its prefix and suffix, trimmed.
QString SpinFieldBody(const QString& input, const QString& prefix, const QString& suffix);
