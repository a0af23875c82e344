/*
 * Computes the rows of correspondence tables from a few numbers, without touching a dialog or an
 * element. GenerateMatrix picks a row builder by mode, and the builders append through add.
 * PinNamesForMode and LayoutOfMode are keyed by the same modes, and the bits the builders set line
 * up with the pin numbers named there, so a change to one usually concerns the others. StepFill,
 * RangesByCount and RangesBySize stand apart: they check their parameters first and return a
 * refusal instead of rows.
 */
#include "dialogs/CaseGenerators.h"

#include <cstdlib>

namespace {

// Narrows both values to 32 bits unchecked; callers may sum in 64 bits but must end within qint32.
void add(CaseRows& rows, qint64 value, qint64 output)
{
  rows.push_back(CaseRow{qint32(value), qint32(output), 0xFFFF});
}

// Bit 14 (16384) marks the rows that step, and in the reversible mode bit 13 (8192) turns the step
// backwards; rows without bit 14 map a value to itself. With from 0 and to 9, input 16384 + 9
// gives 0 and 24576 + 0 gives 9. The sums act as bit fields only while i lies in 0..8191.
void counterRows(CaseRows& rows, MatrixMode mode, int from, int to)
{
  const auto next = [&](int i) { return i + 1 > to ? from : i + 1; };
  const auto prev = [&](int i) { return i - 1 < from ? to : i - 1; };
  for (int i = from; i <= to; ++i)
    add(rows, i, i);
  if (mode == MatrixMode::ReversibleCounter) {
    for (int i = from; i <= to; ++i)
      add(rows, i + 8192, i);
    for (int i = from; i <= to; ++i)
      add(rows, i + 16384, next(i));
    for (int i = from; i <= to; ++i)
      add(rows, i + 24576, prev(i));
  } else if (mode == MatrixMode::CircularUp) {
    for (int i = from; i <= to; ++i)
      add(rows, i + 16384, next(i));
  } else {
    for (int i = from; i <= to; ++i)
      add(rows, i + 16384, prev(i));
  }
}

// Corrects by one turn of max - min + 1 values, which is enough for shifts up to a full circle
// either way. With 0..9 and shift 3, input 8 gives 11 and wraps to 1.
void shiftRows(CaseRows& rows, int min, int max, int shift)
{
  for (int i = min; i <= max; ++i) {
    qint64 s = qint64(i) + shift;
    if (s > max)
      s -= qint64(max) - min + 1;
    if (s < min)
      s += qint64(max) - min + 1;
    add(rows, i, s);
  }
}

void halfCircleRows(CaseRows& rows, int min, int max, int divisor, bool compare)
{
  for (int i = min; i <= max; ++i) {
    // Computed as a real number and truncated; a zero divisor cannot be set
    // through the page, but must not trap here either.
    qint64 h = divisor == 0 ? i : qint64(double(i) + double(max) / double(divisor));
    // With min 0, max 4095 and divisor 2, input 2048 still gives 4095, while 2049 gives 4096 and
    // wraps to 0.
    if (h > max)
      h -= qint64(max) + 1 - min;
    // The comparison needs the wrapped value before a flag is added to it. Input 0 of the same
    // example has h = 2047, so bit 15 is set and the output is 34815.
    if (compare)
      h += i >= h ? 16384 : 32768;
    add(rows, i, h);
  }
}

void shortestWayRows(CaseRows& rows, int min, int cells, bool braking)
{
  // cells is the highest cell number, not a count: both loops include it, and the circle has cells
  // + 1 - min places.
  const int half = cells / 2;
  const int circle = cells + 1 - min;
  for (int low = min; low <= cells; ++low) {
    for (int high = min; high <= cells; ++high) {
      int out = 1;
      if (high != low) {
        int d = high - low;
        if (d > half)
          d -= circle;
        // Tests the result of the correction above, so the order matters. With min 0 and cells 11,
        // half is 5 and circle 12: a distance of 6 turns into -6 and back into 6, and so counts as
        // forward.
        if (d < -half)
          d += circle;
        out = d < 0 ? 2 : 4;
        if (braking) {
          if (d == 1)
            out += 16;
          else if (d == 2)
            out += 64;
          else if (d == -1)
            out += 32;
          else if (d == -2)
            out += 128;
        }
      }
      // One byte for each number, so cells may not exceed 255. With min 0 and cells 11, high 11
      // and low 0 give input 2816 and distance -1: output 2, or 34 with braking.
      add(rows, qint64(high) * 256 + low, out);
    }
  }
}

}  // namespace

MatrixTable GenerateMatrix(MatrixMode mode, int p1, int p2, int p3)
{
  MatrixTable table;
  switch (mode) {
  case MatrixMode::ReversibleCounter:
  case MatrixMode::CircularUp:
  case MatrixMode::CircularDown:
    table.defaultOutput = p3;
    table.outputsNeeded = 12;
    counterRows(table.rows, mode, p1, p2);
    break;
  case MatrixMode::Shift:
    table.outputsNeeded = 12;
    shiftRows(table.rows, p1, p2, p3);
    break;
  case MatrixMode::HalfCircle:
  case MatrixMode::HalfCircleCompare:
    // The comparing mode puts its flags in output bits 14 and 15, hence all 16 outputs.
    table.outputsNeeded = mode == MatrixMode::HalfCircle ? 12 : 16;
    halfCircleRows(table.rows, p1, p2, p3, mode == MatrixMode::HalfCircleCompare);
    break;
  case MatrixMode::ShortestWay:
  case MatrixMode::ShortestWayBraking:
    // Bit 3, the output PinNamesForMode calls Err; no row of these modes sets it. P3 is not used
    // here.
    table.defaultOutput = 8;
    table.outputsNeeded = mode == MatrixMode::ShortestWay ? 4 : 8;
    shortestWayRows(table.rows, p1, p2, mode == MatrixMode::ShortestWayBraking);
    break;
  }
  return table;
}

MatrixPinNames PinNamesForMode(MatrixMode mode)
{
  MatrixPinNames names;
  const int m = int(mode);
  if (m <= 5) {
    for (int i = 0; i < 12; ++i) {
      names.inputs.insert(QString::number(i), QStringLiteral("i") + QString::number(i));
      names.outputs.insert(QString::number(i), QStringLiteral("o") + QString::number(i));
    }
  }
  if (m <= 2) {
    names.inputs.insert(QStringLiteral("12"), QStringLiteral("S"));
    names.inputs.insert(QStringLiteral("13"), QStringLiteral("A"));
    names.inputs.insert(QStringLiteral("14"), QStringLiteral("C"));
    names.inputs.insert(QStringLiteral("15"), QStringLiteral("Rst"));
    names.invertedInputs.insert(QStringLiteral("S"));
    // Only the reversible counter has rows with bit 13 set, so only there does A stay uninverted.
    if (m >= 1)
      names.invertedInputs.insert(QStringLiteral("A"));
  } else if (m <= 5) {
    // These pins are not renamed, so their numbers serve as the new names the set expects.
    for (int i = 12; i < 16; ++i)
      names.invertedInputs.insert(QString::number(i));
    if (m == 5) {
      names.outputs.insert(QStringLiteral("14"), QStringLiteral("i>o"));
      names.outputs.insert(QStringLiteral("15"), QStringLiteral("i<0"));
    }
  } else {
    for (int i = 0; i < 8; ++i) {
      names.inputs.insert(QString::number(i), QStringLiteral("d%1-%1").arg(i));
      names.inputs.insert(QString::number(i + 8), QStringLiteral("n%1-%2").arg(i).arg(i + 8));
    }
    names.outputs.insert(QStringLiteral("0"), QStringLiteral("Рав"));
    names.outputs.insert(QStringLiteral("1"), QStringLiteral("По"));
    names.outputs.insert(QStringLiteral("2"), QStringLiteral("Про"));
    names.outputs.insert(QStringLiteral("3"), QStringLiteral("Err"));
    if (m == 7) {
      names.outputs.insert(QStringLiteral("4"), QStringLiteral("T+1"));
      names.outputs.insert(QStringLiteral("5"), QStringLiteral("T-1"));
      names.outputs.insert(QStringLiteral("6"), QStringLiteral("T+2"));
      names.outputs.insert(QStringLiteral("7"), QStringLiteral("T-2"));
    }
  }
  return names;
}

const MatrixModeLayout& LayoutOfMode(MatrixMode mode)
{
  static const MatrixModeLayout layouts[kMatrixModeCount] = {
      {"От:", "До:", "Сброс:", 4, -1, 4094, 1, 4095, -1, 4095, std::nullopt, true},
      {"От:", "До:", "Сброс:", 3, -1, 4094, 1, 4095, -1, 4095, std::nullopt, true},
      {"От:", "До:", "Сброс:", 3, -1, 4094, 1, 4095, -1, 4095, std::nullopt, true},
      {"Min:", "Max:", "Смещение:", 2, 0, 4094, 1, 4095, -4095, 4095, std::nullopt, true},
      {"Min:", "Max:", "Деление:", 2, 0, 1, 1, 4095, 2, 2, 2, true},
      {"Min:", "Max:", "Деление:", 1, 0, 1, 1, 4095, 2, 2, 2, true},
      {"Min:", "Ячеек:", "---", 5, 0, 1, 2, 255, 1, 1, 1, false},
      {"Min:", "Ячеек:", "---", 6, 0, 1, 2, 255, 1, 1, 1, false},
  };
  // Clamped so that a value outside the enum still yields a valid entry; the entries must stay in
  // MatrixMode order.
  const int m = qBound(0, int(mode), kMatrixModeCount - 1);
  return layouts[m];
}

std::optional<CaseRows> StepFill(qint64 from, qint64 to, qint64 step)
{
  const qint64 span = std::llabs(to - from);
  // The zero test must come first, as it guards the division. The quotient is negative when the
  // step points away from the target.
  if (step == 0 || step >= span || (to - from) / step <= 0)
    return std::nullopt;
  // Only whole groups are kept, and the signs cancel for a negative step. From 0 to 10 by 2 gives
  // 2 * (11 / 2) = 10 rows, groups 0 to 4, and input 10 is left out.
  const qint64 count = step * ((span + 1) / step);
  CaseRows rows(static_cast<std::size_t>(count));
  qint64 s = from;
  qint64 group = 0;
  while ((step > 0 && s + step - 1 <= to) || (step < 0 && s + step + 1 >= to)) {
    for (qint64 x = s; x != s + step; x += step > 0 ? 1 : -1) {
      // Indexed by distance from the start, so a descending fill also begins with the row for
      // from.
      const std::size_t row = std::size_t(std::llabs(x - from));
      if (row < rows.size())
        rows[row] = CaseRow{qint32(x), qint32(group), 0xFFFF};
    }
    s += step;
    ++group;
  }
  return rows;
}

RangeResult RangesByCount(qint64 start, qint64 finish, qint64 count)
{
  RangeResult result;
  if (finish <= start) {
    result.error = QStringLiteral("Стартовое значение больше или равно конечному!");
    return result;
  }
  if (count > finish - start || count < 1) {
    result.error = QStringLiteral("Невозможно разбить на ") + QString::number(count) + QStringLiteral(" части(ей) !");
    return result;
  }
  // The count check above keeps size at 1 or more. The last part takes the remainder: 0..10 in 3
  // parts gives 0-3, 3-6 and 6-10, neighbours sharing their border.
  const qint64 size = (finish - start) / count;
  for (qint64 k = 1; k <= count; ++k) {
    const qint64 first = start + (k - 1) * size;
    add(result.rows, first, k == count ? finish : first + size);
  }
  return result;
}

RangeResult RangesBySize(qint64 start, qint64 finish, qint64 size)
{
  RangeResult result;
  if (finish <= start) {
    result.error = QStringLiteral("Стартовое значение больше или равно конечному!");
    return result;
  }
  if (size > finish - start || size < 1) {
    result.error =
        QStringLiteral("Невозможно разбить по частям в ") + QString::number(size) + QStringLiteral(" единиц !");
    return result;
  }
  // Ends because size is at least 1; the last part may be shorter, as 0..10 by 4 gives 0-4, 4-8
  // and 8-10.
  for (qint64 a = start; a < finish;) {
    const qint64 b = a + size > finish ? finish : a + size;
    add(result.rows, a, b);
    a = b;
  }
  return result;
}
