/*
 * Tests the path from an archiver setting to a finished archive: finding the program, running it
 * with a limit on silence, parsing its technical listing and vetting the entries before they are
 * unpacked. The listing tests work on text and entries in memory, while the archiver tests start
 * the installed 7za or small shell scripts in its place, inside temporary folders. PATH and the
 * program's folder are shared by the whole process, so the test that changes them puts them back.
 */
#include "platform/Archiver.h"
#include "platform/ProcessRunner.h"
#include "platform/ZipListing.h"
#include "support/TestSupport.h"
#include "support/ZipWriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Searches PATH anew on each call and returns an empty string when nothing is found, so the result
// changes with PATH.
QString sevenZip()
{
  return QStandardPaths::findExecutable(QStringLiteral("7za"));
}

// The file names an archive holds, sorted.
QStringList namesIn(const Archiver& archiver, const QString& archive)
{
  QList<ZipListing::Entry> entries;
  const Archiver::Outcome outcome = archiver.list(archive, entries);
  // EXPECT and not ASSERT, because ASSERT returns without a value and this function must return a
  // list. After a failure the caller compares whatever entries were read.
  EXPECT_TRUE(outcome.ok) << outcome.message.toStdString();
  QStringList names;
  for (const ZipListing::Entry& e : entries)
    names << e.path;
  names.sort();
  return names;
}

}  // namespace

TEST(ZipListing, ReadsTheArchiversTechnicalListing)
{
  // Blocks of "key = value" lines, parted by blank lines. The folder has an empty size, which only
  // a folder may have; the link shows only by the "l" that starts its mode. The last block has
  // carriage returns, no Folder line and no blank line after it, and must still count as an entry.
  const QByteArray listing =
      "Path = doc/plan.txt\n"
      "Folder = -\n"
      "Size = 12\n"
      "Packed Size = 12\n"
      "Created = \n"
      "Attributes =  -rw-r--r--\n"
      "Encrypted = -\n"
      "\n"
      "Path = doc\n"
      "Folder = +\n"
      "Size = \n"
      "Attributes = D drwxr-xr-x\n"
      "\n"
      "Path = doc/link\n"
      "Folder = -\n"
      "Size = 11\n"
      "Attributes =  lrwxrwxrwx\n"
      "\n"
      "Path = secret.txt\r\n"
      "Size = 5\r\n"
      "Attributes = A -rw-------\r\n"
      "Encrypted = +\r\n";
  const auto entries = ZipListing::parse(listing);
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 4);
  EXPECT_EQ((*entries)[0].path, QStringLiteral("doc/plan.txt"));
  EXPECT_EQ((*entries)[0].size, 12);
  EXPECT_FALSE((*entries)[0].folder || (*entries)[0].link || (*entries)[0].encrypted);
  EXPECT_TRUE((*entries)[1].folder);
  EXPECT_TRUE((*entries)[2].link);
  EXPECT_TRUE((*entries)[3].encrypted);
  // The carriage return at the end of the line is not part of the name.
  EXPECT_EQ((*entries)[3].path, QStringLiteral("secret.txt"));

  // A file without a readable size is no listing to trust.
  EXPECT_FALSE(ZipListing::parse("Path = a\nSize = many\n"));
  EXPECT_FALSE(ZipListing::parse("Path = a\nAttributes =  -rw-r--r--\n"));
  // A size with no path before it belongs to no entry, so the whole listing is refused.
  EXPECT_FALSE(ZipListing::parse("Size = 3\n"));
}

TEST(ZipListing, VetsNamesKindsCountAndSpace)
{
  struct Case {
    const char* name;
    bool safe;
  };
  // A name passes when it is relative and none of its parts between slashes is empty, "." or "..".
  // A backslash, a line break or a tab refuses it wherever it stands. Three dots are an ordinary
  // name, and so are a leading dash and an asterisk, which matter only to a command line.
  const Case names[] = {
      {"plan.qvs", true},          {"doc/Схема 1.qvs", true}, {"../x", false},   {"a/../../x", false},
      {"/etc/passwd", false},      {"..\\x", false},          {"a\\b", false},   {"a\nb", false},
      {"a\tb", false},             {"", false},               {"a//b", false},   {"./a", false},
      {"..", false},               {"...", true},             {"-x", true},      {"*.qvs", true},
  };
  for (const Case& c : names) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ZipListing::isSafeRelativePath(QString::fromUtf8(c.name)), c.safe);
    // One byte against 100 free, with all flags off, so the name alone decides. An empty result
    // from vet means the list is accepted.
    const QList<ZipListing::Entry> one = {{QString::fromUtf8(c.name), 1, false, false, false, false}};
    EXPECT_EQ(ZipListing::vet(one, 100).isEmpty(), c.safe);
  }

  // Two entries of 40 bytes fill the 80 free bytes exactly, and that still fits.
  ZipListing::Entry plain{QStringLiteral("a"), 40, false, false, false, false};
  EXPECT_TRUE(ZipListing::vet({plain, plain}, 80).isEmpty());
  EXPECT_FALSE(ZipListing::vet({plain, plain, plain}, 80).isEmpty());  // 120 bytes, 80 free
  // The 120 bytes fit easily here; the third argument, at most two entries, is what refuses the
  // list.
  EXPECT_FALSE(ZipListing::vet({plain, plain, plain}, 1000, 2).isEmpty());
  // Added as plain qint64 values, the two sizes would overflow, and a sum wrapped to -2 would seem
  // to fit. The total has to be checked without relying on such a sum.
  ZipListing::Entry huge{QStringLiteral("b"), std::numeric_limits<qint64>::max(), false, false, false, false};
  EXPECT_FALSE(ZipListing::vet({huge, huge}, std::numeric_limits<qint64>::max() - 1).isEmpty());
  // Links, special files and encrypted entries are refused for their kind alone: 40 bytes of 1000
  // leave space out of the question.
  ZipListing::Entry link = plain;
  link.link = true;
  EXPECT_FALSE(ZipListing::vet({link}, 1000).isEmpty());
  ZipListing::Entry device = plain;
  device.special = true;
  EXPECT_FALSE(ZipListing::vet({device}, 1000).isEmpty());
  ZipListing::Entry locked = plain;
  locked.encrypted = true;
  EXPECT_FALSE(ZipListing::vet({locked}, 1000).isEmpty());
}

TEST(Archiver, LocatesTheDefaultOnThePathAndTakesAnyOtherSettingAsAPath)
{
  ASSERT_FALSE(sevenZip().isEmpty()) << "7za is installed by scripts/setup";
  // The default setting is "7za.exe", yet it finds the program installed as "7za".
  EXPECT_EQ(Archiver::locate(QStringLiteral("7za.exe")), sevenZip());
  EXPECT_EQ(Archiver::locate(sevenZip()), QFileInfo(sevenZip()).absoluteFilePath());
  EXPECT_EQ(Archiver::locate(QStringLiteral("/no/such/7za")), QString());
  EXPECT_EQ(Archiver::locate(QStringLiteral("7za")), QString());  // not the default: a path, relative and missing
  testsupport::TempDir dir;
  ASSERT_TRUE(testsupport::writeFile(dir.file(QStringLiteral("7za.exe")), "not a program"));
  EXPECT_EQ(Archiver::locate(dir.file(QStringLiteral("7za.exe"))), QString());  // not executable
}

TEST(Archiver, LooksForTheDefaultBesideTheProgramBeforeThePath)
{
  // Taken before PATH changes, since the same search would find nothing once PATH names the empty
  // folder.
  const QString installed = sevenZip();
  ASSERT_FALSE(installed.isEmpty()) << "7za is installed by scripts/setup";
  testsupport::TempDir dir;
  const QString program = dir.file(QStringLiteral("папка программы"));
  const QString emptyPath = dir.file(QStringLiteral("пустой путь"));
  ASSERT_TRUE(QDir().mkpath(program));
  ASSERT_TRUE(QDir().mkpath(emptyPath));
  const QByteArray savedPath = qgetenv("PATH");
  // Whatever happens below, the next tests find PATH and the program's
  // folder as they were.
  struct Restore {
    QByteArray path;
    // A failed ASSERT leaves the test function at once, so the restoring is done in a destructor
    // and not only at the end.
    ~Restore()
    {
      qputenv("PATH", path);
      Archiver::setProgramFolder(QString());
    }
  } restore{savedPath};
  Archiver::setProgramFolder(program);
  // The cases set the order of the search: "7za.exe" beside the program, then "7za" beside it,
  // then PATH. A plain file that cannot be run is passed over, and the search goes on to PATH.
  struct Case {
    const char* what;
    QStringList beside;  // programs linked to the installed 7za
    QString notAProgram;  // a plain file beside the program
    bool onPath;
    QString expected;  // a name in the program's folder, or the installed one
  } cases[] = {
      {"nothing beside", {}, {}, true, installed},
      {"nothing anywhere", {}, {}, false, QString()},
      {"7za beside", {QStringLiteral("7za")}, {}, true, QStringLiteral("7za")},
      {"7za beside only", {QStringLiteral("7za")}, {}, false, QStringLiteral("7za")},
      {"7za.exe beside only", {QStringLiteral("7za.exe")}, {}, false, QStringLiteral("7za.exe")},
      {"both beside", {QStringLiteral("7za"), QStringLiteral("7za.exe")}, {}, false, QStringLiteral("7za.exe")},
      {"a file that is no program", {}, QStringLiteral("7za"), true, installed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty folder. Removing a link leaves the installed program it
    // points to in place, and QDir::System also lists links whose target is gone.
    for (const QString& name : QDir(program).entryList(QDir::Files | QDir::System))
      ASSERT_TRUE(QFile::remove(QDir(program).filePath(name)));
    for (const QString& name : c.beside)
      ASSERT_TRUE(QFile::link(installed, QDir(program).filePath(name)));
    if (!c.notAProgram.isEmpty()) {
      ASSERT_TRUE(testsupport::writeFile(QDir(program).filePath(c.notAProgram), "not a program"));
    }
    qputenv("PATH", c.onPath ? savedPath : emptyPath.toLocal8Bit());
    const QString found = Archiver::locate(QStringLiteral("7za.exe"));
    // The expected value is a bare name, the full installed path or empty; only a bare name needs
    // the folder put before it. The path returned is that of the link, not of its target.
    const bool besideIt = !c.expected.isEmpty() && c.expected != installed;
    EXPECT_EQ(found, besideIt ? QDir(program).filePath(c.expected) : c.expected);
  }
  // Restored here as well, ahead of the destructor, to check that an empty program folder brings
  // the search back to PATH.
  qputenv("PATH", savedPath);
  Archiver::setProgramFolder(QString());
  EXPECT_EQ(Archiver::locate(QStringLiteral("7za.exe")), installed);
}

TEST(Archiver, PacksNamesAsNamesIntoAFreshArchive)
{
  testsupport::TempDir dir;
  const Archiver archiver(sevenZip());
  QStringList files;
  // The first name would act as a pattern and the second as an option if they reached the archiver
  // as plain arguments.
  for (const char* name : {"*.qvs", "-x.qvs", "Схема один.qvs"}) {
    const QString path = dir.file(QString::fromUtf8(name));
    ASSERT_TRUE(testsupport::writeFile(path, QByteArray(name)));
    files << path;
  }
  // Matches "*.qvs", so if that name were taken as a pattern, this file would turn up as a fourth
  // entry.
  ASSERT_TRUE(testsupport::writeFile(dir.file(QStringLiteral("other.qvs")), "not in the list"));
  // An older archive of the name, holding an entry no longer wanted.
  const QString archive = dir.file(QStringLiteral("-проект.zip"));
  // Adding to an existing archive normally keeps its old entries, so "removed.qvs" would remain if
  // the archive were not built afresh.
  testsupport::ZipWriter old;
  old.add("removed.qvs", "old");
  ASSERT_TRUE(testsupport::writeFile(archive, old.bytes()));

  int added = 0;
  const Archiver::Outcome outcome = archiver.pack(archive, files, dir.path(), [&] { ++added; });
  ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
  // The callback runs once for each packed file, and may be left out, as in the calls below.
  EXPECT_EQ(added, 3);
  // The files were given by absolute path, but the entries carry names relative to the folder
  // passed to pack.
  EXPECT_EQ(namesIn(archiver, archive), (QStringList{"*.qvs", "-x.qvs", "Схема один.qvs"}));
  // No temporary archive is left beside it.
  EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.zip")}, QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("-проект.zip")});

  // A run that fails keeps the archive there was.
  const QByteArray before = testsupport::readFile(archive);
  // The listed file does not exist, so the run fails. The old archive must keep its bytes, which
  // means the new one cannot be written straight over it.
  const Archiver::Outcome missing = archiver.pack(archive, {dir.file(QStringLiteral("gone.qvs"))}, dir.path());
  EXPECT_FALSE(missing.ok);
  EXPECT_FALSE(missing.message.isEmpty());
  EXPECT_EQ(testsupport::readFile(archive), before);
  EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.zip")}, QDir::Files | QDir::Hidden).size(), 1);

  // Relative entries keep their folders.
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("p/sub")));
  ASSERT_TRUE(testsupport::writeFile(dir.file(QStringLiteral("p/sub/a.txt")), "a"));
  const QString folderArchive = dir.file(QStringLiteral("folder.zip"));
  ASSERT_TRUE(archiver.pack(folderArchive, {QStringLiteral("p/sub/a.txt")}, dir.path()).ok);
  EXPECT_EQ(namesIn(archiver, folderArchive), QStringList{"p/sub/a.txt"});

  // A name with a line break cannot go into the list file.
  EXPECT_FALSE(archiver.pack(folderArchive, {dir.file(QStringLiteral("a\nb"))}, dir.path()).ok);
}

TEST(Archiver, ReportsTheExitCodeAndTheSilenceLimit)
{
  testsupport::TempDir dir;
  // A script takes the archiver's place and ignores its arguments, so "a.zip" need not exist. The
  // message has to carry both the exit code and what the program printed.
  const QString failing = dir.file(QStringLiteral("fails.sh"));
  ASSERT_TRUE(testsupport::writeFile(failing, "#!/bin/sh\necho 'ERROR: broken'\nexit 2\n"));
  // Without the execute permission the script could not be started, and the test would see a
  // different failure.
  ASSERT_TRUE(QFile::setPermissions(failing, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  const Archiver::Outcome outcome = Archiver(failing).extract(dir.file(QStringLiteral("a.zip")), dir.path());
  EXPECT_FALSE(outcome.ok);
  EXPECT_TRUE(outcome.message.contains(QStringLiteral("2"))) << outcome.message.toStdString();
  EXPECT_TRUE(outcome.message.contains(QStringLiteral("ERROR: broken"))) << outcome.message.toStdString();

  const QString slow = dir.file(QStringLiteral("slow.sh"));
  // The first line shows that output alone does not lift the limit: the silence after it still
  // counts, 300 ms against a sleep of 20 s.
  ASSERT_TRUE(testsupport::writeFile(slow, "#!/bin/sh\necho 'one line, then nothing'\nsleep 20\n"));
  ASSERT_TRUE(QFile::setPermissions(slow, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  QElapsedTimer clock;
  clock.start();
  const Archiver::Outcome stopped = Archiver(slow, 300).extract(dir.file(QStringLiteral("a.zip")), dir.path());
  EXPECT_FALSE(stopped.ok);
  EXPECT_TRUE(stopped.message.startsWith(QStringLiteral("Архиватор ничего не сообщал "))) << stopped.message.toStdString();
  // Well under the 20 s of the sleep, which proves the run was cut short. The sleep is a child of
  // the shell and can outlive it with the output pipe still open, so waiting for that pipe to
  // close would fail here.
  EXPECT_LT(clock.elapsed(), 15000);
}

TEST(Archiver, TakesAsLongAsTheArchiverReportsItsProgress)
{
  ASSERT_FALSE(sevenZip().isEmpty()) << "7za is installed by scripts/setup";
  // The real archiver behind a slow disk: it reports for two seconds, twice
  // the silence limit, before it packs.
  testsupport::TempDir dir;
  const QString slowDisk = dir.file(QStringLiteral("slow 7za"));
  ASSERT_TRUE(testsupport::writeFile(slowDisk, "#!/bin/sh\nfor i in 1 2 3 4 5 6 7 8 9 10; do echo \"Scanning $i\"; "
                                               "sleep 0.2; done\nexec \"" +
                                                   sevenZip().toUtf8() + "\" \"$@\"\n"));
  ASSERT_TRUE(QFile::setPermissions(slowDisk, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  QStringList files;
  for (const char* name : {"Ввод.qvs", "Выход.qvs"}) {
    files << dir.file(QString::fromUtf8(name));
    ASSERT_TRUE(testsupport::writeFile(files.last(), QByteArray(name)));
  }
  const QString archive = dir.file(QStringLiteral("проект.zip"));
  int added = 0;
  // Each gap of 0.2 s stays below the limit of 1000 ms while the two seconds together exceed it,
  // so a limit on the total time would stop this run.
  const Archiver archiver(slowDisk, 1000);
  const Archiver::Outcome outcome = archiver.pack(archive, files, dir.path(), [&] { ++added; });
  ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
  // Two and not twelve: the ten "Scanning" lines count as signs of life but not as packed files.
  EXPECT_EQ(added, 2);
  // Listed with 7za itself, which keeps the script's "Scanning" lines out of the output to be
  // parsed.
  EXPECT_EQ(namesIn(Archiver(sevenZip()), archive), (QStringList{"Ввод.qvs", "Выход.qvs"}));

  const QString target = dir.file(QStringLiteral("распакованный"));
  ASSERT_TRUE(QDir().mkpath(target));
  // Goes through the slow script again, so extraction is held to the same rule as packing.
  const Archiver::Outcome extracted = archiver.extract(archive, target);
  ASSERT_TRUE(extracted.ok) << extracted.message.toStdString();
  EXPECT_EQ(testsupport::readFile(QDir(target).filePath(QStringLiteral("Выход.qvs"))), QByteArray("Выход.qvs"));
}

TEST(Archiver, ListsEncryptedEntriesWithoutWaitingForAPassword)
{
  testsupport::TempDir dir;
  ASSERT_TRUE(testsupport::writeFile(dir.file(QStringLiteral("secret.txt")), "secret"));
  const QString archive = dir.file(QStringLiteral("locked.zip"));
  // Runs 7za directly, since pack has no argument for a password. Zip encryption covers the
  // contents and leaves the names readable, so the listing needs no password.
  const auto made = ProcessRunner::run(sevenZip(), {"a", "-tzip", "-pletmein", archive, dir.file("secret.txt")});
  ASSERT_TRUE(made.succeeded()) << made.output.toStdString();
  QList<ZipListing::Entry> entries;
  // The time limit is short: a question for the password would outlive it.
  const Archiver::Outcome outcome = Archiver(sevenZip(), 20000).list(archive, entries);
  ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
  ASSERT_EQ(entries.size(), 1);
  EXPECT_TRUE(entries[0].encrypted);
}

TEST(ProcessRunner, HandsOverOutputLineByLineAndClosesInput)
{
  QList<QByteArray> lines;
  ProcessRunner::Options options;
  options.onLine = [&](const QByteArray& line) { lines << line; };
  // The word is not ASCII, so it comes back intact only if the variable is passed and read as
  // UTF-8.
  options.environment = {{QStringLiteral("VELKATOR_WORD"), QStringLiteral("слово")}};
  const auto result = ProcessRunner::run(
      QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo one; echo \"$VELKATOR_WORD\"; printf tail")},
      options);
  EXPECT_TRUE(result.succeeded());
  // The line ends are stripped, and "tail", printed without one, is still handed over when the
  // program ends.
  EXPECT_EQ(lines, (QList<QByteArray>{"one", QStringLiteral("слово").toUtf8(), "tail"}));

  // A program that reads its input ends at once.
  const auto reader = ProcessRunner::run(QStringLiteral("cat"), {}, QString(), 5000);
  // With no arguments cat reads its input until the end. If the input stayed open, it would wait
  // until the limit of 5000 ms and not succeed.
  EXPECT_TRUE(reader.succeeded());
}
