/*
 * Keeps creations and deletions on a stack and takes back one step at a time. An entry names its
 * object by number, so the document must still be able to find it, even after a deletion.
 * BeginGroup only sets a mark, which the next recorded entry takes over as the start of its step;
 * Undo pops entries up to and including that one.
 */
#include "fsm/Fsmundo.h"

#include "fsm/FSMEntity.h"
#include "fsm/fsmScheme.h"

#include <QList>

using namespace FSMEntitys;

namespace FSMUndos {

TfsmUndoList::TfsmUndoList(TFSMScheme* document) : m_document(document) {}

TfsmUndoList::~TfsmUndoList() = default;

void TfsmUndoList::Clear()
{
  m_stack.clear();
}

void TfsmUndoList::Push(quint8 kind, TfsmEntity* object)
{
  // Recording is off while Undo runs, so what it does to the document is not recorded as a new
  // step.
  if (!m_recording || !object) return;
  auto entry = std::make_unique<TfsmUndoElement>();
  if (m_groupMark) {
    entry->StepStart = true;
    m_groupMark = false;
  }
  entry->Kind = kind;
  entry->Number = object->Number;
  if (kind == Deleted) {
    entry->X = object->GetX();
    entry->Y = object->GetY();
    entry->Color = object->Color;
  }
  m_stack.push_back(std::move(entry));
}

void TfsmUndoList::Undo()
{
  m_recording = false;
  // Objects are shown once each and only after the whole step is undone, when the others of the
  // step are back as well.
  QList<TfsmEntity*> showAgain;
  bool stepDone = false;
  while (!m_stack.empty() && !stepDone) {
    const std::unique_ptr<TfsmUndoElement> entry = std::move(m_stack.back());
    m_stack.pop_back();
    // Read before the object is looked up: an entry whose object is gone still ends its step.
    stepDone = entry->StepStart;
    TfsmEntity* object = m_document->FindByNumber(entry->Number, true);
    if (!object) continue;
    if (entry->Kind == Created) {
      if (object->IsTransition()) {
        // Free clears every reference to it: its states, its label, the
        // document's initial and reset transitions.
        showAgain.removeAll(object);
        m_document->Free(object);
      } else {
        object->Hide();
        m_document->Remove(object);
        m_document->Forget(object);
        m_document->KeepOutside(object);
      }
    } else {
      // Labels come back as well: they are saved and hit again.
      m_document->Add(object, true);
      object->SetSelected(false);
      if (!showAgain.contains(object)) showAgain.append(object);
    }
  }
  for (TfsmEntity* object : showAgain) {
    object->SetDeleted(false);
    object->Show();
  }
  m_recording = true;
}

}  // namespace FSMUndos
