// The signal analysis ("Проверить схему") and the truth table of a CASE
// export, on debug data files that the conversion module compiles from
// generated schemes of 200 elements over 16 inputs and 8 outputs: one of
// gates (AND, OR, XOR, a quarter of the pins inverted) and one with RS and
// D triggers, counters and a timer whose start and reset are inputs. Every element
// reads the inputs or the outputs of elements before it, each joined to the
// next through a connector named after it, which the translation names in
// the signal table. VELKATOR_BENCH_KEEP=1 keeps the generated files.
#include "drivers/DriversInfo.h"
#include "drivers/DriversServices.h"
#include "debugger/QVAC.h"
#include "debugger/SignalAnalyser.h"
#include "debugger/SignalTables.h"
#include "model/Driver.h"
#include "model/LogicElements.h"
#include "model/RecordFormat.h"
#include "platform/ScriptedUi.h"
#include "platform/Shell.h"
#include "scheme/Scheme.h"
#include "scheme/SchemeKinds.h"
#include "translator/ConversionLibrary.h"
#include "translator/LogFile.h"
#include "translator/LogFileServices.h"
#include "translator/TranslatorHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>

using namespace Entitys;

namespace {

constexpr int kElements = 200;
constexpr int kInputs = 16;
constexpr int kOutputs = 8;

class BenchProject final : public TTranslatorProject
{
public:
  explicit BenchProject(const QString& folder) : m_folder(folder + u'/') {}
  QString GetProjectDir() const override { return m_folder; }
  QString GetErrorFilePath() const override { return m_folder + QStringLiteral("err.log"); }
  int GetFileCount() const override { return 0; }
  QString FirstFile() override { return {}; }
  QString NextFile() override { return {}; }
  QString GetFullPath(const QString&, bool) const override { return {}; }
  void ClearLinkedFiles() override {}
  void AddLinkedFile(const QString&) override {}
  void AddLinkedFiles(const QStringList&) override {}
  int DeviceType() const override { return 0; }
  int DeviceVersion() const override { return 0; }
  int NumIterations() const override { return 1; }
  bool ConvertToText() const override { return false; }
  bool Convert() const override { return false; }
  void SetStatistics(const Statistics&) override {}

private:
  QString m_folder;
};

// A loaded debug data file with its own signal tables.
struct Program {
  SignalTables tables;
  QVAC qvac;
};

class Setup
{
public:
  Setup() : project(dir.path())
  {
    if (qEnvironmentVariableIntValue("VELKATOR_BENCH_KEEP") != 0) {
      dir.setAutoRemove(false);
      std::fprintf(stderr, "bench files kept in %s\n", qPrintable(dir.path()));
    }
    SchemeKinds::Install(RecordFormat::KindDriver, [](TEntityOwner* o) -> TEntity* { return new TDriver(o); });
    SchemeKinds::Install(RecordFormat::KindVarDriver, [](TEntityOwner* o) -> TEntity* { return new TVarDriver(o); });
    ConversionLibrary::SetModuleFolder(QStringLiteral(VELKATOR_CONVLIB_DIR));
    Shell::setRecorder([](Shell::Verb, const QString&) { return true; });
    SetMasterDriversInfo(&master);
    Entitys::SetTranslatorServices(&services);
    master.AddType(QStringLiteral("DIN"), 1, false);
    master.AddType(QStringLiteral("DOUT"), 2, false);
    master.AddDriver(QStringLiteral("IN1"), QStringLiteral("DIN"), 0, 0, kInputs, 0);
    master.AddDriver(QStringLiteral("OUT1"), QStringLiteral("DOUT"), 1, 0x10, kOutputs, 0);
    for (int i = 0; i < kInputs; ++i)
      master.AddBit(QStringLiteral("X%1").arg(i + 1), QStringLiteral("IN1"), i, QString());
    for (int i = 0; i < kOutputs; ++i)
      master.AddBit(QStringLiteral("Y%1").arg(i + 1), QStringLiteral("OUT1"), i, QString());
  }

  // Translates the generated scheme for debugging and loads its debug data
  // file.
  std::unique_ptr<Program> compile(const QString& name, bool stateful)
  {
    TScheme doc(nullptr);
    doc.SetFileName(QDir(dir.path()).filePath(name + QStringLiteral(".sch")));
    build(doc, stateful);
    if (!log.TranslateScheme(project.GetProjectDir(), project.GetErrorFilePath(), &doc))
      qFatal("the generated scheme %s was not translated", qPrintable(name));
    const QStringList data = QDir(dir.path()).entryList({QStringLiteral("Debu") + name + u'*'}, QDir::Files);
    if (data.size() != 1)
      qFatal("no debug data file for %s", qPrintable(name));
    auto program = std::make_unique<Program>();
    program->qvac.SetSignalTables(&program->tables);
    program->qvac.DataFileName = QDir(dir.path()).filePath(data.first());
    if (program->qvac.Load() != QVAC::lrLoaded)
      qFatal("%s", qPrintable(program->qvac.LoadError()));
    return program;
  }

private:
  void build(TScheme& doc, bool stateful)
  {
    std::mt19937 random(stateful ? 2 : 1);
    for (int i = 0; i < kElements; ++i) {
      TElement* e = create(doc, i, stateful, random);
      e->Name = QStringLiteral("E%1").arg(i);
      e->Number = i + 1;
      e->MoveBy(600, 100 + 200 * i);
      for (int k = 0; k < e->GetInCount(); ++k) {
        TInOut* pin = e->GetInput(k);
        // The first sixteen elements read the sixteen inputs in turn; the
        // others read an input or an element before them.
        const bool timer = dynamic_cast<TTimerElement*>(e) != nullptr;
        if (k == 0 && i < kInputs)
          wire(doc, pin, QStringLiteral("X%1").arg(i + 1), false);
        else if (timer)  // started and reset by the inputs the walk sets most often
          wire(doc, pin, QStringLiteral("X%1").arg(kInputs - 1 + k), false);
        else if (i > 0 && random() % 3 != 0)
          wire(doc, pin, QStringLiteral("n%1").arg(int(random() % unsigned(i))), true);
        else
          wire(doc, pin, QStringLiteral("X%1").arg(int(random() % kInputs) + 1), false);
        if (!stateful || dynamic_cast<TAndElement*>(e) || dynamic_cast<TOrElement*>(e))
          pin->SetInverse(random() % 4 == 0);
      }
      const int last = kElements - kOutputs;
      wire(doc, e->GetOutput(0), i >= last ? QStringLiteral("Y%1").arg(i - last + 1) : QStringLiteral("n%1").arg(i),
           i < last);
    }
    if (!doc.SaveToFile())
      qFatal("could not write a generated scheme");
  }

  static TElement* create(TScheme& doc, int i, bool stateful, std::mt19937& random)
  {
    TElement* e = nullptr;
    if (stateful && i == kElements / 2) {
      auto* timer = doc.Insert<TTimerElement>();
      timer->SetTime(300);
      e = timer;
    } else if (stateful && i % 4 == 1) {
      switch (random() % 3) {
      case 0: e = doc.Insert<TTriggerElement>(); break;
      case 1: e = doc.Insert<TDTriggerElement>(); break;
      default: e = doc.Insert<TCounterElement>(); break;
      }
    } else {
      switch (i % 3) {
      case 0: e = doc.Insert<TAndElement>(); break;
      case 1: e = doc.Insert<TOrElement>(); break;
      default: e = doc.Insert<TXorElement>(); break;
      }
      e->SetInCount(2 + int(random() % 2));
    }
    return e;
  }

  static void wire(TScheme& doc, TInOut* pin, const QString& signal, bool connector)
  {
    TDriver* d = connector ? doc.Insert<TVarDriver>() : doc.Insert<TDriver>();
    d->Name = signal;
    TInOut* own = d->Pins.first();
    const int x = pin->Direction == 0 ? pin->GetX() - 150 : pin->GetX() + 150;
    d->MoveBy(x - own->GetX(), pin->GetY() - own->GetY());
    doc.AddLink(pin->GetX(), pin->GetY(), own->GetX(), own->GetY());
  }

public:
  QTemporaryDir dir;
  TDriversInfo master;
  ScriptedUi ui;
  BenchProject project;
  TLogFile log;
  TLogFileServices services{log, [this] { return &project; }};
};

Setup& setup()
{
  static Setup s;
  return s;
}

Program& gates()
{
  static std::unique_ptr<Program> p = setup().compile(QStringLiteral("gates"), false);
  return *p;
}

Program& stateful()
{
  static std::unique_ptr<Program> p = setup().compile(QStringLiteral("stateful"), true);
  return *p;
}

void analyse(benchmark::State& state, Program& program)
{
  qint64 cycles = 0;
  int inputs = 0;
  int outputs = 0;
  for (auto _ : state) {
    SignalAnalyser analyser(program.qvac);
    if (analyser.AnalyseSignals() != SignalAnalyser::Outcome::Done) {
      state.SkipWithError("the analysis did not finish");
      return;
    }
    cycles = analyser.CyclesRun();
    inputs = int(analyser.Inputs().size());
    outputs = int(analyser.Outputs().size());
    benchmark::DoNotOptimize(analyser.ConstantOutputs());
  }
  state.counters["elements"] = program.qvac.ElementCount();
  state.counters["inputs"] = inputs;
  state.counters["outputs"] = outputs;
  state.counters["cycles"] = double(cycles);
}

// The whole analysis (copy, preparation, both walks, constant outputs) of
// the 200 gates: at most 60 ms.
void BM_AnalyseGates(benchmark::State& state)
{
  analyse(state, gates());
}
BENCHMARK(BM_AnalyseGates)->Unit(benchmark::kMillisecond);

// With triggers, counters and a timer: at most 500 ms. "cycles" counts the
// cycles run; the walk written out runs 3 per step, 1,179,632 in all.
void BM_AnalyseTriggersCountersTimer(benchmark::State& state)
{
  analyse(state, stateful());
}
BENCHMARK(BM_AnalyseTriggersCountersTimer)->Unit(benchmark::kMillisecond);

// The CASE export's truth table of the 200 gates: at most 15 ms.
void BM_TruthTableGates(benchmark::State& state)
{
  Program& program = gates();
  std::vector<quint32> table;
  for (auto _ : state) {
    if (SignalAnalyser(program.qvac).BuildTruthTable(table) != SignalAnalyser::Outcome::Done) {
      state.SkipWithError("no truth table");
      return;
    }
    benchmark::DoNotOptimize(table.data());
  }
  state.SetItemsProcessed(state.iterations() * SignalAnalyser::kTruthRows);
}
BENCHMARK(BM_TruthTableGates)->Unit(benchmark::kMillisecond);

// The same table of the program with triggers, stepped cycle by cycle.
void BM_TruthTableTriggersCountersTimer(benchmark::State& state)
{
  Program& program = stateful();
  std::vector<quint32> table;
  for (auto _ : state) {
    if (SignalAnalyser(program.qvac).BuildTruthTable(table) != SignalAnalyser::Outcome::Done) {
      state.SkipWithError("no truth table");
      return;
    }
    benchmark::DoNotOptimize(table.data());
  }
  state.SetItemsProcessed(state.iterations() * SignalAnalyser::kTruthRows);
}
BENCHMARK(BM_TruthTableTriggersCountersTimer)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
