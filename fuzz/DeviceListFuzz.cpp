// Feeds arbitrary bytes to the device-list reader, as each of the three lists.
#include "app/DeviceLists.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  for (int k = 0; k < DeviceLists::kKinds; ++k) {
    QStringList entries;
    QString why;
    const bool ok = DeviceLists::parse(DeviceLists::Kind(k), bytes, entries, why);
    if (ok != why.isEmpty())
      std::abort();
    if (ok && (entries.isEmpty() || entries.size() > DeviceLists::kMaxEntries))
      std::abort();
  }
  return 0;
}
