#pragma once

// Byte layout of the controller's data file and of its debug copy, as the
// debugger's run-time reads it. Everything is little-endian. Shared by the
// compiler, the converters, the tests and the fuzz targets of the conversion
// modules; plain C++ so that the modules stay free of Qt.

#include <cstdint>

namespace convlib::fmt {

// File header.
constexpr int kHeaderSize = 32;
constexpr int kHdrInputRegions = 0;   // u16
constexpr int kHdrOutputRegions = 2;  // u16
constexpr int kHdrCodeSize = 4;       // u16, bytes of element code
constexpr int kHdrElementCount = 6;   // u16
constexpr int kHdrTimerCount = 8;     // u16, timer counters in use
// Bytes 10-23 are ours (the run-time reads past them).
constexpr int kHdrIterations = 10;       // u16, iterations of the controller cycle
constexpr int kHdrCode = 12;             // u8, the code the data file was generated for
constexpr int kHdrFormatVersion = 13;    // u8, kFormatVersion
constexpr int kHdrSignalCount = 14;      // u16, entries of the signal table
constexpr int kHdrSignalTableFlag = 24;  // u16, nonzero: a signal table ends the file
constexpr std::uint8_t kFormatVersion = 1;

// Region records (input regions first, then output regions).
constexpr int kRegionSize = 16;
constexpr int kRegKey = 0;         // i16, driver-type number
constexpr int kRegAddress = 2;     // u32, ours: the driver's bus address
constexpr int kRegFirstByte = 6;   // u16
constexpr int kRegByteCount = 8;   // u16
constexpr int kRegBitCount = 10;   // u16, ours: the driver's bit count
constexpr int kRegInterrupt = 12;  // i32, ours: the driver's interrupt

// Four bytes after the code (ours: CRC-32 of everything before them).
constexpr int kTrailerSize = 4;

// Bit memory.
constexpr int kMemoryBytes = 4096;        // addressable bytes 0-4095
constexpr int kInternalFirstByte = 3072;  // internal signals start here
constexpr int kMaxTimers = 2048;
constexpr std::uint32_t kMaxPreset = 0xFFFFF;  // 20 bits

// Operand word.
constexpr std::uint16_t kOperandByteMask = 0x0FFF;
constexpr int kOperandBitShift = 12;
constexpr std::uint16_t kOperandInvert = 0x8000;

constexpr std::uint16_t operand(int byte, int bit, bool invert)
{
  return static_cast<std::uint16_t>((byte & kOperandByteMask) | ((bit & 7) << kOperandBitShift) |
                                    (invert ? kOperandInvert : 0));
}

// Timer word (types 3 and 13).
constexpr int kTimerIndexShift = 20;
constexpr std::uint32_t kTimerRunning = 0x80000000u;

constexpr std::uint32_t timerWord(std::uint32_t preset, std::uint32_t index)
{
  return (preset & kMaxPreset) | ((index & 0x7FF) << kTimerIndexShift);
}

// Element types (the low byte of a record's flags word).
enum ElementType : std::uint8_t {
  kAnd = 0,
  kOr = 1,
  kTrigger = 2,
  kTimer = 3,
  kDelay = 4,  // no evaluation: never produced
  kDTrigger = 5,
  kCounter = 6,
  kDecoder = 7,
  kDRSTrigger = 8,
  kD8Trigger = 9,
  kD8RSCounter = 10,
  kByteCompare = 11,
  kXor = 12,
  kPredTimer = 13,
  kCase8 = 14,
  kRevCounter = 15,
  kIfGoto = 16,
  kCase16 = 17,
  kCaseMask = 18,
  kCaseRange = 19,
  kCommutator = 20,
  kFsm = 21,
  kFilter = 22,
};
constexpr int kLastType = 22;

// Record header: flags, nIn, nOut (words).
constexpr int kRecordHeaderWords = 3;
// The jump record: header, condition, byte skip, one unread word, element skip.
constexpr int kJumpWords = 7;
// State-machine strings hold at most 120 bits (15 bytes).
constexpr int kMaxFsmBits = 120;

}  // namespace convlib::fmt
