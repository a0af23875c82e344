#pragma once

#include "platform/StoredName.h"

class ClampSpinBox;
class QComboBox;
class QLineEdit;
class QDialog;
class QFormLayout;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class QWidget;

// Small pieces that the element dialogs without the shared base build alike.

// The editable combo "Order" with the initial text "0".
QComboBox* NewOrderBox(QWidget* parent);
// The hidden group "Ширина шага входо-выходов" with the spin edit
// "seBigFoot" (1..3), added to the layout.
ClampSpinBox* NewPitchBox(QWidget* parent, QFormLayout* layout);
// "Применить" (Button1, default) and "Отменить" (Button2, cancels).
void AddDialogButtons(QDialog* dialog, QVBoxLayout* layout, QPushButton*& apply, QPushButton*& cancel);
// The order text set to number; the list completed (or first cleared) with
// "1".."N" of the active scheme window, its current entry the number's own
// (none when the list lacks it).
void FillOrderBox(QComboBox* order, int number, bool clearFirst);
// True when the order text is a whole number; otherwise the refusal is shown,
// the page opened and the field focused.
[[nodiscard]] bool CheckOrderText(QComboBox* order, QTabWidget* pages, QWidget* page);
// True when the name field's text meets its field's rule (StoredName: an
// element's, a link's or a chain's name), or the user left the name as it
// was; otherwise the refusal is shown, the page opened (when given) and the
// field focused.
[[nodiscard]] bool CheckNameField(StoredName::Field field, QLineEdit* name, QTabWidget* pages = nullptr,
                                  QWidget* page = nullptr);
