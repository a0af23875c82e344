#pragma once

namespace Entitys {

class TEntity;

// The property dialogs that an entity's Edit opens. The dialogs live above
// the model; they implement this seam and install it once at start-up.
enum class TPropertyDialog {
  Element,             // "Свойства элемента"
  ElementFixedPins,    // the element dialog with its pin buttons hidden
  ElementWithPins,     // the element dialog with its pin buttons
  PredTimer,
  Timer,
  Trigger,
  Goto,
  Case8,
  CaseTable,
  CaseTableMasked,
  Link,                // "Свойства связи"
  Connector,           // "Соединение"
  DriverPin,
};

class TPropertyDialogs
{
public:
  virtual ~TPropertyDialogs() = default;
  // Fills the dialog from the entity and shows it modally; true when the
  // user confirmed it.
  virtual bool Execute(TEntity& entity, TPropertyDialog dialog) = 0;
  // Writes the confirmed dialog back into the entity (hidden meanwhile).
  virtual void Apply(TEntity& entity, TPropertyDialog dialog) = 0;
};

// Installs the dialogs (not owned); nullptr removes them, and Edit then
// answers false.
TPropertyDialogs* SetPropertyDialogs(TPropertyDialogs* dialogs);
TPropertyDialogs* PropertyDialogs();

}  // namespace Entitys
