#pragma once

class QWidget;

// Progress windows, and the frame's status bar where a run names its step,
// repaint while the long run that drives them holds the user interface: what
// the caller changed is laid out and painted at once, without running the
// event loop, except while a window just shown waits for the window system
// to put it on the screen, or a window resized for it to take the new size
// (two seconds at most); then only non-input events are processed. Never
// re-enters.
namespace ProgressPaint {

void showNow(QWidget* form);
void paintNow(QWidget* form);

}  // namespace ProgressPaint
