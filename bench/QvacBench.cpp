// Throughput of the simulator cycle over a generated program of every
// element type, and the load of a data file with about 60 KB of code.
#include "DebugFileBuilder.h"
#include "debugger/QVAC.h"
#include "debugger/SignalTables.h"
#include "platform/ScriptedUi.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <vector>

// Every allocation of the program is counted, so that the cycle benchmarks
// can show that a cycle allocates nothing.
namespace {
std::atomic<long long> g_allocations{0};
}

void* operator new(std::size_t size)
{
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1))
    return p;
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
  std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
  std::free(p);
}

using namespace DebugData;

namespace {

constexpr int kMaxCode = 65535;  // the header's code size is 16 bits

// Builds mixed element records into one or more data files: every type but 4
// in turn, operands spread over bytes 0-511 so that the program keeps
// changing its own inputs. A file is closed when the next record might not
// fit its 16-bit code size.
class ProgramGenerator
{
public:
  // uniform: every type in turn; otherwise a mix weighted like a control
  // program (mostly gates, triggers and timers) that still holds every type.
  explicit ProgramGenerator(unsigned seed, bool uniform = true) : m_random(seed), m_uniform(uniform) {}

  std::vector<QByteArray> build(int elements, int maxCode, int signalCount)
  {
    std::vector<QByteArray> files;
    DebugFileBuilder b = fresh();
    for (int i = 0; i < elements; ++i) {
      if (b.codeSize() > maxCode - 400) {
        files.push_back(finish(b, signalCount));
        b = fresh();
      }
      add(b, m_uniform ? kTypes[size_t(i) % std::size(kTypes)] : kWeighted[size_t(i) % std::size(kWeighted)]);
    }
    files.push_back(finish(b, signalCount));
    return files;
  }

private:
  static constexpr int kTypes[] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
  // 50 slots: 12 AND, 10 OR, 4 RS triggers, 4 timers, 2 XOR, 2 jumps and
  // one of each other type.
  static constexpr int kWeighted[] = {0, 1, 0, 2, 1, 0, 3, 1, 0, 12, 0, 1, 2, 0, 5,  1, 3, 0, 6, 16, 1, 0, 7, 2, 8,
                                      0, 1, 9, 3, 0, 10, 1, 11, 0, 13, 2, 1, 14, 0, 15, 1, 17, 18, 19, 20, 21, 22,
                                      3, 12, 16};

  DebugFileBuilder fresh()
  {
    DebugFileBuilder b;
    b.timers(kMaxTimers).inputRegion(1, 0, 256).outputRegion(2, 256, 256);
    return b;
  }

  QByteArray finish(DebugFileBuilder& b, int signalCount)
  {
    for (int i = 0; i < signalCount; ++i)
      b.signal(op(), QByteArray("signal_") + QByteArray::number(i), i % 4 == 0 ? "message" : "");
    return b.build();
  }

  quint16 op() { return makeOperand(int(m_random() % 512), int(m_random() % 8), m_random() % 4 == 0); }
  QVector<quint16> ops(int n)
  {
    QVector<quint16> v;
    for (int i = 0; i < n; ++i)
      v << op();
    return v;
  }
  quint16 word() { return quint16(m_random()); }
  QVector<quint16> words(int n)
  {
    QVector<quint16> v;
    for (int i = 0; i < n; ++i)
      v << word();
    return v;
  }

  void add(DebugFileBuilder& b, int type)
  {
    switch (type) {
    case etAnd: case etOr: case etXor: b.element(type, ops(4), ops(1)); break;
    case etTrigger: case etDTrigger: b.element(type, ops(2), ops(2)); break;
    case etTimer: b.timer(op(), op(), 1 + m_random() % 5, int(m_random() % kMaxTimers), ops(1)); break;
    case etCnt: b.element(type, ops(2), ops(4)); break;
    case etDcd: b.element(type, ops(3), ops(8)); break;
    case etDrsTrigger: b.element(type, ops(4), ops(2)); break;
    case etD8Trigger: b.element(type, ops(10), ops(8)); break;
    case etD8RsCnt: b.element(type, ops(11), ops(8)); break;
    case etCByte: b.element(type, ops(16), ops(3)); break;
    case etPredTimer: b.predTimer(op(), op(), ops(2), 1 + m_random() % 3, int(m_random() % kMaxTimers), ops(1)); break;
    case etCDec: b.element(type, ops(8) + words(2 * 8 + 1), ops(4)); break;
    case etRCnt: b.element(type, ops(3), ops(4)); break;
    case etIfGoto: b.jump(makeOperand(4000, 0), 0, 0); break;  // never taken: every element runs
    case etCDec16: b.element(type, ops(16) + words(2 * 8 + 1), ops(4)); break;
    case etCMask: b.element(type, ops(16) + QVector<quint16>{4, 4} + words(3 * 4 + 2 * 4 + 1), ops(4)); break;
    case etCDiap: b.element(type, ops(16) + words(2 * 8), ops(4)); break;
    case etCommut: b.element(type, ops(9), ops(4)); break;
    case etFsm: b.fsm(fsm()); break;
    case etFilter: b.element(type, ops(12) + QVector<quint16>{op(), 0}, ops(12)); break;
    }
  }

  DebugFileBuilder::Fsm fsm()
  {
    DebugFileBuilder::Fsm f;
    f.inputs = ops(4);
    f.outputs = ops(4);
    f.initial = {0, 0xE, 1};
    f.reset = {0xF, 0, 1};
    for (int s = 1; s <= 4; ++s)
      f.states.append({quint32(1u << (s - 1)), {{quint32(s), 0xC, s % 4 + 1}, {0x8, 0x7, 1}}});
    return f;
  }

  std::mt19937 m_random;
  bool m_uniform;
};

struct LoadedProgram {
  std::vector<std::unique_ptr<QVAC>> parts;
  SignalTables tables;
  int elements = 0;
};

void loadProgram(LoadedProgram& program, int elements, bool uniform)
{
  ProgramGenerator generator(42, uniform);
  for (const QByteArray& file : generator.build(elements, kMaxCode, 0)) {
    auto qvac = std::make_unique<QVAC>();
    qvac->SetSignalTables(&program.tables);
    if (qvac->LoadBytes(file) != QVAC::lrLoaded)
      qFatal("generated program refused: %s", qPrintable(qvac->LoadError()));
    program.elements += qvac->ElementCount();
    program.parts.push_back(std::move(qvac));
  }
}

// One cycle over 10,000 mixed elements. A data file holds at most 65535 bytes
// of code, less than 10,000 elements need, so the program is split over as
// few files as hold it and a cycle runs each of them once. Argument 1: every
// type in turn (heavy on the big table elements) or a weighted mix.
void BM_CycleMixedElements(benchmark::State& state)
{
  LoadedProgram program;
  loadProgram(program, int(state.range(0)), state.range(1) != 0);
  quint32 flip = 0;
  const long long allocationsBefore = g_allocations.load();
  for (auto _ : state) {
    for (auto& qvac : program.parts) {
      qvac->SetBit(int(flip % 256), int(flip / 256 % 8), (flip / 2048) & 1);
      qvac->RunCycle();
    }
    ++flip;
  }
  const long long allocations = g_allocations.load() - allocationsBefore;
  state.SetItemsProcessed(state.iterations() * program.elements);
  state.counters["files"] = double(program.parts.size());
  state.counters["allocations"] = double(allocations);
}
BENCHMARK(BM_CycleMixedElements)->ArgNames({"elements", "uniform"})->Args({10000, 1})->Args({10000, 0});

// The largest mixed program that fits one data file.
void BM_CycleOneFullFile(benchmark::State& state)
{
  ProgramGenerator generator(7);
  const std::vector<QByteArray> files = generator.build(100000, kMaxCode, 0);
  SignalTables tables;
  QVAC qvac;
  qvac.SetSignalTables(&tables);
  if (qvac.LoadBytes(files.front()) != QVAC::lrLoaded)
    qFatal("generated program refused");
  quint32 flip = 0;
  const long long allocationsBefore = g_allocations.load();
  for (auto _ : state) {
    qvac.SetBit(int(flip % 256), int(flip / 256 % 8), (flip / 2048) & 1);
    qvac.RunCycle();
    ++flip;
  }
  state.counters["allocations"] = double(g_allocations.load() - allocationsBefore);
  state.SetItemsProcessed(state.iterations() * qvac.ElementCount());
  state.counters["elements"] = qvac.ElementCount();
}
BENCHMARK(BM_CycleOneFullFile);

// Load of a data file with about 60 KB of element code and a signal table,
// from disk, through the checks.
void BM_LoadSixtyKilobytes(benchmark::State& state)
{
  ProgramGenerator generator(3);
  const QByteArray file = generator.build(100000, 60 * 1024, int(state.range(0))).front();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Debuqvca.dat"));
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size())
    qFatal("cannot write %s", qPrintable(path));
  out.close();
  ScriptedUi ui;
  SignalTables tables;
  QVAC qvac;
  qvac.SetSignalTables(&tables);
  qvac.DataFileName = path;
  for (auto _ : state) {
    if (qvac.Load() != QVAC::lrLoaded)
      qFatal("load refused");
  }
  state.SetBytesProcessed(state.iterations() * file.size());
  state.counters["codeBytes"] = double(qvac.Code().size());
  state.counters["elements"] = qvac.ElementCount();
}
BENCHMARK(BM_LoadSixtyKilobytes)->Arg(0)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
