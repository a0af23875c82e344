/*
 * Takes a data file apart by its 16-bit counts. readDataFile bounds the regions, code and trailer
 * against the input once, then walks the element code record by record, letting recordSize work
 * out each step from the record's own counts. The records must end exactly where the code does,
 * and the CRC is compared last. On an error the DataFile keeps what was read so far, so callers
 * must look at the result first.
 */
#include "DataFile.h"

#include "DataFormat.h"
#include "FileIO.h"

namespace convlib {

std::uint16_t readU16(std::string_view bytes, size_t offset)
{
  // The unsigned char casts stop a byte above 0x7F from being sign-extended into the high bits.
  // Bytes 34 12 give 0x1234. Nothing is bounds-checked here, so the caller must have made sure
  // that offset + 1 exists.
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                                    (static_cast<unsigned char>(bytes[offset + 1]) << 8));
}

std::uint32_t readU32(std::string_view bytes, size_t offset)
{
  return readU16(bytes, offset) | (static_cast<std::uint32_t>(readU16(bytes, offset + 2)) << 16);
}

size_t recordSize(std::string_view code, size_t offset)
{
  const size_t left = offset <= code.size() ? code.size() - offset : 0;
  if (left < 6) return 0;
  const int type = code[offset] & 0xFF;
  const size_t nIn = readU16(code, offset + 2);
  const size_t nOut = readU16(code, offset + 4);
  size_t size = 0;
  if (type == fmt::kTimer) {
    // A timer's nIn leaves out the two words of its timer word, so they are added here: with one
    // output, 2 * (3 + 2 + 2 + 1) = 16 bytes.
    size = 2 * (3 + 2 + 2 + nOut);
  } else if (type == fmt::kFsm) {
    if (nIn > size_t(fmt::kMaxFsmBits) || nOut > size_t(fmt::kMaxFsmBits)) return 0;
    const size_t a = (nIn + 7) / 8;
    const size_t b = (nOut + 7) / 8;
    size_t pos = 6 + 2 * nIn;
    if (pos + 4 > left) return 0;
    const size_t states = readU16(code, offset + pos);
    // Every condition-like block takes 2 * a + 1 bytes, where a is nIn in bits rounded up to
    // bytes: 9 inputs give a = 2 and 5 bytes. The length of each state depends on its own count
    // word, so the loop has to step through them all.
    pos += 4 + 2 * (2 * a + 1);
    for (size_t s = 0; s < states; ++s) {
      if (pos + 2 > left) return 0;
      const size_t c = readU16(code, offset + pos);
      pos += 2 + b + c * (2 * a + 1);
    }
    size = pos + 2 * nOut;
  } else {
    size = 2 * (3 + nIn + nOut);
  }
  return size <= left ? size : 0;
}

DataReadResult readDataFile(std::string_view bytes, DataFile& file)
{
  file = DataFile();
  if (bytes.size() < size_t(fmt::kHeaderSize)) return {DataError::Format, 0};
  const size_t inCount = readU16(bytes, fmt::kHdrInputRegions);
  const size_t outCount = readU16(bytes, fmt::kHdrOutputRegions);
  const size_t codeSize = readU16(bytes, fmt::kHdrCodeSize);
  const size_t elements = readU16(bytes, fmt::kHdrElementCount);
  file.timerCount = readU16(bytes, fmt::kHdrTimerCount);
  file.iterations = readU16(bytes, fmt::kHdrIterations);
  file.code = static_cast<unsigned char>(bytes[fmt::kHdrCode]);
  const bool hasTable = readU16(bytes, fmt::kHdrSignalTableFlag) != 0;

  size_t pos = fmt::kHeaderSize;
  const size_t regionsEnd = pos + (inCount + outCount) * fmt::kRegionSize;
  if (regionsEnd + codeSize + fmt::kTrailerSize > bytes.size()) return {DataError::Format, 0};
  for (size_t r = 0; r < inCount + outCount; ++r, pos += fmt::kRegionSize) {
    DataRegion region;
    region.key = static_cast<std::int16_t>(readU16(bytes, pos + fmt::kRegKey));
    region.address = readU32(bytes, pos + fmt::kRegAddress);
    region.firstByte = readU16(bytes, pos + fmt::kRegFirstByte);
    region.byteCount = readU16(bytes, pos + fmt::kRegByteCount);
    region.bitCount = readU16(bytes, pos + fmt::kRegBitCount);
    region.interrupt = static_cast<std::int32_t>(readU32(bytes, pos + fmt::kRegInterrupt));
    (r < inCount ? file.inputs : file.outputs).push_back(region);
  }
  file.codeOffset = pos;
  file.elementCode = bytes.substr(pos, codeSize);
  size_t offset = 0;
  for (size_t e = 0; e < elements; ++e) {
    if (offset + 6 > codeSize) return {DataError::Format, file.codeOffset + offset};
    const int type = file.elementCode[offset] & 0xFF;
    if (type == fmt::kDelay || type > fmt::kLastType) return {DataError::ElementType, file.codeOffset + offset};
    const size_t size = recordSize(file.elementCode, offset);
    if (size == 0) return {DataError::Format, file.codeOffset + offset};
    DataRecord record;
    record.offset = offset;
    record.size = size;
    record.type = type;
    record.nIn = readU16(file.elementCode, offset + 2);
    record.nOut = readU16(file.elementCode, offset + 4);
    // recordSize does not look at a timer's nIn, so a wrong one is caught here. A jump's counts
    // must add up to 4 to give its fixed 14 bytes.
    if ((type == fmt::kTimer && record.nIn != 2) || (type == fmt::kIfGoto && record.nIn + record.nOut != 4))
      return {DataError::Format, file.codeOffset + offset};
    file.records.push_back(record);
    offset += size;
  }
  if (offset != codeSize) return {DataError::Format, file.codeOffset + offset};
  pos += codeSize;
  // The CRC covers the header, regions and code, but not the signal table after it.
  if (readU32(bytes, pos) != crc32(bytes.substr(0, pos))) return {DataError::Format, pos};
  pos += fmt::kTrailerSize;
  if (hasTable) {
    if (pos >= bytes.size()) return {DataError::Format, pos};
    file.signalTable = bytes.substr(pos);
  }
  return {};
}

}  // namespace convlib
