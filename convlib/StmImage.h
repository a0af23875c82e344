#pragma once

// The PLC form of the data file ("qvca.bin"): a 16-byte header, 6-byte device
// records and the element code with byte-sized record headers, then a CRC-32.
// Layout in convlib/README.md.

#include <cstdint>
#include <string>
#include <string_view>

namespace convlib {

enum StmResult : std::int32_t {
  kStmOk = 0,
  kStmBadArgument = -1,
  kStmNoMemory = -2,
  kStmBadFormat = -3,
  kStmTooManyInputDevices = -4,
  kStmTooManyOutputDevices = -5,
  kStmTooManyIterations = -6,
  kStmBadElement = -7,
  kStmTooManyElementInputs = -8,
  kStmTooManyElementOutputs = -9,
  kStmTooManyTimers = -10,
  kStmTooManyStateMachines = -11,
  kStmSourceUnreadable = -20,
  kStmDestinationUnwritable = -21,
};

constexpr char kStmMagic[4] = {'V', 'K', 'S', 'T'};
constexpr int kStmHeaderSize = 16;
constexpr int kStmDeviceSize = 6;
constexpr std::uint8_t kMaxStmDeviceVersion = 7;

struct StmSummary {
  int inputDevices = 0;
  int outputDevices = 0;
  int elements = 0;
  int timers = 0;
  int stateMachines = 0;
  size_t bytes = 0;
};

// Converts a data file (plain or in flash form) into the PLC form. On a
// failure detail is the file offset of the field or record at fault.
std::int32_t convertDataToStm(std::string_view source, std::uint8_t deviceVersion, std::string& image,
                              std::int32_t& detail, StmSummary& summary);

}  // namespace convlib
