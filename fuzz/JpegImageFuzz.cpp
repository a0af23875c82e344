// Feeds arbitrary bytes to the JPEG decoder: it must refuse or decode
// without crashing, and a decoded picture has sides within the bound.
#include "platform/JpegImage.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QString error;
  const QImage image = JpegImage::decode(bytes, &error);
  if (image.isNull())
    return 0;
  if (image.width() > JpegImage::kMaxSide || image.height() > JpegImage::kMaxSide)
    std::abort();
  return 0;
}
