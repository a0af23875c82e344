#include "scheme/SchemeKinds.h"

#include "model/CaseElements.h"
#include "model/Driver.h"
#include "model/LogicElements.h"
#include "model/RecordFormat.h"
#include "scheme/Symbol.h"

#include <array>

using namespace Entitys;
using namespace RecordFormat;

namespace SchemeKinds {

namespace {

std::array<Factory, 256>& installed()
{
  static std::array<Factory, 256> factories{};
  return factories;
}

}  // namespace

RecordKind Classify(quint8 kind, bool clipboard)
{
  switch (kind) {
  case KindJunction:
    return RecordKind::Junction;
  case KindChain:
    return clipboard ? RecordKind::Invalid : RecordKind::Chain;
  case KindDTrigger:
  case KindXor:
    return clipboard ? RecordKind::Entity : RecordKind::Invalid;
  case KindLink:
  case KindDriver:
  case KindElement:
  case KindTimer:
  case KindVarDriver:
  case KindTrigger:
  case KindCounter:
  case KindDecoder:
  case KindDRSTrigger:
  case KindD8Trigger:
  case KindD8RSCounter:
  case KindByteCompare:
  case KindPredTimer:
  case KindSymbol:
  case KindCase:
  case KindReverCounter:
  case KindCase16:
  case KindCaseMask:
  case KindCaseDiap:
  case KindCommutator:
  case KindFSM:
  case KindFilter:
  case KindGoto:
    return RecordKind::Entity;
  default:
    return RecordKind::Invalid;
  }
}

TEntity* Create(quint8 kind, bool clipboard, TEntityOwner* owner)
{
  if (Classify(kind, clipboard) != RecordKind::Entity)
    return nullptr;
  if (Factory factory = installed()[kind])
    return factory(owner);
  switch (kind) {
  case KindLink: return new TLink(owner);
  case KindDriver: return new TDriver(owner);
  case KindVarDriver: return new TVarDriver(owner);
  case KindElement: return new TElement(owner);
  case KindTimer: return new TTimerElement(owner);
  case KindTrigger: return new TTriggerElement(owner);
  case KindDTrigger: return new TDTriggerElement(owner);
  case KindCounter: return new TCounterElement(owner);
  case KindDecoder: return new TDecoderElement(owner);
  case KindDRSTrigger: return new TDRSTriggerElement(owner);
  case KindD8Trigger: return new TD8TriggerElement(owner);
  case KindD8RSCounter: return new TD8RSCounterElement(owner);
  case KindByteCompare: return new TByteCompareElement(owner);
  case KindXor: return new TXorElement(owner);
  case KindPredTimer: return new TPredTimerElement(owner, 1);
  case KindSymbol: return new TSymbol(owner);
  case KindCase: return new TCaseElement(owner, 2);
  case KindReverCounter: return new TReverCounterElement(owner);
  case KindCase16: return new TCase16Element(owner, clipboard ? 2 : 1);
  case KindCaseMask: return new TCaseMaskElement(owner, clipboard ? 2 : 1);
  case KindCaseDiap: return new TCaseDiapElement(owner, 6);
  case KindCommutator: return new TCommutatorElement(owner);
  case KindFilter: return new TFilterElement(owner);
  case KindGoto: return new TGotoElement(owner);
  default: return nullptr;  // the state-machine element comes through Install
  }
}

void Install(quint8 kind, Factory factory)
{
  installed()[kind] = factory;
}

}  // namespace SchemeKinds
