/*
 * Tests the ordering rules on plain numbers and names, without building a scheme. CheckNumbers
 * classifies a list of numbers, SplitName cuts a name into base and trailing number, and
 * OrderNames sorts names by those two parts. OrderNames returns either an order or a message, and
 * the tests check both sides.
 */
#include "scheme/SchemeOrder.h"

#include <gtest/gtest.h>

using namespace SchemeOrder;

TEST(SchemeOrder, CheckNumbersTellsGapsDuplicatesAndUnnumbered)
{
  // The mixed cases fix the precedence. {0, 1, 1} gives 3, so an unnumbered element outranks a
  // duplicate, and {3, 1, 1, 5} gives 2, so a duplicate outranks the missing 2 and 4.
  const struct {
    std::vector<int> numbers;
    int n;
    int expected;
  } cases[] = {
      {{1, 2, 3}, 0, 0}, {{2, 3, 4}, 0, 1}, {{1, 1, 3}, 0, 2}, {{1, 0, 3}, 0, 3}, {{0, 1, 1}, 0, 3},
      {{1, 2, 2}, 2, 2}, {{1, 2, 3}, 2, 0}, {{3, 1, 1, 5}, 0, 2},
      {{2, 2, 5}, 0, 2},  // 1 is missing, then 2 is used twice
      {{}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.numbers));
    EXPECT_EQ(CheckNumbers(c.numbers, c.n), c.expected);
  }
}

TEST(SchemeOrder, SplitNameGivesBaseAndTrailingNumber)
{
  EXPECT_EQ(SplitName(QStringLiteral("AND12")).base, QStringLiteral("AND"));
  EXPECT_EQ(SplitName(QStringLiteral("AND12")).number, 12);
  // A name without trailing digits gives -1, which keeps it distinct from one ending in 0.
  EXPECT_EQ(SplitName(QStringLiteral("AND")).number, -1);
  EXPECT_EQ(SplitName(QStringLiteral("123")).base, QString());
  EXPECT_EQ(SplitName(QStringLiteral("123")).number, 123);
  EXPECT_TRUE(SplitName(QStringLiteral("T99999999999")).tooLarge);
  // 2147483647 is the largest 32-bit int and is still accepted.
  EXPECT_FALSE(SplitName(QStringLiteral("T2147483647")).tooLarge);
}

TEST(SchemeOrder, OrderNamesSortsNumbersOfOneBaseByValue)
{
  const QStringList names{QStringLiteral("AND2"), QStringLiteral("AND10"), QStringLiteral("OR1"),
                          QStringLiteral("AND1")};
  const NameOrder result = OrderNames(names, QStringLiteral("a.qvs"));
  EXPECT_TRUE(result.message.isEmpty());
  // Each entry is an index into the input: AND1 stands at 3, AND2 at 0, AND10 at 1 and OR1 at 2.
  EXPECT_EQ(result.order, (std::vector<int>{3, 0, 1, 2}));
}

TEST(SchemeOrder, OrderNamesRefusesDuplicatesAndHugeNumbers)
{
  const struct {
    QStringList names;
    QString message;
  } cases[] = {
      {{QStringLiteral("T5"), QStringLiteral("A"), QStringLiteral("T5")},
       QStringLiteral(" В схеме s.qvs обнаружено более одного элемента с именем T и номером 5")},
      {{QStringLiteral("START"), QStringLiteral("START")},
       QStringLiteral(" В схеме s.qvs обнаружено более одного элемента с именем START")},
      {{QStringLiteral("T5"), QStringLiteral("T99999999999")},
       QStringLiteral(" В схеме s.qvs слишком большой номер в имени элемента T99999999999")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names.join(QLatin1Char(',')).toStdString());
    const NameOrder result = OrderNames(c.names, QStringLiteral("s.qvs"));
    // A refusal leaves the order empty, so no partial result can be applied.
    EXPECT_TRUE(result.order.empty());
    EXPECT_EQ(result.message, c.message);
  }
}

TEST(SchemeOrder, OrderNamesHandlesManyNamesOfOneBase)
{
  QStringList names;
  for (int i = 20000; i >= 1; --i)
    names.append(QStringLiteral("E%1").arg(i));
  const NameOrder result = OrderNames(names, QString());
  // The size is asserted first because the loop indexes up to 19999. The input runs backwards, so
  // position k must hold the name numbered k + 1.
  ASSERT_EQ(result.order.size(), 20000u);
  for (int k = 0; k < 20000; ++k)
    ASSERT_EQ(names[result.order[std::size_t(k)]], QStringLiteral("E%1").arg(k + 1));
}
