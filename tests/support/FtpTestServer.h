#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace testsupport {

// A real FTP server on 127.0.0.1 for one test: tests/support/ftpserver.py on
// pyftpdlib, run by the system's Python on a free port. It serves root (a
// folder of the test) and ends with the test: its standard input closes, and
// the process is killed by its id if it lingers.
class FtpTestServer
{
public:
  struct Options {
    QString root;
    QStringList accounts;    // "user:password" or "user:password:loginfolder"
    QStringList readOnly;    // folders below root whose STOR answers 553
    QStringList noCreate;    // folders below root where only existing files may be overwritten
    bool keepOnRename = false;  // an RNTO onto an existing file is answered "550 File exists."
    bool refuseRenames = false;  // every RNTO is answered "550 Permission denied."
    qint64 abortAfter = -1;  // bytes of an upload after which the server breaks it off ("426")
    QString abortOnly;       // with abortAfter: only uploads to a file of this name are broken off
    qint64 dropAfter = -1;   // bytes of an upload after which the server drops both connections
    qint64 stallAfter = -1;  // bytes of an upload after which the server reads no more of it
    double replyDelay = 0;   // seconds the server waits before every reply
    QString lateReply;       // "COMMAND:seconds": a wait before each reply to that command ("greeting")
    QString mode;            // "ftp" (default), "silent" or "backlog"
    QString commandLog;      // a file the server writes every command into as it comes (see commands())
  };

  // A command that came to the server, as its command log has it.
  struct Command {
    qint64 at;     // when it came, on the clock of now()
    QString name;  // upper case: "USER", "STOR"
  };

  FtpTestServer() = default;
  ~FtpTestServer();
  FtpTestServer(const FtpTestServer&) = delete;
  FtpTestServer& operator=(const FtpTestServer&) = delete;

  // Empty when the server can run here; else why not (the test then fails:
  // scripts/setup installs what it needs).
  static QString unavailableReason();

  // Starts the server and waits for its port; false with the reason in
  // error() when it did not come up.
  [[nodiscard]] bool start(const Options& options);
  void stop();
  // The commands logged so far, in the order they came.
  QList<Command> commands() const;
  // When the first command of that name came; nullopt: none came.
  std::optional<qint64> firstCame(const QString& name) const;
  // The time on the system's monotonic clock (CLOCK_MONOTONIC, nanoseconds),
  // which the server's command log uses: what a test records at this time
  // happened before a command logged later, and after one logged earlier.
  static qint64 now();
  quint16 port() const { return m_port; }
  QString error() const { return m_error; }

private:
  std::unique_ptr<QProcess> m_process;
  QString m_commandLog;
  quint16 m_port = 0;
  QString m_error;
};

}  // namespace testsupport

// Fails the test, saying what is missing, when no FTP server can run on
// this machine.
#define VELKATOR_REQUIRE_FTP_SERVER()                                                    \
  do {                                                                                   \
    const QString reason = ::testsupport::FtpTestServer::unavailableReason();           \
    if (!reason.isEmpty())                                                               \
      GTEST_FAIL() << reason.toStdString();                                              \
  } while (false)
