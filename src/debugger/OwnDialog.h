#pragma once

#include <functional>

class QDialog;
class QWidget;

// Runs a long-lived dialog, made once as a child of the frame, as a dialog
// of the debugger's window that opens it: while run() shows it modally it
// belongs to owner and stands in front of it, and when it closes owner is
// the active window again, as it is after a message of its own. Left to the
// frame, the activation would go back to the frame, and a window that steps
// aside when it loses the activation would never be told and would stay
// behind the frame for good.
void execOwnDialog(QWidget& owner, QDialog& dialog, const std::function<void()>& run);

// Whether a window that has just lost the activation keeps its place: a
// dialog, message or popup has taken it for a moment, or the activation
// reached a dialog only after it had closed.
bool activationLentForAMoment();
