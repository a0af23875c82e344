#pragma once

#include "debugger/DebugDataFormat.h"
#include "debugger/ForcedInput.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class RunTimeHost;
class SignalTables;
struct SignalAnalysisData;

// The debugger's model of the controller: loads the debug data file, holds
// the bit memory, its copy from the end of the previous cycle and the timer
// counters, and runs the element code one cycle at a time. The debugger
// window creates and owns the single instance.
//
// The loader checks the whole element code before anything runs (see
// DebugDataFormat.h for what it refuses), so the cycle reads no byte outside
// the code buffer and allocates nothing. Element state (trigger bits, timer
// running bits, state-machine states, filter offsets) lives in the code
// buffer and is reset only by a new load.
class QVAC
{
public:
  // Results of Load.
  enum LoadResult { lrLoaded = 0, lrDamaged = 1, lrNoMemory = 2, lrCannotOpen = 3, lrNoFile = 7 };

  // What FindRegion reports of a byte address.
  struct RegionHit {
    bool found = false;
    int direction = 0;  // 0 input, 1 output
    int key = -1;
    int firstByte = DebugData::kInternalFirstByte;
  };

  QVAC();
  virtual ~QVAC();
  QVAC(const QVAC&) = delete;
  QVAC& operator=(const QVAC&) = delete;

  // One controller cycle; does nothing while nothing is loaded.
  virtual void RunCycle();
  // Loads DataFileName. On any failure nothing of this or the previous load
  // stays in use and the message is kept in LoadError (and shown).
  virtual int Load();
  virtual void BeforeCycle();
  virtual void AfterCycle();

  // Loads a data file already read into memory (no missing-file check, no
  // message box): what Load does after reading the file. For tests and fuzzing.
  [[nodiscard]] int LoadBytes(QByteArrayView bytes);

  // Smallest preset of the type-3 timers, or 101; stops at a record of type 4
  // or above 22 with a message.
  int ScanProgram();
  void TimerTick();
  // count ticks at once: what count calls of TimerTick do.
  void TimerTicks(qint64 count);
  void SetBit(int byte, int bit, bool value);
  bool GetBit(int byte, int bit) const;
  bool GetPreviousBit(int byte, int bit) const;
  void SavePreviousCycle();
  void ClearMemory();
  void ResetCounters(bool cycles, bool ticks);
  // Sets the bit of every active forced input to its check mark.
  void ApplyFormulaInputs()
  {
    if (ForcedInputs.Count() != 0)
      ApplyForcedEntries();
  }

  // A run-time of its own holding this one's program as it stands now: the
  // code with its element states, the memory, its previous-cycle copy, the
  // timer counters and the counts. It has no host and no forced inputs and
  // shares the signal tables. The signal analysis works on such a copy, so
  // that the debugger's program is left as it was.
  std::unique_ptr<QVAC> CopyProgram() const;

  // Signal analysis (SignalAnalyser.h). The preparation picks the analysis
  // inputs and outputs of the loaded program: the named signals that an
  // element reads and none writes are inputs, the named signals an element
  // writes are outputs, in code order (inputs before outputs of a record);
  // then every other line of the name index by what it is: written, in an
  // input region or not. A timer reset that no named signal drives from
  // outside sets the timer cycles to that timer's preset. Only operand
  // words count (ElementOperands.h); the walk stops at a record that ends
  // the cycle. A program without a signal table has no named signal.
  void PrepareSignalAnalysis(SignalAnalysisData& analysis) const;
  // True when a line of the name index not named "_null_in_" is at the bit.
  bool IsNamedSignalAt(int byte, int bit) const;
  // The first line of the name index at the bit becomes the next analysis
  // input (output) unless it is one already.
  void MarkAnalysisInput(SignalAnalysisData& analysis, int byte, int bit) const;
  void MarkAnalysisOutput(SignalAnalysisData& analysis, int byte, int bit) const;

  // Signal table and driver regions.
  int ReadSignalTable(QByteArrayView table, int count);
  void BuildDriverTable();
  RegionHit FindRegion(int byte) const;
  QString DriverNameOf(int key, int direction) const;
  int FindDriverEntry(int key, int direction) const;

  // The texts the windows show.
  static QString TimerTicksText(qint64 ticks, qint64 cyclesSinceTick);
  // timingWindow: the timing-diagram window ends with a Cyrillic "С", the
  // debugger window with a Latin "C".
  static QString CountRunText(qint64 cycles, int intervalMs, bool timingWindow);

  QString DataFileName;              // full path of the debug data file
  ForcedInputTable ForcedInputs;     // the debugger's forced inputs
  bool SignalAnalysis = false;       // set while the signal analysis runs

  void SetHost(RunTimeHost* host) { m_host = host; }          // not owned
  void SetSignalTables(SignalTables* tables) { m_tables = tables; }  // not owned; default the program's
  SignalTables& Tables() const;

  bool IsLoaded() const { return m_loaded; }
  bool HasSignalTable() const { return m_hasSignalTable; }
  QString LoadError() const { return m_loadError; }
  // The reason of the last refusal without the heading of a damaged file,
  // which names the data file as the debugger names it, whatever was read.
  QString LoadReason() const;
  // The message of a damaged data file, naming the file given.
  static QString DamagedFileMessage(const QString& fileName, const QString& reason);
  qint64 CycleCount() const { return m_cycleCount; }
  qint64 TickCount() const { return m_tickCount; }
  qint32 TimerCounter(int index) const { return m_timers[size_t(index) % m_timers.size()]; }

  // The loaded program, for the debugger's own walks.
  int InputRegionCount() const { return m_inputRegions; }
  int OutputRegionCount() const { return m_outputRegions; }
  int ElementCount() const { return m_elementCount; }
  int TimerCount() const { return m_timerCount; }
  const std::vector<quint8>& Code() const { return m_code; }
  // The bit memory and its copy from the end of the previous cycle.
  const quint8* Memory() const { return m_memory.data(); }
  const quint8* PreviousMemory() const { return m_previous.data(); }
  // Byte offset of each element record in the code, in record order.
  const std::vector<int>& RecordStarts() const { return m_recordStarts; }
  // Byte offset just after the last element record.
  int CodeEnd() const { return m_codeEnd; }
  // The byte offset after record i.
  int RecordEnd(size_t i) const { return i + 1 < m_recordStarts.size() ? m_recordStarts[i + 1] : m_codeEnd; }

  // A description of the region table entry, as read.
  struct Region {
    qint16 key = 0;
    quint16 first = 0;
    quint16 count = 0;
  };
  const std::vector<Region>& Regions() const { return m_regions; }  // inputs, then outputs

private:
  int Fail(int result, const QString& message);
  void Release();
  void ApplyForcedEntries();

  RunTimeHost* m_host = nullptr;
  SignalTables* m_tables = nullptr;

  std::array<quint8, DebugData::kMemorySize> m_memory{};
  std::array<quint8, DebugData::kMemorySize> m_previous{};
  std::array<qint32, DebugData::kMaxTimers> m_timers{};
  bool m_loaded = false;
  QString m_loadError;

  int m_inputRegions = 0;
  int m_outputRegions = 0;
  int m_elementCount = 0;
  int m_timerCount = 0;
  bool m_hasSignalTable = false;
  std::vector<quint8> m_code;
  std::vector<Region> m_regions;
  std::vector<int> m_recordStarts;
  int m_codeEnd = 0;

  qint64 m_cycleCount = 0;
  qint64 m_tickCount = 0;
  qint64 m_cycleCountAtTick = 0;
};
