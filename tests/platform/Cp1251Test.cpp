#include "platform/Cp1251.h"

#include <gtest/gtest.h>

TEST(Cp1251, EveryByteRoundTrips)
{
  QByteArray all;
  for (int b = 0; b < 256; ++b)
    all.append(char(b));
  EXPECT_EQ(Cp1251::encode(Cp1251::decode(all)), all);
}

TEST(Cp1251, KnownLettersAndUnmappableCharacters)
{
  EXPECT_EQ(Cp1251::encode(QStringLiteral("АЯаяЁё№")), QByteArray("\xC0\xDF\xE0\xFF\xA8\xB8\xB9"));
  EXPECT_EQ(Cp1251::encode(QStringLiteral("a中b")), QByteArray("a?b"));
  EXPECT_EQ(Cp1251::decode("\xCF\xF0\xE8\xE2\xE5\xF2"), QStringLiteral("Привет"));
}
