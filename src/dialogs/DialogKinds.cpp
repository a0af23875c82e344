/*
 * Tells the dialogs what sort of element they have and reads or writes the settings that belong to
 * one sort only. Most questions compare the record number obtained by recordOf, while symbols,
 * state machines and the accessors go by the C++ class. An element of the wrong class is no error:
 * queries then return a neutral value such as false, 0, null or an empty string, and setters do
 * nothing.
 */
#include "dialogs/DialogKinds.h"

#include "fsm/FSM.h"
#include "model/CaseElements.h"
#include "model/Driver.h"
#include "model/Entity.h"
#include "model/LogicElements.h"
#include "model/RecordFormat.h"
#include "scheme/Symbol.h"

namespace DialogKinds {

namespace {

// The kind byte of the element's row; the generic element, a symbol and a
// reloaded gate have none.
int recordOf(const Entitys::TElement& element)
{
  // A pointer cast gives null on a mismatch, where a reference cast would throw.
  const auto* kind = dynamic_cast<const Entitys::TKindElement*>(&element);
  return kind ? kind->Kind.record : -1;
}

}  // namespace

bool isSymbol(const Entitys::TElement& element)
{
  return dynamic_cast<const TSymbol*>(&element) != nullptr;
}

bool isFsm(const Entitys::TElement& element)
{
  return dynamic_cast<const TFSM*>(&element) != nullptr;
}

bool isFilter(const Entitys::TElement& element)
{
  return recordOf(element) == RecordFormat::KindFilter;
}

bool isDrsTrigger(const Entitys::TElement& element)
{
  return recordOf(element) == RecordFormat::KindDRSTrigger;
}

bool isCommutator(const Entitys::TElement& element)
{
  return recordOf(element) == RecordFormat::KindCommutator;
}

// Includes the D8RS counter, so a caller that treats it differently must also ask isD8RsCounter.
bool isCounter(const Entitys::TElement& element)
{
  const int record = recordOf(element);
  return record == RecordFormat::KindCounter || record == RecordFormat::KindReverCounter ||
         record == RecordFormat::KindD8RSCounter;
}

bool isD8RsCounter(const Entitys::TElement& element)
{
  return recordOf(element) == RecordFormat::KindD8RSCounter;
}

bool isTimer(const Entitys::TElement& element)
{
  return recordOf(element) == RecordFormat::KindTimer;
}

bool isPredTimer(const Entitys::TElement& element)
{
  return recordOf(element) == RecordFormat::KindPredTimer;
}

bool isGoto(const Entitys::TElement& element)
{
  return recordOf(element) == RecordFormat::KindGoto;
}

// Decided by record number, whereas caseOptions and caseMasks go by class; a non-zero answer here
// does not replace their null check.
int caseTableKind(const Entitys::TElement& element)
{
  switch (recordOf(element)) {
  case RecordFormat::KindCase16:
    return 1;
  case RecordFormat::KindCaseMask:
    return 2;
  case RecordFormat::KindCaseDiap:
    return 3;
  default:
    return 0;
  }
}

// Passes on the address of the list that Options() refers to, so edits through it reach that list
// directly and not a copy.
Entitys::TOptionsList* caseOptions(Entitys::TElement& element)
{
  auto* table = dynamic_cast<Entitys::TCaseElement*>(&element);
  return table ? &table->Options() : nullptr;
}

Entitys::TOptionsMaskList* caseMasks(Entitys::TElement& element)
{
  auto* table = dynamic_cast<Entitys::TCaseMaskElement*>(&element);
  return table ? &table->Masks() : nullptr;
}

void setChannels(Entitys::TElement& element, int n)
{
  if (auto* commutator = dynamic_cast<Entitys::TCommutatorElement*>(&element))
    commutator->SetChannels(n);
}

// A result of 0 does not tell a timer set to 0 from an element that is no timer.
qint32 timerTime(const Entitys::TElement& element)
{
  const auto* timer = dynamic_cast<const Entitys::TTimerBase*>(&element);
  return timer ? timer->Time : 0;
}

// Goes through SetTime, although timerTime reads the field directly.
void setTimerTime(Entitys::TElement& element, qint32 ms)
{
  if (auto* timer = dynamic_cast<Entitys::TTimerBase*>(&element))
    timer->SetTime(ms);
}

GotoTarget gotoTarget(const Entitys::TElement& element)
{
  GotoTarget target;
  if (const auto* jump = dynamic_cast<const Entitys::TGotoElement*>(&element)) {
    target.scheme = jump->TargetScheme;
    target.toElement = jump->ToElement;
    target.element = jump->TargetElement;
  }
  return target;
}

// Counterpart of gotoTarget: a field added to one must be added to the other. TargetElement is
// written even when toElement is false.
void setGotoTarget(Entitys::TElement& element, const GotoTarget& target)
{
  if (auto* jump = dynamic_cast<Entitys::TGotoElement*>(&element)) {
    jump->TargetScheme = target.scheme;
    jump->ToElement = target.toElement;
    jump->TargetElement = target.element;
  }
}

QString connectorComment(Entitys::TEntity& entity)
{
  auto* connector = dynamic_cast<Entitys::TVarDriver*>(&entity);
  return connector ? connector->GetComment() : QString();
}

void setConnectorComment(Entitys::TEntity& entity, const QString& comment)
{
  if (auto* connector = dynamic_cast<Entitys::TVarDriver*>(&entity))
    connector->SetComment(comment);
}

}  // namespace DialogKinds
