#pragma once

#include "fsm/FSMEntity.h"

#include <QString>

// What a state-machine document asks of the editor window that shows it:
// its caption, its zoom display, its progress bar, its input and output
// check lists and its count of states. The window implements it and is the
// owner of the document's objects; a window-less document has none.
class TFSMWindow : public FSMEntitys::TfsmOwner
{
public:
  // The caption: the file name, with "*" after it when modified.
  virtual void SetDocumentCaption(const QString& caption) = 0;
  virtual void ShowZoom(int percent) = 0;
  // A load's progress: begin with the record count, position, end (on every
  // path). No window messages are processed meanwhile.
  virtual void ProgressBegin(int maximum) = 0;
  virtual void ProgressPosition(int position) = 0;
  virtual void ProgressEnd() = 0;
  // A pin name read from the file joins the input or output check list.
  virtual void AddInputItem(const QString& name) = 0;
  virtual void AddOutputItem(const QString& name) = 0;
  // The inputs as the check list shows them, highest input first: "1"
  // checked, "0" unchecked, "X" grayed.
  virtual QString InputBoxPattern() const = 0;
  // Shows the outputs (highest output first) in the output check list.
  virtual void ShowOutputs(const QString& outputs) = 0;
  // A state was read from the file.
  virtual void StateLoaded() = 0;
};
