#include "platform/DialogFocus.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace DialogFocus {

namespace {

class StartWhereFirstShown final : public QObject
{
public:
  explicit StartWhereFirstShown(QCoreApplication& app) { app.installEventFilter(this); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    switch (event->type()) {
    case QEvent::Show:
      if (!event->spontaneous())
        shown(watched);
      break;
    case QEvent::Hide:
      if (!event->spontaneous())
        hidden(watched);
      break;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      touched(watched);
      break;
    default:
      break;
    }
    return false;
  }

private:
  // Where the first showing started is where the focus was when the user
  // first pressed a key or a mouse button in it, or, untouched, when it
  // ended: Qt and the dialog's code may move the focus more than once while
  // the window opens and activates.
  struct Showings {
    QPointer<QWidget> start;
    QPointer<QWidget> left;  // where the focus was when the last showing ended
    bool started = false;    // start is known
    bool hiddenOnce = false;
  };

  static QDialog* dialogWindow(QObject* watched)
  {
    auto* dialog = qobject_cast<QDialog*>(watched);
    return dialog && dialog->isWindow() ? dialog : nullptr;
  }

  // Seen before the dialog's own showEvent and before QDialog settles its
  // focus and default button, so that both work as in the first showing.
  void shown(QObject* watched)
  {
    QDialog* dialog = dialogWindow(watched);
    if (!dialog)
      return;
    const auto found = m_showings.find(dialog);
    if (found == m_showings.end()) {
      m_showings.insert(dialog, Showings{});
      connect(dialog, &QObject::destroyed, this, [this, dialog] { m_showings.remove(dialog); });
      return;
    }
    Showings& showings = *found;
    if (!showings.hiddenOnce || dialog->focusWidget() != showings.left)
      return;  // the dialog's own code chose where to start
    QWidget* start = showings.start;
    if (start && start->window() == dialog && start->isEnabled() && start->isVisibleTo(dialog) &&
        (start->focusPolicy() & Qt::TabFocus)) {
      start->setFocus(Qt::OtherFocusReason);  // the window is not active: this only marks it
    } else if (QWidget* focus = dialog->focusWidget()) {
      focus->clearFocus();  // Qt starts from the first control again, as it did the first time
    }
  }

  void hidden(QObject* watched)
  {
    QDialog* dialog = dialogWindow(watched);
    const auto found = dialog ? m_showings.find(dialog) : m_showings.end();
    if (found == m_showings.end())
      return;
    if (!found->started) {
      found->start = dialog->focusWidget();
      found->started = true;
    }
    found->left = dialog->focusWidget();
    found->hiddenOnce = true;
  }

  // A press reaches the dialog's window before the widget under it, and
  // only then does the application give that widget the focus, ahead of any
  // filter on the widget: the start is read at the window, so that a first
  // click on a button does not make the button the start. A press sent
  // straight to a widget (never by the window system) is read there.
  void touched(QObject* watched)
  {
    QWidget* window = nullptr;
    if (watched->isWidgetType()) {
      window = static_cast<QWidget*>(watched)->window();
    } else if (auto* handle = qobject_cast<QWindow*>(watched)) {
      for (auto s = m_showings.cbegin(); s != m_showings.cend(); ++s) {
        auto* dialog = static_cast<QWidget*>(const_cast<QObject*>(s.key()));
        if (dialog->windowHandle() == handle) {
          window = dialog;
          break;
        }
      }
    }
    const auto found = window ? m_showings.find(window) : m_showings.end();
    if (found == m_showings.end() || found->started || !window->isVisible())
      return;
    found->start = window->focusWidget();
    found->started = true;
  }

  QHash<const QObject*, Showings> m_showings;
};

}  // namespace

std::unique_ptr<QObject> startWhereFirstShown(QCoreApplication& app)
{
  return std::make_unique<StartWhereFirstShown>(app);
}

}  // namespace DialogFocus
