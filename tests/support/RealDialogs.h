#pragma once

#include "platform/ScriptedUi.h"
#include "platform/Ui.h"

#include <QPoint>
#include <QStringList>
#include <QTimer>

#include <functional>

class QComboBox;
class QDialog;
class QWidget;
class QWindow;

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

// The test binaries' way of running a scripted dialog (ScriptedUi's
// runner, installed by their main): exec() with its own event loop, as users
// get it, so the dialog is shown, activated, deactivated and hidden. Once it
// is the active modal window, the script acts on it; without a script it is
// closed with Esc. A dialog that never becomes active, or that its script
// leaves open, fails the test after a few seconds and is rejected, so that
// the test goes on.
int runScriptedDialog(QDialog& dialog, const DialogScript& script);
// How long the runner waits for a dialog to come up or to be closed.
int dialogPatienceMs();
// Installs the runner and, on the offscreen platform, what a window manager
// does when the active window goes: the window active before it gets the
// keyboard back.
void installDialogRunner();

// A script for ScriptedUi::dialogs: `look` sees the shown dialog, then the
// key is pressed in it, through its window as the window system delivers it.
DialogScript closedByKey(int key, std::function<void(QDialog&)> look = {});
// A script that clicks the named button of the shown dialog with the mouse.
DialogScript closedByButton(const char* name, std::function<void(QDialog&)> look = {});

// The least width of a window whose title shows whole: its text in the bold
// face of the title-bar font, as window managers write titles, and the
// window's icon, three buttons and the frame's ends, each at least as wide
// as the text is high.
int wholeTitleWidth(const QString& title);

// Brings a window forward and gives it the keyboard as a user does by
// picking it in the task bar: the window manager, where there is one, is
// asked to activate it. Qt's own request would name the time of the last
// event the program had from the X server, which a test's input does not
// advance: a window manager that has just moved the focus itself, later by
// that clock, would see it dropped. Whether the window is then the active
// one, within the dialog patience.
bool activateAsUser(QWidget* window);

// Returns once the window manager has dealt with all the program asked of
// the window system so far (a window shown and gone again, say) and the
// program has taken in the focus changes that came of it: a user's next
// click comes after them. At once where there is no window manager.
void windowManagerRoundTrip();

// Input as the window system hands it to Qt: to the window that has the
// keyboard focus (an open popup, else the active window), which passes it
// to its focus widget. Where none has it yet (a window manager gives it
// back a moment after a window goes), they wait up to ten seconds for one; a
// test that has no such window then fails.
QWindow* focusWindow();
void keyClick(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void keySequence(const QKeySequence& sequence);
// One key press and release per character, as a keyboard layout sends them,
// Cyrillic letters included.
void typeText(const QString& text);
// A mouse click on a widget at pos (its centre by default), delivered
// through its top-level window, which hands it to the widget under the
// pointer.
void mouseClick(QWidget* widget, Qt::MouseButton button = Qt::LeftButton,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier, QPoint pos = QPoint());
void mouseDoubleClick(QWidget* widget, QPoint pos = QPoint());
// Picks an entry of a closed drop-down list as a user does: a click gives it
// the focus (Esc closes the list the click opened), then Home and Down.
void pickItem(QComboBox* combo, int index);
// Gives the keyboard focus to a field as a user does, by a click on it,
// then replaces its text by keys: select all, delete, type.
void typeInto(QWidget* field, const QString& text);

}  // namespace testsupport
