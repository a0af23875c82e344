#pragma once

#include "fsm/FSM.h"
#include "model/Entity.h"

#include <QString>

// What the translations read of an element apart from its lines.
namespace SchemeWalk {

// The auxiliary signal names that the element's writer created, each
// followed by ";".
inline QString ExtraSignals(const Entitys::TElement* element)
{
  return element->AuxText;
}

// The state-machine file that a state-machine element uses, without folder;
// empty for every other element.
inline QString StateMachineFile(const Entitys::TElement* element)
{
  const auto* fsm = dynamic_cast<const TFSM*>(element);
  return fsm ? fsm->GetFileName() : QString();
}

}  // namespace SchemeWalk
