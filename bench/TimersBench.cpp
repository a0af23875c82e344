// One event of the timing-diagram window's timer: a cycle of a 1,000-element
// program, a timer tick, 30 formulas toggling their inputs and 30 input
// and 30 output rows drawing their traces; with the strips' repaint, and
// with every strip wrapping at once.
#include "DebugFileBuilder.h"
#include "debugger/DebugServices.h"
#include "debugger/DebugWatchList.h"
#include "debugger/GrRows.h"
#include "debugger/QVAC.h"
#include "debugger/SignalTables.h"
#include "debugger/TimersForm.h"
#include "debugger/fmDebug.h"
#include "debugger/fmFormuls.h"
#include "platform/ScriptedUi.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

using namespace DebugData;

namespace {

constexpr int kSignals = 30;
constexpr int kElements = 1000;

quint16 input(int i)
{
  return makeOperand(i / 8, i % 8);
}

quint16 output(int i)
{
  return makeOperand(16 + i / 8, i % 8);
}

quint16 internal(int i)
{
  return makeOperand(3072 + i / 8, i % 8);
}

// Gates over the inputs and a chain of internal bits; the last 30 elements
// put an input, changed by the internal chain, on each output. One timer of
// preset 20 makes the timer base 1000 ms: a tick on every event.
QByteArray program()
{
  std::mt19937 random(11);
  DebugFileBuilder b;
  b.inputRegion(1, 0, 4).outputRegion(2, 16, 4).timers(1);
  b.timer(internal(0), internal(1), 20, 0, {internal(2)});
  const int gates[] = {etAnd, etOr, etXor};
  const int body = kElements - 1 - kSignals;
  for (int i = 0; i < body; ++i) {
    const auto any = [&] { return random() % 2 ? input(int(random() % kSignals)) : internal(int(random() % 200)); };
    b.element(gates[i % 3], {any(), any(), any()}, {internal(3 + i % 197)});
  }
  for (int i = 0; i < kSignals; ++i) b.element(etXor, {input(i), internal(3 + i)}, {output(i)});
  for (int i = 0; i < kSignals; ++i) b.signal(input(i), QByteArray("X") + QByteArray::number(i));
  for (int i = 0; i < kSignals; ++i) b.signal(output(i), QByteArray("Y") + QByteArray::number(i));
  return b.build();
}

// The debugger's forms with the program loaded, 30 inputs and 30 outputs
// watched, the timing window shown with its 60 rows and a formula on every
// input.
struct Session {
  ScriptedUi ui;
  QTemporaryDir dir;
  std::unique_ptr<TfmDebug> debug;
  std::unique_ptr<TfmFormuls> formuls;
  std::unique_ptr<TTimersForm> timers;

  Session()
  {
    const QString path = dir.filePath(QStringLiteral("Debuqvca.dat"));
    QFile file(path);
    const QByteArray bytes = program();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
      qFatal("cannot write %s", qPrintable(path));
    file.close();
    debug = std::make_unique<TfmDebug>();
    fmDebug = debug.get();
    formuls = std::make_unique<TfmFormuls>();
    fmFormuls = formuls.get();
    timers = std::make_unique<TTimersForm>();
    TimersForm = timers.get();
    QStringList inputs, outputs;
    for (int i = 0; i < kSignals; ++i) {
      inputs << QStringLiteral("X%1").arg(i);
      outputs << QStringLiteral("Y%1").arg(i);
    }
    AddSignalsToDebugger(inputs, outputs);
    SetDebugDataFile(path, QString(), true);
    if (!debug->IsLoadedFlag() || debug->RunTime().ElementCount() != kElements) qFatal("program not loaded");
    ShowDebugTimers();
    if (!QTest::qWaitForWindowActive(timers.get()) || timers->InputRowsInUse() != kSignals ||
        timers->OutputRowsInUse() != kSignals)
      qFatal("timing window not shown with its rows");
    const char* texts[] = {"1H1L", "2H1L", "1H0L2L", "3H2L", "1L1H"};
    for (int i = 0; i < kSignals; ++i) {
      FormulStr formula;
      formula.SignalName = inputs[i];
      formula.Elapsed = 1;
      TfmFormuls::ParseFormula(QLatin1String(texts[i % 5]), formula);
      formula.Text = formula.RebuiltText();
      if (timers->PutFormula(formula) < 0) qFatal("formula refused");
    }
    timers->btRetryClick();
    timers->Timer1.stop();  // the events come from the benchmark
    if (timers->TickDivisor() != 1) qFatal("expected a tick on every event");
  }
  ~Session()
  {
    timers->btHaltClick();
    timers.reset();
    formuls.reset();
    debug.reset();
    SignalTables::Program().Clear();
    DebugWatchList::Program().Clear();
  }
};

void wrapEveryRow(TTimersForm& timers)
{
  for (int i = 0; i < timers.InputRowsInUse(); ++i) timers.InputRow(i)->X = TGrRow::kLastX + 1;
  for (int i = 0; i < timers.OutputRowsInUse(); ++i) timers.OutputRow(i)->X = TGrRow::kLastX + 1;
}

// Argument 0: the event alone (the strips' repaint waits for the event
// loop); 1: the event and the repaint it asks for.
void TimerEvent(benchmark::State& state)
{
  Session session;
  const bool paint = state.range(0) != 0;
  const qint64 cyclesBefore = session.debug->RunTime().CycleCount();
  for (auto _ : state) {
    session.timers->Timer1Timer();
    if (paint) QApplication::processEvents();
  }
  state.counters["cycles_per_event"] =
      double(session.debug->RunTime().CycleCount() - cyclesBefore) / double(state.iterations());
  state.counters["wraps"] = double(state.iterations() / TGrRow::kLastX);
}
BENCHMARK(TimerEvent)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Events on which every strip wraps: 60 fresh grounds.
void TimerEventEveryStripWraps(benchmark::State& state)
{
  Session session;
  const bool paint = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    wrapEveryRow(*session.timers);
    state.ResumeTiming();
    session.timers->Timer1Timer();
    if (paint) QApplication::processEvents();
  }
}
BENCHMARK(TimerEventEveryStripWraps)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
