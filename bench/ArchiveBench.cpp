// The project archives: packing the sources of a 200-scheme project (about
// 4 MB) with the archiver, writing the packed data file from a 64 KB data
// file and a 50 MB archive, and unpacking a packed data file of 200 schemes
// end to end (trailer, listing, vetting, extraction, checks, moves).
#include "app/Project.h"
#include "app/ProjectArchive.h"
#include "app/ProjectUnpacker.h"
#include "model/Driver.h"
#include "model/RecordFormat.h"
#include "platform/Archiver.h"
#include "scheme/SchemeKinds.h"
#include "translator/PackedDataFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Times three steps in the life of a project archive: packing the sources, writing the packed data
// file and unpacking it again. Packing and unpacking each build a BenchProject, a throwaway
// project on disk, and unpacking makes its packed file before the loop with the calls the other
// two time. The writing benchmark needs no project and works on two generated files. A failed step
// marks the run as skipped and returns, so no figure comes from a half-done job.
constexpr int kSchemes = 200;

QString archiver()
{
  return Archiver::locate(QStringLiteral("7za.exe"));
}

// The project's drivers table as the project sees it: only its file name
// matters here, and the project names it.
class NoMasterTable final : public ProjectDriversTable
{
public:
  QString GetFileName() const override { return QString(); }
  void SetFileName(const QString&) override {}
  bool LoadFromFile(const QString&) override { return true; }
  bool SaveToFile(const QString&) override { return true; }
  void Clear() override {}
  void RefreshGrids() override {}
};

// 200 copies of the sample's schemes (16 to 21 KB each), a project file and
// a drivers table.
struct BenchProject {
  // Declared first so that it is destroyed last: the project and the directory go before the table
  // does.
  NoMasterTable table;
  QTemporaryDir dir;
  TProject project;

  BenchProject()
  {
    SetProjectDriversTable(&table);
    SchemeKinds::Install(RecordFormat::KindDriver,
                         [](Entitys::TEntityOwner* o) -> Entitys::TEntity* { return new Entitys::TDriver(o); });
    SchemeKinds::Install(RecordFormat::KindVarDriver,
                         [](Entitys::TEntityOwner* o) -> Entitys::TEntity* { return new Entitys::TVarDriver(o); });
    const QDir sample(QStringLiteral(VELKATOR_SAMPLE_DIR));
    const QStringList schemes = sample.entryList({QStringLiteral("*.qvs")}, QDir::Files);
    for (int i = 0; i < kSchemes; ++i) {
      const QString name = QStringLiteral("схема %1.qvs").arg(i, 3, 10, QChar(u'0'));
      // The sample folder must hold at least one .qvs file, as their count is the divisor. With
      // three schemes, copy 4 is taken from index 1.
      QFile::copy(sample.filePath(schemes[i % schemes.size()]), dir.filePath(name));
      project.Files << dir.filePath(name);
    }
    QFile::copy(sample.filePath(QStringLiteral("sample.btb")), dir.filePath(QStringLiteral("sample.btb")));
    QFile::copy(sample.filePath(QStringLiteral("sample.qvp")), dir.filePath(QStringLiteral("sample.qvp")));
    project.FileName = dir.filePath(QStringLiteral("sample.qvp"));
    project.BitTable = QStringLiteral("sample.btb");
    project.Name = QStringLiteral("Станок");
  }
  // The registered pointer refers to a member, so it is withdrawn before the members are
  // destroyed.
  ~BenchProject() { SetProjectDriversTable(nullptr); }
};

void BM_PackSources200Schemes(benchmark::State& state)
{
  BenchProject bench;
  const Archiver packer(archiver());
  const QString archive = ProjectArchive::SourcesArchivePath(bench.project, bench.project.Name);
  qint64 bytes = 0;
  for (auto _ : state) {
    // Collecting and the name check are timed along with the packing; the check comes first
    // because it works on the list that is then packed.
    ProjectArchive::Sources sources = ProjectArchive::CollectSources(bench.project);
    const QString clash = ProjectArchive::DropRepeatsAndCheckNames(sources.files);
    const Archiver::Outcome outcome = packer.pack(archive, sources.files, bench.dir.path());
    if (!clash.isEmpty() || !outcome.ok) {
      state.SkipWithError("packing failed");
      return;
    }
    // Zero means not yet summed, so the sizes are read in the first iteration only.
    if (bytes == 0) {
      for (const QString& file : sources.files)
        bytes += QFileInfo(file).size();
    }
  }
  state.counters["source_bytes"] = double(bytes);
}
BENCHMARK(BM_PackSources200Schemes)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_WritePackedDataFile(benchmark::State& state)
{
  QTemporaryDir dir;
  QByteArray data(64 * 1024, Qt::Uninitialized);
  QByteArray archive(50 * 1024 * 1024, Qt::Uninitialized);
  for (char& c : data)
    c = char(QRandomGenerator::global()->generate());
  // One write in every 4096 bytes touches each 4 KB stretch of the buffer without filling it:
  // 12,800 writes for 50 MB.
  for (qsizetype i = 0; i < archive.size(); i += 4096)
    archive[i] = char(i);
  QFile d(dir.filePath(QStringLiteral("qvca.dat")));
  QFile a(dir.filePath(QStringLiteral("sources.zip")));
  if (!d.open(QIODevice::WriteOnly) || d.write(data) != data.size() || !a.open(QIODevice::WriteOnly) ||
      a.write(archive) != archive.size()) {
    state.SkipWithError("no input files");
    return;
  }
  // Closing flushes what QFile still buffers; PackedDataFile::write gets only the file names, so
  // the bytes must have left the buffers by then.
  d.close();
  a.close();
  for (auto _ : state) {
    if (!PackedDataFile::write(dir.filePath(QStringLiteral("qvcaarc.dat")), d.fileName(), a.fileName())) {
      state.SkipWithError("write failed");
      return;
    }
  }
  // One iteration counts 65,536 + 52,428,800 = 52,494,336 input bytes.
  state.SetBytesProcessed(state.iterations() * (data.size() + archive.size()));
}
BENCHMARK(BM_WritePackedDataFile)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_Unpack200Schemes(benchmark::State& state)
{
  BenchProject bench;
  const Archiver packer(archiver());
  ProjectArchive::Sources sources = ProjectArchive::CollectSources(bench.project);
  const QString archive = ProjectArchive::SourcesArchivePath(bench.project, bench.project.Name);
  const QString data = bench.dir.filePath(QStringLiteral("qvca.dat"));
  QFile dataFile(data);
  if (!dataFile.open(QIODevice::WriteOnly) || dataFile.write(QByteArray(64 * 1024, 'd')) != 64 * 1024) {
    state.SkipWithError("no data file");
    return;
  }
  dataFile.close();
  const QString packed = bench.dir.filePath(QStringLiteral("qvcaarc.dat"));
  // The order matters: the archive has to be packed before it can go into the packed file, and a
  // failed pack skips the write.
  if (!packer.pack(archive, sources.files, bench.dir.path()).ok || !PackedDataFile::write(packed, data, archive)) {
    state.SkipWithError("no packed file");
    return;
  }
  QTemporaryDir targets;
  int round = 0;
  for (auto _ : state) {
    // Each iteration unpacks into a new folder (0, 1, 2 and so on); making it is kept out of the
    // time.
    state.PauseTiming();
    const QString target = targets.filePath(QString::number(round++));
    QDir().mkpath(target);
    state.ResumeTiming();
    ProjectUnpacker unpacker(packer);
    if (unpacker.Unpack(packed, target, {}) != ProjectUnpacker::Result::Unpacked) {
      state.SkipWithError("unpacking failed");
      return;
    }
    // Removing the tree untimed keeps the disk from holding 200 schemes for every iteration.
    state.PauseTiming();
    QDir(target).removeRecursively();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Unpack200Schemes)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
