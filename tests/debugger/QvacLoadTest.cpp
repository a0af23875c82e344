// Loading the debug data file: its results, what a damaged file gets, and
// the signal and driver tables built from it.
#include "QvacTestSupport.h"

#include "debugger/MasterDrivers.h"
#include "debugger/RunTimeHost.h"
#include "drivers/DriversInfo.h"
#include "platform/Cp1251.h"
#include "platform/ScriptedUi.h"
#include "support/TestSupport.h"

#include <QFile>

#include <functional>

using namespace qvactest;

namespace {

// A small valid program: one AND element.
DebugFileBuilder valid()
{
  // It has no signal table, so its file ends with the code and the trailing bytes. The refusal
  // cases cut or patch this file at known places.
  DebugFileBuilder b;
  b.element(etAnd, ins(2), outs(1));
  return b;
}

DebugFileBuilder::Fsm smallFsm()
{
  DebugFileBuilder::Fsm f;
  f.inputs = ins(2);
  f.outputs = outs(2);
  // The machine starts in state 1 when both inputs are off. The reset pattern keeps the builder's
  // default.
  f.initial = {0, 0, 1};
  // I0 alone leads from state 1 to 2, and I1 alone leads back. Both targets lie within the two
  // states, so a case that alters one field has that field as its only damage.
  f.states = {{1, {{1, 0, 2}}}, {2, {{2, 0, 1}}}};
  return f;
}

QByteArray chop(QByteArray bytes, int n)
{
  // The array came in by value, so the caller's bytes keep their length.
  bytes.chop(n);
  return bytes;
}

QByteArray withU16(QByteArray bytes, int pos, quint16 v)
{
  // Words are stored low byte first: 2049 is 0x0801 and becomes 01 08. The position counts from
  // the start of the file, and both bytes must already exist.
  bytes[pos] = char(v & 0xFF);
  bytes[pos + 1] = char(v >> 8);
  return bytes;
}

struct Refusal {
  const char* name;
  // A function rather than finished bytes, so each file is built when its case runs, under that
  // case's trace.
  std::function<QByteArray()> bytes;
};

QVector<Refusal> refusals()
{
  // Turns a step that fills a builder into a function that returns the whole file. The step is
  // captured by value because the returned function outlives this call.
  auto built = [](std::function<void(DebugFileBuilder&)> f) {
    return [f] {
      DebugFileBuilder b;
      f(b);
      return b.build();
    };
  };
  // The same for state machines: each call starts from a new smallFsm() and applies one change
  // before the record is written.
  auto fsm = [built](std::function<void(DebugFileBuilder::Fsm&)> change) {
    return built([change](DebugFileBuilder& b) {
      DebugFileBuilder::Fsm f = smallFsm();
      change(f);
      b.fsm(f);
    });
  };
  // The jump cases rest on record sizes. A record header takes three words, so an AND with a
  // single output is four words, or 8 bytes. A jump of 8 over it must skip one element: 2 lands
  // inside the record, a skip count of 2 disagrees with the distance, and 16 runs past the code.
  return {
    {"empty file", [] { return QByteArray(); }},
    {"short header", [] { return valid().build().left(31); }},
    {"code shorter than its size", [] { return chop(valid().build(), 6); }},
    {"no four trailing bytes", [] { return chop(valid().build(), 1); }},
    {"regions past the end", [] { return withU16(valid().build(), kHdrInputRegions, 3); }},
    {"timer count above 2048", [] { return withU16(valid().build(), kHdrTimerCount, 2049); }},
    {"more records than the code holds", built([](auto& b) { b.element(etAnd, {}, {}).headerElementCount(2); })},
    {"record past the end of the code", built([](auto& b) { b.record(etAnd, 5, 0, {I(0)}); })},
    {"record header past the end of the code", built([](auto& b) { b.rawCode(QByteArray(4, '\0'), 1); })},
    {"timer past the end of the code", built([](auto& b) { b.record(etTimer, 2, 1, {I(0), I(1), 0, 0}); })},
    {"unknown type past the end of the code", built([](auto& b) { b.record(30, 1, 1, {I(0)}); })},
    {"trigger with three inputs", built([](auto& b) { b.element(etTrigger, ins(3), outs(1)); })},
    {"register with nine inputs", built([](auto& b) { b.element(etD8Trigger, ins(9), outs(8)); })},
    {"comparator with two outputs", built([](auto& b) { b.element(etCByte, ins(16), outs(2)); })},
    {"pre-timer without its timer word", built([](auto& b) { b.element(etPredTimer, ins(3), outs(1)); })},
    {"case table with half a pair", built([](auto& b) { b.element(etCDec, ins(10), outs(1)); })},
    {"case table without its default", built([](auto& b) { b.element(etCDec, ins(8), outs(1)); })},
    {"16-input case table too short", built([](auto& b) { b.element(etCDec16, ins(16), outs(1)); })},
    {"mask table counts beyond the record",
     built([](auto& b) { b.element(etCMask, ins(16) + QVector<quint16>{5, 0, 0}, outs(1)); })},
    {"mask table counts short of the record",
     built([](auto& b) { b.element(etCMask, ins(16) + QVector<quint16>{0, 0, 0, 0, 0}, outs(1)); })},
    {"range table with half a pair", built([](auto& b) { b.element(etCDiap, ins(17), outs(1)); })},
    {"commutator with the wrong operand count", built([](auto& b) { b.element(etCommut, ins(8), outs(4)); })},
    {"filter without enable and offset", built([](auto& b) { b.element(etFilter, ins(1), outs(1)); })},
    {"jump of six words", built([](auto& b) { b.element(etIfGoto, {I(0), 0, 0}, {}); })},
    {"jump between records",
     built([](auto& b) { b.jump(I(0), 2, 1).element(etAnd, {}, {O(0)}).element(etAnd, {}, {O(1)}); })},
    {"jump whose element skip disagrees",
     built([](auto& b) { b.jump(I(0), 8, 2).element(etAnd, {}, {O(0)}).element(etAnd, {}, {O(1)}); })},
    {"jump past the end of the code", built([](auto& b) { b.jump(I(0), 16, 1).element(etAnd, {}, {O(0)}); })},
    {"jump past the counted records",
     built([](auto& b) { b.jump(I(0), 8, 1).element(etAnd, {}, {O(0)}).headerElementCount(1); })},
    {"state machine transition above its states", fsm([](auto& f) { f.states[1].transitions[0].target = 3; })},
    {"state machine initial target above its states", fsm([](auto& f) { f.initial.target = 3; })},
    {"state machine reset target above its states", fsm([](auto& f) { f.reset.target = 9; })},
    {"state machine with 121 inputs", fsm([](auto& f) { f.inputs = QVector<quint16>(121, I(0)); })},
    {"state machine with 121 outputs", fsm([](auto& f) { f.outputs = QVector<quint16>(121, O(0)); })},
    {"state machine whose transitions miss their count",
     built([](auto& b) {
       b.fsm(smallFsm());
       QByteArray code = b.build();
       // K lies behind the file header, the record header and three more words of the record.
       const int kPos = kHeaderSize + kRecordHeaderBytes + 2 * 2 + 2;  // word K
       // The record carries two transitions, one for each state, so a K of 3 cannot agree with
       // them.
       code = withU16(code, kPos, 3);
       // The builder still holds the intact record. It is replaced because rawCode adds to what is
       // already there.
       b = DebugFileBuilder();
       // The file header and the trailing bytes are stripped, since the new builder writes its own
       // around the patched code. The 1 is the number of elements to count.
       b.rawCode(code.mid(kHeaderSize, code.size() - kHeaderSize - kTrailerSize), 1);
     })},
    {"state machine cut short",
     built([](auto& b) {
       DebugFileBuilder whole;
       whole.fsm(smallFsm());
       // Drops the last three bytes of the record but leaves the file well formed around it, so
       // the refusal has to come from reading the state machine and not from a wrong code size.
       const QByteArray code = whole.build().mid(kHeaderSize, whole.codeSize() - 3);
       b.rawCode(code, 1);
     })},
    {"signal table flag without a table", built([](auto& b) { b.element(etAnd, {}, {}).signalTableFlag(true); })},
    {"signal table ending after both trailing bytes",
     built([](auto& b) { b.element(etAnd, {}, {}).signal(I(0), "a").lastEntryTrailer(2); })},
    {"signal table whose only entry is cut in its name",
     [] {
       DebugFileBuilder b;
       // With no trailing bytes the file ends in the entry itself, so the chop below reaches the
       // name. A cut later entry is merely dropped, as EntryCutInsideItsCommentIsDropped shows; a
       // table left with no entry at all is refused.
       b.element(etAnd, {}, {}).signal(I(0), "abc").lastEntryTrailer(0);
       return chop(b.build(), 3);
     }},
  };
}

TEST(QvacLoad, RefusesDamagedFilesWithAMessageAndKeepsNothing)
{
  for (const Refusal& r : refusals()) {
    SCOPED_TRACE(r.name);
    Rig rig;
    // A good program goes in first. Otherwise the empty results below would hold for a run-time
    // that had never loaded anything, and would not show that a refusal clears the old one.
    ASSERT_EQ(rig.load(valid()), QVAC::lrLoaded);
    EXPECT_EQ(rig.qvac.LoadBytes(r.bytes()), QVAC::lrDamaged);
    EXPECT_FALSE(rig.qvac.IsLoaded());
    EXPECT_FALSE(rig.qvac.LoadError().isEmpty());
    EXPECT_TRUE(rig.qvac.Code().empty());
    EXPECT_TRUE(rig.qvac.RecordStarts().empty());
    EXPECT_TRUE(rig.qvac.Regions().empty());
    EXPECT_EQ(rig.qvac.ElementCount(), 0);
    // Running with nothing loaded must do nothing: the cycle is not even counted.
    rig.qvac.RunCycle();
    EXPECT_EQ(rig.qvac.CycleCount(), 0);
  }
}

TEST(QvacLoad, AcceptsTheLimitsOfTheLayout)
{
  struct Accept {
    const char* name;
    std::function<void(DebugFileBuilder&)> build;
  };
  // Several entries sit just inside a limit that refusals() crosses: 2048 timers against 2049, and
  // 120 state machine inputs or outputs against 121. Timer 2047 is the last of the 2048.
  const QVector<Accept> accepted = {
    {"2048 timers", [](auto& b) { b.timers(2048).timer(I(0), I(1), 1, 2047, {O(0)}); }},
    {"empty code", [](auto&) {}},
    {"bytes after the last record", [](auto& b) { b.element(etAnd, {}, {}).rawCode(QByteArray(3, '\0'), 0); }},
    {"timer whose nIn says anything", [](auto& b) { b.record(etTimer, 9, 1, {I(0), I(1), 0, 0, O(0)}); }},
    {"jump split as one input and three outputs", [](auto& b) { b.element(etIfGoto, {I(0)}, {0, 0, 0}); }},
    {"unknown type with a sound length", [](auto& b) { b.record(etDelay, 1, 1, {I(0), O(0)}); }},
    {"jump onto a record that ends the cycle",
     [](auto& b) { b.jump(I(0), 8, 1).element(etAnd, {}, {O(0)}).record(99, 0, 0, {}); }},
    {"state machine with 120 inputs and outputs",
     [](auto& b) {
       DebugFileBuilder::Fsm f = smallFsm();
       // The same operand may be repeated, so 120 inputs need no 120 different bits.
       f.inputs = QVector<quint16>(120, I(0));
       f.outputs = QVector<quint16>(120, O(0));
       b.fsm(f);
     }},
    {"signal table ending after its comment", [](auto& b) { b.signal(I(0), "a").lastEntryTrailer(0); }},
    {"signal table ending after one trailing byte", [](auto& b) { b.signal(I(0), "a").lastEntryTrailer(1); }},
    {"table after a file without the flag",
     [](auto& b) { b.signal(I(0), "a").lastEntryTrailer(2).signalTableFlag(false); }},
  };
  for (const Accept& a : accepted) {
    SCOPED_TRACE(a.name);
    Rig rig;
    DebugFileBuilder b;
    a.build(b);
    EXPECT_EQ(rig.load(b), QVAC::lrLoaded) << rig.qvac.LoadError().toStdString();
    EXPECT_TRUE(rig.qvac.IsLoaded());
    // No output is checked here; the cycle has to get through an accepted file, including unknown
    // types and bytes behind the last record.
    rig.qvac.RunCycle();
  }
}

TEST(QvacLoad, ReportsAMissingFileWithItsMessage)
{
  ScriptedUi ui;
  testsupport::TempDir dir;
  // Three ways to have no file: no name at all, a name in an empty folder, and a name that is a
  // folder.
  for (const QString& name : {QString(), dir.file(QStringLiteral("Debuqvca.dat")), dir.path()}) {
    QVAC qvac;
    qvac.DataFileName = name;
    EXPECT_EQ(qvac.Load(), QVAC::lrNoFile);
    EXPECT_FALSE(qvac.IsLoaded());
  }
  // One message for each name. Load reports to the user, whereas LoadBytes leaves its caller to
  // read LoadError.
  ASSERT_EQ(ui.texts().size(), 3);
  EXPECT_EQ(ui.texts()[0], QStringLiteral(" Нет файла данных для отладки.\n Запустите трансляцию (Ctrl+F9). "));
}

TEST(QvacLoad, LoadsAFileFromAFolderWithBlanksAndCyrillic)
{
  ScriptedUi ui;
  testsupport::TempDir dir;
  const QString path = dir.file(QStringLiteral("Debuqvca.dat"));
  ASSERT_TRUE(testsupport::writeFile(path, valid().build()));
  // Counts how often a load asks the window to reset its texts. It is declared before the rig and
  // so outlives the run-time that points to it.
  struct Host : RunTimeHost {
    int resets = 0;
    void resetRunTexts() override { ++resets; }
  } host;
  Rig rig;
  rig.qvac.SetHost(&host);
  rig.qvac.DataFileName = path;
  EXPECT_EQ(rig.qvac.Load(), QVAC::lrLoaded);
  // One successful load, one reset.
  EXPECT_EQ(host.resets, 1);
  EXPECT_TRUE(ui.messages.empty());

  // The stored name may differ in letter case from the file on disk.
  rig.qvac.DataFileName = dir.file(QStringLiteral("DEBUQVCA.DAT"));
  // Where file names are case-sensitive, this passes only if the load looks for the file
  // regardless of letter case.
  EXPECT_EQ(rig.qvac.Load(), QVAC::lrLoaded);
}

TEST(QvacLoad, ShowsWhyADamagedFileIsRefused)
{
  ScriptedUi ui;
  testsupport::TempDir dir;
  const QString path = dir.file(QStringLiteral("Debuqvca.dat"));
  DebugFileBuilder b;
  // The same damage as "trigger with three inputs" above, but read from disk, so that the message
  // shown can be checked too.
  b.element(etTrigger, ins(3), outs(1));
  ASSERT_TRUE(testsupport::writeFile(path, b.build()));
  QVAC qvac;
  qvac.DataFileName = path;
  EXPECT_EQ(qvac.Load(), QVAC::lrDamaged);
  ASSERT_EQ(ui.texts().size(), 1);
  EXPECT_TRUE(ui.texts()[0].startsWith(QStringLiteral("Ошибка файла данных отладчика")));
  // The message box and LoadError must carry the same text.
  EXPECT_EQ(ui.texts()[0], qvac.LoadError());
}

TEST(QvacLoad, ReportsAFileThatCannotBeOpened)
{
  ScriptedUi ui;
  testsupport::TempDir dir;
  const QString path = dir.file(QStringLiteral("Debuqvca.dat"));
  ASSERT_TRUE(testsupport::writeFile(path, valid().build()));
  QFile::setPermissions(path, QFileDevice::Permissions());
  QFile probe(path);
  // Some users, such as root, can read a file without any permission bits. The load would then
  // succeed, so the test is skipped.
  if (probe.open(QIODevice::ReadOnly))
    GTEST_SKIP() << "the file stays readable for this user";
  QVAC qvac;
  qvac.DataFileName = path;
  // The file exists, so the result must differ from lrNoFile.
  EXPECT_EQ(qvac.Load(), QVAC::lrCannotOpen);
  EXPECT_EQ(ui.texts().size(), 1);
}

// Master drivers for the driver names of the regions.
struct DriversHost : RunTimeHost {
  QVector<MasterDriver> masterDrivers() const override
  {
    // Each entry is a name, a type and a direction, 0 for input and 1 for output. Two share type 4
    // and direction 0 to show which one wins, and type 7 has none.
    return {{QStringLiteral("Пульт"), 4, 0}, {QStringLiteral("Пульт2"), 4, 0}, {QStringLiteral("Реле"), 4, 1}};
  }
};

TEST(QvacSignals, BuildsSignalAndDriverRecordsFromTheTable)
{
  Rig rig;
  DriversHost host;
  rig.qvac.SetHost(&host);
  DebugFileBuilder b;
  // Each region is a type, a first byte and a length. Byte 11 lies in the input region 10..11 and
  // also in the output region 10..13, which tests the search order.
  b.inputRegion(4, 10, 2).inputRegion(4, 20, 1).outputRegion(4, 10, 4).outputRegion(7, 30, 1);
  b.element(etAnd, {}, {});
  b.signal(makeOperand(11, 3), Cp1251::encode(QStringLiteral("Вход1")), Cp1251::encode(QStringLiteral("Авария")));
  b.signal(makeOperand(20, 0), "in2");
  b.signal(makeOperand(30, 7), "out1");
  b.signal(makeOperand(3100, 5), "");  // an empty name leaves a gap
  b.signal(makeOperand(3100, 5), "internal");
  ASSERT_EQ(rig.load(b), QVAC::lrLoaded) << rig.qvac.LoadError().toStdString();

  const QVector<DriversStr>& drivers = rig.tables.Drivers;
  // One record for "no driver", then one for each of the four regions.
  ASSERT_EQ(drivers.size(), 5);
  EXPECT_EQ(drivers[0].Name, QStringLiteral("нет драйвера"));
  EXPECT_EQ(drivers[0].FirstByte, 3072);
  EXPECT_EQ(drivers[0].Key, -1);
  EXPECT_EQ(drivers[0].Direction, -1);
  EXPECT_EQ(drivers[1].Name, QStringLiteral("Пульт"));
  EXPECT_EQ(drivers[2].Name, QStringLiteral("Пульт"));  // the first driver of a type names every region
  EXPECT_EQ(drivers[3].Name, QStringLiteral("Реле"));
  EXPECT_EQ(drivers[3].Direction, 1);
  EXPECT_EQ(drivers[4].Name, QString());
  EXPECT_EQ(drivers[4].FirstByte, 30);

  const QVector<SignalsStr>& signals_ = rig.tables.Signals;
  ASSERT_EQ(signals_.size(), 5);
  EXPECT_EQ(signals_[0].Name, QStringLiteral("Вход1"));
  EXPECT_EQ(signals_[0].Comment, QStringLiteral("Авария"));
  EXPECT_EQ(signals_[0].Byte, 11);
  EXPECT_EQ(signals_[0].Bit, 3);
  EXPECT_EQ(signals_[0].Region, 4);
  EXPECT_EQ(signals_[0].Direction, 0);  // input regions are searched first
  EXPECT_EQ(signals_[0].Offset, 1);
  EXPECT_EQ(signals_[0].Driver, 1);
  // Byte 20 belongs to the second input region, and its offset counts from there, 20 - 20 = 0. The
  // driver is looked up by key and direction alone, which finds record 1 first.
  EXPECT_EQ(signals_[1].Driver, 1);  // same key and direction: the first region's record
  EXPECT_EQ(signals_[1].Offset, 0);
  EXPECT_EQ(signals_[2].Direction, 1);
  EXPECT_EQ(signals_[2].Driver, 4);
  EXPECT_EQ(signals_[3].Name, QString());
  // Byte 3100 lies in no region: the key is -1, the driver is record 0, and the offset counts from
  // 3072, giving 28.
  EXPECT_EQ(signals_[4].Region, -1);
  EXPECT_EQ(signals_[4].Driver, 0);
  EXPECT_EQ(signals_[4].Direction, 0);
  EXPECT_EQ(signals_[4].Offset, 3100 - 3072);

  // The number after "=" is the position in Signals. The nameless entry 3 keeps its place there
  // but gets no line, so "internal" still points to 4.
  EXPECT_EQ(rig.tables.NameIndex, QStringList({QStringLiteral("Вход1=0"), "in2=1", "out1=2", "internal=4"}));
  EXPECT_EQ(rig.tables.IndexOfName(QStringLiteral("вход1")), 0);
  EXPECT_EQ(rig.tables.IndexOfName(QStringLiteral("INTERNAL")), 4);
  EXPECT_EQ(rig.tables.IndexOfName(QStringLiteral("nothing")), -1);
}

TEST(QvacSignals, RegionsAreNamedByTheFirstDriverOfTheirTypeAndDirection)
{
  TDriversInfo table;
  table.AddType(QStringLiteral("PULT"), 4, false);
  table.AddType(QStringLiteral("RELAY"), 7, false);
  table.AddDriver(QStringLiteral("Пульт"), QStringLiteral("PULT"), 0, 0, 16, 0);
  table.AddDriver(QStringLiteral("Пульт2"), QStringLiteral("PULT"), 0, 0, 16, 0);
  table.AddDriver(QStringLiteral("Лампы"), QStringLiteral("PULT"), 1, 0, 16, 0);
  table.AddDriver(QStringLiteral("Реле"), QStringLiteral("RELAY"), 1, 0, 8, 0);
  struct Host : RunTimeHost {
    QVector<MasterDriver> drivers;
    QVector<MasterDriver> masterDrivers() const override { return drivers; }
  } host;
  // The order of the drivers in the table carries over, and the first match depends on it.
  host.drivers = MasterDriversOf(table);
  Rig rig;
  rig.qvac.SetHost(&host);
  DebugFileBuilder b;
  // The type 7 input region is added last, yet its record comes before both output regions, since
  // input regions are listed first.
  b.inputRegion(4, 0, 2).outputRegion(4, 2, 2).outputRegion(7, 4, 1).inputRegion(7, 5, 1);
  // The signal is needed: without a signal table the load would leave the driver records as they
  // were.
  b.element(etAnd, {}, {}).signal(I(0), "x");
  ASSERT_EQ(rig.load(b), QVAC::lrLoaded);
  QStringList names;
  for (const DriversStr& d : rig.tables.Drivers)
    names << d.Name;
  EXPECT_EQ(names, QStringList({QStringLiteral("нет драйвера"), QStringLiteral("Пульт"), QString(),
                                QStringLiteral("Лампы"), QStringLiteral("Реле")}));
  EXPECT_EQ(rig.qvac.DriverNameOf(7, 1), QStringLiteral("Реле"));
  EXPECT_EQ(rig.qvac.DriverNameOf(7, 0), QString());
}

TEST(QvacSignals, LoadWithoutATableKeepsThePreviousRecords)
{
  Rig rig;
  DebugFileBuilder first;
  first.element(etAnd, {}, {}).signal(I(0), "kept");
  ASSERT_EQ(rig.load(first), QVAC::lrLoaded);
  DebugFileBuilder second;
  // The table is in the file, but with the flag off the load must not read it.
  second.element(etAnd, {}, {}).signal(I(1), "ignored").signalTableFlag(false);
  ASSERT_EQ(rig.load(second), QVAC::lrLoaded);
  EXPECT_EQ(rig.tables.NameIndex, QStringList({"kept=0"}));
  ASSERT_EQ(rig.tables.Signals.size(), 1);
  EXPECT_EQ(rig.tables.Signals[0].Name, QStringLiteral("kept"));

  EXPECT_EQ(rig.qvac.LoadBytes(QByteArray(3, '\0')), QVAC::lrDamaged);  // a refused load keeps them too
  EXPECT_EQ(rig.tables.NameIndex, QStringList({"kept=0"}));
}

TEST(QvacSignals, EntryCutInsideItsCommentIsDropped)
{
  Rig rig;
  DebugFileBuilder b;
  b.element(etAnd, {}, {}).signal(I(0), "first").signal(I(1), "second", "comment").lastEntryTrailer(0);
  QByteArray bytes = b.build();
  // With no trailer after the last entry, the three bytes come off the end of "comment". The load
  // still succeeds, and the whole second entry goes, not just its comment.
  bytes.chop(3);
  ASSERT_EQ(rig.qvac.LoadBytes(bytes), QVAC::lrLoaded);
  EXPECT_EQ(rig.tables.NameIndex, QStringList({"first=0"}));
  EXPECT_EQ(rig.tables.Signals.size(), 1);
}

TEST(QvacSignals, NameLookupFindsTheFirstLineOfANameInAnyLetterCase)
{
  Rig rig;
  DebugFileBuilder b;
  b.element(etAnd, {}, {}).signal(I(0), "Pump").signal(I(1), "PUMP").signal(I(2), "a=b");
  ASSERT_EQ(rig.load(b), QVAC::lrLoaded);
  // Both spellings match, and the lower position wins.
  EXPECT_EQ(rig.tables.IndexOfName(QStringLiteral("pump")), 0);
  EXPECT_EQ(rig.tables.IndexOfName(QStringLiteral("a")), 2);  // a line's name ends at its first "="
  // The second load replaces the names, so a lookup prepared for the first table must not answer
  // for "pump" any more.
  ASSERT_EQ(rig.load(DebugFileBuilder().signal(I(0), "other").element(etAnd, {}, {})), QVAC::lrLoaded);
  EXPECT_EQ(rig.tables.IndexOfName(QStringLiteral("pump")), -1);
  EXPECT_EQ(rig.tables.IndexOfName(QStringLiteral("OTHER")), 0);
}

TEST(QvacSignals, FindRegionAndDriverEntry)
{
  Rig rig;
  DebugFileBuilder b;
  b.inputRegion(2, 0, 4).outputRegion(3, 4, 4).outputRegion(3, 8, 1).element(etAnd, {}, {}).signal(I(0), "x");
  ASSERT_EQ(rig.load(b), QVAC::lrLoaded);
  // Byte 3 is the last of the region 0..3, and byte 8 further down is the first of the last
  // region, so both ends of a region are covered.
  const QVAC::RegionHit in = rig.qvac.FindRegion(3);
  EXPECT_TRUE(in.found);
  EXPECT_EQ(in.direction, 0);
  EXPECT_EQ(in.key, 2);
  const QVAC::RegionHit out = rig.qvac.FindRegion(8);
  EXPECT_EQ(out.direction, 1);
  EXPECT_EQ(out.firstByte, 8);
  const QVAC::RegionHit none = rig.qvac.FindRegion(9);
  EXPECT_FALSE(none.found);
  EXPECT_EQ(none.firstByte, 3072);
  // Record 0 is "no driver" and 1 is the input region, so 2 is the first of the two regions with
  // key 3.
  EXPECT_EQ(rig.qvac.FindDriverEntry(3, 1), 2);
  EXPECT_EQ(rig.qvac.FindDriverEntry(-1, -1), 0);
  // Key 2 exists for input only. The direction has to match as well, and no match gives -1, not
  // the "no driver" record 0.
  EXPECT_EQ(rig.qvac.FindDriverEntry(2, 1), -1);
}

}  // namespace
