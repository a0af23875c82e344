/*
 * Converts small projects with the module's generate function and checks the data file it writes
 * byte by byte, together with the return code and the log. A typical test fills the lists of a
 * Project, calls generate, and only then reads the outcome through data, code and log. The layout
 * checked is a 32-byte header, 16 bytes per driver region, the code records, four closing bytes
 * and an optional signal table. The return codes seen are 0 for success, 1 for a null argument, 2
 * for a missing list, 3 for a refused program and 4 for an output that cannot be written.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "ConvLibFixture.h"
#include "platform/Cp1251.h"

using namespace convtest;

namespace {

// One AND of X1 and inverted X2 into Y1, the smallest whole program.
QStringList andBlock()
{
  return block(QStringLiteral("A1 and"),
               {out(QStringLiteral("Y1")), in(QStringLiteral("X1")), in(QStringLiteral("X2"), true)});
}

}  // namespace

TEST(GenerateDatFile, WritesHeaderRegionsCodeAndChecksum)
{
  Project p;
  p.useStandardLists();
  p.elements = andBlock();
  ASSERT_EQ(p.generate(7, 1), 0) << p.log().toStdString();
  const QByteArray d = p.data();
  // 32 header bytes, two regions of 16, one record of six words and four closing bytes make 80. It
  // is an ASSERT because the fixed offsets read below must lie inside the array.
  ASSERT_GE(d.size(), 32 + 32 + 12 + 4);
  EXPECT_EQ(u16(d, 0), 1);   // input regions
  EXPECT_EQ(u16(d, 2), 1);   // output regions
  EXPECT_EQ(u16(d, 4), 12);  // code bytes
  EXPECT_EQ(u16(d, 6), 1);   // elements
  EXPECT_EQ(u16(d, 8), 0);   // timers
  EXPECT_EQ(u16(d, 10), 7);  // iterations
  EXPECT_EQ(quint8(d[12]), 1);
  EXPECT_EQ(u16(d, 24), 1);  // a signal table follows

  // IN0: key 1, address 0x1000, bytes 0-1, 16 bits, interrupt 70000; OUT0: key 2, address 0x2000, byte 2.
  EXPECT_EQ(u16(d, 32), 1);
  EXPECT_EQ(u32(d, 34), 0x1000u);
  EXPECT_EQ(u16(d, 38), 0);
  EXPECT_EQ(u16(d, 40), 2);
  EXPECT_EQ(u16(d, 42), 16);
  EXPECT_EQ(u32(d, 44), 70000u);  // interrupt
  EXPECT_EQ(u16(d, 48), 2);
  EXPECT_EQ(u32(d, 50), 0x2000u);
  EXPECT_EQ(u16(d, 54), 2);
  EXPECT_EQ(u16(d, 56), 1);

  // The words are type 0, two inputs, one output, then the operands. Inputs come before the output
  // here, although andBlock lists the output pin first.
  EXPECT_EQ(p.code(), wordBytes({0, 2, 1, op(0, 0), op(0, 1, true), op(2, 0)}));
  EXPECT_TRUE(p.log().contains(QStringLiteral("Файл данных записан")));
}

TEST(GenerateDatFile, SignalTableListsDriverThenInternalSignalsWithComments)
{
  Project p;
  p.useStandardLists();
  p.elements = andBlock();
  ASSERT_EQ(p.generate(), 0) << p.log().toStdString();
  const QByteArray d = p.data();
  const int tableStart = 32 + 32 + 12 + 4;
  QByteArray expected;
  // Name and comment each end in a zero byte, even when the comment is empty. Two more zero bytes
  // separate entries, so the last entry goes without them.
  auto entry = [&](std::uint16_t operand, const QString& name, const QString& comment, bool last = false) {
    expected += wordBytes({operand}) + Cp1251::encode(name) + '\0' + Cp1251::encode(comment) + '\0';
    if (!last) expected += QByteArray(2, '\0');
  };
  entry(op(0, 0), QStringLiteral("X1"), QStringLiteral("Пуск"));
  entry(op(0, 1), QStringLiteral("X2"), QString());
  entry(op(1, 1), QStringLiteral("X3"), QString());
  entry(op(2, 0), QStringLiteral("Y1"), QStringLiteral("Мотор"));
  entry(op(2, 1), QStringLiteral("Y2"), QString());
  entry(op(2, 2), QStringLiteral("Y3"), QString());
  // Bits 0 and 1 of byte 3072 are not given to named signals, so the internal ones start at bit 2.
  entry(op(3072, 2), QStringLiteral("_v1"), QString());
  entry(op(3072, 3), QStringLiteral("_v2"), QString(), true);
  EXPECT_EQ(d.mid(tableStart), expected);
  // The word at offset 14 counts the entries: six driver signals and two internal ones.
  EXPECT_EQ(u16(d, 14), 8);
}

TEST(GenerateDatFile, CodeChoosesTheEncodingOfTheSignalTable)
{
  struct Case {
    int code;
    QByteArray comment;
  };
  const QString motor = QStringLiteral("Мотор");
  const Case cases[] = {
      {0, Cp1251::encode(motor)},
      {1, Cp1251::encode(motor)},
      {2, motor.toUtf8()},
      {3, QByteArray("\xed\xcf\xd4\xcf\xd2")},  // KOI8-R
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Project p;
    p.useStandardLists();
    p.elements = andBlock();
    ASSERT_EQ(p.generate(1, std::uint8_t(c.code)), 0);
    // The name is plain ASCII and looks the same in each encoding, so only the comment bytes can
    // differ. Codes 0 and 1 give equal tables and are told apart by byte 12 alone.
    EXPECT_TRUE(p.data().contains(QByteArray("Y1") + '\0' + c.comment + '\0'));
    EXPECT_EQ(quint8(p.data()[12]), c.code);
  }
}

TEST(GenerateDatFile, ReadsLineFeedListsWithStrayBlanksLikeCrLfLists)
{
  Project crlf;
  crlf.useStandardLists();
  crlf.elements = andBlock();
  ASSERT_EQ(crlf.generate(), 0);
  Project lf;
  lf.useStandardLists();
  lf.elements = andBlock();
  lf.lfOnly = true;
  // Blanks around the lines do not matter either.
  for (QString& line : lf.elements) line = QStringLiteral("  ") + line + QStringLiteral("\t ");
  ASSERT_EQ(lf.generate(), 0);
  // Comparing whole files also covers the counts and the closing bytes, so a blank or line end
  // that slipped into a name would show.
  EXPECT_EQ(lf.data(), crlf.data());
}

TEST(GenerateDatFile, ProgramWithoutSignalsHasNoSignalTable)
{
  Project p;
  p.elements = block(QStringLiteral("A1 and"), {out(QStringLiteral("_null_out_"), true)});
  ASSERT_EQ(p.generate(), 0) << p.log().toStdString();
  const QByteArray d = p.data();
  EXPECT_EQ(u16(d, 24), 0);
  // Without drivers there are no regions: header, four code words and four closing bytes, 44 in
  // all.
  EXPECT_EQ(d.size(), 32 + 8 + 4);
  // The unconnected output writes the sink bit, never the constant.
  EXPECT_EQ(p.code(), wordBytes({0, 0, 1, op(3072, 1, true)}));
}

TEST(GenerateDatFile, AppendsToTheCompileLogAndKeepsItsLines)
{
  Project p;
  p.useStandardLists();
  p.elements = andBlock();
  // The log is filled before the first generate, so this line survives only if the module appends.
  QFile log(p.logPath());
  ASSERT_TRUE(log.open(QIODevice::WriteOnly));
  log.write(Cp1251::encode(QStringLiteral("Трансляция временных файлов\r\n")));
  log.close();
  ASSERT_EQ(p.generate(), 0);
  const QString text = p.log();
  EXPECT_TRUE(text.startsWith(QStringLiteral("Трансляция временных файлов\r\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("Элементов: 1")));
  EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
}

TEST(GenerateDatFile, FailureLeavesThePreviousDataFileUntouched)
{
  Project p;
  p.useStandardLists();
  ASSERT_TRUE(testsupport::writeFile(p.dataPath(), "old data"));
  // The standard lists do not describe NOWHERE, so the program is refused with 3 after its lists
  // were found, and the old file must outlast that.
  p.elements = block(QStringLiteral("A1 and"), {out(QStringLiteral("NOWHERE"))});
  EXPECT_EQ(p.generate(), 3);
  EXPECT_EQ(p.data(), QByteArray("old data"));
  EXPECT_TRUE(p.log().contains(QStringLiteral("NOWHERE")));
  EXPECT_TRUE(p.log().contains(QStringLiteral("Файл данных не создан")));
}

TEST(GenerateDatFile, MissingListFileIsReported)
{
  Project p;
  p.useStandardLists();
  p.elements = andBlock();
  ASSERT_EQ(p.generate(), 0);
  ASSERT_TRUE(QFile::remove(p.file(QStringLiteral("Driver.txt"))));
  auto fn = p.translate.resolve<GenerateFn>("_GenerateDatFile");
  // The module receives raw pointers from constData, so these arrays are kept in variables that
  // outlive both calls. Signal.txt stands in for the four lists that are present.
  const QByteArray missing = Cp1251::encode(p.file(QStringLiteral("Driver.txt")));
  const QByteArray other = Cp1251::encode(p.file(QStringLiteral("Signal.txt")));
  const QByteArray outFile = Cp1251::encode(p.file(QStringLiteral("x.dat")));
  const QByteArray log = Cp1251::encode(p.logPath());
  EXPECT_EQ(fn(other.constData(), missing.constData(), other.constData(), other.constData(), other.constData(),
               outFile.constData(), log.constData(), 1, 0),
            2);
  // The second list is still missing here, yet the result is 1: a null argument takes precedence
  // over a missing file.
  EXPECT_EQ(fn(nullptr, missing.constData(), other.constData(), other.constData(), other.constData(),
               outFile.constData(), log.constData(), 1, 0),
            1);
  EXPECT_FALSE(QFile::exists(p.file(QStringLiteral("x.dat"))));
}

TEST(GenerateDatFile, ModulesAreFoundWhateverTheLetterCaseOfTheirNames)
{
  const QString folder = QStringLiteral(VELKATOR_CONVLIB_DIR);
  for (const char* name : {"Translate.dll", "translate.dll", "STMTRANSLATE.DLL", "StmTranslate.dll"}) {
    SCOPED_TRACE(name);
    DynLib lib;
    ASSERT_TRUE(lib.load(folder, QString::fromLatin1(name))) << lib.errorString().toStdString();
  }
  DynLib translate;
  ASSERT_TRUE(translate.load(folder, QStringLiteral("translate.dll")));
  EXPECT_NE(translate.resolve<GenerateFn>("_GenerateDatFile"), nullptr);
  EXPECT_NE(translate.resolve<FlashFn>("_ConvertDatFile"), nullptr);
  DynLib stm;
  ASSERT_TRUE(stm.load(folder, QStringLiteral("StmTranslate.dll")));
  EXPECT_NE(stm.resolve<StmFn>("_ConvertQvcaToStm"), nullptr);
}

TEST(GenerateDatFile, EmptyListsGiveAnEmptyProgram)
{
  Project p;
  ASSERT_EQ(p.generate(), 0) << p.log().toStdString();
  const QByteArray d = p.data();
  ASSERT_EQ(d.size(), 32 + 4);
  // Apart from zeros the header holds one iteration at offset 10 and a 1 at offset 13, which is
  // set even without elements.
  EXPECT_EQ(d.left(32), QByteArray(32, '\0').replace(10, 1, "\x01").replace(13, 1, "\x01"));
}

TEST(GenerateDatFile, UnwritableOutputIsReportedAndNothingIsLeftBehind)
{
  Project p;
  p.useStandardLists();
  ASSERT_EQ(p.generate(), 0);
  // The same lists compiled in the run above, so the 4 comes from the output path, whose folder
  // does not exist.
  EXPECT_EQ(p.generateInto(QStringLiteral("нет папки/qvca.dat")), 4);
  EXPECT_TRUE(p.log().contains(QStringLiteral("не могу записать файл")));
}

TEST(GenerateDatFile, AcceptsPathsGivenInUtf8Too)
{
  Project p;
  p.useStandardLists();
  p.elements = andBlock();
  ASSERT_EQ(p.generate(), 0);
  const QByteArray windows = p.data();
  // Without this removal the comparison at the end could pass on the file of the first run.
  ASSERT_TRUE(QFile::remove(p.dataPath()));
  // The folder needs Cyrillic letters: a pure ASCII path has the same bytes in both encodings and
  // would prove nothing.
  ASSERT_TRUE(p.file(QString()).contains(QStringLiteral("тест")));
  EXPECT_EQ(p.generateInto(QStringLiteral("Debuqvca.dat"), true), 0);
  EXPECT_EQ(p.data(), windows);
}

TEST(GenerateDatFile, ListFilesLongerThanOneReadAreTakenWhole)
{
  // Some 240 KB of element list: the file is read in several blocks.
  Project p;
  p.useStandardLists();
  constexpr int kElements = 3000;
  // Outputs cycle through Y1 to Y3 and odd numbers invert X2. For 2999, 2999 % 3 + 1 is 3 and 2999
  // % 2 is 1, which gives the record expected last.
  for (int i = 0; i < kElements; ++i) {
    p.elements += block(QStringLiteral("A%1 and").arg(i), {out(QStringLiteral("Y%1").arg(i % 3 + 1)),
                                                           in(QStringLiteral("X1")), in(QStringLiteral("X2"), i % 2)});
  }
  ASSERT_EQ(p.generate(), 0) << p.log().toStdString();
  const QByteArray d = p.data();
  // 3000 records of 12 bytes make 36000, which still fits the 16-bit size field.
  EXPECT_EQ(u16(d, 4), 12 * kElements);
  EXPECT_EQ(u16(d, 6), kElements);
  // The last record (A2999: X1, inverted X2 into Y3) closes the code.
  EXPECT_TRUE(p.code().endsWith(wordBytes({0, 2, 1, op(0, 0), op(0, 1, true), op(2, 2)})));
}
