/*
 * Counts the living guards and shows a wait cursor while there are some.
 */
#include "platform/BusyGuard.h"

#include <QApplication>
#include <QCursor>

namespace {

int g_depth = 0;

}  // namespace

BusyGuard::BusyGuard()
{
  if (g_depth++ == 0 && qobject_cast<QApplication*>(QCoreApplication::instance()))
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyGuard::~BusyGuard()
{
  // Only the step from 1 to 0 restores the cursor, so inner guards leave it.
  if (--g_depth == 0 && qobject_cast<QApplication*>(QCoreApplication::instance()))
    QApplication::restoreOverrideCursor();
}

bool BusyGuard::active() noexcept
{
  return g_depth > 0;
}
