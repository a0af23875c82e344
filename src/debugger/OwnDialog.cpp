#include "debugger/OwnDialog.h"

#include <QDialog>
#include <QPointer>

void execOwnDialog(QWidget& owner, QDialog& dialog, const std::function<void()>& run)
{
  const QPointer<QWidget> window = &owner;
  const QPointer<QDialog> guard = &dialog;
  const QPointer<QWidget> parent = dialog.parentWidget();
  const Qt::WindowFlags flags = dialog.windowFlags();
  const bool lend = parent != &owner;
  if (lend) dialog.setParent(&owner, flags);
  run();
  if (lend && guard) guard->setParent(parent, flags);
  if (window && window->isVisible()) {
    window->raise();
    window->activateWindow();
  }
}
