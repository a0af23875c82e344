#pragma once

#include <memory>

class QCoreApplication;
class QObject;

// Where a dialog opens on the screen, whichever of its showings it is.
namespace DialogPlace {

// While it lives, a dialog opens with its window frame's corner where its
// position says, in its first showing as in every later one, so that a
// dialog shown again opens where it was. A dialog is placed by its frame's
// corner (Qt centres it so, over its parent, and the dialogs that place
// themselves move it so), and Qt turns that corner into the place of the
// dialog's inside by the frame it knows the window has: none before the
// window manager has framed the window once, its real frame after. Under a
// window manager the first showing would open a title bar's height above
// the later ones. The window system is handed the frame's corner itself
// just before the dialog goes up. Start-up installs it for the program's
// whole run.
[[nodiscard]] std::unique_ptr<QObject> placeByFrame(QCoreApplication& app);

}  // namespace DialogPlace
