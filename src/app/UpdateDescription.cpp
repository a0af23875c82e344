#include "app/UpdateDescription.h"

#include "platform/IniFile.h"

namespace {

const QString kSection = QStringLiteral("Velkator");

// A half of the version as the unsigned 32-bit number it is: a major
// version past 32767 must neither turn negative nor be refused as too big.
quint32 readHalf(const IniFile& ini, const QString& key)
{
  const QString text = ini.readString(kSection, key, QString()).trimmed();
  bool ok = false;
  const quint32 value = text.toUInt(&ok, 10);
  if (ok)
    return value;
  return quint32(IniFile::parseInteger(text).value_or(0));
}

UpdateRelease readIni(const IniFile& ini)
{
  UpdateRelease release;
  release.ms = readHalf(ini, QStringLiteral("Version"));
  release.ls = readHalf(ini, QStringLiteral("Build"));
  release.fileName = ini.readString(kSection, QStringLiteral("FileName"), QStringLiteral("Default fName"));
  release.news = ini.readString(kSection, QStringLiteral("News"), QStringLiteral("defNews"));
  return release;
}

}  // namespace

namespace UpdateDescription {

UpdateRelease read(const QByteArray& bytes)
{
  IniFile ini;
  ini.loadFromBytes(bytes);
  return readIni(ini);
}

UpdateRelease readFile(const QString& path)
{
  return readIni(IniFile(path));
}

bool isUsable(const UpdateRelease& release)
{
  return release.ms >= 1;
}

bool isNewer(const UpdateRelease& release, quint32 ownMs, quint32 ownLs)
{
  return ownMs < release.ms || (ownMs == release.ms && ownLs < release.ls);
}

QString installerName(const QString& fileName)
{
  qsizetype cut = -1;
  for (qsizetype i = 0; i < fileName.size(); ++i) {
    if (fileName[i] == u'/' || fileName[i] == u'\\')
      cut = i;
  }
  const QString name = fileName.mid(cut + 1).trimmed();
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
    return QString();
  return name;
}

}  // namespace UpdateDescription
