/*
 * Exercises how TDriversInfo loads, saves and merges its text table file, through files in a
 * temporary folder and byte arrays in memory. Tables are compared as the text Dump makes of them
 * and files as the bytes FileBytes makes, so record order, line ends and encoding all count. Where
 * a message is expected, a ScriptedUi is created before the call and then asked what it recorded.
 * Many tests start from FillSmallTable, whose content can be read in the file expected by
 * NewTableIsWrittenAsVersionFour: types SYS and PARAM, drivers SYS_IN and SYS_OUT, and bits A, B
 * and C on SYS_IN.
 */
#include "drivers/DriversInfo.h"

#include "DriversTestSupport.h"
#include "platform/Cp1251.h"
#include "platform/ScriptedUi.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using driverstest::FillSmallTable;
using driverstest::Settings;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// Text of a table file: '\n' becomes CRLF, the rest Windows-1251.
QByteArray FileBytes(const QString& text)
{
  // Pass text with bare '\n' only: a "\r\n" already in it would come out as "\r\r\n".
  QString crlf = text;
  crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return Cp1251::encode(crlf);
}

// Ends with a newline so that a test can append "Version=..." and stay in the same section. The
// Ident value is matched with case: the "other ident" file further down differs in its first
// letter alone and is refused.
const QString kIdent = QStringLiteral("[Marvesund]\nIdent=Таблица драйверов и битов\n");

// One line per record, its fields joined by blanks (joined, not formatted,
// so that names holding "%1" stay as they are).
QString Dump(const TDriversInfo& t)
{
  // Flags go through the int parameter too, so ReadOnly prints as 0 or 1.
  const auto n = [](int v) { return QString::number(v); };
  QStringList out;
  for (int i = 0; i < t.GetTypeCount(); ++i) {
    // The loop counts positions, while the number printed after the letter is the record's own
    // Index. Two tables with equal names but different numbering therefore compare as different.
    const _drvtype r = t.GetType(i);
    out << QStringList{QStringLiteral("T"), n(r.Index), r.Name, n(r.Number), n(r.ReadOnly)}.join(u' ');
  }
  for (int i = 0; i < t.GetDriverCount(); ++i) {
    const _drv r = t.GetDriver(i);
    // Example: "D 1 SYS_OUT 0 1 512 640 5" is Index 1, type index 0, direction 1, address 512, 640
    // bits, interrupt 5. A type index of -1 means that no type was found.
    out << QStringList{QStringLiteral("D"), n(r.Index),   r.Name,        n(r.TypeIndex),
                       n(r.Direction),      n(r.Address), n(r.BitCount), n(r.Interrupt)}
               .join(u' ');
  }
  for (int i = 0; i < t.GetBitCount(); ++i) {
    const _bit r = t.GetBit(i);
    out << QStringList{QStringLiteral("B"), n(r.Index), r.Name, n(r.DriverIndex), n(r.BitNumber), r.Comment}.join(u' ');
  }
  // No index is printed here. An empty comment still gets its separator, which is why expected
  // lines such as "V V1 " end in a blank.
  for (int i = 0; i < t.GetVarBitCount(); ++i)
    out << QStringList{QStringLiteral("V"), t.GetVarBit(i).Name, t.GetVarBit(i).Comment}.join(u' ');
  return out.join(u'\n');
}

}  // namespace

// The first save clears the flag, so the true seen after AddVarBit comes from that call alone. The
// second save replaces the file of the first, and the reload proves that V1 and its comment
// reached the disk.
TEST(DriversFile, ConnectorAddedAfterASaveIsAnUnsavedChange)
{
  TempDir dir;
  const QString path = dir.file(QStringLiteral("bittblsv.btb"));
  TDriversInfo t;
  t.SetFileName(path);
  FillSmallTable(t);
  ASSERT_TRUE(t.SaveToFile(path));
  ASSERT_FALSE(t.IsModified());
  ASSERT_TRUE(t.AddVarBit(QStringLiteral("V1"), QStringLiteral("связь")));
  EXPECT_TRUE(t.IsModified());
  ASSERT_TRUE(t.SaveToFile(path));
  EXPECT_FALSE(t.IsModified());
  TDriversInfo loaded;
  ASSERT_TRUE(loaded.LoadFromFile(path));
  EXPECT_EQ(Dump(loaded), Dump(t));
}

// The byte comparison pins the order of sections, the blank line between them and decimal numbers.
// A bit's comment is whatever follows the second comma, so "a, b,c" needs no quoting:
// K=SYS_OUT,7,a, b,c still splits into driver, number and comment.
TEST(DriversFile, NewTableIsWrittenAsVersionFour)
{
  TempDir dir;
  const QString path = dir.file(QStringLiteral("bittblsv.btb"));
  TDriversInfo t;
  FillSmallTable(t);
  t.AddBit(QStringLiteral("K"), QStringLiteral("SYS_OUT"), 7, QStringLiteral("a, b,c"));
  t.AddVarBit(QStringLiteral("V1"), QStringLiteral("связь"));
  ASSERT_TRUE(t.SaveToFile(path));
  EXPECT_FALSE(t.IsModified());
  EXPECT_EQ(readFile(path), FileBytes(kIdent + QStringLiteral("Version=4\nRead Driver Type=1\n\n"
                                                               "[Type driver]\nSYS=0,1\nPARAM=6,0\n\n"
                                                               "[Drivers]\nSYS_IN=SYS,0,256,512,0\nSYS_OUT=SYS,1,512,640,5\n\n"
                                                               "[Bits]\nA=SYS_IN,0,первый\nB=SYS_IN,1,второй\n"
                                                               "C=SYS_IN,2,третий\nK=SYS_OUT,7,a, b,c\n\n"
                                                               "[VarBits]\nV1=связь\n")));
}

TEST(DriversFile, SaveThenLoadGivesTheSameTable)
{
  TempDir dir;
  const QString path = dir.file(QStringLiteral("t.btb"));
  TDriversInfo t;
  FillSmallTable(t);
  // No type has this name, so the driver is kept with type index -1. It must come back the same
  // way, neither dropped nor attached to some other type.
  t.AddDriver(QStringLiteral("LOST"), QStringLiteral("no type"), 1, 0, 8, 0);
  // A writer or reader that folded the case of keys would make this record collide with A.
  t.AddBit(QStringLiteral("a"), QStringLiteral("SYS_IN"), 9, QStringLiteral("case variant of A"));
  // Section names in a record's name and comment must stay plain data; a search for "[VarBits]"
  // anywhere in the text would cut [Bits] short here.
  t.AddBit(QStringLiteral("Bits"), QStringLiteral("SYS_IN"), 10, QStringLiteral("[VarBits] as a word, and commas"));
  // Dump compares the comment exactly, so trimming it on either side of the round trip fails the
  // test.
  t.AddBit(QStringLiteral("P"), QStringLiteral("SYS_IN"), 11, QStringLiteral("  padded  "));
  t.AddVarBit(QStringLiteral("V"));
  // Common INI readers strip a pair of quotes around a value. Here they belong to the comment and
  // must survive.
  t.AddVarBit(QStringLiteral("Q"), QStringLiteral("\"quoted\""));
  ASSERT_TRUE(t.SaveToFile(path));

  TDriversInfo back;
  ASSERT_TRUE(back.LoadFromFile(path));
  EXPECT_EQ(Dump(back), Dump(t));
  EXPECT_EQ(back.GetFileName(), path);
  EXPECT_EQ(back.GetDriver(2).TypeIndex, -1);
  // ToBytes gets the file's present bytes and must return them unchanged, so saving a table just
  // loaded alters nothing.
  EXPECT_EQ(back.ToBytes(readFile(path)), readFile(path));
}

// The table never loads this file, so what survives comes from the bytes on disk. [Bits] belongs
// to the table and disappears because the table has no bits; [Other] is kept and ends up ahead of
// the newly written sections. Version rises from 3 to 4, but Read Driver Type stays 0 instead of
// the 1 that a new file gets.
TEST(DriversFile, SaveKeepsOtherSectionsAndTheReadTypeFlag)
{
  TempDir dir;
  const QString path = dir.file(QStringLiteral("t.btb"));
  ASSERT_TRUE(writeFile(path, FileBytes(kIdent + QStringLiteral("Version=3\nRead Driver Type=0\n\n[Bits]\n0=old,0,0,\n\n"
                                                                "[Other]\nkey=value\n"))));
  TDriversInfo t;
  t.AddType(QStringLiteral("SYS"), 0, false);
  ASSERT_TRUE(t.SaveToFile(path));
  EXPECT_EQ(readFile(path), FileBytes(kIdent + QStringLiteral("Version=4\nRead Driver Type=0\n\n[Other]\nkey=value\n\n"
                                                              "[Type driver]\nSYS=0,0\n")));
}

// Incomplete lines are accepted without a message. A type without a readable number takes its
// position as the number: C=x,0 is third and gets 2. A=7 has no comma, so the 7 is not taken as
// its number and A gets 0. An address may be hexadecimal, 0x10 giving 16, and the missing numbers
// of driver E become 0.
TEST(DriversFile, VersionFourReaderTakesDefaults)
{
  ScriptedUi ui;
  TDriversInfo t;
  ASSERT_TRUE(t.LoadFromBytes(FileBytes(kIdent + QStringLiteral("Version=4\n[Type driver]\nA=7\nB=3,1\nC=x,0\n"
                                                                "[Drivers]\nD=B,1,0x10,8,2\nE=none\n"
                                                                "[Bits]\n\nb1=D,3\nb2=E\nb3=D,x,c,d\n")),
                              QStringLiteral("mem")));
  // In a bit line that is short of commas the last piece goes to the comment. b1=D,3 gives driver
  // 0, number 0 and comment "3"; b2=E gives no driver and comment "E", although a driver E exists.
  // In b3 the unreadable number becomes 0 and "c,d" stays whole.
  EXPECT_EQ(Dump(t), QStringLiteral("T 0 A 0 0\nT 1 B 3 1\nT 2 C 2 0\n"
                                    "D 0 D 1 1 16 8 2\nD 1 E -1 0 0 0 0\n"
                                    "B 0 b1 0 0 3\nB 1 b2 -1 0 E\nB 2 b3 0 0 c,d"));
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_FALSE(t.IsModified());
}

// In version 3 the key is an index and the name comes first in the value. References follow those
// keys, which may have gaps, and must be turned into positions: bit x names driver 9, the second
// driver line, so it gets 1. Bit z names driver 42, which no line defines, and gets -1. A VarBits
// entry with an empty name is skipped.
TEST(DriversFile, VersionThreeIsReadWithItsIndexesMappedToPositions)
{
  TDriversInfo t;
  ASSERT_TRUE(t.LoadFromBytes(FileBytes(kIdent + QStringLiteral("Version=3\n[Type driver]\n5=SYS,0,1\n7=PARAM\n"
                                                                "[Drivers]\n3=SYS_IN,5,0,256,16,0\n9=P,7,0,0,8,1\n"
                                                                "[Bits]\n0=x,9,4,a,b\n1=y,3,0,\n2=z,42,1,c\n"
                                                                "[VarBits]\n0=V1\n1=\n2=V2\n")),
                              QStringLiteral("old.btb")));
  EXPECT_EQ(Dump(t), QStringLiteral("T 0 SYS 0 1\nT 1 PARAM 1 0\n"
                                    "D 0 SYS_IN 0 0 256 16 0\nD 1 P 1 0 0 8 1\n"
                                    "B 0 x 1 4 a,b\nB 1 y 0 0 \nB 2 z -1 1 c\n"
                                    "V V1 \nV V2 "));
  QString driver;
  int number = 0;
  QString comment;
  // Looking up the name proves that the mapped index is usable afterwards: key 9 has to lead to P.
  t.FindBit(QStringLiteral("x"), driver, number, comment);
  EXPECT_EQ(driver, QStringLiteral("P"));
}

// A refused load is all or nothing: one error message, with the records and the file name left as
// they were.
TEST(DriversFile, RefusedFilesLeaveTheTableAndItsNameAlone)
{
  TempDir dir;
  struct Case {
    const char* what;
    QByteArray bytes;
    QString message;
  };
  // The identity failure wins over the version failure: the garbage has neither, yet is reported
  // as not being a table file. A missing Version gives the same message as a version that is too
  // new. The garbage needs its explicit length because it starts with a zero byte, where a
  // constructor without a length would stop.
  const Case cases[] = {
      {"version 5", FileBytes(kIdent + QStringLiteral("Version=5\n[Bits]\nq=SYS_IN,1,\n")),
       QStringLiteral("Другая версия файла таблицы драйверов")},
      {"no version", FileBytes(kIdent), QStringLiteral("Другая версия файла таблицы драйверов")},
      {"other ident", FileBytes(QStringLiteral("[Marvesund]\nIdent=таблица драйверов и битов\nVersion=4\n")),
       QStringLiteral("Это не файл таблицы драйверов")},
      {"binary garbage", QByteArray("\x00\x01[\xff]=\n\n=", 10), QStringLiteral("Это не файл таблицы драйверов")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedUi ui;
    const QString path = dir.file(QStringLiteral("bad.btb"));
    ASSERT_TRUE(writeFile(path, c.bytes));
    TDriversInfo t;
    FillSmallTable(t);
    t.SetFileName(QStringLiteral("good.btb"));
    const QString before = Dump(t);
    EXPECT_FALSE(t.LoadFromFile(path));
    EXPECT_EQ(ui.texts(), QStringList{c.message});
    EXPECT_EQ(ui.messages[0].type, Ui::MsgType::Error);
    EXPECT_EQ(ui.messages[0].buttons, Ui::Yes);
    EXPECT_EQ(Dump(t), before);
    EXPECT_EQ(t.GetFileName(), QStringLiteral("good.btb"));
  }
  // A missing file has a message of its own here. ImportFromFile reports the same situation as a
  // file that is not a driver table.
  ScriptedUi ui;
  TDriversInfo t;
  EXPECT_FALSE(t.LoadFromFile(dir.file(QStringLiteral("missing.btb"))));
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Нет файла таблицы драйверов")});
  EXPECT_TRUE(t.GetFileName().isEmpty());
}

TEST(DriversFile, FileLargerThanTheTableIsRefusedWhole)
{
  QString text = kIdent + QStringLiteral("Version=4\n[Type driver]\nSYS=0,0\n[Bits]\n");
  // The <= is deliberate: b0 to b2000 make 2001 bits, one above the limit of 2000. Their driver D
  // is not defined, but that alone would not refuse a file, so the count is what is tested. Unlike
  // a merge, a load takes no part of what would fit.
  for (int i = 0; i <= TDriversInfo::MaxBits; ++i)
    text += QStringLiteral("b%1=D,%1,\n").arg(i);
  ScriptedUi ui;
  TDriversInfo t;
  FillSmallTable(t);
  const QString before = Dump(t);
  EXPECT_FALSE(t.LoadFromBytes(FileBytes(text), QStringLiteral("big.btb")));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.lastText().startsWith(QStringLiteral("Больше нельзя вставить!")));
  EXPECT_TRUE(ui.lastText().contains(QStringLiteral("2001")));
  EXPECT_EQ(Dump(t), before);
}

// Existing records win and clashes are silent: SYS, SYS_IN and A keep their old values. D3 has an
// empty type name and M an empty driver name, which the add operations refuse, and FLAG adds
// nothing either. NEW, D2 and N go in, and their links are resolved against the merged table, so
// D2 gets type index 2 and N driver index 2.
TEST(DriversFile, MergeAddsFlaggedSectionsThroughTheAddOperations)
{
  TempDir dir;
  const QString path = dir.file(QStringLiteral("m.btb"));
  ASSERT_TRUE(writeFile(path, FileBytes(kIdent + QStringLiteral("Version=4\n[Type driver]\nSYS=0,1\nNEW=9,0\nFLAG=1\n"
                                                                "[Drivers]\nSYS_IN=SYS,0,0,8,0\nD2=NEW,1,4,8,0\nD3=,0,0,0,0\n"
                                                                "[Bits]\nA=SYS_IN,5,dup\nN=D2,1,new\nM=,0,x\n"
                                                                "[VarBits]\nV=c\n"))));
  ScriptedUi ui;
  TDriversInfo t;
  FillSmallTable(t);
  t.SetFileName(QStringLiteral("own.btb"));
  // Cleared so that the true checked after the import can come only from the merge.
  t.SetModified(false);
  ASSERT_TRUE(t.ImportFromFile(path, true, true, true, false));
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(Dump(t), QStringLiteral("T 0 SYS 0 1\nT 1 PARAM 6 0\nT 2 NEW 9 0\n"
                                    "D 0 SYS_IN 0 0 256 512 0\nD 1 SYS_OUT 0 1 512 640 5\nD 2 D2 2 1 4 8 0\n"
                                    "B 0 A 0 0 первый\nB 1 B 0 1 второй\nB 2 C 0 2 третий\nB 3 N 2 1 new"));
  EXPECT_EQ(t.GetFileName(), QStringLiteral("own.btb"));
  EXPECT_TRUE(t.IsModified());
  // The last flag alone selects the VarBits. They were left out by the first import, so the count
  // goes from 0 to 1.
  ASSERT_TRUE(t.ImportFromFile(path, false, false, false, true));
  EXPECT_EQ(t.GetVarBitCount(), 1);
}

// Version 3 indexes are turned into names through the file's own lines, then resolved in the
// target table. ORPHAN names type 8, which the file lacks, so its type name is empty and it is not
// added. Bit s2 still finds the name ORPHAN under key 2, so it is added, but with driver index -1
// because the table has no such driver.
TEST(DriversFile, VersionThreeMergeLooksNamesUpInTheFile)
{
  TempDir dir;
  const QString path = dir.file(QStringLiteral("m3.btb"));
  ASSERT_TRUE(writeFile(path, FileBytes(kIdent + QStringLiteral("Version=3\n[Type driver]\n4=IO,3,0\n"
                                                                "[Drivers]\n1=DIN,4,0,0,8,0\n2=ORPHAN,8,0,0,8,0\n"
                                                                "[Bits]\n0=s1,1,2,c\n1=s2,2,0,\n"
                                                                "[VarBits]\n0=V\n1=\n"))));
  TDriversInfo t;
  ASSERT_TRUE(t.ImportFromFile(path, true, true, true, true));
  EXPECT_EQ(Dump(t), QStringLiteral("T 0 IO 3 0\nD 0 DIN 0 0 0 8 0\nB 0 s1 0 2 c\nB 1 s2 -1 0 \nV V "));
}

TEST(DriversFile, MergeStopsAtTheCapacityAndSaysSo)
{
  QString text = kIdent + QStringLiteral("Version=4\n[Bits]\n");
  for (int i = 0; i < 10; ++i)
    text += QStringLiteral("m%1=SYS_IN,%1,\n").arg(i);
  TempDir dir;
  const QString path = dir.file(QStringLiteral("m.btb"));
  ASSERT_TRUE(writeFile(path, FileBytes(text)));
  ScriptedUi ui;
  TDriversInfo t;
  FillSmallTable(t);
  // Leaves room for exactly four bits: 1996 are present and the file brings ten, so six remain
  // outside. The numbers run far past the 640 bits of SYS_OUT, which works only while the strict
  // setting is off.
  for (int i = t.GetBitCount(); i < TDriversInfo::MaxBits - 4; ++i)
    ASSERT_EQ(t.AddBit(QStringLiteral("x%1").arg(i), QStringLiteral("SYS_OUT"), i, QString()), 0);
  // False does not mean unchanged here: the four bits that fit stay in the table.
  EXPECT_FALSE(t.ImportFromFile(path, false, false, true, false));
  EXPECT_EQ(t.GetBitCount(), TDriversInfo::MaxBits);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.lastText().endsWith(QStringLiteral("Не поместились в таблицу записей: 6")));
}

TEST(DriversFile, MergeOfAForeignFileChangesNothing)
{
  TempDir dir;
  ScriptedUi ui;
  TDriversInfo t;
  FillSmallTable(t);
  const QString before = Dump(t);
  EXPECT_FALSE(t.ImportFromFile(dir.file(QStringLiteral("missing.btb")), true, true, true, true));
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Это не файл таблицы драйверов")});
  EXPECT_EQ(Dump(t), before);
}

// SaveToFile looks at what already stands at the path and refuses anything that is not a driver
// table, leaving its bytes untouched and the table still marked as modified.
TEST(DriversFile, SaveNeverWritesOverAForeignFile)
{
  TempDir dir;
  const QString path = dir.file(QStringLiteral("notes.btb"));
  const QByteArray foreign = "[Settings]\r\nuser=me\r\n";
  ASSERT_TRUE(writeFile(path, foreign));
  ScriptedUi ui;
  TDriversInfo t;
  FillSmallTable(t);
  EXPECT_FALSE(t.SaveToFile(path));
  EXPECT_TRUE(t.IsModified());
  EXPECT_EQ(readFile(path), foreign);
  EXPECT_TRUE(ui.lastText().startsWith(QStringLiteral("Это не файл таблицы драйверов")));
}

TEST(DriversFile, FailedSaveKeepsTheModifiedFlagAndTheOldFile)
{
  TempDir dir;
  ScriptedUi ui;
  TDriversInfo t;
  FillSmallTable(t);
  // A folder stands where the file should go: the rename cannot happen.
  const QString path = dir.file(QStringLiteral("folder.btb"));
  ASSERT_TRUE(QDir().mkpath(path));
  // The flag may be cleared only once the file is in place; otherwise unsaved records would count
  // as saved.
  EXPECT_FALSE(t.SaveToFile(path));
  EXPECT_TRUE(t.IsModified());
  EXPECT_EQ(ui.messages.size(), 1u);
}

// Written as a line, a=b=SYS_IN,20, would read back as a record named "a". The save leaves that
// record out, names it in the message and returns false, yet the file is written with the other
// three bits. False therefore does not prove that the disk is unchanged.
TEST(DriversFile, RecordsThatCannotBeKeysAreReportedNotDropped)
{
  TempDir dir;
  const QString path = dir.file(QStringLiteral("t.btb"));
  ScriptedUi ui;
  TDriversInfo t;
  FillSmallTable(t);
  t.AddBit(QStringLiteral("a=b"), QStringLiteral("SYS_IN"), 20, QString());
  EXPECT_FALSE(t.SaveToFile(path));
  EXPECT_TRUE(t.IsModified());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.lastText().endsWith(QStringLiteral("a=b")));
  TDriversInfo back;
  ASSERT_TRUE(back.LoadFromFile(path));
  EXPECT_EQ(back.GetBitCount(), 3);
}

TEST(DriversFile, TableWithoutVarBitsWritesNoVarBitsSection)
{
  TempDir dir;
  const QString path = dir.file(QStringLiteral("t.btb"));
  TDriversInfo t;
  FillSmallTable(t);
  ASSERT_TRUE(t.SaveToFile(path));
  EXPECT_FALSE(Cp1251::decode(readFile(path)).contains(QStringLiteral("[VarBits]")));
  TDriversInfo back;
  // Put there to show that loading a file without the section empties the list instead of keeping
  // old entries.
  back.AddVarBit(QStringLiteral("old"));
  ASSERT_TRUE(back.LoadFromFile(path));
  EXPECT_EQ(back.GetVarBitCount(), 0);
}

TEST(DriversFile, TypeOrDriverNamesHoldingACommaRefuseTheFileWholeOnLoadAndMerge)
{
  struct Case {
    const char* what;
    QString sections;
    QString record;
  };
  // Fields are split at commas, so such a name cannot be told from two fields: q=D,1,0,c would
  // read as driver D, number 1 and comment "0,c". The file is refused at the defining record, and
  // the message names its section and key.
  const Case cases[] = {
      {"type", QStringLiteral("[Type driver]\nA,B=5,0\n[Drivers]\nD=A,B,0,0,8,0\n"),
       QStringLiteral("[Type driver], запись \"A,B\"")},
      {"driver", QStringLiteral("[Type driver]\nT=5,0\n[Drivers]\nD,1=T,0,0,8,0\n[Bits]\nq=D,1,0,c\n"),
       QStringLiteral("[Drivers], запись \"D,1\"")},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = dir.file(QStringLiteral("запятая.btb"));
    ASSERT_TRUE(writeFile(path, FileBytes(kIdent + QStringLiteral("Version=4\n") + c.sections)));
    ScriptedUi ui;
    TDriversInfo t;
    FillSmallTable(t);
    t.SetFileName(QStringLiteral("good.btb"));
    t.SetModified(false);
    const QString before = Dump(t);
    EXPECT_FALSE(t.LoadFromFile(path));
    // The refused load left the table as it was, so the merge meets the same starting state and
    // the comparison below covers both calls.
    EXPECT_FALSE(t.ImportFromFile(path, true, true, true, true));
    ASSERT_EQ(ui.messages.size(), 2u);
    for (const ScriptedUi::Message& m : ui.messages) {
      const QString headline =
          QStringLiteral("Файл таблицы драйверов не прочитан: имя типа или драйвера содержит запятую.\n");
      EXPECT_TRUE(m.text.startsWith(headline + path))
          << m.text.toStdString();
      EXPECT_TRUE(m.text.endsWith(c.record)) << m.text.toStdString();
      EXPECT_EQ(m.type, Ui::MsgType::Error);
    }
    EXPECT_EQ(Dump(t), before);
    EXPECT_EQ(t.GetFileName(), QStringLiteral("good.btb"));
    EXPECT_FALSE(t.IsModified());
  }
}

// Chained arg() calls would replace markers inside a name already inserted: "%1=%2" filled with
// "D%2" becomes "D%2=%2", and the next call fills both places.
TEST(DriversFile, NamesWithPercentSignsSurviveASaveAndALoad)
{
  TempDir dir;
  const QString path = dir.file(QStringLiteral("t.btb"));
  TDriversInfo t;
  ASSERT_EQ(t.AddType(QStringLiteral("T%1"), 7, false), 0);
  ASSERT_EQ(t.AddDriver(QStringLiteral("D%2"), QStringLiteral("T%1"), 1, 16, 8, 3), 0);
  ASSERT_EQ(t.AddBit(QStringLiteral("B%1"), QStringLiteral("D%2"), 2, QStringLiteral("%1, %2")), 0);
  ASSERT_TRUE(t.SaveToFile(path));
  TDriversInfo back;
  ASSERT_TRUE(back.LoadFromFile(path));
  EXPECT_EQ(Dump(back), Dump(t));
  EXPECT_EQ(Dump(back), QStringLiteral("T 0 T%1 7 0\nD 0 D%2 0 1 16 8 3\nB 0 B%1 0 2 %1, %2"));
}

TEST(DriversFile, RecordsNamingACommaNameAreReportedNotWrittenSplit)
{
  // The dialogs and the reader refuse such names; a table that holds one all
  // the same never writes a line that reads back as another record.
  TempDir dir;
  const QString path = dir.file(QStringLiteral("t.btb"));
  ScriptedUi ui;
  TDriversInfo t;
  FillSmallTable(t);
  // AddType itself accepts the comma, which is how a table can come to hold such a name.
  ASSERT_EQ(t.AddType(QStringLiteral("X,Y"), 9, false), 0);
  ASSERT_EQ(t.AddDriver(QStringLiteral("ON_XY"), QStringLiteral("X,Y"), 0, 0, 8, 0), 0);
  ASSERT_EQ(t.AddDriver(QStringLiteral("D,2"), QStringLiteral("SYS"), 0, 0, 8, 0), 0);
  ASSERT_EQ(t.AddBit(QStringLiteral("ON_D2"), QStringLiteral("D,2"), 0, QString()), 0);
  EXPECT_FALSE(t.SaveToFile(path));
  EXPECT_TRUE(t.IsModified());
  ASSERT_EQ(ui.messages.size(), 1u);
  // Records that merely refer to such a name are held back too: ON_XY=X,Y,0,0,8,0 would read as
  // type X with direction Y. The list follows the file's order of types, drivers and bits.
  EXPECT_TRUE(ui.lastText().endsWith(QStringLiteral("X,Y\nON_XY\nD,2\nON_D2"))) << ui.lastText().toStdString();
  TDriversInfo back;
  ASSERT_TRUE(back.LoadFromFile(path));
  TDriversInfo expected;
  FillSmallTable(expected);
  EXPECT_EQ(Dump(back), Dump(expected));
}
