/*
 * Checks that programs the data file layout cannot express are turned down, and that the largest
 * ones it can express are not. The function refusals builds a table whose rows each spoil a
 * project that starts from the standard lists. The first test runs every row and expects the row's
 * return code, no data file, and a log line that names the reason. The second test puts several
 * limits at their highest accepted values in one program, so a limit moved in either direction
 * breaks one of the two tests.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "ConvLibFixture.h"

using namespace convtest;

namespace {

struct Refusal {
  const char* what;
  std::function<void(Project&)> setUp;
  QString logText;  // a piece of the log line that names the reason
  int result = 3;
};

QStringList andOf(const QString& name, const QString& input, const QString& output)
{
  return block(name + QStringLiteral(" and"), {out(output), in(input)});
}

// A row should break one rule and keep the others, since the test looks for the text of that one
// reason in the log.
std::vector<Refusal> refusals()
{
  std::vector<Refusal> cases;
  cases.push_back({"unknown keyword",
                   [](Project& p) { p.elements = block(QStringLiteral("S1 sym"), {in(QStringLiteral("X1"))}); },
                   QStringLiteral("неизвестный тип элемента \"sym\"")});
  cases.push_back({"element without keyword",
                   [](Project& p) { p.elements = block(QStringLiteral("CT1 "), {in(QStringLiteral("X1"))}); },
                   QStringLiteral("элемент CT1 не имеет типа")});
  cases.push_back({"delay has no run-time evaluation",
                   [](Project& p) { p.elements = block(QStringLiteral("D1 delay"), {in(QStringLiteral("X1"))}); },
                   QStringLiteral("не поддерживается")});
  cases.push_back(
      {"unknown signal",
       [](Project& p) { p.elements = andOf(QStringLiteral("A1"), QStringLiteral("Z9"), QStringLiteral("Y1")); },
       QStringLiteral("сигнал Z9 не описан")});
  cases.push_back({"driver pin without a driver",
                   [](Project& p) {
                     // This fault takes a list line and an element that writes Q1. The driver rows
                     // below are refused for the list line alone.
                     p.signalList += QStringLiteral("Q1           no_define_driver 0");
                     p.elements = andOf(QStringLiteral("A1"), QStringLiteral("X1"), QStringLiteral("Q1"));
                   },
                   QStringLiteral("сигнал Q1 не привязан к драйверу")});
  cases.push_back({"signal of an unknown driver",
                   [](Project& p) { p.signalList += QStringLiteral("Q1           DRV9 0"); },
                   QStringLiteral("нет драйвера DRV9")});
  // OUT0 is one byte wide, so its bits run from 0 to 7 and 8 is the first one outside.
  cases.push_back({"bit beyond the driver", [](Project& p) { p.signalList += QStringLiteral("Q1           OUT0 8"); },
                   QStringLiteral("бит 8 вне драйвера OUT0")});
  // The standard list already binds X1 to bit 0 of IN0. A second binding to another bit is refused
  // instead of one line silently winning.
  cases.push_back({"one signal on two bits", [](Project& p) { p.signalList += QStringLiteral("X1           IN0 5"); },
                   QStringLiteral("сигнал X1 привязан к разным битам")});
  cases.push_back({"driver of an unknown type",
                   [](Project& p) { p.drivers += QStringLiteral("AUX in ZZ 00000000 8 0"); },
                   QStringLiteral("нет типа драйвера ZZ")});
  cases.push_back({"driver whose type number does not fit a region key",
                   [](Project& p) {
                     // 40000 would still fit an unsigned 16-bit word, so the limit on type numbers
                     // is lower than the width of the key field suggests.
                     p.driverTypes += QStringLiteral("WIDE 40000");
                     p.drivers += QStringLiteral("W1 in WIDE 00000000 8 0");
                   },
                   QStringLiteral("номер типа 40000 вне пределов")});
  // 24576 bits are 3072 bytes, and the three bytes of the standard drivers bring the total to
  // 3075. Drivers have to end before byte 3072, where the internal signals begin.
  cases.push_back({"drivers beyond byte 3072",
                   [](Project& p) { p.drivers += QStringLiteral("BIG in DI 00000000 24576 0"); },
                   QStringLiteral("драйверы занимают 3075 байт")});
  cases.push_back({"internal signalList beyond byte 4095",
                   [](Project& p) {
                     // With _v1 and _v2 from the standard lists this makes 8192 signals. Bytes
                     // 3072 to 4095 do have 8192 bits, but the first two are not available, which
                     // leaves room for 8190.
                     for (int i = 0; i < 8190; ++i) p.signalList += QStringLiteral("_n%1").arg(i);
                   },
                   QStringLiteral("внутренних сигналов 8192")});
  cases.push_back({"more than 2048 timers",
                   [](Project& p) {
                     // One timer too many. At 16 bytes a record they need 32784 bytes, so the
                     // limit on code size is not what stops them.
                     for (int i = 0; i < 2049; ++i)
                       p.elements +=
                           block(QStringLiteral("T%1 timer 1").arg(i),
                                 {in(QStringLiteral("X1")), in(QStringLiteral("X2")), out(QStringLiteral("Y1"))});
                   },
                   QStringLiteral("таймеров больше 2048")});
  cases.push_back({"code beyond 65535 bytes",
                   [](Project& p) {
                     // 5500 records of 12 bytes make 66000, more than the 16-bit size field in the
                     // header can hold.
                     for (int i = 0; i < 5500; ++i)
                       p.elements +=
                           block(QStringLiteral("A%1 and").arg(i),
                                 {out(QStringLiteral("Y1")), in(QStringLiteral("X1")), in(QStringLiteral("X2"))});
                   },
                   QStringLiteral("код элементов занимает 66000 байт")});
  cases.push_back({"timer preset beyond 20 bits",
                   [](Project& p) {
                     // 1048576 is 2 to the power of 20, the first value that needs 21 bits.
                     p.elements =
                         block(QStringLiteral("T1 timer 1048576"),
                               {in(QStringLiteral("X1")), in(QStringLiteral("X2")), out(QStringLiteral("Y1"))});
                   },
                   QStringLiteral("выдержка таймера")});
  cases.push_back({"trigger with three inputs",
                   [](Project& p) {
                     p.elements =
                         block(QStringLiteral("TR1 trigger"), {in(QStringLiteral("X1")), in(QStringLiteral("X2")),
                                                               in(QStringLiteral("X3")), out(QStringLiteral("Y1"))});
                   },
                   QStringLiteral("ожидается входов: 2, задано: 3")});
  cases.push_back({"commutator whose inputs do not match its outputs",
                   [](Project& p) {
                     p.elements =
                         block(QStringLiteral("K1 commut"),
                               {in(QStringLiteral("X1")), in(QStringLiteral("X2")), out(QStringLiteral("Y1"))});
                   },
                   QStringLiteral("коммутатору")});
  cases.push_back({"malformed pin line",
                   [](Project& p) { p.elements = block(QStringLiteral("A1 and"), {QStringLiteral("%X1 sideways")}); },
                   QStringLiteral("Element.txt, стр. 2")});
  cases.push_back({"case table without default",
                   [](Project& p) {
                     // The only case line pairs two values. A default has a single value, like the
                     // "%%0;" in the next row.
                     QStringList lines{QStringLiteral("%%1,1;")};
                     for (int i = 0; i < 8; ++i) lines += in(QStringLiteral("X1"));
                     p.elements = block(QStringLiteral("C1 cdec"), lines + QStringList{out(QStringLiteral("Y1"))});
                   },
                   QStringLiteral("значение по умолчанию")});
  cases.push_back({"case value beyond 16 bits",
                   [](Project& p) {
                     // The default is present this time, so that 70000, which is above 65535,
                     // remains the only fault.
                     QStringList lines{QStringLiteral("%%1,70000;"), QStringLiteral("%%0;")};
                     for (int i = 0; i < 8; ++i) lines += in(QStringLiteral("X1"));
                     p.elements = block(QStringLiteral("C1 cdec"), lines + QStringList{out(QStringLiteral("Y1"))});
                   },
                   QStringLiteral("1,70000")});
  // The eight blanks are the two gaps of four with nothing between them, so the target comes out
  // empty.
  cases.push_back(
      {"jump without target",
       [](Project& p) { p.elements = block(QStringLiteral("G1 ifgoto        0"), {in(QStringLiteral("X1"))}); },
       QStringLiteral("не задан элемент")});
  cases.push_back(
      {"jump to a missing element",
       [](Project& p) { p.elements = block(QStringLiteral("G1 ifgoto    NOPE    0"), {in(QStringLiteral("X1"))}); },
       QStringLiteral("элемент NOPE не найден")});
  // A1 is compiled before G1, while a jump record stores how far to skip ahead.
  cases.push_back({"jump backwards",
                   [](Project& p) {
                     p.elements = andOf(QStringLiteral("A1"), QStringLiteral("X1"), QStringLiteral("Y1")) +
                                  block(QStringLiteral("G1 ifgoto    A1    0"), {in(QStringLiteral("X1"))});
                   },
                   QStringLiteral("переход назад невозможен")});
  cases.push_back(
      {"state machine whose file was not read",
       [](Project& p) {
         p.elements = block(QStringLiteral("FSM fsm"), {in(QStringLiteral("X1")), out(QStringLiteral("Y1"))});
       },
       QStringLiteral("элемент FSM")});
  // Unlike the row above, this element has its state lines, so the refusal comes from the
  // transition and not from missing states.
  cases.push_back({"state machine with a transition to a missing state",
                   [](Project& p) {
                     p.elements = block(QStringLiteral("FSM fsm"),
                                        {in(QStringLiteral("X1")), out(QStringLiteral("Y1")), QStringLiteral("%~1 1 "),
                                         QStringLiteral("%%00000000-11111111=00000001;"),
                                         QStringLiteral("%%00000000-11111111=00000000;"), QStringLiteral("%~1 "),
                                         QStringLiteral("%%00000001;00000001-11111110=00000011;")});
                   },
                   QStringLiteral("несуществующее состояние")});
  // The lists stay as they are, because codes 0 to 3 are the accepted ones and the argument itself
  // is at fault. Hence the result 1 in place of 3.
  cases.push_back({"unknown code", [](Project&) {}, QStringLiteral("неизвестный код трансляции 4"), 1});
  return cases;
}

}  // namespace

TEST(Refusal, WhatTheLayoutCannotHoldIsRefusedWithALogLineAndNoFile)
{
  for (const Refusal& c : refusals()) {
    SCOPED_TRACE(c.what);
    Project p;
    p.useStandardLists();
    c.setUp(p);
    // The code is derived from the expected result, so a new row with result 1 would also run with
    // code 4, whatever its setUp does.
    const std::uint8_t code = c.result == 1 ? 4 : 0;
    EXPECT_EQ(p.generate(1, code), c.result);
    EXPECT_FALSE(QFile::exists(p.dataPath()));
    EXPECT_TRUE(p.log().contains(c.logText)) << p.log().toStdString();
    EXPECT_TRUE(p.log().contains(QStringLiteral("Ошибка: "))) << p.log().toStdString();
  }
}

TEST(Refusal, LimitsThemselvesAreAccepted)
{
  Project p;
  p.useStandardLists();
  p.drivers += QStringLiteral("BIG in DI 00000000 24552 0");  // 3069 bytes: 3 + 3069 = 3072
  // The 8188 names added here and the two standard ones make 8190. The last of them is _n8187,
  // which the timers below write.
  for (int i = 0; i < 8190 - 2; ++i) p.signalList += QStringLiteral("_n%1").arg(i);
  // 2048 records of 16 bytes take 32768, well within the limit on code size, so the timer limit is
  // tested by itself.
  for (int i = 0; i < 2048; ++i)
    p.elements += block(QStringLiteral("T%1 timer 1048575").arg(i),
                        {in(QStringLiteral("X1")), in(QStringLiteral("X2")), out(QStringLiteral("_n8187"))});
  ASSERT_EQ(p.generate(), 0) << p.log().toStdString().substr(0, 2000);
  EXPECT_EQ(u16(p.data(), 8), 2048);
  // The last internal signal sits in the last byte, bit 7.
  EXPECT_EQ(u16(p.code(), 14), op(4095, 7));
}
