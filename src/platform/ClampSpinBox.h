#pragma once

#include <QDoubleSpinBox>
#include <QSpinBox>

#include <optional>

// The spin field of every form of the program. A number typed past either
// bound is accepted while typing, every digit kept where the user put it,
// and brought to the nearest bound when the input is taken (Enter, the focus
// leaving, the dialog applied), where QSpinBox would refuse the keystroke
// that passes the bound and so take a number ten times smaller with no word.
// A minus sign may be typed in a field that starts at zero: the number goes
// to the lower bound.
class ClampSpinBox : public QSpinBox
{
public:
  explicit ClampSpinBox(QWidget* parent = nullptr, int minimum = 0, int maximum = 99);

protected:
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;
  // In a base other than ten, the lowest int is written as the others are:
  // Qt would write it with two minus signs, which reads as no number.
  QString textFromValue(int value) const override;

private:
  // The number the text stands for, without prefix and suffix, in the
  // field's base; empty when the text is no whole number.
  std::optional<qint64> numberOf(const QString& input) const;
};

// The same for a field of fractions.
class ClampDoubleSpinBox : public QDoubleSpinBox
{
public:
  explicit ClampDoubleSpinBox(QWidget* parent = nullptr, double minimum = 0, double maximum = 99.99);

protected:
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;

private:
  std::optional<double> numberOf(const QString& input) const;
};

// Text of a spin field without its prefix and suffix, trimmed.
QString SpinFieldBody(const QString& input, const QString& prefix, const QString& suffix);
