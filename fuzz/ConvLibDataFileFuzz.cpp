// Feeds arbitrary bytes to the data-file reader and the converters of the
// conversion modules: they must refuse or convert without reading outside
// the input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "DataFile.h"
#include "FlashImage.h"
#include "StmImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  convlib::DataFile parsed;
  (void)convlib::readDataFile(bytes, parsed);
  std::string_view inner;
  (void)convlib::unwrapFlash(bytes, inner);
  std::string image;
  std::int32_t detail = 0;
  convlib::StmSummary summary;
  (void)convlib::convertDataToStm(bytes, 1, image, detail, summary);
  return 0;
}
