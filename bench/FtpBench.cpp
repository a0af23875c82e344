// The FTP client against the test server on the loopback: the upload of a
// data file as the CNC gets it (connect, login, store, rename, quit), and
// the throughput of a large file up and down.
#include "FtpTestServer.h"
#include "platform/FtpClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr qint64 kDataFile = 70 * 1024;
constexpr qint64 kLarge = 50LL * 1024 * 1024;

// One server for the whole run, serving a folder of its own.
struct Site {
  // Declared before the server, so it is destroyed after it: the folder is deleted only once the
  // server object is gone.
  QTemporaryDir dir;
  testsupport::FtpTestServer server;
  bool up = false;
  QString error;

  // A failure here does not end the run: up stays false, error keeps the reason, and each
  // benchmark checks up first and reports itself as skipped.
  Site()
  {
    const QString reason = testsupport::FtpTestServer::unavailableReason();
    if (!reason.isEmpty()) {
      error = reason;
      return;
    }
    // The data file is stored into /home/, so that folder has to exist under the served root;
    // mkpath creates both levels.
    QDir().mkpath(dir.filePath(QStringLiteral("root/home")));
    testsupport::FtpTestServer::Options options;
    options.root = dir.filePath(QStringLiteral("root"));
    options.accounts = QStringList{QStringLiteral("root::")};
    up = server.start(options);
    if (!up)
      error = server.error();
  }

  // Creates the file on first use and returns the existing one after that, without comparing
  // sizes, so a name must always come with the same size. Returns an empty string if the file
  // cannot be opened.
  QString local(const QString& name, qint64 size)
  {
    const QString path = dir.filePath(name);
    if (QFile::exists(path))
      return path;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
      return QString();
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    // The values wrap to a byte: 7, 138, then 269 - 256 = 13. As 131 is odd, all 256 values occur
    // before the pattern repeats.
    for (qsizetype i = 0; i < block.size(); ++i)
      block[i] = char(i * 131 + 7);
    // The last write is cut to what is left: 70 KB goes out as one write of 71680 bytes, 50 MB as
    // 50 full blocks.
    for (qint64 left = size; left > 0; left -= block.size())
      file.write(block.constData(), qMin<qint64>(left, block.size()));
    return path;
  }

  void aim(FtpClient& client) const
  {
    client.setHost(QStringLiteral("127.0.0.1"), server.port());
    client.setUser(QStringLiteral("root"));
    client.setPassword(QString());
  }
};

// Set only while the benchmarks run; site() dereferences it unchecked, so it must not be called
// outside that time.
Site* g_site = nullptr;  // lives in main(), with the application

Site& site()
{
  return *g_site;
}

void BM_UploadDataFile(benchmark::State& state)
{
  Site& s = site();
  if (!s.up) {
    state.SkipWithError(s.error.toStdString().c_str());
    return;
  }
  const QString local = s.local(QStringLiteral("qvca.dat"), kDataFile);
  for (auto _ : state) {
    // A new client in each iteration puts the whole session, login included, into the measured
    // time.
    FtpClient client;
    s.aim(client);
    if (!client.connectToHost() || !client.store(local, QStringLiteral("/home/"), QStringLiteral("qvca.dat"))) {
      state.SkipWithError(client.errorString().toStdString().c_str());
      break;
    }
    client.disconnect();
  }
  state.SetBytesProcessed(state.iterations() * kDataFile);
}
// Wall time is used because a transfer is largely waiting, which the CPU time of this thread would
// not show.
BENCHMARK(BM_UploadDataFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->MinTime(1.0);

void BM_Upload50MB(benchmark::State& state)
{
  Site& s = site();
  if (!s.up) {
    state.SkipWithError(s.error.toStdString().c_str());
    return;
  }
  const QString local = s.local(QStringLiteral("large.bin"), kLarge);
  // One client serves the whole loop, so unlike the data file upload no connect or disconnect is
  // called per iteration.
  FtpClient client;
  s.aim(client);
  for (auto _ : state) {
    if (!client.store(local, QStringLiteral("/"), QStringLiteral("large.bin"))) {
      state.SkipWithError(client.errorString().toStdString().c_str());
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * kLarge);
}
BENCHMARK(BM_Upload50MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);

void BM_Download50MB(benchmark::State& state)
{
  Site& s = site();
  if (!s.up) {
    state.SkipWithError(s.error.toStdString().c_str());
    return;
  }
  const QString local = s.local(QStringLiteral("large.bin"), kLarge);
  // QFile::copy does not overwrite, and a copy may remain from the upload benchmark or an earlier
  // repetition.
  QFile::remove(s.dir.filePath(QStringLiteral("root/large.bin")));
  if (!QFile::copy(local, s.dir.filePath(QStringLiteral("root/large.bin")))) {
    state.SkipWithError("cannot put the file on the server");
    return;
  }
  FtpClient client;
  s.aim(client);
  const QString target = s.dir.filePath(QStringLiteral("down.bin"));
  for (auto _ : state) {
    if (!client.retrieve(QStringLiteral("/"), QStringLiteral("large.bin"), target)) {
      state.SkipWithError(client.errorString().toStdString().c_str());
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * kLarge);
}
BENCHMARK(BM_Download50MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);

}  // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  {
    // The inner block destroys the site while the application object still exists.
    Site s;
    g_site = &s;
    benchmark::RunSpecifiedBenchmarks();
    g_site = nullptr;
  }
  benchmark::Shutdown();
  return 0;
}
