// The stored watch list and its ".dblist" bytes.
#include "debugger/DebugWatchList.h"
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

namespace {

// Writes parsed entries in the "name=direction" form of Lines(), so that both can be compared as
// plain lists.
QStringList linesOf(const QVector<DebugWatchList::Entry>& entries)
{
  QStringList lines;
  for (const DebugWatchList::Entry& e : entries)
    lines << e.name + u'=' + QString::number(e.direction);
  return lines;
}

TEST(DebugWatchList, WritesWindows1251LinesEndedByCrLf)
{
  DebugWatchList list;
  EXPECT_TRUE(list.Add(QStringLiteral("Пуск"), 0));
  EXPECT_TRUE(list.Add(QStringLiteral("Y1"), 1));
  // Names are compared without regard to case, Cyrillic letters included. The second one is
  // refused although its direction differs.
  EXPECT_FALSE(list.Add(QStringLiteral("пуск"), 1));
  EXPECT_EQ(list.ToFileBytes(), Cp1251::encode(QStringLiteral("Пуск=0\r\nY1=1\r\n")));
  QVector<DebugWatchList::Entry> entries;
  QString error;
  ASSERT_TRUE(DebugWatchList::ParseFileBytes(list.ToFileBytes(), entries, error));
  EXPECT_EQ(linesOf(entries), list.Lines());
}

TEST(DebugWatchList, ReadsWhatAUserOrAnotherToolMayHaveWritten)
{
  // Each case is a deviation the reader must tolerate: a missing last line end, blanks around name
  // and direction, empty lines, a repeated name, and no content at all.
  struct Case {
    const char* name;
    QByteArray bytes;
    QStringList lines;
  } cases[] = {
      {"lf only, no last line end", "A=1\nB=0", {"A=1", "B=0"}},
      {"blanks and blank lines", "  A = 1 \r\n\r\n   \r\nB=0\r\n", {"A=1", "B=0"}},
      {"repeated name keeps the first", "A=1\r\na=0\r\nB=0\r\n", {"A=1", "B=0"}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QVector<DebugWatchList::Entry> entries;
    QString error;
    ASSERT_TRUE(DebugWatchList::ParseFileBytes(c.bytes, entries, error)) << error.toStdString();
    EXPECT_EQ(linesOf(entries), c.lines);
  }
}

TEST(DebugWatchList, RefusesAFileThatIsNoWatchListAsAWhole)
{
  // Two cases have a valid first line, so the reader must drop what it had already accepted. The
  // case with the zero byte states its length, because the plain literal would end at that byte.
  const QByteArray cases[] = {"A=0\r\nB=2\r\n", "A=0\r\nno direction\r\n", "=1\r\n", "A=B=1\r\n",
                              QByteArray("A\0B=1\r\n", 7), "A=\r\n"};
  for (const QByteArray& bytes : cases) {
    SCOPED_TRACE(bytes.toStdString());
    QVector<DebugWatchList::Entry> entries;
    QString error;
    EXPECT_FALSE(DebugWatchList::ParseFileBytes(bytes, entries, error));
    EXPECT_TRUE(entries.isEmpty());
    EXPECT_FALSE(error.isEmpty());
  }
}

TEST(DebugWatchList, AssignAndRemoveKeepOneLinePerName)
{
  DebugWatchList list;
  // The third entry repeats A in another case with direction 1. The first one wins, so A keeps 0.
  list.Assign({{QStringLiteral("A"), 0}, {QStringLiteral("B"), 1}, {QStringLiteral("a"), 1}});
  EXPECT_EQ(list.Lines(), QStringList({"A=0", "B=1"}));
  EXPECT_EQ(list.IndexOfName(QStringLiteral("b")), 1);
  list.RemoveAt(0);
  // One entry is left by now, so index 5 is out of range and must change nothing.
  list.RemoveAt(5);
  EXPECT_EQ(list.Lines(), QStringList({"B=1"}));
  EXPECT_EQ(list.At(0).direction, 1);
}

}  // namespace
