// Load and save of a full drivers table: 20 types, 200 drivers, 2000 bits
// and 2000 connector signals.
#include "drivers/DriversInfo.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Fills a drivers table up to its limits and times saving it to a temporary file and loading it
// back. Types go in first, then drivers, then bits, so each row names one already added: driver 25
// of 20 types gets type 5, and bit 1234 is number 4 of DRV_123.
void FillFull(TDriversInfo& t)
{
  for (int i = 0; i < TDriversInfo::MaxTypes; ++i)
    t.AddType(QStringLiteral("Тип%1").arg(i), i, i == 0);
  for (int i = 0; i < TDriversInfo::MaxDrivers; ++i)
    t.AddDriver(QStringLiteral("DRV_%1").arg(i), QStringLiteral("Тип%1").arg(i % TDriversInfo::MaxTypes), i % 2,
                0x1000 + i * 16, 128, i % 16);
  for (int i = 0; i < TDriversInfo::MaxBits; ++i)
    t.AddBit(QStringLiteral("SIGNAL_%1").arg(i), QStringLiteral("DRV_%1").arg(i / 10), i % 10,
             QStringLiteral("Комментарий сигнала %1, с запятой").arg(i));
  for (int i = 0; i < TDriversInfo::MaxVarBits; ++i)
    t.AddVarBit(QStringLiteral("LINK_%1").arg(i), QStringLiteral("Связь %1").arg(i));
}

void BM_SaveFullTable(benchmark::State& state)
{
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("bittblsv.btb"));
  TDriversInfo t;
  FillFull(t);
  for (auto _ : state) {
    // Set again before each save, so every iteration starts with the flag on whatever the previous
    // save did to it.
    t.SetModified(true);
    if (!t.SaveToFile(path))
      state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveFullTable)->Unit(benchmark::kMillisecond);

void BM_LoadFullTable(benchmark::State& state)
{
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("bittblsv.btb"));
  {
    TDriversInfo t;
    FillFull(t);
    if (!t.SaveToFile(path))
      state.SkipWithError("save failed");
  }
  // A separate table from the one that wrote the file; from the second iteration on, each load
  // meets the previous load's contents.
  TDriversInfo t;
  for (auto _ : state) {
    if (!t.LoadFromFile(path))
      state.SkipWithError("load failed");
  }
  state.counters["bits"] = t.GetBitCount();
}
BENCHMARK(BM_LoadFullTable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
