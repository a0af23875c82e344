#include "platform/ProcessRunner.h"

#include <QProcess>

namespace ProcessRunner {

Result run(const QString& program, const QStringList& arguments, const QString& workingDir, int timeoutMs)
{
  Result result;
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  if (!workingDir.isEmpty())
    process.setWorkingDirectory(workingDir);
  process.start(program, arguments);
  if (!process.waitForStarted()) {
    result.errorText = process.errorString();
    return result;
  }
  result.started = true;
  if (!process.waitForFinished(timeoutMs)) {
    result.timedOut = process.state() != QProcess::NotRunning;
    result.errorText = process.errorString();
    process.kill();
    process.waitForFinished(5000);
  }
  result.output = process.readAll();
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
