#pragma once

#include "dialogs/ElementDialogs.h"

#include <memory>

// Every property form, created as start-up creates them, with the model's
// seam installed; freed in reverse order.
class DialogForms
{
public:
  DialogForms();
  ~DialogForms();
  DialogForms(const DialogForms&) = delete;
  DialogForms& operator=(const DialogForms&) = delete;

private:
  std::unique_ptr<TElementDialogs> m_seam;
};
