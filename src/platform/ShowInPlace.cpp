#include "platform/ShowInPlace.h"

#include <QWidget>

void showInPlaceOf(QWidget& shown, QWidget& gone)
{
  // The window's focus widget, not hasFocus(): the window need not be the
  // active one (the timing window starts the debugger's run as well).
  const bool focused = gone.window()->focusWidget() == &gone;
  shown.show();
  if (focused)
    shown.setFocus(Qt::OtherFocusReason);
  gone.hide();
}
