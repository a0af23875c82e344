#pragma once

#include <functional>

class QWidget;

// Runs a dialog of the debugger's window owner: run() shows it modally, and
// when it closes owner is the active window again, as it is after a message
// of its own. The long-lived dialogs are children of the frame, which would
// otherwise take the activation back; a window that steps aside when it
// loses the activation would then never be told, and would stay behind the
// frame for good.
void execOwnDialog(QWidget& owner, const std::function<void()>& run);
