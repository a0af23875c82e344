#pragma once

#include <memory>

class QCoreApplication;
class QObject;

// Where the keyboard focus starts when a dialog is shown again.
namespace DialogFocus {

// While it lives, a dialog that is shown again starts with the keyboard
// focus where its first showing started (its first field, as a rule), not
// where the user left it: the dialogs are kept and shown again, and a button
// left focused would show no focus frame until a key moves the focus, yet
// take the next Enter ("Удалить" pressed again with no warning). A dialog
// whose own code puts the focus somewhere between two showings, or while it
// is being shown, keeps that. Start-up installs it for the program's whole
// run.
[[nodiscard]] std::unique_ptr<QObject> startWhereFirstShown(QCoreApplication& app);

}  // namespace DialogFocus
