#pragma once

#include "debugger/DebugDataFormat.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// Builds debug data files byte by byte from the documented layout, for the
// run-time's tests, fuzz seeds and benchmarks.
class DebugFileBuilder
{
public:
  struct FsmPattern {
    quint32 value = 0;  // bit k: input k
    quint32 mask = 0;   // bit k set: input k is not looked at
    int target = 0;
  };
  struct FsmState {
    quint32 outputs = 0;  // bit j: output j
    QVector<FsmPattern> transitions;
  };
  struct Fsm {
    QVector<quint16> inputs;
    QVector<quint16> outputs;
    FsmPattern initial;
    FsmPattern reset;  // target 0: no reset transition
    QVector<FsmState> states;
    int state = 0;  // the start state kept in the flags word
  };

  DebugFileBuilder& inputRegion(qint16 key, quint16 first, quint16 count);
  DebugFileBuilder& outputRegion(qint16 key, quint16 first, quint16 count);
  DebugFileBuilder& timers(int count);

  // A record of type with nIn = inputs.size() and nOut = outputs.size().
  DebugFileBuilder& element(int type, const QVector<quint16>& inputs, const QVector<quint16>& outputs,
                            int state = 0);
  // A record with explicit header counts (for damaged layouts).
  DebugFileBuilder& record(int type, int nIn, int nOut, const QVector<quint16>& body);
  DebugFileBuilder& timer(quint16 start, quint16 reset, quint32 preset, int index,
                          const QVector<quint16>& outputs);
  DebugFileBuilder& predTimer(quint16 start, quint16 reset, const QVector<quint16>& factors, quint32 preset,
                              int index, const QVector<quint16>& outputs);
  DebugFileBuilder& jump(quint16 condition, int byteSkip, int elementSkip);
  DebugFileBuilder& fsm(const Fsm& fsm);
  DebugFileBuilder& rawCode(const QByteArray& bytes, int records);

  // A signal-table entry (the table is written when at least one is given).
  DebugFileBuilder& signal(quint16 operand, const QByteArray& name, const QByteArray& comment = {});
  // How many of the last entry's two trailing bytes the file keeps (0-2).
  DebugFileBuilder& lastEntryTrailer(int bytes);
  DebugFileBuilder& signalTableFlag(bool on);
  // Overrides of the header's counts, written as given.
  DebugFileBuilder& headerCodeSize(int size);
  DebugFileBuilder& headerElementCount(int count);

  QByteArray build() const;
  int codeSize() const { return int(m_code.size()); }
  int recordCount() const { return m_records; }
  // The size in bytes of the record at index, as built.
  int recordSize(int index) const { return m_recordSizes.value(index); }

private:
  void word(quint16 w);
  void beginRecord();
  void endRecord();

  QVector<QVector<quint16>> m_regions[2];
  int m_timers = 0;
  QByteArray m_code;
  int m_records = 0;
  int m_recordStart = 0;
  QVector<int> m_recordSizes;
  QVector<QByteArray> m_entries;  // without their two trailing bytes
  int m_lastTrailer = 1;
  int m_tableFlag = -1;
  int m_codeSizeOverride = -1;
  int m_countOverride = -1;
};
