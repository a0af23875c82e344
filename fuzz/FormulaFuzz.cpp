// Feeds arbitrary text to the formula dialog's check and parser and runs
// what they make of it through a few hundred timer periods of the formula
// records. The check leaves a text it accepts unchanged and cuts or empties
// any other to well-formed segments; the parser keeps at most 24 segments;
// the advance ends in every period, whatever the durations, and a formula
// of positive durations holds each level for its duration.
#include "debugger/Formulas.h"
#include "debugger/fmFormuls.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class Input final : public FormulaTarget
{
public:
  bool level = false;
  int pulses = 0;

  bool InputLevel(const FormulStr&) override { return level; }
  void ToggleInput(FormulStr&) override { level = !level; }
  void PulseCycle() override { ++pulses; }
};

void require(bool condition)
{
  if (!condition) std::abort();
}

void checkParsed(const FormulStr& formula, int count)
{
  require(count >= 0 && count <= FormulStr::kMaxSegments && formula.SegmentCount == count);
  require(formula.Durations[size_t(count)] == -1);
  for (int i = 0; i < count; ++i) require(formula.Durations[size_t(i)] >= 0 && formula.Levels[size_t(i)] <= 1);
}

// The level a formula of positive durations gives its input after period n
// (n = 0: when it was added).
bool expectedLevel(const FormulStr& formula, qint64 n)
{
  qint64 total = 0;
  for (int i = 0; i < formula.SegmentCount; ++i) total += formula.Durations[size_t(i)];
  qint64 p = n % total;
  for (int i = 0; i < formula.SegmentCount; ++i) {
    if (p < formula.Durations[size_t(i)]) return formula.Levels[size_t(i)] != 0;
    p -= formula.Durations[size_t(i)];
  }
  return false;
}

void run(const FormulStr& parsed, bool checkLevels)
{
  FormulaRecords records;
  FormulStr formula = parsed;
  formula.InputRow = 0;
  formula.Segment = 0;
  formula.Elapsed = 1;
  require(records.Append(formula));
  Input input;
  records.ApplyLevel(0, false, input);
  for (int n = 0; n <= 300; ++n) {
    if (n > 0) {
      const int pulsesBefore = input.pulses;
      records.Advance(1, input);
      require(input.pulses - pulsesBefore <= formula.SegmentCount);
    }
    const FormulStr& now = records[0];
    require(now.SegmentCount == 0 || (now.Segment >= 0 && now.Segment < now.SegmentCount));
    require(now.Elapsed >= 0);
    if (checkLevels) require(input.level == expectedLevel(now, n));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size > 2048) return 0;
  const QString raw = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

  FormulStr rawParsed;
  checkParsed(rawParsed, TfmFormuls::ParseFormula(raw, rawParsed));
  // The advance must end even on what the check would refuse.
  run(rawParsed, false);

  QString text = raw;
  const TfmFormuls::Check check = TfmFormuls::TrimInvalidTail(text);
  switch (check) {
    case TfmFormuls::Check::NoLevel:
    case TfmFormuls::Check::LeadingLevel:
      require(text.isEmpty());
      return 0;
    case TfmFormuls::Check::BadSegment:
    case TfmFormuls::Check::TrailingNumber:
    case TfmFormuls::Check::TooLong: {
      require(raw.startsWith(text) && text.size() < raw.size());
      // What is left is well-formed.
      QString again = text;
      const TfmFormuls::Check second = TfmFormuls::TrimInvalidTail(again);
      require(again == text || text.isEmpty());
      require(second == TfmFormuls::Check::Ok || second == TfmFormuls::Check::AllZero ||
              (text.isEmpty() && second == TfmFormuls::Check::NoLevel));
      return 0;
    }
    case TfmFormuls::Check::AllZero:
      require(text == raw);
      return 0;
    case TfmFormuls::Check::Ok:
      require(text == raw);
      break;
  }

  FormulStr formula;
  const int count = TfmFormuls::ParseFormula(text, formula);
  checkParsed(formula, count);
  require(count > 0);
  bool someTime = false;
  bool everyTime = true;
  for (int i = 0; i < count; ++i) {
    someTime = someTime || formula.Durations[size_t(i)] > 0;
    everyTime = everyTime && formula.Durations[size_t(i)] > 0;
  }
  require(someTime);
  // The text rebuilt from the segments reads back the same.
  QString rebuilt = formula.RebuiltText();
  require(TfmFormuls::TrimInvalidTail(rebuilt) == TfmFormuls::Check::Ok);
  FormulStr back;
  require(TfmFormuls::ParseFormula(rebuilt, back) == count);
  for (int i = 0; i < count; ++i)
    require(back.Durations[size_t(i)] == formula.Durations[size_t(i)] &&
            back.Levels[size_t(i)] == formula.Levels[size_t(i)]);
  run(formula, everyTime);
  return 0;
}
