#include "dialogs/DialogKinds.h"

#include "model/CaseElements.h"
#include "model/Driver.h"
#include "model/Entity.h"
#include "model/LogicElements.h"
#include "scheme/Symbol.h"

namespace DialogKinds {

namespace {

template <class T> bool is(const Entitys::TElement& element)
{
  return dynamic_cast<const T*>(&element) != nullptr;
}

}  // namespace

bool isSymbol(const Entitys::TElement& element)
{
  return is<TSymbol>(element);
}

// The state-machine element is not part of the model yet.
bool isFsm(const Entitys::TElement&)
{
  return false;
}

bool isFilter(const Entitys::TElement& element)
{
  return is<Entitys::TFilterElement>(element);
}

bool isDrsTrigger(const Entitys::TElement& element)
{
  return is<Entitys::TDRSTriggerElement>(element);
}

bool isCommutator(const Entitys::TElement& element)
{
  return is<Entitys::TCommutatorElement>(element);
}

bool isCounter(const Entitys::TElement& element)
{
  return is<Entitys::TCounterElement>(element) || is<Entitys::TReverCounterElement>(element) ||
         is<Entitys::TD8RSCounterElement>(element);
}

bool isD8RsCounter(const Entitys::TElement& element)
{
  return is<Entitys::TD8RSCounterElement>(element);
}

bool isTimer(const Entitys::TElement& element)
{
  return is<Entitys::TTimerElement>(element);
}

bool isPredTimer(const Entitys::TElement& element)
{
  return is<Entitys::TPredTimerElement>(element);
}

bool isGoto(const Entitys::TElement& element)
{
  return is<Entitys::TGotoElement>(element);
}

int caseTableKind(const Entitys::TElement& element)
{
  // The masked and range tables derive from the 16-input one: ask for them first.
  if (is<Entitys::TCaseMaskElement>(element))
    return 2;
  if (is<Entitys::TCaseDiapElement>(element))
    return 3;
  if (is<Entitys::TCase16Element>(element))
    return 1;
  return 0;
}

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

qint32 timerTime(const Entitys::TElement& element)
{
  const auto* timer = dynamic_cast<const Entitys::TTimerBase*>(&element);
  return timer ? timer->Time : 0;
}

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
