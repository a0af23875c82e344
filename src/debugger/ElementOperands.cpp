#include "debugger/ElementOperands.h"

#include "debugger/DebugDataFormat.h"

#include <algorithm>

namespace DebugData {

namespace {

int wordAt(const quint8* code, int pos)
{
  return code[pos] | (code[pos + 1] << 8);
}

// How many of its nIn words a type with a fixed set of inputs reads.
int leadingReads(int type, int nIn)
{
  switch (type) {
  case etTrigger: case etDTrigger: case etCnt: return std::min(2, nIn);
  case etDrsTrigger: return std::min(4, nIn);
  case etD8Trigger: return std::min(10, nIn);
  case etD8RsCnt: return std::min(11, nIn);
  case etCByte: return std::min(16, nIn);
  case etRCnt: return std::min(3, nIn);
  case etCDec: return std::min(8, nIn);
  case etCDec16: case etCMask: case etCDiap: return std::min(16, nIn);
  default: return nIn;
  }
}

}  // namespace

OperandWords operandWords(const quint8* code, int pos, int end)
{
  const int type = code[pos];
  const int nIn = wordAt(code, pos + 2);
  const int nOut = wordAt(code, pos + 4);
  const int in = pos + kRecordHeaderBytes;
  OperandWords words;
  words.readPos = in;
  words.writePos = in + 2 * nIn;
  words.writeCount = nOut;
  switch (type) {
  case etTimer:
    words.readCount = 2;  // start, reset; then the timer word
    words.writePos = pos + 2 * timerRecordWords(0);
    break;
  case etPredTimer:
    words.readCount = std::max(0, nIn - 2);  // start, reset, the factors; not the timer word
    break;
  case etIfGoto:
    words.readPos = pos + 2 * kJumpCondition;
    words.readCount = 1;
    words.writeCount = 0;
    break;
  case etCommut:
    words.readCount = std::min(2 * nOut + 1, nIn);
    break;
  case etFsm:
    words.readCount = nIn;
    words.writePos = end - 2 * nOut;  // the outputs end the record
    break;
  case etFilter:
    words.readCount = std::max(0, nIn - 1);  // the values and the enable; not the offset
    break;
  default:
    words.readCount = leadingReads(type, nIn);
    break;
  }
  return words;
}

void previousReads(const quint8* code, int pos, std::vector<int>& into)
{
  const int type = code[pos];
  const int nIn = wordAt(code, pos + 2);
  const int nOut = wordAt(code, pos + 4);
  const int in = pos + kRecordHeaderBytes;
  switch (type) {
  case etTimer:
  case etPredTimer: into.push_back(in); break;  // the start's edge
  case etDTrigger: into.push_back(in + 2); break;  // C
  case etCnt:
  case etRCnt: into.push_back(in); break;  // the count input
  case etDrsTrigger: into.push_back(in + 4); break;  // C
  case etD8Trigger:
    into.push_back(in + 16);  // C
    for (int j = 0; j < nOut; ++j)
      into.push_back(in + 2 * nIn + 2 * j);  // a holding trigger writes its outputs' previous values
    break;
  case etD8RsCnt:
    into.push_back(in + 16);  // load
    into.push_back(in + 20);  // count
    break;
  case etFilter:
    for (int i = 0; i < nIn - 2; ++i)
      into.push_back(in + 2 * i);
    break;
  default: break;
  }
}

StateBytes stateBytes(const quint8* code, int pos)
{
  const int type = code[pos];
  const int nIn = wordAt(code, pos + 2);
  switch (type) {
  case etTrigger: case etDTrigger: case etDrsTrigger: return {StateBytes::Trigger, pos + 1, 1};
  case etTimer: return {StateBytes::TimerWord, pos + 2 * kTimerWordOffsetWords, 4};
  case etPredTimer: return {StateBytes::TimerWord, pos + kRecordHeaderBytes + 2 * nIn - 4, 4};
  case etFsm: return {StateBytes::MachineState, pos + 1, 1};
  case etFilter: return {StateBytes::FilterOffset, pos + kRecordHeaderBytes + 2 * nIn - 2, 2};
  default: return {};
  }
}

}  // namespace DebugData
