// Figures of the editor window: a zoom change redrawn with 10,000 entities,
// and one drag step of a 1,000-entity selection, from the mouse event to
// the updated back buffer.
#include "model/Entity.h"
#include "scheme/ChildWin.h"
#include "scheme/Scheme.h"
#include "settings/InitApp.h"

#include <QApplication>
#include <QScrollArea>

#include <benchmark/benchmark.h>

using namespace Entitys;

namespace {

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
    TInOut* out = e->GetOutput(0);
    TLink* a = doc.InsertLink();
    a->Place(out->X, out->Y, out->X + 30, out->Y);
    TLink* b = doc.InsertLink();
    b->Place(out->X + 30, out->Y, out->X + 30, out->Y + 20);
    auto* j1 = doc.Insert<TEPoint>();
    j1->Place(out->X, out->Y, 0, 0);
    j1->AttachPin(out);
    j1->AttachPin(a->GetStartPin());
    auto* j2 = doc.Insert<TEPoint>();
    j2->Place(out->X + 30, out->Y, 0, 0);
    j2->AttachPin(a->GetEndPin());
    j2->AttachPin(b->GetStartPin());
  }
  for (TEntity* e : doc.EntityList())
    e->SetShown(true);
}

struct Window {
  Window()
  {
    settings.GridStep = 10;
    InitModule = &settings;
    child.resize(1400, 900);
    child.show();
    BuildScene(*child.Scheme, 2000);
    child.RedrawBuffer();
  }
  ~Window() { child.Scheme->SetModified(false); }
  TInitModule settings{nullptr, QString()};
  TMDIChild child;
};

void ZoomChange(benchmark::State& state)
{
  Window w;
  int step = 0;
  for (auto _ : state) {
    if (step++ % 2)
      w.child.ZoomOutActionExecute();
    else
      w.child.ZoomInActionExecute();
    w.child.RedrawBuffer();
    benchmark::DoNotOptimize(w.child.BackBuffer().constBits());
  }
  state.counters["entities"] = double(w.child.Scheme->EntityCount());
}
BENCHMARK(ZoomChange)->Unit(benchmark::kMillisecond);

void DragStep(benchmark::State& state)
{
  Window w;
  TScheme& doc = *w.child.Scheme;
  // The first 200 cells: 1,000 entities.
  const QList<TEntity*> all = doc.EntityList();
  for (int i = 0; i < 1000; ++i)
    doc.AddToSelection(all[i], true);
  const QPoint start(35, 30);  // on the first element
  w.child.PaintBox1MouseDown(Qt::LeftButton, Qt::NoModifier, start, false);
  int dx = 0;
  for (auto _ : state) {
    dx = (dx + 10) % 200;
    w.child.PaintBox1MouseMove(Qt::LeftButton, Qt::NoModifier, start + QPoint(dx + 10, 0));
    benchmark::DoNotOptimize(w.child.BackBuffer().constBits());
  }
  w.child.PaintBox1MouseUp(Qt::LeftButton, Qt::NoModifier, start, false);
  state.counters["selected"] = double(doc.Selection.size());
}
BENCHMARK(DragStep)->Unit(benchmark::kMillisecond);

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
