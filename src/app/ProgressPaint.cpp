#include "app/ProgressPaint.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLayout>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace ProgressPaint {

namespace {

bool g_painting = false;

// How long a step waits for the window system to put a window just shown on
// the screen: a window manager busy elsewhere takes its time, one that never
// does (the window on another desktop) must not hold the run.
constexpr int kExposeWaitMs = 2000;

// Until the window system has put the window on the screen, whatever is
// painted into it is lost: the window would stay empty, its title alone
// drawn by the window manager, while the step holds the program.
void waitUntilExposed(const QWindow& window)
{
  QTimer deadline;  // wakes the wait below when nothing else comes
  deadline.setSingleShot(true);
  deadline.start(kExposeWaitMs);
  while (!window.isExposed() && deadline.isActive())
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}

// A window just shown waits for the window system; later paintings let its
// events through once where the window is not on the screen (minimised).
void paint(QWidget* form, bool justShown)
{
  if (!form || !form->isVisible() || g_painting)
    return;
  g_painting = true;
  const QWindow* window = form->window()->windowHandle();
  if (window && justShown)
    waitUntilExposed(*window);
  else if (!window || !window->isExposed())
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // The run lets no layout request through either: the caller's new text
  // is laid out here, else it would be painted in the box of the one before.
  if (QLayout* layout = form->layout())
    layout->activate();
  form->repaint();
  g_painting = false;
}

}  // namespace

void showNow(QWidget* form)
{
  if (!form)
    return;
  form->show();
  form->raise();
  paint(form, true);
}

void paintNow(QWidget* form)
{
  paint(form, false);
}

}  // namespace ProgressPaint
