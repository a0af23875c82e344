/*
 * Builds schematic elements from the rows of the kind table. Both creation paths look up a row,
 * call its maker, set the pitch where the row allows it, then apply the count and, for timers, the
 * delay. Inserting also adds the result to the document and marks it modified, while copying
 * derives the counts from an existing element.
 */
#include "scheme/ElementKinds.h"

#include "model/CaseElements.h"
#include "model/LogicElements.h"
#include "model/RecordFormat.h"
#include "scheme/Scheme.h"
#include "scheme/SchemeKinds.h"

using namespace Entitys;

namespace ElementKinds {

namespace {

const TElementKind* kindAt(int index)
{
  const auto list = ElementKindList();
  return index >= 0 && index < int(list.size()) ? list[std::size_t(index)] : nullptr;
}

// A new element with the pitch applied, before its count.
TElement* made(const TElementKind& kind, TEntityOwner* owner, int n, int pitch)
{
  TElement* e = kind.make(owner, n);
  if (kind.pitched)
    e->SetPinPitch(pitch);
  return e;
}

// What the count field sets: inputs, outputs or the commutator's channels.
void applyCount(const TElementKind& kind, TElement& e, int inputs, int outputs, int channels)
{
  switch (kind.countUse) {
  case TCountUse::Inputs:
    e.SetInCount(inputs);
    break;
  case TCountUse::Outputs:
    e.SetOutCount(outputs);
    break;
  case TCountUse::Channels:
    // The unchecked cast relies on the table giving this count use only to commutator rows.
    static_cast<TCommutatorElement&>(e).SetChannels(channels);
    break;
  case TCountUse::None:
  case TCountUse::ExtraInputs:
  case TCountUse::MadeOutputs:
    break;  // given to the maker
  }
}

void setTime(TElement& e, qint32 ms)
{
  static_cast<TTimerBase&>(e).SetTime(ms);
}

}  // namespace

const KindInfo& Info(int index)
{
  const TElementKind* kind = kindAt(index);
  // An index outside the list falls back to the first row, whereas Make returns null for it.
  return (kind ? *kind : *kindAt(0)).insert;
}

TElement* Make(int index, TEntityOwner* owner, int n, int timeMs, int pitch, bool preview)
{
  const TElementKind* kind = kindAt(index);
  if (!kind)
    return nullptr;
  TElement* e = made(*kind, owner, n, pitch);
  // With n = 3 an inserted commutator gets 7 channels, its preview 3.
  applyCount(*kind, *e, n, n, preview ? n : 2 * n + 1);
  if (kind->insert.timer)
    setTime(*e, timeMs);
  return e;
}

TElement* Insert(TScheme& document, int index, int n, int timeMs, int pitch)
{
  TElement* e = Make(index, document.Owner, n, timeMs, pitch, false);
  if (e) {
    document.AddEntity(e, false);
    document.SetModified(true);
  }
  return e;
}

TElement* MakeCopyOf(const TElement& e, TEntityOwner* owner)
{
  // The state-machine element's class lives above the documents; the copy
  // takes its record.
  if (e.Type == QLatin1String("fsm"))
    return dynamic_cast<TElement*>(SchemeKinds::Create(RecordFormat::KindFSM, false, owner));
  const TElementKind* kind = FindKindByType(e.Type);
  if (!kind)
    return nullptr;
  const int in = e.GetInCount(), out = e.GetOutCount();
  // The maker's count excludes two inputs for ExtraInputs: a source with 5 passes 3, and one with
  // fewer than 2 passes 0.
  const int n = kind->countUse == TCountUse::ExtraInputs   ? std::max(0, in - 2)
                : kind->countUse == TCountUse::MadeOutputs ? out
                                                           : 0;
  TElement* c = made(*kind, owner, n, 1);
  // For a commutator the source's input count serves directly as the channel count, without the 2n
  // + 1 step.
  applyCount(*kind, *c, in, out, in);
  if (auto* source = dynamic_cast<const TTimerBase*>(&e); source && kind->insert.timer)
    setTime(*c, source->Time);
  return c;
}

}  // namespace ElementKinds
