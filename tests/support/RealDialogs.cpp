#include "RealDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#ifdef VELKATOR_TEST_XCB
#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace testsupport {

RealDialogs::RealDialogs() : m_previous(Ui::setResponder(nullptr)) {}

RealDialogs::~RealDialogs()
{
  Ui::setResponder(m_previous);
}

EscapeEveryModal::EscapeEveryModal(std::function<void(QWidget&)> whileUp) : m_whileUp(std::move(whileUp))
{
  // A timer of no interval fires in every pass of whatever event loop runs,
  // the modal windows' own included.
  m_timer.setInterval(0);
  QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
    QWidget* modal = QApplication::activeModalWidget();
    // whileUp may wait in an event loop of its own, where the timer fires
    // again: the window it looks at is not closed under it.
    if (m_busy || !modal || !modal->isVisible())
      return;
    titles << modal->windowTitle();
    m_busy = true;
    if (m_whileUp)
      m_whileUp(*modal);
    m_busy = false;
    QTest::keyClick(modal, Qt::Key_Escape);
  });
  m_timer.start();
}

EscapeEveryModal::~EscapeEveryModal()
{
  m_timer.stop();
}

QStringList doubleClickIntoDialogs(QWidget* widget, QPoint pos)
{
  bool released = false;
  EscapeEveryModal escape([&](QWidget&) {
    if (released)
      return;
    released = true;
    QWidget* top = widget->window();
    QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, widget->mapTo(top, pos));
  });
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, pos);
  QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, pos);
  if (!released) {
    // No modal window came: the release reaches the widget.
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, pos);
  }
  QApplication::processEvents();
  return escape.titles;
}

namespace {
// The dialogs that scripts answer now, the innermost last.
QList<QPointer<QDialog>> g_scripted;
}  // namespace

int dialogPatienceMs()
{
  // A few seconds; the memory check, which runs everything many times
  // slower, gives more.
  static const int patience = qEnvironmentVariableIntValue("VELKATOR_DIALOG_PATIENCE_MS") > 0
                                  ? qEnvironmentVariableIntValue("VELKATOR_DIALOG_PATIENCE_MS")
                                  : 5000;
  return patience;
}

int runScriptedDialog(QDialog& dialog, const DialogScript& script)
{
  constexpr int kPollMs = 10;
  const int giveUpMs = dialogPatienceMs();
  const QPointer<QDialog> guard = &dialog;
  const QString title = dialog.windowTitle();
  bool ran = false;
  bool inScript = false;
  bool askedActivation = false;
  QElapsedTimer clock;
  clock.start();
  QTimer poll;
  poll.setInterval(kPollMs);
  const auto giveUp = [&](const char* what) {
    QWidget* modal = QApplication::activeModalWidget();
    ADD_FAILURE() << "the dialog \"" << title.toStdString() << "\" " << what
                  << (modal && modal != guard ? " under \"" + modal->windowTitle().toStdString() + "\"" : std::string());
    poll.stop();
    guard->reject();
    // A dialog that refuses to be cancelled is closed all the same.
    if (guard && guard->isVisible())
      guard->QDialog::done(QDialog::Rejected);
  };
  // While the script runs, in event loops of its own (a nested dialog, a
  // long command), the dialog is not judged, and the poll, whose slot runs
  // the script, does not fire. A modal window that no script answers (one
  // of Qt's own boxes, say) would wait for ever: a second timer fails the
  // test and closes it.
  QElapsedTimer strangerUp;  // how long a modal window no script answers is up
  QTimer watch;
  watch.setInterval(kPollMs);
  QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
    if (guard && inScript) {
      QWidget* modal = QApplication::activeModalWidget();
      const bool stranger = modal && modal != guard && !g_scripted.contains(qobject_cast<QDialog*>(modal)) &&
                            g_scripted.last() == guard;
      if (!stranger) {
        strangerUp.invalidate();
      } else if (!strangerUp.isValid()) {
        strangerUp.start();
      } else if (strangerUp.elapsed() > giveUpMs) {
        ADD_FAILURE() << "a modal window no script answers stayed up: \"" << modal->windowTitle().toStdString()
                      << "\"";
        strangerUp.invalidate();
        QTest::keyClick(modal->windowHandle(), Qt::Key_Escape);
        if (auto* stuck = qobject_cast<QDialog*>(modal); stuck && stuck->isVisible())
          stuck->QDialog::done(QDialog::Rejected);
      }
    }
  });
  QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
    if (!guard || inScript || !guard->isVisible())
      return;
    if (!ran) {
      if (QApplication::activeModalWidget() == guard && QApplication::activeWindow() == guard) {
        ran = true;
        inScript = true;
        if (script)
          script(*guard);
        else
          QTest::keyClick(guard->windowHandle(), Qt::Key_Escape);
        inScript = false;
        clock.restart();
        return;
      }
      if (!askedActivation) {
        // A window manager activates a new modal window.
        askedActivation = true;
        guard->activateWindow();
      }
      if (clock.elapsed() > giveUpMs)
        giveUp("never became the active window");
      return;
    }
    if (clock.elapsed() > giveUpMs)
      giveUp("was left open");
  });
  poll.start();
  watch.start();
  g_scripted.append(guard);
  const int result = dialog.exec();
  g_scripted.removeAll(guard);
  poll.stop();
  return result;
}

namespace {

// Qt's offscreen platform has no window manager: when the active window
// goes, no other one gets the keyboard. This gives it, as a window manager
// does, to the window shown or active last that is still on the screen (a
// window just shown is about to be activated: it comes first).
class FocusReturn final : public QObject
{
protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window || !window->isWindow() || window->windowType() == Qt::ToolTip)
      return false;
    // A drop-down list that closes gives the keyboard back to its window.
    if (window->windowType() == Qt::Popup) {
      if (event->type() == QEvent::Hide)
        QTimer::singleShot(0, this, [this] { giveBack(); });
      return false;
    }
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) {
      m_history.removeAll(window);
      m_history.append(window);
    } else if (event->type() == QEvent::Hide) {
      QTimer::singleShot(0, this, [this] { giveBack(); });
    }
    return false;
  }

private:
  void giveBack()
  {
    if (QApplication::activePopupWidget())
      return;
    if (QWidget* active = QApplication::activeWindow()) {
      const QWindow* focus = QGuiApplication::focusWindow();
      if ((!focus || !focus->isVisible()) && active->windowHandle())
        active->windowHandle()->requestActivate();
      return;
    }
    for (qsizetype i = m_history.size() - 1; i >= 0; --i) {
      QWidget* last = m_history[i];
      if (last && last->isVisible()) {
        last->activateWindow();
        return;
      }
    }
  }

  QList<QPointer<QWidget>> m_history;  // the windows in the order they were last active
};

}  // namespace

void installDialogRunner()
{
  ScriptedUi::setDialogRunner(&runScriptedDialog);
  if (QGuiApplication::platformName() == QStringLiteral("offscreen")) {
    static FocusReturn focusReturn;
    qApp->installEventFilter(&focusReturn);
  }
}

DialogScript closedByKey(int key, std::function<void(QDialog&)> look)
{
  return [key, look = std::move(look)](QDialog& dialog) {
    if (look)
      look(dialog);
    QTest::keyClick(dialog.windowHandle(), Qt::Key(key));
  };
}

DialogScript closedByButton(const char* name, std::function<void(QDialog&)> look)
{
  return [name, look = std::move(look)](QDialog& dialog) {
    if (look)
      look(dialog);
    auto* button = dialog.findChild<QAbstractButton*>(QString::fromLatin1(name));
    if (!button) {
      ADD_FAILURE() << "no button " << name << " in \"" << dialog.windowTitle().toStdString() << "\"";
      return;
    }
    EXPECT_TRUE(button->isVisible() && button->isEnabled()) << name;
    mouseClick(button);
  };
}

#ifdef VELKATOR_TEST_XCB
namespace {

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, uint16_t(strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  free(reply);
  return atom;
}

xcb_window_t rootWindow(xcb_connection_t* connection)
{
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// A message to the window manager, as clients send them: to the root window.
void sendToWindowManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type, uint32_t first,
                         uint32_t second = 0)
{
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = type;
  message.data.data32[0] = first;
  message.data.data32[1] = second;
  xcb_send_event(connection, 0, rootWindow(connection),
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
}

// Whether a window manager runs on the screen.
bool managed(xcb_connection_t* connection)
{
  const xcb_atom_t check = internAtom(connection, "_NET_SUPPORTING_WM_CHECK");
  if (check == XCB_ATOM_NONE)
    return false;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, rootWindow(connection), check, XCB_ATOM_WINDOW, 0, 1), nullptr);
  const bool found = reply && xcb_get_property_value_length(reply) > 0;
  free(reply);
  return found;
}

// The program's connection to the X server; none on another platform.
xcb_connection_t* xConnection()
{
  if (QGuiApplication::platformName() != u"xcb")
    return nullptr;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

}  // namespace
#endif

void windowManagerRoundTrip()
{
#ifdef VELKATOR_TEST_XCB
  xcb_connection_t* connection = xConnection();
  if (!connection)
    return;
  const xcb_atom_t request = internAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
  const xcb_atom_t extents = internAtom(connection, "_NET_FRAME_EXTENTS");
  // No window manager: nothing to wait for.
  if (!managed(connection) || request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE)
    return;
  // The manager answers the request, after everything sent before it, by
  // writing the frame a window of ours would get: a window never shown.
  const xcb_window_t probe = xcb_generate_id(connection);
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, rootWindow(connection), 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
  sendToWindowManager(connection, probe, request, 0);
  const auto answered = [&] {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, probe, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    const bool written = reply && xcb_get_property_value_length(reply) > 0;
    free(reply);
    return written;
  };
  EXPECT_TRUE(QTest::qWaitFor(answered, dialogPatienceMs())) << "the window manager did not answer";
  xcb_destroy_window(connection, probe);
  xcb_flush(connection);
  // The focus changes came before the answer; the program takes them in.
  QApplication::sendPostedEvents();
  QApplication::processEvents();
#endif
}

bool activateAsUser(QWidget* window)
{
  if (!window) {
    ADD_FAILURE() << "no window to activate";
    return false;
  }
  QWidget* top = window->window();
#ifdef VELKATOR_TEST_XCB
  xcb_connection_t* connection = xConnection();
  const xcb_atom_t activate =
      connection && managed(connection) ? internAtom(connection, "_NET_ACTIVE_WINDOW") : xcb_atom_t(XCB_ATOM_NONE);
  if (activate != XCB_ATOM_NONE && top->isVisible())
    sendToWindowManager(connection, xcb_window_t(top->winId()), activate, 2 /* from the user */, XCB_CURRENT_TIME);
  else
    top->activateWindow();
#else
  top->activateWindow();
#endif
  return QTest::qWaitFor([top] { return QApplication::activeWindow() == top; }, dialogPatienceMs());
}

QWindow* focusWindow()
{
  // An open popup (a drop-down list, a menu) holds the keyboard.
  if (QWidget* popup = QApplication::activePopupWidget())
    return popup->windowHandle();
  // A window manager gives the keyboard to another window a moment after
  // the active one goes; a user waits for that before typing on.
  const auto shownWithFocus = [] {
    QWindow* window = QGuiApplication::focusWindow();
    return window && window->isVisible() ? window : nullptr;
  };
  QWindow* window = QTest::qWaitFor([&] { return shownWithFocus() != nullptr; }, 10000) ? shownWithFocus() : nullptr;
  EXPECT_NE(window, nullptr) << "no window has the keyboard focus";
  return window;
}

void keyClick(int key, Qt::KeyboardModifiers modifiers)
{
  if (QWindow* window = focusWindow())
    QTest::keyClick(window, Qt::Key(key), modifiers);
}

void keySequence(const QKeySequence& sequence)
{
  if (QWindow* window = focusWindow())
    QTest::keySequence(window, sequence);
}

void typeText(const QString& text)
{
  for (const QChar c : text) {
    QWindow* window = focusWindow();
    if (!window)
      return;
    const int key = c.isDigit() || (c.unicode() >= u'A' && c.unicode() <= u'Z') ? c.unicode()
                    : (c.unicode() >= u'a' && c.unicode() <= u'z')              ? c.toUpper().unicode()
                                                                                : 0;
    QTest::sendKeyEvent(QTest::Click, window, Qt::Key(key), QString(c), Qt::NoModifier);
  }
}

void mouseClick(QWidget* widget, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos)
{
  if (!widget) {
    ADD_FAILURE() << "no widget to click";
    return;
  }
  QWidget* top = widget->window();
  const QPoint at = widget->mapTo(top, pos.isNull() ? widget->rect().center() : pos);
  QTest::mouseClick(top->windowHandle(), button, modifiers, at);
}

void mouseDoubleClick(QWidget* widget, QPoint pos)
{
  if (!widget) {
    ADD_FAILURE() << "no widget to click";
    return;
  }
  QWidget* top = widget->window();
  const QPoint at = widget->mapTo(top, pos.isNull() ? widget->rect().center() : pos);
  QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
}

void pickItem(QComboBox* combo, int index)
{
  ASSERT_NE(combo, nullptr);
  ASSERT_TRUE(index >= 0 && index < combo->count()) << index;
  if (!combo->hasFocus()) {
    mouseClick(combo);
    if (QApplication::activePopupWidget())
      keyClick(Qt::Key_Escape);
  }
  ASSERT_TRUE(combo->hasFocus()) << "the click gave the list no focus";
  keyClick(Qt::Key_Home);
  for (int i = 0; i < index; ++i)
    keyClick(Qt::Key_Down);
  ASSERT_EQ(combo->currentIndex(), index);
}

void typeInto(QWidget* field, const QString& text)
{
  mouseClick(field);
  EXPECT_TRUE(field && (field->hasFocus() || field->isAncestorOf(QApplication::focusWidget())))
      << "the click gave the field no focus";
  keyClick(Qt::Key_A, Qt::ControlModifier);
  keyClick(Qt::Key_Delete);
  typeText(text);
}

int wholeTitleWidth(const QString& title)
{
  QFont font = QApplication::font("QTitleBar");
  font.setBold(true);
  const QFontMetrics metrics(font);
  return metrics.horizontalAdvance(title) + 5 * metrics.height();
}

}  // namespace testsupport
