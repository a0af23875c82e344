// Figures of the editor window with 10,000 entities and a 1600 x 1000
// viewport, each through the window's own event path: a zoom command up to
// the back buffer redrawn by the paint box's paint event, a wheel turn up to
// the scrolled view redrawn, and one drag step of a 1,000-entity selection
// from the mouse event to the updated back buffer (and, separately, to the
// paint box shown).
#include "BenchWiring.h"
#include "EditorWindowBench.h"
#include "model/Entity.h"
#include "scheme/ChildWin.h"
#include "scheme/Scheme.h"
#include "settings/InitApp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScrollArea>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

using namespace Entitys;

namespace {

constexpr QSize kViewport(1600, 1000);

// 2000 cells of an element, two links and two junctions: 10,000 entities
// over about 1600 x 1000 scheme units.
void BuildScene(TScheme& doc, int cells)
{
  const int columns = 50;
  for (int i = 0; i < cells; ++i) {
    const int x = 20 + (i % columns) * 30, y = 20 + (i / columns) * 24;
    TElement* e = doc.InsertAnd(1);
    e->Place(x, y, 0, 0);
    e->SetName(QStringLiteral("AND%1").arg(i));
    WireOutput(doc, e->GetOutput(0));
  }
  for (TEntity* e : doc.EntityList())
    e->SetShown(true);
}

// One step of the figure on its own, so that a profiler can single it out.
[[gnu::noinline]] void MoveStep(QWidget* box, QPoint pixel)
{
  Deliver(box, QEvent::MouseMove, pixel, Qt::NoButton, Qt::LeftButton);
}

struct Window {
  Window()
  {
    settings.GridStep = 10;
    InitModule = &settings;
    ShowWithViewport(child, kViewport, QSize(40, 80));
    BuildScene(*child.Scheme, 2000);
    Flush();
  }
  ~Window()
  {
    child.Scheme->SetModified(false);
    InitModule = nullptr;
  }
  void Flush() { ::Flush(child); }
  TInitModule settings{nullptr, QString()};
  TMDIChild child;
};

// A zoom command up to the redrawn buffer on the paint box; the argument is
// the zoom reached (from 150 to 100, from 350 to 400).
void ZoomChange(benchmark::State& state)
{
  Window w;
  MeasureZoomChange(state, w.child);
  state.counters["entities"] = double(w.child.Scheme->EntityCount());
}
BENCHMARK(ZoomChange)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

// One turn of the wheel over the sheet, up to the scrolled view redrawn on
// the paint box (a scroll redraws the whole buffer, as a zoom does).
void WheelScroll(benchmark::State& state)
{
  Window w;
  QWidget* box = w.child.PaintBox1;
  int turn = -120;  // toward the user: down
  for (auto _ : state) {
    QWheelEvent wheel(QPointF(400, 300), QPointF(box->mapToGlobal(QPoint(400, 300))), QPoint(), QPoint(0, turn),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &wheel);
    w.Flush();
    turn = -turn;
    benchmark::DoNotOptimize(w.child.BackBuffer().constBits());
  }
  state.counters["scroll_y"] = w.child.ScrollPosition().y();
}
BENCHMARK(WheelScroll)->Unit(benchmark::kMillisecond);

// One drag step: the mouse-move event delivered to the paint box, up to the
// back buffer updated. With the argument 1 the paint that shows the step on
// the paint box is part of the figure.
void DragStep(benchmark::State& state)
{
  Window w;
  QWidget* box = w.child.PaintBox1;
  // A rubber band over the first seven rows: 1,036 elements and links (all
  // but the two links of the last column); their junctions come along.
  Deliver(box, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
  Deliver(box, QEvent::MouseMove, QPoint(900, 60), Qt::NoButton, Qt::LeftButton);
  Deliver(box, QEvent::MouseMove, QPoint(1599, 195), Qt::NoButton, Qt::LeftButton);
  QElapsedTimer band;
  band.start();
  Deliver(box, QEvent::MouseButtonRelease, QPoint(1599, 195), Qt::LeftButton, Qt::NoButton);
  w.Flush();
  const double selectMs = double(band.nsecsElapsed()) / 1e6;
  // Press on the first element, then move one grid step at a time.
  const QPoint start(30, 30);
  Deliver(box, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  w.Flush();
  // The first step builds the simplified pictures of the moving entities
  // (kept for later drags): reported on its own.
  QElapsedTimer first;
  first.start();
  MoveStep(box, start + QPoint(10, 0));
  const double firstStepMs = double(first.nsecsElapsed()) / 1e6;
  const bool shown = state.range(0) != 0;
  int step = 10;
  for (auto _ : state) {
    step = step == 0 ? 10 : 0;
    MoveStep(box, start + QPoint(step, 0));
    if (shown)
      w.Flush();
    benchmark::DoNotOptimize(w.child.BackBuffer().constBits());
  }
  Deliver(box, QEvent::MouseButtonRelease, start + QPoint(step, 0), Qt::LeftButton, Qt::NoButton);
  state.counters["selected"] = double(w.child.Scheme->Selection.size());
  state.counters["first_step_ms"] = firstStepMs;
  state.counters["select_ms"] = selectMs;  // the band's release: the selected pictures built
}
BENCHMARK(DragStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
