/*
 * Checks option lists and their mask variant in three forms: entries reached through a cursor,
 * binary records of 32-bit integers, and translator text lines. Lists are filled through the
 * cursor or loaded from a record, then read back entry by entry or written out and compared
 * exactly. Loading and stepping both move the cursor, so a test calls First before it reads from
 * the front.
 */
#include "model/OptionsList.h"
#include "platform/FormatError.h"
#include "platform/RecordIO.h"

#include <QStringList>

#include <gtest/gtest.h>

using Entitys::TOptionsList;
using Entitys::TOptionsMaskList;

namespace {

// Sizes the list first, because the setters write to the entry under the cursor and do not add
// one. It counts on the cursor standing on the first entry after SetCount, as in a new list. The
// last Next has nowhere to go and leaves the cursor on the last entry.
void fill(TOptionsList& list, const std::vector<std::pair<int, int>>& pairs)
{
  list.SetCount(int(pairs.size()));
  for (const auto& [value, output] : pairs) {
    list.SetValue(value);
    list.SetOutput(output);
    list.Next();
  }
}

// Builds the expected bytes with the same writer the lists use, so the comparisons do not depend
// on its byte order.
QByteArray i32s(std::initializer_list<qint32> values)
{
  QByteArray bytes;
  RecordWriter w(bytes);
  for (qint32 v : values)
    w.writeI32(v);
  return bytes;
}

}  // namespace

TEST(OptionsList, NewListsWriteTheirEmptyRecords)
{
  QByteArray bytes;
  RecordWriter w(bytes);
  TOptionsList().SaveToStream(w);
  // A plain list writes its count and then two defaults even when empty; a mask list writes the
  // count alone.
  EXPECT_EQ(bytes, i32s({0, 0, 0}));

  QByteArray maskBytes;
  RecordWriter mw(maskBytes);
  TOptionsMaskList().SaveToStream(mw);
  EXPECT_EQ(maskBytes, i32s({0}));
}

// With no entries the cursor still stands on a readable entry: zeros in a plain list, and a mask
// with all 16 low bits set in a mask list.
TEST(OptionsList, EmptyListReadsItsHeadEntry)
{
  TOptionsList list;
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetValue(), 0);
  EXPECT_EQ(list.GetOutput(), 0);
  TOptionsMaskList masks;
  EXPECT_EQ(masks.GetMask(), 0xFFFF);
}

TEST(OptionsList, RecordRoundTripsAndTakesTheSecondDefault)
{
  // The count 2, the two defaults 7 and 9, then the pairs (1, 10) and (-3, 20).
  const QByteArray record = i32s({2, 7, 9, 1, 10, -3, 20});
  RecordReader r(record);
  TOptionsList list;
  list.LoadFromStream(r);
  EXPECT_TRUE(r.atEnd());
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.DefaultOutput, 9);
  // The cursor ends on the last entry read.
  EXPECT_EQ(list.GetValue(), -3);
  list.First();
  EXPECT_EQ(list.GetValue(), 1);
  EXPECT_EQ(list.GetOutput(), 10);

  QByteArray again;
  RecordWriter w(again);
  list.SaveToStream(w);
  // The single DefaultOutput is written to both places, so the 7 that was read comes back as 9 and
  // this record does not return byte for byte.
  EXPECT_EQ(again, i32s({2, 9, 9, 1, 10, -3, 20}));
}

TEST(OptionsList, MaskRecordRoundTrips)
{
  // The count 2, then value, mask and output for each entry: (3, 65535, 1) and (7, 15, 2). With no
  // defaults to merge, the same bytes come back.
  const QByteArray record = i32s({2, 3, 65535, 1, 7, 15, 2});
  RecordReader r(record);
  TOptionsMaskList masks;
  masks.LoadFromStream(r);
  ASSERT_EQ(masks.GetCount(), 2);
  masks.First();
  EXPECT_EQ(masks.GetMask(), 65535);
  masks.Next();
  EXPECT_EQ(masks.GetValue(), 7);
  EXPECT_EQ(masks.GetMask(), 15);
  EXPECT_EQ(masks.GetOutput(), 2);
  QByteArray again;
  RecordWriter w(again);
  masks.SaveToStream(w);
  EXPECT_EQ(again, record);
}

TEST(OptionsList, DamagedCountsAreRefusedBeforeAnythingChanges)
{
  struct Case {
    const char* what;
    QByteArray bytes;
    bool mask;
  };
  // The count is compared with what the record still holds: three pairs need six integers where
  // four follow, and two mask entries need six where three follow. The huge count also overflows
  // 32 bits once multiplied by an entry's size.
  const Case cases[] = {
      {"negative count", i32s({-1, 0, 0}), false},
      {"count past the end", i32s({3, 0, 0, 1, 1, 2, 2}), false},
      {"huge count", i32s({0x7FFFFFFF, 0, 0}), false},
      {"defaults missing", i32s({0}), false},
      {"negative mask count", i32s({-5}), true},
      {"mask count past the end", i32s({2, 1, 2, 3}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordReader r(c.bytes);
    if (c.mask) {
      TOptionsMaskList masks;
      EXPECT_THROW(masks.LoadFromStream(r), FormatError);
      EXPECT_EQ(masks.GetCount(), 0);
    } else {
      TOptionsList list;
      // Differs from the zeros in the records, so a default stored before the exception would
      // show.
      list.DefaultOutput = 4;
      EXPECT_THROW(list.LoadFromStream(r), FormatError);
      EXPECT_EQ(list.GetCount(), 0);
      EXPECT_EQ(list.DefaultOutput, 4);
    }
  }
}

TEST(OptionsList, TextLinesHoldTwentyPairsEach)
{
  struct Case {
    int entries;
    bool withDefault;
    QStringList expected;
  };
  // Builds one expected line, for example "%%1,-1;2,-2;" for 1 to 2.
  auto pairs = [](int from, int to) {
    QString line = QStringLiteral("%%");
    for (int i = from; i <= to; ++i)
      line += QStringLiteral("%1,%2;").arg(i).arg(-i);
    return line;
  };
  // The breaks fall after entries 20 and 40, and exactly 20 entries leave no empty line behind.
  // The default takes a line of its own after the pairs.
  const Case cases[] = {
      {0, false, {}},
      {0, true, {QStringLiteral("%%0;")}},
      {3, false, {pairs(1, 3)}},
      {20, false, {pairs(1, 20)}},
      {21, true, {pairs(1, 20), pairs(21, 21), QStringLiteral("%%0;")}},
      {45, false, {pairs(1, 20), pairs(21, 40), pairs(41, 45)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    TOptionsList list;
    std::vector<std::pair<int, int>> entries;
    for (int i = 1; i <= c.entries; ++i)
      entries.emplace_back(i, -i);
    fill(list, entries);
    QStringList lines;
    list.WriteTranslatorText(lines, c.withDefault);
    EXPECT_EQ(lines, c.expected);
  }
}

TEST(OptionsList, ExampleTableLines)
{
  TOptionsList list;
  fill(list, {{1, 5}, {2, 6}, {3, 7}});
  list.DefaultOutput = -2;
  QStringList lines;
  list.WriteTranslatorText(lines, true);
  EXPECT_EQ(lines, QStringList({QStringLiteral("%%1,5;2,6;3,7;"), QStringLiteral("%%-2;")}));
}

TEST(OptionsList, MaskLinesBreakAfterNineteenEntries)
{
  TOptionsMaskList masks;
  QStringList lines;
  // A header line with the given number and the entry count comes first, and it is written even
  // when no entries follow.
  masks.WriteTranslatorText(lines, 0);
  EXPECT_EQ(lines, QStringList{QStringLiteral("%%0,0;")});

  masks.SetCount(2);
  masks.SetValue(3);
  masks.SetMask(65535);
  masks.SetOutput(1);
  masks.Next();
  masks.SetValue(7);
  masks.SetMask(15);
  masks.SetOutput(2);
  lines.clear();
  masks.WriteTranslatorText(lines, 4);
  EXPECT_EQ(lines, QStringList({QStringLiteral("%%4,2;"), QStringLiteral("%%3-65535,1;7-15,2;")}));

  // Twenty entries give the header, a line of 19 and a line of one. Only the semicolons are
  // counted, one to an entry, so the contents of the 18 added entries do not matter.
  masks.SetCount(20);
  lines.clear();
  masks.WriteTranslatorText(lines, 1);
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[1].count(QLatin1Char(';')), 19);
  EXPECT_EQ(lines[2].count(QLatin1Char(';')), 1);
}

TEST(OptionsList, CursorStaysOnTheLastEntryAndResizeKeepsTheFront)
{
  TOptionsList list;
  fill(list, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
  list.First();
  // Ten steps over five entries: those past the fifth change nothing.
  for (int i = 0; i < 10; ++i)
    list.Next();
  EXPECT_EQ(list.GetValue(), 5);

  // Shrinking to two and growing back to five must keep entries 1 and 2; what the regrown three
  // hold is not checked.
  list.SetCount(2);
  list.SetCount(5);
  EXPECT_EQ(list.GetCount(), 5);
  list.First();
  EXPECT_EQ(list.GetValue(), 1);
  list.Next();
  EXPECT_EQ(list.GetValue(), 2);
  list.SetCount(-3);  // never negative
  EXPECT_EQ(list.GetCount(), 0);
}
