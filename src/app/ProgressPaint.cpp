#include "app/ProgressPaint.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QWidget>
#include <QWindow>

namespace ProgressPaint {

namespace {

bool g_painting = false;

}  // namespace

void showNow(QWidget* form)
{
  if (!form)
    return;
  form->show();
  form->raise();
  paintNow(form);
}

void paintNow(QWidget* form)
{
  if (!form || !form->isVisible() || g_painting)
    return;
  g_painting = true;
  const QWindow* window = form->window()->windowHandle();
  if (!window || !window->isExposed())
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  form->repaint();
  g_painting = false;
}

}  // namespace ProgressPaint
