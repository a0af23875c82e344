#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

// A temporary folder whose path holds a blank and Cyrillic letters, as the
// users' folders do.
class TempDir
{
public:
  TempDir();
  QString path() const;
  QString file(const QString& name) const;  // path joined with name
  bool isValid() const { return m_dir.isValid(); }

private:
  QTemporaryDir m_dir;
};

QByteArray readFile(const QString& path);
bool writeFile(const QString& path, const QByteArray& bytes);

}  // namespace testsupport
