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
  // A key held with Ctrl is a command (select all, copy, paste, undo), not a
  // character, even when the window system hands it a printable text; what
  // it pastes still meets the validator. Ctrl with Alt is AltGr on some
  // systems, which types characters.
  const Qt::KeyboardModifiers held = event->modifiers();
  const bool command = (held & (Qt::ControlModifier | Qt::MetaModifier)) && !(held & Qt::AltModifier);
  const QString text = event->text();
  const bool character = !command && !text.isEmpty() && text.at(0).isPrint();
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
