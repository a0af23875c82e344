#pragma once

#include "model/PropertyDialogs.h"

class QWidget;

// The property dialogs as the model reaches them: fills the right long-lived
// form from the entity, shows it, and writes it back on OK. Created with the
// forms at start-up and installed into the model; tests create their own.
class TElementDialogs final : public Entitys::TPropertyDialogs
{
public:
  // Creates every property form (the form variables Form1 … Form13) owned by
  // owner, and installs itself; the destructor uninstalls itself and frees
  // the forms it created.
  explicit TElementDialogs(QWidget* owner = nullptr);
  ~TElementDialogs() override;
  TElementDialogs(const TElementDialogs&) = delete;
  TElementDialogs& operator=(const TElementDialogs&) = delete;

  bool Execute(Entitys::TEntity& entity, Entitys::TPropertyDialog dialog) override;
  void Apply(Entitys::TEntity& entity, Entitys::TPropertyDialog dialog) override;

private:
  bool ExecuteOrFail(Entitys::TEntity& entity, Entitys::TPropertyDialog dialog);
  Entitys::TPropertyDialogs* m_previous;
};
