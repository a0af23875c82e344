/*
 * Runs the forms in two halves: an Execute call fills the form from the object and answers true
 * only on OK, and the matching Apply call then copies the form's content back; without the form,
 * neither changes the object.
 */
#include "fsm/FsmFormDialogs.h"

#include "fsm/fmFSMCond.h"
#include "fsm/fmStProp.h"
#include "platform/Ui.h"

bool TFsmFormDialogs::ExecuteStateName(FSMEntitys::TfsmElement& state)
{
  if (!fmStProp)
    return false;
  fmStProp->LoadFromElement(state);
  return Ui::execDialog(*fmStProp) == QDialog::Accepted;
}

void TFsmFormDialogs::ApplyStateName(FSMEntitys::TfsmElement& state)
{
  if (fmStProp)
    fmStProp->ApplyToElement(state);
}

bool TFsmFormDialogs::ExecuteCondition(FSMEntitys::TfsmCond& label)
{
  if (!fmFSMCond || !fmFSMCond->LoadFromCond(label))
    return false;
  return Ui::execDialog(*fmFSMCond) == QDialog::Accepted;
}

void TFsmFormDialogs::ApplyCondition(FSMEntitys::TfsmCond& label)
{
  if (fmFSMCond)
    fmFSMCond->ApplyToCond(label);
}
