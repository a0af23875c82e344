#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

// One input waveform formula: a repeating sequence of levels, each held for
// a number of timer periods. It is bound to its input by the signal's name,
// so that it keeps driving the same input whatever rows the timing window
// shows and whatever a reload of the data file does to the watch list.
struct FormulStr {
  static constexpr int kMaxSegments = 24;

  QString SignalName;
  QString Text;       // as rebuilt from the segments
  int InputRow = -1;  // the timing window's input row that shows the signal; -1 while none does
  std::array<qint32, kMaxSegments + 1> Durations{};  // timer periods; -1 after the last
  std::array<quint8, kMaxSegments> Levels{};         // 1 high ("H"), 0 low ("L")
  qint32 Elapsed = 0;                                // periods counted in the current segment
  int Segment = 0;                                   // index of the current segment
  int SegmentCount = 0;

  // Each duration in decimal followed by "H" or "L".
  QString RebuiltText() const;
};

// What the formulas drive: the level of a formula's input, a toggle of it,
// and the extra cycle that shows a segment of duration 0.
class FormulaTarget
{
public:
  virtual ~FormulaTarget() = default;
  virtual bool InputLevel(const FormulStr& formula) = 0;
  virtual void ToggleInput(FormulStr& formula) = 0;
  // One controller cycle, after which every output row reads its output.
  virtual void PulseCycle() = 0;
};

// The formula records of the timing window, in the order they were added,
// and their advance by timer periods. Holds no widget and no run-time: what
// it drives goes through the target handed to each call.
class FormulaRecords
{
public:
  static constexpr int kMaxRecords = 30;

  int Count() const { return int(m_records.size()); }
  bool IsFull() const { return Count() >= kMaxRecords; }
  FormulStr& operator[](int i) { return m_records[size_t(i)]; }
  const FormulStr& operator[](int i) const { return m_records[size_t(i)]; }
  // Index of the formula of that signal, -1 when none.
  int IndexOf(const QString& signalName) const;

  // Appends a record; false, with nothing added, when 30 are there.
  [[nodiscard]] bool Append(const FormulStr& formula);
  // Removes the record; the later ones move down whole.
  void Delete(int index);
  void Clear() { m_records.clear(); }

  // With advance the formula moves to its next segment (after the last, the
  // first); then, while its elapsed count is below 2, its input takes the
  // segment's level.
  void ApplyLevel(int index, bool advance, FormulaTarget& target);
  // Advances every formula by periods. A segment of duration 0 shows its
  // level for one extra cycle inside the period; a formula passes over its
  // segments at most once per call, so one whose durations are all 0 cannot
  // hold the program inside one timer event.
  void Advance(int periods, FormulaTarget& target);

private:
  std::vector<FormulStr> m_records;
};
