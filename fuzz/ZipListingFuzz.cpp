// Feeds arbitrary bytes, as the archiver's listing of an archive, to the
// reader and the check that decides whether anything of the archive may be
// extracted: whatever passes must be plain files and folders with relative
// names that stay inside the folder, within the count and the space given.
#include "platform/ZipListing.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const auto entries = ZipListing::parse(bytes);
  if (!entries)
    return 0;
  constexpr qint64 kFree = 1 << 20;
  constexpr int kMax = 50;
  if (!ZipListing::vet(*entries, kFree, kMax).isEmpty())
    return 0;
  if (entries->size() > kMax)
    std::abort();
  qint64 total = 0;
  for (const ZipListing::Entry& e : *entries) {
    if (e.link || e.special || e.encrypted || e.size < 0)
      std::abort();
    total += e.size;
    if (total > kFree)
      std::abort();
    if (e.path.isEmpty() || e.path.startsWith(u'/') || e.path.contains(u'\\'))
      std::abort();
    for (const QString& part : e.path.split(u'/')) {
      if (part.isEmpty() || part == QLatin1String("..") || part == QLatin1String("."))
        std::abort();
    }
    for (const QChar c : e.path) {
      if (c.unicode() < 0x20 || c.unicode() == 0x7F)
        std::abort();
    }
  }
  return 0;
}
