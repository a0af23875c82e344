#pragma once

#include "scheme/EditorChild.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>

#include <benchmark/benchmark.h>

// What the editor windows' benchmarks share: mouse events delivered as the
// window system would, the pending paint run, and the zoom figure.

inline void Deliver(QWidget* target, QEvent::Type type, QPoint pixel, Qt::MouseButton button, Qt::MouseButtons held)
{
  QMouseEvent event(type, QPointF(pixel), QPointF(target->mapToGlobal(pixel)), button, held, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

// Shows the window grown or shrunk until its scroll box shows exactly the
// viewport wanted; extra is a first guess at what lies around it.
inline void ShowWithViewport(TEditorChild& window, QSize viewport, QSize extra)
{
  window.resize(viewport + extra);
  window.show();
  QApplication::processEvents();
  for (int i = 0; i < 3 && window.ScrollBox1->viewport()->size() != viewport; ++i) {
    window.resize(window.size() + viewport - window.ScrollBox1->viewport()->size());
    QApplication::processEvents();
  }
}

// Runs the pending paint of the paint box: the back buffer is redrawn when
// it is stale, and the paint box shows it.
[[gnu::noinline]] inline void Flush(TEditorChild& window)
{
  window.PaintBox1->repaint();
}

[[gnu::noinline]] inline void ZoomStep(TEditorChild& window, int target)
{
  if (target == 100)
    window.ZoomNormalActionExecute();
  else
    window.ZoomMaxActionExecute();
  Flush(window);
}

// A zoom command up to the redrawn buffer on the paint box; the argument is
// the zoom reached (from 150 to 100, from 350 to 400).
inline void MeasureZoomChange(benchmark::State& state, TEditorChild& window)
{
  const int target = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    if (target == 100)
      window.ZoomInActionExecute();
    else
      window.ZoomOutActionExecute();
    Flush(window);
    state.ResumeTiming();
    ZoomStep(window, target);
    benchmark::DoNotOptimize(window.BackBuffer().constBits());
  }
  state.counters["viewport_w"] = window.BackBuffer().width();
  state.counters["viewport_h"] = window.BackBuffer().height();
}
