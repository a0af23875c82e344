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
  // The loop below writes each byte of the array, so it needs no fill beforehand.
  QByteArray bytes(size, Qt::Uninitialized);
  // The factor 7 is odd, so 256 steps in a row give each byte value once. The seed shifts the run:
  // seed 1 starts 1, 8, 15 and wraps from 253 at i = 36 to 4 at i = 37. Two arrays of different
  // seeds therefore differ at each place after the first six, and mixed or stale content shows in
  // a comparison.
  for (qsizetype i = 0; i < size; ++i)
    bytes[i] = char((i * 7 + seed) & 0xFF);
  // The length 6 is needed because the literal holds a NUL: without it the array would end after
  // four bytes. Six bytes replace six, so the size stays as asked for, given a size of at least 6.
  bytes.replace(0, 6, QByteArray("\r\n\n\r\0\x1A", 6));
  return bytes;
}

// Used where the server goes quiet or breaks off, so that a case ends after about a second instead
// of the client's own limits. The "1 с" in a message expected by AServerThatNeverAnswersTimesOut
// matches these 1000 ms; change both together.
FtpClient::Timeouts shortTimeouts()
{
  FtpClient::Timeouts t;
  t.connectMs = 1000;
  t.replyMs = 1000;
  t.stallMs = 1000;
  return t;
}

// Each test gets a new fixture, hence an empty server tree and a server that is not running yet. A
// test calls startServer with the behaviour it wants, aims a client at it, and then compares files
// straight on disk, without asking the server.
class FtpClientTest : public ::testing::Test
{
protected:
  // The folders must exist before a test stores into them. A folder missing from this list, such
  // as "/missing/" in RefusalsCarryTheServersText, is how a test gets a path the server does not
  // have.
  void SetUp() override
  {
    VELKATOR_REQUIRE_FTP_SERVER();
    root = dir.file(QStringLiteral("сервер"));
    for (const char* folder : {"home", "login", "root", "plc", "readonly"})
      ASSERT_TRUE(QDir().mkpath(root + u'/' + QLatin1String(folder)));
  }

  // The options come by value, so filling in the root and the accounts leaves the caller's copy
  // alone. The root is the same at each start: files placed there outlive server.stop() and are
  // served again by the next start. A failed start ends this helper and marks the test failed, but
  // does not by itself end the calling test.
  void startServer(FtpTestServer::Options options = {})
  {
    options.root = root;
    // Two accounts: root has an empty password and, as its third field, the folder it lands in
    // after login; plc has a password and no such folder. A test that brings its own accounts gets
    // neither.
    if (options.accounts.isEmpty())
      options.accounts = QStringList{QStringLiteral("root::login"), QStringLiteral("plc:tovel")};
    ASSERT_TRUE(server.start(options)) << server.error().toStdString();
  }

  // Call it after startServer, since the port is read from the server here. The defaults are the
  // root account with its empty password, so a plain aim(client) can log in.
  void aim(FtpClient& client, const QString& user = QStringLiteral("root"), const QString& password = QString())
  {
    client.setHost(QStringLiteral("127.0.0.1"), server.port());
    client.setUser(user);
    client.setPassword(password);
  }

  // The path is the server's absolute path with its leading slash, so "/home/qvca.dat" can be
  // appended to the root as it is.
  QString onServer(const QString& path) const { return root + path; }

  // What is left in a folder of the server.
  QStringList listing(const QString& folder) const
  {
    // Hidden files are included so that a temporary with a leading dot would be noticed too.
    // Subfolders are left out, and the order by name makes the list fit for an exact comparison.
    return QDir(root + folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }

  // The directory is declared before the server, so it is destroyed after it: the server is gone
  // by the time its tree is removed.
  testsupport::TempDir dir;
  QString root;
  FtpTestServer server;
};

}  // namespace

// The root account logs in to "/login", so a client that sent a path relative to its login folder
// would leave the file there. Each case checks the bytes at the absolute path, and the end checks
// that "/login" stayed empty.
TEST_F(FtpClientTest, StoresBytesUnderAbsoluteFoldersWhateverTheLoginFolder)
{
  startServer();
  struct Case {
    const char* folder;
    QString name;
  };
  // Besides plain names there are characters that mean something in a URL: '#' starts a fragment,
  // '?' a query and '%' an escape. Passed on unescaped, they would cut or change the name; the
  // space and the Cyrillic letters need encoding as well.
  const Case cases[] = {
      {"/home/", QStringLiteral("qvca.dat")},
      {"/", QStringLiteral("qvca.dat")},
      {"/root/", QStringLiteral("Станок 2.zip")},
      {"/plc/", QStringLiteral("Stanok#2 (копия)?.zip")},
      {"/plc/", QStringLiteral("100%.zip")},
  };
  // Raised before use, so the cases take seeds 1 to 5. The bytes of one case cannot pass for those
  // of another, although the local file is reused.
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
  // 70000 bytes of seed 1, to be replaced by 90000 of seed 2. An append would leave 160000 bytes,
  // and a write without truncation could not be told apart by length alone, so the content is
  // compared.
  const QByteArray previous = binaryBytes(70000, 1);
  const QString local = dir.file(QStringLiteral("local.bin"));
  ASSERT_TRUE(writeFile(local, binaryBytes(90000, 2)));
  ASSERT_TRUE(writeFile(onServer(QStringLiteral("/home/qvca.dat")), previous));
  {
    // The scope ends this client before the loop below stops the server under it.
    FtpClient client;
    aim(client);
    ASSERT_TRUE(client.connectToHost());
    ASSERT_TRUE(client.store(local, QStringLiteral("/home/"), QStringLiteral("qvca.dat")));
  }
  EXPECT_EQ(readFile(onServer(QStringLiteral("/home/qvca.dat"))), binaryBytes(90000, 2)) << "overwritten, not appended";

  // The server breaks the data connection off with "426" and goes on; or it
  // drops the data and the control connection together, without a word,
  // while the client still sends or once it has sent its last byte and
  // waits for the server's word; or it stops taking the bytes, still
  // answering on its control connection.
  struct Case {
    const char* what;
    qint64 abortAfter;
    qint64 dropAfter;
    qint64 stallAfter;
    qsizetype size;
  };
  // Each row sets one limit and leaves the other two at -1. The third row's file is only 70000
  // bytes, so the client can hand over its last byte while the server is still near its mark of
  // 32768; the 600000 bytes of the others keep it sending when the break comes.
  const Case cases[] = {
      {"data connection broken off", 128 * 1024, -1, -1, 600000},
      {"both connections dropped while sending", -1, 128 * 1024, -1, 600000},
      {"both connections dropped after the last byte", -1, 32 * 1024, -1, 70000},
      {"transfer stalled", -1, -1, 32 * 1024, 600000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Seed 3 differs from the seed 2 file on the server, so even a partly overwritten target would
    // fail the comparison.
    ASSERT_TRUE(writeFile(local, binaryBytes(c.size, 3)));
    // The restart changes only the behaviour. The 90000 bytes stored above stay in the tree and
    // are the file that each case must leave untouched.
    server.stop();
    FtpTestServer::Options breaking;
    breaking.abortAfter = c.abortAfter;
    breaking.dropAfter = c.dropAfter;
    breaking.stallAfter = c.stallAfter;
    startServer(breaking);
    FtpClient client;
    aim(client);
    // The stalled case ends only through a time limit: the server keeps its connections open and
    // reports nothing.
    client.setTimeouts(shortTimeouts());
    ASSERT_TRUE(client.connectToHost());
    EXPECT_FALSE(client.store(local, QStringLiteral("/home/"), QStringLiteral("qvca.dat")));
    EXPECT_FALSE(client.errorString().isEmpty());
    EXPECT_EQ(readFile(onServer(QStringLiteral("/home/qvca.dat"))), binaryBytes(90000, 2));
    EXPECT_EQ(listing(QStringLiteral("/home")), QStringList{QStringLiteral("qvca.dat")}) << "the temporary is deleted";
  }
}

TEST_F(FtpClientTest, AFolderThatCreatesNothingTakesTheFileOverItsTarget)
{
  // A controller's chrooted root: the folder belongs to another user, the
  // data file in it is open for writing.
  FtpTestServer::Options options;
  // Folders are named here without slashes, relative to the server's root.
  options.noCreate = QStringList{QStringLiteral("home")};
  startServer(options);
  ASSERT_TRUE(writeFile(onServer(QStringLiteral("/home/qvca.dat")), "the previous data file"));
  const QString local = dir.file(QStringLiteral("local.bin"));
  const QByteArray bytes = binaryBytes(70000, 4);
  ASSERT_TRUE(writeFile(local, bytes));

  FtpClient client;
  aim(client);
  ASSERT_TRUE(client.connectToHost()) << client.errorString().toStdString();
  // The temporary cannot be created in this folder, so success means that the client went on to
  // write over the existing target directly. Exact bytes also show that the short previous content
  // is fully replaced.
  ASSERT_TRUE(client.store(local, QStringLiteral("/home/"), QStringLiteral("qvca.dat")))
      << client.errorString().toStdString();
  EXPECT_EQ(readFile(onServer(QStringLiteral("/home/qvca.dat"))), bytes);
  EXPECT_EQ(listing(QStringLiteral("/home")), QStringList{QStringLiteral("qvca.dat")});

  // A file that is not there yet cannot be made there either way.
  EXPECT_FALSE(client.store(local, QStringLiteral("/home/"), QStringLiteral("new.zip")));
  // The message is the server's text without its code, while lastReply keeps the whole line with
  // "550". The same connection is used after the successful store, so the refusal must replace
  // whatever that store left behind.
  EXPECT_EQ(client.errorString(), QStringLiteral("Permission denied."));
  EXPECT_EQ(client.lastReply(), QStringLiteral("550 Permission denied."));
  EXPECT_EQ(listing(QStringLiteral("/home")), QStringList{QStringLiteral("qvca.dat")});
}

TEST_F(FtpClientTest, AServerThatRenamesNothingOntoAnExistingFileStillGetsItReplaced)
{
  // One server renames onto no file that exists, and gets the previous file
  // deleted before the rename; the other renames nothing at all, and gets
  // the file stored straight over its target.
  FtpTestServer::Options keepsExisting, renamesNothing;
  keepsExisting.keepOnRename = true;
  renamesNothing.refuseRenames = true;
  // The loop works on copies. The abortAfter set further down therefore does not reach
  // renamesNothing, which the last part sets up anew with a narrower break.
  for (FtpTestServer::Options options : {keepsExisting, renamesNothing}) {
    SCOPED_TRACE(options.refuseRenames ? "no rename at all" : "no rename onto an existing file");
    // On the first pass no server has been started yet, so stop() has to accept that.
    server.stop();
    startServer(options);
    const QString target = onServer(QStringLiteral("/home/qvca.dat"));
    ASSERT_TRUE(writeFile(target, "the previous data file"));
    const QString local = dir.file(QStringLiteral("local.bin"));
    // One upload after another, on one connection and on a new one.
    FtpClient client;
    aim(client);
    ASSERT_TRUE(client.connectToHost()) << client.errorString().toStdString();
    // The sizes are 70006, 70007 and 70008, so each upload differs from the last in length and
    // content. Seeds 6 and 7 share a connection and seed 8 gets a new one; its file is the one the
    // broken upload below must preserve.
    for (char seed : {6, 7, 8}) {
      SCOPED_TRACE(int(seed));
      const QByteArray bytes = binaryBytes(70000 + seed, seed);
      ASSERT_TRUE(writeFile(local, bytes));
      if (seed == 8) {
        client.disconnect();
        ASSERT_TRUE(client.connectToHost()) << client.errorString().toStdString();
      }
      EXPECT_TRUE(client.store(local, QStringLiteral("/home/"), QStringLiteral("qvca.dat")))
          << client.errorString().toStdString();
      // On the way here the server refused at least one rename for an existing target. Once a
      // fallback succeeds, none of those refusals may remain as the client's error.
      EXPECT_EQ(client.errorString(), QString());
      EXPECT_EQ(readFile(target), bytes);
      EXPECT_EQ(listing(QStringLiteral("/home")), QStringList{QStringLiteral("qvca.dat")});
    }
    // A file that is not there yet.
    const QByteArray fresh = binaryBytes(50000, 10);
    ASSERT_TRUE(writeFile(local, fresh));
    EXPECT_TRUE(client.store(local, QStringLiteral("/plc/"), QStringLiteral("new.zip")))
        << client.errorString().toStdString();
    EXPECT_EQ(client.errorString(), QString());
    EXPECT_EQ(readFile(onServer(QStringLiteral("/plc/new.zip"))), fresh);
    EXPECT_EQ(listing(QStringLiteral("/plc")), QStringList{QStringLiteral("new.zip")});
    client.disconnect();
    // Removed so that the second pass again finds the name free and tests a file that is not there
    // yet.
    ASSERT_TRUE(QFile::remove(onServer(QStringLiteral("/plc/new.zip"))));

    // A transfer broken off there still keeps the previous file.
    server.stop();
    // This limit applies to whichever file is sent. The upload to the temporary name already
    // breaks after 32768 of 600000 bytes, so the client must stop there and not go on to write
    // over the target.
    options.abortAfter = 32 * 1024;
    startServer(options);
    ASSERT_TRUE(writeFile(local, binaryBytes(600000, 9)));
    FtpClient broken;
    aim(broken);
    broken.setTimeouts(shortTimeouts());
    ASSERT_TRUE(broken.connectToHost());
    EXPECT_FALSE(broken.store(local, QStringLiteral("/home/"), QStringLiteral("qvca.dat")));
    // The file of seed 8: 70000 + 8 bytes.
    EXPECT_EQ(readFile(target), binaryBytes(70008, 8));
    EXPECT_EQ(listing(QStringLiteral("/home")), QStringList{QStringLiteral("qvca.dat")});
  }

  // Where nothing renames, the store straight over the target may break
  // after the whole file reached its temporary name: that copy is kept, and
  // the message names it.
  server.stop();
  renamesNothing.abortAfter = 32 * 1024;
  // Limits the break to the target's own name. The upload to "qvca.dat.part" gets through whole,
  // the rename is refused, and only the direct store to "qvca.dat" breaks. By then the target may
  // be damaged, so the temporary is the one complete copy and must not be deleted.
  renamesNothing.abortOnly = QStringLiteral("qvca.dat");
  startServer(renamesNothing);
  const QString local = dir.file(QStringLiteral("local.bin"));
  const QByteArray bytes = binaryBytes(600000, 11);
  ASSERT_TRUE(writeFile(local, bytes));
  FtpClient broken;
  aim(broken);
  broken.setTimeouts(shortTimeouts());
  ASSERT_TRUE(broken.connectToHost());
  EXPECT_FALSE(broken.store(local, QStringLiteral("/home/"), QStringLiteral("qvca.dat")));
  EXPECT_TRUE(broken.errorString().endsWith(
      QStringLiteral("\nФайл целиком остался на сервере под именем /home/qvca.dat.part.")))
      << broken.errorString().toStdString();
  EXPECT_EQ(readFile(onServer(QStringLiteral("/home/qvca.dat.part"))), bytes);
}

// Three failures at different stages: during a transfer, at a closed port and at the name lookup.
// The first line of the message tells the stage; the server's last reply follows only where there
// was one.
TEST_F(FtpClientTest, FailuresNameTheirStageWithTheServersLastReply)
{
  const QString local = dir.file(QStringLiteral("local.bin"));
  ASSERT_TRUE(writeFile(local, binaryBytes(600000, 5)));
  FtpTestServer::Options dropping;
  dropping.dropAfter = 64 * 1024;
  startServer(dropping);
  FtpClient client;
  aim(client);
  ASSERT_TRUE(client.connectToHost());
  EXPECT_FALSE(client.store(local, QStringLiteral("/home/"), QStringLiteral("qvca.dat")));
  const QStringList lines = client.errorString().split(u'\n');
  // Fatal, because the checks below index three lines.
  ASSERT_EQ(lines.size(), 3) << client.errorString().toStdString();
  EXPECT_EQ(lines[0].toStdString(), "Не удалось передать файл qvca.dat: связь с сервером оборвалась.");
  // An FTP reply beginning with 1 is a preliminary one, sent as the transfer starts. The server
  // drops both connections before any final reply, so this is the last one the client has.
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Последний ответ сервера: 1"))) << lines[1].toStdString();
  // The library's own words come last, as a detail.
  EXPECT_TRUE(lines[2].startsWith(u'(') && lines[2].endsWith(u')')) << lines[2].toStdString();

  // Nobody listens: refused at once.
  const quint16 port = server.port();
  server.stop();
  FtpClient refused;
  refused.setHost(QStringLiteral("127.0.0.1"), port);
  EXPECT_FALSE(refused.connectToHost());
  // The library's detail in parentheses comes directly after the first line: without a connection
  // there is no server reply to quote.
  EXPECT_TRUE(refused.errorString().startsWith(
      QStringLiteral("Не удалось подключиться к FTP-серверу 127.0.0.1: сервер отказал в соединении.\n(")))
      << refused.errorString().toStdString();

  // A name that no resolver knows.
  FtpClient unknown;
  // The top-level domain "invalid" is reserved and resolves nowhere, so the result does not depend
  // on the machine's network.
  unknown.setHost(QStringLiteral("no-such-host.invalid"), 21);
  unknown.setTimeouts(shortTimeouts());
  EXPECT_FALSE(unknown.connectToHost());
  EXPECT_TRUE(unknown.errorString().startsWith(
      QStringLiteral("Не удалось подключиться к FTP-серверу no-such-host.invalid: адрес не найден.\n(")))
      << unknown.errorString().toStdString();
}

TEST_F(FtpClientTest, RefusalsCarryTheServersText)
{
  FtpTestServer::Options options;
  options.readOnly = QStringList{QStringLiteral("readonly")};
  startServer(options);
  const QString local = dir.file(QStringLiteral("local.bin"));
  ASSERT_TRUE(writeFile(local, "data"));

  FtpClient wrong;
  // The root account exists with an empty password, so it is the password that is refused here,
  // not the user.
  aim(wrong, QStringLiteral("root"), QStringLiteral("secret"));
  EXPECT_FALSE(wrong.connectToHost());
  EXPECT_EQ(wrong.errorString(), QStringLiteral("Login incorrect."));
  EXPECT_EQ(wrong.lastReply(), QStringLiteral("530 Login incorrect."));

  FtpClient client;
  aim(client, QStringLiteral("plc"), QStringLiteral("tovel"));
  ASSERT_TRUE(client.connectToHost()) << client.errorString().toStdString();
  // One login serves both failures. "/readonly/" exists and its refusal text is checked word for
  // word; "/missing/" was not created by SetUp, and there only the presence of a message matters.
  EXPECT_FALSE(client.store(local, QStringLiteral("/readonly/"), QStringLiteral("qvca.dat")));
  EXPECT_EQ(client.errorString(), QStringLiteral("Could not create file."));
  EXPECT_TRUE(listing(QStringLiteral("/readonly")).isEmpty());
  EXPECT_FALSE(client.store(local, QStringLiteral("/missing/"), QStringLiteral("qvca.dat")));
  EXPECT_FALSE(client.errorString().isEmpty());
}

// No server is started and connectToHost is not called before the file operations. The expected
// message about the name can thus appear only if the check comes before any use of the connection.
TEST_F(FtpClientTest, RefusesNamesThatCouldReachElsewhereWithoutSendingThem)
{
  const QString local = dir.file(QStringLiteral("local.bin"));
  ASSERT_TRUE(writeFile(local, "data"));
  struct Case {
    const char* folder;
    QString name;
  };
  // A name must be one plain path component: not empty, not "." or "..", and without a slash. A
  // line break would end the FTP command and begin another, here a DELE. The folder must both
  // begin and end with a slash, hence "home/" and "/home".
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
    EXPECT_TRUE(client.errorString().startsWith(QStringLiteral("Недопустимое имя файла на FTP-сервере: ")));
    EXPECT_FALSE(client.retrieve(QLatin1String(c.folder), c.name, dir.file(QStringLiteral("x"))));
  }
  FtpClient client;
  // A slash would turn the rest of the host into a path and '@' would turn its beginning into a
  // user name once placed in a URL. The empty host gives the bare message with nothing after the
  // colon.
  for (const QString& host : {QStringLiteral("evil.example/x"), QStringLiteral("user@host"), QString()}) {
    client.setHost(host, 21);
    EXPECT_FALSE(client.connectToHost());
    EXPECT_EQ(client.errorString(), QStringLiteral("Недопустимое имя FTP-сервера: ") + host);
  }
  client.setHost(QStringLiteral("127.0.0.1"), 1);
  client.setUser(QStringLiteral("root\r\nDELE x"));
  EXPECT_FALSE(client.connectToHost());
  // Unlike the host, the rejected user name is not repeated in the message.
  EXPECT_EQ(client.errorString(), QStringLiteral("Недопустимое имя пользователя или пароль"));
}

TEST_F(FtpClientTest, RetrievesWholeFilesOnlyAndKeepsTheEarlierOneOnFailure)
{
  startServer();
  const QByteArray bytes = binaryBytes(200000, 5);
  ASSERT_TRUE(writeFile(onServer(QStringLiteral("/UpDateQV.ini")), bytes));
  const QString local = dir.file(QStringLiteral("загрузки/UpDateQV.ini"));
  // The target's folder is made first; its Cyrillic name also covers local paths outside ASCII.
  ASSERT_TRUE(QDir().mkpath(QFileInfo(local).absolutePath()));

  FtpClient client;
  aim(client, QStringLiteral("plc"), QStringLiteral("tovel"));
  ASSERT_TRUE(client.connectToHost());
  ASSERT_TRUE(client.retrieve(QStringLiteral("/"), QStringLiteral("UpDateQV.ini"), local));
  EXPECT_EQ(readFile(local), bytes);

  // The server's file now differs from the one downloaded, so a failed download that touched the
  // local copy would show.
  ASSERT_TRUE(writeFile(onServer(QStringLiteral("/UpDateQV.ini")), binaryBytes(300000, 6)));
  // The last argument limits the size in bytes: 300000 exceeds 250000, so nothing is delivered,
  // not even the part that would fit. The first download passed no limit.
  EXPECT_FALSE(client.retrieve(QStringLiteral("/"), QStringLiteral("UpDateQV.ini"), local, 250000));
  EXPECT_EQ(client.errorString(), QStringLiteral("Файл UpDateQV.ini длиннее 250000 байт"));
  EXPECT_FALSE(client.retrieve(QStringLiteral("/"), QStringLiteral("нет такого.exe"), local));
  EXPECT_FALSE(client.errorString().isEmpty());
  EXPECT_EQ(readFile(local), bytes) << "a failed download keeps the earlier file";
  // Checked after both failures, the oversized file and the absent one. Hidden files count too, so
  // a partial download under another name would be found.
  EXPECT_EQ(QDir(QFileInfo(local).absolutePath()).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("UpDateQV.ini")})
      << "and leaves nothing beside it";
}

TEST_F(FtpClientTest, AServerThatNeverAnswersTimesOut)
{
  // One accepts and never greets; the other never even accepts.
  struct Case {
    const char* mode;
    QString error;
  };
  // The two texts differ because the waits differ: in the first case the connection stands and the
  // greeting is missing, in the second the connection itself does not come about and the message
  // gives the limit in seconds.
  const Case cases[] = {
      {"silent", QStringLiteral("Не удалось подключиться к FTP-серверу 127.0.0.1: сервер не ответил вовремя.\n(")},
      {"backlog", QStringLiteral("Не удалось подключиться к FTP-серверу 127.0.0.1: сервер не ответил за 1 с.\n(")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    FtpTestServer::Options options;
    options.mode = QLatin1String(c.mode);
    server.stop();
    startServer(options);
    FtpClient client;
    aim(client);
    client.setTimeouts(shortTimeouts());
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(client.connectToHost());
    EXPECT_TRUE(client.errorString().startsWith(c.error)) << client.errorString().toStdString();
    // Ended by the injected second, not by libcurl's own waits of minutes;
    // the limit is generous for a loaded machine.
    EXPECT_LT(clock.elapsed(), 60000);
  }
}
