#pragma once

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
// empty for every other element. State-machine elements are not part of this
// build yet, so no element names one.
inline QString StateMachineFile(const Entitys::TElement* element)
{
  Q_UNUSED(element);
  return QString();
}

}  // namespace SchemeWalk
