#include "debugger/QVAC.h"

#include "debugger/QVACEval.h"
#include "debugger/RunTimeHost.h"

using namespace DebugData;
using QvacEval::Machine;

namespace {

bool triggerSet(quint16 flags)
{
  return (flags >> 8) != 0;
}

// Setting a trigger ORs bit 15 into its flags; clearing zeroes the high byte.
void setTrigger(Machine& m, int pos, bool set)
{
  m.code[pos + 1] = set ? quint8(m.code[pos + 1] | 0x80) : quint8(0);
}

// Ripple carry over the outputs; once the carry is spent the remaining
// outputs would only be rewritten with their own values.
void addOne(Machine& m, int pos, int count)
{
  for (int j = 0; j < count; ++j) {
    const quint16 op = m.word(pos + 2 * j);
    const bool v = m.read(op);
    m.write(op, !v);
    if (!v)
      return;
  }
}

void subtractOne(Machine& m, int pos, int count)
{
  for (int j = 0; j < count; ++j) {
    const quint16 op = m.word(pos + 2 * j);
    const bool v = m.read(op);
    m.write(op, !v);
    if (v)
      return;
  }
}

// The timers (types 3 and 13): start and reset are the record's first two
// words; factor multiplies the preset when the timer starts.
int evalTimer(Machine& m, int pos, int nOut, quint32 factor, int timerWordPos)
{
  const int outPos = timerWordPos + 4;
  const quint32 timerWord = m.dword(timerWordPos);
  const bool reset = m.readAt(pos + 8);
  qint32& counter = m.timers[(timerWord >> kTimerIndexShift) & kTimerIndexMask];
  bool out;
  if (timerWord & kTimerRunning) {
    out = !(counter <= 0 || reset);
    if (!out)
      m.setDword(timerWordPos, timerWord & ~kTimerRunning);
  } else {
    out = m.edgeAt(pos + 6) && !reset;
    if (out) {
      m.setDword(timerWordPos, timerWord | kTimerRunning);
      counter = qint32((timerWord & kTimerPresetMask) * factor);  // the product taken in 32 bits
    }
  }
  m.writeAll(outPos, nOut, out);
  return outPos + 2 * nOut;
}

// Evaluates the record at pos; returns the read position after it (after a
// taken jump, the landing record, with index moved on), or -1 at a record
// that ends the cycle.
int evalElement(Machine& m, int pos, int& index)
{
  const quint16 flags = m.word(pos);
  const int type = flags & 0xFF;
  const int nIn = m.word(pos + 2);
  const int nOut = m.word(pos + 4);
  const int in = pos + kRecordHeaderBytes;
  const int out = in + 2 * nIn;
  const int end = out + 2 * nOut;

  switch (type) {
  case etAnd: {
    int count = 0;
    for (int i = 0; i < nIn; ++i)
      count += m.readAt(in + 2 * i);
    m.writeAll(out, nOut, count == nIn);
    return end;
  }
  case etOr: {
    bool any = false;
    for (int i = 0; i < nIn && !any; ++i)
      any = m.readAt(in + 2 * i);
    m.writeAll(out, nOut, any);
    return end;
  }
  case etXor: {
    int count = 0;
    for (int i = 0; i < nIn && count < 2; ++i)
      count += m.readAt(in + 2 * i);
    m.writeAll(out, nOut, count == 1);
    return end;
  }
  case etTrigger: {  // S, R
    bool state = triggerSet(flags);
    if (m.readAt(in + 2)) {
      state = false;
      setTrigger(m, pos, false);
    } else if (m.readAt(in)) {
      state = true;
      setTrigger(m, pos, true);
    }
    m.writeAll(out, nOut, state);
    return end;
  }
  case etTimer:
    return evalTimer(m, pos, nOut, 1, pos + 2 * kTimerWordOffsetWords);
  case etDTrigger: {  // D, C
    bool state = triggerSet(flags);
    if (m.edgeAt(in + 2)) {
      state = m.readAt(in);
      setTrigger(m, pos, state);
    }
    m.writeAll(out, nOut, state);
    return end;
  }
  case etCnt:  // count, reset
    if (m.readAt(in + 2))
      m.writeAll(out, nOut, false);
    else if (m.edgeAt(in))
      addOne(m, out, nOut);
    return end;
  case etDcd: {
    // Inputs from bit 32 on make the number larger than any output index.
    bool beyond = false;
    for (int i = 32; i < nIn && !beyond; ++i)
      beyond = m.readAt(in + 2 * i);
    const quint32 value = m.number(in, nIn);
    for (int j = 0; j < nOut; ++j)
      m.write(m.word(out + 2 * j), !beyond && quint32(j) == value);
    return end;
  }
  case etDrsTrigger: {  // S, D, C, R
    const bool e = m.edgeAt(in + 4);
    const bool d = m.readAt(in + 2);
    bool state = triggerSet(flags);
    if ((e && !d) || m.readAt(in + 6)) {
      state = false;
      setTrigger(m, pos, false);
    } else if ((e && d) || m.readAt(in)) {
      state = true;
      setTrigger(m, pos, true);
    }
    m.writeAll(out, nOut, state);
    return end;
  }
  case etD8Trigger:  // d0-d7, C, R
    if (m.readAt(in + 18)) {
      m.writeAll(out, nOut, false);
    } else if (m.edgeAt(in + 16)) {
      m.writeNumber(out, nOut, m.number(in, 8));
    } else {
      for (int j = 0; j < nOut; ++j) {
        const quint16 op = m.word(out + 2 * j);
        m.write(op, m.readPrevious(op));
      }
    }
    return end;
  case etD8RsCnt:  // d0-d7, load, reset, count
    if (m.readAt(in + 18))
      m.writeAll(out, nOut, false);
    else if (m.edgeAt(in + 16))
      m.writeNumber(out, nOut, m.number(in, 8));
    else if (m.edgeAt(in + 20))
      addOne(m, out, nOut);
    return end;
  case etCByte: {
    const quint32 a = m.number(in, 8);
    const quint32 b = m.number(in + 16, 8);
    m.write(m.word(out), a > b);
    m.write(m.word(out + 2), a == b);
    m.write(m.word(out + 4), a < b);
    return end;
  }
  case etPredTimer: {  // start, reset, f0..f(k-1), timer word
    const int k = nIn - 4;
    return evalTimer(m, pos, nOut, m.number(in + 4, k), in + 4 + 2 * k);
  }
  case etCDec:
    return QvacEval::evalCDec(m, pos, nIn, nOut, 8);
  case etRCnt: {  // count, reset, up
    const bool up = m.readAt(in + 4);
    if (m.readAt(in + 2))
      m.writeAll(out, nOut, !up);
    else if (m.edgeAt(in))
      up ? addOne(m, out, nOut) : subtractOne(m, out, nOut);
    return end;
  }
  case etIfGoto:
    if (m.readAt(pos + 2 * kJumpCondition)) {
      index += m.word(pos + 2 * kJumpElementSkip);
      return pos + 2 * kJumpRecordWords + m.word(pos + 2 * kJumpByteSkip);
    }
    return pos + 2 * kJumpRecordWords;
  case etCDec16:
    return QvacEval::evalCDec(m, pos, nIn, nOut, 16);
  case etCMask:
    return QvacEval::evalCMask(m, pos, nIn, nOut);
  case etCDiap:
    return QvacEval::evalCDiap(m, pos, nIn, nOut);
  case etCommut:
    return QvacEval::evalCommut(m, pos, nIn, nOut);
  case etFsm:
    return QvacEval::evalFsm(m, pos, nIn, nOut);
  case etFilter:
    return QvacEval::evalFilter(m, pos, nIn, nOut);
  default:
    return -1;  // type 4 ("delay") and unknown types end the cycle
  }
}

}  // namespace

void QVAC::RunCycle()
{
  if (!m_loaded)
    return;
  ++m_cycleCount;
  if (m_host)
    m_host->showCycleCount(m_cycleCount);
  BeforeCycle();
  Machine machine{m_code.data(), m_memory.data(), m_previous.data(), m_timers.data()};
  // The cycle never changes the forced-input table, so whether there is a
  // pass to make after each element is decided once.
  const bool forced = ForcedInputs.Count() != 0;
  const int count = m_elementCount;
  int pos = 0;
  for (int index = 0; index < count; ++index) {
    pos = evalElement(machine, pos, index);
    if (pos < 0)
      return;  // type 4 or above 22: the cycle ends here, without its closing steps
    if (forced)
      ApplyForcedEntries();
  }
  SavePreviousCycle();
  AfterCycle();
}
