/*
 * Checks how a TProject is written to disk, read back, refused, edited and closed, using real
 * files in the fixture's folder. A test gives the project its path with SetFileName, then calls
 * Load or Save and compares fields, raw bytes and the messages collected in ui. Projects share one
 * master table of bits: the fixture's simple table at first, and a TDriversInfo in the last tests.
 * Creating or destroying a project empties that table, so inner blocks end a project's life before
 * the table is inspected. Bare file names are resolved against the project's folder, which is why
 * the path is set before names are added.
 */
#include "ProjectTestSupport.h"

#include "app/DriversInfoTable.h"
#include "app/ProjectFile.h"
#include "drivers/DriversInfo.h"
#include "drivers/PinDriver.h"
#include "platform/IniFile.h"

#include <QFileInfo>

using apptest::ProjectFixture;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Project files hold Windows-1251 text while the literals here are Unicode, so expected text has
// to be encoded before it is compared with raw bytes.
QByteArray cp(const QString& text)
{
  return Cp1251::encode(text);
}

// Stands in for the owner and only counts the requests to refill its file list, which is how a
// test sees that an edit refreshed it.
class RecordingOwner final : public ProjectOwner
{
public:
  int fills = 0;
  void FillProjectFileList(TProject*) override { ++fills; }
};

}  // namespace

// The three classes add nothing to the fixture; they group the tests into file format, life cycle
// and lists. The trailing underscore keeps this name apart from ProjectFile, whose constants are
// used below.
class ProjectFile_ : public ProjectFixture {};
class ProjectLife : public ProjectFixture {};
class ProjectLists : public ProjectFixture {};

TEST_F(ProjectFile_, FreshSaveWritesEveryKeyInOrderWithTheCyrillicDeviceKeys)
{
  TProject project;
  project.SetFileName(file(QStringLiteral("Станок.qvp")));
  project.Name = QStringLiteral("Токарный");
  project.DeviceType = 1;
  project.DeviceVersion = 3;
  project.ConvertToText = true;
  ASSERT_TRUE(project.Save());
  // A successful Save clears the flag; a failed one leaves it set, as the read-only test shows.
  EXPECT_FALSE(project.Modified);

  const QByteArray bytes = readFile(project.FileName);
  EXPECT_TRUE(bytes.startsWith("[Project]\r\n"));
  EXPECT_TRUE(bytes.contains(cp(QStringLiteral("Name=Токарный\r\n"))));
  // The fifth letter of the device keys is the Cyrillic "с": byte 0xF1.
  EXPECT_TRUE(bytes.contains("Devi\xF1" "eType=1\r\n"));
  EXPECT_TRUE(bytes.contains("Devi\xF1" "eVersion=3\r\n"));
  // The Latin spelling must not appear beside the Cyrillic one, since they are two different keys.
  EXPECT_FALSE(bytes.contains("DeviceType"));
  EXPECT_TRUE(bytes.contains("ConvertToText=1\r\n"));
  // These fields were never set, so they show what a new project starts with. Convert starts at 0
  // here, although a file without that key is read as 1.
  EXPECT_TRUE(bytes.contains("NumIterations=16\r\n"));
  EXPECT_TRUE(bytes.contains("CreateArchieve=1\r\n"));
  EXPECT_TRUE(bytes.contains("Convert=0\r\n"));
  // No lists: no list sections, not even their headers.
  EXPECT_FALSE(bytes.contains("[Files]"));
  EXPECT_FALSE(bytes.contains("[DopFiles]"));

  IniFile ini(project.FileName);
  EXPECT_EQ(ini.readSections(), QStringList{QStringLiteral("Project")});
  const QStringList keys = ini.readSection(QStringLiteral("Project"));
  // The comparison is ordered, so adding, dropping or moving a key in the writer fails here.
  EXPECT_EQ(keys, (QStringList{QStringLiteral("Name"), QStringLiteral("PathQvca"), QStringLiteral("ErrorFile"),
                               QStringLiteral("NumIterations"), QStringLiteral("Convert"), QStringLiteral("ModifyTime"),
                               QStringLiteral("CreateTime"), QStringLiteral("CreateArchieve"), QStringLiteral("LastSavePC"),
                               QStringLiteral("LastSaveUser"), QStringLiteral("ConvertToText"), ProjectFile::kDeviceType,
                               ProjectFile::kDeviceVersion, QStringLiteral("BitTable")}));
  // PathQvca was never set in this test, yet it is written as the project's folder, with its
  // closing slash.
  EXPECT_EQ(ini.readString(QStringLiteral("Project"), QStringLiteral("PathQvca"), {}), projectDir());
}

TEST_F(ProjectFile_, ListEntriesInTheProjectFolderAreWrittenBareWithTheirIndex)
{
  TProject project;
  project.SetFileName(file(QStringLiteral("p.qvp")));
  project.AddFile(file(QStringLiteral("a.qvs")), true);
  project.AddFile(QStringLiteral("b.qvs"), true);  // bare: taken in the project folder
  // The folder in upper case does not count as the project's folder: the comparison respects case,
  // so this entry keeps its full path. It is put straight into Files to bypass AddFile.
  const QString otherCase = projectDir().toUpper() + QStringLiteral("c.qvs");
  project.Files << otherCase;
  project.AddFile(QStringLiteral("/elsewhere/d.qvs"), true);
  // The second argument picks the list: true for the schemes in Files, false for the documents in
  // DopFiles.
  project.AddFile(file(QStringLiteral("readme.doc")), false);
  project.SetBitTable(QStringLiteral("table.btb"));
  ASSERT_TRUE(project.Save());

  const QByteArray bytes = readFile(project.FileName);
  // The value of an entry is its position. Schemes run from 0 to 3 and the documents start again
  // at 0. Entries inside the folder lose their path, and the two outside it keep theirs.
  EXPECT_TRUE(bytes.contains(cp(QStringLiteral("[Files]\r\na.qvs=0\r\nb.qvs=1\r\n") + otherCase +
                                QStringLiteral("=2\r\n/elsewhere/d.qvs=3\r\n\r\n[DopFiles]\r\nreadme.doc=0\r\n"))));
  EXPECT_TRUE(bytes.contains("BitTable=table.btb\r\n"));
  // The table is named in the project section, ahead of both list sections.
  EXPECT_LT(bytes.indexOf("BitTable="), bytes.indexOf("[Files]"));
}

TEST_F(ProjectFile_, MissingKeysAndListsReadAsTheirDefaults)
{
  ASSERT_TRUE(writeFile(file(QStringLiteral("p.qvp")), "[Project]\r\n"));
  TProject project;
  project.SetFileName(file(QStringLiteral("p.qvp")));
  ASSERT_TRUE(project.Load());
  EXPECT_EQ(project.Name, QStringLiteral("Без имени"));
  EXPECT_EQ(project.NumIterations, 16);
  // A missing Convert key means 1, unlike the 0 that a newly created project writes.
  EXPECT_EQ(project.Convert, 1);
  EXPECT_EQ(project.CreateArchieve, 1);
  EXPECT_FALSE(project.ConvertToText);
  EXPECT_EQ(project.DeviceType, 0);
  EXPECT_EQ(project.DeviceVersion, 0);
  EXPECT_TRUE(project.Files.isEmpty());
  EXPECT_TRUE(project.DopFiles.isEmpty());
  // The default table and error log are placed in the project's folder, not left as bare names.
  EXPECT_EQ(project.BitTable, projectDir() + QStringLiteral("bittblsv.btb"));
  EXPECT_EQ(project.ErrorFile, projectDir() + QStringLiteral("err.log"));
  EXPECT_EQ(project.PathQvca, projectDir());
  // Load leaves the project marked as modified, even when nothing has been edited since.
  EXPECT_TRUE(project.Modified);
  // Loading also makes the project's folder the current directory of the process. The slash is
  // appended because currentPath() returns none.
  EXPECT_EQ(QDir::currentPath() + u'/', projectDir());

  // Saved again, it still has no list sections.
  ASSERT_TRUE(project.Save());
  EXPECT_FALSE(readFile(project.FileName).contains("[Files]"));
  EXPECT_FALSE(readFile(project.FileName).contains("[DopFiles]"));
}

TEST_F(ProjectFile_, AValueThatIsNoNumberReadsAsItsDefaultAndTheLoadGoesOn)
{
  struct Case {
    const char* key;
    const char* value;
    // A pointer to member lets one table of cases check different integer fields.
    int TProject::*field;
    int expected;
  };
  // The whole value must be an integer: "3.5" gives the default 0, not 3, and an empty value gives
  // the default too. The device keys are spelled in UTF-8 here, where the Cyrillic letter takes
  // two bytes, and cp() turns it into the single byte 0xF1.
  const Case cases[] = {
    {"NumIterations", "много", &TProject::NumIterations, 16},
    {"NumIterations", "7", &TProject::NumIterations, 7},
    {"Convert", "yes", &TProject::Convert, 1},
    {"CreateArchieve", "", &TProject::CreateArchieve, 1},
    {"CreateArchieve", "0", &TProject::CreateArchieve, 0},
    {"Devi\xD1\x81" "eType", "PLC", &TProject::DeviceType, 0},
    {"Devi\xD1\x81" "eVersion", "3.5", &TProject::DeviceVersion, 0},
    {"Devi\xD1\x81" "eVersion", "2", &TProject::DeviceVersion, 2},
    // A Latin "c" is another key, not read.
    {"DeviceType", "1", &TProject::DeviceType, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1=%2").arg(QString::fromUtf8(c.key), QString::fromUtf8(c.value)).toStdString());
    // The key under test stands before the name and both lists, so their checks prove that reading
    // went on past a bad value.
    const QByteArray bytes = "[Project]\r\n" + cp(QString::fromUtf8(c.key)) + '=' + cp(QString::fromUtf8(c.value)) +
                             "\r\nName=N\r\n[Files]\r\na.qvs=0\r\n[DopFiles]\r\nd.txt=0\r\n";
    ASSERT_TRUE(writeFile(file(QStringLiteral("p.qvp")), bytes));
    TProject project;
    project.SetFileName(file(QStringLiteral("p.qvp")));
    ASSERT_TRUE(project.Load());
    EXPECT_EQ(project.*c.field, c.expected);
    EXPECT_EQ(project.Name, QStringLiteral("N"));
    // Loaded entries stay bare as they stand in the file, whereas AddFile stores the full path.
    EXPECT_EQ(project.Files, QStringList{QStringLiteral("a.qvs")});
    EXPECT_EQ(project.DopFiles, QStringList{QStringLiteral("d.txt")});
  }
}

TEST_F(ProjectFile_, TimesRoundTripAndUnreadableTimesBothBecomeNow)
{
  TProject saved;
  saved.SetFileName(file(QStringLiteral("p.qvp")));
  // The creation time is set by the caller and must come back unchanged. The modification time is
  // stamped by Save, so it is only checked to lie within five seconds of now.
  saved.CreateTime = QDateTime(QDate(2019, 3, 4), QTime(5, 6, 7));
  ASSERT_TRUE(saved.Save());
  TProject loaded;
  loaded.SetFileName(saved.FileName);
  ASSERT_TRUE(loaded.Load());
  EXPECT_EQ(loaded.CreateTime, saved.CreateTime);
  EXPECT_LE(qAbs(loaded.ModifyTime.secsTo(QDateTime::currentDateTime())), 5);

  // Only ModifyTime holds a word instead of a date, yet both times are expected to become the
  // current time.
  ASSERT_TRUE(writeFile(file(QStringLiteral("t.qvp")),
                        "[Project]\r\nCreateTime=04.03.2019 5:06:07\r\nModifyTime=вчера\r\n"));
  TProject broken;
  broken.SetFileName(file(QStringLiteral("t.qvp")));
  // One second of slack lets a time cut to whole seconds still pass.
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  ASSERT_TRUE(broken.Load());
  EXPECT_GE(broken.CreateTime, before);
  EXPECT_GE(broken.ModifyTime, before);
}

TEST_F(ProjectFile_, DamagedOrForeignFilesAreRefusedAndTheProjectStaysAsItWas)
{
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  // The binary case has a proper header, so only its control bytes can give it away; the two zero
  // bytes are built by count because a literal would end at the first one. The last case fills
  // kMaxFileSize bytes after an 11-byte header and so exceeds the limit by those 11.
  const Case cases[] = {
    {"binary", QByteArray("[Project]\r\nName=x\r\n") + QByteArray(2, '\0') + QByteArray("\x01\x02")},
    {"no project section", "[Files]\r\na.qvs=0\r\n"},
    {"foreign text", "Это просто текст,\r\nа не проект.\r\n"},
    {"too large", "[Project]\r\n" + QByteArray(int(ProjectFile::kMaxFileSize), ';')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = file(QStringLiteral("bad.qvp"));
    ASSERT_TRUE(writeFile(path, c.bytes));
    TProject project;
    // Old values are set first, so a load that clears or half fills the project before refusing
    // the file would be noticed.
    project.Name = QStringLiteral("прежний");
    project.AddFile(QStringLiteral("/x/old.qvs"), true);
    project.SetFileName(path);
    ui.messages.clear();
    EXPECT_FALSE(project.Load());
    // Each refusal must give exactly one message, which is why the messages are cleared in every
    // round.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.lastText().contains(QStringLiteral("не является файлом проекта")));
    EXPECT_EQ(project.Name, QStringLiteral("прежний"));
    EXPECT_EQ(project.Files, QStringList{QStringLiteral("/x/old.qvs")});
    // Nor is the refused file written over afterwards.
    EXPECT_FALSE(project.Save());
    // The file must be unchanged byte for byte, because a refused file may belong to something
    // else.
    EXPECT_EQ(readFile(path), c.bytes);
  }
}

// A missing file has its own message, separate from the one for a file that is no project. The
// name is set beforehand to show that the failed load resets nothing.
TEST_F(ProjectFile_, AMissingFileIsReportedAndChangesNothing)
{
  TProject project;
  project.Name = QStringLiteral("прежний");
  project.SetFileName(file(QStringLiteral("нет.qvp")));
  EXPECT_FALSE(project.Load());
  EXPECT_EQ(ui.lastText(), QStringLiteral("Не найден файл проекта\n") + file(QStringLiteral("нет.qvp")));
  EXPECT_EQ(project.Name, QStringLiteral("прежний"));
}

TEST_F(ProjectFile_, AProjectNeverSavesEmptyListsOverListsItDidNotLoad)
{
  const QString path = file(QStringLiteral("p.qvp"));
  const QByteArray original = "[Project]\r\nName=P\r\n[Files]\r\na.qvs=0\r\n[DopFiles]\r\nd.txt=0\r\n";
  ASSERT_TRUE(writeFile(path, original));

  // A new project given the name of an existing one.
  TProject fresh;
  // Giving a project a name does not read the file behind it, so its empty lists say nothing about
  // the lists on disk.
  fresh.SetFileName(path);
  // Save compares its right to the file with what is there: the file has entries this project
  // never loaded, so it is left alone and the user is told.
  EXPECT_FALSE(fresh.Save());
  EXPECT_TRUE(ui.lastText().contains(QStringLiteral("не перезаписан")));
  EXPECT_EQ(readFile(path), original);

  // Once loaded, the project owns the file and may empty its lists on purpose.
  TProject loaded;
  loaded.SetFileName(path);
  ASSERT_TRUE(loaded.Load());
  // Both calls use index 0, one on the schemes and one on the documents, so each list loses its
  // only entry.
  loaded.RemoveFile(0, true);
  loaded.RemoveFile(0, false);
  ASSERT_TRUE(loaded.Save());
  EXPECT_FALSE(readFile(path).contains("[Files]"));
}

TEST_F(ProjectFile_, SaveRefusesAReadOnlyFileAndAnEmptyName)
{
  TProject project;
  project.FileName.clear();
  EXPECT_FALSE(project.Save());
  EXPECT_EQ(ui.lastText(), QStringLiteral("Не задано имя файла проекта"));

  const QString path = file(QStringLiteral("ro.qvp"));
  project.SetFileName(path);
  ASSERT_TRUE(project.Save());
  const QByteArray before = readFile(path);
  // Both the owner and the user bits are given as read only, so the later Save finds a file it
  // cannot write.
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser);
  project.Name = QStringLiteral("другое");
  // Assigning Name is a plain field write and sets no flag, so Modified is set by hand to show
  // that a failed Save keeps it.
  project.Modified = true;
  EXPECT_FALSE(project.Save());
  EXPECT_EQ(ui.lastText(), QStringLiteral(" Невозможно записать файл проекта ") + path);
  EXPECT_TRUE(project.Modified);
  EXPECT_EQ(readFile(path), before);
  // Write access is given back so that the file can be removed with the test folder.
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Save updates an existing file instead of composing it afresh, so a key and a section that
// TProject does not know survive a load and save.
TEST_F(ProjectFile_, OtherSectionsAndKeysOfTheFileAreKept)
{
  const QString path = file(QStringLiteral("p.qvp"));
  ASSERT_TRUE(writeFile(path, "[Project]\r\nName=P\r\nMine=1\r\n[Files]\r\na.qvs=0\r\n[Extra]\r\nk=v\r\n"));
  TProject project;
  project.SetFileName(path);
  ASSERT_TRUE(project.Load());
  ASSERT_TRUE(project.Save());
  const IniFile ini(path);
  EXPECT_EQ(ini.readString(QStringLiteral("Project"), QStringLiteral("Mine"), {}), QStringLiteral("1"));
  EXPECT_EQ(ini.readString(QStringLiteral("Extra"), QStringLiteral("k"), {}), QStringLiteral("v"));
  EXPECT_EQ(ini.readSection(QStringLiteral("Files")), QStringList{QStringLiteral("a.qvs")});
}

TEST_F(ProjectLife, NewAddSaveCloseAndReopenGiveTheSameProject)
{
  const QString path = file(QStringLiteral("Линия 1.qvp"));
  // The table file has to exist before the project names it, because SetBitTable reads it at once.
  ASSERT_TRUE(writeFile(file(QStringLiteral("table.btb")), apptest::tableBytes({QStringLiteral("X0 in")})));
  {
    TProject project;
    project.SetFileName(path);
    project.Name = QStringLiteral("Линия");
    project.SetBitTable(QStringLiteral("table.btb"));
    // The master table is filled by SetBitTable itself, without a Load of the project.
    EXPECT_EQ(table.records, QStringList{QStringLiteral("X0 in")});
    // The record is added to the shared table directly. Save must write the table file as well as
    // the project file, or this line would be lost when the project closes.
    table.records << QStringLiteral("Y0 out");
    project.AddFile(QStringLiteral("main.qvs"), true);
    project.AddFile(QStringLiteral("second.qvs"), true);
    project.AddFile(QStringLiteral("notes.txt"), false);
    ASSERT_TRUE(project.Save());
  }
  // Closing a project empties the master table.
  EXPECT_TRUE(table.records.isEmpty());
  EXPECT_TRUE(table.fileName.isEmpty());
  // Closing empties only the table in memory; its file keeps both records from the last Save.
  EXPECT_EQ(readFile(file(QStringLiteral("table.btb"))), apptest::tableBytes({QStringLiteral("X0 in"), QStringLiteral("Y0 out")}));

  TProject reopened;
  reopened.SetFileName(path);
  ASSERT_TRUE(reopened.Load());
  EXPECT_EQ(reopened.Name, QStringLiteral("Линия"));
  EXPECT_EQ(reopened.Files, (QStringList{QStringLiteral("main.qvs"), QStringLiteral("second.qvs")}));
  EXPECT_EQ(reopened.DopFiles, QStringList{QStringLiteral("notes.txt")});
  // The entry was read bare, and the folder is added when a full path is asked for.
  EXPECT_EQ(reopened.GetFullPath(QStringLiteral("main.qvs"), true), file(QStringLiteral("main.qvs")));
  EXPECT_EQ(reopened.GetBitTableFile(), file(QStringLiteral("table.btb")));
  EXPECT_EQ(table.records, (QStringList{QStringLiteral("X0 in"), QStringLiteral("Y0 out")}));
}

// Stale records and a foreign file name are put into the shared table first. The constructor has
// to clear both, or a new project would save another project's bits.
TEST_F(ProjectLife, ANewProjectNeverInheritsOrWritesThePreviousTable)
{
  table.records = {QStringLiteral("OLD bit")};
  table.fileName = QStringLiteral("/old/table.btb");
  TProject project;
  EXPECT_TRUE(table.records.isEmpty());
  // Before any table is named, the default one is used, in the project's current folder.
  EXPECT_EQ(project.GetBitTableFile(), project.GetProjectDir() + QStringLiteral("bittblsv.btb"));

  project.SetFileName(file(QStringLiteral("new.qvp")));
  project.SetBitTable(QStringLiteral("new.btb"));
  ASSERT_TRUE(project.Save());
  // Even an empty table is written, so the new project gets a valid table file of its own with no
  // records.
  EXPECT_EQ(readFile(file(QStringLiteral("new.btb"))), apptest::tableBytes({}));
}

// A missing table is no reason to fail the load. The project keeps the name from its file, so the
// next Save knows where to create the table.
TEST_F(ProjectLife, AMissingTableIsReportedAndCreatedByTheNextSave)
{
  ASSERT_TRUE(writeFile(file(QStringLiteral("p.qvp")), "[Project]\r\nBitTable=t.btb\r\n"));
  TProject project;
  project.SetFileName(file(QStringLiteral("p.qvp")));
  ASSERT_TRUE(project.Load());
  EXPECT_TRUE(ui.texts().contains(QStringLiteral("Нет файла таблицы драйверов")));
  EXPECT_EQ(project.GetBitTableFile(), file(QStringLiteral("t.btb")));
  ASSERT_TRUE(project.Save());
  EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("t.btb"))));
}

// The project opens although its table is refused. The table's name is still kept, so Save has to
// remember the refusal: it returns false and leaves the foreign file as it was.
TEST_F(ProjectLife, ARefusedTableIsNeverWrittenOver)
{
  const QByteArray foreign = "something else\r\n";
  ASSERT_TRUE(writeFile(file(QStringLiteral("t.btb")), foreign));
  ASSERT_TRUE(writeFile(file(QStringLiteral("p.qvp")), "[Project]\r\nBitTable=t.btb\r\n[Files]\r\na.qvs=0\r\n"));
  TProject project;
  project.SetFileName(file(QStringLiteral("p.qvp")));
  ASSERT_TRUE(project.Load());
  EXPECT_TRUE(ui.texts().contains(QStringLiteral("Это не файл таблицы драйверов")));
  EXPECT_TRUE(table.records.isEmpty());
  EXPECT_EQ(project.GetBitTableFile(), file(QStringLiteral("t.btb")));
  EXPECT_FALSE(project.Save());  // the project file is written, the table is not
  // Save's false result does not mean that nothing was written: the project file still holds its
  // list.
  EXPECT_TRUE(readFile(file(QStringLiteral("p.qvp"))).contains("a.qvs=0"));
  EXPECT_EQ(readFile(file(QStringLiteral("t.btb"))), foreign);
}

TEST_F(ProjectLists, FullPathsGoThroughTheFileNameOfTheEntry)
{
  TProject project;
  project.SetFileName(file(QStringLiteral("p.qvp")));
  project.Files = {QStringLiteral("/a/x.qvs"), QStringLiteral("y.qvs")};
  // There are four documents against two schemes, so a search bounded by the wrong list would miss
  // the last one.
  project.DopFiles = {QStringLiteral("d1.txt"), QStringLiteral("d2.txt"), QStringLiteral("/e/err.log.bak"),
                      QStringLiteral("/e/d3.txt")};
  // Only the file name of the argument is matched, so a path in another folder finds the entry and
  // the entry's own path is returned.
  EXPECT_EQ(project.GetFullPath(QStringLiteral("/other/x.qvs"), true), QStringLiteral("/a/x.qvs"));
  EXPECT_EQ(project.GetFullPath(QStringLiteral("y.qvs"), true), file(QStringLiteral("y.qvs")));
  // An unknown name gives an empty string, which callers can test for.
  EXPECT_EQ(project.GetFullPath(QStringLiteral("z.qvs"), true), QString());
  // Every document is searched, also past the number of schemes.
  EXPECT_EQ(project.GetFullPath(QStringLiteral("d3.txt"), false), QStringLiteral("/e/d3.txt"));

  project.AddLinkedFile(QStringLiteral("m.fsm"));
  QStringList all;
  project.GetAllFiles(all, true);
  // The order is schemes, linked files, then documents, all with full paths. The entry
  // "err.log.bak" is left out.
  EXPECT_EQ(all, (QStringList{QStringLiteral("/a/x.qvs"), file(QStringLiteral("y.qvs")), file(QStringLiteral("m.fsm")),
                              file(QStringLiteral("d1.txt")), file(QStringLiteral("d2.txt")), QStringLiteral("/e/d3.txt")}));
  project.GetAllFiles(all, false);
  // The same list is passed again and ends with 3 entries, not 9, so the call empties it first.
  // Without documents, two schemes and one linked file remain.
  EXPECT_EQ(all.size(), 3);
}

TEST_F(ProjectLists, EditsOfTheListsMarkTheProjectAndRefreshItsOwner)
{
  RecordingOwner owner;
  TProject project(&owner);
  project.SetFileName(file(QStringLiteral("p.qvp")));
  ASSERT_TRUE(project.Save());  // Refresh needs the file
  // The count so far is kept as a baseline, so only refreshes caused by the edits are compared:
  // three additions must give three more.
  const int fillsAfterSave = owner.fills;
  project.Modified = false;
  project.AddFile(QStringLiteral("a.qvs"), true);
  project.AddFile(QStringLiteral("b.qvs"), true);
  project.AddFile(QStringLiteral("c.qvs"), true);
  EXPECT_TRUE(project.Modified);
  EXPECT_EQ(owner.fills, fillsAfterSave + 3);

  project.MoveFileUp(0);  // no entry above the first
  // Entry 2 is the last, so moving it down changes nothing. The next call swaps entries 0 and 1,
  // turning a, b, c into b, a, c.
  project.MoveFileDown(2);
  project.MoveFileDown(0);
  EXPECT_EQ(project.Files, (QStringList{file(QStringLiteral("b.qvs")), file(QStringLiteral("a.qvs")),
                                        file(QStringLiteral("c.qvs"))}));
  // The new name comes first and the old one second. The old entry is found by file name alone, so
  // "/elsewhere/a.qvs" matches the one in the project's folder.
  project.RenameFile(QStringLiteral("/n/a2.qvs"), QStringLiteral("/elsewhere/a.qvs"));
  EXPECT_EQ(project.Files[1], QStringLiteral("/n/a2.qvs"));
  // Again only the file name counts: another folder still matches c.qvs, while a.qvs is gone since
  // the rename.
  EXPECT_TRUE(project.ContainsFile(QStringLiteral("/q/c.qvs")));
  EXPECT_FALSE(project.ContainsFile(QStringLiteral("a.qvs")));
  project.RemoveFile(7, true);  // out of range: nothing
  // Removes b.qvs, which the earlier move had brought to the front, and leaves two schemes.
  project.RemoveFile(0, true);
  EXPECT_EQ(project.GetFileCount(), 2);

  // FirstFile starts a walk that NextFile continues. An empty string marks the end, and an empty
  // list gives it at once.
  EXPECT_EQ(project.FirstFile(), QStringLiteral("/n/a2.qvs"));
  EXPECT_EQ(project.NextFile(), file(QStringLiteral("c.qvs")));
  EXPECT_EQ(project.NextFile(), QString());
  EXPECT_EQ(project.FirstDopFile(), QString());
  QStringList names;
  EXPECT_TRUE(project.ListFileNames(QString(), names, true));
  // This list carries bare file names without folders, unlike the full paths from the walk.
  EXPECT_EQ(names, (QStringList{QStringLiteral("a2.qvs"), QStringLiteral("c.qvs")}));
}

TEST_F(ProjectLists, FoldersFollowTheProjectFile)
{
  TProject project;
  // Without a folder part the current folder is the project folder.
  EXPECT_EQ(project.GetProjectDir(), QDir::currentPath() + u'/');
  project.SetFileName(file(QStringLiteral("p.qvp")));
  EXPECT_EQ(project.GetProjectDir(), projectDir());
  // A value of blanks counts as not set, so output goes to the project's folder.
  project.PathQvca = QStringLiteral("   ");
  EXPECT_EQ(project.GetOutputDir(), projectDir());
  project.PathQvca = QStringLiteral("/out");
  // A folder that is set is returned as given, without a closing slash, unlike the folder from
  // GetProjectDir.
  EXPECT_EQ(project.GetOutputDir(), QStringLiteral("/out"));
  project.ErrorFile = QStringLiteral("log.txt");
  EXPECT_EQ(project.GetErrorFilePath(), file(QStringLiteral("log.txt")));
}

// The same life cycle with the drivers table itself behind the project.
class ProjectWithDriversTable : public ProjectFixture
{
protected:
  void SetUp() override
  {
    ProjectFixture::SetUp();
    // Runs after the base setup, so that the adapter takes the place of the fixture's simple table
    // for the tests below.
    SetProjectDriversTable(&adapter);
  }
  TDriversInfo master;
  // Must be declared after master, because the adapter is built around it. The callback counts how
  // often the table asks its view to refresh.
  DriversInfoTable adapter{master, [this] { ++refreshes; }};
  int refreshes = 0;
};

TEST_F(ProjectWithDriversTable, LoadsSavesAndEmptiesTheMasterTable)
{
  {
    TDriversInfo source;
    // The order matters, since each step names the one before: type "DI", then driver "X" of that
    // type, then a bit on "X". These calls return 0 on success, while the calls for a variable bit
    // and for saving return true.
    ASSERT_EQ(source.AddType(QStringLiteral("DI"), 1, false), 0);
    ASSERT_EQ(source.AddDriver(QStringLiteral("X"), QStringLiteral("DI"), 0, 0, 8, 0), 0);
    ASSERT_EQ(source.AddBit(QStringLiteral("Кнопка"), QStringLiteral("X"), 0, QStringLiteral("пуск")), 0);
    ASSERT_TRUE(source.AddVarBit(QStringLiteral("связь")));
    ASSERT_TRUE(source.SaveToFile(file(QStringLiteral("станок.btb"))));
  }
  ASSERT_TRUE(writeFile(file(QStringLiteral("p.qvp")), cp(QStringLiteral("[Project]\r\nBitTable=станок.btb\r\n"))));
  {
    TProject project;
    project.SetFileName(file(QStringLiteral("p.qvp")));
    ASSERT_TRUE(project.Load());
    EXPECT_EQ(master.GetBitCount(), 1);
    EXPECT_EQ(master.GetVarBitCount(), 1);
    EXPECT_EQ(master.GetFileName(), file(QStringLiteral("станок.btb")));
    // Only the fact of a refresh is checked, not how many the load makes.
    EXPECT_GT(refreshes, 0);
    // A second bit goes straight into the master table, at position 1 of "X", and reaches the file
    // only through the project's Save.
    ASSERT_EQ(master.AddBit(QStringLiteral("Стоп"), QStringLiteral("X"), 1, QString()), 0);
    ASSERT_TRUE(project.Save());
  }
  // The project has just gone out of scope, and types, bits, variable bits and the file name are
  // all cleared with it.
  EXPECT_EQ(master.GetTypeCount(), 0);
  EXPECT_EQ(master.GetBitCount(), 0);
  EXPECT_EQ(master.GetVarBitCount(), 0);
  EXPECT_TRUE(master.GetFileName().isEmpty());

  TDriversInfo reread;
  ASSERT_TRUE(reread.LoadFromFile(file(QStringLiteral("станок.btb"))));
  // One bit came from the source file and one was added while the project was open.
  EXPECT_EQ(reread.GetBitCount(), 2);

  // A new project starts empty and writes an empty table of its own.
  ASSERT_TRUE(master.LoadFromFile(file(QStringLiteral("станок.btb"))));
  TProject fresh;
  // The master was filled again just before, so a count of 0 shows that the constructor emptied
  // it.
  EXPECT_EQ(master.GetBitCount(), 0);
  fresh.SetFileName(file(QStringLiteral("new.qvp")));
  fresh.SetBitTable(QStringLiteral("new.btb"));
  ASSERT_TRUE(fresh.Save());
  TDriversInfo written;
  ASSERT_TRUE(written.LoadFromFile(file(QStringLiteral("new.btb"))));
  EXPECT_EQ(written.GetBitCount(), 0);
  EXPECT_EQ(written.GetVarBitCount(), 0);
}

TEST_F(ProjectWithDriversTable, WithoutATableOfItsOwnTheProjectUsesThePinDriverDialogsMaster)
{
  // With no table set, a project falls back to the MasterInfo of the pin driver dialog.
  SetProjectDriversTable(nullptr);
  TPinDriverDlg dialog;
  // The dialog enters itself in the global PinDriverDlg when it is built, which is how the project
  // finds it.
  ASSERT_EQ(PinDriverDlg, &dialog);
  {
    TDriversInfo source;
    ASSERT_EQ(source.AddType(QStringLiteral("DI"), 1, false), 0);
    ASSERT_TRUE(source.SaveToFile(file(QStringLiteral("t.btb"))));
  }
  ASSERT_TRUE(writeFile(file(QStringLiteral("p.qvp")), "[Project]\r\nBitTable=t.btb\r\n"));
  {
    TProject project;
    project.SetFileName(file(QStringLiteral("p.qvp")));
    ASSERT_TRUE(project.Load());
    EXPECT_EQ(dialog.MasterInfo->GetTypeCount(), 1);
    EXPECT_EQ(project.GetBitTableFile(), file(QStringLiteral("t.btb")));
  }
  // The same rule holds for the fallback: closing the project empties the dialog's master table
  // too.
  EXPECT_EQ(dialog.MasterInfo->GetTypeCount(), 0);
}
