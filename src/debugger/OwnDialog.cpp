/*
 * Lends a dialog to another window while it runs, and tells a momentary loss of activation from a
 * real one.
 */
#include "debugger/OwnDialog.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

void execOwnDialog(QWidget& owner, QDialog& dialog, const std::function<void()>& run)
{
  // These pointers turn null if run() destroys their object, so nothing below touches a dead
  // widget.
  const QPointer<QWidget> window = &owner;
  const QPointer<QDialog> guard = &dialog;
  const QPointer<QWidget> parent = dialog.parentWidget();
  const Qt::WindowFlags flags = dialog.windowFlags();
  // A window that is away lends nothing: the dialog stays the frame's.
  const bool lend = owner.isVisible() && parent != &owner;
  // setParent without flags would clear the window flags.
  if (lend) dialog.setParent(&owner, flags);
  run();
  if (lend && guard) guard->setParent(parent, flags);
  if (window && window->isVisible()) {
    window->raise();
    window->activateWindow();
  }
}

bool activationLentForAMoment()
{
  const QWidget* active = QApplication::activeWindow();
  return QApplication::activeModalWidget() || QApplication::activePopupWidget() || (active && !active->isVisible());
}
