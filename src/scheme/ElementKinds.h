#pragma once

#include "model/ElementKind.h"

#include <QString>

class TScheme;

namespace Entitys {
class TElement;
class TEntityOwner;
}  // namespace Entitys

// The element kinds the insert-element dialog offers, by the index of its
// kind list (the rows of model/ElementKind.h in their order), and how the
// editor makes them.
namespace ElementKinds {

constexpr int kCount = Entitys::kElementKindCount;

using KindInfo = Entitys::TInsertItem;
const KindInfo& Info(int index);

// A new element of kind index for the owner: n is the pin count of the
// dialog, timeMs the delay, pitch the pin pitch. The count is applied as the
// kind's row says (the commutator gets 2n + 1 channels); the preview gives
// the commutator n itself. Null for an index outside the list.
Entitys::TElement* Make(int index, Entitys::TEntityOwner* owner, int n, int timeMs, int pitch, bool preview);
// The same, made by the insert command: added to the document as new.
Entitys::TElement* Insert(TScheme& document, int index, int n, int timeMs, int pitch);

// A new element of e's kind made with the counts that shape it, ready to
// read e's record back; null when the kind has no copy rule (a symbol).
Entitys::TElement* MakeCopyOf(const Entitys::TElement& e, Entitys::TEntityOwner* owner);

}  // namespace ElementKinds
