#pragma once

#include "TestSupport.h"

#include "app/Startup.h"
#include "platform/ScriptedUi.h"

#include <QPoint>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QDialog;
class QMenu;
class QMdiSubWindow;
class QWidget;
class TFSMChild;
class TMainForm;
class TMDIChild;
class TfmPins;

namespace testsupport {

// The program as users get it: the real start-up (every long-lived form,
// service and hook), the real frame, and a copy of the sample project opened
// from the command line as scripts/run opens it. Dialogs answer from the
// scripted responder `ui`; the registry and graphic.ini live in the
// fixture's folder. Tests act only as a user would: keys and mouse events go
// through the windows, as the window system hands them to Qt (the keys to
// the window with the keyboard focus, the mouse to the window under it).
class ProgramFixture : public ::testing::Test
{
protected:
  void SetUp() override;
  void TearDown() override;
  // The project file named on the command line at start-up, once the
  // sample project's copy is in place: its "sample.qvp" unless a fixture
  // names another.
  virtual QString startupProject() { return projectFile(QStringLiteral("sample.qvp")); }

  TMainForm& frame();
  // The end of the message loop as main() reaches it once the frame has
  // closed: the forms go and the settings are written (with their message
  // on failure). TearDown does nothing more then.
  void stopProgram();
  // The sample project's folder (a copy) and a file in it.
  QString projectDir() const { return m_projectDir; }
  QString projectFile(const QString& name) const;

  // Processes pending events, and those posted while doing so, until
  // nothing is left or ms milliseconds have passed.
  static void settle(int ms = 50);

  // Opens a scheme of the project by a double click on its name in the
  // project manager; returns its window, which then has the focus.
  TMDIChild* openSchemeFromManager(const QString& fileName);
  TMDIChild* activeChild();
  // The editor window's drawing surface.
  static QWidget* paintBox(TMDIChild* child);

  // The widget that has the keyboard focus now; fails the test when none.
  static QWidget* focused();
  // Tab, as a user presses it, until target has the keyboard focus; Shift+Tab
  // where a field keeps Tab for itself. Whether it got there.
  static bool tabOnto(const QWidget& target);
  // A key press and release at the window with the keyboard focus.
  static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  static void press(const QKeySequence& sequence);
  // Mouse at the widget, in its coordinates, through its window.
  static void click(QWidget* widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  static void doubleClick(QWidget* widget, QPoint pos);
  // A double click at the widget that opens a dialog, through its window:
  // press, release and the second press; the button is let go while the
  // dialog is up, where the frame, blocked by it, does not get the release.
  // `act` then works on the shown dialog, as answerNext's scripts do.
  void doubleClickIntoDialog(QWidget* widget, QPoint pos, std::function<void(QDialog&)> act);
  static void drag(QWidget* widget, QPoint from, QPoint to);
  // A right click at the widget: the context menu it opens, if any.
  static QMenu* rightClick(QWidget* widget, QPoint pos);
  // Clicks the item of an open menu.
  static void clickMenuItem(QMenu* menu, QAction* action);
  // Triggers a menu command as a user would pick it: the action must be
  // visible and enabled.
  static void choose(QAction* action);

  // Selects the whole drawing of the scheme window as a user does where
  // the window shows part of it: a frame inside the visible sheet; while
  // the drawing reaches past the view's right edge, the Right arrow scrolls
  // on by half a view and a frame drawn with Ctrl adds what came into view.
  // Every element lies whole inside one of the frames. The drawing's height
  // fits the view.
  void selectTheDrawing(TMDIChild* child);

  // Drags the scheme's first element by a few grid steps, through the
  // window: the document is then modified.
  static void moveAnElement(TMDIChild* child);

  // The next dialog opened modally is answered by body once it is on the
  // screen and active; body closes it as a user does.
  void answerNext(DialogScript body);
  // Opens the state machine's signals dialog with its toolbar button
  // "Входы", as a user does; body gets the dialog once it is up (under its
  // title, the focus on its list) and closes it. Whether it showed.
  bool editMachineInputs(TFSMChild* machine, std::function<void(TfmPins&)> body);
  // The debugger asks of each connector in the window's selection whether it
  // is watched as an input or an output: the user keeps the offered input
  // and presses Enter, once for each.
  void keepTheOfferedDirections(TMDIChild* child);
  // A click on the named button of a dialog; it must be visible and enabled.
  static void clickButton(QWidget& parent, const char* name);
  // One key press and release per character, as a keyboard layout sends
  // them, at the window with the keyboard focus; target must have the focus.
  static void typeText(QWidget* target, const QString& text);
  // Replaces the text of a field by keys: a click on it, select all, delete,
  // then type.
  static void retype(QWidget* field, const QString& text);
  // Picks an entry of a closed drop-down list by keys, once a click has
  // given it the focus: Home, then Down.
  static void pickItem(QComboBox* combo, int index);

  ScriptedUi ui;
  TempDir dir;

private:
  Program m_program;
  QString m_projectDir;
  QString m_previousCwd;
};

}  // namespace testsupport
