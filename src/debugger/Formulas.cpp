#include "debugger/Formulas.h"

#include <limits>

QString FormulStr::RebuiltText() const
{
  QString text;
  for (int i = 0; i < SegmentCount && i < kMaxSegments; ++i)
    text += QString::number(Durations[size_t(i)]) + (Levels[size_t(i)] ? u'H' : u'L');
  return text;
}

int FormulaRecords::IndexOf(const QString& signalName) const
{
  for (int i = 0; i < Count(); ++i) {
    if (m_records[size_t(i)].SignalName == signalName) return i;
  }
  return -1;
}

bool FormulaRecords::Append(const FormulStr& formula)
{
  if (IsFull()) return false;
  m_records.push_back(formula);
  return true;
}

void FormulaRecords::Delete(int index)
{
  if (index < 0 || index >= Count()) return;
  m_records.erase(m_records.begin() + index);
}

void FormulaRecords::ApplyLevel(int index, bool advance, FormulaTarget& target)
{
  if (index < 0 || index >= Count()) return;
  FormulStr& formula = m_records[size_t(index)];
  if (formula.SegmentCount <= 0 || formula.SegmentCount > FormulStr::kMaxSegments) return;
  if (formula.Segment < 0 || formula.Segment >= formula.SegmentCount)
    formula.Segment = 0;
  else if (advance)
    formula.Segment = formula.Segment + 1 < formula.SegmentCount ? formula.Segment + 1 : 0;
  if (formula.Elapsed < 2 && target.InputLevel(formula) != (formula.Levels[size_t(formula.Segment)] != 0))
    target.ToggleInput(formula);
}

void FormulaRecords::Advance(int periods, FormulaTarget& target)
{
  // The target toggles rows and runs cycles; it adds and deletes no
  // formula, so the reference below stays valid.
  for (int i = 0; i < Count(); ++i) {
    FormulStr& formula = m_records[size_t(i)];
    if (formula.SegmentCount <= 0 || formula.SegmentCount > FormulStr::kMaxSegments) continue;
    if (formula.Segment < 0 || formula.Segment >= formula.SegmentCount) formula.Segment = 0;
    int moves = 0;
    for (;;) {
      if (formula.Durations[size_t(formula.Segment)] > formula.Elapsed) {
        formula.Elapsed = formula.Elapsed > std::numeric_limits<qint32>::max() - periods
                              ? std::numeric_limits<qint32>::max()
                              : formula.Elapsed + periods;
        break;
      }
      // Every segment has had its turn in this period: a formula whose
      // durations are all 0 would otherwise go round for ever.
      if (moves >= formula.SegmentCount) break;
      formula.Elapsed = 1;
      ApplyLevel(i, true, target);
      ++moves;
      if (formula.Durations[size_t(formula.Segment)] != 0) break;
      // A segment of duration 0: its level holds for one extra cycle, then
      // the input goes back and the next segment follows at once.
      target.PulseCycle();
      target.ToggleInput(formula);
      ApplyLevel(i, true, target);
      ++moves;
      formula.Elapsed = 0;
    }
  }
}
