// The formula text (its check and its parser) and the advance of the
// formula records, without a window: a target that records what the
// formulas do stands in for the timing window.
#include "debugger/Formulas.h"
#include "debugger/fmFormuls.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Check = TfmFormuls::Check;

QString repeated(const QString& part, int times)
{
  QString text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

// One text goes through two independent functions: check and checked describe TrimInvalidTail,
// durations and levels describe ParseFormula on the untrimmed text. The two may disagree on
// purpose: for "3H2xL5H" the check stops at "3H", while the parser goes on and reads 3, 0, 5.
struct TextCase {
  const char* name;
  QString text;
  Check check;
  QString checked;                // the text after the check
  std::vector<qint32> durations;  // what the parser makes of the text as given
  std::vector<int> levels;
};

TEST(FormulaText, CheckAndParserTakeWellFormedSegmentsOnly)
{
  // Fifteen repeats of two segments make 30, more than the 24 the parser keeps. The check still
  // answers Ok and leaves the long text whole, so the limit is applied in the parser alone.
  const QString thirty = repeated(QStringLiteral("1H2L"), 15);
  std::vector<qint32> thirtyDurations;
  std::vector<int> thirtyLevels;
  // Even indexes hold the 1H segments (duration 1, level 1), odd ones the 2L segments (duration 2,
  // level 0).
  for (int i = 0; i < 24; ++i) {
    thirtyDurations.push_back(i % 2 ? 2 : 1);
    thirtyLevels.push_back(i % 2 ? 0 : 1);
  }
  const TextCase cases[] = {
      {"3H2L", QStringLiteral("3H2L"), Check::Ok, QStringLiteral("3H2L"), {3, 2}, {1, 0}},
      {"thirty segments", thirty, Check::Ok, thirty, thirtyDurations, thirtyLevels},
      {"first letter first", QStringLiteral("H3L"), Check::LeadingLevel, QString(), {0, 3}, {1, 0}},
      {"no letter", QStringLiteral("35"), Check::NoLevel, QString(), {}, {}},
      {"lower case", QStringLiteral("3h2l"), Check::NoLevel, QString(), {}, {}},
      {"empty", QString(), Check::NoLevel, QString(), {}, {}},
      {"non-digit before a letter",
       QStringLiteral("3H2xL5H"),
       Check::BadSegment,
       QStringLiteral("3H"),
       {3, 0, 5},
       {1, 0, 1}},
      {"blank inside", QStringLiteral("3H 2L"), Check::BadSegment, QStringLiteral("3H"), {3, 0}, {1, 0}},
      {"digits after the last letter",
       QStringLiteral("3H2L5"),
       Check::TrailingNumber,
       QStringLiteral("3H2L"),
       {3, 2},
       {1, 0}},
      {"an overlong number after the last letter",
       QStringLiteral("3H99999999999"),
       Check::TrailingNumber,
       QStringLiteral("3H"),
       {3},
       {1}},
      {"other than digits after the last letter",
       QStringLiteral("3H2L5x"),
       Check::BadSegment,
       QStringLiteral("3H2L"),
       {3, 2},
       {1, 0}},
      {"all zeros", QStringLiteral("0H0L"), Check::AllZero, QStringLiteral("0H0L"), {0, 0}, {1, 0}},
      {"zeros with one period", QStringLiteral("0H0L1H"), Check::Ok, QStringLiteral("0H0L1H"), {0, 0, 1}, {1, 0, 1}},
      {"overlong number", QStringLiteral("3H99999999999L"), Check::TooLong, QStringLiteral("3H"), {3, 0}, {1, 0}},
      {"largest number",
       QStringLiteral("2147483647H1L"),
       Check::Ok,
       QStringLiteral("2147483647H1L"),
       {2147483647, 1},
       {1, 0}},
      {"one past 32 bits", QStringLiteral("2147483648H"), Check::TooLong, QString(), {0}, {1}},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    // TrimInvalidTail shortens its argument in place, so it gets a copy and c.text stays as given
    // for the parser below.
    QString text = c.text;
    EXPECT_EQ(TfmFormuls::TrimInvalidTail(text), c.check);
    EXPECT_EQ(text, c.checked);

    FormulStr formula;
    const int count = TfmFormuls::ParseFormula(c.text, formula);
    // This has to stop the test on a mismatch, because the loop below uses count to index the
    // expected vectors and a larger count would read past their end.
    ASSERT_EQ(count, int(c.durations.size()));
    EXPECT_EQ(formula.SegmentCount, count);
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(formula.Durations[size_t(i)], c.durations[size_t(i)]) << i;
      EXPECT_EQ(formula.Levels[size_t(i)], c.levels[size_t(i)]) << i;
    }
    // The entry after the last segment holds -1 as an end mark. With 24 segments this reads
    // Durations[24], so the array needs one entry more than the segment limit.
    EXPECT_EQ(formula.Durations[size_t(count)], -1);
  }
}

TEST(FormulaText, RebuiltTextKeepsTheFirstTwentyFourSegments)
{
  FormulStr formula;
  // Of the 30 segments 24 are kept, which is twelve repeats of the pair in the rebuilt text.
  ASSERT_EQ(TfmFormuls::ParseFormula(repeated(QStringLiteral("1H2L"), 15), formula), 24);
  EXPECT_EQ(formula.RebuiltText(), repeated(QStringLiteral("1H2L"), 12));
  // The same record is parsed again, so the shorter formula must replace all that the 24 segments
  // left behind. The text is rebuilt from numbers, which is why 007 comes back as 7.
  ASSERT_EQ(TfmFormuls::ParseFormula(QStringLiteral("007H10L"), formula), 2);
  EXPECT_EQ(formula.RebuiltText(), QStringLiteral("7H10L"));
}

TEST(FormulaText, NextLevelMarkCountsFromOne)
{
  // The result is the one-based position of the first H or L: in "12L3H" the L is the third
  // character. That leaves 0 free to mean that no letter was found.
  EXPECT_EQ(TfmFormuls::NextLevelMark(QStringLiteral("3H2L")), 2);
  EXPECT_EQ(TfmFormuls::NextLevelMark(QStringLiteral("12L3H")), 3);
  EXPECT_EQ(TfmFormuls::NextLevelMark(QStringLiteral("L")), 1);
  EXPECT_EQ(TfmFormuls::NextLevelMark(QStringLiteral("123")), 0);
}

// Records what the formulas do to one input per formula.
class RecordingTarget final : public FormulaTarget
{
public:
  // Indexed by InputRow, so a formula given to this target needs a row below kMaxRecords.
  std::vector<bool> levels = std::vector<bool>(FormulaRecords::kMaxRecords, false);
  int pulses = 0;
  int toggles = 0;

  bool InputLevel(const FormulStr& formula) override { return levels[size_t(formula.InputRow)]; }
  void ToggleInput(FormulStr& formula) override
  {
    levels[size_t(formula.InputRow)] = !levels[size_t(formula.InputRow)];
    ++toggles;
  }
  void PulseCycle() override { ++pulses; }
};

// Builds a record ready to append, with the signal name X plus the input number. Text is taken
// from the parsed segments, so ParseFormula has to run before RebuiltText.
FormulStr formulaOf(const QString& text, int input)
{
  FormulStr formula;
  formula.SignalName = QStringLiteral("X%1").arg(input);
  formula.InputRow = input;
  formula.Elapsed = 1;
  TfmFormuls::ParseFormula(text, formula);
  formula.Text = formula.RebuiltText();
  return formula;
}

// With both durations zero, an advance that went on until it met a segment with time left would
// loop forever. The test allows one pass over the two segments per period, so at most 10 pulses
// after five periods.
TEST(FormulaRecords, AFormulaOfZerosPassesItsSegmentsOncePerPeriod)
{
  // The dialog refuses such a formula; the advance must still end.
  FormulaRecords records;
  ASSERT_TRUE(records.Append(formulaOf(QStringLiteral("0H0L"), 0)));
  RecordingTarget target;
  for (int period = 1; period <= 5; ++period) {
    records.Advance(1, target);
    EXPECT_LE(target.pulses, period * 2);
  }
  // The upper bound alone would also hold for an advance that did nothing.
  EXPECT_GT(target.pulses, 0);
}

TEST(FormulaRecords, DeletingMovesTheLaterRecordsDownWhole)
{
  FormulaRecords records;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(records.Append(formulaOf(QString::number(i + 1) + QStringLiteral("H1L"), i)));
  // Gives the last record a running position that differs from a fresh one, whose Elapsed is 1. A
  // delete that moved the name and text but not the progress would be noticed.
  records[2].Segment = 1;
  records[2].Elapsed = 7;
  records.Delete(1);
  ASSERT_EQ(records.Count(), 2);
  EXPECT_EQ(records[1].SignalName, QStringLiteral("X2"));
  EXPECT_EQ(records[1].Text, QStringLiteral("3H1L"));
  EXPECT_EQ(records[1].SegmentCount, 2);
  EXPECT_EQ(records[1].Segment, 1);
  EXPECT_EQ(records[1].Elapsed, 7);
  EXPECT_EQ(records.IndexOf(QStringLiteral("X2")), 1);
  EXPECT_EQ(records.IndexOf(QStringLiteral("X1")), -1);
}

TEST(FormulaRecords, HoldThirtyFormulas)
{
  FormulaRecords records;
  for (int i = 0; i < FormulaRecords::kMaxRecords; ++i)
    ASSERT_TRUE(records.Append(formulaOf(QStringLiteral("1H1L"), i)));
  EXPECT_TRUE(records.IsFull());
  // A refused append must leave the list as it was, hence the count check that follows.
  EXPECT_FALSE(records.Append(formulaOf(QStringLiteral("1H1L"), 0)));
  EXPECT_EQ(records.Count(), FormulaRecords::kMaxRecords);
}

}  // namespace
