#include "platform/FtpClient.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QUrl>

#include <curl/curl.h>

#include <mutex>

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
  char errorBuffer[CURL_ERROR_SIZE] = {};
  QString lastReply;
  QString error;

  static size_t onHeader(char* data, size_t size, size_t count, void* user)
  {
    auto* self = static_cast<Private*>(user);
    const QString line = QString::fromUtf8(data, qsizetype(size * count)).trimmed();
    if (replyCode(line) > 0)
      self->lastReply = line;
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
      fail(QStringLiteral("The FTP library could not start"));
    return curl;
  }

  // A transfer's remote folder and name, refused with the failure set when
  // they could carry a command or leave the folder.
  bool remoteNameAllowed(const QString& remoteFolder, const QString& name)
  {
    if (isSafeFolder(remoteFolder) && isSafeName(name))
      return true;
    fail(QStringLiteral("Invalid remote file name: %1%2").arg(remoteFolder, name));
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
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_URL, address.constData());
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(c, CURLOPT_IPRESOLVE, long(CURL_IPRESOLVE_V4));
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(qMax(1, timeouts.connectMs)));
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

  bool perform(CURL* c)
  {
    const CURLcode code = curl_easy_perform(c);
    if (code == CURLE_OK)
      return true;
    // The server's refusal says most; libcurl itself would only say
    // "Access denied: 530".
    if (replyCode(lastReply) >= 400)
      error = lastReply.mid(4).trimmed();
    else
      error = errorBuffer[0] ? QString::fromUtf8(errorBuffer) : QString::fromUtf8(curl_easy_strerror(code));
    lastCode = code;
    return false;
  }

  void fail(const QString& text)
  {
    error = text;
    lastCode = CURLE_OK;
  }

  void close()
  {
    if (curl)
      curl_easy_cleanup(curl);
    curl = nullptr;
  }

  CURLcode lastCode = CURLE_OK;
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
    d->fail(QStringLiteral("Invalid host name: %1").arg(d->host));
    return false;
  }
  // A line end would end the USER or PASS command and start another one.
  for (const QByteArray* login : {&d->user, &d->password}) {
    if (login->contains('\r') || login->contains('\n') || login->contains('\0')) {
      d->fail(QStringLiteral("Invalid user name or password"));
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
  return d->perform(c);
}

bool FtpClient::store(const QString& localPath, const QString& remoteFolder, const QString& name)
{
  d->error.clear();
  if (!d->remoteNameAllowed(remoteFolder, name))
    return false;
  QFile file(localPath);
  if (!file.open(QIODevice::ReadOnly)) {
    d->fail(file.errorString());
    return false;
  }
  CURL* c = d->handle();
  if (!c)
    return false;
  const QString target = remoteFolder + name;
  const QString temporary = target + QStringLiteral(".part");
  d->prepare(c, d->url(temporary));
  curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
  curl_easy_setopt(c, CURLOPT_READFUNCTION, &readLocal);
  curl_easy_setopt(c, CURLOPT_READDATA, &file);
  const QByteArray renameFrom = "RNFR " + temporary.toUtf8();
  const QByteArray renameTo = "RNTO " + target.toUtf8();
  curl_slist* rename = curl_slist_append(nullptr, renameFrom.constData());
  rename = curl_slist_append(rename, renameTo.constData());
  curl_easy_setopt(c, CURLOPT_POSTQUOTE, rename);
  const bool stored = d->perform(c);
  curl_easy_setopt(c, CURLOPT_POSTQUOTE, nullptr);
  curl_slist_free_all(rename);
  if (stored)
    return true;

  // A temporary may be left on the server: the transfer broke off or the
  // rename was refused. Not worth a wait when the server is silent or gone,
  // nor when it refused the file in the first place.
  const CURLcode code = d->lastCode;
  const bool serverAnswers = code != CURLE_OPERATION_TIMEDOUT && code != CURLE_COULDNT_CONNECT &&
                             code != CURLE_COULDNT_RESOLVE_HOST && code != CURLE_LOGIN_DENIED &&
                             code != CURLE_UPLOAD_FAILED && code != CURLE_REMOTE_ACCESS_DENIED &&
                             code != CURLE_FTP_WEIRD_SERVER_REPLY && code != CURLE_OK;
  if (serverAnswers) {
    const QString error = d->error;
    const QString reply = d->lastReply;
    d->prepare(c, d->url(QString()));
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    const QByteArray remove = "DELE " + temporary.toUtf8();
    curl_slist* commands = curl_slist_append(nullptr, remove.constData());
    curl_easy_setopt(c, CURLOPT_QUOTE, commands);
    (void)curl_easy_perform(c);
    curl_easy_setopt(c, CURLOPT_QUOTE, nullptr);
    curl_slist_free_all(commands);
    d->error = error;
    d->lastReply = reply;
  }
  return false;
}

bool FtpClient::retrieve(const QString& remoteFolder, const QString& name, const QString& localPath, qint64 maxBytes)
{
  d->error.clear();
  if (!d->remoteNameAllowed(remoteFolder, name))
    return false;
  QSaveFile file(localPath);
  if (!file.open(QIODevice::WriteOnly)) {
    d->fail(file.errorString());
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
  if (!d->perform(c)) {
    if (download.tooLong)
      d->fail(QStringLiteral("The file is longer than %1 bytes").arg(maxBytes));
    else if (download.writeFailed)
      d->fail(file.errorString());
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    d->fail(file.errorString());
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
