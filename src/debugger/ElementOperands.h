#pragma once

#include <QtGlobal>

#include <vector>

// Which words of an element record the cycle takes as operands: the signals
// it reads and those it writes. Tables, keys, masks, values, defaults,
// bounds, the jump's skips, the timer words and the filter's offset are not
// operands, even where they lie among the input words; a walk that looked
// for signals in them would take a table key for a signal. Shared by the
// signal analysis and its shortcuts; the evaluation in QVACCycle.cpp and
// QVACTables.cpp reads exactly these words.
namespace DebugData {

struct OperandWords {
  int readPos = 0;  // byte offset in the code of the first operand read
  int readCount = 0;
  int writePos = 0;  // byte offset of the first operand written
  int writeCount = 0;
};

// The operands of the record at pos, which ends at end; its type must be one
// the cycle evaluates (isRunnableType) and its layout checked by the loader.
OperandWords operandWords(const quint8* code, int pos, int end);

// The operands whose value at the end of the previous cycle the record reads
// (edges, the filter's values, the 8-bit trigger's outputs while it holds):
// appends the byte offset of each such operand word to into.
void previousReads(const quint8* code, int pos, std::vector<int>& into);

// Code bytes that the cycle changes in the record (its element state).
struct StateBytes {
  enum Kind { None, Trigger, TimerWord, MachineState, FilterOffset };
  Kind kind = None;
  int pos = 0;  // byte offset in the code
  int size = 0;
};
StateBytes stateBytes(const quint8* code, int pos);

}  // namespace DebugData
