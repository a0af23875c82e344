/*
 * Connects the model's requests for property dialogs to the forms that serve them. Execute picks a
 * form by dialog kind, fills it from the entity and runs it modally; Apply is a separate, later
 * call that has the same form write to the entity. Between the two calls the edited values live in
 * the form's controls, so Apply must come before that form is filled for another entity. Both run
 * inside RunGuarded, and the object registers itself for as long as it lives.
 */
#include "dialogs/ElementDialogs.h"

#include "dialogs/Form1.h"
#include "dialogs/Form10.h"
#include "dialogs/Form12.h"
#include "dialogs/Form13.h"
#include "dialogs/Form2.h"
#include "dialogs/Form3.h"
#include "dialogs/Form4.h"
#include "dialogs/Form6.h"
#include "dialogs/Form7.h"
#include "dialogs/Form8.h"
#include "dialogs/Form9.h"
#include "drivers/DriveParam_5.h"
#include "model/Driver.h"
#include "model/Entity.h"
#include "platform/Ui.h"
#include "dialogs/DialogKinds.h"
#include "settings/Failure.h"

#include <exception>

using Entitys::TElement;
using Entitys::TEntity;
using Entitys::TPropertyDialog;

namespace {

bool accepted(int result)
{
  return result == QDialog::Accepted;
}

// Null when the entity is of another kind; callers use that as the kind test.
template <class T> T* as(TEntity& entity)
{
  return dynamic_cast<T*>(&entity);
}

}  // namespace

// Registers this object and keeps the handler it displaced for the destructor to restore.
TElementDialogs::TElementDialogs() : m_previous(Entitys::SetPropertyDialogs(this)) {}

TElementDialogs::~TElementDialogs()
{
  // Restores the earlier handler only while this one is still installed; if a later object has
  // taken over, its registration is left alone.
  if (Entitys::PropertyDialogs() == this)
    Entitys::SetPropertyDialogs(m_previous);
}

bool TElementDialogs::Execute(TEntity& entity, TPropertyDialog dialog)
{
  // A failure while filling is reported and counts as a cancelled dialog.
  bool ok = false;
  // The flag is assigned only after ExecuteOrFail returns, so an exception on the way leaves it
  // false.
  RunGuarded(__FILE__, __LINE__, [&] { ok = ExecuteOrFail(entity, dialog); });
  return ok;
}

// A wrong kind of entity or a form that does not exist gives false, which the caller cannot tell
// from a cancelled dialog. In every case the form is filled before it is shown, because showing it
// puts the user straight into the loaded values.
bool TElementDialogs::ExecuteOrFail(TEntity& entity, TPropertyDialog dialog)
{
  auto* element = as<TElement>(entity);
  switch (dialog) {
  case TPropertyDialog::Element:
    if (!element || !Form4)
      return false;
    Form4->LoadFromElement(element);
    return accepted(Form4->ShowModal());
  case TPropertyDialog::ElementFixedPins:
  case TPropertyDialog::ElementWithPins:
    if (!element || !Form2)
      return false;
    Form2->LoadFromElement(element);
    // Both pin kinds share Form2; the fixed one differs just by this call, made once the form is
    // filled.
    if (dialog == TPropertyDialog::ElementFixedPins)
      Form2->HidePinButtons();
    return accepted(Form2->ShowModal());
  case TPropertyDialog::PredTimer:
    // The dialog kind and the entity arrive as separate arguments, so the element's own kind is
    // tested before the form reads timer data from it.
    if (!element || !DialogKinds::isPredTimer(*element) || !Form1)
      return false;
    Form1->LoadFromElement(element);
    return accepted(Form1->ShowModal());
  case TPropertyDialog::Timer:
    if (!element || !DialogKinds::isTimer(*element) || !Form7)
      return false;
    Form7->LoadFromElement(element);
    return accepted(Form7->ShowModal());
  case TPropertyDialog::Trigger:
    if (!element || !Form8)
      return false;
    Form8->LoadFromElement(element);
    return accepted(Form8->ShowModal());
  case TPropertyDialog::Goto:
    if (!element || !DialogKinds::isGoto(*element) || !Form12)
      return false;
    Form12->LoadFromElement(element);
    return accepted(Form12->ShowModal());
  case TPropertyDialog::Case8:
    if (!element || !Form13)
      return false;
    Form13->LoadFromElement(element);
    return accepted(Form13->ShowModal());
  case TPropertyDialog::CaseTable:
  case TPropertyDialog::CaseTableMasked:
    if (!element || !Form10)
      return false;
    Form10->LoadFromElement(element, true);
    return accepted(Form10->ShowModal());
  case TPropertyDialog::Link: {
    // Cast from the entity itself, as the element pointer above is null for anything that is not a
    // TElement.
    auto* link = as<Entitys::TLink>(entity);
    if (!link || !Form6)
      return false;
    Form6->LoadFromElement(link);
    return accepted(Form6->ShowModal());
  }
  case TPropertyDialog::Connector:
    // Connectors are recognised by asking the entity rather than by a cast, and the form receives
    // the plain entity.
    if (!entity.IsConnector() || !Form9)
      return false;
    Form9->LoadFromElement(&entity);
    return accepted(Form9->ShowModal());
  case TPropertyDialog::DriverPin: {
    auto* pin = as<Entitys::TDriver>(entity);
    if (!pin || !Form5)
      return false;
    Form5->LoadFromElement(pin);
    // Run through Ui directly, the same call that ElementDialogBase::ShowModal makes for its
    // dialogs.
    return accepted(Ui::execDialog(*Form5));
  }
  }
  // Reached only by a dialog value that no case names.
  return false;
}

void TElementDialogs::Apply(TEntity& entity, TPropertyDialog dialog)
{
  // Every apply checks all its fields before it writes any and throws
  // nothing: the element, hidden meanwhile, is always shown again whole.
  RunGuarded(__FILE__, __LINE__, [&] {
    // May be null, and is passed on untested, unlike in ExecuteOrFail; the forms' apply methods
    // receive the null. ApplyCommon, for one, answers it with false and writes nothing. The
    // results are dropped, so the caller of Apply does not learn of a refusal.
    auto* element = as<TElement>(entity);
    switch (dialog) {
    case TPropertyDialog::Element:
      if (Form4)
        (void)Form4->ApplyToElement(element);
      break;
    case TPropertyDialog::ElementFixedPins:
    case TPropertyDialog::ElementWithPins:
      if (Form2)
        (void)Form2->ApplyToElement(element);
      break;
    case TPropertyDialog::PredTimer:
      if (Form1)
        (void)Form1->ApplyToElement(element);
      break;
    case TPropertyDialog::Timer:
      if (Form7)
        (void)Form7->ApplyToElement(element);
      break;
    case TPropertyDialog::Trigger:
      if (Form8)
        (void)Form8->ApplyToElement(element);
      break;
    case TPropertyDialog::Goto:
      if (Form12)
        (void)Form12->ApplyToElement(element);
      break;
    case TPropertyDialog::Case8:
      if (Form13)
        (void)Form13->ApplyToElement(element);
      break;
    case TPropertyDialog::CaseTable:
    case TPropertyDialog::CaseTableMasked:
      if (Form10)
        (void)Form10->ApplyToElement(element);
      break;
    case TPropertyDialog::Link:
      // The cast gives null for an entity that is not a link, and the form receives that null.
      if (Form6)
        Form6->ApplyToElement(as<Entitys::TLink>(entity));
      break;
    case TPropertyDialog::Connector:
      if (Form9)
        Form9->ApplyToElement(&entity);
      break;
    case TPropertyDialog::DriverPin:
      if (Form5)
        Form5->ApplyToElement(as<Entitys::TDriver>(entity));
      break;
    }
  });
}
