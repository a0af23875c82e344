// The project translation end to end (scheme files read, checks, list files,
// compile) on a project of 100 schemes of 100 elements each, and the
// compiler alone on the 10,000 elements of its list files.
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
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Entitys;

namespace {

constexpr int kSchemes = 100;
constexpr int kElements = 100;

class BenchProject final : public TTranslatorProject
{
public:
  explicit BenchProject(const QString& folder) : m_folder(folder + u'/') {}
  QStringList files;

  QString GetProjectDir() const override { return m_folder; }
  QString GetErrorFilePath() const override { return m_folder + QStringLiteral("err.log"); }
  int GetFileCount() const override { return int(files.size()); }
  QString FirstFile() override
  {
    m_cursor = 0;
    return NextFile();
  }
  QString NextFile() override { return m_cursor < files.size() ? files[m_cursor++] : QString(); }
  QString GetFullPath(const QString& name, bool) const override { return files.contains(name) ? m_folder + name : QString(); }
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
  int m_cursor = 0;
};

// Everything a project translation needs, built once: the drivers table,
// 100 scheme files chained through connectors, the translator.
class Setup
{
public:
  Setup() : project(dir.path())
  {
    SchemeKinds::Install(RecordFormat::KindDriver, [](TEntityOwner* o) -> TEntity* { return new TDriver(o); });
    SchemeKinds::Install(RecordFormat::KindVarDriver, [](TEntityOwner* o) -> TEntity* { return new TVarDriver(o); });
    ConversionLibrary::SetModuleFolder(QStringLiteral(VELKATOR_CONVLIB_DIR));
    Shell::setRecorder([](Shell::Verb, const QString&) {});
    SetMasterDriversInfo(&master);
    Entitys::SetTranslatorServices(&services);
    master.AddType(QStringLiteral("DIN"), 1, false);
    master.AddType(QStringLiteral("DOUT"), 2, false);
    master.AddDriver(QStringLiteral("IN1"), QStringLiteral("DIN"), 0, 0, 64, 0);
    master.AddDriver(QStringLiteral("OUT1"), QStringLiteral("DOUT"), 1, 0x10, 16, 0);
    for (int i = 0; i < 64; ++i)
      master.AddBit(QStringLiteral("X%1").arg(i + 1), QStringLiteral("IN1"), i, QStringLiteral("вход %1").arg(i + 1));
    master.AddBit(QStringLiteral("Y1"), QStringLiteral("OUT1"), 0, QString());
    for (int s = 0; s < kSchemes; ++s)
      BuildScheme(s);
  }

  QTemporaryDir dir;
  TDriversInfo master;
  ScriptedUi ui;
  BenchProject project;
  TLogFile log;
  TLogFileServices services{log, [this] { return &project; }};

private:
  void BuildScheme(int s)
  {
    const QString name = QStringLiteral("scheme%1.sch").arg(s);
    project.files.append(name);
    TScheme doc(nullptr);
    doc.SetFileName(project.GetProjectDir() + name);
    // Pairs of elements joined by a net (the first reads an input or the
    // connector of the scheme before); the second's output stays open, as
    // the memory of the controller holds 8190 internal signals at most.
    TElement* previous = nullptr;
    for (int i = 0; i < kElements; ++i) {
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

void BM_TranslateProject(benchmark::State& state)
{
  Setup& s = setup();
  // 10,000 elements take some 120,000 bytes of element code, more than the
  // data file's 16-bit code size holds: the compiler encodes them all and
  // then refuses the file. The run is measured whole all the same.
  int refused = 0;
  for (auto _ : state) {
    s.log.TranslateProject(&s.project, 1, false);
    refused += s.log.ErrorCount != 0;
  }
  state.counters["refused"] = refused;
  state.SetItemsProcessed(state.iterations() * kSchemes * kElements);
}
BENCHMARK(BM_TranslateProject)->Unit(benchmark::kMillisecond);

void BM_CompileTenThousandElements(benchmark::State& state)
{
  Setup& s = setup();
  s.log.TranslateProject(&s.project, 1, false);  // leaves the list files of 10,000 elements
  const TranslationSteps::ListPaths lists = TranslationSteps::listPaths(s.project.GetProjectDir(), QString());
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
  const QByteArray out = ConversionLibrary::PathArgument(s.project.GetProjectDir() + QStringLiteral("bench.dat"));
  const QByteArray logPath = ConversionLibrary::PathArgument(s.project.GetProjectDir() + QStringLiteral("bench.log"));
  int refused = 0;
  for (auto _ : state)
    refused += generate(a1, a2, a3, a4, a5, out, logPath, 1, 1) != 0;
  state.counters["refused"] = refused;
  state.SetItemsProcessed(state.iterations() * kSchemes * kElements);
}
BENCHMARK(BM_CompileTenThousandElements)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
