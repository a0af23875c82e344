#include <gtest/gtest.h>

#include <string>

#include "Text.h"

using namespace convlib;

TEST(ConvLibText, EveryWindows1251ByteSurvivesUtf8AndBack)
{
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(utf8ToCp1251(cp1251ToUtf8(byte)), byte);
  }
}

TEST(ConvLibText, CharactersWithoutAByteBecomeQuestionMarks)
{
  // U+00E9 and U+4E2D have no Windows-1251 byte; U+2122 and U+0451 have.
  EXPECT_EQ(utf8ToCp1251("\xc3\xa9\xe4\xb8\xad\xe2\x84\xa2\xd1\x91"), "??\x99\xb8");
  // KOI8-R: the Cyrillic letters move, the sign of the euro has no place.
  EXPECT_EQ(cp1251ToKoi8r("\xc0\xe0\xa8\xb8\x88"), "\xe1\xc1\xb3\xa3?");
}
