#include "platform/ClampSpinBox.h"

#include <QLineEdit>
#include <QLocale>

#include <algorithm>
#include <cmath>

QString SpinFieldBody(const QString& input, const QString& prefix, const QString& suffix)
{
  QString text = input;
  if (!prefix.isEmpty() && text.startsWith(prefix))
    text.remove(0, prefix.size());
  if (!suffix.isEmpty() && text.endsWith(suffix))
    text.chop(suffix.size());
  return text.trimmed();
}

namespace {

// A sign alone is the start of a number being typed.
bool isSignAlone(const QString& body)
{
  return body == u"-" || body == u"+";
}

}  // namespace

ClampSpinBox::ClampSpinBox(QWidget* parent, int minimum, int maximum) : QSpinBox(parent)
{
  setRange(minimum, maximum);
  setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  // QSpinBox tells of a new text only with a new value; a number typed past
  // a bound or a lone sign changes the text alone, and a reader that follows
  // the typed number must hear of it too.
  connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    if (!textIsTaken())
      emit textChanged(text);
  });
}

bool ClampSpinBox::textIsTaken() const
{
  QString text = this->text();
  int pos = 0;
  return validate(text, pos) == QValidator::Acceptable && valueFromText(text) == QSpinBox::value();
}

int ClampSpinBox::takenValue()
{
  // A text that already stands for the number taken is left as typed.
  if (!textIsTaken())
    interpretText();
  return QSpinBox::value();
}

// What interpretText() would make of the text: an acceptable text as it
// stands, another as fixup() makes it, and one that fixup() cannot make
// acceptable as the bound nearest to zero.
int ClampSpinBox::typedValue() const
{
  QString text = this->text();
  int pos = 0;
  if (validate(text, pos) == QValidator::Acceptable)
    return valueFromText(text);
  fixup(text);
  if (validate(text, pos) == QValidator::Acceptable)
    return valueFromText(text);
  return std::clamp(0, minimum(), maximum());
}

std::optional<qint64> ClampSpinBox::numberOf(const QString& input) const
{
  const QString text = SpinFieldBody(input, prefix(), suffix());
  bool ok = false;
  const qint64 number =
      displayIntegerBase() == 10 ? locale().toLongLong(text, &ok) : text.toLongLong(&ok, displayIntegerBase());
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
  if (isSignAlone(SpinFieldBody(input, prefix(), suffix())))
    return QValidator::Intermediate;
  return numberOf(input) ? QValidator::Intermediate : QValidator::Invalid;
}

void ClampSpinBox::fixup(QString& input) const
{
  if (const auto number = numberOf(input)) {
    const qint64 clamped = std::clamp<qint64>(*number, minimum(), maximum());
    input = prefix() + textFromValue(int(clamped)) + suffix();
    return;
  }
  QSpinBox::fixup(input);
}

QString ClampSpinBox::textFromValue(int value) const
{
  if (displayIntegerBase() == 10)
    return QSpinBox::textFromValue(value);
  const qint64 wide = value;
  return (wide < 0 ? QStringLiteral("-") : QString()) + QString::number(wide < 0 ? -wide : wide, displayIntegerBase());
}

ClampDoubleSpinBox::ClampDoubleSpinBox(QWidget* parent, double minimum, double maximum) : QDoubleSpinBox(parent)
{
  setRange(minimum, maximum);
  setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    if (!textIsTaken())
      emit textChanged(text);
  });
}

bool ClampDoubleSpinBox::textIsTaken() const
{
  QString text = this->text();
  int pos = 0;
  return validate(text, pos) == QValidator::Acceptable && valueFromText(text) == QDoubleSpinBox::value();
}

double ClampDoubleSpinBox::takenValue()
{
  if (!textIsTaken())
    interpretText();
  return QDoubleSpinBox::value();
}

double ClampDoubleSpinBox::typedValue() const
{
  QString text = this->text();
  int pos = 0;
  if (validate(text, pos) == QValidator::Acceptable)
    return valueFromText(text);
  fixup(text);
  if (validate(text, pos) == QValidator::Acceptable)
    return valueFromText(text);
  return std::clamp(0.0, minimum(), maximum());
}

std::optional<double> ClampDoubleSpinBox::numberOf(const QString& input) const
{
  const QString text = SpinFieldBody(input, prefix(), suffix());
  bool ok = false;
  const double number = locale().toDouble(text, &ok);
  if (!ok || !std::isfinite(number))
    return std::nullopt;
  return number;
}

QValidator::State ClampDoubleSpinBox::validate(QString& input, int& pos) const
{
  const QString decimal = locale().decimalPoint();
  if (decimal != QLatin1String(".") && locale().groupSeparator() != QLatin1String("."))
    input.replace(u'.', decimal);
  const QValidator::State state = QDoubleSpinBox::validate(input, pos);
  if (state != QValidator::Invalid)
    return state;
  const QString body = SpinFieldBody(input, prefix(), suffix());
  if (isSignAlone(body))
    return QValidator::Intermediate;
  const auto number = numberOf(input);
  if (!number)
    return QValidator::Invalid;
  // More decimals than the field shows are refused as QDoubleSpinBox refuses
  // them; only a number past a bound is typed on.
  const qsizetype point = body.indexOf(locale().decimalPoint());
  if (point >= 0 && body.size() - point - 1 > decimals())
    return QValidator::Invalid;
  return QValidator::Intermediate;
}

void ClampDoubleSpinBox::fixup(QString& input) const
{
  if (const auto number = numberOf(input)) {
    input = prefix() + textFromValue(std::clamp(*number, minimum(), maximum())) + suffix();
    return;
  }
  QDoubleSpinBox::fixup(input);
}
