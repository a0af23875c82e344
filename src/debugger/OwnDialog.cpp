#include "debugger/OwnDialog.h"

#include <QPointer>
#include <QWidget>

void execOwnDialog(QWidget& owner, const std::function<void()>& run)
{
  const QPointer<QWidget> window = &owner;
  run();
  if (window && window->isVisible()) {
    window->raise();
    window->activateWindow();
  }
}
