#pragma once

#include "platform/WinColor.h"

#include <QtGlobal>

#include <memory>
#include <vector>

class TFSMScheme;

namespace FSMEntitys {
class TfsmEntity;
}

// The undo list of a state-machine document: creations and deletions of
// objects, named by number, grouped into steps.
namespace FSMUndos {

// One recorded creation or deletion.
class TfsmUndoElement
{
public:
  int Number = 0;          // the object's number
  quint8 Kind = 0;         // 0 created, 1 deleted
  bool StepStart = false;  // the first (lowest) entry of a step
  int X = 0, Y = 0;        // position when deleted
  TColor Color = 0;        // colour when deleted
};

// Owned by its document and bound to it for its whole life. Undoing a step
// puts deleted objects back from the document's trash and takes created ones
// out again.
class TfsmUndoList
{
  Q_DISABLE_COPY(TfsmUndoList)

public:
  enum : quint8 { Created = 0, Deleted = 1 };

  explicit TfsmUndoList(TFSMScheme* document);
  ~TfsmUndoList();

  void Clear();
  void Push(quint8 kind, FSMEntitys::TfsmEntity* object);
  void BeginGroup() { m_groupMark = true; }
  void Undo();

  bool IsEmpty() const { return m_stack.empty(); }
  int Count() const { return int(m_stack.size()); }
  bool IsRecording() const { return m_recording; }

private:
  bool m_groupMark = true;
  bool m_recording = true;
  std::vector<std::unique_ptr<TfsmUndoElement>> m_stack;  // owns; last is the top
  TFSMScheme* m_document;                                 // not owned
};

}  // namespace FSMUndos
