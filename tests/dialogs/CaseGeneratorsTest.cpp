/*
 * Checks the generators that fill a case table with rows of input value, output and mask, by
 * comparing their results with tables worked out by hand. The matrix tests pass a mode and three
 * parameters and look at the rows, the default output and the number of outputs needed. The step
 * and range tests cover how a span is divided and which parameters are refused. Small tables are
 * compared whole, row order included; larger ones are looked up by input value through a map.
 */
#include "dialogs/CaseGenerators.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The output for an input, and the number of rows that have it.
std::map<qint32, qint32> asMap(const CaseRows& rows)
{
  // If a value occurs twice, its last row wins. Row order and duplicates are lost here, so the
  // tests check order and row count on the rows themselves.
  std::map<qint32, qint32> map;
  for (const CaseRow& r : rows)
    map[r.value] = r.output;
  return map;
}

// Sets the full mask in each row, so comparing with this table also checks that a generator leaves
// no bit masked out.
CaseRows pairs(std::initializer_list<std::pair<qint32, qint32>> list)
{
  CaseRows rows;
  for (const auto& [v, o] : list)
    rows.push_back(CaseRow{v, o, 0xFFFF});
  return rows;
}

// Values 0 to 3 alone keep the position; with 16384 added they count one step. Up turns 16384 + 3
// into 0, down turns 16384 + 0 into 3. The third parameter comes back as the default output.
TEST(MatrixGenerator, CircularCountersWrapAtTheEnds)
{
  const MatrixTable up = GenerateMatrix(MatrixMode::CircularUp, 0, 3, 0);
  EXPECT_EQ(up.rows, pairs({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {16384, 1}, {16385, 2}, {16386, 3}, {16387, 0}}));
  EXPECT_EQ(up.defaultOutput, 0);
  EXPECT_EQ(up.outputsNeeded, 12);

  const MatrixTable down = GenerateMatrix(MatrixMode::CircularDown, 0, 3, 2);
  EXPECT_EQ(down.rows, pairs({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {16384, 3}, {16385, 0}, {16386, 1}, {16387, 2}}));
  EXPECT_EQ(down.defaultOutput, 2);
}

// Four positions in four blocks make 16 rows. The blocks differ by what is added to the position:
// 8192 holds, 16384 counts up, and both together, 24576, count down.
TEST(MatrixGenerator, ReversibleCounterHasFourBlocks)
{
  const MatrixTable t = GenerateMatrix(MatrixMode::ReversibleCounter, 0, 3, 1);
  ASSERT_EQ(t.rows.size(), 16u);
  EXPECT_EQ(t.rows[4], (CaseRow{8192, 0, 0xFFFF}));   // hold block first
  EXPECT_EQ(t.rows[8], (CaseRow{16384, 1, 0xFFFF}));  // then count up
  const auto map = asMap(t.rows);
  EXPECT_EQ(map.at(24576), 3);  // down from the first value wraps to the last
  EXPECT_EQ(map.at(16387), 0);  // up from the last wraps to the first
  EXPECT_EQ(map.at(8195), 3);
  EXPECT_EQ(t.defaultOutput, 1);
}

TEST(MatrixGenerator, CircleModesMatchTheWorkedExamples)
{
  struct Case {
    MatrixMode mode;
    int p1, p2, p3;
    std::vector<std::pair<qint32, qint32>> expected;
    std::size_t rows;
    qint32 def;
    int outputs;
  };
  // Shift has 11 positions: 100 - 5 = 95 lies below the start, so 95 + 11 = 106. HalfCircle moves
  // by P3 + 1: 0 gives 3, and 5 gives 8, which wraps to 0. Its compare form adds 32768 when the
  // input is below the output (0 < 3) and 16384 when it is above (5 > 0). ShortestWay rows hold
  // two positions as H * 256 + L, so 0 to 3 needs 16 rows: H = 1, L = 0 gives 4, H = 3 gives 2,
  // and the tie at H = 2 gives 4.
  const Case cases[] = {
      {MatrixMode::Shift, 100, 110, -5, {{100, 106}, {104, 110}, {105, 100}, {110, 105}}, 11, 0, 12},
      {MatrixMode::HalfCircle, 0, 7, 2, {{0, 3}, {4, 7}, {5, 0}, {7, 2}}, 8, 0, 12},
      {MatrixMode::HalfCircleCompare, 0, 7, 2, {{0, 32771}, {5, 16384}}, 8, 0, 16},
      {MatrixMode::ShortestWay, 0, 3, 1, {{256, 4}, {768, 2}, {512, 4}, {257, 1}}, 16, 8, 4},
      {MatrixMode::ShortestWayBraking, 0, 7, 1, {{1536, 130}, {256, 20}}, 64, 8, 8},
      {MatrixMode::ShortestWay, 0, 255, 1, {{0, 1}}, 65536, 8, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    const MatrixTable t = GenerateMatrix(c.mode, c.p1, c.p2, c.p3);
    EXPECT_EQ(t.rows.size(), c.rows);
    EXPECT_EQ(t.defaultOutput, c.def);
    EXPECT_EQ(t.outputsNeeded, c.outputs);
    const auto map = asMap(t.rows);
    for (const auto& [in, out] : c.expected) {
      SCOPED_TRACE(in);
      // Stops before at(), which would throw for a missing input.
      ASSERT_TRUE(map.count(in));
      EXPECT_EQ(map.at(in), out);
    }
  }
}

TEST(MatrixGenerator, ShortestWayTakesTheLowByteInTheOuterLoop)
{
  const MatrixTable t = GenerateMatrix(MatrixMode::ShortestWay, 0, 3, 1);
  EXPECT_EQ(t.rows[0].value, 0);
  EXPECT_EQ(t.rows[1].value, 256);  // H runs in the inner loop
  EXPECT_EQ(t.rows[4].value, 1);
}

TEST(MatrixGenerator, PinNamesFollowTheMode)
{
  const MatrixPinNames counter = PinNamesForMode(MatrixMode::CircularUp);
  EXPECT_EQ(counter.inputs.value(QStringLiteral("3")), QStringLiteral("i3"));
  EXPECT_EQ(counter.inputs.value(QStringLiteral("15")), QStringLiteral("Rst"));
  EXPECT_TRUE(counter.invertedInputs.contains(QStringLiteral("S")));
  EXPECT_TRUE(counter.invertedInputs.contains(QStringLiteral("A")));
  EXPECT_FALSE(PinNamesForMode(MatrixMode::ReversibleCounter).invertedInputs.contains(QStringLiteral("A")));

  const MatrixPinNames shift = PinNamesForMode(MatrixMode::HalfCircleCompare);
  EXPECT_FALSE(shift.inputs.contains(QStringLiteral("12")));
  EXPECT_TRUE(shift.invertedInputs.contains(QStringLiteral("12")));
  // Outputs 14 and 15 are the bits 16384 and 32768 that this mode sets in its rows.
  EXPECT_EQ(shift.outputs.value(QStringLiteral("14")), QStringLiteral("i>o"));
  EXPECT_EQ(shift.outputs.value(QStringLiteral("15")), QStringLiteral("i<0"));

  const MatrixPinNames way = PinNamesForMode(MatrixMode::ShortestWayBraking);
  EXPECT_EQ(way.inputs.value(QStringLiteral("9")), QStringLiteral("n1-9"));
  EXPECT_EQ(way.inputs.value(QStringLiteral("7")), QStringLiteral("d7-7"));
  EXPECT_EQ(way.outputs.value(QStringLiteral("1")), QStringLiteral("По"));
  EXPECT_EQ(way.outputs.value(QStringLiteral("7")), QStringLiteral("T-2"));
  EXPECT_TRUE(way.invertedInputs.isEmpty());
}

// The group is the distance from the start divided by the step size, and only whole groups are
// filled. 0 to 9 has ten values, so step 3 gives three groups and stops at 8; 10 down to 0 stops
// at 2.
TEST(StepFill, MapsEachInputToItsGroup)
{
  struct Case {
    qint64 from, to, step;
    std::size_t rows;
    std::vector<std::pair<qint32, qint32>> expected;  // (value, group) by row
  };
  const Case cases[] = {
      {0, 9, 3, 9, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {8, 2}}},
      {10, 0, -3, 9, {{10, 0}, {9, 0}, {8, 0}, {7, 1}, {2, 2}}},
      {0, 255, 16, 256, {{0, 0}, {15, 0}, {16, 1}, {255, 15}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    const auto rows = StepFill(c.from, c.to, c.step);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), c.rows);
    for (const auto& [value, group] : c.expected) {
      // Neighbouring rows are one value apart in either direction, so the distance from the start
      // is the row index.
      const CaseRow& r = (*rows)[std::size_t(std::llabs(value - c.from))];
      EXPECT_EQ(r.value, value);
      EXPECT_EQ(r.output, group);
    }
  }
}

// The step must be smaller than the span and point from start to end. A step of 9 over 0 to 9 is
// already too large.
TEST(StepFill, RefusesZeroTooLargeAndBackwardSteps)
{
  EXPECT_FALSE(StepFill(0, 9, 0));
  EXPECT_FALSE(StepFill(0, 9, 9));
  EXPECT_FALSE(StepFill(0, 9, 12));
  EXPECT_FALSE(StepFill(0, 9, -3));
  EXPECT_FALSE(StepFill(10, 0, 3));
}

// The size is rounded down: 10 / 3 = 3, and the last range takes the 4 left over. Eleven parts
// would have size 0, so they are refused with no rows.
TEST(RangeGenerator, ByCountGivesTheRemainderToTheLastRange)
{
  EXPECT_EQ(RangesByCount(0, 4000, 5).rows,
            pairs({{0, 800}, {800, 1600}, {1600, 2400}, {2400, 3200}, {3200, 4000}}));
  EXPECT_EQ(RangesByCount(0, 10, 3).rows, pairs({{0, 3}, {3, 6}, {6, 10}}));
  EXPECT_EQ(RangesByCount(0, 10, 10).rows.size(), 10u);
  const RangeResult refused = RangesByCount(0, 10, 11);
  EXPECT_TRUE(refused.rows.empty());
  EXPECT_EQ(refused.error, QStringLiteral("Невозможно разбить на 11 части(ей) !"));
}

// A size equal to the whole span is accepted here, unlike in StepFill, and gives one range.
TEST(RangeGenerator, BySizeEndsWithAShorterRange)
{
  EXPECT_EQ(RangesBySize(100, 200, 30).rows, pairs({{100, 130}, {130, 160}, {160, 190}, {190, 200}}));
  EXPECT_EQ(RangesBySize(100, 200, 100).rows, pairs({{100, 200}}));
  EXPECT_EQ(RangesBySize(100, 200, 101).error, QStringLiteral("Невозможно разбить по частям в 101 единиц !"));
}

// With start and end both 50, a size of 1 would not fit either; the message shows that the start
// is checked first.
TEST(RangeGenerator, RefusesAStartNotBelowTheEnd)
{
  for (qint64 start : {qint64(50), qint64(60)}) {
    SCOPED_TRACE(start);
    EXPECT_EQ(RangesByCount(start, 50, 1).error, QStringLiteral("Стартовое значение больше или равно конечному!"));
    EXPECT_EQ(RangesBySize(start, 50, 1).error, QStringLiteral("Стартовое значение больше или равно конечному!"));
  }
}

}  // namespace
