/*
 * Decides what a record's kind byte stands for and makes the matching entity. Create first asks
 * Classify, then tries an installed factory, the element table and last the built-in classes, so
 * an installed factory overrides the other two.
 */
#include "scheme/SchemeKinds.h"

#include "model/Driver.h"
#include "model/ElementKind.h"
#include "model/RecordFormat.h"
#include "scheme/Symbol.h"

#include <array>

using namespace Entitys;
using namespace RecordFormat;

namespace SchemeKinds {

namespace {

std::array<Factory, 256>& installed()
{
  // Created on first use, so Install also works during static initialisation. All entries start
  // null, and 256 of them cover every quint8, so no index check is needed.
  static std::array<Factory, 256> factories{};
  return factories;
}

// The entities that are not element kinds of the table; the state-machine
// element's class is installed at start-up.
bool isOtherEntity(quint8 kind)
{
  switch (kind) {
  case KindLink:
  case KindDriver:
  case KindElement:
  case KindVarDriver:
  case KindSymbol:
  case KindFSM:
    return true;
  default:
    return false;
  }
}

}  // namespace

RecordKind Classify(quint8 kind, bool clipboard)
{
  if (kind == KindJunction)
    return RecordKind::Junction;
  if (kind == KindChain)
    return clipboard ? RecordKind::Invalid : RecordKind::Chain;
  if (isOtherEntity(kind) || FindReadKind(kind, clipboard))
    return RecordKind::Entity;
  return RecordKind::Invalid;
}

TEntity* Create(quint8 kind, bool clipboard, TEntityOwner* owner)
{
  if (Classify(kind, clipboard) != RecordKind::Entity)
    return nullptr;
  if (Factory factory = installed()[kind])
    return factory(owner);
  // The same row can make different pin counts for a file and for the clipboard.
  if (const TElementKind* row = FindReadKind(kind, clipboard))
    return row->make(owner, clipboard ? row->clipboardCount : row->fileCount);
  switch (kind) {
  case KindLink: return new TLink(owner);
  case KindDriver: return new TDriver(owner);
  case KindVarDriver: return new TVarDriver(owner);
  case KindElement: return new TElement(owner);
  case KindSymbol: return new TSymbol(owner);
  default: return nullptr;  // the state-machine element comes through Install
  }
}

void Install(quint8 kind, Factory factory)
{
  // A later call for the same kind replaces the earlier factory.
  installed()[kind] = factory;
}

}  // namespace SchemeKinds
