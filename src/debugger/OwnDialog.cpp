#include "debugger/OwnDialog.h"

#include <QDialog>
#include <QPointer>

void execOwnDialog(QWidget& owner, QDialog& dialog, const std::function<void()>& run)
{
  const QPointer<QWidget> parent = dialog.parentWidget();
  const Qt::WindowFlags flags = dialog.windowFlags();
  const QPointer<QWidget> window = &owner;
  const QPointer<QDialog> guard = &dialog;
  const bool reparent = parent != &owner;
  if (reparent) dialog.setParent(&owner, flags);
  run();
  if (reparent && guard) guard->setParent(parent, flags);
  if (window && window->isVisible()) {
    window->raise();
    window->activateWindow();
  }
}
