#pragma once

#include "fsm/FSMEntity.h"

// The state's name and a label's pattern through the long-lived forms
// fmStProp and fmFSMCond; installed at start-up for the objects' Edit.
class TFsmFormDialogs final : public FSMEntitys::TfsmDialogs
{
public:
  bool ExecuteStateName(FSMEntitys::TfsmElement& state) override;
  void ApplyStateName(FSMEntitys::TfsmElement& state) override;
  bool ExecuteCondition(FSMEntitys::TfsmCond& label) override;
  void ApplyCondition(FSMEntitys::TfsmCond& label) override;
};
