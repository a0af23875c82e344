#include "translator/LogFile.h"

#include "support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(LogFile, StartsEmptyInTheCurrentFolder)
{
  TLogFile log;
  EXPECT_TRUE(log.Log.isEmpty());
  EXPECT_EQ(log.ErrorCount, 0);
  EXPECT_FALSE(log.Warnings);
  EXPECT_FALSE(log.BoolList);
  EXPECT_FALSE(log.SchemeElementList);
  EXPECT_TRUE(log.WorkDir.startsWith(QDir::currentPath()));
  EXPECT_EQ(log.WorkDir.size(), QDir::currentPath().size() + 1);
}

TEST(LogFile, WorkDirGetsOneTrailingSeparator)
{
  const struct {
    QString in, out;
  } cases[] = {
      {QStringLiteral("C:\\work"), QStringLiteral("C:\\work\\")},
      {QStringLiteral("C:\\work\\"), QStringLiteral("C:\\work\\")},
      {QString(), QString()},
      {QStringLiteral("/tmp/проект"), QStringLiteral("/tmp/проект/")},
      {QStringLiteral("/tmp/проект/"), QStringLiteral("/tmp/проект/")},
  };
  TLogFile log;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in.toStdString());
    log.SetWorkDir(c.in);
    EXPECT_EQ(log.WorkDir, c.out);
  }
}

TEST(LogFile, AddErrorCountsAndAddLineDoesNot)
{
  TLogFile log;
  log.AddError(QStringLiteral("Элемент A1не имеет типа."));
  EXPECT_EQ(log.Log.size(), 1);
  EXPECT_EQ(log.ErrorCount, 1);
  log.AddLine(QStringLiteral("строка"));
  EXPECT_EQ(log.Log.size(), 2);
  EXPECT_EQ(log.ErrorCount, 1);
}

TEST(LogFile, LogGoesThroughItsFileInWindows1251)
{
  testsupport::TempDir dir;
  const QString path = dir.file(QStringLiteral("err.log"));
  TLogFile log;
  log.AddLine(QStringLiteral("Velkator version: 3"));
  log.AddLine(QStringLiteral("------------------------------------------------\r\n"));
  log.AddError(QStringLiteral("Ошибка"));
  ASSERT_TRUE(log.SaveLog(path));
  const QByteArray bytes = testsupport::readFile(path);
  EXPECT_EQ(bytes, QByteArray("Velkator version: 3\r\n"
                              "------------------------------------------------\r\n\r\n"
                              "\xCE\xF8\xE8\xE1\xEA\xE0\r\n"));

  // The conversion library appends its own lines to the file.
  ASSERT_TRUE(testsupport::writeFile(path, bytes + "library line\nlast"));
  ASSERT_TRUE(log.LoadLog(path));
  EXPECT_EQ(log.Log, QStringList({QStringLiteral("Velkator version: 3"),
                                  QStringLiteral("------------------------------------------------"),
                                  QString(), QStringLiteral("Ошибка"), QStringLiteral("library line"),
                                  QStringLiteral("last")}));
  EXPECT_FALSE(log.LoadLog(dir.file(QStringLiteral("missing.log"))));
  EXPECT_EQ(log.Log.size(), 6);
}

TEST(LogFile, SchemeListsLiveOnlyForASingleSchemeRun)
{
  TLogFile log;
  log.CreateSchemeLists();
  ASSERT_TRUE(log.SchemeElementList && log.SchemeSignalList && log.SchemeCommentList);
  log.SchemeElementList->append(QStringLiteral("A1 and"));
  log.FreeSchemeLists();
  EXPECT_FALSE(log.SchemeElementList);
}

TEST(LogFile, ListLookupIgnoresLetterCase)
{
  const QStringList list{QStringLiteral("a1 AND"), QStringLiteral("Б1 or"), QStringLiteral("A1 and")};
  EXPECT_EQ(TLogFile::IndexOfText(list, QStringLiteral("A1 and")), 0);
  EXPECT_EQ(TLogFile::IndexOfText(list, QStringLiteral("б1 OR")), 1);
  EXPECT_EQ(TLogFile::IndexOfText(list, QStringLiteral("A1 and"), 1), 2);
  EXPECT_EQ(TLogFile::IndexOfText(list, QStringLiteral("C1")), -1);
}
