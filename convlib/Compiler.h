#pragma once

// The compiler of the list files into the controller's data file: it parses
// the five lists, lays out the memory, encodes every element block, resolves
// the jumps and assembles the file (header, input and output regions, element
// code, CRC-32, signal table). The bytes are built in memory; nothing is
// written when an error was found.

#include <cstdint>
#include <string>

#include "MemoryMap.h"

namespace convlib {

class CompileLog;

// The list files' contents (Windows-1251 bytes) and the file names that the
// messages name.
struct CompileInput {
  std::string driverTypes;
  std::string drivers;
  std::string signals;
  std::string comments;
  std::string elements;
  ListFileNames names;
  std::uint16_t iterations = 0;  // 0: a single scheme translated for debugging
  std::uint8_t code = 0;
};

struct CompileStats {
  int inputRegions = 0;
  int outputRegions = 0;
  int driverBytes = 0;
  int internalSignals = 0;
  int elements = 0;
  int timers = 0;
  int codeBytes = 0;
  int signals = 0;
};

// Codes 0 and 1 write the names of the signal table in Windows-1251, 2 in
// UTF-8 and 3 in KOI8-R.
constexpr int kMaxCode = 3;

// The data file, or an empty string when the log counted errors.
std::string compileDataFile(const CompileInput& input, CompileLog& log, CompileStats* stats = nullptr);

}  // namespace convlib
