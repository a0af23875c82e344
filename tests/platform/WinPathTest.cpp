/*
 * Exercises path helpers that accept both backslash and slash: splitting and joining names,
 * finding files whose letter case differs, and turning a stored name into a single file name. The
 * first and last tests work on strings alone, while the middle one builds a real folder and file
 * in a temporary directory.
 */
#include "platform/WinPath.h"
#include "support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(WinPath, SplitsAndJoinsBothSeparators)
{
  EXPECT_EQ(WinPath::fileName(QStringLiteral("C:\\Проект\\a.qvs")), QStringLiteral("a.qvs"));
  EXPECT_EQ(WinPath::fileName(QStringLiteral("/p/b/c.qvs")), QStringLiteral("c.qvs"));
  EXPECT_EQ(WinPath::folderOf(QStringLiteral("C:\\P\\a.qvs")), QStringLiteral("C:\\P\\"));
  // A bare name has no separator, so its folder is empty.
  EXPECT_EQ(WinPath::folderOf(QStringLiteral("a.qvs")), QString());
  EXPECT_EQ(WinPath::join(QStringLiteral("C:\\P\\"), QStringLiteral("a")), QStringLiteral("C:\\P\\a"));
  // The missing separator is added in the style the folder already uses.
  EXPECT_EQ(WinPath::join(QStringLiteral("/p"), QStringLiteral("a")), QStringLiteral("/p/a"));
  EXPECT_EQ(WinPath::insertPrefix(QStringLiteral("C:\\P\\qvca.dat"), QStringLiteral("Debu")),
            QStringLiteral("C:\\P\\Debuqvca.dat"));
  EXPECT_EQ(WinPath::insertPrefix(QStringLiteral("qvca.dat"), QStringLiteral("Debu")), QStringLiteral("Debuqvca.dat"));
  EXPECT_EQ(WinPath::replaceTail(QStringLiteral("a.qvs"), 3, QStringLiteral("qvt")), QStringLiteral("a.qvt"));
}

TEST(WinPath, ResolvesNamesWhoseLetterCaseDiffers)
{
  testsupport::TempDir dir;
  QDir(dir.path()).mkdir(QStringLiteral("Схемы"));
  ASSERT_TRUE(testsupport::writeFile(dir.file(QStringLiteral("Схемы/Main.QVS")), "x"));
  EXPECT_EQ(WinPath::resolveExisting(dir.path() + QStringLiteral("\\схемы\\main.qvs")),
            dir.file(QStringLiteral("Схемы/Main.QVS")));
  // No such file exists here, so the result can't depend on finding it.
  EXPECT_EQ(WinPath::absoluteIn(dir.path(), QStringLiteral("x\\y.txt")), dir.path() + QStringLiteral("/x/y.txt"));
  // The name of the file a name reads: the file's own where the letter case
  // differs; the name as given where it is the file's, or names none.
  EXPECT_EQ(WinPath::nameOfFileRead(dir.path() + QStringLiteral("\\схемы\\main.qvs")),
            dir.file(QStringLiteral("Схемы/Main.QVS")));
  // The first name matches the file exactly and keeps its backslashes; the second names no file.
  for (const QString& given : {dir.path() + QStringLiteral("\\Схемы\\Main.QVS"), QStringLiteral("C:\\P\\new.qvs")})
    EXPECT_EQ(WinPath::nameOfFileRead(given), given);
}

TEST(WinPath, MakesAStoredNameOneFileName)
{
  // Separators and line breaks become one underscore each, so "..\..\x" gives ".._.._x". The empty
  // name and the one- and two-dot names become "_", while three dots pass.
  const struct {
    const char* given;
    const char* safe;
  } cases[] = {
      {"Станок 1", "Станок 1"}, {"-x", "-x"},       {"*.qvs", "*.qvs"}, {"a/b", "a_b"},
      {"..\\..\\x", ".._.._x"}, {"../x", ".._x"}, {"..", "_"},          {".", "_"},
      {"", "_"},                {"a\nb", "a_b"},    {"...", "..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(WinPath::safeFileName(QString::fromUtf8(c.given)), QString::fromUtf8(c.safe));
  }
}
