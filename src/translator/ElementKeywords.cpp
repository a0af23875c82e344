#include "translator/ElementKeywords.h"

#include <array>

namespace ElementKeywords {

namespace {

constexpr std::array<QLatin1String, Count> kKeywords = {
    QLatin1String("and"),      QLatin1String("or"),      QLatin1String("trigger"),    QLatin1String("timer"),
    QLatin1String("delay"),    QLatin1String("dtrigger"), QLatin1String("cnt"),       QLatin1String("dcd"),
    QLatin1String("drstrigger"), QLatin1String("d8trigger"), QLatin1String("d8rscnt"), QLatin1String("cbyte"),
    QLatin1String("xor"),      QLatin1String("predtimer"), QLatin1String("cdec"),     QLatin1String("rcnt"),
    QLatin1String("ifgoto"),   QLatin1String("cdec16"),  QLatin1String("cMask"),      QLatin1String("cDiap"),
    QLatin1String("commut"),   QLatin1String("filter"),  QLatin1String("fsm")};

}  // namespace

QLatin1String keyword(int kind)
{
  return kind >= 0 && kind < Count ? kKeywords[std::size_t(kind)] : QLatin1String();
}

int indexOf(QStringView word)
{
  // Every keyword is at most ten letters long: most words of a header are
  // refused by their length or first letter before any comparison.
  if (word.isEmpty() || word.size() > 10)
    return -1;
  for (int i = 0; i < Count; ++i) {
    const QLatin1String k = kKeywords[std::size_t(i)];
    if (k.size() == word.size() && k.front() == word.front() && word == k)
      return i;
  }
  return -1;
}

}  // namespace ElementKeywords
