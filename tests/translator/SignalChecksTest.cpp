/*
 * Calls the signal and driver bit checks of TLogFile directly on hand-written lines, without a
 * translation run. CheckSignals takes element text and reference lines, looks first for outputs
 * driven twice and then for connectors lacking a driver or a reader. The bit checks take comment
 * lines of the form bit;signal;driver;comment and sort, group or drop them. A check returns true
 * when it has reported something; findings go to Log, and some also raise a box that ScriptedUi
 * collects. The ordering by the drivers table needs a master table installed beforehand.
 */
#include "translator/LogFile.h"

#include "drivers/DriversInfo.h"
#include "drivers/DriversServices.h"
#include "platform/ScriptedUi.h"

#include <gtest/gtest.h>

namespace {

// A pin line as the element writers put it.
QString pin(const QString& name, bool output, bool inverse = false)
{
  // The name is padded to 15 characters, so the direction starts at column 17 for names up to that
  // length: Y1 as an output gives the percent sign, Y1, thirteen blanks, one more blank and "out
  // ". A longer name is not cut and shifts the direction.
  return u'%' + name.leftJustified(15) + u' ' + (output ? QStringLiteral("out ") : QStringLiteral("in ")) +
         (inverse ? QStringLiteral("inverse") : QString());
}

// This entry separates the two sections: the result of the double driver check stands before it,
// that of the connector check after it.
const QString kFirstHeading = QStringLiteral("Проверка связей и переходных сигналов (переходов со схемы на схему)");

// The master table of a project, installed for the test's lifetime.
class MasterTable
{
public:
  MasterTable()
  {
    // The previous table must be read before the new one is installed, or there would be nothing
    // to return to.
    m_previous = MasterDriversInfo();
    SetMasterDriversInfo(&info);
  }
  // The destructor body runs before info is destroyed, so the global never points at a dead table.
  ~MasterTable() { SetMasterDriversInfo(m_previous); }
  TDriversInfo info;

private:
  TDriversInfo* m_previous;
};

}  // namespace

TEST(SignalChecks, ContainsTextComparesTrimmedLinesExactly)
{
  // The second entry begins with X1 but has more text after it, so a search for X1 fails. This is
  // how a bare connector name is told from a signal line that also names a driver type.
  const QStringList list{QStringLiteral("  con1\t"), QStringLiteral("X1          DIN 3")};
  EXPECT_TRUE(TLogFile::ContainsText(QStringLiteral("con1"), list));
  EXPECT_FALSE(TLogFile::ContainsText(QStringLiteral("CON1"), list));
  EXPECT_FALSE(TLogFile::ContainsText(QStringLiteral("X1"), list));
}

TEST(SignalChecks, EmptyElementListPassesBothSections)
{
  ScriptedUi ui;
  TLogFile log;
  EXPECT_FALSE(log.CheckSignals({}, {}));
  // The first section has no heading in this log, only its result.
  EXPECT_EQ(log.Log, QStringList({QStringLiteral(" OK"), kFirstHeading, QStringLiteral(" OK")}));
  EXPECT_TRUE(ui.messages.empty());
}

TEST(SignalChecks, SignalDrivenTwiceIsReportedOnce)
{
  ScriptedUi ui;
  TLogFile log;
  // Three elements drive Y1, the last with an inverse mark that must not hide the name. One report
  // is expected, not one for each further driver.
  const QStringList elements{QStringLiteral("A1 and"), pin(QStringLiteral("Y1"), true), QString(),
                             QStringLiteral("A2 or"),  pin(QStringLiteral("Y1"), true), QString(),
                             QStringLiteral("A3 or"),  pin(QStringLiteral("Y1"), true, true)};
  // Y1 has a driver type behind its name, so it is no connector, and the second section does not
  // mind that no element reads it.
  const QStringList signalLines{QStringLiteral("Y1          DOUT 0")};
  EXPECT_TRUE(log.CheckSignals(elements, signalLines));
  const QString text = QStringLiteral("   Сигнал Y1 является выходным более чем для одного элемента!");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, text);
  EXPECT_TRUE(ui.messages[0].plain);
  EXPECT_EQ(log.Log, QStringList({text, kFirstHeading, QStringLiteral(" OK")}));
}

TEST(SignalChecks, ConnectorsMustBeBothDrivenAndRead)
{
  const struct {
    const char* what;
    QStringList elements;
    QStringList expected;
  } cases[] = {
      {"read only", {pin(QStringLiteral("con1"), false)},
       {QStringLiteral(" OK"), kFirstHeading, QStringLiteral("   Сигнал con1 не является выходным ни на одной схеме")}},
      {"driven only", {pin(QStringLiteral("con1"), true)},
       {QStringLiteral(" OK"), kFirstHeading, QStringLiteral("   Сигнал con1 не является входным ни на одной схеме")}},
      {"driven in one scheme, read in another",
       {pin(QStringLiteral("con1"), true), QString(), pin(QStringLiteral("con1"), false)},
       {QStringLiteral(" OK"), kFirstHeading, QStringLiteral(" OK")}},
      {"unconnected pins", {pin(QStringLiteral("_null_in_"), false), pin(QStringLiteral("_null_out_"), true)},
       {QStringLiteral(" OK"), kFirstHeading, QStringLiteral(" OK")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedUi ui;
    TLogFile log;
    // All three names stand bare, which makes them connectors. The two _null_ names are in the
    // list on purpose: although one is only read and the other only driven, they must pass.
    const QStringList signalLines{QStringLiteral("con1"), QStringLiteral("_null_in_"), QStringLiteral("_null_out_")};
    // The first section passes in all these cases, so the last entry alone decides the return
    // value.
    EXPECT_EQ(log.CheckSignals(c.elements, signalLines), c.expected.last() != QLatin1String(" OK"));
    EXPECT_EQ(log.Log, c.expected);
    // A connector finding goes to the log only, whereas a double driver also raises a box.
    EXPECT_TRUE(ui.messages.empty());
  }
}

TEST(SignalChecks, NamesInAnotherLetterCaseAreTheSameSignal)
{
  // The spelling in a report depends on the section: the connector check names the first one met,
  // here CON1, while the double driver check names the one met the second time, so y1 followed by
  // Y1 is reported as Y1.
  const struct {
    const char* what;
    QStringList elements;
    QStringList references;
    QStringList expected;
  } cases[] = {
      {"connector driven as Con1, read as con1",
       {pin(QStringLiteral("Con1"), true), pin(QStringLiteral("con1"), false), pin(QStringLiteral("con1"), false)},
       {QStringLiteral("con1"), QStringLiteral("Con1")},
       {QStringLiteral(" OK"), kFirstHeading, QStringLiteral(" OK")}},
      {"connector read in two spellings, named by the first",
       {pin(QStringLiteral("CON1"), false), pin(QStringLiteral("con1"), false)},
       {QStringLiteral("con1"), QStringLiteral("CON1")},
       {QStringLiteral(" OK"), kFirstHeading, QStringLiteral("   Сигнал CON1 не является выходным ни на одной схеме")}},
      {"output driven as y1 and Y1, named as met the second time",
       {pin(QStringLiteral("y1"), true), pin(QStringLiteral("Y1"), true), pin(QStringLiteral("Y1"), true)},
       {QStringLiteral("Y1          DOUT 0")},
       {QStringLiteral("   Сигнал Y1 является выходным более чем для одного элемента!"), kFirstHeading,
        QStringLiteral(" OK")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedUi ui;
    TLogFile log;
    // Either section can fail in this table, so both the first and the last entry are looked at.
    EXPECT_EQ(log.CheckSignals(c.elements, c.references), c.expected.last() != QLatin1String(" OK") ||
                                                              c.expected.first() != QLatin1String(" OK"));
    EXPECT_EQ(log.Log, c.expected);
  }
}

TEST(SignalChecks, WithConnectorLinesAsReferenceEveryOutputIsCheckedForTwoDrivers)
{
  ScriptedUi ui;
  TLogFile log;
  const QStringList elements{pin(QStringLiteral("con1"), true), pin(QStringLiteral("con1"), true)};
  // A whole comment line is not the bare name con1, so con1 does not count as a connector here.
  // Its two drivers are reported, and the connector section passes although nothing reads it.
  EXPECT_TRUE(log.CheckSignals(elements, {QStringLiteral("0;con1;_VAR_Driver_;")}));
  EXPECT_EQ(log.Log.last(), QStringLiteral(" OK"));
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST(SignalChecks, BitsOfOneDriverAreSortedAndSharedBitsReported)
{
  ScriptedUi ui;
  TLogFile log;
  // C belongs to another driver and is left out. The bits 3, 1, 3 become 1, 3, 3, and A stays
  // before D because equal bits keep their order.
  const QStringList comments{QStringLiteral("3;A;DRV;first"), QStringLiteral("1;B;DRV;"),
                             QStringLiteral("5;C;OTHER;"), QStringLiteral("3;D;DRV;")};
  QStringList out;
  EXPECT_TRUE(log.CheckBitsOfDriver(QStringLiteral("DRV"), comments, out));
  EXPECT_EQ(out, QStringList({QStringLiteral("1;B;DRV;"), QStringLiteral("3;A;DRV;first"), QStringLiteral("3;D;DRV;")}));
  ASSERT_EQ(ui.messages.size(), 1u);
  // D already stands right of A after the sort step, so the clash is found without moving it. The
  // box then has the same indented text as the log.
  EXPECT_EQ(ui.messages[0].text, QStringLiteral(" Два выхода A и D\n    занимают один 3-й бит в драйвере DRV"));
  EXPECT_EQ(log.Log, QStringList({QStringLiteral(" Два выхода A и D\n    занимают один 3-й бит в драйвере DRV")}));

  // out still holds the three lines from the call above; an empty driver name must clear it and
  // report nothing.
  EXPECT_FALSE(log.CheckBitsOfDriver(QString(), comments, out));
  EXPECT_TRUE(out.isEmpty());
}

TEST(SignalChecks, SharedBitMetDuringTheSortHasTheShortBoxText)
{
  ScriptedUi ui;
  TLogFile log;
  QStringList out;
  // 2, 4, 2: the second 2 moves left past 4 and then meets the first.
  EXPECT_TRUE(log.CheckBitsOfDriver(
      QStringLiteral("DRV"), {QStringLiteral("2;A;DRV;"), QStringLiteral("4;B;DRV;"), QStringLiteral("2;C;DRV;")}, out));
  EXPECT_EQ(out, QStringList({QStringLiteral("2;A;DRV;"), QStringLiteral("2;C;DRV;"), QStringLiteral("4;B;DRV;")}));
  ASSERT_EQ(ui.messages.size(), 1u);
  // The box has no indent on its second line, while the log entry below keeps it.
  EXPECT_EQ(ui.messages[0].text, QStringLiteral(" Два выхода A и C\nзанимают один 2-й бит в драйвере DRV"));
  EXPECT_EQ(log.Log.last(), QStringLiteral(" Два выхода A и C\n    занимают один 2-й бит в драйвере DRV"));
}

TEST(SignalChecks, DriverBitsGroupCommentsInputsFirst)
{
  ScriptedUi ui;
  TLogFile log;
  // The last driver differs from IN1 only in letter case and has the opposite direction. It gets
  // no entry of its own in the result and does not turn IN1 into an output.
  QStringList drivers{QStringLiteral("IN1 in  DIN 00000000 8 0"), QStringLiteral("OUT1 out DOUT 00000010 8 0"),
                      QStringLiteral("IN2 in  DIN 00000020 8 0"), QStringLiteral("OUT2 out DOUT 00000030 8 0"),
                      QStringLiteral("in1 out DOUT 00000040 8 0")};
  // The lines are shuffled across drivers, OUT2 has its bits in reverse, and con belongs to
  // _VAR_Driver_, which is not in the drivers list, so its line is dropped.
  QStringList comments{QStringLiteral("1;Y1;OUT2;"), QStringLiteral("0;X1;IN1;"), QStringLiteral("2;X2;IN2;"),
                       QStringLiteral("0;Y0;OUT1;"), QStringLiteral("0;con;_VAR_Driver_;"),
                       QStringLiteral("0;Y2;OUT2;")};
  // Both lists are replaced in place. The drivers become name=0 for inputs and name=1 for outputs;
  // the inputs come out in reverse, IN2 before IN1, the outputs as given. The comments then follow
  // this driver order, sorted by bit within each driver.
  EXPECT_FALSE(log.CheckDriverBits(comments, drivers));
  EXPECT_EQ(drivers, QStringList({QStringLiteral("IN2=0"), QStringLiteral("IN1=0"), QStringLiteral("OUT1=1"),
                                  QStringLiteral("OUT2=1")}));
  EXPECT_EQ(comments, QStringList({QStringLiteral("2;X2;IN2;"), QStringLiteral("0;X1;IN1;"), QStringLiteral("0;Y0;OUT1;"),
                                   QStringLiteral("0;Y2;OUT2;"), QStringLiteral("1;Y1;OUT2;")}));
  EXPECT_TRUE(ui.messages.empty());
}

TEST(SignalChecks, CommentsFollowTheDriversTableAndUnknownSignalsDrop)
{
  // OrderCommentsByDriverTable gets no table as an argument and reads the installed one.
  MasterTable master;
  TDriversInfo& info = master.info;
  // The order of the calls matters: the driver names its type, and each bit names its driver.
  ASSERT_EQ(info.AddType(QStringLiteral("DIN"), 1, false), DriversResult::Ok);
  ASSERT_GE(info.AddDriver(QStringLiteral("IN1"), QStringLiteral("DIN"), 0, 0, 8, 0), 0);
  // X2 is added before X1 although its bit is higher, so the result shows that the table's order
  // counts and not the bit number.
  ASSERT_GE(info.AddBit(QStringLiteral("X2"), QStringLiteral("IN1"), 2, QString()), 0);
  ASSERT_GE(info.AddBit(QStringLiteral("X1"), QStringLiteral("IN1"), 1, QString()), 0);
  TLogFile log;
  // GONE is not in the table and disappears. X1 comes twice, and the later line, the one with
  // "new", is kept.
  QStringList comments{QStringLiteral("1;X1;IN1;old"), QStringLiteral("7;GONE;IN1;"), QStringLiteral("2;X2;IN1;"),
                       QStringLiteral("1;X1;IN1;new")};
  log.OrderCommentsByDriverTable(comments);
  EXPECT_EQ(comments, QStringList({QStringLiteral("2;X2;IN1;"), QStringLiteral("1;X1;IN1;new")}));
}

TEST(SignalChecks, DriverFieldIsTheThirdField)
{
  // The comment may contain semicolons itself, which must not shift the third field.
  EXPECT_EQ(TLogFile::GetDriverField(QStringLiteral("3;X1;DIN;комментарий; с точкой")), QStringLiteral("DIN"));
  EXPECT_EQ(TLogFile::GetDriverField(QStringLiteral("0;con;_VAR_Driver_;")), QStringLiteral("_VAR_Driver_"));
  // With fewer than three fields the result is empty.
  EXPECT_EQ(TLogFile::GetDriverField(QStringLiteral("3;X1")), QString());
}
