// The state-machine document on a machine of 1,000 states, 5,000
// transitions and 6,000 labels: load and save of its file; the check, the
// translator's text and one simulation step on the largest machine the check
// lets pass (255 states, 1,275 transitions: codes are 8 bits); and the part
// that state-machine elements add to a translation: 100 elements over 10
// machines of 200 states each writing their blocks.
#include "fsm/FSM.h"
#include "fsm/fsmScheme.h"
#include "model/TranslatorServices.h"
#include "platform/ScriptedUi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kOutgoing = 5;

// States in rows of 40, 100 units apart; each leads to the next five on
// five different conditions over three inputs; the initial transition goes
// to the first state.
void BuildMachine(TFSMScheme& doc, int states)
{
  doc.SetInputNames({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
  doc.SetOutputNames({QStringLiteral("q"), QStringLiteral("r")});
  auto at = [](int i) { return QPoint(100 + (i % 40) * 100, 100 + (i / 40) * 100); };
  for (int i = 0; i < states; ++i) {
    auto* s = doc.InsertState();
    s->SetRadius(30);
    s->SetX(at(i).x());
    s->SetY(at(i).y());
    s->SetText(QStringLiteral("S%1").arg(i));
    doc.InsertOutputValue(s)->SetPattern(QString::number(i % 4, 2).rightJustified(2, QLatin1Char('0')));
  }
  auto* initial = doc.InsertStraightLink(at(0).x() - 80, at(0).y(), at(0).x() - 5, at(0).y());
  doc.InsertCondition(initial)->SetPattern(QStringLiteral("XXX"));
  initial->EndMove();
  for (int i = 0; i < states; ++i)
    for (int k = 0; k < kOutgoing; ++k) {
      const QPoint from = at(i), to = at((i + k + 1) % states);
      auto* t = doc.InsertStraightLink(from.x() + 5, from.y() + 5 * k - 10, to.x() - 5, to.y() + 5 * k - 10);
      doc.InsertCondition(t)->SetPattern(QString::number(k, 2).rightJustified(3, QLatin1Char('0')));
      t->EndMove();
    }
}

QByteArray MachineBytes(int states)
{
  TFSMScheme doc;
  BuildMachine(doc, states);
  return doc.SaveToBytes(QStringLiteral("bench.fsm"));
}

const QByteArray& BigMachine()
{
  static const QByteArray bytes = MachineBytes(1000);
  return bytes;
}

const QByteArray& LargestValidMachine()
{
  static const QByteArray bytes = MachineBytes(TFSMScheme::kMaxStates);
  return bytes;
}

void BM_FsmLoad(benchmark::State& state)
{
  ScriptedUi ui;
  for (auto _ : state) {
    TFSMScheme doc;
    if (doc.LoadFromBytes(BigMachine(), nullptr) != TFSMScheme::LoadResult::Loaded)
      state.SkipWithError("refused");
  }
}
BENCHMARK(BM_FsmLoad)->Unit(benchmark::kMillisecond);

void BM_FsmSave(benchmark::State& state)
{
  ScriptedUi ui;
  TFSMScheme doc;
  (void)doc.LoadFromBytes(BigMachine(), nullptr);
  for (auto _ : state)
    benchmark::DoNotOptimize(doc.SaveToBytes(QStringLiteral("bench.fsm")));
}
BENCHMARK(BM_FsmSave)->Unit(benchmark::kMillisecond);

void BM_FsmCheckAndText(benchmark::State& state)
{
  ScriptedUi ui;
  TFSMScheme doc;
  (void)doc.LoadFromBytes(LargestValidMachine(), nullptr);
  for (auto _ : state) {
    if (!doc.CheckMessage().isEmpty())
      state.SkipWithError("invalid");
    QStringList lines;
    doc.WriteTranslatorText(lines);
    benchmark::DoNotOptimize(lines);
  }
}
BENCHMARK(BM_FsmCheckAndText)->Unit(benchmark::kMillisecond);

// The 1,000-state machine: every transition is looked at before the state
// count refuses it.
void BM_FsmCheckRefusingTooManyStates(benchmark::State& state)
{
  ScriptedUi ui;
  TFSMScheme doc;
  (void)doc.LoadFromBytes(BigMachine(), nullptr);
  for (auto _ : state)
    benchmark::DoNotOptimize(doc.CheckMessage());
}
BENCHMARK(BM_FsmCheckRefusingTooManyStates)->Unit(benchmark::kMillisecond);

void BM_FsmStep(benchmark::State& state)
{
  ScriptedUi ui;
  TFSMScheme doc;
  (void)doc.LoadFromBytes(LargestValidMachine(), nullptr);
  if (!doc.CheckMessage().isEmpty())
    state.SkipWithError("invalid");
  const QString inputs[] = {QStringLiteral("000"), QStringLiteral("011"), QStringLiteral("100"),
                            QStringLiteral("001")};
  int i = 0;
  for (auto _ : state) {
    doc.SetSimulationInputs(inputs[i++ & 3]);
    doc.SimulationStep();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FsmStep)->Unit(benchmark::kMicrosecond);

// The translation's part: each element loads its machine, checks it and
// writes its block.
class Folder final : public TFSMServices, public Entitys::TTranslatorServices
{
public:
  explicit Folder(const QString& dir) : m_dir(dir + QLatin1Char('/'))
  {
    SetFSMServices(this);
    Entitys::SetTranslatorServices(this);
  }
  ~Folder() override
  {
    SetFSMServices(nullptr);
    Entitys::SetTranslatorServices(nullptr);
  }
  int ChooseFsmAction() override { return -1; }
  QString ChooseFsmFile(const QString& preset) override { return preset; }
  void OpenFsmWindow(const QString&) override {}
  void CheckFsmPinCounts(const QString&, const QStringList&, const QStringList&) override {}
  QString ProjectDir() const override { return m_dir; }
  void AddError(const QString&) override { ++errors; }
  int ResolveGotoTarget(const QString&, const QString&, int&, const QString&, QString&) override { return 0; }
  int errors = 0;

private:
  QString m_dir;
};

// Each iteration is a translation that meets the ten machines for the first
// time (fresh files): each machine is read once, its other elements take its
// lines again.
void BM_FsmElementsInATranslation(benchmark::State& state)
{
  ScriptedUi ui;
  QTemporaryDir dir;
  Folder folder(dir.path());
  const QByteArray machine = MachineBytes(200);
  std::vector<std::unique_ptr<TFSM>> elements;
  for (int e = 0; e < 100; ++e) {
    elements.push_back(std::make_unique<TFSM>(nullptr));
    elements.back()->SetInCount(3);
    elements.back()->SetOutCount(2);
  }
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int m = 0; m < 10; ++m) {
      const QString name = QStringLiteral("m%1-%2.fsm").arg(run).arg(m);
      QFile file(dir.filePath(name));
      if (!file.open(QIODevice::WriteOnly) || file.write(machine) != machine.size())
        state.SkipWithError("cannot write the machines");
      for (int e = 0; e < 10; ++e)
        elements[size_t(m * 10 + e)]->SetFileName(name);
    }
    ++run;
    state.ResumeTiming();
    QStringList lines;
    for (auto& e : elements)
      e->WriteTranslatorText(lines);
    benchmark::DoNotOptimize(lines);
  }
  if (folder.errors)
    state.SkipWithError("a machine was refused");
}
BENCHMARK(BM_FsmElementsInATranslation)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
