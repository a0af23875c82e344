#pragma once

#include <functional>

class QDialog;
class QWidget;

// Runs a long-lived dialog, made once as a child of the frame, as a dialog
// of the debugger's window that opens it: while run() shows it modally it
// stands in front of owner, and when it closes owner is the active window
// again, as it is after a message of its own. Without this the frame would
// take the activation back, and a window that steps aside when it loses the
// activation would never be told.
void execOwnDialog(QWidget& owner, QDialog& dialog, const std::function<void()>& run);
