#pragma once

#include <QString>

namespace Entitys {
class TElement;
class TEntityOwner;
}  // namespace Entitys

// The element kinds the insert-element dialog offers, by the index of its
// kind list, and how the editor makes them.
namespace ElementKinds {

constexpr int kCount = 21;

struct KindInfo {
  const char* itemText;     // the list item, quotes included
  const char* defaultName;  // "AND", "OR", …
  int countKind;            // 0 no count field, 1 "Входов", 2 "Выходов"
  int countMax;
  bool timer;               // the delay field is shown
};
const KindInfo& Info(int index);

// A new element of kind index for the owner: n is the pin count of the
// dialog, timeMs the delay, pitch the pin pitch. The insert command applies
// the count as its table says (the commutator gets 2n + 1 channels); the
// preview gives the commutator n itself. Null for an index outside the list.
Entitys::TElement* Make(int index, Entitys::TEntityOwner* owner, int n, int timeMs, int pitch, bool preview);

// A new element of e's kind made with the counts that shape it, ready to
// read e's record back; null when the kind has no copy rule (a symbol).
Entitys::TElement* MakeCopyOf(const Entitys::TElement& e, Entitys::TEntityOwner* owner);

}  // namespace ElementKinds
