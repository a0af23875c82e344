#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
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

// Copies the files of the sample project (examples/sample) into folder; a
// file that cannot be copied fails the test.
void copySampleProject(const QString& folder);

// What a program run to its end gave back.
struct ProcessOutput {
  int exitCode = -1;
  QString out;
  QString err;
};
// Runs program with args and waits for its end, timeoutMs at most.
ProcessOutput runProcess(const QString& program, const QStringList& args, int timeoutMs);

}  // namespace testsupport
