#include "dialogs/TimerSpinBox.h"

#include "settings/InitApp.h"

#include <QKeyEvent>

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

void TimerSpinBox::keyPressEvent(QKeyEvent* event)
{
  const QString text = event->text();
  const bool character = !text.isEmpty() && text.at(0).isPrint();
  if (character && !(text.size() == 1 && text.at(0).isDigit())) {
    event->accept();  // letters and signs are dropped
    return;
  }
  ClampSpinBox::keyPressEvent(event);
}

void TimerSpinBox::fixup(QString& input) const
{
  bool number = false;
  input.trimmed().toLongLong(&number);
  if (!number) {
    input = textFromValue(minimum());
    return;
  }
  ClampSpinBox::fixup(input);
}
