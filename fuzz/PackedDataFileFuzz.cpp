// Feeds arbitrary bytes to the trailer reader of the packed data file: what
// it accepts must describe an archive inside the file, behind ten zero bytes,
// whose length the last eight bytes give twice.
#include "translator/PackedDataFile.h"

#include <QBuffer>
#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::ReadOnly))
    std::abort();
  const auto span = PackedDataFile::locateArchive(buffer);
  if (!span)
    return 0;
  const qint64 total = bytes.size();
  if (span->length <= 0 || span->offset < PackedDataFile::kPadSize ||
      span->offset + span->length + PackedDataFile::kTrailerSize != total)
    std::abort();
  for (qint64 i = span->offset - PackedDataFile::kPadSize; i < span->offset; ++i) {
    if (bytes[i] != 0)
      std::abort();
  }
  const char* trailer = bytes.constData() + total - PackedDataFile::kTrailerSize;
  if (qFromLittleEndian<quint32>(trailer) != span->length || qFromLittleEndian<quint32>(trailer + 4) != span->length)
    std::abort();
  return 0;
}
