/*
 * Turns the bytes or file of a release description into an UpdateRelease through one shared INI
 * reader, then judges that record by its version halves and cuts its file name down to a bare
 * name.
 */
#include "app/UpdateDescription.h"

#include "platform/IniFile.h"

namespace {

const QString kSection = QStringLiteral("Velkator");

UpdateRelease readIni(const IniFile& ini)
{
  UpdateRelease release;
  release.ms = ini.readInteger(kSection, QStringLiteral("Version"), 0);
  release.ls = ini.readInteger(kSection, QStringLiteral("Build"), 0);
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
  // Both sides must be signed before comparing. The high half decides and the low half breaks a
  // tie: own 3.0 is 196608, so a release at 196609 (3.1) is newer whatever its low half.
  const auto ms = static_cast<qint32>(ownMs);
  const auto ls = static_cast<qint32>(ownLs);
  return ms < release.ms || (ms == release.ms && ls < release.ls);
}

QString installerName(const QString& fileName)
{
  // With no separator, cut stays -1 and mid(0) keeps the whole text.
  qsizetype cut = -1;
  for (qsizetype i = 0; i < fileName.size(); ++i) {
    if (fileName[i] == u'/' || fileName[i] == u'\\')
      cut = i;
  }
  // Trimming comes before the checks, so ".. " is caught as well.
  const QString name = fileName.mid(cut + 1).trimmed();
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
    return QString();
  return name;
}

}  // namespace UpdateDescription
