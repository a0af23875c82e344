/*
 * Turns the text of the list files into the bytes of one data file, working in passes that share a
 * memory map and a log. The map is built before encoding because the encoder takes operands from
 * it, and jumps are patched only when every record has its final size. Blocks and records are
 * parallel arrays, so an index means the same element in both. A failed step reports to the log
 * and the passes go on, which lets one run gather errors from several lists; the error count is
 * tested once, before assembly.
 */
#include "Compiler.h"

#include <limits>

#include "CompileLog.h"
#include "DataFormat.h"
#include "ElementEncoder.h"
#include "FileIO.h"
#include "ListFiles.h"
#include "Text.h"

namespace convlib {
namespace {

// Overwrites two bytes in place, low byte first: 0x1234 is stored as 34 12. The string must
// already reach past offset + 1, and higher bits of value are dropped silently, so callers check
// or cap sizes that may exceed 65535.
void putU16(std::string& bytes, size_t offset, std::uint32_t value)
{
  bytes[offset] = static_cast<char>(value & 0xFF);
  bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void appendU16(std::string& bytes, std::uint32_t value)
{
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>((value >> 8) & 0xFF);
}

void appendU32(std::string& bytes, std::uint32_t value)
{
  appendU16(bytes, value & 0xFFFF);
  appendU16(bytes, value >> 16);
}

// Does name belong to an auxiliary OR element that the writer of target's
// inputs placed just before it ("_" + target + number + "_VarOr")?
bool isInputHelperOf(const std::string& name, const std::string& target)
{
  const std::string prefix = "_" + target;
  const std::string suffix = "_VarOr";
  // The size test demands at least one character between prefix and suffix and keeps the
  // subtraction below from wrapping. For target A, "_A_VarOr" has 8 characters, equal to 2 + 6,
  // and is rejected, while "_A12_VarOr" goes on to the digit check.
  if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  for (size_t i = prefix.size(); i < name.size() - suffix.size(); ++i) {
    // Only digits may stand in the middle, so "_AB1_VarOr" is not taken for a helper of A.
    if (name[i] < '0' || name[i] > '9') return false;
  }
  return true;
}

// Fills in the skips of every jump: the elements from the one after the jump
// up to the target (with the auxiliary elements of its inputs) are skipped.
// A single scheme translated alone may jump to an element of a scheme that
// follows it in the project: such a jump skips the rest of the program.
void resolveJumps(const std::vector<ElementBlock>& blocks, std::vector<EncodedElement>& records,
                  const std::string& file, bool singleScheme, CompileLog& log)
{
  for (size_t j = 0; j < records.size(); ++j) {
    if (!records[j].jump) continue;
    const std::string& target = records[j].jumpTarget;
    // The search runs forward from the element after the jump and stops at the first match, so a
    // repeated name resolves to its nearest later block.
    size_t k = j + 1;
    while (k < blocks.size() && blocks[k].name != target) ++k;
    if (k == blocks.size()) {
      bool behind = false;
      // The range includes j itself, so a jump to its own element counts as backward and is
      // refused.
      for (size_t b = 0; b <= j; ++b) behind = behind || blocks[b].name == target;
      // Here k stays at blocks.size(), and the code below then counts everything up to the end as
      // skipped.
      if (singleScheme && !behind) {
        log.warning(CompileLog::at(file, blocks[j].line),
                    cp("переход ") + blocks[j].name + cp(": элемента ") + target +
                        cp(" нет в транслируемой схеме, переход выполняется в конец программы"));
      } else {
        log.error(CompileLog::at(file, blocks[j].line),
                  cp("переход ") + blocks[j].name + cp(": элемент ") + target +
                      (behind ? cp(" стоит раньше перехода, переход назад невозможен") : cp(" не найден")));
        continue;
      }
    }
    while (k < blocks.size() && k > j + 1 && isInputHelperOf(blocks[k - 1].name, target)) --k;
    // By now k has moved back over the target's helpers, which must still run to feed its inputs.
    // With the jump at 2, the target at 6 and one helper at 5, k becomes 5 and elements 3 and 4
    // are skipped: 5 - 2 - 1 = 2.
    size_t bytes = 0;
    for (size_t s = j + 1; s < k; ++s) bytes += records[s].bytes.size();
    const size_t elements = k - j - 1;
    if (bytes > 0xFFFF || elements > 0xFFFF) {
      log.error(CompileLog::at(file, blocks[j].line),
                cp("переход ") + blocks[j].name + cp(": пропускаемый код больше 65535 байт"));
      continue;
    }
    // Patching overwrites bytes inside the record without changing its length, so the sums made
    // for other jumps stay valid.
    putU16(records[j].bytes, kJumpByteSkipOffset, static_cast<std::uint32_t>(bytes));
    putU16(records[j].bytes, kJumpElementSkipOffset, static_cast<std::uint32_t>(elements));
  }
}

// Each region takes 16 bytes, and the order of the calls is the file layout.
void appendRegion(std::string& bytes, const Region& region)
{
  appendU16(bytes, static_cast<std::uint16_t>(region.key));
  appendU32(bytes, region.address);
  appendU16(bytes, static_cast<std::uint32_t>(region.firstByte));
  appendU16(bytes, static_cast<std::uint32_t>(region.byteCount));
  appendU16(bytes, static_cast<std::uint32_t>(region.bitCount));
  appendU32(bytes, static_cast<std::uint32_t>(region.interrupt));
}

std::string encodeName(const std::string& text, int code)
{
  if (code == 2) return cp1251ToUtf8(text);
  if (code == 3) return cp1251ToKoi8r(text);
  return text;
}

// Entries: operand, name, 0, comment, 0, two zero bytes; the last entry ends
// after its comment's zero byte, where the run-time's reader expects the end.
std::string signalTable(const MemoryMap& map, int code)
{
  // An entry named X1 without a comment takes 2 + 2 + 1 + 0 + 1 = 6 bytes, or 8 when another entry
  // follows.
  std::string table;
  const auto& order = map.tableOrder();
  for (size_t i = 0; i < order.size(); ++i) {
    // The result is used without a null check, so every name in tableOrder() must have a place in
    // the map.
    const SignalPlace* place = map.find(order[i]);
    appendU16(table, fmt::operand(place->byte, place->bit, false));
    table += encodeName(order[i], code);
    table += '\0';
    table += encodeName(place->comment, code);
    table += '\0';
    if (i + 1 < order.size()) table.append(2, '\0');
  }
  return table;
}

// Header, regions, code, CRC-32 and signal table.
std::string assemble(const MemoryMap& map, const std::string& code, size_t elements, int timers,
                     const CompileInput& input)
{
  const auto& inputs = map.inputRegions();
  const auto& outputs = map.outputRegions();
  // Zero filling gives the header its full size for putU16 and leaves unset fields at 0.
  std::string file(fmt::kHeaderSize, '\0');
  putU16(file, fmt::kHdrInputRegions, static_cast<std::uint32_t>(inputs.size()));
  putU16(file, fmt::kHdrOutputRegions, static_cast<std::uint32_t>(outputs.size()));
  putU16(file, fmt::kHdrCodeSize, static_cast<std::uint32_t>(code.size()));
  putU16(file, fmt::kHdrElementCount, static_cast<std::uint32_t>(elements));
  putU16(file, fmt::kHdrTimerCount, static_cast<std::uint32_t>(timers));
  putU16(file, fmt::kHdrIterations, input.iterations);
  file[fmt::kHdrCode] = static_cast<char>(input.code);
  file[fmt::kHdrFormatVersion] = static_cast<char>(fmt::kFormatVersion);
  const size_t signalCount = map.tableOrder().size();
  // Capped because plain truncation would store 65536 as 0; the table itself still receives every
  // entry.
  putU16(file, fmt::kHdrSignalCount, static_cast<std::uint32_t>(std::min<size_t>(signalCount, 0xFFFF)));
  putU16(file, fmt::kHdrSignalTableFlag, signalCount > 0 ? 1 : 0);
  for (const Region& region : inputs) appendRegion(file, region);
  for (const Region& region : outputs) appendRegion(file, region);
  file += code;
  // The checksum is computed before its own bytes are appended, so it covers header, regions and
  // code but not the signal table. Header fields must therefore be final by this point.
  appendU32(file, crc32(file));
  file += signalTable(map, input.code);
  return file;
}

}  // namespace

std::string compileDataFile(const CompileInput& input, CompileLog& log, CompileStats* stats)
{
  const ListFileNames& names = input.names;
  if (input.code > kMaxCode) {
    log.error({}, cp("неизвестный код трансляции ") + std::to_string(input.code));
    return {};
  }
  const auto types = parseDriverTypes(input.driverTypes, names.driverTypes, log);
  const auto drivers = parseDrivers(input.drivers, names.drivers, log);
  const auto signals = parseSignals(input.signals, names.signals, log);
  const auto comments = parseComments(input.comments, names.comments, log);
  const auto blocks = parseElements(input.elements, names.elements, log);

  MemoryMap map;
  map.build(types, drivers, signals, comments, names, log);

  ElementEncoder encoder(map, log, names.elements);
  std::vector<EncodedElement> records(blocks.size());
  for (size_t i = 0; i < blocks.size(); ++i) {
    // A failed block keeps an empty record instead of being removed, since resolveJumps relies on
    // matching indexes.
    if (!encoder.encode(blocks[i], records[i])) records[i] = EncodedElement();
  }
  resolveJumps(blocks, records, names.elements, input.iterations == 0, log);

  size_t codeSize = 0;
  for (const EncodedElement& record : records) codeSize += record.bytes.size();
  std::string code;
  code.reserve(codeSize);
  for (const EncodedElement& record : records) code += record.bytes;
  // The header stores this size in 16 bits: 65535 still fits, 65536 would read as 0.
  if (code.size() > 0xFFFF)
    log.error(names.elements,
              cp("код элементов занимает ") + std::to_string(code.size()) + cp(" байт, помещается не более 65535"));
  if (blocks.size() > 0xFFFF)
    log.error(names.elements, cp("элементов ") + std::to_string(blocks.size()) + cp(", помещается не более 65535"));
  const auto& inputs = map.inputRegions();
  const auto& outputs = map.outputRegions();
  if (inputs.size() > 0xFFFF || outputs.size() > 0xFFFF) log.error(names.drivers, cp("слишком много драйверов"));
  // Warnings do not stop the compile. Past this line the code, element and region counts are known
  // to fit their fields.
  if (log.errorCount() > 0) return {};

  const std::string file = assemble(map, code, blocks.size(), encoder.timerCount(), input);
  // Filled only on success; after a refusal the caller's structure is left untouched.
  if (stats) {
    stats->inputRegions = static_cast<int>(inputs.size());
    stats->outputRegions = static_cast<int>(outputs.size());
    stats->driverBytes = map.driverBytes();
    stats->internalSignals = map.internalBits() - 2;
    stats->elements = static_cast<int>(blocks.size());
    stats->timers = encoder.timerCount();
    stats->codeBytes = static_cast<int>(code.size());
    stats->signals = static_cast<int>(map.tableOrder().size());
  }
  return file;
}

}  // namespace convlib
