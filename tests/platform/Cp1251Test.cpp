#include "platform/Cp1251.h"
#include "platform/StoredName.h"

#include <QStringList>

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

// A field's rule: its code page and length, a blank inside a name a list
// reads as one word; a field nothing reads back refuses nothing.
TEST(StoredName, EachFieldRefusesByItsRule)
{
  using StoredName::Field;
  struct Case {
    Field field;
    QString name;
    bool taken;
  };
  const Case cases[] = {
      {Field::ElementName, QString(80, u'Ж'), true},
      {Field::ElementName, QString(81, u'Ж'), false},
      {Field::ElementName, QStringLiteral("Pump timer"), false},
      {Field::ElementName, QStringLiteral("Pump\ttimer"), false},
      {Field::PinName, QStringLiteral("Pump timer"), true},
      {Field::JumpElement, QString(40, u'Ж'), true},
      {Field::JumpElement, QString(41, u'Ж'), false},
      {Field::SignalName, QStringLiteral("C START"), false},
      {Field::TableDriver, QString(200, u'Ж'), true},
      {Field::ProjectName, QStringLiteral("Prüfstand"), false},
      {Field::ProjectName, QStringLiteral("Стенд 2"), true},
      {Field::DriverPinDriver, QString(30, u'Ж') + QStringLiteral(" Ω"), true},
      {Field::ElementName, QStringLiteral("%A"), false},
      {Field::ElementName, QStringLiteral("~A"), true},
      {Field::ChainName, QStringLiteral("~A"), false},
      {Field::SignalName, QStringLiteral("%A"), false},
      {Field::TableSignal, QStringLiteral("A%"), true},
      {Field::PinName, QStringLiteral("%A"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    EXPECT_EQ(StoredName::Refusal(c.field, c.name).isEmpty(), c.taken);
  }
}

// A name the program makes fits its field: letters the code page lacks as
// their plain letters or left out, never "?"; blanks of a one-word name as
// "_"; the base shortened so the number stays whole.
TEST(StoredName, FitMakesAProgramsNameFitItsField)
{
  using StoredName::Field;
  EXPECT_EQ(StoredName::Fit(Field::ElementName, QStringLiteral("Überwachung"), 1), QStringLiteral("Uberwachung1"));
  EXPECT_EQ(StoredName::Fit(Field::ElementName, QStringLiteral("a中Ωb c")), QStringLiteral("ab_c"));
  EXPECT_EQ(StoredName::Fit(Field::PinName, QStringLiteral("b c")), QStringLiteral("b c"));
  EXPECT_EQ(StoredName::Fit(Field::ElementName, QStringLiteral("%x"), 1), QStringLiteral("_x1"));
  EXPECT_EQ(StoredName::Fit(Field::ElementName, QString(80, u'Ж'), 123), QString(77, u'Ж') + QStringLiteral("123"));
  EXPECT_EQ(StoredName::Fit(Field::ProjectName, QString(300, u'Ж'), 5), QString(300, u'Ж') + QStringLiteral("5"));
  // A taken name moves on to the next number.
  const QStringList taken = {QString(79, u'Ж') + u'1', QString(79, u'Ж') + u'2'};
  int running = 1;
  EXPECT_EQ(StoredName::FitNumbered(Field::ElementName, QString(80, u'Ж'), running,
                                    [&](const QString& n) { return taken.contains(n); }),
            QString(79, u'Ж') + u'3');
  EXPECT_EQ(running, 4);
}
