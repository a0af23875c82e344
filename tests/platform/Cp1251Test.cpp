#include "platform/Cp1251.h"
#include "platform/StoredName.h"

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

// A name comes back from a file as typed exactly when every character has a
// Windows-1251 byte and it fits its place.
TEST(StoredName, RefusesWhatAFileWouldNotGiveBack)
{
  struct Case {
    QString name;
    int capacity;
    QString refusal;  // empty: taken
  };
  const QString outside =
      QStringLiteral("Имя не может содержать знак \"%1\": файлы хранят имена в кодировке Windows-1251, в которой его нет.");
  const Case cases[] = {
      {QStringLiteral("Ёжик №1 «?»"), 11, QString()},
      {QStringLiteral("Ёжик №1 «?»"), 10,
       QStringLiteral("Имя не может быть длиннее 10 символов: в файле для него больше нет места.")},
      {QString(500, u'Ж'), StoredName::kUnbounded, QString()},
      {QStringLiteral("AΩ"), 40, outside.arg(QStringLiteral("Ω"))},
      {QStringLiteral("a中b"), StoredName::kUnbounded, outside.arg(QStringLiteral("中"))},
      {QStringLiteral("x😀"), 80, outside.arg(QStringLiteral("😀"))},
      // The character is named before the length.
      {QStringLiteral("ΩΩΩ"), 1, outside.arg(QStringLiteral("Ω"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    EXPECT_EQ(StoredName::Refusal(c.name, c.capacity).toStdString(), c.refusal.toStdString());
  }
}
