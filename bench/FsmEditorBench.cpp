// Figures of the state-machine window with a 1,000-state machine and a
// 1600 x 1000 viewport, each through the window's own event path: a zoom
// command up to the back buffer redrawn by the paint box's paint event, one
// drag step of 100 states with their transitions from the mouse event to
// the updated back buffer, the end of that drag (every transition bound
// again) and one simulation step with the paint that shows it.
#include "EditorWindowBench.h"
#include "fsm/FSMChild.h"
#include "fsm/FSMEntity.h"
#include "fsm/fsmScheme.h"
#include "platform/ScriptedUi.h"
#include "settings/InitApp.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>

#include <benchmark/benchmark.h>

using namespace FSMEntitys;

namespace {

constexpr QSize kViewport(1600, 1000);
constexpr int kStates = 1000;
constexpr int kColumns = 40;
constexpr int kStep = 90;  // document units between neighbouring states
constexpr int kOrigin = 100;

// Rows of 40 states, every other row from right to left, so that the chain
// of transitions runs along the rows and down at their ends.
QPoint StateAt(int i)
{
  const int row = i / kColumns, column = row % 2 ? kColumns - 1 - i % kColumns : i % kColumns;
  return {kOrigin + column * kStep, kOrigin + row * kStep};
}

// 1,000 states, each with its output value; a chain of transitions from
// every state to the next one, each with its condition, and the initial
// transition to the first state: 3,998 objects.
void BuildMachine(TFSMScheme& doc)
{
  doc.SetInputNames({QStringLiteral("x1"), QStringLiteral("x2")});
  doc.SetOutputNames({QStringLiteral("y1")});
  for (int i = 0; i < kStates; ++i) {
    TfsmElement* state = doc.InsertState();
    state->SetX(StateAt(i).x());
    state->SetY(StateAt(i).y());
    state->SetText(QStringLiteral("State%1").arg(i));
    doc.GiveLabel(state)->SetPattern(i % 2 ? QStringLiteral("1") : QStringLiteral("0"));
  }
  auto link = [&doc](QPoint from, QPoint to) {
    TfsmLink* t = doc.InsertStraightLink(from.x(), from.y(), to.x(), to.y());
    t->EndMove();
    doc.GiveLabel(t)->SetPattern(QStringLiteral("XX"));
  };
  link(QPoint(20, kOrigin), StateAt(0));
  for (int i = 0; i + 1 < kStates; ++i)
    link(StateAt(i), StateAt(i + 1));
  for (TfsmEntity* object : doc.Objects)
    object->SetShown(true);
}

struct Window {
  Window()
  {
    settings.MaxWidth = kOrigin + kColumns * kStep + 200;
    settings.MaxHeight = kOrigin + (kStates / kColumns) * kStep + 200;
    settings.HideFsmCond = false;  // every label drawn
    InitModule = &settings;
    ShowWithViewport(child, kViewport, QSize(260, 120));
    BuildMachine(*child.Scheme);
    // The signal lists show the machine's pins, as after a load.
    for (const QString& name : child.Scheme->InputNames)
      child.AddInputItem(name);
    for (const QString& name : child.Scheme->OutputNames)
      child.AddOutputItem(name);
    child.ZoomNormalActionExecute();
    Flush();
  }
  ~Window()
  {
    child.Scheme->SetModified(false);
    InitModule = nullptr;
  }
  void Flush() { ::Flush(child); }
  // Selects the 10 x 10 states at the top left with their transitions and
  // presses on the first: the drag is under way.
  void PressOnSelection()
  {
    QWidget* box = child.PaintBox1;
    const QPoint corner(kOrigin + 9 * kStep + 80, kOrigin + 9 * kStep + 80);
    Deliver(box, QEvent::MouseButtonPress, QPoint(40, 40), Qt::LeftButton, Qt::LeftButton);
    Deliver(box, QEvent::MouseMove, QPoint(500, 500), Qt::NoButton, Qt::LeftButton);
    Deliver(box, QEvent::MouseMove, corner, Qt::NoButton, Qt::LeftButton);
    Deliver(box, QEvent::MouseButtonRelease, corner, Qt::LeftButton, Qt::NoButton);
    Deliver(box, QEvent::MouseButtonPress, StateAt(0), Qt::LeftButton, Qt::LeftButton);
  }
  int SelectedStates() const
  {
    int n = 0;
    for (TfsmEntity* object : child.Scheme->Selection)
      n += object->IsState() ? 1 : 0;
    return n;
  }
  ScriptedUi ui;
  TInitModule settings{nullptr, QString()};
  TFSMChild child;
};

// A zoom command up to the redrawn buffer on the paint box; the argument is
// the zoom reached (from 150 to 100, from 350 to 400).
void FsmZoomChange(benchmark::State& state)
{
  Window w;
  MeasureZoomChange(state, w.child);
  state.counters["objects"] = double(w.child.Scheme->Objects.size());
}
BENCHMARK(FsmZoomChange)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

// One drag step of 100 states and their transitions: the mouse-move event
// delivered to the paint box, up to the back buffer updated.
void FsmDragStep(benchmark::State& state)
{
  Window w;
  QWidget* box = w.child.PaintBox1;
  w.PressOnSelection();
  int step = 10;
  for (auto _ : state) {
    step = step == 0 ? 10 : 0;
    Deliver(box, QEvent::MouseMove, StateAt(0) + QPoint(step, 0), Qt::NoButton, Qt::LeftButton);
    benchmark::DoNotOptimize(w.child.BackBuffer().constBits());
  }
  Deliver(box, QEvent::MouseButtonRelease, StateAt(0) + QPoint(step, 0), Qt::LeftButton, Qt::NoButton);
  state.counters["states"] = w.SelectedStates();
  state.counters["selected"] = double(w.child.Scheme->Selection.size());
}
BENCHMARK(FsmDragStep)->Unit(benchmark::kMillisecond);

// The release that ends a drag of the same 100 states: every transition of
// the machine binds again to the states under its ends.
void FsmDragEnd(benchmark::State& state)
{
  Window w;
  QWidget* box = w.child.PaintBox1;
  w.PressOnSelection();
  Deliver(box, QEvent::MouseButtonRelease, StateAt(0), Qt::LeftButton, Qt::NoButton);
  int step = 10;
  for (auto _ : state) {
    state.PauseTiming();
    const QPoint from = StateAt(0) + QPoint(step == 0 ? 10 : 0, 0);
    step = step == 0 ? 10 : 0;
    const QPoint to = StateAt(0) + QPoint(step, 0);
    Deliver(box, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Deliver(box, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    state.ResumeTiming();
    Deliver(box, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    benchmark::DoNotOptimize(w.child.BackBuffer().constBits());
  }
  state.counters["states"] = w.SelectedStates();
  state.counters["transitions"] = double(w.child.Scheme->Links().size());
  state.counters["mode"] = w.child.GetMode();
}
BENCHMARK(FsmDragEnd)->Unit(benchmark::kMillisecond);

// One simulation step: the machine moves to the next state, the window
// redraws the two states in its buffer and the paint box shows them. The
// machine has more states than a translation takes, so the check only
// finds its initial transition here; at the end of the chain it starts
// again.
void FsmSimulationTick(benchmark::State& state)
{
  Window w;
  TFSMScheme& doc = *w.child.Scheme;
  (void)doc.CheckMessage();
  doc.StartSimulation();
  const TfsmElement* last = doc.States().last();
  for (auto _ : state) {
    if (doc.GetActiveState() == last) {
      state.PauseTiming();
      doc.StopSimulation();
      doc.StartSimulation();
      state.ResumeTiming();
    }
    doc.SimulationStep();
    w.child.ShowBuffer();
    QApplication::processEvents();
    benchmark::DoNotOptimize(w.child.BackBuffer().constBits());
  }
  state.counters["active"] = doc.GetActiveState() ? doc.GetActiveState()->Number : -1;
}
BENCHMARK(FsmSimulationTick)->Unit(benchmark::kMicrosecond);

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
