// The "StmTranslate" module: the data file into the PLC's form.

#include <new>

#include "CompileLog.h"
#include "Exports.h"
#include "FileIO.h"
#include "StmImage.h"

using namespace convlib;

namespace {

// Reads, converts and writes in that order, so a failed conversion leaves the destination file
// untouched. Failures are told by the result alone; the log gets a line only after a successful
// write.
std::int32_t convert(const char* sourceFile, const char* destinationFile, std::int32_t& detail,
                     std::uint8_t deviceVersion, const char* logFile)
{
  if (!sourceFile || !*sourceFile || !destinationFile || !*destinationFile) return kStmBadArgument;
  std::string source;
  if (!readWholeFile(resolvePath(sourceFile, true), source)) return kStmSourceUnreadable;
  std::string image;
  StmSummary summary;
  const std::int32_t result = convertDataToStm(source, deviceVersion, image, detail, summary);
  if (result != kStmOk) return result;
  if (!writeFileAtomic(resolvePath(destinationFile, false), image)) return kStmDestinationUnwritable;
  // The log is optional, and the outcome of appending to it does not change the result.
  if (logFile && *logFile) {
    std::string line(1, '\t');
    line += cp("STM: устройств ввода ") + std::to_string(summary.inputDevices);
    line += cp(", вывода ") + std::to_string(summary.outputDevices);
    line += cp(", элементов ") + std::to_string(summary.elements);
    line += cp(", таймеров ") + std::to_string(summary.timers);
    line += cp(", машин состояний ") + std::to_string(summary.stateMachines);
    line += cp(", версия ") + std::to_string(deviceVersion);
    line += ", " + std::to_string(summary.bytes) + cp(" байт\r\n");
    appendLogLines(resolvePath(logFile, false), line);
  }
  return kStmOk;
}

}  // namespace

// No exception may cross the C boundary, so each one becomes a result code: exhausted memory has
// its own, and whatever else is thrown counts as a bad format.
extern "C" std::int32_t _ConvertQvcaToStm(const char* sourceFile, const char* destinationFile, std::int32_t* detail,
                                          std::uint8_t deviceVersion, const char* logFile)
{
  std::int32_t local = 0;
  // A caller that passes null for detail still gets the result; the offset then goes into a local
  // that is dropped.
  std::int32_t& value = detail ? *detail : local;
  try {
    return convert(sourceFile, destinationFile, value, deviceVersion, logFile);
  } catch (const std::bad_alloc&) {
    return kStmNoMemory;
  } catch (...) {
    return kStmBadFormat;
  }
}
