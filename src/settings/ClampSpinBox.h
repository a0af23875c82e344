#pragma once

#include <QSpinBox>

#include <optional>

// A spin box that brings a value outside its range to the nearest bound, also
// one that is typed: a typed number past either bound is accepted while
// typing and clamped when the input is taken (Enter, focus leaving, the
// value being read back), where QSpinBox would refuse the keystroke.
class ClampSpinBox : public QSpinBox
{
public:
  explicit ClampSpinBox(QWidget* parent = nullptr, int minimum = 0, int maximum = 99);

protected:
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;

private:
  // The number the text stands for, without prefix and suffix; empty when the
  // text is no whole number.
  std::optional<qint64> numberOf(const QString& input) const;
};
