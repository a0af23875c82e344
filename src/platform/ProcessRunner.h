#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Starts a program with an argument list (never through a shell), waits for it
// with a time limit and reports how it ended.
namespace ProcessRunner {

struct Result {
  bool started = false;
  bool timedOut = false;
  bool crashed = false;
  int exitCode = -1;
  QByteArray output;  // standard output and error, merged
  QString errorText;  // why it could not start or finish, for messages

  bool succeeded() const { return started && !timedOut && !crashed && exitCode == 0; }
};

// timeoutMs < 0 waits without limit. A program that outlives its limit is killed.
Result run(const QString& program, const QStringList& arguments, const QString& workingDir = QString(),
           int timeoutMs = 600000);

// Starts without waiting; false when it could not start.
bool startDetached(const QString& program, const QStringList& arguments, const QString& workingDir = QString());

}  // namespace ProcessRunner
