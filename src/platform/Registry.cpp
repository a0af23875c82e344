/*
 * Reads and writes the program's per-user settings through QSettings, addressed by a subkey and a
 * name. Each access opens its own settings object and drops it afterwards, so no state is held
 * between calls except the test file path. The setters sync at once and then narrow the file's
 * permissions.
 */
#include "platform/Registry.h"

#include <QFile>
#include <QSettings>

#include <memory>
#include <optional>

namespace {

QString g_testFile;

std::unique_ptr<QSettings> open()
{
  auto settings = g_testFile.isEmpty()
                      ? std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                    QStringLiteral("Marvesund"), QStringLiteral("Velkator"))
                      : std::make_unique<QSettings>(g_testFile, QSettings::IniFormat);
  return settings;
}

QString keyOf(const QString& subkey, const QString& name)
{
  // QSettings takes '/' as the group separator; an empty subkey puts the name at the top level.
  return subkey.isEmpty() ? name : subkey + u'/' + name;
}

// Registry boolean strings: true "TRUE, YES, Y", false "FALSE, NO, N".
std::optional<bool> parseBool(const QString& text)
{
  // Case and outer blanks do not matter, and "1" and "0" are accepted too. Other text, the empty
  // text of a missing value included, gives no result, so readBool falls back to its default.
  const QString t = text.trimmed().toUpper();
  if (t == QLatin1String("TRUE") || t == QLatin1String("YES") || t == QLatin1String("Y") || t == QLatin1String("1"))
    return true;
  if (t == QLatin1String("FALSE") || t == QLatin1String("NO") || t == QLatin1String("N") || t == QLatin1String("0"))
    return false;
  return std::nullopt;
}

void restrictToOwner(const QSettings& settings)
{
  // Must follow sync(), which may create or replace the file. Where the settings are not kept in a
  // file this has no effect, and the result is ignored.
  QFile::setPermissions(settings.fileName(), QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace

namespace Registry {

QString readString(const QString& subkey, const QString& name, const QString& def)
{
  return open()->value(keyOf(subkey, name), def).toString();
}

int readInteger(const QString& subkey, const QString& name, int def)
{
  bool ok = false;
  // Goes through text because writeInteger stores text; a missing value is an empty string, fails
  // to convert and gives def.
  const int value = open()->value(keyOf(subkey, name)).toString().toInt(&ok);
  return ok ? value : def;
}

bool readBool(const QString& subkey, const QString& name, bool def)
{
  return parseBool(open()->value(keyOf(subkey, name)).toString()).value_or(def);
}

QStringList readStringList(const QString& subkey, const QString& name)
{
  return open()->value(keyOf(subkey, name)).toStringList();
}

void writeString(const QString& subkey, const QString& name, const QString& value)
{
  auto settings = open();
  settings->setValue(keyOf(subkey, name), value);
  settings->sync();
  restrictToOwner(*settings);
}

void writeInteger(const QString& subkey, const QString& name, int value)
{
  writeString(subkey, name, QString::number(value));
}

void writeBool(const QString& subkey, const QString& name, bool value)
{
  writeString(subkey, name, value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
}

void writeStringList(const QString& subkey, const QString& name, const QStringList& values)
{
  auto settings = open();
  settings->setValue(keyOf(subkey, name), values);
  settings->sync();
  restrictToOwner(*settings);
}

void remove(const QString& subkey, const QString& name)
{
  auto settings = open();
  // An empty name removes the subkey with everything below it. With both empty, QSettings clears
  // all the settings, so callers must pass at least one.
  settings->remove(name.isEmpty() ? subkey : keyOf(subkey, name));
  settings->sync();
}

bool sync(QString* error)
{
  auto settings = open();
  settings->sync();
  if (settings->status() == QSettings::NoError)
    return true;
  if (error)
    *error = QStringLiteral("cannot write %1").arg(settings->fileName());
  return false;
}

void setFileForTesting(const QString& path)
{
  // Takes effect from the next access, as no settings object stays open; an empty path goes back
  // to the user's own settings.
  g_testFile = path;
}

}  // namespace Registry
