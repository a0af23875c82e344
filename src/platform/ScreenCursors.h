#pragma once

#include <QCursor>

// The screen's table of numbered cursors: the frame registers the editor
// cursors at start-up and the editor windows select them by number.
namespace ScreenCursors {

void set(int number, const QCursor& cursor);
// The arrow for a number that nobody registered.
QCursor get(int number);
bool has(int number);

}  // namespace ScreenCursors
