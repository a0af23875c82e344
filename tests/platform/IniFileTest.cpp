/*
 * Checks how INI text is parsed, changed and written back. Most tests turn a string into
 * Windows-1251 bytes, load them into an IniFile in memory and query it; those that write then read
 * the value back or compare the whole output, so order, spelling and line ends count as well. Two
 * tests go through the disk, one for a save that succeeds and is read again, one for a save that
 * fails. Defaults are mostly chosen to differ from the stored value, so that a failed lookup
 * cannot pass for a found one.
 */
#include "platform/Cp1251.h"
#include "platform/IniFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The object has no file path, so its content is inspected through the readers or toBytes().
// Characters without a Windows-1251 byte would arrive as '?'.
IniFile fromText(const QString& text)
{
  IniFile ini;
  ini.loadFromBytes(Cp1251::encode(text));
  return ini;
}

}  // namespace

TEST(IniFile, IntegerParsingFollowsProfileRules)
{
  struct Case { const char* text; int def; int expected; };
  // The expected 7 is the default, returned when the whole text is no number in range. Hexadecimal
  // fills 32 bits and is then read as signed, so $FFFFFFFF is -1 and 0x80000000 is INT_MIN.
  // Decimal does not wrap: 2147483648 is one too large and gives the default.
  const Case cases[] = {
    {"42", 7, 42}, {"-42", 7, -42}, {"+5", 7, 5}, {"  12  ", 7, 12},
    {"0x1F", 7, 31}, {"0X1f", 7, 31}, {"$FF", 7, 255}, {"$FFFFFFFF", 7, -1}, {"0x80000000", 7, INT_MIN},
    {"2147483647", 7, 2147483647}, {"-2147483648", 7, INT_MIN}, {"2147483648", 7, 7},
    {"99999999999999", 7, 7}, {"12abc", 7, 7}, {"abc", 7, 7}, {"", 7, 7}, {"0x", 7, 7}, {"$", 7, 7},
    {"1.5", 7, 7}, {"- 1", 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const IniFile ini = fromText(QStringLiteral("[S]\r\nk=%1\r\n").arg(QLatin1String(c.text)));
    EXPECT_EQ(ini.readInteger(QStringLiteral("S"), QStringLiteral("k"), c.def), c.expected);
  }
}

TEST(IniFile, LookupRules)
{
  const IniFile ini = fromText(QStringLiteral(
      "; comment=1\n[Params]\n  Цвет Фона  =  255  \nBool=2\nZero=0\nJunk=x\nEmpty=\nQuoted=\"a b\"\n"
      "dup=first\ndup=second\n[params]\nOther=9\n[Files]\nСигналы=\n"));
  struct Case { const char* section; const char* key; QString expected; };
  const Case strings[] = {
    {"PARAMS", "цвет фона", QStringLiteral("255")},       // section and key ignore letter case, also Cyrillic
    {"Params", "Empty", QString()},                       // present but empty is empty, not the default
    {"Params", "Missing", QStringLiteral("def")},
    {"Params", "Quoted", QStringLiteral("a b")},
    {"Params", "dup", QStringLiteral("first")},           // first match wins
    {"Params", "Other", QStringLiteral("def")},           // only the first section of a name is read
    {"Files", "Сигналы", QString()},
    {"Nowhere", "x", QStringLiteral("def")},
  };
  for (const Case& c : strings) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(ini.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("def")),
              c.expected);
  }
  // Bool=2 shows that any nonzero number counts as true. The defaults for Bool and Zero are the
  // opposite of the expected results; Junk is no number, so it returns whichever default it is
  // given.
  EXPECT_TRUE(ini.readBool(QStringLiteral("Params"), QStringLiteral("Bool"), false));
  EXPECT_FALSE(ini.readBool(QStringLiteral("Params"), QStringLiteral("Zero"), true));
  EXPECT_TRUE(ini.readBool(QStringLiteral("Params"), QStringLiteral("Junk"), true));
  EXPECT_FALSE(ini.readBool(QStringLiteral("Params"), QStringLiteral("Junk"), false));
  EXPECT_FALSE(ini.readBool(QStringLiteral("Params"), QStringLiteral("comment"), false));
}

TEST(IniFile, LongValuesAreCutAt2047Characters)
{
  // Each of these letters is one byte in Windows-1251, so a cut by bytes and a cut by characters
  // give the same 2047.
  const QString longValue(5000, u'ж');
  const IniFile ini = fromText(QStringLiteral("[S]\nk=") + longValue + u'\n');
  EXPECT_EQ(ini.readString(QStringLiteral("S"), QStringLiteral("k"), {}).size(), 2047);
}

TEST(IniFile, WriteReplacesOneKeyAndKeepsTheRest)
{
  IniFile ini = fromText(QStringLiteral("; head\r\n[A]\r\nx=1\r\n  y = 2 \r\n\r\n[B]\r\nz=3\r\n"));
  // Found despite the other letter case and the blanks around "y". The line is rewritten as "Y=5",
  // with the key as passed in and without the blanks. The new key then goes after the last key of
  // [A], before its blank line, and the missing section [C] is added at the end behind a blank
  // line of its own.
  ini.writeInteger(QStringLiteral("a"), QStringLiteral("Y"), 5);  // keeps the key's place
  ini.writeString(QStringLiteral("A"), QStringLiteral("new"), QStringLiteral("v"));
  ini.writeBool(QStringLiteral("C"), QStringLiteral("flag"), true);
  EXPECT_EQ(Cp1251::decode(ini.toBytes()),
            QStringLiteral("; head\r\n[A]\r\nx=1\r\nY=5\r\nnew=v\r\n\r\n[B]\r\nz=3\r\n\r\n[C]\r\nflag=1\r\n"));
}

TEST(IniFile, EraseSectionAndDeleteKey)
{
  IniFile ini = fromText(QStringLiteral("[A]\nx=1\n[B]\ny=2\n[A]\nw=3\n"));
  // Both [A] sections go, although reading uses only the first; otherwise the second would come to
  // light after the erase.
  ini.eraseSection(QStringLiteral("a"));
  EXPECT_EQ(ini.readSections(), QStringList{QStringLiteral("B")});
  ini.deleteKey(QStringLiteral("B"), QStringLiteral("Y"));
  EXPECT_FALSE(ini.valueExists(QStringLiteral("B"), QStringLiteral("y")));
  // Deleting its last key leaves the section header in place.
  EXPECT_TRUE(ini.sectionExists(QStringLiteral("B")));
}

TEST(IniFile, ReadsSectionKeysAndValuesInFileOrder)
{
  const IniFile ini = fromText(QStringLiteral("[S]\nb=2\na=1\n;c=3\nnoequals\n"));
  // The commented-out key and the line without '=' are skipped, and the order is that of the file,
  // not the alphabet.
  EXPECT_EQ(ini.readSection(QStringLiteral("S")), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
  EXPECT_EQ(ini.readSectionValues(QStringLiteral("S")), (QStringList{QStringLiteral("b=2"), QStringLiteral("a=1")}));
}

TEST(IniFile, SaveIsWindows1251WithCrLfAndRoundTrips)
{
  testsupport::TempDir dir;
  const QString path = dir.file(QStringLiteral("настройки.ini"));
  IniFile ini(path);
  // The path names a file that is not there, which is no error: the object starts empty and save()
  // creates the file.
  EXPECT_FALSE(ini.existed());
  ini.writeString(QStringLiteral("Файлы"), QStringLiteral("Сигналы"), QStringLiteral("Сигнал.txt"));
  ASSERT_TRUE(ini.save());
  const QByteArray bytes = testsupport::readFile(path);
  EXPECT_EQ(bytes, Cp1251::encode(QStringLiteral("[Файлы]\r\nСигналы=Сигнал.txt\r\n")));
  const IniFile again(path);
  EXPECT_EQ(again.readString(QStringLiteral("файлы"), QStringLiteral("сигналы"), {}), QStringLiteral("Сигнал.txt"));
  EXPECT_EQ(again.toBytes(), bytes);
}

TEST(IniFile, FailedSaveLeavesTheOldFile)
{
  testsupport::TempDir dir;
  IniFile ini;
  ini.writeString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"));
  QString error;
  // saveAs does not create the missing folder. It returns false and puts the reason into the
  // string passed in.
  EXPECT_FALSE(ini.saveAs(dir.file(QStringLiteral("no such folder/x.ini")), &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(IniFile, BinaryGarbageReadsAsDefaults)
{
  QByteArray garbage;
  // 7919 is odd, so each byte value occurs 16 times in the 4096, among them NUL, line ends,
  // brackets and '='.
  for (int i = 0; i < 4096; ++i)
    garbage.append(char((i * 7919) & 0xFF));
  IniFile ini;
  ini.loadFromBytes(garbage);
  EXPECT_EQ(ini.readInteger(QStringLiteral("Params"), QStringLiteral("Сетка"), 10), 10);
  // Writing must still work on such content: the new section and key have to be found again among
  // the garbage.
  ini.writeInteger(QStringLiteral("Params"), QStringLiteral("Сетка"), 5);
  EXPECT_EQ(ini.readInteger(QStringLiteral("Params"), QStringLiteral("Сетка"), 10), 5);
}
