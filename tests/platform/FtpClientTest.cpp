// The FTP client against a real server on 127.0.0.1.
#include "platform/FtpClient.h"
#include "support/FtpTestServer.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using testsupport::FtpTestServer;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Bytes that a text-mode transfer would change: line ends of both kinds,
// NUL and every other byte value.
QByteArray binaryBytes(qsizetype size, char seed)
{
  QByteArray bytes(size, Qt::Uninitialized);
  for (qsizetype i = 0; i < size; ++i)
    bytes[i] = char((i * 7 + seed) & 0xFF);
  bytes.replace(0, 6, QByteArray("\r\n\n\r\0\x1A", 6));
  return bytes;
}

FtpClient::Timeouts shortTimeouts()
{
  FtpClient::Timeouts t;
  t.connectMs = 1000;
  t.replyMs = 1000;
  t.stallMs = 1000;
  return t;
}

class FtpClientTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    VELKATOR_REQUIRE_FTP_SERVER();
    root = dir.file(QStringLiteral("сервер"));
    for (const char* folder : {"home", "login", "root", "plc", "readonly"})
      ASSERT_TRUE(QDir().mkpath(root + u'/' + QLatin1String(folder)));
  }

  void startServer(FtpTestServer::Options options = {})
  {
    options.root = root;
    if (options.accounts.isEmpty())
      options.accounts = QStringList{QStringLiteral("root::login"), QStringLiteral("plc:tovel")};
    ASSERT_TRUE(server.start(options)) << server.error().toStdString();
  }

  void aim(FtpClient& client, const QString& user = QStringLiteral("root"), const QString& password = QString())
  {
    client.setHost(QStringLiteral("127.0.0.1"), server.port());
    client.setUser(user);
    client.setPassword(password);
  }

  QString onServer(const QString& path) const { return root + path; }

  // What is left in a folder of the server.
  QStringList listing(const QString& folder) const
  {
    return QDir(root + folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }

  testsupport::TempDir dir;
  QString root;
  FtpTestServer server;
};

}  // namespace

TEST_F(FtpClientTest, StoresBytesUnderAbsoluteFoldersWhateverTheLoginFolder)
{
  startServer();
  struct Case {
    const char* folder;
    QString name;
  };
  const Case cases[] = {
      {"/home/", QStringLiteral("qvca.dat")},
      {"/", QStringLiteral("qvca.dat")},
      {"/root/", QStringLiteral("Станок 2.zip")},
      {"/plc/", QStringLiteral("Stanok#2 (копия)?.zip")},
      {"/plc/", QStringLiteral("100%.zip")},
  };
  char seed = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString() + " in " + c.folder);
    const QByteArray bytes = binaryBytes(70000, ++seed);
    const QString local = dir.file(QStringLiteral("local.bin"));
    ASSERT_TRUE(writeFile(local, bytes));
    FtpClient client;
    aim(client);
    ASSERT_TRUE(client.connectToHost()) << client.errorString().toStdString();
    ASSERT_TRUE(client.store(local, QLatin1String(c.folder), c.name)) << client.errorString().toStdString();
    client.disconnect();
    EXPECT_EQ(readFile(onServer(QLatin1String(c.folder) + c.name)), bytes);
    EXPECT_FALSE(listing(QLatin1String(c.folder)).join(u'|').contains(QLatin1String(".part")));
  }
  EXPECT_TRUE(listing(QStringLiteral("/login")).isEmpty()) << "nothing lands below the login folder";
}

TEST_F(FtpClientTest, OverwritesAndAnUploadBrokenOffKeepsThePreviousFile)
{
  startServer();
  const QByteArray previous = binaryBytes(70000, 1);
  const QString local = dir.file(QStringLiteral("local.bin"));
  ASSERT_TRUE(writeFile(local, binaryBytes(90000, 2)));
  ASSERT_TRUE(writeFile(onServer(QStringLiteral("/home/qvca.dat")), previous));
  {
    FtpClient client;
    aim(client);
    ASSERT_TRUE(client.connectToHost());
    ASSERT_TRUE(client.store(local, QStringLiteral("/home/"), QStringLiteral("qvca.dat")));
  }
  EXPECT_EQ(readFile(onServer(QStringLiteral("/home/qvca.dat"))), binaryBytes(90000, 2)) << "overwritten, not appended";

  server.stop();
  FtpTestServer::Options breaking;
  breaking.abortAfter = 128 * 1024;
  startServer(breaking);
  ASSERT_TRUE(writeFile(local, binaryBytes(600000, 3)));
  FtpClient client;
  aim(client);
  ASSERT_TRUE(client.connectToHost());
  EXPECT_FALSE(client.store(local, QStringLiteral("/home/"), QStringLiteral("qvca.dat")));
  EXPECT_FALSE(client.errorString().isEmpty());
  EXPECT_EQ(readFile(onServer(QStringLiteral("/home/qvca.dat"))), binaryBytes(90000, 2));
  EXPECT_EQ(listing(QStringLiteral("/home")), QStringList{QStringLiteral("qvca.dat")}) << "the temporary is deleted";
}

TEST_F(FtpClientTest, RefusalsCarryTheServersText)
{
  FtpTestServer::Options options;
  options.readOnly = QStringList{QStringLiteral("readonly")};
  startServer(options);
  const QString local = dir.file(QStringLiteral("local.bin"));
  ASSERT_TRUE(writeFile(local, "data"));

  FtpClient wrong;
  aim(wrong, QStringLiteral("root"), QStringLiteral("secret"));
  EXPECT_FALSE(wrong.connectToHost());
  EXPECT_EQ(wrong.errorString(), QStringLiteral("Login incorrect."));
  EXPECT_EQ(wrong.lastReply(), QStringLiteral("530 Login incorrect."));

  FtpClient client;
  aim(client, QStringLiteral("plc"), QStringLiteral("tovel"));
  ASSERT_TRUE(client.connectToHost()) << client.errorString().toStdString();
  EXPECT_FALSE(client.store(local, QStringLiteral("/readonly/"), QStringLiteral("qvca.dat")));
  EXPECT_EQ(client.errorString(), QStringLiteral("Could not create file."));
  EXPECT_TRUE(listing(QStringLiteral("/readonly")).isEmpty());
  EXPECT_FALSE(client.store(local, QStringLiteral("/missing/"), QStringLiteral("qvca.dat")));
  EXPECT_FALSE(client.errorString().isEmpty());
}

TEST_F(FtpClientTest, RefusesNamesThatCouldReachElsewhereWithoutSendingThem)
{
  const QString local = dir.file(QStringLiteral("local.bin"));
  ASSERT_TRUE(writeFile(local, "data"));
  struct Case {
    const char* folder;
    QString name;
  };
  const Case cases[] = {
      {"/home/", QString()},           {"/home/", QStringLiteral(".")},
      {"/home/", QStringLiteral("..")}, {"/home/", QStringLiteral("a/b")},
      {"/home/", QStringLiteral("a\r\nDELE x")}, {"home/", QStringLiteral("qvca.dat")},
      {"/home", QStringLiteral("qvca.dat")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString() + " in " + c.folder);
    FtpClient client;
    client.setHost(QStringLiteral("127.0.0.1"), 1);
    EXPECT_FALSE(client.store(local, QLatin1String(c.folder), c.name));
    EXPECT_TRUE(client.errorString().startsWith(QLatin1String("Invalid remote file name")));
    EXPECT_FALSE(client.retrieve(QLatin1String(c.folder), c.name, dir.file(QStringLiteral("x"))));
  }
  FtpClient client;
  for (const QString& host : {QStringLiteral("evil.example/x"), QStringLiteral("user@host"), QString()}) {
    client.setHost(host, 21);
    EXPECT_FALSE(client.connectToHost());
    EXPECT_TRUE(client.errorString().startsWith(QLatin1String("Invalid host name")));
  }
  client.setHost(QStringLiteral("127.0.0.1"), 1);
  client.setUser(QStringLiteral("root\r\nDELE x"));
  EXPECT_FALSE(client.connectToHost());
  EXPECT_EQ(client.errorString(), QStringLiteral("Invalid user name or password"));
}

TEST_F(FtpClientTest, RetrievesWholeFilesOnlyAndKeepsTheEarlierOneOnFailure)
{
  startServer();
  const QByteArray bytes = binaryBytes(200000, 5);
  ASSERT_TRUE(writeFile(onServer(QStringLiteral("/UpDateQV.ini")), bytes));
  const QString local = dir.file(QStringLiteral("загрузки/UpDateQV.ini"));
  ASSERT_TRUE(QDir().mkpath(QFileInfo(local).absolutePath()));

  FtpClient client;
  aim(client, QStringLiteral("plc"), QStringLiteral("tovel"));
  ASSERT_TRUE(client.connectToHost());
  ASSERT_TRUE(client.retrieve(QStringLiteral("/"), QStringLiteral("UpDateQV.ini"), local));
  EXPECT_EQ(readFile(local), bytes);

  ASSERT_TRUE(writeFile(onServer(QStringLiteral("/UpDateQV.ini")), binaryBytes(300000, 6)));
  EXPECT_FALSE(client.retrieve(QStringLiteral("/"), QStringLiteral("UpDateQV.ini"), local, 250000));
  EXPECT_EQ(client.errorString(), QStringLiteral("The file is longer than 250000 bytes"));
  EXPECT_FALSE(client.retrieve(QStringLiteral("/"), QStringLiteral("нет такого.exe"), local));
  EXPECT_FALSE(client.errorString().isEmpty());
  EXPECT_EQ(readFile(local), bytes) << "a failed download keeps the earlier file";
  EXPECT_EQ(QDir(QFileInfo(local).absolutePath()).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("UpDateQV.ini")})
      << "and leaves nothing beside it";
}

TEST_F(FtpClientTest, AServerThatNeverAnswersTimesOut)
{
  for (const char* mode : {"silent", "backlog"}) {
    SCOPED_TRACE(mode);
    FtpTestServer::Options options;
    options.mode = QLatin1String(mode);
    server.stop();
    startServer(options);
    FtpClient client;
    aim(client);
    client.setTimeouts(shortTimeouts());
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(client.connectToHost());
    // libcurl says "server response timeout", "Timeout was reached" or
    // "Operation timed out", depending on where the wait ended.
    const QString error = client.errorString().toLower();
    EXPECT_TRUE(error.contains(QLatin1String("timeout")) || error.contains(QLatin1String("timed out")))
        << error.toStdString();
    // Ended by the injected second, not by libcurl's own waits of minutes;
    // the limit is generous for a loaded machine.
    EXPECT_LT(clock.elapsed(), 60000);
  }
}
