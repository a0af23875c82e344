#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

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

// How a run goes beyond its program and arguments.
struct Options {
  QString workingDir;
  int timeoutMs = 600000;  // < 0 waits without limit; a program that outlives it is killed
  // < 0 lets the program be silent as long as it runs; else a program that
  // writes no output for this long is killed as one that outlived its limit.
  int silenceMs = -1;
  // Variables set for the program on top of the inherited environment.
  QList<std::pair<QString, QString>> environment;
  // Called with each complete line of output (without its line end) while
  // the program runs; the call happens on the caller's thread, without
  // running the event loop.
  std::function<void(const QByteArray& line)> onLine;
};

// timeoutMs < 0 waits without limit. A program that outlives its limit is killed.
// The program's standard input is closed at once: a program that asks a
// question reads its end instead of waiting for an answer.
Result run(const QString& program, const QStringList& arguments, const QString& workingDir = QString(),
           int timeoutMs = 600000);
Result run(const QString& program, const QStringList& arguments, const Options& options);

// Starts without waiting; false when it could not start.
bool startDetached(const QString& program, const QStringList& arguments, const QString& workingDir = QString());

}  // namespace ProcessRunner
