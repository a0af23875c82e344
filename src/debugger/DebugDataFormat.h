#pragma once

#include <QtGlobal>

// Byte layout of the debugger's data file "Debuqvca.dat": shared by the
// run-time that reads it (QVAC), the conversion library stand-in that writes
// it, the tests that build files byte by byte and the fuzz target.
//
// The file, little-endian, front to back:
//   1. header, 32 bytes (kHeader*);
//   2. the input-region records, then the output-region records, 16 bytes each;
//   3. the element code, exactly the header's code size in bytes: the header's
//      number of element records, one after the other without gaps;
//   4. four bytes, present but not interpreted;
//   5. only when the header's signal-table flag is nonzero: the signal table,
//      entries up to the end of the file (see "Signal table" below).
// Bytes marked "not read" may hold anything; a producer writes zeros there.
//
// What the run-time refuses (load result 1, the file stays out of use):
//   - a file shorter than its counts, or a signal table that reads as empty;
//   - a timer count above kMaxTimers;
//   - an element record that does not lie inside the code with the length its
//     type's layout gives (fixed input counts below, table counts that fit),
//     a state machine whose counts or target states do not fit its record,
//     more element records than the code holds;
//   - a jump that does not land on a record boundary inside the code whose
//     record number agrees with its element skip (the end of the last record
//     counts as a boundary: a jump there ends the cycle).
// A record of type 4 or above 22 ends the cycle; the loader still checks it
// (and what follows) by the general length rule, 3 + nIn + nOut words.
//
// Numbers that an element forms from a group of inputs, and numbers it
// writes to its outputs, are 32 bits wide: input 32 and above add nothing,
// output 32 and above receives false (the element dialogs stay far below).
namespace DebugData {

// ---- header -------------------------------------------------------------
constexpr int kHeaderSize = 32;
constexpr int kHdrInputRegions = 0;    // u16
constexpr int kHdrOutputRegions = 2;   // u16
constexpr int kHdrCodeSize = 4;        // u16, bytes of element code
constexpr int kHdrElementCount = 6;    // u16, element records in the code
constexpr int kHdrTimerCount = 8;      // u16, timer counters counted down by a tick
constexpr int kHdrSignalTableFlag = 24;  // u16, nonzero: a signal table ends the file
// bytes 10-23 and 26-31: not read

// ---- region records (inputs first, then outputs) ---------------------------
constexpr int kRegionSize = 16;
constexpr int kRegKey = 0;        // s16, driver-type number of the region's driver
constexpr int kRegFirstByte = 6;  // u16, first byte address in the bit memory
constexpr int kRegByteCount = 8;  // u16, bytes of the region
// bytes 2-5 and 10-15: not read

// ---- after the code ------------------------------------------------------
constexpr int kTrailerSize = 4;  // present, not interpreted

// ---- run-time memory -------------------------------------------------------
constexpr int kMemorySize = 8192;          // bytes of the bit memory (and its previous-cycle copy)
constexpr int kAddressableBytes = 4096;    // an operand reaches bytes 0-4095
constexpr int kMaxTimers = 2048;           // timer counters, indexes 0-2047
constexpr int kInternalFirstByte = 3072;   // offset base of signals outside every region

// ---- operand word --------------------------------------------------------
// bits 0-11 byte address, bits 12-14 bit number, bit 15 invert.
constexpr quint16 kOperandByteMask = 0x0FFF;
constexpr int kOperandBitShift = 12;
constexpr quint16 kOperandBitMask = 0x7;
constexpr quint16 kOperandInvert = 0x8000;

constexpr quint16 makeOperand(int byte, int bit, bool invert = false)
{
  return quint16((byte & kOperandByteMask) | ((bit & kOperandBitMask) << kOperandBitShift) |
                 (invert ? kOperandInvert : 0));
}
constexpr int operandByte(quint16 op) { return op & kOperandByteMask; }
constexpr int operandBit(quint16 op) { return (op >> kOperandBitShift) & kOperandBitMask; }
constexpr bool operandInverted(quint16 op) { return (op & kOperandInvert) != 0; }

// ---- timer word (types 3 and 13): 32 bits, little-endian, as two words -----
// bits 0-19 preset in ticks, bits 20-30 timer index, bit 31 running.
constexpr quint32 kTimerPresetMask = 0x000FFFFF;
constexpr int kTimerIndexShift = 20;
constexpr quint32 kTimerIndexMask = 0x7FF;
constexpr quint32 kTimerRunning = 0x80000000u;

constexpr quint32 makeTimerWord(quint32 preset, int index, bool running = false)
{
  return (preset & kTimerPresetMask) | ((quint32(index) & kTimerIndexMask) << kTimerIndexShift) |
         (running ? kTimerRunning : 0);
}

// ---- element record ----------------------------------------------------------
// Words (16-bit, little-endian; a record may start at an odd byte):
//   0  flags: bits 0-7 type, bits 8-15 state (triggers: nonzero = set;
//      state machine: current state, 0 = not started). A producer writes 0 state.
//   1  nIn: words between the header and the output operands (operands,
//      tables and extra words), except for types 3 and 21 (below)
//   2  nOut: output operands, at the end of the record
constexpr int kRecordHeaderWords = 3;
constexpr int kRecordHeaderBytes = 6;

enum ElementType : quint8 {
  etAnd = 0,         // "and"      nIn operands
  etOr = 1,          // "or"       nIn operands
  etTrigger = 2,     // "trigger"  S, R                         nIn = 2
  etTimer = 3,       // "timer"    start, reset, timer word     length 7 + nOut words, nIn not used (write 2)
  etDelay = 4,       // "delay"    no evaluation: ends the cycle
  etDTrigger = 5,    // "dtrigger" D, C                         nIn = 2
  etCnt = 6,         // "cnt"      count, reset                 nIn = 2
  etDcd = 7,         // "dcd"      nIn operands
  etDrsTrigger = 8,  // "drstrigger" S, D, C, R                 nIn = 4
  etD8Trigger = 9,   // "d8trigger" d0-d7, C, R                 nIn = 10
  etD8RsCnt = 10,    // "d8rscnt"  d0-d7, load, reset, count    nIn = 11
  etCByte = 11,      // "cbyte"    a0-a7, b0-b7                 nIn = 16, nOut = 3
  etXor = 12,        // "xor"      nIn operands
  etPredTimer = 13,  // "predtimer" start, reset, f0..f(k-1), timer word   nIn = k + 4
  etCDec = 14,       // "cdec"     8 inputs, N (key, value), default       nIn = 9 + 2N
  etRCnt = 15,       // "rcnt"     count, reset, up             nIn = 3
  etIfGoto = 16,     // "ifgoto"   condition, byte skip, unused word, element skip; nIn + nOut = 4 (write 4 and 0)
  etCDec16 = 17,     // "cdec16"   16 inputs, N (key, value), default      nIn = 17 + 2N
  etCMask = 18,      // "cMask"    16 inputs, T, M, M (key, mask, value), T (key, value), default; nIn = 19 + 3M + 2T
  etCDiap = 19,      // "cDiap"    16 inputs, N (bound, bound)  nIn = 16 + 2N
  etCommut = 20,     // "commut"   nOut A, nOut B, select       nIn = 2 nOut + 1
  etFsm = 21,        // "fsm"      see the state-machine record below
  etFilter = 22,     // "filter"   m value operands, enable, offset word (s16)  nIn = m + 2
};
constexpr int kLastElementType = 22;

// True for a type the cycle evaluates; type 4 and types above 22 end the cycle.
constexpr bool isRunnableType(int type) { return type >= 0 && type <= kLastElementType && type != etDelay; }

// The nIn a type's layout fixes, or -1 when nIn varies (or is not used).
constexpr int fixedInputCount(int type)
{
  switch (type) {
  case etTrigger: case etDTrigger: case etCnt: return 2;
  case etDrsTrigger: return 4;
  case etD8Trigger: return 10;
  case etD8RsCnt: return 11;
  case etCByte: return 16;
  case etRCnt: return 3;
  default: return -1;
  }
}

// Words of a type-3 record: header, start, reset, the two words of the timer
// word, nOut outputs.
constexpr int kTimerWordOffsetWords = 5;  // from the record start
constexpr int timerRecordWords(int nOut) { return 7 + nOut; }

// Jump record (type 16): 7 words. The byte skip counts bytes from the end of
// the jump record to the record it lands on; the element skip counts the
// records skipped. Both unsigned: jumps go forward only.
constexpr int kJumpRecordWords = 7;
constexpr int kJumpCondition = 3;    // word index in the record
constexpr int kJumpByteSkip = 4;
constexpr int kJumpElementSkip = 6;

// Predecessor timer (type 13): words start, reset, f0..f(k-1), then the timer
// word's two words; k = nIn - 4.
// Filter (type 22): words v0..v(m-1), enable, offset (s16); m = nIn - 2.

// ---- state-machine record (type 21) -----------------------------------------
// After the three header words, with a = ceil(nIn / 8) and b = ceil(nOut / 8):
//   nIn input operands (words);
//   word S (states), word K (transitions of all states together);
//   initial pattern: a value bytes, a mask bytes, one byte initial target;
//   reset pattern:   a value bytes, a mask bytes, one byte reset target (0: none);
//   S state blocks, states 1..S: word c, b output bytes, c transitions of
//     (a value bytes, a mask bytes, one target byte);
//   nOut output operands (words).
// Sum of the c must equal K. Byte groups read as numbers whose FIRST byte is
// the most significant; bit k of that number belongs to input (or output) k.
// A mask bit set means "any value" for that input. Target states lie in 0..S;
// at most kFsmMaxPins inputs and outputs.
constexpr int kFsmMaxPins = 120;
constexpr int fsmGroupBytes(int pins) { return (pins + 7) / 8; }
constexpr int fsmPatternBytes(int nIn) { return 2 * fsmGroupBytes(nIn) + 1; }  // value, mask, target
// Bytes from the record start to the first state block.
constexpr int fsmStateBlocksOffset(int nIn) { return kRecordHeaderBytes + 2 * nIn + 4 + 2 * fsmPatternBytes(nIn); }
// Bytes of the whole record.
constexpr int fsmRecordBytes(int nIn, int nOut, int states, int transitions)
{
  return fsmStateBlocksOffset(nIn) + states * (2 + fsmGroupBytes(nOut)) + transitions * fsmPatternBytes(nIn) +
         2 * nOut;
}

// ---- signal table (after the four trailing bytes, when flagged) ---------------
// Each entry: u16 operand (byte address bits 0-11, bit number bits 12-14),
// the name in Windows-1251 ended by a zero byte, the comment likewise, then
// two bytes that are not read. An entry with an empty name keeps its number
// but stores nothing.
//
// End of the table: the reader stops after the entry during which it met the
// end of the file. So the LAST entry must end right after its comment's zero
// byte, or after ONE of its two trailing bytes. A file that ends after both
// trailing bytes makes the reader try another operand, find none, and count
// the whole table as empty: the load is refused.
constexpr int kSignalEntryTrailer = 2;

}  // namespace DebugData
