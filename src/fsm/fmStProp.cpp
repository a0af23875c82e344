/*
 * Carries a state's name between the state and a one-line edit form: loading fills the edit,
 * applying passes its text to the state's SetText.
 */
#include "fsm/fmStProp.h"

#include "fsm/FSMEntity.h"
#include "fsm/FSMFormat.h"
#include "platform/StoredName.h"

#include <QLineEdit>

TfmStProp* fmStProp = nullptr;

TfmStProp::TfmStProp(QWidget* parent)
    : TOneLineForm(QStringLiteral("Название состояния"), QStringLiteral("OK"), parent)
{
  setObjectName(QStringLiteral("fmStProp"));
  NameField = StoredName::Field::MachineState;
}

TfmStProp::~TfmStProp()
{
  // Destroying another instance must not clear the global.
  if (fmStProp == this)
    fmStProp = nullptr;
}

void TfmStProp::LoadFromElement(const FSMEntitys::TfsmElement& state)
{
  Edit1->setText(state.Text);
  Edit1->selectAll();
}

void TfmStProp::ApplyToElement(FSMEntitys::TfsmElement& state) const
{
  state.SetText(Edit1->text());
}
