/*
 * Turns element names into a renumbering order and checks processing-order numbers, working on
 * plain values only. OrderNames splits each name with SplitName, sorts by text and then by number,
 * and looks for clashes before it gives out an order. Each name carries its input index through
 * both sorts, which lets the caller map the result back to its own elements.
 */
#include "scheme/SchemeOrder.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace SchemeOrder {

int CheckNumbers(const std::vector<int>& numbers, int n)
{
  QHash<int, int> uses;
  uses.reserve(qsizetype(numbers.size()));
  for (int number : numbers) {
    if (number == 0)
      return 3;
    ++uses[number];
  }
  if (n != 0)
    return uses.value(n) >= 2 ? 2 : 0;
  // A gap only sets the result, because a repeat further on outranks it: 1, 3, 3 meets the gap at
  // 2 and then returns 2 at number 3. A repeat above count, as in 1, 2, 9, 9, shows up as a gap.
  int result = 0;
  const int count = int(numbers.size());
  for (int i = 1; i <= count; ++i) {
    const int used = uses.value(i);
    if (used == 0)
      result = 1;
    else if (used >= 2)
      return 2;
  }
  return result;
}

NameParts SplitName(const QString& name)
{
  NameParts parts;
  qsizetype end = name.size();
  while (end > 0 && name[end - 1] >= QLatin1Char('0') && name[end - 1] <= QLatin1Char('9'))
    --end;
  parts.base = name.left(end);
  if (end == name.size())
    return parts;
  qint64 value = 0;
  for (qsizetype i = end; i < name.size(); ++i) {
    value = value * 10 + (name[i].unicode() - '0');
    // Tested after each digit, so value cannot overflow however many digits follow: 2147483647
    // passes, 2147483648 is too large.
    if (value > std::numeric_limits<qint32>::max()) {
      parts.tooLarge = true;
      value = std::numeric_limits<qint32>::max();
      break;
    }
  }
  parts.number = value;
  return parts;
}

NameOrder OrderNames(const QStringList& input, const QString& fileName)
{
  struct Item {
    QString name;
    NameParts parts;
    int index;
  };
  std::vector<Item> items;
  items.reserve(std::size_t(input.size()));
  for (const QString& name : input) {
    Item item{name, SplitName(name), int(items.size())};
    if (item.parts.tooLarge) {
      // A number beyond the int32 range cannot be ordered; say so rather
      // than fail somewhere inside the conversion.
      return {{}, QStringLiteral(" В схеме ") + fileName + QStringLiteral(" слишком большой номер в имени элемента ") + name};
    }
    items.push_back(std::move(item));
  }
  // This sort compares text, which puts R10 before R2; the pass below corrects that by number.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
  });

  // Within every run of neighbours with the same base, the names go by
  // their numbers (a name moves down past the names of its base with a
  // larger number); a base's names without a number already stand first.
  const qsizetype count = qsizetype(items.size());
  for (qsizetype first = 0; first < count;) {
    qsizetype last = first + 1;
    while (last < count && items[std::size_t(last)].parts.base == items[std::size_t(first)].parts.base)
      ++last;
    std::stable_sort(items.begin() + first, items.begin() + last,
                     [](const Item& a, const Item& b) { return a.parts.number < b.parts.number; });
    first = last;
  }
  for (qsizetype k = 0; k + 1 < count; ++k) {
    const NameParts& a = items[std::size_t(k)].parts;
    const NameParts& b = items[std::size_t(k + 1)].parts;
    // The split parts are compared, not the texts, so R1 and R01 clash. Two equal names without
    // digits clash through their shared number -1.
    if (a.base == b.base && a.number == b.number) {
      QString message = QStringLiteral(" В схеме ") + fileName +
                        QStringLiteral(" обнаружено более одного элемента с именем ") + a.base;
      if (a.number >= 0)
        message += QStringLiteral(" и номером ") + QString::number(a.number);
      return {{}, message};
    }
  }
  NameOrder result;
  result.order.reserve(std::size_t(count));
  for (const Item& item : items)
    result.order.push_back(item.index);
  return result;
}

}  // namespace SchemeOrder
