/*
 * Gives drivers and signals their byte and bit in memory and turns pin lines into operand words.
 * build works in a fixed order: regions first, because a driver signal is placed from its region's
 * first byte, then the driver signals, then the bare names, which give way to a driver signal of
 * the same name. Problems go to the log and the work carries on, so one run can report several.
 * The members are added to and not cleared, so build expects a fresh object.
 */
#include "MemoryMap.h"

#include <cstdint>
#include <unordered_set>

#include "CompileLog.h"
#include "DataFormat.h"

namespace convlib {
namespace {

bool isReserved(const std::string& name)
{
  return name == MemoryMap::kNullIn || name == MemoryMap::kNullOut;
}

// The comment of a signal; empty when Comment.txt has none.
std::string commentFor(const std::unordered_map<std::string, std::string>& commentOf, const std::string& name)
{
  const auto it = commentOf.find(name);
  return it == commentOf.end() ? std::string() : it->second;
}

}  // namespace

void MemoryMap::build(const std::vector<DriverTypeLine>& types, const std::vector<DriverLine>& drivers,
                      const std::vector<SignalLine>& signals, const std::vector<CommentLine>& comments,
                      const ListFileNames& files, CompileLog& log)
{
  layoutRegions(types, drivers, files, log);
  Comments commentOf;
  commentOf.reserve(comments.size());
  // emplace keeps the first entry, so for a repeated name the earliest comment counts.
  for (const CommentLine& comment : comments) commentOf.emplace(comment.name, comment.comment);
  const std::vector<std::string> internal = placeDriverSignals(signals, commentOf, files, log);
  placeInternalSignals(internal, commentOf, files, log);
}

void MemoryMap::layoutRegions(const std::vector<DriverTypeLine>& types, const std::vector<DriverLine>& drivers,
                              const ListFileNames& files, CompileLog& log)
{
  std::map<std::string, int> typeNumbers;
  for (const DriverTypeLine& type : types) {
    if (!typeNumbers.emplace(type.name, type.number).second)
      log.warning(CompileLog::at(files.driverTypes, type.line),
                  cp("тип драйвера ") + type.name + cp(" описан повторно, берется первое описание"));
  }
  // Input drivers first, then output drivers, each in file order.
  int next = 0;
  // next runs on through both passes, so the output regions begin where the input regions end.
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<Region>& target = pass == 0 ? m_inputs : m_outputs;
    for (const DriverLine& driver : drivers) {
      if (driver.input != (pass == 0)) continue;
      const auto type = typeNumbers.find(driver.typeName);
      if (type == typeNumbers.end()) {
        log.error(CompileLog::at(files.drivers, driver.line),
                  cp("драйвер ") + driver.name + cp(": нет типа драйвера ") + driver.typeName);
        // A skipped driver takes no memory, and signals that name it are later reported as having
        // no driver.
        continue;
      }
      // Region keys are held to the range of a signed 16-bit number.
      if (type->second < INT16_MIN || type->second > INT16_MAX) {
        log.error(CompileLog::at(files.drivers, driver.line), cp("драйвер ") + driver.name + cp(": номер типа ") +
                                                                  std::to_string(type->second) +
                                                                  cp(" вне пределов от -32768 до 32767"));
        continue;
      }
      Region region;
      region.driver = driver.name;
      region.key = type->second;
      region.input = driver.input;
      region.address = driver.address;
      region.firstByte = next;
      // Rounds up so that the next driver starts on a whole byte: 12 bits take 2 bytes and leave 4
      // bits unused.
      region.byteCount = (driver.bitCount + 7) / 8;
      region.bitCount = driver.bitCount;
      region.interrupt = driver.interrupt;
      next += region.byteCount;
      target.push_back(region);
    }
  }
  m_driverBytes = next;
  // Filling the area exactly is allowed; one byte more would overlap the internal signals.
  if (next > fmt::kInternalFirstByte) {
    log.error(files.drivers, cp("драйверы занимают ") + std::to_string(next) +
                                 cp(" байт памяти, помещается не более ") + std::to_string(fmt::kInternalFirstByte));
  }
}

std::vector<std::string> MemoryMap::placeDriverSignals(const std::vector<SignalLine>& signals,
                                                       const Comments& commentOf, const ListFileNames& files,
                                                       CompileLog& log)
{
  // Holds pointers into the two region vectors, which must not grow while this map is in use.
  std::map<std::string, const Region*> byDriver;
  for (const std::vector<Region>* list : {&m_inputs, &m_outputs}) {
    for (const Region& region : *list) {
      // After a repeated name the first region stays in the map, with inputs taken before outputs.
      if (!byDriver.emplace(region.driver, &region).second)
        log.error(files.drivers, cp("драйвер ") + region.driver + cp(" описан повторно"));
    }
  }
  std::unordered_set<std::string> seen;
  std::vector<std::string> internal;
  m_places.reserve(signals.size());
  for (const SignalLine& signal : signals) {
    // The reserved names have fixed bits that operandFor supplies, so they take neither a place
    // nor a table entry.
    if (isReserved(signal.name)) continue;
    const auto where = [&] { return CompileLog::at(files.signals, signal.line); };
    // Must precede the test for an empty driver: an unbound pin has no driver name either and
    // would pass for an internal signal.
    if (signal.unbound) {
      log.error(where(), cp("сигнал ") + signal.name + cp(" не привязан к драйверу"));
      continue;
    }
    if (signal.driver.empty()) {
      // A bare name may be repeated; its first appearance sets its position.
      if (seen.insert(signal.name).second) internal.push_back(signal.name);
      continue;
    }
    const auto driver = byDriver.find(signal.driver);
    if (driver == byDriver.end()) {
      log.error(where(), cp("сигнал ") + signal.name + cp(": нет драйвера ") + signal.driver);
      continue;
    }
    const Region& region = *driver->second;
    // Bits count from 0 and are checked against the declared number, so the padding bits of the
    // last byte cannot be addressed.
    if (signal.bit >= region.bitCount) {
      log.error(where(), cp("сигнал ") + signal.name + cp(": бит ") + std::to_string(signal.bit) + cp(" вне драйвера ") +
                           region.driver + " (" + std::to_string(region.bitCount) + cp(" бит)"));
      continue;
    }
    // In a region starting at byte 4, bit 11 lands in byte 5, bit 3.
    const int byte = region.firstByte + signal.bit / 8;
    const int bit = signal.bit % 8;
    // A repeated line for the same bit is accepted silently and adds no second table entry; a
    // different bit is an error and the first place stands.
    const auto [it, added] = m_places.try_emplace(signal.name);
    if (added) {
      it->second = SignalPlace{byte, bit, commentFor(commentOf, signal.name)};
      m_order.push_back(signal.name);
    } else if (it->second.byte != byte || it->second.bit != bit) {
      log.error(where(), cp("сигнал ") + signal.name + cp(" привязан к разным битам"));
    }
  }
  return internal;
}

void MemoryMap::placeInternalSignals(const std::vector<std::string>& names, const Comments& commentOf,
                                     const ListFileNames& files, CompileLog& log)
{
  // A bare name that is also a driver signal is that driver signal.
  const int capacity = (fmt::kMemoryBytes - fmt::kInternalFirstByte) * 8;
  for (const std::string& name : names) {
    if (m_places.count(name)) continue;
    if (m_internalBits < capacity) {
      // The count starts at 2, past the reserved bits: the first name gets bit 2 of byte 3072, the
      // seventh bit 0 of byte 3073.
      const SignalPlace place{fmt::kInternalFirstByte + m_internalBits / 8, m_internalBits % 8,
                              commentFor(commentOf, name)};
      m_places.emplace(name, place);
      m_order.push_back(name);
    }
    // Counts names that no longer fit as well, so that the message below can give the full number.
    ++m_internalBits;
  }
  if (m_internalBits > capacity) {
    // Both figures leave out the two reserved bits.
    log.error(files.signals, cp("внутренних сигналов ") + std::to_string(m_internalBits - 2) +
                                 cp(", в памяти помещается не более ") + std::to_string(capacity - 2));
  }
}

// The pointer survives later insertions, as unordered_map does not move its elements.
const SignalPlace* MemoryMap::find(const std::string& name) const
{
  const auto it = m_places.find(name);
  return it == m_places.end() ? nullptr : &it->second;
}

bool MemoryMap::operandFor(const PinLine& pin, std::uint16_t& operand) const
{
  // An unconnected input reads the constant, an unconnected output writes
  // the sink; a symbol connector left open outside carries "_null_in_"
  // whatever its direction, so the direction decides, not the name.
  if (isReserved(pin.name)) {
    // The inversion flag is passed on for an open pin too.
    operand = fmt::operand(fmt::kInternalFirstByte, pin.output ? 1 : 0, pin.invert);
    return true;
  }
  const SignalPlace* place = find(pin.name);
  // operand is left unchanged, so the caller must look at the result before using it.
  if (!place) return false;
  operand = fmt::operand(place->byte, place->bit, pin.invert);
  return true;
}

}  // namespace convlib
