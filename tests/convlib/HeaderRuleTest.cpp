// The conversion module and the translator's equations text read element
// headers by one rule, so that the text describes what is compiled.
#include "ConvLibFixture.h"

#include "CompileLog.h"
#include "ListFiles.h"
#include "platform/Cp1251.h"
#include "platform/ScriptedUi.h"
#include "translator/ElementHeader.h"
#include "translator/LogFile.h"

#include <gtest/gtest.h>

using namespace convtest;

// Gives each header to both parsers and holds them to the same row of the table. One takes a
// QString, the other the Windows-1251 bytes of a whole list, so names are decoded before they are
// compared.
TEST(HeaderRule, CompilerAndEquationsTextReadHeadersAlike)
{
  // The name is what precedes the keyword, with runs of blanks reduced to one, and may itself be a
  // keyword, as in "and or". A jump target needs four blanks on either side: "G1 ifgoto    Motor
  // start    3" yields Motor start, whereas "G1 ifgoto B1 0" has the argument B1 but no target.
  const struct {
    QString header;
    QString name;
    int kind;
    QString argument;  // the first word after the keyword
    QString target;    // a jump's
  } cases[] = {
      {QStringLiteral("A1 and"), QStringLiteral("A1"), 0, QString(), QString()},
      {QStringLiteral("Motor start and"), QStringLiteral("Motor start"), 0, QString(), QString()},
      {QStringLiteral(" Motor \t start   or  "), QStringLiteral("Motor start"), 1, QString(), QString()},
      {QStringLiteral("and or"), QStringLiteral("and"), 1, QString(), QString()},
      {QStringLiteral("X1 xor "), QStringLiteral("X1"), 12, QString(), QString()},
      {QStringLiteral("Slow run timer 4"), QStringLiteral("Slow run"), 3, QStringLiteral("4"), QString()},
      {QStringLiteral("P1 predtimer 12 7"), QStringLiteral("P1"), 13, QStringLiteral("12"), QString()},
      {QStringLiteral("C1 cMask"), QStringLiteral("C1"), 18, QString(), QString()},
      {QStringLiteral("Пуск fsm"), QStringLiteral("Пуск"), 22, QString(), QString()},
      {QStringLiteral("G1 ifgoto    B1    0"), QStringLiteral("G1"), 16, QStringLiteral("B1"), QStringLiteral("B1")},
      {QStringLiteral("G1 ifgoto    Motor start    3"), QStringLiteral("G1"), 16, QStringLiteral("Motor"),
       QStringLiteral("Motor start")},
      {QStringLiteral("G1 ifgoto        0"), QStringLiteral("G1"), 16, QStringLiteral("0"), QString()},
      {QStringLiteral("G1 ifgoto B1 0"), QStringLiteral("G1"), 16, QStringLiteral("B1"), QString()},
      // No keyword: letter case counts, and a name alone is no header.
      {QStringLiteral("A1 AND"), QString(), -1, QString(), QString()},
      {QStringLiteral("C1 cmask"), QString(), -1, QString(), QString()},
      {QStringLiteral("SYM1"), QString(), -1, QString(), QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header.toStdString());
    const ElementHeader text = ElementHeader::parse(c.header);
    convlib::CompileLog log;
    const std::vector<convlib::ElementBlock> blocks =
        convlib::parseElements(Cp1251::encode(c.header).toStdString() + "\r\n%X1              in \r\n\r\n", "Element.txt", log);
    // A header without a keyword gives kind -1 on one side and no block on the other, which leaves
    // nothing further to compare.
    if (c.kind < 0) {
      EXPECT_EQ(text.kind, -1);
      EXPECT_TRUE(blocks.empty());
      continue;
    }
    // This has to stop the test on failure, because front on an empty vector is undefined.
    ASSERT_EQ(blocks.size(), 1u);
    const convlib::ElementBlock& compiled = blocks.front();
    EXPECT_EQ(text.kind, c.kind);
    EXPECT_EQ(compiled.type, c.kind);
    EXPECT_EQ(text.name, c.name);
    EXPECT_EQ(Cp1251::decode(QByteArray::fromStdString(compiled.name)), c.name);
    EXPECT_EQ(text.firstArgument().toString(), c.argument);
    EXPECT_EQ(compiled.args.empty() ? QString() : QString::fromStdString(compiled.args.front()), c.argument);
    if (c.kind == 16) {
      EXPECT_EQ(text.jumpTarget(), c.target);
      EXPECT_EQ(QString::fromStdString(compiled.target), c.target);
    }
  }
}

TEST(HeaderRule, AJumpToANameWithBlanksLandsWhereTheTextLabelsIt)
{
  Project p;
  p.useStandardLists();
  p.elements = block(QStringLiteral("G1 ifgoto    Motor start    0"), {in(X1)}) +
               block(QStringLiteral("A1 and"), {out(Y1), in(X1), in(X2)}) +
               block(QStringLiteral("Motor start or"), {out(Y3), in(X2)});
  ASSERT_EQ(p.generate(), 0) << p.log().toStdString();
  // The jump skips A1 alone: 12 bytes, one element.
  EXPECT_EQ(p.code().left(14), wordBytes({16, 4, 0, op(0, 0), 12, 0, 1}));

  ScriptedUi ui;
  TLogFile log;
  log.GenerateEquations(p.elements);
  // The label stands directly before the equation of the element named by the jump, which is also
  // where the compiled jump lands.
  EXPECT_EQ(*log.BoolList, QStringList({QStringLiteral("if[ X1=1 ] -> Goto( Motor start)"), QStringLiteral("Y1 = [ X1 & X2 ]"),
                                        QStringLiteral("GOTO Point[ Motor start ]"), QStringLiteral("Y3 = [ X2 ]")}));
}
