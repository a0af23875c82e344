/*
 * Small helpers that give tests a temporary folder, whole-file reads and writes, a copy of the
 * sample project and the output of a finished program. They share no state; results come back by
 * value, and only the project copy reports failures to googletest itself.
 */
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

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
  // A file that cannot be opened gives the same empty array as an empty file.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

void copySampleProject(const QString& folder)
{
  const QString sample = QStringLiteral(VELKATOR_SAMPLE_DIR);
  // QFile::copy does not overwrite, so a name already in folder fails here and ends the copying.
  for (const QString& name : QDir(sample).entryList(QDir::Files))
    ASSERT_TRUE(QFile::copy(sample + u'/' + name, QDir(folder).filePath(name)));
}

ProcessOutput runProcess(const QString& program, const QStringList& args, int timeoutMs)
{
  QProcess process;
  process.start(program, args);
  process.waitForFinished(timeoutMs);
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

}  // namespace testsupport
