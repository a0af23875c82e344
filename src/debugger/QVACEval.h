#pragma once

#include "debugger/DebugDataFormat.h"

#include <QtEndian>

// The evaluation of element records, shared by the cycle's two source files.
// It works on raw pointers held in locals: the memory is bytes, and a byte
// store may alias anything, so members behind `this` would be reloaded after
// every write. Every record reached here was checked by the loader, so reads
// need no bounds checks; operands address bytes 0-4095 by construction.
namespace QvacEval {

struct Machine {
  quint8* code;
  quint8* mem;
  const quint8* prev;
  qint32* timers;

  quint16 word(int pos) const { return qFromLittleEndian<quint16>(code + pos); }
  quint32 dword(int pos) const { return qFromLittleEndian<quint32>(code + pos); }
  void setDword(int pos, quint32 v) { qToLittleEndian<quint32>(v, code + pos); }

  static bool bitOf(const quint8* memory, quint16 op)
  {
    return (((memory[op & DebugData::kOperandByteMask] >> ((op >> 12) & 7)) ^ (op >> 15)) & 1) != 0;
  }
  bool read(quint16 op) const { return bitOf(mem, op); }
  bool readPrevious(quint16 op) const { return bitOf(prev, op); }
  bool readAt(int pos) const { return read(word(pos)); }
  // Set now and clear in the previous cycle, without a branch.
  bool edge(quint16 op) const { return read(op) > readPrevious(op); }
  bool edgeAt(int pos) const { return edge(word(pos)); }
  // Without a branch: the values written are data, a branch on them would
  // be mispredicted half of the time.
  void write(quint16 op, bool v)
  {
    quint8& byte = mem[op & DebugData::kOperandByteMask];
    const unsigned shift = (op >> 12) & 7;
    const unsigned bit = (unsigned(v) ^ (op >> 15)) & 1;
    byte = quint8((byte & ~(1u << shift)) | (bit << shift));
  }

  // The number whose bit i is the operand at pos + 2i (the first 32 count).
  quint32 number(int pos, int count) const
  {
    quint32 value = 0;
    const int bits = count < 32 ? count : 32;
    for (int i = 0; i < bits; ++i)
      value |= quint32(readAt(pos + 2 * i)) << i;
    return value;
  }
  void writeAll(int pos, int count, bool v)
  {
    for (int j = 0; j < count; ++j)
      write(word(pos + 2 * j), v);
  }
  // Output j gets bit j of value (false from bit 32 on).
  void writeNumber(int pos, int count, quint32 value)
  {
    for (int j = 0; j < count; ++j)
      write(word(pos + 2 * j), j < 32 && ((value >> j) & 1));
  }
};

// Table, state-machine and filter types; each returns the byte after the record.
int evalCDec(Machine& m, int pos, int nIn, int nOut, int inputs);
int evalCMask(Machine& m, int pos, int nIn, int nOut);
int evalCDiap(Machine& m, int pos, int nIn, int nOut);
int evalCommut(Machine& m, int pos, int nIn, int nOut);
int evalFsm(Machine& m, int pos, int nIn, int nOut);
int evalFilter(Machine& m, int pos, int nIn, int nOut);

}  // namespace QvacEval
