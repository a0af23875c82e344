#include "AppTestSupport.h"

#include "app/CommandLine.h"

#include <gtest/gtest.h>

TEST(CommandLine, TakesTheFirstArgumentAndStripsQuotesOnlyWhenBothArePresent)
{
  const QString program = QStringLiteral("/opt/velkator/velkator");
  struct Case {
    QStringList args;
    QString file;
  } cases[] = {
      {{program}, QString()},
      {{program, QStringLiteral("/home/u/Мой проект/a.qvp")}, QStringLiteral("/home/u/Мой проект/a.qvp")},
      {{program, QStringLiteral("\"/home/u/a.qvp\"")}, QStringLiteral("/home/u/a.qvp")},
      {{program, QStringLiteral("\"/home/u/a.qvp")}, QStringLiteral("\"/home/u/a.qvp")},
      {{program, QStringLiteral("a.qvs"), QStringLiteral("b.qvp")}, QStringLiteral("a.qvs")},
      {{program, QStringLiteral("\"")}, QStringLiteral("\"")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.args.join(u' ')));
    EXPECT_EQ(CommandLineFile(c.args), c.file);
  }
}
