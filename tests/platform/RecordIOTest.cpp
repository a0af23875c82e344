/*
 * Round-trips record fields through a writer and a reader over one byte array, pins the exact
 * bytes, and checks how bad lengths and short input are met.
 */
#include "platform/FormatError.h"
#include "platform/RecordIO.h"

#include <gtest/gtest.h>

TEST(RecordIO, RoundTripsLittleEndianFieldsAndShortStrings)
{
  QByteArray bytes;
  RecordWriter w(bytes);
  w.writeU8(0xAB);
  w.writeI16(-2);
  w.writeU32(0x01020304);
  w.writeShortString(QStringLiteral("Имя"), 5);
  w.writeShortString(QStringLiteral("слишком длинное"), 4);
  // A short string takes one length byte plus its full capacity: 6 for capacity 5, 5 for capacity
  // 4.
  EXPECT_EQ(bytes.size(), 1 + 2 + 4 + 6 + 5);
  EXPECT_EQ(bytes.mid(3, 4), QByteArray("\x04\x03\x02\x01", 4));
  // One byte per letter, then zeros up to the capacity.
  EXPECT_EQ(bytes.mid(7, 6), QByteArray("\x03\xC8\xEC\xFF\x00\x00", 6));

  RecordReader r(bytes);
  EXPECT_EQ(r.readU8(), 0xAB);
  EXPECT_EQ(r.readI16(), -2);
  EXPECT_EQ(r.readU32(), 0x01020304u);
  EXPECT_EQ(r.readShortString(5), QStringLiteral("Имя"));
  EXPECT_EQ(r.readShortString(4), QStringLiteral("слиш"));
  EXPECT_TRUE(r.atEnd());
}

TEST(RecordIO, LengthByteIsClampedToCapacity)
{
  // The literal is split because a, b and c would otherwise continue the hex escape.
  const QByteArray bytes("\xFF" "abc", 4);
  RecordReader r(bytes);
  EXPECT_EQ(r.readShortString(3), QStringLiteral("abc"));
}

TEST(RecordIO, ReadsPastTheEndThrowFormatError)
{
  const QByteArray bytes("\x01\x02\x03", 3);
  RecordReader r(bytes);
  EXPECT_THROW(r.readU32(), FormatError);
  EXPECT_EQ(r.pos(), 0);  // a refused read consumes nothing
  EXPECT_THROW(r.readShortString(3), FormatError);
  EXPECT_THROW(r.skip(4), FormatError);
  EXPECT_THROW(r.seek(4), FormatError);
  EXPECT_NO_THROW(r.readU16());
}
