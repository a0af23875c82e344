#include "debugger/QVAC.h"

#include "debugger/RunTimeHost.h"

using namespace DebugData;

// Every record the cycle reaches was checked by the loader against its
// type's layout, so the evaluations below read their words without bounds
// checks; operands address bytes 0-4095 of the 8192-byte memory by
// construction.

void QVAC::RunCycle()
{
  if (!m_loaded)
    return;
  ++m_cycleCount;
  if (m_host)
    m_host->showCycleCount(m_cycleCount);
  BeforeCycle();
  int pos = 0;
  for (int index = 0; index < m_elementCount; ++index) {
    pos = EvalElement(pos, index);
    if (pos < 0)
      return;  // type 4 or above 22: the cycle ends here, without its closing steps
    ApplyFormulaInputs();
  }
  SavePreviousCycle();
  AfterCycle();
}

void QVAC::SetDword(int pos, quint32 v)
{
  m_code[size_t(pos)] = quint8(v);
  m_code[size_t(pos) + 1] = quint8(v >> 8);
  m_code[size_t(pos) + 2] = quint8(v >> 16);
  m_code[size_t(pos) + 3] = quint8(v >> 24);
}

quint32 QVAC::Number(int pos, int count) const
{
  quint32 value = 0;
  const int bits = qMin(count, 32);
  for (int i = 0; i < bits; ++i)
    value |= quint32(ReadAt(pos + 2 * i)) << i;
  return value;
}

quint32 QVAC::PreviousNumber(int pos, int count) const
{
  quint32 value = 0;
  const int bits = qMin(count, 32);
  for (int i = 0; i < bits; ++i)
    value |= quint32(ReadPrevious(Word(pos + 2 * i))) << i;
  return value;
}

void QVAC::WriteAll(int pos, int count, bool v)
{
  for (int j = 0; j < count; ++j)
    Write(Word(pos + 2 * j), v);
}

void QVAC::WriteNumber(int pos, int count, quint32 value)
{
  for (int j = 0; j < count; ++j)
    Write(Word(pos + 2 * j), j < 32 && ((value >> j) & 1));
}

void QVAC::AddOne(int pos, int count)
{
  // Ripple carry over the outputs; once the carry is spent the remaining
  // outputs would only be rewritten with their own values.
  for (int j = 0; j < count; ++j) {
    const quint16 op = Word(pos + 2 * j);
    const bool v = Read(op);
    Write(op, !v);
    if (!v)
      return;
  }
}

void QVAC::SubtractOne(int pos, int count)
{
  for (int j = 0; j < count; ++j) {
    const quint16 op = Word(pos + 2 * j);
    const bool v = Read(op);
    Write(op, !v);
    if (v)
      return;
  }
}

// The timers (types 3 and 13). factor multiplies the preset when started.
int QVAC::EvalTimer(int pos, int nOut, quint32 factor, int timerWordPos)
{
  const int outPos = timerWordPos + 4;
  const quint32 timerWord = Dword(timerWordPos);
  const bool reset = ReadAt(pos + 8);
  qint32& counter = m_timers[(timerWord >> kTimerIndexShift) & kTimerIndexMask];
  bool out;
  if (timerWord & kTimerRunning) {
    out = !(counter <= 0 || reset);
    if (!out)
      SetDword(timerWordPos, timerWord & ~kTimerRunning);
  } else {
    out = Edge(Word(pos + 6)) && !reset;
    if (out) {
      SetDword(timerWordPos, timerWord | kTimerRunning);
      counter = qint32((timerWord & kTimerPresetMask) * factor);
    }
  }
  WriteAll(outPos, nOut, out);
  return outPos + 2 * nOut;
}

// The counters (types 6, 10, 15).
int QVAC::EvalCounter(int pos, int nIn, int nOut)
{
  const int in = pos + kRecordHeaderBytes;
  const int out = in + 2 * nIn;
  const int type = m_code[size_t(pos)];
  if (type == etCnt) {
    if (ReadAt(in + 2))
      WriteAll(out, nOut, false);
    else if (Edge(Word(in)))
      AddOne(out, nOut);
  } else if (type == etD8RsCnt) {
    if (ReadAt(in + 18))
      WriteAll(out, nOut, false);
    else if (Edge(Word(in + 16)))
      WriteNumber(out, nOut, Number(in, 8));
    else if (Edge(Word(in + 20)))
      AddOne(out, nOut);
  } else {  // etRCnt: count, reset, up
    const bool up = ReadAt(in + 4);
    if (ReadAt(in + 2))
      WriteAll(out, nOut, !up);
    else if (Edge(Word(in))) {
      if (up)
        AddOne(out, nOut);
      else
        SubtractOne(out, nOut);
    }
  }
  return out + 2 * nOut;
}

namespace {

inline bool triggerSet(quint16 flags) { return (flags >> 8) != 0; }

}  // namespace

// Evaluates the record at pos; returns the read position after it (after a
// taken jump, the landing record), or -1 at a record that ends the cycle.
int QVAC::EvalElement(int pos, int& index)
{
  const quint16 flags = Word(pos);
  const int type = flags & 0xFF;
  const int nIn = Word(pos + 2);
  const int nOut = Word(pos + 4);
  const int in = pos + kRecordHeaderBytes;
  const int out = in + 2 * nIn;
  const int end = out + 2 * nOut;
  auto setState = [&](bool set) {
    m_code[size_t(pos) + 1] = set ? quint8(m_code[size_t(pos) + 1] | 0x80) : quint8(0);
  };

  switch (type) {
  case etAnd: {
    int count = 0;
    for (int i = 0; i < nIn; ++i)
      count += ReadAt(in + 2 * i);
    WriteAll(out, nOut, count == nIn);
    return end;
  }
  case etOr: {
    bool any = false;
    for (int i = 0; i < nIn && !any; ++i)
      any = ReadAt(in + 2 * i);
    WriteAll(out, nOut, any);
    return end;
  }
  case etXor: {
    int count = 0;
    for (int i = 0; i < nIn && count < 2; ++i)
      count += ReadAt(in + 2 * i);
    WriteAll(out, nOut, count == 1);
    return end;
  }
  case etTrigger: {  // S, R
    bool state = triggerSet(flags);
    if (ReadAt(in + 2)) {
      state = false;
      setState(false);
    } else if (ReadAt(in)) {
      state = true;
      setState(true);
    }
    WriteAll(out, nOut, state);
    return end;
  }
  case etTimer:
    return EvalTimer(pos, nOut, 1, pos + 2 * kTimerWordOffsetWords);
  case etDTrigger: {
    bool state = triggerSet(flags);
    if (Edge(Word(in + 2))) {
      state = ReadAt(in);
      setState(state);
    }
    WriteAll(out, nOut, state);
    return end;
  }
  case etCnt:
  case etD8RsCnt:
  case etRCnt:
    return EvalCounter(pos, nIn, nOut);
  case etDcd: {
    // Inputs from bit 32 on make the number larger than any output index.
    bool beyond = false;
    for (int i = 32; i < nIn && !beyond; ++i)
      beyond = ReadAt(in + 2 * i);
    const quint32 value = Number(in, nIn);
    for (int j = 0; j < nOut; ++j)
      Write(Word(out + 2 * j), !beyond && quint32(j) == value);
    return end;
  }
  case etDrsTrigger: {  // S, D, C, R
    const bool e = Edge(Word(in + 4));
    const bool d = ReadAt(in + 2);
    bool state = triggerSet(flags);
    if ((e && !d) || ReadAt(in + 6)) {
      state = false;
      setState(false);
    } else if ((e && d) || ReadAt(in)) {
      state = true;
      setState(true);
    }
    WriteAll(out, nOut, state);
    return end;
  }
  case etD8Trigger: {  // d0-d7, C, R
    if (ReadAt(in + 18)) {
      WriteAll(out, nOut, false);
    } else if (Edge(Word(in + 16))) {
      WriteNumber(out, nOut, Number(in, 8));
    } else {
      for (int j = 0; j < nOut; ++j) {
        const quint16 op = Word(out + 2 * j);
        Write(op, ReadPrevious(op));
      }
    }
    return end;
  }
  case etCByte: {
    const quint32 a = Number(in, 8);
    const quint32 b = Number(in + 16, 8);
    Write(Word(out), a > b);
    Write(Word(out + 2), a == b);
    Write(Word(out + 4), a < b);
    return end;
  }
  case etPredTimer: {
    const int k = nIn - 4;
    return EvalTimer(pos, nOut, Number(in + 4, k), in + 4 + 2 * k);
  }
  case etCDec:
    EvalCDec(pos, nIn, nOut, 8);
    return end;
  case etIfGoto:
    if (ReadAt(pos + 2 * kJumpCondition)) {
      index += Word(pos + 2 * kJumpElementSkip);
      return pos + 2 * kJumpRecordWords + Word(pos + 2 * kJumpByteSkip);
    }
    return pos + 2 * kJumpRecordWords;
  case etCDec16:
    EvalCDec(pos, nIn, nOut, 16);
    return end;
  case etCMask:
    EvalCMask(pos, nIn, nOut);
    return end;
  case etCDiap:
    EvalCDiap(pos, nIn, nOut);
    return end;
  case etCommut:
    EvalCommut(pos, nIn, nOut);
    return end;
  case etFsm:
    return EvalFsm(pos, nIn, nOut);
  case etFilter:
    EvalFilter(pos, nIn, nOut);
    return end;
  default:
    return -1;  // type 4 ("delay") and unknown types end the cycle
  }
}
