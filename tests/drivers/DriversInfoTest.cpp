/*
 * Checks the table in memory: adding, editing, deleting, moving and finding types, drivers, bits
 * and VarBits, as well as copying a table and printing its lines. Callers address records by name,
 * while a driver stores the Index of its type and a bit the Index of its driver, with -1 for a
 * name that was not found. Refusals come back as negative codes, or as a message that a ScriptedUi
 * records. The checks AddBit makes on bit numbers depend on a strict setting, which tests choose
 * with a local Settings object.
 */
#include "drivers/DriversInfo.h"

#include "DriversTestSupport.h"
#include "platform/ScriptedUi.h"

#include <gtest/gtest.h>

using driverstest::FillSmallTable;
using driverstest::Settings;

namespace {

// Gives the names in table order, so one comparison checks both which bits exist and how they are
// arranged.
QStringList BitNames(const TDriversInfo& t)
{
  QStringList names;
  t.GetBitNames(names);
  return names;
}

}  // namespace

TEST(DriversInfo, NewTableIsEmptyAndUnmodified)
{
  TDriversInfo t;
  EXPECT_EQ(t.GetTypeCount(), 0);
  EXPECT_EQ(t.GetDriverCount(), 0);
  EXPECT_EQ(t.GetBitCount(), 0);
  EXPECT_EQ(t.GetVarBitCount(), 0);
  EXPECT_FALSE(t.IsModified());
  EXPECT_TRUE(t.GetFileName().isEmpty());
  // Positions outside the table give a blank record instead of failing, on both sides of the
  // range.
  EXPECT_EQ(t.GetBit(-1).Name, QString());
  EXPECT_EQ(t.GetDriver(5000).Name, QString());
}

// A type's number must be unique, its name need not be. An edit may keep the type's own number but
// not take that of another type, and a read-only type cannot be deleted.
TEST(DriversInfo, TypeOperationsGiveTheirResultCodes)
{
  ScriptedUi ui;
  TDriversInfo t;
  FillSmallTable(t);
  struct Case {
    const char* what;
    int result;
    int expected;
  };
  // The calls run in the order of this braced list, each on the table the earlier ones left, so
  // entries must not be reordered. After the second entry there are two types called PARAM, with
  // numbers 6 and 7. The edit renames the first to P and the last entry deletes P, which is why a
  // PARAM is still listed at the end.
  const Case cases[] = {
      {"add with a taken number", t.AddType(QStringLiteral("X"), 6, false), -1},
      {"add a second type of an existing name", t.AddType(QStringLiteral("PARAM"), 7, false), 0},
      {"edit to another type's number", t.EditType(QStringLiteral("PARAM"), QStringLiteral("P"), 0), -1},
      {"edit keeping its own number", t.EditType(QStringLiteral("PARAM"), QStringLiteral("P"), 6), 0},
      {"edit an unknown type", t.EditType(QStringLiteral("none"), QStringLiteral("P"), 50), -1},
      {"delete a read-only type", t.DeleteType(QStringLiteral("SYS")), -2},
      {"delete an unknown type", t.DeleteType(QStringLiteral("none")), -1},
      {"delete a type", t.DeleteType(QStringLiteral("P")), 0},
  };
  // The calls have already been made while the array was built; this loop only compares their
  // results.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.result, c.expected);
  }
  int number = 0;
  bool readOnly = false;
  EXPECT_EQ(t.FindType(QStringLiteral("SYS"), number, readOnly), 1);
  EXPECT_EQ(number, 0);
  EXPECT_TRUE(readOnly);
  // A miss overwrites the outputs, with -1 as the number because 0 is a valid one: SYS has it.
  EXPECT_EQ(t.FindType(QStringLiteral("none"), number, readOnly), 0);
  EXPECT_EQ(number, -1);
  EXPECT_FALSE(readOnly);
  QStringList names;
  t.GetTypeNames(names);
  EXPECT_EQ(names, (QStringList{QStringLiteral("SYS"), QStringLiteral("PARAM")}));
  // These refusals are reported by code alone; no dialog is shown.
  EXPECT_TRUE(ui.messages.empty());
}

TEST(DriversInfo, DriverOperationsGiveTheirResultCodes)
{
  TDriversInfo t;
  FillSmallTable(t);
  EXPECT_EQ(t.AddDriver(QStringLiteral("SYS_IN"), QStringLiteral("SYS"), 0, 0, 8, 0), -1);
  // An empty type name is refused, but an unknown one is accepted and stored as type index -1, as
  // the next call shows.
  EXPECT_EQ(t.AddDriver(QStringLiteral("D"), QString(), 0, 0, 8, 0), -2);
  EXPECT_EQ(t.AddDriver(QStringLiteral("D"), QStringLiteral("no such type"), 1, 0, 8, 0), 0);
  QString typeName;
  int direction = 0, address = 0, bits = 0, irq = 0;
  // The driver counts as found although its type is unknown; the caller sees that from the empty
  // type name.
  EXPECT_EQ(t.FindDriver(QStringLiteral("D"), typeName, direction, address, bits, irq), 1);
  EXPECT_EQ(typeName, QString());
  EXPECT_EQ(t.GetDriver(2).TypeIndex, -1);
  EXPECT_EQ(t.FindDriver(QStringLiteral("SYS_OUT"), typeName, direction, address, bits, irq), 1);
  EXPECT_EQ(typeName, QStringLiteral("SYS"));
  EXPECT_EQ(std::tuple(direction, address, bits, irq), std::tuple(1, 0x200, 640, 5));
  EXPECT_EQ(t.FindDriver(QStringLiteral("none"), typeName, direction, address, bits, irq), 0);
  EXPECT_EQ(std::tuple(typeName, direction, address, bits, irq), std::tuple(QString(), 0, 0, 0, 0));

  // An edit keeps the record in its place, so E is found at the index D had, and its type link is
  // resolved again from the new name.
  t.EditDriver(QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("PARAM"), 0, 7, 16, 3);
  EXPECT_EQ(t.IndexOfDriver(QStringLiteral("E")), 2);
  EXPECT_EQ(t.GetDriver(2).TypeIndex, t.IndexOfType(QStringLiteral("PARAM")));
  QStringList names;
  // The filter takes the type's number, not its index: PARAM has index 1 but is asked for as 6
  // below. The list is replaced on each call, since SYS_OUT is gone after the second one.
  t.GetDriverNamesByType(names, 0, 1);
  EXPECT_EQ(names, QStringList{QStringLiteral("SYS_OUT")});
  t.GetDriverNamesByType(names, 6, 0);
  EXPECT_EQ(names, QStringList{QStringLiteral("E")});
  EXPECT_EQ(t.DirectionOfDriver(QStringLiteral("SYS_OUT")), 1);
  // An unknown driver gives 2, a value apart from the directions 0 and 1.
  EXPECT_EQ(t.DirectionOfDriver(QStringLiteral("none")), 2);
}

// A name already in use and an empty driver name are refused under either setting, and the name is
// checked first. Only the strict setting looks at the number: one taken in that driver gives -4,
// one outside its range gives -6. SYS_IN has 512 bits, so 511 is the last number allowed.
TEST(DriversInfo, AddBitResultCodesFollowTheStrictSetting)
{
  TDriversInfo t;
  FillSmallTable(t);
  struct Case {
    const char* what;
    bool strict;
    QString name;
    QString driver;
    int number;
    int expected;
  };
  const Case cases[] = {
      {"existing name, even without a driver", false, QStringLiteral("A"), QString(), 5, -1},
      {"empty driver name", false, QStringLiteral("N"), QString(), 5, -2},
      {"strict: number taken in the driver", true, QStringLiteral("N"), QStringLiteral("SYS_IN"), 1, -4},
      {"strict: number equal to the bit count", true, QStringLiteral("N"), QStringLiteral("SYS_IN"), 512, -6},
      {"loose: number taken in the driver", false, QStringLiteral("N1"), QStringLiteral("SYS_IN"), 1, 0},
      {"loose: number past the bit count", false, QStringLiteral("N2"), QStringLiteral("SYS_IN"), 512, 0},
      {"strict: free number", true, QStringLiteral("N3"), QStringLiteral("SYS_IN"), 7, 0},
  };
  // The cases share one table, so the accepted ones need different names. N can be used repeatedly
  // because each attempt to add it is refused.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew in each round, so the strictness of one case does not carry over to the next.
    Settings settings(c.strict);
    EXPECT_EQ(t.AddBit(c.name, c.driver, c.number, QString()), c.expected);
  }
  EXPECT_EQ(BitNames(t), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                      QStringLiteral("N1"), QStringLiteral("N2"), QStringLiteral("N3")}));
}

TEST(DriversInfo, BitOfAnUnknownDriverReportsNoDriverName)
{
  TDriversInfo t;
  FillSmallTable(t);
  ASSERT_EQ(t.AddBit(QStringLiteral("X"), QStringLiteral("nowhere"), 3, QStringLiteral("c")), 0);
  EXPECT_EQ(t.GetBit(3).DriverIndex, -1);
  // Starts with a text so that the check below shows FindBit clearing it, not merely leaving it
  // alone.
  QString driver = QStringLiteral("old");
  int number = -1;
  QString comment;
  EXPECT_EQ(t.FindBit(QStringLiteral("X"), driver, number, comment), 1);
  EXPECT_EQ(driver, QString());
  EXPECT_EQ(number, 3);
  // A miss resets the number to 0, unlike FindType, so the return value is the way to tell it from
  // a real bit 0.
  EXPECT_EQ(t.FindBit(QStringLiteral("none"), driver, number, comment), 0);
  EXPECT_EQ(std::tuple(driver, number, comment), std::tuple(QString(), 0, QString()));
}

// EditBit is checked through its effect: either the record changes, or one message appears and the
// record stays as it was.
TEST(DriversInfo, EditBitValidatesWithItsOwnPositionExcluded)
{
  ScriptedUi ui;
  TDriversInfo t;
  FillSmallTable(t);
  t.SetModified(false);
  // Name B and number 1 are both taken, by this very bit. If the check did not leave out the bit's
  // own position, changing just the comment would be impossible.
  t.EditBit(QStringLiteral("B"), QStringLiteral("B"), QStringLiteral("SYS_IN"), 1, QStringLiteral("новый"));
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(t.GetBit(1).Comment, QStringLiteral("новый"));
  EXPECT_TRUE(t.IsModified());

  struct Case {
    const char* what;
    QString newName;
    int number;
    QString message;
  };
  // Each case breaks one rule only: 2 is the number of C, 9 is free but the name C is not, and 512
  // is one past the last bit of SYS_IN. The blanks around the message texts are part of the
  // comparison.
  const Case cases[] = {
      {"number of another bit", QStringLiteral("B"), 2, QStringLiteral(" Бит с таким номером уже существует в данном драйвере! ")},
      {"name of another bit", QStringLiteral("C"), 9, QStringLiteral(" Бит с таким названием уже существует! ")},
      {"number past the bit count", QStringLiteral("B"), 512, QStringLiteral(" Слишком большой номер бита для этого драйвера! ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, messages[0] would still be the message of the previous case.
    ui.messages.clear();
    t.EditBit(QStringLiteral("B"), c.newName, QStringLiteral("SYS_IN"), c.number, QStringLiteral("x"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, c.message);
    EXPECT_TRUE(ui.messages[0].plain);
    EXPECT_EQ(t.GetBit(1).Name, QStringLiteral("B"));
    EXPECT_EQ(t.GetBit(1).BitNumber, 1);
    EXPECT_EQ(t.GetBit(1).Comment, QStringLiteral("новый"));
  }
}

// Bits close the gap and take new indexes, B going from 1 to 0 and C from 2 to 1. Types and
// drivers keep their indexes after a removal, because other records refer to them. The place that
// falls free reads as a blank record.
TEST(DriversInfo, DeleteBitRenumbersTheFollowingBits)
{
  TDriversInfo t;
  FillSmallTable(t);
  EXPECT_EQ(t.DeleteBit(QStringLiteral("A")), 0);
  EXPECT_EQ(t.GetBitCount(), 2);
  EXPECT_EQ(t.GetBit(0).Index, 0);
  EXPECT_EQ(t.GetBit(1).Index, 1);
  EXPECT_EQ(t.GetBit(1).Name, QStringLiteral("C"));
  EXPECT_EQ(t.GetBit(2).Name, QString());
  EXPECT_EQ(t.DeleteBit(QStringLiteral("none")), -1);
  EXPECT_EQ(t.GetBitCount(), 2);
}

TEST(DriversInfo, DeleteBitsOfDriverRemovesOnlyItsBits)
{
  TDriversInfo t;
  FillSmallTable(t);
  t.AddBit(QStringLiteral("O"), QStringLiteral("SYS_OUT"), 0, QString());
  // Places a bit of SYS_IN behind O, so those to be removed lie on both sides of it. A loop that
  // went wrong when records shift down would leave one behind or remove O.
  t.AddBit(QStringLiteral("D"), QStringLiteral("SYS_IN"), 3, QString());
  t.DeleteBitsOfDriver(QStringLiteral("SYS_IN"));
  EXPECT_EQ(BitNames(t), QStringList{QStringLiteral("O")});
  EXPECT_EQ(t.GetBit(0).Index, 0);
}

// The contents change places while Index stays with the position. From A B C, moving C up gives A
// C B, and moving A down then gives C A B. The first bit cannot go up nor the last one down, and
// both cases return the same -1 as an unknown name.
TEST(DriversInfo, MovesSwapContentsAndRefuseAtTheEnds)
{
  TDriversInfo t;
  FillSmallTable(t);
  EXPECT_EQ(t.MoveBitUp(QStringLiteral("A")), -1);
  EXPECT_EQ(t.MoveBitDown(QStringLiteral("C")), -1);
  EXPECT_EQ(t.MoveBitUp(QStringLiteral("none")), -1);
  EXPECT_EQ(BitNames(t), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
  EXPECT_EQ(t.MoveBitUp(QStringLiteral("C")), 0);
  EXPECT_EQ(t.MoveBitDown(QStringLiteral("A")), 0);
  EXPECT_EQ(BitNames(t), (QStringList{QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("B")}));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(t.GetBit(i).Index, i);
  EXPECT_EQ(t.GetBit(0).Comment, QStringLiteral("третий"));
  EXPECT_EQ(t.GetBit(0).BitNumber, 2);
}

// Once a type or driver is deleted, index and position no longer agree, so references must be
// resolved by searching for the index. New records must not take the count as their index: after
// D0 is deleted one driver is left, and a D2 with index 1 would share it with D1.
TEST(DriversInfo, IndexesStayUniqueAndResolveAfterRemovals)
{
  // Strict checking is needed here, as without it AddBit would not test the number against the
  // driver's bit count.
  Settings settings(true);
  TDriversInfo t;
  t.AddType(QStringLiteral("T0"), 0, false);
  t.AddType(QStringLiteral("T1"), 1, false);
  t.AddType(QStringLiteral("T2"), 2, false);
  ASSERT_EQ(t.DeleteType(QStringLiteral("T0")), 0);
  ASSERT_EQ(t.AddType(QStringLiteral("T3"), 3, false), 0);
  EXPECT_EQ(t.IndexOfType(QStringLiteral("T3")), 3);  // not 2: T2 still carries 2
  EXPECT_EQ(t.GetTypeName(2), QStringLiteral("T2"));

  t.AddDriver(QStringLiteral("D0"), QStringLiteral("T1"), 0, 0, 4, 0);
  t.AddDriver(QStringLiteral("D1"), QStringLiteral("T2"), 1, 0, 16, 0);
  t.DeleteDriver(QStringLiteral("D0"));
  ASSERT_EQ(t.AddDriver(QStringLiteral("D2"), QStringLiteral("T3"), 0, 0, 2, 0), 0);
  EXPECT_EQ(t.IndexOfDriver(QStringLiteral("D1")), 1);
  EXPECT_EQ(t.IndexOfDriver(QStringLiteral("D2")), 2);
  EXPECT_EQ(t.GetDriverName(1), QStringLiteral("D1"));

  // Validation takes the limit of the driver that carries the index: D1 has
  // 16 bits although position 1 holds D2 with 2.
  EXPECT_EQ(t.AddBit(QStringLiteral("b"), QStringLiteral("D1"), 10, QString()), 0);
  // D2 has two bits, numbers 0 and 1, so 2 is out of range. ValidateBit reports this as -3, where
  // AddBit returns -6 for the same condition.
  EXPECT_EQ(t.ValidateBit(t.IndexOfDriver(QStringLiteral("D2")), 2, -1, QString()), -3);
  QStringList names;
  // D1 now stands at position 0 but refers to its type by index 2; the filter must still find T2
  // and its number.
  t.GetDriverNamesByType(names, 2, 1);
  EXPECT_EQ(names, QStringList{QStringLiteral("D1")});
  EXPECT_EQ(t.DirectionOfDriver(QStringLiteral("D1")), 1);
  QString driver;
  int number = 0;
  QString comment;
  t.FindBit(QStringLiteral("b"), driver, number, comment);
  EXPECT_EQ(driver, QStringLiteral("D1"));
}

// Each table is filled to its limit and then offered one more record, which must be refused with
// exactly one message, hence the four equal texts at the end.
TEST(DriversInfo, FullTablesRefuseWithAMessage)
{
  ScriptedUi ui;
  TDriversInfo t;
  for (int i = 0; i < TDriversInfo::MaxTypes; ++i)
    ASSERT_EQ(t.AddType(QStringLiteral("T%1").arg(i), i, false), 0);
  // The number 99 is unused, so a full table is the only reason left for refusing.
  EXPECT_EQ(t.AddType(QStringLiteral("X"), 99, false), DriversResult::Full);
  for (int i = 0; i < TDriversInfo::MaxDrivers; ++i)
    ASSERT_EQ(t.AddDriver(QStringLiteral("D%1").arg(i), QStringLiteral("T0"), 0, 0, 8, 0), 0);
  EXPECT_EQ(t.AddDriver(QStringLiteral("X"), QStringLiteral("T0"), 0, 0, 8, 0), DriversResult::Full);
  // The numbers pass the 8 bits of D0 almost at once, so this loop relies on the strict setting
  // being off.
  for (int i = 0; i < TDriversInfo::MaxBits; ++i)
    ASSERT_EQ(t.AddBit(QStringLiteral("B%1").arg(i), QStringLiteral("D0"), i, QString()), 0);
  EXPECT_EQ(t.AddBit(QStringLiteral("X"), QStringLiteral("D0"), 0, QString()), DriversResult::Full);
  for (int i = 0; i < TDriversInfo::MaxVarBits; ++i)
    ASSERT_TRUE(t.AddVarBit(QStringLiteral("V%1").arg(i)));
  EXPECT_FALSE(t.AddVarBit(QStringLiteral("X")));
  EXPECT_EQ(ui.texts(), QStringList(4, QStringLiteral("Больше нельзя вставить!")));
  // Plain numbers instead of the constants: a changed limit would otherwise go unnoticed, since
  // the loops above follow it.
  EXPECT_EQ(t.GetTypeCount(), 20);
  EXPECT_EQ(t.GetDriverCount(), 200);
  EXPECT_EQ(t.GetBitCount(), 2000);
  EXPECT_EQ(t.GetVarBitCount(), 2000);
}

TEST(DriversInfo, VarBitsKeepCommentsAndAppendToLists)
{
  TDriversInfo t;
  ASSERT_TRUE(t.AddVarBit(QStringLiteral("V1")));
  ASSERT_TRUE(t.AddVarBit(QStringLiteral("V2"), QStringLiteral("связь")));
  EXPECT_TRUE(t.IsModified());
  t.SetModified(false);
  // An unknown name adds nothing and must not mark the table as changed.
  t.SetVarBitComment(QStringLiteral("none"), QStringLiteral("нет"));
  EXPECT_FALSE(t.IsModified());
  t.SetVarBitComment(QStringLiteral("V1"), QStringLiteral("новая"));
  EXPECT_TRUE(t.IsModified());
  QString comment;
  EXPECT_EQ(t.GetVarBitComment(QStringLiteral("V1"), comment), 1);
  EXPECT_EQ(comment, QStringLiteral("новая"));
  EXPECT_EQ(t.GetVarBitComment(QStringLiteral("none"), comment), 0);
  EXPECT_EQ(comment, QString());
  QStringList list{QStringLiteral("first")};
  // The result is the number of names appended, 2, not the length of the list, which already held
  // one entry.
  EXPECT_EQ(t.GetVarBitList(list), 2);
  EXPECT_EQ(list, (QStringList{QStringLiteral("first"), QStringLiteral("V1"), QStringLiteral("V2")}));
}

TEST(DriversInfo, PrintLinesFollowTheirFormats)
{
  TDriversInfo t;
  FillSmallTable(t);
  QStringList lines;
  t.GetTypePrintLines(lines);
  // The name is padded to ten characters before the tab. value() returns an empty string for a
  // missing line, so a short list fails the comparison instead of stopping the run.
  EXPECT_EQ(lines.value(1), QStringLiteral("Имя: PARAM     \tНомер типа: 6"));
  t.GetDriverPrintLines(lines);
  // The address is printed in hexadecimal, 512 as 200, and the letter after the zero is the
  // Cyrillic one, so a retyped Latin x would not match. That SYS_OUT is at position 1 also shows
  // that the list was replaced, not extended.
  EXPECT_EQ(lines.value(1),
            QStringLiteral("Имя: SYS_OUT   Драйвер: SYS   Тип: out   Адрес: 0х200   Бит: 640   Прерывание 5"));
  t.GetBitPrintLines(lines);
  EXPECT_EQ(lines.value(2), QStringLiteral("Имя: C [SYS_IN.2]  Ком-й: третий"));
}

// Names and comments hold markers that a chained arg() would fill with later fields: "%1" in the
// driver name, "%2" in the type name, "%3%4" in the comment. They have to be printed as they are.
TEST(DriversInfo, PrintLinesKeepPercentSignsOfNamesAsText)
{
  TDriversInfo t;
  ASSERT_EQ(t.AddType(QStringLiteral("T%2"), 3, false), 0);
  ASSERT_EQ(t.AddDriver(QStringLiteral("D%1"), QStringLiteral("T%2"), 1, 0x10, 8, 4), 0);
  ASSERT_EQ(t.AddBit(QStringLiteral("B%1"), QStringLiteral("D%1"), 2, QStringLiteral("%3%4")), 0);
  QStringList lines;
  t.GetDriverPrintLines(lines);
  EXPECT_EQ(lines,
            QStringList{QStringLiteral("Имя: D%1   Драйвер: T%2   Тип: out   Адрес: 0х10   Бит: 8   Прерывание 4")});
  t.GetBitPrintLines(lines);
  EXPECT_EQ(lines, QStringList{QStringLiteral("Имя: B%1 [D%1.2]  Ком-й: %3%4")});
}

TEST(DriversInfo, SignalCountKeepsTheNextPowerOfTwo)
{
  TDriversInfo t;
  // The result is strictly greater than the count: 5 gives 8, but 8 gives 16 and 1024 gives 2048.
  // Zero gives 1.
  const std::pair<int, int> cases[] = {{0, 1}, {1, 2}, {2, 4}, {5, 8}, {8, 16}, {1000, 1024}, {1024, 2048}};
  for (auto [count, power] : cases) {
    SCOPED_TRACE(count);
    t.SetSignalCount(count);
    EXPECT_EQ(t.GetSignalPower(), power);
  }
}

// CopyDriversInfo takes the target first. It replaces types, drivers and bits, while the VarBits,
// the file name and the modified flag stay the target's own. A caller for whom the copy is a
// change has to set the flag itself.
TEST(DriversInfo, CopyTakesRecordsAndLeavesTheTargetsOwnState)
{
  TDriversInfo source;
  FillSmallTable(source);
  source.AddVarBit(QStringLiteral("SV"));
  TDriversInfo target;
  target.AddType(QStringLiteral("OLD0"), 10, false);
  target.AddType(QStringLiteral("OLD1"), 11, false);
  // The target starts with one type more than the source, so a copy that only overwrote the first
  // two would leave OLD2 behind at position 2.
  target.AddType(QStringLiteral("OLD2"), 12, false);
  target.AddVarBit(QStringLiteral("TV"));
  target.SetFileName(QStringLiteral("t.btb"));
  target.SetModified(false);
  CopyDriversInfo(target, source);
  EXPECT_EQ(target.GetTypeCount(), 2);
  EXPECT_EQ(target.GetType(2).Name, QString());
  EXPECT_EQ(target.GetDriverCount(), 2);
  EXPECT_EQ(BitNames(target), BitNames(source));
  EXPECT_EQ(target.GetBit(1).Comment, QStringLiteral("второй"));
  EXPECT_EQ(target.GetVarBitCount(), 1);
  EXPECT_EQ(target.GetVarBit(0).Name, QStringLiteral("TV"));
  EXPECT_EQ(target.GetFileName(), QStringLiteral("t.btb"));
  EXPECT_FALSE(target.IsModified());
}
