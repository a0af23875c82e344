// The formula text: its check and its parser.
#include "debugger/Formulas.h"
#include "debugger/fmFormuls.h"

#include <limits>

namespace {

bool isLevel(QChar c)
{
  return c == u'L' || c == u'H';
}

// The index of the first "L" or "H" at or after from; -1 when none.
qsizetype nextLevel(const QString& text, qsizetype from)
{
  for (qsizetype i = from; i < text.size(); ++i) {
    if (isLevel(text[i])) return i;
  }
  return -1;
}

// The value of a duration: ASCII digits only, within 32 bits; -1 otherwise.
qint64 durationOf(QStringView digits)
{
  if (digits.isEmpty()) return -1;
  qint64 value = 0;
  for (const QChar c : digits) {
    if (c < u'0' || c > u'9') return -1;
    value = value * 10 + (c.unicode() - u'0');
    if (value > std::numeric_limits<qint32>::max()) return -2;
  }
  return value;
}

}  // namespace

int TfmFormuls::NextLevelMark(const QString& text)
{
  return int(nextLevel(text, 0) + 1);
}

int TfmFormuls::ParseFormula(const QString& text, FormulStr& formula)
{
  int count = 0;
  qsizetype from = 0;
  while (count < FormulStr::kMaxSegments) {
    const qsizetype mark = nextLevel(text, from);
    if (mark < 0) break;
    const qint64 value = durationOf(QStringView(text).mid(from, mark - from));
    formula.Durations[size_t(count)] = value < 0 ? 0 : qint32(value);
    formula.Levels[size_t(count)] = text[mark] == u'H' ? 1 : 0;
    ++count;
    from = mark + 1;
  }
  formula.Durations[size_t(count)] = -1;
  formula.SegmentCount = count;
  return count;
}

TfmFormuls::Check TfmFormuls::TrimInvalidTail(QString& text)
{
  const int first = NextLevelMark(text);
  if (first <= 1) {
    text.clear();
    return first == 0 ? Check::NoLevel : Check::LeadingLevel;
  }
  qsizetype goodEnd = 0;  // just after the last well-formed segment
  int segments = 0;
  bool someTime = false;  // a duration above 0 among the segments the parser takes
  while (goodEnd < text.size()) {
    const qsizetype mark = nextLevel(text, goodEnd);
    if (mark < 0) {
      // A tail of digits alone is a duration whose letter is missing; the
      // user is told so rather than that something else stands before one.
      const bool number = durationOf(QStringView(text).mid(goodEnd)) != -1;
      text.truncate(goodEnd);
      return number ? Check::TrailingNumber : Check::BadSegment;
    }
    const qint64 value = durationOf(QStringView(text).mid(goodEnd, mark - goodEnd));
    if (value < 0) {
      text.truncate(goodEnd);
      return value == -2 ? Check::TooLong : Check::BadSegment;
    }
    if (segments < FormulStr::kMaxSegments && value > 0) someTime = true;
    ++segments;
    goodEnd = mark + 1;
  }
  return someTime ? Check::Ok : Check::AllZero;
}
