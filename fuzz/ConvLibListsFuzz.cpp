// Feeds arbitrary bytes to the list-file compiler of the conversion modules:
// the input is cut into the five list files at lines "#####". The compiler
// must refuse or compile without crashing, and whatever it compiles must read
// back through the data-file reader and convert into the PLC form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "CompileLog.h"
#include "Compiler.h"
#include "DataFile.h"
#include "FlashImage.h"
#include "StmImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  convlib::CompileInput input;
  std::string* const parts[5] = {&input.driverTypes, &input.drivers, &input.signals, &input.comments, &input.elements};
  for (std::string* part : parts) {
    const size_t cut = rest.find("\n#####\n");
    *part = std::string(rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 7);
  }
  input.iterations = 1;
  convlib::CompileLog log;
  const std::string file = convlib::compileDataFile(input, log);
  if (file.empty()) return 0;
  convlib::DataFile parsed;
  if (convlib::readDataFile(file, parsed).error != convlib::DataError::None) std::abort();
  std::string_view inner;
  if (!convlib::unwrapFlash(convlib::wrapFlash(file), inner) || inner != file) std::abort();
  std::string image;
  std::int32_t detail = 0;
  convlib::StmSummary summary;
  const std::int32_t result = convlib::convertDataToStm(file, 0, image, detail, summary);
  if (result == convlib::kStmBadFormat || result == convlib::kStmBadElement) std::abort();
  return 0;
}
