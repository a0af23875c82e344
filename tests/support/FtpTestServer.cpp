/*
 * Runs a Python FTP server as a child process and tells the tests which port it took. start turns
 * the options into script arguments, launches the script and reads its output until a line
 * starting with PORT arrives. stop ends the process by closing its input and kills it if that is
 * not enough; start and the destructor both go through it. What the server received is read back
 * from its command log, which exists only if the options named one.
 */
#include "FtpTestServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <ctime>

namespace testsupport {

namespace {

// The system's Python: the one that Debian's python3-pyftpdlib belongs to
// (another python3 on PATH may not see it).
const QString kPython = QStringLiteral("/usr/bin/python3");

}  // namespace

QString FtpTestServer::unavailableReason()
{
  // The probe runs once per test program and its answer is kept, so later calls cost nothing. An
  // empty string means the server can be used.
  static const QString reason = [] {
    if (!QFileInfo(kPython).isExecutable())
      return QStringLiteral("no FTP test server: %1 is missing (scripts/setup installs it)").arg(kPython);
    QProcess probe;
    probe.start(kPython, {QStringLiteral("-c"), QStringLiteral("import pyftpdlib")});
    // A failed import gives a non-zero exit code; a crash or a probe still running after 20
    // seconds counts as missing too.
    if (!probe.waitForFinished(20000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
      return QStringLiteral("no FTP test server: python3-pyftpdlib is not installed (scripts/setup installs it)");
    return QString();
  }();
  return reason;
}

FtpTestServer::~FtpTestServer()
{
  stop();
}

bool FtpTestServer::start(const Options& options)
{
  // A server from an earlier start is ended first, so one object never holds two processes.
  stop();
  QStringList args{QStringLiteral(VELKATOR_FTP_SERVER_SCRIPT)};
  if (!options.root.isEmpty())
    args << QStringLiteral("--root") << options.root;
  for (const QString& account : options.accounts)
    args << QStringLiteral("--account") << account;
  for (const QString& folder : options.readOnly)
    args << QStringLiteral("--readonly") << folder;
  for (const QString& folder : options.noCreate)
    args << QStringLiteral("--nocreate") << folder;
  if (options.keepOnRename)
    args << QStringLiteral("--keep-on-rename");
  if (options.refuseRenames)
    args << QStringLiteral("--refuse-renames");
  // Zero is a real value here and is passed on; a negative number leaves the option out. The reply
  // delay further down differs: zero leaves it out.
  if (options.abortAfter >= 0)
    args << QStringLiteral("--abort-after") << QString::number(options.abortAfter);
  if (!options.abortOnly.isEmpty())
    args << QStringLiteral("--abort-only") << options.abortOnly;
  if (options.dropAfter >= 0)
    args << QStringLiteral("--drop-after") << QString::number(options.dropAfter);
  if (options.stallAfter >= 0)
    args << QStringLiteral("--stall-after") << QString::number(options.stallAfter);
  if (options.replyDelay > 0)
    args << QStringLiteral("--reply-delay") << QString::number(options.replyDelay);
  if (!options.lateReply.isEmpty())
    args << QStringLiteral("--late-reply") << options.lateReply;
  if (!options.mode.isEmpty())
    args << QStringLiteral("--mode") << options.mode;
  // Stored even when empty, so commands does not go on reading the log of an earlier run.
  m_commandLog = options.commandLog;
  if (!m_commandLog.isEmpty())
    args << QStringLiteral("--command-log") << m_commandLog;

  m_process = std::make_unique<QProcess>();
  m_process->setProcessChannelMode(QProcess::SeparateChannels);
  // Error output is thrown away, which keeps it out of the lines searched for the port.
  m_process->setStandardErrorFile(QProcess::nullDevice());
  m_process->start(kPython, args);
  if (!m_process->waitForStarted(10000)) {
    m_error = QStringLiteral("the FTP test server did not start: ") + m_process->errorString();
    return false;
  }
  const QDeadlineTimer deadline(20000);
  QByteArray out;
  while (!deadline.hasExpired()) {
    // Lines already buffered are taken before waiting, since the wait is for new data. At least 1
    // ms is passed even if the time has just run out.
    if (!m_process->canReadLine() && !m_process->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
      break;
    while (m_process->canReadLine()) {
      const QByteArray line = m_process->readLine().trimmed();
      if (line.startsWith("PORT ")) {
        // "PORT 2121" gives 2121; text that is no number gives 0, which counts as failure.
        m_port = quint16(line.mid(5).toUInt());
        return m_port != 0;
      }
      // Other lines are kept for the error message in case no port comes.
      out += line + '\n';
    }
  }
  m_error = QStringLiteral("the FTP test server gave no port: ") + QString::fromLocal8Bit(out);
  stop();
  return false;
}

void FtpTestServer::stop()
{
  // Calling this without a running server does nothing, so it may be called repeatedly.
  if (!m_process)
    return;
  // Its standard input closing ends the server; a server that lingers is
  // ended by its id.
  m_process->closeWriteChannel();
  if (!m_process->waitForFinished(3000)) {
    m_process->kill();
    m_process->waitForFinished(3000);
  }
  m_process.reset();
  m_port = 0;
}

QList<FtpTestServer::Command> FtpTestServer::commands() const
{
  QList<Command> commands;
  QFile log(m_commandLog);
  if (m_commandLog.isEmpty() || !log.open(QIODevice::ReadOnly))
    return commands;
  // A line the server is still writing has no end yet.
  const QList<QByteArray> lines = log.readAll().split('\n');
  // The piece after the last line end is left out: "5 USER\n6 PA" yields only the command USER at
  // 5.
  for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
    const QByteArray& line = lines[i];
    const qsizetype blank = line.indexOf(' ');
    if (blank > 0)
      commands.append({line.left(blank).toLongLong(), QString::fromUtf8(line.mid(blank + 1))});
  }
  return commands;
}

std::optional<qint64> FtpTestServer::firstCame(const QString& name) const
{
  // The log is read anew on each call, so a test can ask again until the command appears. Names
  // must match exactly.
  for (const Command& command : commands()) {
    if (command.name == name)
      return command.at;
  }
  return std::nullopt;
}

qint64 FtpTestServer::now()
{
  timespec time{};
  clock_gettime(CLOCK_MONOTONIC, &time);
  // 2 seconds and 5 nanoseconds give 2000000005. The monotonic clock does not jump when the system
  // time is set, so differences stay meaningful.
  return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

}  // namespace testsupport
