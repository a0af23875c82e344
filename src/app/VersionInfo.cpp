/*
 * Packs the build's four version numbers into two 32-bit halves and formats them, along with the
 * compile date and time, as text.
 */
#include "app/VersionInfo.h"

FileVersion ProgramFileVersion()
{
  FileVersion v;
  // The masks keep an oversized part out of its neighbour; 3 and 1 give 196609.
  v.ms = (quint32(VELKATOR_VERSION_MAJOR) & 0xFFFF) << 16 | (quint32(VELKATOR_VERSION_MINOR) & 0xFFFF);
  v.ls = (quint32(VELKATOR_VERSION_PATCH) & 0xFFFF) << 16 | (quint32(VELKATOR_VERSION_TWEAK) & 0xFFFF);
  return v;
}

QString VersionTextOf(const FileVersion& version)
{
  return QStringLiteral("%1.%2.%3.%4")
      .arg(version.ms >> 16)
      .arg(version.ms & 0xFFFF)
      .arg(version.ls >> 16)
      .arg(version.ls & 0xFF);
}

QString BuildDateText()
{
  return QLatin1String(__DATE__);
}

QString BuildTimeText()
{
  return QLatin1String(__TIME__);
}
