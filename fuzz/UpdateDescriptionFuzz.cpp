// Feeds arbitrary bytes to the reader of the update description: it must
// read, never crash; the comparison must order versions by their signed
// 32-bit halves, the high half first;
// the installer's name must stay a bare name.
#include "app/UpdateDescription.h"
#include "app/VersionInfo.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const UpdateRelease release = UpdateDescription::read(bytes);
  // The program's own version, taken from the last bytes of the input.
  quint64 own = 0;
  for (qsizetype i = qMax<qsizetype>(0, bytes.size() - 8); i < bytes.size(); ++i)
    own = own << 8 | quint8(bytes[i]);
  const auto ownMs = qint32(quint32(own >> 32));
  const auto ownLs = qint32(quint32(own));
  const bool newer = ownMs < release.ms || (ownMs == release.ms && ownLs < release.ls);
  if (UpdateDescription::isNewer(release, quint32(ownMs), quint32(ownLs)) != newer)
    std::abort();
  if (UpdateDescription::isNewer(release, quint32(release.ms), quint32(release.ls)))
    std::abort();
  if (UpdateDescription::isUsable(release) != (release.ms >= 1))
    std::abort();
  const QString name = UpdateDescription::installerName(release.fileName);
  if (name.contains(u'/') || name.contains(u'\\') || name == QLatin1String(".") || name == QLatin1String(".."))
    std::abort();
  if (!name.isEmpty() && name != name.trimmed())
    std::abort();
  (void)VersionTextOf({quint32(release.ms), quint32(release.ls)});
  return 0;
}
