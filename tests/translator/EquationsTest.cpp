// The equations text: the walk over the element list, the lines of every
// element kind, and the file it is saved as.
#include "translator/LogFile.h"

#include "platform/Cp1251.h"
#include "platform/ScriptedUi.h"
#include "support/ListFiles.h"
#include "support/TestSupport.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using testsupport::block;
using testsupport::in;
using testsupport::out;

// Unconnected pins carry "inverse" exactly when the pin is not inverted.
QString nullIn(bool pinInverted = false)
{
  // The flag is turned round for in(): a plain unconnected pin is marked "inverse" and reads as
  // the constant 1, while an inverted one lacks the mark and reads as 0. That is why X inverted,
  // nullIn() and nullIn(true) give [ /X & 1 & 0 ].
  return in(QStringLiteral("_null_in_"), !pinInverted);
}
QString nullOut(bool pinInverted = false)
{
  // An unconnected output normally gets no equation, but its line still counts as a pin, so later
  // outputs keep their numbers. In the counter row, the output after nullOut() is therefore
  // Counter=2 and not Counter=1.
  return out(QStringLiteral("_null_out_"), !pinInverted);
}

QStringList inputs(const QString& prefix, int n)
{
  // Numbering starts at 0, so when these lines come first in a block, a signal's number is also
  // its pin number: inputs("d", 3) gives d0, d1 and d2 on pins 0 to 2.
  QStringList lines;
  for (int i = 0; i < n; ++i)
    lines << in(prefix + QString::number(i));
  return lines;
}

// The equations text of a list, with the messages it showed.
struct Generated {
  // One string per entry. An entry may hold CR LF pairs of its own and so cover several lines of
  // the saved file.
  QStringList text;
  QStringList messages;
  QStringList log;
};

Generated generate(const QStringList& list)
{
  // Created before the walk so that its message boxes are recorded here.
  ScriptedUi ui;
  TLogFile log;
  log.GenerateEquations(list);
  // The list behind BoolList and the log lines are copied into the result, so a test can read them
  // after the local log and ui are gone.
  return {*log.BoolList, ui.texts(), log.Log};
}

QString unknownKind(const QString& what)
{
  // The CR LF pairs are part of the entry. The argument is a kind number where the kind is known
  // but its line cannot be written ("3" for a timer without a count), or the element's header
  // where the kind itself is unknown ("A1 AND").
  return QStringLiteral("\r\nERROR [FIND UNKNOWN TYPE ELEMENT ") + what + QStringLiteral("]\r\n");
}

// The expected text lists whole entries, so an extra or missing equation fails the case just as a
// wrong one does.
struct KindCase {
  const char* what;
  QStringList list;
  QStringList text;
};

}  // namespace

TEST(EquationsText, EveryKindWritesItsLines)
{
  QStringList decoder = inputs(QStringLiteral("d"), 4);
  // Outputs 0 to 9 stand for input values and the eleventh, output 10, is the error output. Output
  // 5 is binary 0101, so it needs d0 and d2 on and d1 and d3 off: [ d0 & /d1 & d2 & /d3 ].
  for (int j = 0; j < 11; ++j)
    decoder << (j == 5 || j == 10 ? out(QStringLiteral("y%1").arg(j)) : nullOut());
  // The first eight inputs form one byte and the next eight the other. The three outputs are
  // greater, equal and less, in that order, so connecting just the middle one leaves the "=" line.
  QStringList compare = inputs(QStringLiteral("a"), 8) + inputs(QStringLiteral("b"), 8);
  compare << nullOut() << out(QStringLiteral("eq")) << nullOut();
  // Three inputs for one side, three for the other, and the select last. Output i joins pin i with
  // pin i + 3. The select is inverted here, so it appears as /s on the first side, and its
  // complement gets one more slash, //s. The unconnected second output is not skipped by this
  // kind: its line begins with the constant 1.
  const QStringList commutator = {in(QStringLiteral("a1")), in(QStringLiteral("a2")), in(QStringLiteral("a3")),
                                  in(QStringLiteral("b1")), in(QStringLiteral("b2")), in(QStringLiteral("b3")),
                                  in(QStringLiteral("s"), true), out(QStringLiteral("o1")), nullOut(),
                                  out(QStringLiteral("o3"))};
  // Times and weights in these rows are worked out, not copied from the list. A timer's count is
  // multiplied by 50 ms, so 3 gives 150 ms, and 2000000000 gives 100000000000 ms, which needs a
  // product wider than 32 bits. Counter outputs carry powers of two by pin number: the second is 2
  // and the third 4. A register or preset counter pairs output i with data input i, so q1 takes
  // d1.
  const KindCase cases[] = {
      {"and with one input", block(QStringLiteral("A1 and"), {in(QStringLiteral("x")), out(QStringLiteral("y"))}),
       {QStringLiteral("y = [ x ]")}},
      {"inverted and unconnected inputs",
       block(QStringLiteral("A1 and"), {in(QStringLiteral("X"), true), nullIn(), nullIn(true), out(QStringLiteral("y"))}),
       {QStringLiteral("y = [ /X & 1 & 0 ]")}},
      {"an output named Pin, two outputs",
       block(QStringLiteral("O1 or"), {in(QStringLiteral("a")), in(QStringLiteral("b")), out(QStringLiteral("Pin")),
                                       out(QStringLiteral("z"), true)}),
       {QStringLiteral("Pin = [ a | b ]"), QStringLiteral("/z = [ a | b ]")}},
      {"xor of one and of three inputs",
       block(QStringLiteral("X1 xor "), {in(QStringLiteral("a")), out(QStringLiteral("y"))}) +
           block(QStringLiteral("X2 xor "), {in(QStringLiteral("a")), in(QStringLiteral("b")), in(QStringLiteral("c")),
                                             out(QStringLiteral("y"))}),
       {QStringLiteral("y = [ a ]"), QStringLiteral("y = [ a ~ b ~ c ]")}},
      {"trigger", block(QStringLiteral("T1 trigger"), {in(QStringLiteral("s"), true), in(QStringLiteral("r")),
                                                        out(QStringLiteral("q")), out(QStringLiteral("nq"), true)}),
       {QStringLiteral("q = Trigger[ SET->/s   RES->r ]"), QStringLiteral("/nq = Trigger[ SET->/s   RES->r ]")}},
      {"d-trigger", block(QStringLiteral("D1 dtrigger"), {in(QStringLiteral("d")), in(QStringLiteral("c")),
                                                         out(QStringLiteral("q"))}),
       {QStringLiteral("q = D-trigger[ DATA->d   CLK->c ]")}},
      {"counter whose first output is unconnected",
       block(QStringLiteral("C1 cnt"), {in(QStringLiteral("c")), in(QStringLiteral("r")), nullOut(),
                                        out(QStringLiteral("q2")), out(QStringLiteral("q4"))}),
       {QStringLiteral("q2 = Counter=2[ CNT->c  RST->r ]"), QStringLiteral("q4 = Counter=4[ CNT->c  RST->r ]")}},
      {"decoder: output 5 and an eleventh output", block(QStringLiteral("DC dcd"), decoder),
       {QStringLiteral("y5 = [ d0 & /d1 & d2 & /d3 ]"), QStringLiteral("y10 = Decoder[ ERROR d0 & d1 & d2 & d3 ]")}},
      {"drs-trigger", block(QStringLiteral("R1 drstrigger"), {in(QStringLiteral("s")), in(QStringLiteral("d")),
                                                             in(QStringLiteral("c")), in(QStringLiteral("r")),
                                                             out(QStringLiteral("q"))}),
       {QStringLiteral("q = DRS Trigger[ SET->s   RES->r   DATA->d   CLK->c ]")}},
      {"register", block(QStringLiteral("G1 d8trigger"), inputs(QStringLiteral("d"), 10) +
                                                           QStringList{nullOut(), out(QStringLiteral("q1"))}),
       {QStringLiteral("q1 = Register[ DATA->d1   CLK->d8   RST->d9 ]")}},
      {"counter with preset", block(QStringLiteral("P1 d8rscnt"), inputs(QStringLiteral("d"), 11) +
                                                                    QStringList{out(QStringLiteral("q0")),
                                                                                out(QStringLiteral("q1"))}),
       {QStringLiteral("q0 = preCounter=1[ CNT->d10   RST->d9   DATA->d0   SET->d8 ]"),
        QStringLiteral("q1 = preCounter=2[ CNT->d10   RST->d9   DATA->d1   SET->d8 ]")}},
      {"comparator with only equal connected", block(QStringLiteral("B1 cbyte"), compare),
       {QStringLiteral("eq = CompareByte[ b1(a0,a1,a2,a3,a4,a5,a6,a7) = b2(b0,b1,b2,b3,b4,b5,b6,b7) ]")}},
      {"reversible counter", block(QStringLiteral("V1 rcnt"), {in(QStringLiteral("c")), in(QStringLiteral("r")),
                                                               in(QStringLiteral("u")), out(QStringLiteral("q"))}),
       {QStringLiteral("q = reversCounter=1[ CNT->c  RST->r   REVERS->u]")}},
      {"commutator of 7 inputs and 3 outputs", block(QStringLiteral("K1 commut"), commutator),
       {QStringLiteral("o1 = [( a1 & /s ) | ( b1 & //s )]"), QStringLiteral("1 = [( a2 & /s ) | ( b2 & //s )]"), QStringLiteral("o3 = [( a3 & /s ) | ( b3 & //s )]")}},
      {"filter", block(QStringLiteral("F1 filter"), inputs(QStringLiteral("v"), 13) +
                                                      QStringList{out(QStringLiteral("w0")), nullOut(),
                                                                  out(QStringLiteral("w2"))}),
       {QStringLiteral("w0 = filtr[ IN->v0   RZ=v12 ]"), QStringLiteral("w2 = filtr[ IN->v2   RZ=v12 ]")}},
      {"delay", block(QStringLiteral("L1 delay"), {in(QStringLiteral("a")), out(QStringLiteral("y"))}),
       {unknownKind(QStringLiteral("4"))}},
      {"timer: 3 units of 50 ms", block(QStringLiteral("T1 timer 3"), {in(QStringLiteral("go")), in(QStringLiteral("r")),
                                                                        out(QStringLiteral("y"))}),
       {QStringLiteral("y = Timer(150ms) [ START->go   RST->r ]")}},
      {"timer without its count", block(QStringLiteral("T1 timer"), {in(QStringLiteral("go")), in(QStringLiteral("r")),
                                                                      out(QStringLiteral("y"))}),
       {unknownKind(QStringLiteral("3"))}},
      {"timer whose count is no number",
       block(QStringLiteral("T1 timer 3x"), {in(QStringLiteral("go")), in(QStringLiteral("r")), out(QStringLiteral("y"))}),
       {unknownKind(QStringLiteral("3"))}},
      {"timer whose milliseconds pass 32 bits",
       block(QStringLiteral("T1 timer 2000000000"), {in(QStringLiteral("go")), in(QStringLiteral("r")),
                                                     out(QStringLiteral("y"))}),
       {QStringLiteral("y = Timer(100000000000ms) [ START->go   RST->r ]")}},
      {"timer with its output unconnected",
       block(QStringLiteral("T1 timer 3"), {in(QStringLiteral("go")), in(QStringLiteral("r")), nullOut()}), {}},
      {"pre-timer's trailing commas",
       block(QStringLiteral("P1 predtimer 2"), {in(QStringLiteral("a")), in(QStringLiteral("b")), in(QStringLiteral("c")),
                                                in(QStringLiteral("d"), true), out(QStringLiteral("y"))}),
       {QStringLiteral("y = preTimer(baseTime 100ms) [ START->a   RST->b   PreSet->(c,/d,) ]")}},
      {"pre-timer without its count", block(QStringLiteral("P1 predtimer"), {in(QStringLiteral("a")), in(QStringLiteral("b"))}),
       {unknownKind(QStringLiteral("13"))}},
      {"jump, whatever its outputs", block(QStringLiteral("J1 ifgoto    NEXT    0"), {in(QStringLiteral("c"), true)}),
       {QStringLiteral("if[ /c=1 ] -> Goto( NEXT)")}},
      {"jump without its target", block(QStringLiteral("J1 ifgoto"), {in(QStringLiteral("c"))}),
       {unknownKind(QStringLiteral("16"))}},
  };
  for (const KindCase& c : cases) {
    // Adds the case's name to a failure, since the rows share the same checks.
    SCOPED_TRACE(c.what);
    const Generated g = generate(c.list);
    EXPECT_EQ(g.text, c.text);
    // Holds for the rows with an error entry too: a known kind with a missing or unreadable count
    // is noted in the text without a message box.
    EXPECT_TRUE(g.messages.isEmpty());
  }
}

TEST(EquationsText, LabelsEveryJumpTargetThatComesLater)
{
  QStringList list;
  list += block(QStringLiteral("A and"), {in(QStringLiteral("x")), out(QStringLiteral("a"))});
  // A jump to an element not yet reached makes its name a pending target; the label is written
  // just before the equation of the first element with that name.
  list += block(QStringLiteral("J1 ifgoto    C    0"), {in(QStringLiteral("x"))});
  list += block(QStringLiteral("J2 ifgoto    A    0"), {in(QStringLiteral("x"))});  // A came earlier
  list += block(QStringLiteral("J3 ifgoto    B    0"), {in(QStringLiteral("x"))});  // a second pending target
  list += block(QStringLiteral("J4 ifgoto    C    0"), {in(QStringLiteral("x"))});  // C named twice
  // B gets its label before C although C was named first: labels follow the order of the elements,
  // not of the jumps.
  list += block(QStringLiteral("B and"), {in(QStringLiteral("x")), out(QStringLiteral("b"))});
  list += block(QStringLiteral("C and"), {in(QStringLiteral("x")), out(QStringLiteral("c"))});
  list += block(QStringLiteral("C and"), {in(QStringLiteral("x")), out(QStringLiteral("d"))});
  // C is the target of two jumps and the name of two elements, yet has one label: the pending name
  // is used up at the first C, so d follows without one. A gets none, since no element of that
  // name comes after the jump to it.
  EXPECT_EQ(generate(list).text,
            QStringList({QStringLiteral("a = [ x ]"), QStringLiteral("if[ x=1 ] -> Goto( C)"),
                         QStringLiteral("if[ x=1 ] -> Goto( A)"), QStringLiteral("if[ x=1 ] -> Goto( B)"),
                         QStringLiteral("if[ x=1 ] -> Goto( C)"), QStringLiteral("GOTO Point[ B ]"),
                         QStringLiteral("b = [ x ]"), QStringLiteral("GOTO Point[ C ]"), QStringLiteral("c = [ x ]"),
                         QStringLiteral("d = [ x ]")}));
}

TEST(EquationsText, NamesWithBlanksAreReadAsTheCompilerReadsThem)
{
  QStringList list;
  // The two blanks inside the name are read as one, which makes the target equal to "Motor start"
  // in the next header; otherwise no label would be written. The number at the end is not part of
  // the target.
  list += block(QStringLiteral("J1 ifgoto    Motor  start    3"), {in(QStringLiteral("x"))});
  list += block(QStringLiteral("Motor start and"), {in(QStringLiteral("x")), out(QStringLiteral("m"))});
  // The kind and its count are taken from the end of the header, which leaves "Slow run" as the
  // name. The count 4 gives 4 * 50 = 200 ms, and the unconnected reset pin reads as 1.
  list += block(QStringLiteral("Slow run timer 4"), {in(QStringLiteral("m")), nullIn(), out(QStringLiteral("s"))});
  EXPECT_EQ(generate(list).text,
            QStringList({QStringLiteral("if[ x=1 ] -> Goto( Motor start)"), QStringLiteral("GOTO Point[ Motor start ]"),
                         QStringLiteral("m = [ x ]"), QStringLiteral("s = Timer(200ms) [ START->m   RST->1 ]")}));
}

TEST(EquationsText, EmptyLinesOnlyGiveAnEmptyText)
{
  // The line of three blanks is treated like the empty ones: it opens no element and so gives no
  // error.
  const Generated g = generate({QString(), QString(), QStringLiteral("   "), QString()});
  EXPECT_TRUE(g.text.isEmpty());
  EXPECT_TRUE(g.messages.isEmpty());
}

TEST(EquationsText, AnUnknownKindIsShownAndTheTextGoesOn)
{
  QStringList list;
  list += block(QStringLiteral("SYM1"), {in(QStringLiteral("x")), out(QStringLiteral("s"))});  // a name alone
  list += block(QStringLiteral("A1 AND"), {in(QStringLiteral("x")), out(QStringLiteral("a"))});  // case counts
  // A valid block comes last to show that the pin lines of an unknown element are passed over up
  // to its empty line and not taken for headers.
  list += block(QStringLiteral("B1 and"), {in(QStringLiteral("x")), out(QStringLiteral("b"))});
  const Generated g = generate(list);
  // The message names the kind word alone, AND, while the entry in the text keeps the whole
  // header, A1 AND. For a header of one word the two are the same.
  EXPECT_EQ(g.messages, QStringList({QStringLiteral("Неизвестный элемент [ SYM1 ] при трансляции qvca.txt"),
                                     QStringLiteral("Неизвестный элемент [ AND ] при трансляции qvca.txt")}));
  EXPECT_EQ(g.text, QStringList({unknownKind(QStringLiteral("SYM1")), unknownKind(QStringLiteral("A1 AND")),
                                 QStringLiteral("b = [ x ]")}));
}

TEST(EquationsText, AnElementShortOfAPinGetsAnErrorEntryAndTheTextGoesOn)
{
  const struct {
    const char* what;
    QStringList list;
    // The pin the error is expected to name. The commutator with five inputs has two pairs and a
    // select, so it needs two outputs, and with just one connected the missing pin is out1. The
    // comparator needs three outputs even if some are unconnected, so two leave out2 missing.
    QString pin;
  } cases[] = {
      {"trigger with one input", block(QStringLiteral("E trigger"), {in(QStringLiteral("s")), out(QStringLiteral("q"))}),
       QStringLiteral("in1")},
      {"and without pin lines", block(QStringLiteral("E and"), {}), QStringLiteral("in0")},
      {"comparator with two outputs",
       block(QStringLiteral("E cbyte"), inputs(QStringLiteral("a"), 16) + QStringList{out(QStringLiteral("g")),
                                                                                     out(QStringLiteral("e"))}),
       QStringLiteral("out2")},
      {"register with an output past its data inputs",
       block(QStringLiteral("E d8trigger"), inputs(QStringLiteral("d"), 10) + QStringList(11, nullOut()) +
                                               QStringList{out(QStringLiteral("q"))}),
       QStringLiteral("in10")},
      {"commutator without inputs", block(QStringLiteral("E commut"), {out(QStringLiteral("o"))}), QStringLiteral("in0")},
      {"commutator short of an output",
       block(QStringLiteral("E commut"), inputs(QStringLiteral("c"), 5) + QStringList{out(QStringLiteral("o"))}),
       QStringLiteral("out1")},
      {"timer with one input", block(QStringLiteral("E timer 3"), {in(QStringLiteral("s")), out(QStringLiteral("q"))}),
       QStringLiteral("in1")},
      {"jump without its input", block(QStringLiteral("E ifgoto    N    0"), {}), QStringLiteral("in0")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The appended element shows that the walk goes on after the error. It is also the target of
    // the jump in the last case; as that jump fails for lack of its input, N must get no label.
    const Generated g = generate(c.list + block(QStringLiteral("N and"), {in(QStringLiteral("x")), out(QStringLiteral("n"))}));
    const QString error = QStringLiteral("ERROR [ELEMENT E HAS NO PIN ") + c.pin + u']';
    // The text entry has CR LF around the error, and it replaces the element's equations
    // altogether: nothing is written for outputs that are present.
    EXPECT_EQ(g.text, QStringList({QStringLiteral("\r\n") + error + QStringLiteral("\r\n"), QStringLiteral("n = [ x ]")}));
    // The log gets the same words without the CR LF pairs, once per element.
    EXPECT_EQ(g.log, QStringList{error});
  }
}

TEST(EquationsText, ShortAndMissingLinesEndWhatIsReadWithoutLeavingTheList)
{
  // These lists are mostly written out line by line instead of through block(), so that they can
  // lack the closing empty line or hold lines that are cut short.
  const struct {
    const char* what;
    QStringList list;
    QStringList text;
  } cases[] = {
      {"a list that ends after its header", {QStringLiteral("A and")},
       {QStringLiteral("\r\nERROR [ELEMENT A HAS NO PIN in0]\r\n")}},
      {"a list that ends without the empty line", {QStringLiteral("A and"), in(QStringLiteral("x")), out(QStringLiteral("y"))},
       {QStringLiteral("y = [ x ]")}},
      {"a one-character line among the pins",
       {QStringLiteral("A and"), in(QStringLiteral("x")), QStringLiteral("%"), out(QStringLiteral("y")), QString(),
        QStringLiteral("B or"), in(QStringLiteral("x")), out(QStringLiteral("z"))},
       {QStringLiteral("y = [ x ]"), QStringLiteral("z = [ x ]")}},
      {"a pin line that starts with a blank names no signal",
       {QStringLiteral("A and"), QStringLiteral(" in inverse"), out(QStringLiteral("y"))},
       {QStringLiteral("y = [ / ]")}},
      {"a case table without pins at the list's end",
       {QStringLiteral("C cdec"), QStringLiteral("%%0,1;"), QStringLiteral("%%0;")},
       {QStringLiteral("Case 8 bit {\r\nIn[ \r\n]\r\nOut[ \r\n]"), QStringLiteral("Combination[ in=out \r\n0=1\r\n0 <- default out \r\n]"),
        QStringLiteral("} end Case 8 bit\r\n")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The end of the list closes an element as an empty line does, so pins already read still give
    // their equation. A lone "%" is passed over and the output after it is still read. A pin line
    // with a leading blank yields an empty name, and its inverse mark leaves just "/". A case
    // table without pins gives empty In and Out parts, not a missing-pin error.
    EXPECT_EQ(generate(c.list).text, c.text);
  }
}

TEST(EquationsText, EightBitCaseWithOnePair)
{
  // The option lines stand between the header and the pins. A line of "in,out;" pairs fills the
  // table, and the line with a single value, "%%0;", gives the default output.
  const Generated g = generate(block(QStringLiteral("C1 cdec"), QStringList{QStringLiteral("%%0,1;"), QStringLiteral("%%0;")} +
                                                                 inputs(QStringLiteral("x"), 8) +
                                                                 QStringList{out(QStringLiteral("y"))}));
  // A case element gives three entries: its pins, its combinations and the closing line. The check
  // is fatal because the entries are indexed below.
  ASSERT_EQ(g.text.size(), 3);
  // An input's value is two to the power of its pin number, so x0 counts 1 and x7 counts 128.
  EXPECT_EQ(g.text[0], QStringLiteral("Case 8 bit {\r\nIn[ \r\nValue 1 = x0\r\nValue 2 = x1\r\nValue 4 = x2\r\n"
                                      "Value 8 = x3\r\nValue 16 = x4\r\nValue 32 = x5\r\nValue 64 = x6\r\n"
                                      "Value 128 = x7\r\n]\r\nOut[ \r\nValue 1 = y\r\n]"));
  EXPECT_EQ(g.text[1], QStringLiteral("Combination[ in=out \r\n0=1\r\n0 <- default out \r\n]"));
  // The CR LF inside this entry, together with the line end added on saving, leaves an empty line
  // after the element in the file.
  EXPECT_EQ(g.text[2], QStringLiteral("} end Case 8 bit\r\n"));
}

TEST(EquationsText, RangesAreNumberedPerLine)
{
  QString first = QStringLiteral("%%");
  QString expected = QStringLiteral("Combination[ ");
  // Builds the option line and its expected text side by side: step 1 adds "10,15;" and
  // Diapazon(1) = 10<->15, step 20 adds "200,205;" and Diapazon(20) = 200<->205.
  for (int i = 1; i <= 20; ++i) {
    first += QStringLiteral("%1,%2;").arg(i * 10).arg(i * 10 + 5);
    expected += QStringLiteral("\r\nDiapazon(%1) = %2<->%3").arg(i).arg(i * 10).arg(i * 10 + 5);
  }
  // The range on the second option line is number 1 again, not 21. The comma parts the bounds, so
  // both minus signs belong to their numbers.
  expected += QStringLiteral("\r\nDiapazon(1) = -7<->-2");
  const Generated g = generate(block(QStringLiteral("R1 cDiap"), QStringList{first, QStringLiteral("%%-7,-2;")} +
                                                                   inputs(QStringLiteral("x"), 16) +
                                                                   QStringList{nullOut(), out(QStringLiteral("y"))}));
  ASSERT_EQ(g.text.size(), 3);
  EXPECT_TRUE(g.text[0].startsWith(QStringLiteral("Case diap {\r\nIn[ \r\nValue 1 = x0\r\n")));
  // The sixteenth input counts 32768, two to the power 15. The unconnected first output is left
  // out, but y keeps the value 2 of its own pin.
  EXPECT_TRUE(g.text[0].endsWith(QStringLiteral("Value 32768 = x15\r\n]\r\nOut[ \r\nValue 2 = y\r\n]")));
  // The ranges entry ends with its last range: this kind has no default line, and the entry closes
  // without a bracket of its own.
  EXPECT_EQ(g.text[1], expected);
  EXPECT_EQ(g.text[2], QStringLiteral("} end Case diap\r\n"));
}

TEST(EquationsText, MaskedCaseCountsItsCombinationsAndKeepsSignedValues)
{
  const Generated g =
      generate(block(QStringLiteral("M1 cMask"), QStringList{QStringLiteral("%%2,2;"), QStringLiteral("%%5-7,1;-5-3,-1;"),
                                                             QStringLiteral("%%3,2;-3,4;"), QStringLiteral("%%-1;")} +
                                                     inputs(QStringLiteral("x"), 16) + QStringList{out(QStringLiteral("y"))}));
  // One entry more than the other case kinds, because the number of combinations has an entry of
  // its own.
  ASSERT_EQ(g.text.size(), 4);
  // Two masked and two plain combinations are given in the list; the sum is written out, not added
  // up.
  EXPECT_EQ(g.text[1], QStringLiteral("Number of combinations -> 2+2;"));
  EXPECT_EQ(g.text[2], QStringLiteral("Combination[ \r\nIn=5 Mask=7 => Out=1\r\nIn=-5 Mask=3 => Out=-1"
                                      "\r\nIn=3 => Out=2\r\nIn=-3 => Out=4\r\nIn=-1 <- default out \r\n]"));
  EXPECT_EQ(g.text[3], QStringLiteral("} end Case Masked\r\n"));
}

TEST(EquationsText, LargeCaseTableIsFollowedByTheNextElement)
{
  // 256 pairs: 13 option lines of up to 20 pairs and the default line.
  QStringList table;
  QString line;
  for (int i = 0; i < 256; ++i) {
    // Starts a new option line at 0, 20, 40 and so on up to 240. At 0 there is no finished line to
    // store yet, hence the inner check.
    if (i % 20 == 0) {
      if (i > 0)
        table << line;
      line = QStringLiteral("%%");
    }
    line += QStringLiteral("%1,%2;").arg(i).arg(255 - i);
  }
  // The loop stores a line when the next one begins, so the last one, with the 16 pairs from 240
  // to 255, has to be added here, before the default line.
  table << line << QStringLiteral("%%7;");
  // Thirteen lines of pairs and one default line; this checks the test's own input before the
  // result is judged.
  ASSERT_EQ(table.size(), 14);
  const QStringList list = block(QStringLiteral("C1 cdec"), table + inputs(QStringLiteral("x"), 8) +
                                                                 QStringList{out(QStringLiteral("y"))}) +
                           block(QStringLiteral("N1 and"), {in(QStringLiteral("y")), out(QStringLiteral("n"))});
  const Generated g = generate(list);
  EXPECT_TRUE(g.messages.isEmpty());
  ASSERT_EQ(g.text.size(), 4);
  // One CR LF after the heading, one after each of the 256 pairs and one after the default line
  // make 258.
  EXPECT_EQ(g.text[1].count(QStringLiteral("\r\n")), 256 + 2);
  EXPECT_TRUE(g.text[1].endsWith(QStringLiteral("\r\n255=0\r\n7 <- default out \r\n]")));
  // The fourth entry is the next element's equation, which shows that the long table was read to
  // its end and no line of it was taken for a new element.
  EXPECT_EQ(g.text[3], QStringLiteral("n = [ y ]"));
}

TEST(EquationsText, StateMachineOfOneStateWithoutTransitions)
{
  // After the pins, "%~1 0 " gives the number of states and of transitions, and the next two lines
  // the initial and the reset jump as input-mask=state. Then comes the state itself: "%~0 " is its
  // number of transitions and "%%00000001;" its output.
  const QStringList list =
      block(QStringLiteral("F1 fsm"), {in(QStringLiteral("a")), nullIn(), nullOut(), out(QStringLiteral("q")),
                                       QStringLiteral("%~1 0 "), QStringLiteral("%%00000000-11111111=00000001;"),
                                       QStringLiteral("%%00000000-11111111=00000000;"), QStringLiteral("%~0 "),
                                       QStringLiteral("%%00000001;")}) +
      block(QStringLiteral("N1 and"), {in(QStringLiteral("q")), out(QStringLiteral("n"))});
  // The unconnected input is written as the constant 1, while the unconnected output is left out
  // and q stays bit 1. An empty entry stands between the last state and the closing line.
  EXPECT_EQ(generate(list).text,
            QStringList({QStringLiteral("Finite-state machine {\r\nIn[ \r\nbit 0 = a\r\nbit 1 = 1\r\n]\r\nOut[ "
                                        "\r\nbit 1 = q\r\n]"),
                         QStringLiteral("States = 1 Jumps = 0"),
                         QStringLiteral("Init jamp -> In=[00000000] Mask =[11111111] Jupm to state [00000001]"),
                         QStringLiteral("Reset jamp -> In=[00000000] Mask =[11111111] Jupm to state [00000000]"),
                         QStringLiteral("State № 1 have 0  jamp."), QStringLiteral("Out= 00000001"), QString(),
                         QStringLiteral("} end Finite-state machine\r\n"), QStringLiteral("n = [ q ]")}));
}

TEST(EquationsText, StateMachineNumbersTransitionsAcrossTheirLines)
{
  // One transition: the input pattern, its mask and the state it leads to.
  const QString t = QStringLiteral("00000001-11111110=00000010;");
  // The first state's five transitions are spread over three lines: two after the output value,
  // then two, then one. The reader must go on until it has the announced five and then take "%~1 "
  // as the start of the second state. The header's 6 is the sum 5 + 1.
  const QStringList list = block(
      QStringLiteral("F1 fsm"),
      {in(QStringLiteral("a")), out(QStringLiteral("q")), QStringLiteral("%~2 6 "), QStringLiteral("%%00000000-11111111=00000001;"),
       QStringLiteral("%%00000000-11111111=00000000;"), QStringLiteral("%~5 "), QStringLiteral("%%00000001;") + t + t,
       QStringLiteral("%%") + t + t, QStringLiteral("%%") + t, QStringLiteral("%~1 "),
       QStringLiteral("%%00000000;00000000-11111110=00000001;")});
  const QStringList text = generate(list).text;
  const QString jump = QStringLiteral(" -> In=[00000001] Mask =[11111110] Jupm to state [00000010]");
  // Skips the entry with the pins. Numbers run from 1 to 5 across the three lines and start again
  // at 1 in the second state.
  EXPECT_EQ(text.mid(1), QStringList({QStringLiteral("States = 2 Jumps = 6"),
                                      QStringLiteral("Init jamp -> In=[00000000] Mask =[11111111] Jupm to state [00000001]"),
                                      QStringLiteral("Reset jamp -> In=[00000000] Mask =[11111111] Jupm to state [00000000]"),
                                      QStringLiteral("State № 1 have 5  jamp."), QStringLiteral("Out= 00000001"),
                                      QStringLiteral("Jamp №1") + jump, QStringLiteral("Jamp №2") + jump,
                                      QStringLiteral("Jamp №3") + jump, QStringLiteral("Jamp №4") + jump,
                                      QStringLiteral("Jamp №5") + jump, QStringLiteral("State № 2 have 1  jamp."),
                                      QStringLiteral("Out= 00000000"),
                                      QStringLiteral("Jamp №1 -> In=[00000000] Mask =[11111110] Jupm to state [00000001]"),
                                      QString(), QStringLiteral("} end Finite-state machine\r\n")}));
}

TEST(EquationsText, StateMachineWithoutItsLinesSaysSo)
{
  // The name "F 1" holds a blank, so the error entry also shows that the full name is kept when
  // the kind is cut from the header.
  const QStringList list = block(QStringLiteral("F 1 fsm"), {in(QStringLiteral("a")), out(QStringLiteral("q"))}) +
                           block(QStringLiteral("N1 and"), {in(QStringLiteral("q")), out(QStringLiteral("n"))});
  // The error takes the place of the states, but the pins entry before it and the closing line
  // after it are still written. This differs from a missing pin, which leaves nothing but the
  // error.
  EXPECT_EQ(generate(list).text,
            QStringList({QStringLiteral("Finite-state machine {\r\nIn[ \r\nbit 0 = a\r\n]\r\nOut[ \r\nbit 0 = q\r\n]"),
                         QStringLiteral("\r\nERROR [ELEMENT F 1 HAS NO STATE-MACHINE LINES]\r\n"), QString(),
                         QStringLiteral("} end Finite-state machine\r\n"), QStringLiteral("n = [ q ]")}));
}

TEST(EquationsText, SignalReferences)
{
  const struct {
    // A signal as the walk stores it: the name, "=", and 1 if the pin is inverted.
    QString entry;
    // Asks for the opposite of the stored sense. Two inversions cancel out: "X=1" with complement
    // gives X, not //X.
    bool complement;
    // An unconnected pin becomes a digit, its inversion flag, which complement flips:
    // "_null_out_=1" with complement gives 0.
    QString ref;
    // Depends on the name alone, which must match in full: "_null_in_x" merely begins like an
    // unconnected input and is an ordinary signal.
    bool constant;
  } cases[] = {
      {QStringLiteral("X=0"), false, QStringLiteral("X"), false},
      {QStringLiteral("X=1"), false, QStringLiteral("/X"), false},
      {QStringLiteral("X=0"), true, QStringLiteral("/X"), false},
      {QStringLiteral("X=1"), true, QStringLiteral("X"), false},
      {QStringLiteral("_null_in_=1"), false, QStringLiteral("1"), true},
      {QStringLiteral("_null_in_=0"), false, QStringLiteral("0"), true},
      {QStringLiteral("_null_out_=1"), true, QStringLiteral("0"), true},
      {QStringLiteral("_null_in_x=1"), false, QStringLiteral("/_null_in_x"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry.toStdString());
    EXPECT_EQ(TLogFile::FormatSignalRef(c.entry, c.complement), c.ref);
    EXPECT_EQ(TLogFile::IsConstantSignal(c.entry), c.constant);
  }
}

namespace {

// One block of every kind, as small as the kind allows, with a signal
// named in Cyrillic letters.
QStringList everyKind()
{
  // The order of the blocks is the order of the text in the saved-file test, so a block added or
  // moved here must be added or moved there too.
  QStringList list;
  // The Cyrillic name makes the encoding of the saved file matter, not just its wording.
  list += block(QStringLiteral("A1 and"), {in(QStringLiteral("Пуск")), in(QStringLiteral("X2"), true), out(QStringLiteral("Y1"))});
  list += block(QStringLiteral("O1 or"), {in(QStringLiteral("X1")), nullIn(), out(QStringLiteral("Y2"))});
  // The second output is unconnected and inverted, and still gives no equation.
  list += block(QStringLiteral("T1 trigger"), {in(QStringLiteral("X1"), true), in(QStringLiteral("X2"), true),
                                               out(QStringLiteral("Q")), nullOut(true)});
  list += block(QStringLiteral("TM1 timer 4"), {in(QStringLiteral("X1")), in(QStringLiteral("X2")), out(QStringLiteral("T"))});
  // Gives the unknown-type entry with the number 4 instead of an equation, so the file also
  // contains an error entry's blank lines.
  list += block(QStringLiteral("L1 delay"), {in(QStringLiteral("X1")), out(QStringLiteral("L"))});
  list += block(QStringLiteral("D1 dtrigger"), {in(QStringLiteral("X1")), in(QStringLiteral("X2")), out(QStringLiteral("D"))});
  list += block(QStringLiteral("C1 cnt"), {in(QStringLiteral("X1")), in(QStringLiteral("X2")), nullOut(), out(QStringLiteral("C2"))});
  // With output 1 unconnected, Z2 is still output 2, binary 0010, so X1 alone is plain in its
  // equation.
  list += block(QStringLiteral("DC1 dcd"), inputs(QStringLiteral("X"), 4) + QStringList{out(QStringLiteral("Z0")), nullOut(),
                                                                                       out(QStringLiteral("Z2"))});
  list += block(QStringLiteral("R1 drstrigger"), inputs(QStringLiteral("X"), 4) + QStringList{out(QStringLiteral("R"))});
  list += block(QStringLiteral("G1 d8trigger"), inputs(QStringLiteral("X"), 10) + QStringList{out(QStringLiteral("G0"))});
  list += block(QStringLiteral("P1 d8rscnt"), inputs(QStringLiteral("X"), 11) + QStringList{out(QStringLiteral("P0"))});
  list += block(QStringLiteral("B1 cbyte"), inputs(QStringLiteral("X"), 16) + QStringList{out(QStringLiteral("GT")), nullOut(),
                                                                                         out(QStringLiteral("LT"))});
  list += block(QStringLiteral("X1 xor "), {in(QStringLiteral("X1")), in(QStringLiteral("X2")), out(QStringLiteral("XR"))});
  list += block(QStringLiteral("PT1 predtimer 2"), inputs(QStringLiteral("X"), 3) + QStringList{out(QStringLiteral("PT"))});
  list += block(QStringLiteral("CD1 cdec"), QStringList{QStringLiteral("%%1,2;3,4;"), QStringLiteral("%%0;")} +
                                                inputs(QStringLiteral("X"), 8) + QStringList{nullOut(), out(QStringLiteral("CD"))});
  list += block(QStringLiteral("RC1 rcnt"), inputs(QStringLiteral("X"), 3) + QStringList{out(QStringLiteral("RC"))});
  // Has to come before K1, the commutator further down, so that the file contains a label for a
  // pending jump target.
  list += block(QStringLiteral("J1 ifgoto    K1    0"), {in(QStringLiteral("X1"))});
  // The 16-bit table keeps numbers as they are written, so -1 and 65535 come out unchanged and are
  // not brought to one form. Two inputs are enough for this kind.
  list += block(QStringLiteral("CW1 cdec16"), QStringList{QStringLiteral("%%-1,65535;"), QStringLiteral("%%2;")} +
                                                  inputs(QStringLiteral("X"), 2) + QStringList{out(QStringLiteral("CW"))});
  // One combination of each sort: "8-12,3;" has a mask and becomes In=8 Mask=12, "5,6;" has none.
  // The counts line before them has to say 1 and 1.
  list += block(QStringLiteral("CM1 cMask"), QStringList{QStringLiteral("%%1,1;"), QStringLiteral("%%8-12,3;"),
                                                         QStringLiteral("%%5,6;"), QStringLiteral("%%0;")} +
                                                 inputs(QStringLiteral("X"), 2) + QStringList{out(QStringLiteral("CM"))});
  list += block(QStringLiteral("CR1 cDiap"), QStringList{QStringLiteral("%%0,9;10,99;")} + inputs(QStringLiteral("X"), 2) +
                                                 QStringList{out(QStringLiteral("CR0")), out(QStringLiteral("CR1"))});
  // The smallest commutator: one pair and a select, so X2 chooses between X0 and X1 for the single
  // output.
  list += block(QStringLiteral("K1 commut"), inputs(QStringLiteral("X"), 3) + QStringList{out(QStringLiteral("K"))});
  // Thirteen inputs are needed even for one output, because the shared RZ signal is the last of
  // them, pin 12.
  list += block(QStringLiteral("F1 filter"), inputs(QStringLiteral("X"), 13) + QStringList{out(QStringLiteral("F0"))});
  // Two states and one transition: the first state leads to the second, and the second has no way
  // on, so both forms of a state appear in the file.
  list += block(QStringLiteral("SM1 fsm"), {in(QStringLiteral("X1")), out(QStringLiteral("S0")), QStringLiteral("%~2 1 "),
                                            QStringLiteral("%%00000000-11111110=00000001;"),
                                            QStringLiteral("%%00000000-11111111=00000000;"), QStringLiteral("%~1 "),
                                            QStringLiteral("%%00000000;00000001-11111110=00000010;"), QStringLiteral("%~0 "),
                                            QStringLiteral("%%00000001;")});
  return list;
}

}  // namespace

TEST(EquationsText, SavedFileOfEveryKindByteForByte)
{
  testsupport::TempDir dir;
  const QString path = dir.file(QStringLiteral("qvca.txt"));
  const Generated g = generate(everyKind());
  // Stops the test if the file could not be written, since comparing its bytes would then tell
  // nothing.
  ASSERT_TRUE(TLogFile::SaveList(g.text, path));
  // Read as raw bytes so that line ends and encoding are part of the comparison.
  const QByteArray bytes = testsupport::readFile(path);
  // The file as a reader sees it: every entry ends in CR LF, and an entry's
  // own CR LF pairs make lines of their own; Windows-1251 throughout.
  const QString expected = QStringLiteral(
      "Y1 = [ Пуск & /X2 ]\r\n"
      "Y2 = [ X1 | 1 ]\r\n"
      "Q = Trigger[ SET->/X1   RES->/X2 ]\r\n"
      "T = Timer(200ms) [ START->X1   RST->X2 ]\r\n"
      "\r\n"
      "ERROR [FIND UNKNOWN TYPE ELEMENT 4]\r\n"
      "\r\n"
      "D = D-trigger[ DATA->X1   CLK->X2 ]\r\n"
      "C2 = Counter=2[ CNT->X1  RST->X2 ]\r\n"
      "Z0 = [ /X0 & /X1 & /X2 & /X3 ]\r\n"
      "Z2 = [ /X0 & X1 & /X2 & /X3 ]\r\n"
      "R = DRS Trigger[ SET->X0   RES->X3   DATA->X1   CLK->X2 ]\r\n"
      "G0 = Register[ DATA->X0   CLK->X8   RST->X9 ]\r\n"
      "P0 = preCounter=1[ CNT->X10   RST->X9   DATA->X0   SET->X8 ]\r\n"
      "GT = CompareByte[ b1(X0,X1,X2,X3,X4,X5,X6,X7) > b2(X8,X9,X10,X11,X12,X13,X14,X15) ]\r\n"
      "LT = CompareByte[ b1(X0,X1,X2,X3,X4,X5,X6,X7) < b2(X8,X9,X10,X11,X12,X13,X14,X15) ]\r\n"
      "XR = [ X1 ~ X2 ]\r\n"
      "PT = preTimer(baseTime 100ms) [ START->X0   RST->X1   PreSet->(X2,) ]\r\n"
      "Case 8 bit {\r\n"
      "In[ \r\n"
      "Value 1 = X0\r\n"
      "Value 2 = X1\r\n"
      "Value 4 = X2\r\n"
      "Value 8 = X3\r\n"
      "Value 16 = X4\r\n"
      "Value 32 = X5\r\n"
      "Value 64 = X6\r\n"
      "Value 128 = X7\r\n"
      "]\r\n"
      "Out[ \r\n"
      "Value 2 = CD\r\n"
      "]\r\n"
      "Combination[ in=out \r\n"
      "1=2\r\n"
      "3=4\r\n"
      "0 <- default out \r\n"
      "]\r\n"
      "} end Case 8 bit\r\n"
      "\r\n"
      "RC = reversCounter=1[ CNT->X0  RST->X1   REVERS->X2]\r\n"
      "if[ X1=1 ] -> Goto( K1)\r\n"
      "Case 16 bit {\r\n"
      "In[ \r\n"
      "Value 1 = X0\r\n"
      "Value 2 = X1\r\n"
      "]\r\n"
      "Out[ \r\n"
      "Value 1 = CW\r\n"
      "]\r\n"
      "Combination[ in=out \r\n"
      "-1=65535\r\n"
      "2 <- default out \r\n"
      "]\r\n"
      "} end Case 16 bit\r\n"
      "\r\n"
      "Case Masked {\r\n"
      "In[ \r\n"
      "Value 1 = X0\r\n"
      "Value 2 = X1\r\n"
      "]\r\n"
      "Out[ \r\n"
      "Value 1 = CM\r\n"
      "]\r\n"
      "Number of combinations -> 1+1;\r\n"
      "Combination[ \r\n"
      "In=8 Mask=12 => Out=3\r\n"
      "In=5 => Out=6\r\n"
      "In=0 <- default out \r\n"
      "]\r\n"
      "} end Case Masked\r\n"
      "\r\n"
      "Case diap {\r\n"
      "In[ \r\n"
      "Value 1 = X0\r\n"
      "Value 2 = X1\r\n"
      "]\r\n"
      "Out[ \r\n"
      "Value 1 = CR0\r\n"
      "Value 2 = CR1\r\n"
      "]\r\n"
      "Combination[ \r\n"
      "Diapazon(1) = 0<->9\r\n"
      "Diapazon(2) = 10<->99\r\n"
      "} end Case diap\r\n"
      "\r\n"
      "GOTO Point[ K1 ]\r\n"
      "K = [( X0 & X2 ) | ( X1 & /X2 )]\r\n"
      "F0 = filtr[ IN->X0   RZ=X12 ]\r\n"
      "Finite-state machine {\r\n"
      "In[ \r\n"
      "bit 0 = X1\r\n"
      "]\r\n"
      "Out[ \r\n"
      "bit 0 = S0\r\n"
      "]\r\n"
      "States = 2 Jumps = 1\r\n"
      "Init jamp -> In=[00000000] Mask =[11111110] Jupm to state [00000001]\r\n"
      "Reset jamp -> In=[00000000] Mask =[11111111] Jupm to state [00000000]\r\n"
      "State № 1 have 1  jamp.\r\n"
      "Out= 00000000\r\n"
      "Jamp №1 -> In=[00000001] Mask =[11111110] Jupm to state [00000010]\r\n"
      "State № 2 have 0  jamp.\r\n"
      "Out= 00000001\r\n"
      "\r\n"
      "} end Finite-state machine\r\n"
      "\r\n");
  // The expected text is encoded in the same way as the file should be, so a wrong line end, blank
  // or letter fails here.
  EXPECT_EQ(bytes, Cp1251::encode(expected));
  // These bytes are spelled out by hand and do not pass through Cp1251::encode, so a mistake
  // shared by the encoder and the saved file would still show. B9 is the code of the № sign.
  EXPECT_TRUE(bytes.contains("State \xB9 1 have 1  jamp.\r\n"));
  // The four letters of the Cyrillic signal name, one byte each; in UTF-8 they would take two.
  EXPECT_TRUE(bytes.contains("Y1 = [ \xCF\xF3\xF1\xEA & /X2 ]\r\n"));
}
