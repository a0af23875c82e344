#pragma once

#include "model/PropertyDialogs.h"

// The property dialogs as the model reaches them: fills the right long-lived
// form (the form variables Form1 … Form13, created at start-up by their
// owner) from the entity, shows it, and writes it back on OK. Installs itself
// into the model while it exists; a form that does not exist makes its
// dialog answer "cancelled".
class TElementDialogs final : public Entitys::TPropertyDialogs
{
public:
  TElementDialogs();
  ~TElementDialogs() override;
  TElementDialogs(const TElementDialogs&) = delete;
  TElementDialogs& operator=(const TElementDialogs&) = delete;

  bool Execute(Entitys::TEntity& entity, Entitys::TPropertyDialog dialog) override;
  void Apply(Entitys::TEntity& entity, Entitys::TPropertyDialog dialog) override;

private:
  bool ExecuteOrFail(Entitys::TEntity& entity, Entitys::TPropertyDialog dialog);
  Entitys::TPropertyDialogs* m_previous;
};
