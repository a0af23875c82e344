#include "app/ProgressPaint.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLayout>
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
  // Nor does a layout request get through: the caller's new text is laid
  // out here, else it would be painted in the box of the one before.
  if (QLayout* layout = form->layout())
    layout->activate();
  form->repaint();
  g_painting = false;
}

}  // namespace ProgressPaint
