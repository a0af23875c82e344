#pragma once

// The controller's bit memory as the compiler lays it out: one region per
// driver (inputs first, then outputs, from byte 0, each the driver's bits
// rounded up to whole bytes), then the internal signals from byte 3072. Byte
// 3072 bit 0 is the constant "_null_in_" (always 0), bit 1 the sink that
// "_null_out_" outputs write to; other internal signals follow from bit 2.

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "ListFiles.h"

namespace convlib {

class CompileLog;

struct Region {
  std::string driver;
  int key = 0;  // driver-type number
  bool input = true;
  std::uint32_t address = 0;
  int firstByte = 0;
  int byteCount = 0;
  int bitCount = 0;
  int interrupt = 0;
};

struct SignalPlace {
  int byte = 0;
  int bit = 0;
  std::string comment;
};

struct ListFileNames {
  std::string driverTypes = "DriverType.txt";
  std::string drivers = "Driver.txt";
  std::string signals = "Signal.txt";
  std::string comments = "Comment.txt";
  std::string elements = "Element.txt";
};

class MemoryMap
{
public:
  static constexpr const char* kNullIn = "_null_in_";
  static constexpr const char* kNullOut = "_null_out_";

  // Lays out the drivers and places every signal; errors go to the log.
  void build(const std::vector<DriverTypeLine>& types, const std::vector<DriverLine>& drivers,
             const std::vector<SignalLine>& signals, const std::vector<CommentLine>& comments,
             const ListFileNames& files, CompileLog& log);

  const std::vector<Region>& inputRegions() const { return m_inputs; }
  const std::vector<Region>& outputRegions() const { return m_outputs; }

  // The place of a named signal, or nullptr. The reserved names are not
  // signals: operandFor maps them by direction.
  const SignalPlace* find(const std::string& name) const;

  // Operand word of a pin line; false when its signal is unknown.
  [[nodiscard]] bool operandFor(const PinLine& pin, std::uint16_t& operand) const;

  // Named signals in signal-table order: driver signals in the order of the
  // signal file, then the internal ones.
  const std::vector<std::string>& tableOrder() const { return m_order; }

  int driverBytes() const { return m_driverBytes; }
  int internalBits() const { return m_internalBits; }  // reserved bits included

private:
  void layoutRegions(const std::vector<DriverTypeLine>& types, const std::vector<DriverLine>& drivers,
                     const ListFileNames& files, CompileLog& log);
  // Places the driver signals; returns the bare names in file order.
  using Comments = std::unordered_map<std::string, std::string>;
  std::vector<std::string> placeDriverSignals(const std::vector<SignalLine>& signals, const Comments& commentOf,
                                              const ListFileNames& files, CompileLog& log);
  void placeInternalSignals(const std::vector<std::string>& names, const Comments& commentOf,
                            const ListFileNames& files, CompileLog& log);

  std::vector<Region> m_inputs;
  std::vector<Region> m_outputs;
  std::unordered_map<std::string, SignalPlace> m_places;
  std::vector<std::string> m_order;
  int m_driverBytes = 0;
  int m_internalBits = 2;
};

}  // namespace convlib
