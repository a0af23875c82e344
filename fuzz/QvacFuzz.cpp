// Feeds arbitrary bytes to the run-time as a debug data file: it must refuse
// it or load it, and a loaded program must run a few cycles with ticks and
// forced inputs without reading outside its buffers, and go through the
// preparation of the signal analysis, a bounded truth table and a bounded
// analysis.
#include "debugger/QVAC.h"
#include "debugger/SignalAnalyser.h"
#include "debugger/SignalTables.h"
#include "platform/ScriptedUi.h"

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr qint64 kCyclesPerRun = 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  ScriptedUi ui;
  SignalTables tables;
  QVAC qvac;
  qvac.SetSignalTables(&tables);
  if (qvac.LoadBytes(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size))) != QVAC::lrLoaded)
    return 0;
  // Inputs from the tail of the data, so that the fuzzer steers the branches.
  for (size_t i = 0; i < size && i < 64; ++i) {
    const uint8_t byte = data[size - 1 - i];
    for (int bit = 0; bit < 8; ++bit)
      qvac.SetBit(int(i), bit, (byte >> bit) & 1);
  }
  {
    // On the program as loaded, as the CASE export and "Проверить схему"
    // find it. One analyser serves both: its preparation costs more than
    // either run under the sanitizers. The truth table comes first, from the
    // state as loaded; the analysis clears the memory before it walks. Each
    // stops after about a thousand cycles (or combinations of a program of
    // plain gates): past that they only repeat the same steps.
    SignalAnalyser analyser(qvac);
    analyser.Prepare();
    (void)analyser.EstimatedWork();
    (void)analyser.EstimatedTruthTableWork();
    analyser.SetCycleLimit(kCyclesPerRun);
    std::vector<quint32> table;
    (void)analyser.BuildTruthTable(table);
    analyser.SetCycleLimit(kCyclesPerRun);
    (void)analyser.AnalyseSignals();
    (void)analyser.InputNames();
    (void)analyser.OutputNames();
    (void)analyser.ConstantLines();
  }
  qvac.ForcedInputs.Append(0, 1, 0);
  qvac.ForcedInputs.SetItemChecked(0, true);
  qvac.ScanProgram();
  for (int cycle = 0; cycle < 4; ++cycle) {
    qvac.RunCycle();
    qvac.TimerTick();
    qvac.SetBit(cycle, cycle, true);
  }
  for (const SignalsStr& signal : tables.Signals)
    (void)qvac.FindRegion(signal.Byte);
  return 0;
}
