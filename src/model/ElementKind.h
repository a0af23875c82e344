#pragma once

#include "model/PropertyDialogs.h"

#include <QtGlobal>

#include <array>
#include <span>

// What every logic, CASE, commutator and filter element kind is, written
// once as a row: its record, names, dialog, element-list family, how it
// reads its record back, how it lays out its pins and how the insert
// dialog offers it. TKindElement reads its row for everything the kinds
// share; a class adds only what its kind really has of its own (the
// timers' delay, the jump's target, the CASE tables, the channels).
namespace Entitys {

class TElement;
class TEntityOwner;
class TKindElement;

// One step of reading a record, after the element block has set the
// position, width, height, Name, Type and number.
enum class TLoadStep : quint8 {
  End,
  Pitch,             // SetPinPitch with the stored pitch, before the pins
  StoredPitch,       // the pitch field only; the pins stay
  Counts,            // the stored input and output counts (SetPinCounts)
  Height,            // the stored height again, over what a re-layout set
  Pins,              // every pin reads its own record
  FirstPin,          // one input, and the record of the first pin only
  Mirrored,          // the stored mirror flag
  Extras,            // what the kind stores after the pins (LoadExtras)
  PitchKeepingPins,  // SetPinPitch with the stored pitch, names and inversions kept
};

// How SetPinPitch lays the pins out on a new pitch.
enum class TRelayout : quint8 {
  Sides,      // TElement's: both sides rebuilt, names and inversions kept by position
  PitchOnly,  // the pitch is stored; the pins stay where they are
  Again,      // the kind's own rule (TElementKind::again), when the pitch changes
};

// The element-list block that WriteTranslatorText writes.
enum class TWriterFamily : quint8 {
  Generic,   // TElement's block
  Counters,  // an unconnected output goes through an auxiliary OR element
  Plain,     // a pin with several signals gets an auxiliary variable
  Triggers,  // Plain, and nothing but an error without a keyword
  Xor,       // Triggers, the header ending in a blank
  Timers,    // Triggers, only inputs get an auxiliary variable
  Own,       // the class writes its block itself
};

// What the insert dialog's count field sets, and what a copy of an element
// takes from its source in its place.
enum class TCountUse : quint8 {
  None,
  Inputs,       // SetInCount; a copy: the source's inputs
  Outputs,      // SetOutCount; a copy: the source's outputs
  ExtraInputs,  // made with that many extra inputs; a copy: the source's inputs beyond two
  MadeOutputs,  // made with that many outputs; a copy: the source's outputs
  Channels,     // SetChannels(2n + 1), the preview SetChannels(n); a copy: SetChannels(the source's inputs)
};

// The kind as the insert dialog lists it.
struct TInsertItem {
  const char* itemText;     // the list item, quotes included
  const char* defaultName;  // "AND", "OR", …
  int countKind;            // 0 no count field, 1 "Входов", 2 "Выходов"
  int countMax;
  bool timer;               // the delay field is shown
};

struct TElementKind {
  quint8 record;             // the kind byte written; KindElement: a generic element record
  const char* name;          // Name of a new element
  const char* type;          // the translator keyword
  TPropertyDialog dialog;    // opened by Edit
  TWriterFamily writer;
  std::array<TLoadStep, 6> load{};  // after the element block, in order
  // Lays out the pins of a new element at its pitch, with the count n
  // given to the maker, and sets the height; null when the class does.
  void (*layout)(TKindElement& e, int n) = nullptr;
  TRelayout relayout = TRelayout::Sides;
  // Again: lays the element's pins out anew at the pitch just set.
  void (*again)(TKindElement& e) = nullptr;
  // A new element; n as countUse says, or what a reader gives.
  TElement* (*make)(TEntityOwner* owner, int n) = nullptr;
  TCountUse countUse = TCountUse::None;
  int fileCount = 0, clipboardCount = 0;  // n when a file or the clipboard is read
  bool readBack = true;      // a record of this kind byte makes this class
  quint8 clipboardByte = 0;  // another byte that makes it, in the clipboard only; 0 none
  bool pitched = true;       // the insert command applies the dialog's pin pitch
  TInsertItem insert{};
};

// The rows (KindTable.cpp).
namespace Kinds {
extern const TElementKind And, Or, Xor, Trigger, Timer, PredTimer, DTrigger, Counter, Decoder, DRSTrigger,
    D8Trigger, D8RSCounter, ByteCompare, Case, ReverCounter, Case16, CaseMask, CaseDiap, Commutator, Filter,
    Goto;
}  // namespace Kinds

// Every kind, in the order of the insert dialog's list.
constexpr int kElementKindCount = 21;
std::span<const TElementKind* const> ElementKindList();
// The kind whose records the byte makes (clipboard: also the bytes only the
// clipboard holds); null for any other byte.
const TElementKind* FindReadKind(quint8 byte, bool clipboard);
// The kind of the translator keyword, letters compared exactly; null for none.
const TElementKind* FindKindByType(const QString& type);

}  // namespace Entitys
