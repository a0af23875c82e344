#pragma once

#include <QtGlobal>

namespace Entitys {
class TEntity;
class TEntityOwner;
}  // namespace Entitys

// Which class a kind byte of a scheme, symbol or clipboard file makes.
namespace SchemeKinds {

// What a record may be in a file: an entity, a chain (scheme files only), a
// junction that carries nothing, or a byte that no writer produces (the file
// is damaged).
enum class RecordKind { Entity, Chain, Junction, Invalid };
RecordKind Classify(quint8 kind, bool clipboard);

// A new entity of the kind for the owner, made as the loaders make it (the
// pre-timer with one extra input, the CASE kinds with their reader's output
// counts); null for a kind that is not an entity or has no class installed.
Entitys::TEntity* Create(quint8 kind, bool clipboard, Entitys::TEntityOwner* owner);

// Kinds whose classes live above the scheme documents (the state-machine
// element) install their maker at start-up.
using Factory = Entitys::TEntity* (*)(Entitys::TEntityOwner* owner);
void Install(quint8 kind, Factory factory);

}  // namespace SchemeKinds
