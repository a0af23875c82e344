#include "platform/FtpClient.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSaveFile>
#include <QUrl>

#include <curl/curl.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

void initCurlOnce()
{
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Bytes libcurl hands over per call: large blocks keep the calls and the
// writes few on a fast link.
constexpr long kTransferBuffer = 512 * 1024;

long wholeSeconds(int ms)
{
  return ms <= 0 ? 1L : long((ms + 999) / 1000);
}

// The replies a login waits for at most: the greeting, USER, PASS, ACCT and
// PWD. Each has its own bound; libcurl counts them all into its connect
// phase, which therefore gets room for every one of them.
constexpr long kLoginReplies = 5;

// What a failure is named by: the stage of the session it broke.
enum class Stage { Connection, Login, Transfer };

// Failures in which the server said nothing, or nothing more: their reply,
// if any, is not a refusal of the step that failed.
bool isSilenceOrBreak(CURLcode code)
{
  switch (code) {
  case CURLE_OPERATION_TIMEDOUT:
  case CURLE_COULDNT_CONNECT:
  case CURLE_COULDNT_RESOLVE_HOST:
  case CURLE_RECV_ERROR:
  case CURLE_SEND_ERROR:
  case CURLE_GOT_NOTHING:
  case CURLE_FTP_ACCEPT_TIMEOUT:
    return true;
  default:
    return false;
  }
}

// Why a failure happened, when the library's code tells it.
QString reasonOf(CURLcode code)
{
  switch (code) {
  case CURLE_COULDNT_RESOLVE_HOST: return QStringLiteral("адрес не найден");
  case CURLE_OPERATION_TIMEDOUT: return QStringLiteral("сервер не ответил вовремя");
  case CURLE_RECV_ERROR:
  case CURLE_SEND_ERROR:
  case CURLE_GOT_NOTHING:
  case CURLE_PARTIAL_FILE: return QStringLiteral("связь с сервером оборвалась");
  case CURLE_FTP_WEIRD_SERVER_REPLY:
  case CURLE_FTP_WEIRD_PASV_REPLY:
  case CURLE_FTP_WEIRD_227_FORMAT: return QStringLiteral("сервер ответил не по протоколу FTP");
  default: return QString();
  }
}

// The TCP connect of every connection, bounded by its own time limit: the
// library would count the login's replies into the same limit.
struct Connector {
  int timeoutMs = 10000;
  int error = 0;            // errno of the last connect that failed, 0 when it worked
  bool replied = false;     // the request has heard the server
  bool newControl = false;  // the request opened a control connection (before any reply)

  static curl_socket_t open(void* self, curlsocktype, curl_sockaddr* address)
  {
    auto* connector = static_cast<Connector*>(self);
    connector->error = 0;
    if (!connector->replied)
      connector->newControl = true;
    const int fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (fd < 0) {
      connector->error = errno;
      return CURL_SOCKET_BAD;
    }
    const int failure = connector->connect(fd, &address->addr, socklen_t(address->addrlen));
    if (failure != 0) {
      ::close(fd);
      connector->error = failure;
      return CURL_SOCKET_BAD;
    }
    return fd;
  }

  // The socket comes connected: the library only takes it over.
  static int alreadyConnected(void*, curl_socket_t, curlsocktype) { return CURL_SOCKOPT_ALREADY_CONNECTED; }

  // 0, or the errno of the failure (ETIMEDOUT when the limit passed).
  int connect(int fd, const sockaddr* address, socklen_t length) const
  {
    const int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0)
      return errno;
    if (::connect(fd, address, length) != 0) {
      if (errno != EINPROGRESS)
        return errno;
      pollfd wait{fd, POLLOUT, 0};
      int ready = 0;
      do
        ready = ::poll(&wait, 1, qMax(1, timeoutMs));
      while (ready < 0 && errno == EINTR);
      if (ready < 0)
        return errno;
      if (ready == 0)
        return ETIMEDOUT;
      int result = 0;
      socklen_t size = sizeof result;
      if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &result, &size) != 0)
        return errno;
      if (result != 0)
        return result;
    }
    return 0;
  }
};

QString connectReason(int error)
{
  switch (error) {
  case ETIMEDOUT: return QStringLiteral("сервер не ответил");
  case ECONNREFUSED: return QStringLiteral("сервер отказал в соединении");
  case EHOSTUNREACH:
  case ENETUNREACH: return QStringLiteral("сервер недоступен");
  default: return QString();
  }
}

// A reply line of the server: "530 Login incorrect." (the last line of a
// multi-line reply has a blank after its code).
int replyCode(const QString& line)
{
  bool ok = false;
  const int code = line.left(3).toInt(&ok);
  return ok && line.size() >= 3 ? code : 0;
}

// Names that cannot stand in an FTP command: the command line ends at CR
// or LF, and a "/" would reach into another folder.
bool isSafeName(const QString& name)
{
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
    return false;
  for (const QChar c : name) {
    if (c == u'/' || c.unicode() < 0x20 || c.unicode() == 0x7F)
      return false;
  }
  return true;
}

// A host name or an IPv4 address; anything else could change the meaning of
// the address it is put into.
bool isHostName(const QString& host)
{
  if (host.isEmpty())
    return false;
  for (const QChar c : host) {
    const char16_t u = c.unicode();
    const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'.' ||
                    u == u'-' || u == u'_';
    if (!ok)
      return false;
  }
  return true;
}

bool isSafeFolder(const QString& folder)
{
  if (!folder.startsWith(u'/') || !folder.endsWith(u'/'))
    return false;
  for (const QChar c : folder) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F)
      return false;
  }
  return true;
}

size_t readLocal(char* buffer, size_t size, size_t count, void* user)
{
  auto* file = static_cast<QFile*>(user);
  const qint64 got = file->read(buffer, qint64(size * count));
  return got < 0 ? CURL_READFUNC_ABORT : size_t(got);
}

struct Download {
  QSaveFile* file = nullptr;
  qint64 received = 0;
  qint64 maxBytes = 0;
  bool tooLong = false;
  bool writeFailed = false;
};

size_t writeLocal(char* data, size_t size, size_t count, void* user)
{
  auto* download = static_cast<Download*>(user);
  const qint64 bytes = qint64(size * count);
  download->received += bytes;
  if (download->maxBytes > 0 && download->received > download->maxBytes) {
    download->tooLong = true;
    return 0;
  }
  if (download->file->write(data, bytes) != bytes) {
    download->writeFailed = true;
    return 0;
  }
  return size_t(bytes);
}

}  // namespace

struct FtpClient::Private {
  CURL* curl = nullptr;
  QString host;
  quint16 port = 21;
  QByteArray user;
  QByteArray password;
  Timeouts timeouts;
  Connector connector;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  QString lastReply;
  QString error;
  CURLcode lastCode = CURLE_OK;
  // What the last request heard: the greeting, the end of the login, the
  // server opening the remote file for a transfer.
  bool greeted = false;
  bool loggedIn = false;
  bool transferOpened = false;

  static size_t onHeader(char* data, size_t size, size_t count, void* user)
  {
    auto* self = static_cast<Private*>(user);
    const QString line = QString::fromUtf8(data, qsizetype(size * count)).trimmed();
    const int code = replyCode(line);
    if (code > 0) {
      self->lastReply = line;
      self->connector.replied = true;
      if (code == 220 && !self->loggedIn)
        self->greeted = true;
      else if (code == 230)
        self->loggedIn = true;
      else if (code == 125 || code == 150)
        self->transferOpened = true;
    }
    return size * count;
  }

  // The session's handle, made on first use; null with the failure set
  // when the library cannot make one.
  CURL* handle()
  {
    if (!curl) {
      initCurlOnce();
      curl = curl_easy_init();
    }
    if (!curl)
      fail(QStringLiteral("Не удалось запустить библиотеку FTP"));
    return curl;
  }

  // A transfer's remote folder and name, refused with the failure set when
  // they could carry a command or leave the folder.
  bool remoteNameAllowed(const QString& remoteFolder, const QString& name)
  {
    if (isSafeFolder(remoteFolder) && isSafeName(name))
      return true;
    fail(QStringLiteral("Недопустимое имя файла на FTP-сервере: %1%2").arg(remoteFolder, name));
    return false;
  }

  QByteArray url(const QString& path) const
  {
    // The path goes whole, "/" included, percent-encoded: it is sent as it
    // stands (absolute, not below the login folder) and no "#", "?" or blank
    // of a name is taken for a part of the address.
    QString address = QStringLiteral("ftp://") + host + u':' + QString::number(port) + u'/';
    return address.toUtf8() + QUrl::toPercentEncoding(path);
  }

  // The options every request has: who, where, how long, and how.
  void prepare(CURL* c, const QByteArray& address)
  {
    curl_easy_reset(c);
    errorBuffer[0] = 0;
    lastReply.clear();
    greeted = loggedIn = transferOpened = false;
    connector.timeoutMs = qMax(1, timeouts.connectMs);
    connector.error = 0;
    connector.replied = connector.newControl = false;
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_URL, address.constData());
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(c, CURLOPT_IPRESOLVE, long(CURL_IPRESOLVE_V4));
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // The TCP connect has its own bound; each reply of the server has its
    // own. The connect phase as a whole (connect and login) only gets the
    // sum of them, so that it never ends a login whose replies all come in
    // time.
    curl_easy_setopt(c, CURLOPT_OPENSOCKETFUNCTION, &Connector::open);
    curl_easy_setopt(c, CURLOPT_OPENSOCKETDATA, &connector);
    curl_easy_setopt(c, CURLOPT_SOCKOPTFUNCTION, &Connector::alreadyConnected);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS,
                     long(qMax(1, timeouts.connectMs)) + kLoginReplies * wholeSeconds(timeouts.replyMs) * 1000L);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, wholeSeconds(timeouts.replyMs));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, wholeSeconds(timeouts.stallMs));
    // Passive mode with the plain PASV that every controller knows; the data
    // connection goes to the address of the control connection.
    curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 0L);
    curl_easy_setopt(c, CURLOPT_FTP_SKIP_PASV_IP, 1L);
    // Binary: the data file and the archives are not text.
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &Private::onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, this);
  }

  // Runs the request; on failure the error names it. subject is the remote
  // file a transfer is about, empty for the login alone.
  bool perform(CURL* c, const QString& subject)
  {
    const CURLcode code = curl_easy_perform(c);
    lastCode = code;
    if (code == CURLE_OK)
      return true;
    // The server's refusal says most (libcurl itself would only say
    // "Access denied: 530"), and the messages of the uploads look into it.
    if (replyCode(lastReply) >= 400 && !isSilenceOrBreak(code))
      error = lastReply.mid(4).trimmed();
    else
      error = describe(code, subject);
    return false;
  }

  // The stage a failure broke: a request that had to connect anew has not
  // reached its transfer before the login ended.
  Stage stageOf(bool transfer) const
  {
    if (!transfer || connector.newControl) {
      if (!greeted)
        return Stage::Connection;
      if (!loggedIn || !transfer)
        return Stage::Login;
    }
    return Stage::Transfer;
  }

  // "Не удалось …: reason.\nПоследний ответ сервера: …\n(the library's words)"
  QString describe(CURLcode code, const QString& subject) const
  {
    QString text;
    switch (stageOf(!subject.isEmpty())) {
    case Stage::Connection: text = QStringLiteral("Не удалось подключиться к FTP-серверу ") + host; break;
    case Stage::Login: text = QStringLiteral("Не удалось войти на FTP-сервер ") + host; break;
    case Stage::Transfer: text = QStringLiteral("Не удалось передать файл ") + subject; break;
    }
    QString reason = connector.error != 0 ? connectReason(connector.error) : reasonOf(code);
    if (connector.error == ETIMEDOUT)
      reason += QStringLiteral(" за %1 с").arg(wholeSeconds(timeouts.connectMs));
    if (!reason.isEmpty())
      text += QStringLiteral(": ") + reason;
    text += u'.';
    if (!lastReply.isEmpty())
      text += QStringLiteral("\nПоследний ответ сервера: ") + lastReply;
    const QString detail = connector.error != 0 ? QString::fromLocal8Bit(std::strerror(connector.error))
                           : errorBuffer[0]     ? QString::fromUtf8(errorBuffer)
                                                : QString::fromUtf8(curl_easy_strerror(code));
    if (!detail.isEmpty())
      text += QStringLiteral("\n(") + detail + u')';
    return text;
  }

  void fail(const QString& text)
  {
    error = text;
    lastCode = CURLE_OK;
  }

  // One STOR of the open file under path, from its first byte; with
  // renameTo, the stored file is renamed so once it is complete.
  bool upload(CURL* c, QFile& file, const QString& path, const QString& renameTo, const QString& name)
  {
    if (!file.seek(0)) {
      fail(QStringLiteral("Не удалось прочитать файл %1: %2").arg(file.fileName(), file.errorString()));
      return false;
    }
    prepare(c, url(path));
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &readLocal);
    curl_easy_setopt(c, CURLOPT_READDATA, &file);
    QList<QByteArray> rename;
    if (!renameTo.isEmpty())
      rename = {"RNFR " + path.toUtf8(), "RNTO " + renameTo.toUtf8()};
    return performWith(c, CURLOPT_POSTQUOTE, rename, name);
  }

  // The server would not create a file there: the refusal came before a
  // byte moved.
  bool refusedToCreate() const
  {
    const int code = replyCode(lastReply);
    return lastCode == CURLE_UPLOAD_FAILED && !transferOpened && (code == 550 || code == 553);
  }

  // The whole file went up, and the server refused to rename it.
  bool renameRefused() const { return lastCode == CURLE_QUOTE_ERROR; }

  // Runs the request with commands sent on its control connection, before
  // its transfer (CURLOPT_QUOTE) or after it (CURLOPT_POSTQUOTE); they stop
  // at the first one refused, and the request fails with it.
  bool performWith(CURL* c, CURLoption when, const QList<QByteArray>& commands, const QString& subject)
  {
    curl_slist* list = nullptr;
    for (const QByteArray& line : commands)
      list = curl_slist_append(list, line.constData());
    curl_easy_setopt(c, when, list);
    const bool done = perform(c, subject);
    curl_easy_setopt(c, when, nullptr);
    curl_slist_free_all(list);
    return done;
  }

  // Commands on the control connection, without a transfer; with
  // freshConnection, on a new connection.
  bool command(CURL* c, const QList<QByteArray>& commands, const QString& subject, bool freshConnection = false)
  {
    prepare(c, url(QString()));
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    if (freshConnection)
      curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, 1L);
    return performWith(c, CURLOPT_QUOTE, commands, subject);
  }

  // Deletes what a failed upload left under path, keeping the failure's
  // account. The server may hold the file once the request got past the
  // login, unless it refused the STOR.
  void removeLeftover(CURL* c, const QString& path)
  {
    if (stageOf(true) != Stage::Transfer || lastCode == CURLE_UPLOAD_FAILED)
      return;
    remove(c, path);
  }

  // Deletes path on the server, keeping the account of what went before.
  // The connection of a failed request may be gone with it, so this takes a
  // new one; a failure here adds nothing to the first one.
  void remove(CURL* c, const QString& path)
  {
    const QString failure = error;
    const QString reply = lastReply;
    const CURLcode code = lastCode;
    (void)command(c, {"DELE " + path.toUtf8()}, QString(), true);
    error = failure;
    lastReply = reply;
    lastCode = code;
  }

  void close()
  {
    if (curl)
      curl_easy_cleanup(curl);
    curl = nullptr;
  }
};

FtpClient::FtpClient() : d(std::make_unique<Private>()) {}

FtpClient::~FtpClient()
{
  d->close();
}

void FtpClient::setHost(const QString& host, quint16 port)
{
  d->host = host.trimmed();
  d->port = port;
}

void FtpClient::setUser(const QString& user)
{
  d->user = user.toUtf8();
}

void FtpClient::setPassword(const QString& password)
{
  d->password = password.toUtf8();
}

void FtpClient::setTimeouts(const Timeouts& timeouts)
{
  d->timeouts = timeouts;
}

bool FtpClient::connectToHost()
{
  d->error.clear();
  if (!isHostName(d->host)) {
    d->fail(QStringLiteral("Недопустимое имя FTP-сервера: %1").arg(d->host));
    return false;
  }
  // A line end would end the USER or PASS command and start another one.
  for (const QByteArray* login : {&d->user, &d->password}) {
    if (login->contains('\r') || login->contains('\n') || login->contains('\0')) {
      d->fail(QStringLiteral("Недопустимое имя пользователя или пароль"));
      return false;
    }
  }
  CURL* c = d->handle();
  if (!c)
    return false;
  // A request without a transfer: greeting, USER, PASS; the connection
  // stays open for the transfers that follow.
  d->prepare(c, d->url(QString()));
  curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  return d->perform(c, QString());
}

bool FtpClient::store(const QString& localPath, const QString& remoteFolder, const QString& name)
{
  d->error.clear();
  if (!d->remoteNameAllowed(remoteFolder, name))
    return false;
  QFile file(localPath);
  if (!file.open(QIODevice::ReadOnly)) {
    d->fail(QStringLiteral("Не удалось открыть файл %1: %2").arg(localPath, file.errorString()));
    return false;
  }
  CURL* c = d->handle();
  if (!c)
    return false;
  const QString target = remoteFolder + name;
  const QString temporary = target + QStringLiteral(".part");
  if (d->upload(c, file, temporary, target, name))
    return true;
  if (d->refusedToCreate())
    return d->upload(c, file, target, QString(), name);
  if (d->renameRefused()) {
    // Every byte is on the server under the temporary name, but the server
    // renames nothing onto a file that exists: the previous file goes only
    // now that the new one is whole.
    const QByteArray remoteTarget = target.toUtf8();
    const QByteArray remoteTemporary = temporary.toUtf8();
    if (d->command(c, {"DELE " + remoteTarget, "RNFR " + remoteTemporary, "RNTO " + remoteTarget}, name)) {
      d->error.clear();
      return true;
    }
    // No rename at all: the file goes straight over its target, and the
    // temporary is not left behind. Should that transfer break, the
    // temporary is the only whole copy of the new file: it stays, and the
    // message says where it is.
    if (!d->upload(c, file, target, QString(), name)) {
      d->error += QStringLiteral("\nФайл целиком остался на сервере под именем %1.").arg(temporary);
      return false;
    }
    d->remove(c, temporary);
    d->error.clear();
    return true;
  }
  // The transfer broke off: the temporary may be on the server.
  d->removeLeftover(c, temporary);
  return false;
}

bool FtpClient::retrieve(const QString& remoteFolder, const QString& name, const QString& localPath, qint64 maxBytes)
{
  d->error.clear();
  if (!d->remoteNameAllowed(remoteFolder, name))
    return false;
  QSaveFile file(localPath);
  if (!file.open(QIODevice::WriteOnly)) {
    d->fail(QStringLiteral("Не удалось записать файл %1: %2").arg(localPath, file.errorString()));
    return false;
  }
  CURL* c = d->handle();
  if (!c)
    return false;
  Download download;
  download.file = &file;
  download.maxBytes = maxBytes;
  d->prepare(c, d->url(remoteFolder + name));
  curl_easy_setopt(c, CURLOPT_BUFFERSIZE, kTransferBuffer);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &writeLocal);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &download);
  if (!d->perform(c, name)) {
    if (download.tooLong)
      d->fail(QStringLiteral("Файл %1 длиннее %2 байт").arg(name).arg(maxBytes));
    else if (download.writeFailed)
      d->fail(QStringLiteral("Не удалось записать файл %1: %2").arg(localPath, file.errorString()));
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    d->fail(QStringLiteral("Не удалось записать файл %1: %2").arg(localPath, file.errorString()));
    return false;
  }
  return true;
}

void FtpClient::disconnect()
{
  d->close();
}

QString FtpClient::errorString() const
{
  return d->error;
}

QString FtpClient::lastReply() const
{
  return d->lastReply;
}
