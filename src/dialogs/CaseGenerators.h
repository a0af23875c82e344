#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// The table generators of the case-table dialogs, as plain functions over
// rows: the dialogs show their results and the element gets them on apply.

// One row of a correspondence table: input value (or range start), output
// value (or range end), and the mask of the input bits that take part
// (a clear bit leaves that input open; 0xFFFF is a plain row).
struct CaseRow {
  qint32 value = 0;
  qint32 output = 0;
  quint16 mask = 0xFFFF;

  bool operator==(const CaseRow&) const = default;
};

using CaseRows = std::vector<CaseRow>;

// The eight ready-made tables of the matrix generator, by item index.
enum class MatrixMode : int {
  ReversibleCounter = 0,
  CircularUp = 1,
  CircularDown = 2,
  Shift = 3,
  HalfCircle = 4,
  HalfCircleCompare = 5,
  ShortestWay = 6,
  ShortestWayBraking = 7,
};
constexpr int kMatrixModeCount = 8;

// What a generator run gives besides its rows.
struct MatrixTable {
  CaseRows rows;
  qint32 defaultOutput = 0;
  int outputsNeeded = 0;  // the element gets at least this many outputs
};

// The rows of the mode for the parameters P1, P2, P3 (taken as they come:
// the parameter rules and ranges keep them sensible).
MatrixTable GenerateMatrix(MatrixMode mode, int p1, int p2, int p3);

// How the generator renames the element's pins: by current name, separately
// for inputs and outputs; the inputs in invertedInputs (new names) become
// inverted. Names not listed stay.
struct MatrixPinNames {
  QHash<QString, QString> inputs;
  QSet<QString> invertedInputs;
  QHash<QString, QString> outputs;
};
MatrixPinNames PinNamesForMode(MatrixMode mode);

// Captions, picture and parameter ranges of a mode as the generator page
// shows them.
struct MatrixModeLayout {
  const char* caption1;
  const char* caption2;
  const char* caption3;
  int picture;  // 1..6: which of the pictures JvIm1..JvIm6
  int min1, max1, min2, max2, min3, max3;
  std::optional<int> value3;  // P3 is set to this when the mode is chosen
  bool showParam3;
};
const MatrixModeLayout& LayoutOfMode(MatrixMode mode);

// The step fill: inputs from F towards T in groups of |S| consecutive values,
// each mapped to its group's number. Empty when the parameters are refused
// (S = 0, S >= |T - F|, or S pointing away from T).
std::optional<CaseRows> StepFill(qint64 from, qint64 to, qint64 step);

// The range generator; a refusal gives the message to show instead of rows.
struct RangeResult {
  CaseRows rows;
  QString error;  // empty on success
};
RangeResult RangesByCount(qint64 start, qint64 finish, qint64 count);
RangeResult RangesBySize(qint64 start, qint64 finish, qint64 size);
