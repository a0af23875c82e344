/*
 * Turns a data file, bare or in its flash wrapping, into a compact image whose counts fit in
 * single bytes. The source is unwrapped and parsed, each count is checked against its one-byte
 * limit, and the records are rewritten into a separate code buffer. Only then are the header,
 * device lists, code and checksum put together, so a refused source leaves the caller's image and
 * summary as they were.
 */
#include "StmImage.h"

#include "DataFile.h"
#include "DataFormat.h"
#include "FileIO.h"
#include "FlashImage.h"

namespace convlib {
namespace {

// Low byte first, and bits above the sixteenth are dropped: 0x1234 becomes 34 12.
void appendU16(std::string& bytes, std::uint32_t value)
{
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>((value >> 8) & 0xFF);
}

// The jump's byte skip counted over the shorter records: each skipped record
// loses two bytes of its header.
bool convertJump(const DataFile& file, size_t index, std::string& body)
{
  const DataRecord& jump = file.records[index];
  const size_t byteSkip = readU16(file.elementCode, jump.offset + 8);
  const size_t elementSkip = readU16(file.elementCode, jump.offset + 12);
  // Keeps the loop below inside the list. A jump over all the remaining records still passes.
  if (index + elementSkip >= file.records.size()) return false;
  size_t bytes = 0;
  for (size_t s = index + 1; s <= index + elementSkip; ++s) bytes += file.records[s].size;
  if (bytes != byteSkip) return false;
  // With two skipped records of 20 and 14 bytes, 34 becomes 34 - 2 * 2 = 30. The element skip
  // stays, as the number of records does not change.
  const size_t converted = byteSkip - 2 * elementSkip;
  // The body begins after the six header bytes, so offset 8 of the record is index 2 here.
  body[8 - 6] = static_cast<char>(converted & 0xFF);
  body[9 - 6] = static_cast<char>(converted >> 8);
  return true;
}

}  // namespace

std::int32_t convertDataToStm(std::string_view source, std::uint8_t deviceVersion, std::string& image,
                              std::int32_t& detail, StmSummary& summary)
{
  if (deviceVersion > kMaxStmDeviceVersion) return kStmBadArgument;
  std::string_view bytes = source;
  if (looksLikeFlash(source) && !unwrapFlash(source, bytes)) return kStmBadFormat;
  // Relies on bytes being a view into source; the distance turns offsets in the inner data into
  // offsets in the given file.
  const size_t base = bytes.data() - source.data();
  DataFile file;
  const DataReadResult read = readDataFile(bytes, file);
  if (read.error != DataError::None) {
    detail = static_cast<std::int32_t>(base + read.offset);
    return read.error == DataError::ElementType ? kStmBadElement : kStmBadFormat;
  }
  auto fault = [&](std::int32_t result, size_t offset) {
    detail = static_cast<std::int32_t>(base + offset);
    return result;
  };
  // Each count is stored in one byte, where 256 would wrap to 0.
  if (file.inputs.size() > 255) return fault(kStmTooManyInputDevices, fmt::kHdrInputRegions);
  if (file.outputs.size() > 255) return fault(kStmTooManyOutputDevices, fmt::kHdrOutputRegions);
  if (file.iterations > 255) return fault(kStmTooManyIterations, fmt::kHdrIterations);
  if (file.timerCount > 255) return fault(kStmTooManyTimers, fmt::kHdrTimerCount);
  int stateMachines = 0;
  std::string code;
  for (size_t i = 0; i < file.records.size(); ++i) {
    const DataRecord& record = file.records[i];
    const size_t at = file.codeOffset + record.offset;
    if (record.nIn > 255) return fault(kStmTooManyElementInputs, at);
    if (record.nOut > 255) return fault(kStmTooManyElementOutputs, at);
    if (record.type == fmt::kFsm && ++stateMachines > 255) return fault(kStmTooManyStateMachines, at);
    // A copy, so that convertJump can patch it while still reading the original sizes from file.
    std::string body(file.elementCode.substr(record.offset + 6, record.size - 6));
    if (record.type == fmt::kIfGoto && !convertJump(file, i, body)) return fault(kStmBadFormat, at);
    code += file.elementCode[record.offset];      // type
    code += file.elementCode[record.offset + 1];  // state
    code += static_cast<char>(record.nIn);
    code += static_cast<char>(record.nOut);
    code += body;
  }

  // The length is passed because the magic has no terminating zero. The fields up to the code size
  // make 16 bytes.
  image.assign(kStmMagic, 4);
  image += static_cast<char>(1);  // format version
  image += static_cast<char>(deviceVersion);
  image += static_cast<char>(file.inputs.size());
  image += static_cast<char>(file.outputs.size());
  image += static_cast<char>(file.iterations);
  image += static_cast<char>(file.timerCount);
  image += static_cast<char>(stateMachines);
  image += '\0';
  appendU16(image, static_cast<std::uint32_t>(file.records.size()));
  appendU16(image, static_cast<std::uint32_t>(code.size()));
  // Inputs come before outputs, six bytes each: two inputs and one output take 18 bytes, so the
  // code starts at 34.
  for (const auto* list : {&file.inputs, &file.outputs}) {
    for (const DataRegion& region : *list) {
      appendU16(image, static_cast<std::uint16_t>(region.key));
      appendU16(image, region.firstByte);
      appendU16(image, region.byteCount);
    }
  }
  image += code;
  // Taken before its own four bytes are appended, so it covers all that precedes them.
  const std::uint32_t crc = crc32(image);
  appendU16(image, crc & 0xFFFF);
  appendU16(image, crc >> 16);

  summary.inputDevices = static_cast<int>(file.inputs.size());
  summary.outputDevices = static_cast<int>(file.outputs.size());
  summary.elements = static_cast<int>(file.records.size());
  summary.timers = file.timerCount;
  summary.stateMachines = stateMachines;
  summary.bytes = image.size();
  return kStmOk;
}

}  // namespace convlib
