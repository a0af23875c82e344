#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// Form state, recent lists and FTP configurations, kept per user under
// "Software\Marvesund\Velkator" (a QSettings file in native format, readable
// by its owner only: it holds FTP passwords). Subkeys are the form names.
namespace Registry {

QString readString(const QString& subkey, const QString& name, const QString& def = QString());
int readInteger(const QString& subkey, const QString& name, int def);
bool readBool(const QString& subkey, const QString& name, bool def);
QStringList readStringList(const QString& subkey, const QString& name);

void writeString(const QString& subkey, const QString& name, const QString& value);
void writeInteger(const QString& subkey, const QString& name, int value);
void writeBool(const QString& subkey, const QString& name, bool value);
void writeStringList(const QString& subkey, const QString& name, const QStringList& values);
void remove(const QString& subkey, const QString& name = QString());
[[nodiscard]] bool sync(QString* error = nullptr);

// Tests point the store at a file of their own.
void setFileForTesting(const QString& path);

}  // namespace Registry
