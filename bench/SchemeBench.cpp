// Redraw, drag and creation figures of the scheme document.
#include "BenchWiring.h"
#include "model/Entity.h"
#include "scheme/Scheme.h"
#include "settings/InitApp.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

using namespace Entitys;

namespace {

// An editor window stand-in with a viewport-sized back buffer.
class BenchWindow final : public TSchemeWindow
{
public:
  BenchWindow(int width, int height) : image(width, height, QImage::Format_RGB32), canvas(&image), scheme(this) {}
  TCanvas* GetCanvas() const override { return const_cast<TCanvas*>(&canvas); }
  int GetZoom() const override { return scheme.Zoom; }
  TUndoRecorder* GetUndoList() const override { return const_cast<TUndoList*>(&scheme.UndoList); }
  TEntityDocument* GetDocument() const override { return const_cast<TScheme*>(&scheme); }
  void SetCaption(const QString&) override {}
  void ShowZoom(int) override {}

  void Redraw()
  {
    canvas.FillGround(InitModule->BackColor);
    canvas.DrawGrid(InitModule->GridStep * scheme.Zoom / 100, InitModule->MaxWidth * scheme.Zoom / 100,
                    InitModule->MaxHeight * scheme.Zoom / 100, InitModule->GridColor);
    scheme.PaintAll();
  }

  QImage image;
  TCanvas canvas;
  TScheme scheme;
};

// 2000 cells of five entities each (an element with pins, two links, two
// junctions) packed into 1600 x 1000 scheme units: 10,000 entities, all
// within a 1600 x 1000 viewport at zoom 100.
std::vector<TEntity*> BuildScene(TScheme& doc, int cells)
{
  std::vector<TEntity*> all;
  const int columns = 50;
  for (int i = 0; i < cells; ++i) {
    const int x = 20 + (i % columns) * 30, y = 20 + (i / columns) * 24;
    TElement* e = doc.Insert<TElement>();
    e->Place(x, y, 0, 0);
    e->Type = QStringLiteral("and");
    e->Name = QStringLiteral("AND%1").arg(i);
    e->SetInCount(2);
    e->SetOutCount(1);
    const auto wiring = WireOutput(doc, e->GetOutput(0));
    all.push_back(e);
    all.insert(all.end(), wiring.begin(), wiring.end());
  }
  return all;
}

void FullRedraw(benchmark::State& state)
{
  BenchWindow w(1600, 1000);
  w.scheme.SetZoom(int(state.range(0)));
  const auto entities = BuildScene(w.scheme, 2000);
  for (TEntity* e : entities)
    e->Show();
  w.Redraw();  // pictures built once, as after the first paint
  for (auto _ : state) {
    w.Redraw();
    benchmark::DoNotOptimize(w.image.constBits());
  }
  state.counters["entities"] = double(entities.size());
  state.SetItemsProcessed(state.iterations() * qint64(entities.size()));
}
BENCHMARK(FullRedraw)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

// One step of a drag: every selected entity hides, moves and shows again.
void DragStep(benchmark::State& state)
{
  BenchWindow w(1600, 1000);
  w.scheme.SetZoom(int(state.range(0)));
  const auto entities = BuildScene(w.scheme, 2000);
  for (TEntity* e : entities)
    e->Show();
  w.Redraw();
  for (size_t i = 0; i < 1000; ++i)
    w.scheme.AddToSelection(entities[i], true);
  for (TEntity* e : w.scheme.Selection)
    e->InSelection = true;
  w.scheme.SaveSelectionPositions();
  int direction = 10;
  for (auto _ : state) {
    w.scheme.MoveSelection(direction, 0);
    direction = -direction;
  }
  state.counters["selected"] = double(w.scheme.Selection.size());
}
BENCHMARK(DragStep)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

// 10,000 elements and 10,000 links through the factories, the links with
// their chains.
void CreateThroughFactories(benchmark::State& state)
{
  for (auto _ : state) {
    TScheme doc;
    doc.SetFileName(QStringLiteral("bench.qvs"));
    for (int i = 0; i < 10000; ++i) {
      TElement* e = doc.InsertPitched<TElement>(1);
      e->Place((i % 100) * 100, (i / 100) * 60, 0, 0);
      e->SetInCount(2);
      e->SetOutCount(1);
    }
    for (int i = 0; i < 10000; ++i) {
      const int x = (i % 100) * 100 + 80, y = (i / 100) * 60 + 10;
      benchmark::DoNotOptimize(doc.CreateLink(x, y, x + 10, y + 30));
    }
    state.PauseTiming();
    doc.Clear();  // freeing is not part of the figure
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(CreateThroughFactories)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  TInitModule settings(nullptr, QString());
  InitModule = &settings;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  InitModule = nullptr;
  return 0;
}
