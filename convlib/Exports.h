#pragma once

// The C functions that the conversion modules export. Paths are
// zero-terminated Windows-1251 strings.

#include <cstdint>

#if defined(__GNUC__)
#define CONVLIB_EXPORT __attribute__((visibility("default")))
#else
#define CONVLIB_EXPORT
#endif

extern "C" {

// Translate module: the list files into the data file (0 = success; see
// convlib/README.md for the other results).
CONVLIB_EXPORT std::int32_t _GenerateDatFile(const char* driverTypeFile, const char* driverFile, const char* signalFile,
                                             const char* commentFile, const char* elementFile, const char* outputFile,
                                             const char* logFile, std::uint16_t iterations, std::uint8_t code);

// Translate module: the data file into its flash-drive form, in place.
CONVLIB_EXPORT std::int32_t _ConvertDatFile(const char* dataFile);

// StmTranslate module: the data file into the PLC's form.
CONVLIB_EXPORT std::int32_t _ConvertQvcaToStm(const char* sourceFile, const char* destinationFile, std::int32_t* detail,
                                              std::uint8_t deviceVersion, const char* logFile);
}

namespace convlib {

// Results of _GenerateDatFile.
enum GenerateResult : std::int32_t {
  kGenerateOk = 0,
  kGenerateBadArgument = 1,
  kGenerateUnreadableList = 2,
  kGenerateListErrors = 3,
  kGenerateUnwritable = 4,
  kGenerateFailure = 5,
};

// Results of _ConvertDatFile.
enum FlashResult : std::int32_t {
  kFlashOk = 0,
  kFlashBadArgument = 1,
  kFlashUnreadable = 2,
  kFlashNotDataFile = 3,
  kFlashUnwritable = 4,
  kFlashFailure = 5,
};

}  // namespace convlib
