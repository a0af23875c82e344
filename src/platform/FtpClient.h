#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

// An FTP client for the uploads to the CNC and the downloads of the update
// check, on libcurl: one control connection from connectToHost() (greeting
// and login) to disconnect(), passive mode, binary transfers, IPv4. Every
// wait is bounded on its own: the TCP connect, each reply of the server (the
// greeting and every reply of the login too, however many there are) and a
// transfer that stops moving; a slow server that answers each reply in time
// is never cut off. Remote folders are absolute ("/home/", "/") whatever the
// login folder is; names travel byte for byte (UTF-8), blanks, "#" and all.
// Calls block the calling thread until they end.
class FtpClient
{
public:
  struct Timeouts {
    int connectMs = 10000;  // the TCP connect, of the control and of each data connection
    int replyMs = 10000;    // each reply of the server; whole seconds, rounded up
    int stallMs = 10000;    // a transfer that moves no byte this long fails; whole seconds, rounded up
  };

  FtpClient();
  ~FtpClient();
  FtpClient(const FtpClient&) = delete;
  FtpClient& operator=(const FtpClient&) = delete;

  void setHost(const QString& host, quint16 port = 21);
  void setUser(const QString& user);
  void setPassword(const QString& password);
  void setTimeouts(const Timeouts& timeouts);

  // Connects and logs in.
  [[nodiscard]] bool connectToHost();
  // Stores the local file as remoteFolder + name, overwriting it. The bytes
  // go to a temporary name in the same folder ("NAME.part") that is renamed
  // over the target once all of them arrived, so a broken transfer leaves
  // the previous file as it was; the temporary is deleted when the server
  // still answers. A server that renames nothing onto an existing file gets
  // the previous file deleted once the new one is whole, and then the
  // rename; one that renames nothing at all, or a folder that refuses to
  // create the temporary (550, 553: a controller's root is often closed so,
  // its files open), gets the file stored straight over the target; should
  // that transfer break after the whole file reached its temporary name,
  // the temporary stays and the error names it.
  [[nodiscard]] bool store(const QString& localPath, const QString& remoteFolder, const QString& name);
  // Retrieves remoteFolder + name into localPath, through a temporary file
  // beside it that replaces localPath only when the whole file arrived. A
  // file longer than maxBytes (when not 0) is refused.
  [[nodiscard]] bool retrieve(const QString& remoteFolder, const QString& name, const QString& localPath,
                              qint64 maxBytes = 0);
  // Says goodbye (QUIT) when the connection still stands, and closes it.
  void disconnect();

  // What went wrong last: the text of the server's refusal (without its
  // code), as "Login incorrect."; or, when the server did not refuse, a
  // sentence naming what failed (the connection, the login or the transfer
  // of a file) with the server's last reply and the library's own words as
  // a detail after them.
  QString errorString() const;
  // The server's last reply line, code included.
  QString lastReply() const;

private:
  struct Private;
  std::unique_ptr<Private> d;
};
