// The project translation end to end (scheme files read, checks, list files,
// compile) and the compiler alone on the list files it leaves.
//
// Two projects of 100 schemes: one of 100 elements each, whose 10,000
// elements take more element code than the data file's 16-bit code size
// holds, so that its compile ends in the refusal; and one of 50 elements each
// (5,000 elements), which compiles whole and writes the data file and its
// debug copy. VELKATOR_BENCH_KEEP=1 keeps the generated files and prints
// their folder.
#include "drivers/DriversInfo.h"
#include "drivers/DriversServices.h"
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
#include "translator/TranslationSteps.h"
#include "translator/TranslatorHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace Entitys;

namespace {

constexpr int kSchemes = 100;
constexpr int kElementsBig = 100;   // 10,000 elements: refused at the code size
constexpr int kElementsFits = 50;   // 5,000 elements: compiled whole

class BenchProject final : public TTranslatorProject
{
public:
  explicit BenchProject(const QString& folder) : m_folder(folder + u'/') { QDir().mkpath(folder); }
  QStringList files;
  QSet<QString> fileSet;
  bool toText = false;  // the project's box for the equations text

  QString GetProjectDir() const override { return m_folder; }
  QString GetErrorFilePath() const override { return m_folder + QStringLiteral("err.log"); }
  int GetFileCount() const override { return int(files.size()); }
  QString FirstFile() override
  {
    m_cursor = 0;
    return NextFile();
  }
  QString NextFile() override { return m_cursor < files.size() ? files[m_cursor++] : QString(); }
  QString GetFullPath(const QString& name, bool) const override
  {
    return fileSet.contains(name) ? m_folder + name : QString();
  }
  void ClearLinkedFiles() override {}
  void AddLinkedFile(const QString&) override {}
  void AddLinkedFiles(const QStringList&) override {}
  int DeviceType() const override { return 0; }
  int DeviceVersion() const override { return 0; }
  int NumIterations() const override { return 1; }
  bool ConvertToText() const override { return toText; }
  bool Convert() const override { return false; }
  void SetStatistics(const Statistics&) override {}

private:
  QString m_folder;
  int m_cursor = 0;
};

// Everything a project translation needs, built once: the drivers table,
// the two projects of scheme files chained through connectors, the
// translator.
class Setup
{
public:
  Setup() : big(dir.path() + QStringLiteral("/big")), fits(dir.path() + QStringLiteral("/fits"))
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
    master.AddDriver(QStringLiteral("IN1"), QStringLiteral("DIN"), 0, 0, 64, 0);
    master.AddDriver(QStringLiteral("OUT1"), QStringLiteral("DOUT"), 1, 0x10, 16, 0);
    for (int i = 0; i < 64; ++i)
      master.AddBit(QStringLiteral("X%1").arg(i + 1), QStringLiteral("IN1"), i, QStringLiteral("вход %1").arg(i + 1));
    master.AddBit(QStringLiteral("Y1"), QStringLiteral("OUT1"), 0, QString());
    for (int s = 0; s < kSchemes; ++s) {
      BuildScheme(big, s, kElementsBig);
      BuildScheme(fits, s, kElementsFits);
    }
  }

  QTemporaryDir dir;
  TDriversInfo master;
  ScriptedUi ui;
  BenchProject big;
  BenchProject fits;
  BenchProject* current = &big;
  TLogFile log;
  TLogFileServices services{log, [this] { return current; }};

  // One project translation; true when it counted an error.
  bool Translate(BenchProject& project)
  {
    current = &project;
    log.TranslateProject(&project, 1, false);
    return log.ErrorCount != 0;
  }

private:
  static void BuildScheme(BenchProject& project, int s, int elements)
  {
    const QString name = QStringLiteral("scheme%1.sch").arg(s);
    project.files.append(name);
    project.fileSet.insert(name);
    TScheme doc(nullptr);
    doc.SetFileName(project.GetProjectDir() + name);
    // Pairs of elements joined by a net (the first reads an input or the
    // connector of the scheme before); the second's output stays open, as
    // the memory of the controller holds 8190 internal signals at most.
    TElement* previous = nullptr;
    for (int i = 0; i < elements; ++i) {
      TElement* e = nullptr;
      if (i % 20 == 19)
        e = doc.Insert<TTimerElement>();
      else if (i % 3 == 0)
        e = doc.Insert<TAndElement>();
      else if (i % 3 == 1)
        e = doc.Insert<TOrElement>();
      else
        e = doc.Insert<TXorElement>();
      e->Name = QStringLiteral("E%1_%2").arg(s).arg(i);
      e->Number = i + 1;
      e->MoveBy(400, 100 + 200 * i);
      if (e->GetInCount() < 2)
        e->SetInCount(2);
      if (i % 2 == 1)
        Join(doc, previous->GetOutput(0), e->GetInput(0));
      else if (i == 0 && s > 0)
        Wire(doc, e->GetInput(0), QStringLiteral("c%1").arg(s - 1), true);
      else
        Wire(doc, e->GetInput(0), QStringLiteral("X%1").arg(i % 64 + 1), false);
      Wire(doc, e->GetInput(1), QStringLiteral("X%1").arg((i + 7) % 64 + 1), false);
      previous = e;
    }
    Wire(doc, previous->GetOutput(0), s == kSchemes - 1 ? QStringLiteral("Y1") : QStringLiteral("c%1").arg(s),
         s != kSchemes - 1);
    if (!doc.SaveToFile())
      qFatal("could not write a scheme of the benchmark");
  }

  static void Wire(TScheme& doc, TInOut* pin, const QString& signal, bool connector)
  {
    TDriver* d = connector ? doc.Insert<TVarDriver>() : doc.Insert<TDriver>();
    d->Name = signal;
    TInOut* own = d->Pins.first();
    const int x = pin->Direction == 0 ? pin->GetX() - 150 : pin->GetX() + 150;
    d->MoveBy(x - own->GetX(), pin->GetY() - own->GetY());
    doc.AddLink(pin->GetX(), pin->GetY(), own->GetX(), own->GetY());
  }

  static void Join(TScheme& doc, TInOut* a, TInOut* b)
  {
    const int cornerX = a->GetX() + 60;
    doc.AddLink(a->GetX(), a->GetY(), cornerX, a->GetY());
    doc.AddLink(cornerX, a->GetY(), cornerX, b->GetY() - 40);
    doc.AddLink(cornerX, b->GetY() - 40, b->GetX() - 40, b->GetY() - 40);
    doc.AddLink(b->GetX() - 40, b->GetY() - 40, b->GetX() - 40, b->GetY());
    doc.AddLink(b->GetX() - 40, b->GetY(), b->GetX(), b->GetY());
  }
};

Setup& setup()
{
  static Setup s;
  return s;
}

// 100 schemes of 100 elements. The 10,000 elements take some 122,000 bytes
// of element code, more than the data file's 16-bit code size holds: the
// compiler encodes them all and then refuses the file, so the run is
// measured up to that refusal (no data file, no debug copy). "refused"
// counts the runs that ended so.
void BM_TranslateProject(benchmark::State& state)
{
  Setup& s = setup();
  int refused = 0;
  for (auto _ : state)
    refused += s.Translate(s.big);
  state.counters["refused"] = refused;
  state.SetLabel("100 x 100 elements, up to the compiler's refusal");
  state.SetItemsProcessed(state.iterations() * kSchemes * kElementsBig);
}
BENCHMARK(BM_TranslateProject)->Unit(benchmark::kMillisecond);

// The same run with the equations text written before the list files.
void BM_TranslateProjectWithText(benchmark::State& state)
{
  Setup& s = setup();
  s.big.toText = true;
  int refused = 0;
  for (auto _ : state)
    refused += s.Translate(s.big);
  s.big.toText = false;
  state.counters["refused"] = refused;
  state.SetLabel("100 x 100 elements with the equations text, up to the compiler's refusal");
  state.SetItemsProcessed(state.iterations() * kSchemes * kElementsBig);
}
BENCHMARK(BM_TranslateProjectWithText)->Unit(benchmark::kMillisecond);

// 100 schemes of 50 elements: the whole run, the data file and its debug
// copy written.
void BM_TranslateProjectThatFits(benchmark::State& state)
{
  Setup& s = setup();
  for (auto _ : state) {
    if (s.Translate(s.fits)) {
      state.SkipWithError("the project that should fit was refused");
      return;
    }
  }
  state.SetLabel("100 x 50 elements, data file written");
  state.SetItemsProcessed(state.iterations() * kSchemes * kElementsFits);
}
BENCHMARK(BM_TranslateProjectThatFits)->Unit(benchmark::kMillisecond);

// _GenerateDatFile on the list files that the project's translation left.
// Returns the results of the calls (0 = written) through refused.
void RunCompiler(benchmark::State& state, BenchProject& project, int elements, bool expectRefusal)
{
  Setup& s = setup();
  s.Translate(project);  // leaves the list files
  const TranslationSteps::ListPaths lists = TranslationSteps::listPaths(project.GetProjectDir(), QString());
  ConversionLibrary lib;
  if (!lib.Load(QString::fromLatin1(ConversionLibrary::kTranslate))) {
    state.SkipWithError("no conversion module");
    return;
  }
  const auto generate = lib.Resolve<ConversionLibrary::GenerateFn>("_GenerateDatFile");
  const QByteArray a1 = ConversionLibrary::PathArgument(lists.driverTypeFile);
  const QByteArray a2 = ConversionLibrary::PathArgument(lists.driverFile);
  const QByteArray a3 = ConversionLibrary::PathArgument(lists.signalFile);
  const QByteArray a4 = ConversionLibrary::PathArgument(lists.commentFile);
  const QByteArray a5 = ConversionLibrary::PathArgument(lists.elementFile);
  const QByteArray out = ConversionLibrary::PathArgument(project.GetProjectDir() + QStringLiteral("bench.dat"));
  const QByteArray logPath = ConversionLibrary::PathArgument(project.GetProjectDir() + QStringLiteral("bench.log"));
  int refused = 0;
  for (auto _ : state) {
    // A fresh log each time: the compiler appends to it.
    QFile::remove(QString::fromUtf8(logPath));
    refused += generate(a1, a2, a3, a4, a5, out, logPath, 1, 1) != 0;
  }
  if (expectRefusal != (refused == int(state.iterations())))
    state.SkipWithError(expectRefusal ? "the compiler did not refuse" : "the compiler refused");
  state.counters["refused"] = refused;
  state.SetItemsProcessed(state.iterations() * elements);
}

// 10,000 elements: parsed, laid out and encoded whole, then refused for the
// code size (the data file is not assembled nor written).
void BM_CompileTenThousandElements(benchmark::State& state)
{
  RunCompiler(state, setup().big, kSchemes * kElementsBig, true);
  state.SetLabel("up to the refusal: code over 65535 bytes");
}
BENCHMARK(BM_CompileTenThousandElements)->Unit(benchmark::kMillisecond);

// 5,000 elements: the whole compile, the data file written.
void BM_CompileFiveThousandElements(benchmark::State& state)
{
  RunCompiler(state, setup().fits, kSchemes * kElementsFits, false);
  state.SetLabel("whole compile, data file written");
}
BENCHMARK(BM_CompileFiveThousandElements)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
