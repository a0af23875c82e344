// The "Translate" module: the compiler of the list files and the flash-drive
// conversion.

#include "CompileLog.h"
#include "Compiler.h"
#include "Exports.h"
#include "FileIO.h"
#include "FlashImage.h"

namespace fs = std::filesystem;
using namespace convlib;

namespace {

// Called only once compileDataFile has returned a non-empty result, so the numbers describe a
// finished compilation.
void logSummary(CompileLog& log, const CompileStats& stats)
{
  log.info(cp("Драйверов: входных ") + std::to_string(stats.inputRegions) + cp(", выходных ") +
           std::to_string(stats.outputRegions) + cp("; память драйверов: ") + std::to_string(stats.driverBytes) +
           cp(" байт с адреса 0"));
  log.info(cp("Внутренних сигналов: ") + std::to_string(stats.internalSignals) + cp(" (с байта 3072)"));
  log.info(cp("Элементов: ") + std::to_string(stats.elements) + cp(", таймеров: ") + std::to_string(stats.timers) +
           cp(", код: ") + std::to_string(stats.codeBytes) + cp(" байт, сигналов в таблице: ") +
           std::to_string(stats.signals));
}

// Checks the arguments, reads the five lists, compiles them in memory and writes the output last,
// so an error in the lists leaves an existing data file alone.
std::int32_t generate(const char* const lists[5], const char* outputFile, const char* logFile, std::uint16_t iterations,
                      std::uint8_t code)
{
  const fs::path logPath = logFile ? resolvePath(logFile, false) : fs::path();
  CompileLog log;
  // The opening log line uses the name before the arguments are checked, so null must become an
  // empty string here.
  const std::string output = outputFile ? outputFile : "";
  log.info(cp("Компиляция списков в ") + output + cp(" (код ") + std::to_string(code) + ")");
  // Messages collect in memory and reach the log file only here. Each return therefore has to go
  // through finish; an exception bypasses it and the collected lines are lost.
  auto finish = [&](std::int32_t result) {
    appendLogLines(logPath, log.text());
    return result;
  };
  for (int i = 0; i < 5; ++i) {
    if (!lists[i] || !*lists[i]) {
      log.error({}, cp("не задан файл списка"));
      return finish(kGenerateBadArgument);
    }
  }
  if (!outputFile || !*outputFile) {
    log.error({}, cp("не задан файл данных"));
    return finish(kGenerateBadArgument);
  }
  CompileInput input;
  // The order here and in names must match that of lists, as the loop below pairs them by index.
  std::string* const texts[5] = {&input.driverTypes, &input.drivers, &input.signals, &input.comments, &input.elements};
  std::string* const names[5] = {&input.names.driverTypes, &input.names.drivers, &input.names.signals,
                                 &input.names.comments, &input.names.elements};
  for (int i = 0; i < 5; ++i) {
    const fs::path path = resolvePath(lists[i], true);
    *names[i] = baseName(lists[i]);
    // The first unreadable list ends the run, so later ones are not reported.
    if (!readWholeFile(path, *texts[i])) {
      log.error({}, cp("не могу прочитать файл ") + lists[i]);
      return finish(kGenerateUnreadableList);
    }
  }
  input.iterations = iterations;
  input.code = code;
  CompileStats stats;
  const std::string bytes = compileDataFile(input, log, &stats);
  // An empty result is the compiler's sign of failure; the reasons are already in the log.
  if (bytes.empty()) {
    log.info(cp("Файл данных не создан, ошибок: ") + std::to_string(log.errorCount()));
    // Tells a code out of range from faults in the lists, which both end in an empty result.
    return finish(code > kMaxCode ? kGenerateBadArgument : kGenerateListErrors);
  }
  logSummary(log, stats);
  // A failed write is logged after the summary, so the log can show full statistics and still end
  // in an error.
  if (!writeFileAtomic(resolvePath(outputFile, false), bytes)) {
    log.error({}, cp("не могу записать файл ") + output);
    return finish(kGenerateUnwritable);
  }
  log.info(cp("Файл данных записан: ") + output);
  return finish(kGenerateOk);
}

}  // namespace

extern "C" std::int32_t _GenerateDatFile(const char* driverTypeFile, const char* driverFile, const char* signalFile,
                                         const char* commentFile, const char* elementFile, const char* outputFile,
                                         const char* logFile, std::uint16_t iterations, std::uint8_t code)
{
  try {
    // The order is fixed: generate assigns each text to its input by position.
    const char* const lists[5] = {driverTypeFile, driverFile, signalFile, commentFile, elementFile};
    return generate(lists, outputFile, logFile, iterations, code);
  } catch (...) {
    // Reached only by an exception; the failures generate foresees come back as its own codes.
    return kGenerateFailure;
  }
}

// Passes on the result of convertToFlash, and turns an exception into kFlashFailure so that none
// reaches a C caller.
extern "C" std::int32_t _ConvertDatFile(const char* dataFile)
{
  try {
    return convertToFlash(dataFile);
  } catch (...) {
    return kFlashFailure;
  }
}
