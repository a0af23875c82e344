// Load and save of a scheme of 10,000 elements of mixed kinds wired by
// links into chains, and the element-list lines of that scheme.
#include "model/CaseElements.h"
#include "model/Driver.h"
#include "model/LogicElements.h"
#include "model/TranslatorServices.h"
#include "platform/ScriptedUi.h"
#include "scheme/Scheme.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Entitys;

namespace {

constexpr int kElements = 10000;

TElement* makeKind(TScheme& doc, int i)
{
  switch (i % 10) {
  case 0: return doc.Insert<TAndElement>();
  case 1: return doc.Insert<TOrElement>();
  case 2: return doc.Insert<TCounterElement>();
  case 3: return doc.Insert<TTimerElement>();
  case 4: return doc.Insert<TTriggerElement>();
  case 5: return doc.Insert<TCaseElement>(4);
  case 6: return doc.Insert<TDecoderElement>();
  case 7: return doc.Insert<TPredTimerElement>(2);
  case 8: return doc.Insert<TCommutatorElement>();
  default: return doc.Insert<TDRSTriggerElement>();
  }
}

// Elements on a grid; each element's first output is wired to the first
// input of its right-hand neighbour; the first element of a row and the
// second input of every other element take their signal from a driver pin.
std::unique_ptr<TScheme> buildScheme()
{
  auto doc = std::make_unique<TScheme>(nullptr);
  doc->SetFileName(QStringLiteral("bench.qvs"));
  QList<TElement*> elements;
  for (int i = 0; i < kElements; ++i) {
    TElement* e = makeKind(*doc, i);
    e->Place((i % 100) * 300, (i / 100) * 400, 0, 0);
    e->Name = QStringLiteral("E%1").arg(i);
    e->Number = i + 1;
    elements.append(e);
  }
  for (int i = 0; i + 1 < kElements; ++i) {
    if (i % 100 == 99)
      continue;
    TInOut* out = elements[i]->GetOutput(0);
    TInOut* in = elements[i + 1]->GetInput(0);
    if (out && in)
      doc->AddLink(out->X, out->Y, in->X, out->Y);
  }
  for (int i = 0; i < kElements; ++i) {
    TInOut* in = elements[i]->GetInput(i % 100 == 0 ? 0 : 1);
    if (!in || (i % 100 != 0 && i % 2 != 0))
      continue;
    auto* driver = doc->Insert<TDriver>();
    driver->Name = QStringLiteral("X%1").arg(i);
    driver->Place(in->X, in->Y - 10, 0, 0);
    doc->JoinPins(driver->Pins.first(), in);
  }
  return doc;
}

TScheme& scheme()
{
  static std::unique_ptr<TScheme> doc = buildScheme();
  return *doc;
}

void BM_SaveScheme(benchmark::State& state)
{
  TScheme& doc = scheme();
  qint64 bytes = 0;
  for (auto _ : state) {
    const QByteArray saved = doc.SaveToBytes(doc.FileName, 7, true);
    bytes = saved.size();
    benchmark::DoNotOptimize(saved.data());
  }
  state.counters["bytes"] = double(bytes);
  state.SetItemsProcessed(state.iterations() * doc.EntityCount());
}
BENCHMARK(BM_SaveScheme)->Unit(benchmark::kMillisecond);

void BM_LoadScheme(benchmark::State& state)
{
  ScriptedUi ui;
  TScheme& doc = scheme();
  const QByteArray saved = doc.SaveToBytes(doc.FileName, 7, true);
  for (auto _ : state) {
    TScheme loaded(nullptr);
    loaded.SetFileName(doc.FileName);
    if (loaded.LoadFromBytes(saved, nullptr) != TScheme::LoadResult::Loaded)
      state.SkipWithError("load failed");
    state.PauseTiming();  // freeing the document is not part of the load
    loaded.Clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * doc.EntityCount());
}
BENCHMARK(BM_LoadScheme)->Unit(benchmark::kMillisecond);

void BM_ElementLines(benchmark::State& state)
{
  TScheme& doc = scheme();
  QStringList variables;
  doc.NameNets(variables, 0);
  const QList<TElement*> elements = doc.ElementList();
  for (auto _ : state) {
    QStringList lines;
    lines.reserve(kElements * 8);
    for (TElement* e : elements) {
      e->WriteTranslatorText(lines);
      lines.append(QString());
    }
    benchmark::DoNotOptimize(lines.size());
  }
  state.SetItemsProcessed(state.iterations() * elements.size());
}
BENCHMARK(BM_ElementLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
