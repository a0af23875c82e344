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
