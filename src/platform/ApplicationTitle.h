#pragma once

#include <QString>

namespace Ui {

// The application's title, set at start-up: the caption of the message
// boxes, and what the frame shows after its own caption. Qt's application
// display name is left unset: the window system would append it to the
// title of every window, dialogs included, and cut their own captions.
void setApplicationTitle(const QString& title);
QString applicationTitle();

}  // namespace Ui
