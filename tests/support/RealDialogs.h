#pragma once

#include "platform/Ui.h"

#include <QPoint>
#include <QStringList>
#include <QTimer>

#include <functional>

class QDialog;
class QWidget;

namespace testsupport {

// While it lives, every dialog and message box of the program runs for
// real, in its own event loop, as users get them; the scripted responder
// that was installed comes back when it goes.
class RealDialogs
{
public:
  RealDialogs();
  ~RealDialogs();
  RealDialogs(const RealDialogs&) = delete;
  RealDialogs& operator=(const RealDialogs&) = delete;

private:
  Ui::Responder* m_previous;
};

// While it lives, every modal window that comes up is closed with Esc, as a
// user closes it; whileUp runs first, once for each, with the window still
// up. The windows' titles are kept in the order they came.
class EscapeEveryModal
{
public:
  explicit EscapeEveryModal(std::function<void(QWidget& modal)> whileUp = {});
  ~EscapeEveryModal();
  EscapeEveryModal(const EscapeEveryModal&) = delete;
  EscapeEveryModal& operator=(const EscapeEveryModal&) = delete;

  QStringList titles;

private:
  QTimer m_timer;
  std::function<void(QWidget&)> m_whileUp;
  bool m_busy = false;  // whileUp runs
};

// A user's double click on a widget that opens modal windows: press,
// release and the double click go to the widget; the button is let go while
// the first modal window is up, so the window system hands that release to
// the window under the pointer, which the modal window blocks. Every modal
// window is closed with Esc. Returns their titles.
QStringList doubleClickIntoDialogs(QWidget* widget, QPoint pos);

// A script for ProgramFixture::ui.dialogs that runs the real dialog as a user
// meets it, while message boxes stay scripted: exec() with its own event
// loop, and once the dialog is the active modal window, `look` sees it and
// the key is pressed in it. A dialog that does not close on its key (a
// disabled one, say) fails the test after a few seconds and is closed, so
// that the test goes on.
std::function<int(QDialog&)> closedByKey(int key, std::function<void(QDialog&)> look = {});

}  // namespace testsupport
