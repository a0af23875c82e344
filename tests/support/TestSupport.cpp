#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

namespace testsupport {

TempDir::TempDir() : m_dir(QDir::tempPath() + QStringLiteral("/velkator тест XXXXXX")) {}

QString TempDir::path() const
{
  return m_dir.path();
}

QString TempDir::file(const QString& name) const
{
  return QDir(m_dir.path()).filePath(name);
}

QByteArray readFile(const QString& path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace testsupport
