#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The arithmetic of processing-order numbers and element names that the
// scheme document's order operations rest on, apart from the document.
namespace SchemeOrder {

// The order check over the numbers of all elements: 0 when they are exactly
// 1 … count, 1 for a gap, 2 for a number of that range used twice, 3 when
// some element has no number. With n not 0, only whether n is used twice
// (2) or not (0) is asked.
int CheckNumbers(const std::vector<int>& numbers, int n);

// A name split into its base (up to its last non-digit) and the value of its
// trailing digits (-1 when it has none). tooLarge: the digits exceed the
// int32 range.
struct NameParts {
  QString base;
  qint64 number = -1;
  bool tooLarge = false;
};
NameParts SplitName(const QString& name);

// The names of a scheme's elements in renumbering order: sorted without
// regard to letter case, names of one base by their numbers. order holds the
// indexes into the given names. On failure order is empty and message says
// why: two elements with the same name, or a number too large for its
// digits.
struct NameOrder {
  std::vector<int> order;
  QString message;
};
NameOrder OrderNames(const QStringList& names, const QString& fileName);

}  // namespace SchemeOrder
