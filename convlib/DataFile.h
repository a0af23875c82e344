#pragma once

// Reader of the data file that the compiler writes: it checks the header
// counts, the regions, every element record's layout and the CRC-32, and
// gives the records' places. The converters read through it; it never
// throws and never reads outside the bytes it is given.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace convlib {

struct DataRegion {
  std::int16_t key = 0;
  std::uint32_t address = 0;
  std::uint16_t firstByte = 0;
  std::uint16_t byteCount = 0;
  std::uint16_t bitCount = 0;
  std::int32_t interrupt = 0;
};

struct DataRecord {
  size_t offset = 0;  // in the code
  size_t size = 0;    // bytes
  int type = 0;
  int nIn = 0;
  int nOut = 0;
};

struct DataFile {
  int timerCount = 0;
  int iterations = 0;
  int code = 0;
  std::vector<DataRegion> inputs;
  std::vector<DataRegion> outputs;
  std::string_view elementCode;
  std::vector<DataRecord> records;
  size_t codeOffset = 0;         // of the element code in the file
  std::string_view signalTable;  // empty when the file has none
};

enum class DataError {
  None,
  Format,       // counts, sizes or the CRC-32 do not agree
  ElementType,  // a record of type 4 or above 22
};

struct DataReadResult {
  DataError error = DataError::None;
  size_t offset = 0;  // file offset of the fault
};

// Reads bytes into file; the views point into bytes.
DataReadResult readDataFile(std::string_view bytes, DataFile& file);

// Size in bytes of the record at code[offset], or 0 when it does not fit.
size_t recordSize(std::string_view code, size_t offset);

std::uint16_t readU16(std::string_view bytes, size_t offset);
std::uint32_t readU32(std::string_view bytes, size_t offset);

}  // namespace convlib
