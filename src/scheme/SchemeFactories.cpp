/*
 * Builds scheme elements by naming a concrete class as the template argument of InsertPitched, or
 * of Insert where no pitch applies. The FSM takes another path: NewFSM gets the object from
 * SchemeKinds by its record kind, and InsertFSM then adds it to the document and marks the
 * document modified.
 */
#include "scheme/Scheme.h"

#include "model/CaseElements.h"
#include "model/Driver.h"
#include "model/LogicElements.h"
#include "model/RecordFormat.h"
#include "scheme/SchemeKinds.h"
#include "scheme/Symbol.h"

#include <memory>

using namespace Entitys;

// One factory per element kind, as the insert commands call them.

TElement* TScheme::InsertAnd(int pitch) { return InsertPitched<TAndElement>(pitch); }
TElement* TScheme::InsertOr(int pitch) { return InsertPitched<TOrElement>(pitch); }
TElement* TScheme::InsertXor(int pitch) { return InsertPitched<TXorElement>(pitch); }
TElement* TScheme::InsertTrigger(int pitch) { return InsertPitched<TTriggerElement>(pitch); }
TElement* TScheme::InsertDTrigger(int pitch) { return InsertPitched<TDTriggerElement>(pitch); }
TElement* TScheme::InsertDRSTrigger(int pitch) { return InsertPitched<TDRSTriggerElement>(pitch); }
TElement* TScheme::InsertD8Trigger(int pitch) { return InsertPitched<TD8TriggerElement>(pitch); }
TElement* TScheme::InsertD8RSCounter(int pitch) { return InsertPitched<TD8RSCounterElement>(pitch); }
TElement* TScheme::InsertCounter(int pitch) { return InsertPitched<TCounterElement>(pitch); }
TElement* TScheme::InsertReverCounter(int pitch) { return InsertPitched<TReverCounterElement>(pitch); }
TElement* TScheme::InsertDecoder(int pitch) { return InsertPitched<TDecoderElement>(pitch); }
TElement* TScheme::InsertByteCompare(int pitch) { return InsertPitched<TByteCompareElement>(pitch); }
TElement* TScheme::InsertTimer(int pitch) { return InsertPitched<TTimerElement>(pitch); }
// Both arguments are ints and change places here: n comes first in this call but follows pitch in
// InsertPitched, so a mix-up would still compile.
TElement* TScheme::InsertPredTimer(int n, int pitch) { return InsertPitched<TPredTimerElement>(pitch, n); }
TElement* TScheme::InsertCase(int n, int pitch) { return InsertPitched<TCaseElement>(pitch, n); }
TElement* TScheme::InsertCase16(int n, int pitch) { return InsertPitched<TCase16Element>(pitch, n); }
TElement* TScheme::InsertCaseMask(int n, int pitch) { return InsertPitched<TCaseMaskElement>(pitch, n); }
// The first argument is ignored: InsertCaseDiap(3, 10) passes pitch 10 and the fixed 6.
TElement* TScheme::InsertCaseDiap(int, int pitch) { return InsertPitched<TCaseDiapElement>(pitch, 6); }
TElement* TScheme::InsertCommutator(int pitch) { return InsertPitched<TCommutatorElement>(pitch); }
TElement* TScheme::InsertFilter(int pitch) { return InsertPitched<TFilterElement>(pitch); }
TElement* TScheme::InsertGoto() { return Insert<TGotoElement>(); }
TElement* TScheme::InsertSymbol() { return Insert<TSymbol>(); }

// The result is not yet in the document, and the caller must take ownership of it. An object that
// is no TElement is freed on return, and the result is null.
TElement* TScheme::NewFSM() const
{
  // The element's class lives above the documents and comes through its kind.
  std::unique_ptr<TEntity> made(SchemeKinds::Create(RecordFormat::KindFSM, false, Owner));
  auto* element = dynamic_cast<TElement*>(made.get());
  // Ownership is given up only after the cast succeeds; without the release, the returned pointer
  // would dangle.
  if (element)
    made.release();
  return element;
}

TElement* TScheme::InsertFSM()
{
  TElement* element = NewFSM();
  // Leaves the document and its modified flag untouched on failure.
  if (!element)
    return nullptr;
  AddEntity(element, false);
  SetModified(true);
  return element;
}
TElement* TScheme::InsertDriver() { return Insert<TDriver>(); }
TElement* TScheme::InsertVarDriver() { return Insert<TVarDriver>(); }
