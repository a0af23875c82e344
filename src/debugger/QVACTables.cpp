/*
 * Evaluates the element records that carry tables. Each function packs its input operands into a
 * number or bit group, looks that up in the record, writes the result to the output operands and
 * returns the position behind the record. Except in the state machine, nIn counts the table words
 * as well as the inputs, so the outputs start at in + 2 * nIn. The state machine and the filter
 * also write to the code, where they keep their state from one cycle to the next.
 */
#include "debugger/QVACEval.h"

using namespace DebugData;

namespace QvacEval {

// The element types whose records carry tables: CASE tables, the range
// table, the commutator, the state machine and the filter. As in the cycle,
// the loader has checked every count against its record.

int evalCDec(Machine& m, int pos, int nIn, int nOut, int inputs)
{
  const int in = pos + kRecordHeaderBytes;
  const quint32 v = m.number(in, inputs);
  // The words behind the inputs are key and value pairs, then one default. With 4 inputs and nIn
  // 11 there are 3 pairs: the table starts at in + 8, the default is at in + 20 and the outputs
  // start at in + 22.
  const int pairs = (nIn - inputs - 1) / 2;
  const int table = in + 2 * inputs;
  quint32 value = m.word(table + 4 * pairs);  // the default
  for (int i = 0; i < pairs; ++i) {
    if (m.word(table + 4 * i) == v) {
      value = m.word(table + 4 * i + 2);
      break;
    }
  }
  m.writeNumber(in + 2 * nIn, nOut, value);
  return in + 2 * (nIn + nOut);
}

int evalCMask(Machine& m, int pos, int nIn, int nOut)
{
  const int in = pos + kRecordHeaderBytes;
  const quint32 v = m.number(in, 16);
  const int exact = m.word(in + 32);
  const int masked = m.word(in + 34);
  const int maskedTable = in + 36;
  // The exact count is stored first, but the masked entries, three words each, lie and are
  // searched before the exact pairs.
  const int exactTable = maskedTable + 6 * masked;
  quint32 value = m.word(exactTable + 4 * exact);  // the default
  bool found = false;
  for (int i = 0; i < masked && !found; ++i) {
    const int entry = maskedTable + 6 * i;
    // Bits outside the mask are ignored in v: value 0x0010 with mask 0x00F0 matches v = 0x3412.
    if (m.word(entry) == (m.word(entry + 2) & v)) {
      value = m.word(entry + 4);
      found = true;
    }
  }
  for (int i = 0; i < exact && !found; ++i) {
    const int pair = exactTable + 4 * i;
    if (m.word(pair) == v) {
      value = m.word(pair + 2);
      found = true;
    }
  }
  m.writeNumber(in + 2 * nIn, nOut, value);
  return in + 2 * (nIn + nOut);
}

int evalCDiap(Machine& m, int pos, int nIn, int nOut)
{
  const int in = pos + kRecordHeaderBytes;
  const quint32 v = m.number(in, 16);
  const int pairs = (nIn - 16) / 2;
  const int table = in + 32;
  quint32 number = 0;
  for (int i = 0; i < pairs; ++i) {
    const quint32 first = m.word(table + 4 * i);
    const quint32 second = m.word(table + 4 * i + 2);
    // Both ends belong to the range and may be stored in either order. With the ranges 10, 20 and
    // 30, 25 the input 27 gives 2; no hit gives 0.
    if (qMin(first, second) <= v && v <= qMax(first, second)) {
      number = quint32(i + 1);
      break;
    }
  }
  m.writeNumber(in + 2 * nIn, nOut, number);
  return in + 2 * (nIn + nOut);
}

int evalCommut(Machine& m, int pos, int nIn, int nOut)
{
  const int in = pos + kRecordHeaderBytes;
  const bool select = m.readAt(in + 4 * nOut);
  // The chosen group is read completely before the first output is written, so an output that is
  // also an input cannot disturb the result.
  m.writeNumber(in + 2 * nIn, nOut, m.number(select ? in : in + 2 * nOut, nOut));
  return in + 2 * (nIn + nOut);
}

namespace {

// Input and pattern bit groups of a state machine: bytes, first byte most
// significant, bit k of the number for input k.
constexpr int kFsmMaxBytes = (kFsmMaxPins + 7) / 8;

}  // namespace

int evalFsm(Machine& m, int pos, int nIn, int nOut)
{
  const int a = fsmGroupBytes(nIn);
  const int b = fsmGroupBytes(nOut);
  // A pattern is a bytes of wanted input bits, a bytes of bits to ignore and one byte with the
  // target state.
  const int pattern = 2 * a + 1;
  const int in = pos + kRecordHeaderBytes;
  const int countsPos = in + 2 * nIn;
  const int states = m.word(countsPos);
  const int transitions = m.word(countsPos + 2);
  const int initialPos = countsPos + 4;
  const int resetPos = initialPos + pattern;
  const int blocksPos = resetPos + pattern;
  const int outPos = blocksPos + states * (2 + b) + transitions * pattern;
  const int end = outPos + 2 * nOut;

  quint8 input[kFsmMaxBytes] = {};
  quint8 valid[kFsmMaxBytes] = {};
  for (int i = 0; i < nIn; ++i) {
    // With a = 2, input 9 lands in byte 0, bit 1.
    const int byte = a - 1 - i / 8;
    const quint8 bit = quint8(1u << (i % 8));
    valid[byte] |= bit;
    if (m.readAt(in + 2 * i))
      input[byte] |= bit;
  }
  const quint8* code = m.code;
  auto matches = [&](int at) {
    for (int k = 0; k < a; ++k) {
      // A bit counts only if it differs, is not marked as ignored and belongs to an existing
      // input.
      if ((input[k] ^ code[at + k]) & ~code[at + a + k] & valid[k])
        return false;
    }
    return true;
  };
  auto blockOf = [&](int state) {
    int p = blocksPos;
    // Blocks differ in length with their transition counts, so the earlier ones must be stepped
    // over. States count from 1.
    for (int s = 1; s < state; ++s)
      p += 2 + b + m.word(p) * pattern;
    return p;
  };
  auto writeOutputs = [&](int state) {
    if (state == 0) {
      m.writeAll(outPos, nOut, false);
      return;
    }
    const int bytes = blockOf(state) + 2;
    for (int j = 0; j < nOut; ++j)
      m.write(m.word(outPos + 2 * j), (code[bytes + b - 1 - j / 8] >> (j % 8)) & 1);
  };

  int state = m.code[pos + 1];
  // Only a damaged start state can lie above the state count; the machine
  // then starts afresh instead of reading past its record.
  if (state > states)
    state = 0;
  int next = -1;
  if (state == 0) {
    if (!matches(initialPos)) {
      m.writeAll(outPos, nOut, false);
      return end;
    }
    next = code[initialPos + 2 * a];
  } else if (code[resetPos + 2 * a] != 0 && matches(resetPos)) {
    next = code[resetPos + 2 * a];
  } else {
    const int block = blockOf(state);
    const int count = m.word(block);
    const int first = block + 2 + b;
    // The first matching transition wins. Since 0 is a valid target, "none found" has to be -1.
    for (int t = 0; t < count && next < 0; ++t) {
      if (matches(first + t * pattern))
        next = code[first + t * pattern + 2 * a];
    }
    if (next < 0) {
      writeOutputs(state);
      return end;
    }
  }
  // A transition into state 0 returns the machine to its not-started state,
  // which shows all outputs false.
  m.code[pos + 1] = quint8(next);
  writeOutputs(next);
  return end;
}

int evalFilter(Machine& m, int pos, int nIn, int nOut)
{
  const int in = pos + kRecordHeaderBytes;
  const int values = nIn - 2;
  quint32 p = 0;
  quint32 c = 0;
  for (int i = 0; i < values && i < 32; ++i) {
    const quint16 op = m.word(in + 2 * i);
    p |= quint32(m.readPrevious(op)) << i;
    c |= quint32(m.read(op)) << i;
  }
  const bool enable = m.readAt(in + 2 * values);
  const int offsetPos = in + 2 * values + 2;
  // For values of 0 to 4000 the stored offset stays within -6000 to 6000, so one fold by 4001
  // brings it back into range.
  qint64 o = qint16(m.word(offsetPos));
  if (o < -4000)
    o += 4001;
  if (o > 4000)
    o -= 4001;
  // The difference is signed, and a jump beyond 2000 is taken as a wrap at 4001. From 3990 to 5, d
  // is -3985 and becomes 16; with offset 0 before, the output is 5 - 16 + 4001 = 3990, unchanged.
  // While enable is set, changes thus go into the offset instead of the output.
  const qint64 d = qint16(quint16(c - p));
  if (enable) {
    if (d < -2000)
      o = o + d + 4001;
    else if (d > 2000)
      o = o + d - 4001;
    else
      o = o + d;
  }
  qint64 n = qint64(c) - o;
  if (n > 4000)
    n -= 4001;
  else if (n < 0)
    n += 4001;
  const quint16 stored = quint16(o);
  qToLittleEndian<quint16>(stored, m.code + offsetPos);
  m.writeNumber(in + 2 * nIn, nOut, quint32(n));
  return in + 2 * (nIn + nOut);
}

}  // namespace QvacEval
