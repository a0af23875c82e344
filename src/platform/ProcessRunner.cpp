/*
 * Runs a child process to its end on the calling thread and gathers its output and the way it
 * ended in a Result. When the caller wants lines or a silence limit, output is read in a polling
 * loop; otherwise one blocking wait does and the output is collected afterwards. Both ways meet in
 * the same closing steps: kill if still unfinished, read the rest, then fill in the exit state.
 */
#include "platform/ProcessRunner.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <limits>

namespace ProcessRunner {

namespace {

// Hands every complete line gathered so far to the caller; a partial last
// line waits for the rest, unless the program has ended.
void deliverLines(QByteArray& pending, const std::function<void(const QByteArray&)>& onLine, bool final)
{
  qsizetype start = 0;
  for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n', start)) {
    QByteArray line = pending.mid(start, end - start);
    if (line.endsWith('\r'))
      line.chop(1);
    onLine(line);
    start = end + 1;
  }
  // Consumed text is removed once, after the loop: "a\r\nb" delivers "a" and leaves "b" for the
  // next chunk.
  pending.remove(0, start);
  if (final && !pending.isEmpty()) {
    onLine(pending);
    pending.clear();
  }
}

// A timer without limit reports -1 as its remaining time, which would win the qMin in run(); the
// largest number never does.
qint64 remainingMs(const QDeadlineTimer& timer)
{
  return timer.isForever() ? std::numeric_limits<qint64>::max() : timer.remainingTime();
}

}  // namespace

Result run(const QString& program, const QStringList& arguments, const QString& workingDir, int timeoutMs)
{
  Options options;
  options.workingDir = workingDir;
  options.timeoutMs = timeoutMs;
  return run(program, arguments, options);
}

Result run(const QString& program, const QStringList& arguments, const Options& options)
{
  Result result;
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  if (!options.workingDir.isEmpty())
    process.setWorkingDirectory(options.workingDir);
  if (!options.environment.isEmpty()) {
    // Setting an environment replaces the inherited one, so the additions start from a copy of it;
    // a variable of the same name is overridden.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : options.environment)
      env.insert(name, value);
    process.setProcessEnvironment(env);
  }
  process.start(program, arguments);
  if (!process.waitForStarted()) {
    result.errorText = process.errorString();
    return result;
  }
  result.started = true;
  process.closeWriteChannel();

  const QDeadlineTimer deadline = options.timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                        : QDeadlineTimer(options.timeoutMs);
  QByteArray pending;
  bool finished = false;
  if (options.onLine || options.silenceMs >= 0) {
    // Output is read as it comes so that the caller can follow the run, and
    // so that the silence is measured from the last sign of life.
    QDeadlineTimer quiet = options.silenceMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                 : QDeadlineTimer(options.silenceMs);
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired() && !quiet.hasExpired()) {
      const qint64 left = qMin(remainingMs(deadline), remainingMs(quiet));
      // Waits in slices of at most 100 ms so that the state and both limits are tested again: with
      // 30 ms left it waits 30, with 5000 left 100. The lower bound 1 keeps the value from going
      // negative, which would mean no limit.
      process.waitForReadyRead(int(qMax<qint64>(1, qMin<qint64>(100, left))));
      const QByteArray chunk = process.readAll();
      if (chunk.isEmpty())
        continue;
      if (options.silenceMs >= 0)
        quiet.setRemainingTime(options.silenceMs);
      result.output += chunk;
      if (options.onLine) {
        pending += chunk;
        deliverLines(pending, options.onLine, false);
      }
    }
    // The state is tested first because waitForFinished() returns false for a process that has
    // already ended.
    finished = process.state() == QProcess::NotRunning || process.waitForFinished(0);
  } else {
    finished = process.waitForFinished(deadline.isForever() ? -1 : int(qMax<qint64>(1, deadline.remainingTime())));
  }
  if (!finished) {
    // For the same reason an unfinished wait counts as a timeout only if the process is still
    // running.
    result.timedOut = process.state() != QProcess::NotRunning;
    result.errorText = process.errorString();
    process.kill();
    // Gives the killed process up to five seconds to go, so that its last output can still be read
    // below.
    process.waitForFinished(5000);
  }
  const QByteArray rest = process.readAll();
  result.output += rest;
  if (options.onLine) {
    pending += rest;
    deliverLines(pending, options.onLine, true);
  }
  // A process killed here may also report a crash exit; the timeout takes precedence.
  result.crashed = !result.timedOut && process.exitStatus() == QProcess::CrashExit;
  result.exitCode = process.exitCode();
  if (result.crashed)
    result.errorText = process.errorString();
  return result;
}

bool startDetached(const QString& program, const QStringList& arguments, const QString& workingDir)
{
  return QProcess::startDetached(program, arguments, workingDir);
}

}  // namespace ProcessRunner
