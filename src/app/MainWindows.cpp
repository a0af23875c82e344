// The editor windows inside the frame: their standard arrangements and their
// activation when one comes to the front.
#include "app/Main.h"
#include "fsm/FSMChild.h"
#include "scheme/ChildWin.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

QList<QMdiSubWindow*> shownWindows(const QMdiArea& area)
{
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* w : area.subWindowList(QMdiArea::CreationOrder)) {
    if (w->isVisible() && !w->isMinimized())
      windows << w;
  }
  return windows;
}

// Stacks the windows one above the other (horizontal) or side by side.
void tile(QMdiArea& area, bool horizontal)
{
  const QList<QMdiSubWindow*> windows = shownWindows(area);
  if (windows.isEmpty())
    return;
  const QRect box = area.viewport()->rect();
  const int n = int(windows.size());
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow* w = windows[i];
    w->showNormal();
    if (horizontal) {
      const int top = box.height() * i / n;
      w->setGeometry(0, top, box.width(), box.height() * (i + 1) / n - top);
    } else {
      const int left = box.width() * i / n;
      w->setGeometry(left, 0, box.width() * (i + 1) / n - left, box.height());
    }
  }
}

// Lines the minimised windows up along the bottom edge.
void arrangeIcons(QMdiArea& area)
{
  int x = 0;
  for (QMdiSubWindow* w : area.subWindowList(QMdiArea::CreationOrder)) {
    if (!w->isMinimized())
      continue;
    w->move(x, area.viewport()->height() - w->height());
    x += w->width();
  }
}

}  // namespace

void TMainForm::ConnectWindowArrangements()
{
  connect(WindowCascade1, &QAction::triggered, MdiArea, &QMdiArea::cascadeSubWindows);
  connect(WindowTileHorizontal1, &QAction::triggered, this, [this] { tile(*MdiArea, true); });
  connect(WindowTileVertical1, &QAction::triggered, this, [this] { tile(*MdiArea, false); });
  connect(WindowMinimizeAll1, &QAction::triggered, this, [this] {
    for (QMdiSubWindow* w : MdiArea->subWindowList())
      w->showMinimized();
  });
  connect(WindowArrangeAll1, &QAction::triggered, this, [this] { arrangeIcons(*MdiArea); });
  // A window brought to the front takes its mode button, its edit commands
  // and its autosave period into the frame, as at its first activation.
  // A state-machine window in front restricts the frame; the frame is
  // itself again once another window, or none, is in front.
  connect(MdiArea, &QMdiArea::subWindowActivated, this, [this, wasFsm = false](QMdiSubWindow* window) mutable {
    if (auto* child = window ? qobject_cast<TMDIChild*>(window->widget()) : nullptr)
      child->FormActivate();
    auto* fsm = window ? qobject_cast<TFSMChild*>(window->widget()) : nullptr;
    if (fsm)
      fsm->FormActivate();
    else if (wasFsm)
      ShowSchemeCommands(true);
    wasFsm = fsm != nullptr;
  });
}
