#include "platform/EnterKey.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

#include <memory>

namespace EnterKey {

bool isEnter(const QKeyEvent& key)
{
  const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
  return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

namespace {

class LeaveTextAsShown final : public QObject
{
public:
  explicit LeaveTextAsShown(QComboBox& box) : QObject(&box), m_box(&box) { box.installEventFilter(this); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (watched == m_box && event->type() == QEvent::KeyPress && isEnter(*static_cast<QKeyEvent*>(event))) {
      QLineEdit* edit = m_box->lineEdit();
      const QCompleter* completer = edit ? edit->completer() : nullptr;
      const bool listOpen = completer && completer->popup() && completer->popup()->isVisible();
      if (edit && !listOpen)
        edit->deselect();
    }
    return false;
  }

private:
  QComboBox* m_box;  // the parent
};

class FocusedButtonEnter final : public QObject
{
public:
  explicit FocusedButtonEnter(QCoreApplication& app) { app.installEventFilter(this); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
      return false;
    // A push or tool button; a check box or radio button is a field, and
    // Enter on it goes on to the window as from any other field.
    auto* button = qobject_cast<QAbstractButton*>(watched);
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (!button || qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button) || !isEnter(key) ||
        !button->hasFocus() || !button->isVisible() || !button->isEnabled())
      return false;
    // One press, one click: a held key does not repeat "Удалить".
    if (!key.isAutoRepeat())
      button->click();
    return true;
  }
};

}  // namespace

std::unique_ptr<QObject> focusedButtonTakesEnter(QCoreApplication& app)
{
  return std::make_unique<FocusedButtonEnter>(app);
}

void passOn(QComboBox& box)
{
  new LeaveTextAsShown(box);
}

DropDownCompleter::DropDownCompleter(QComboBox& box) : QCompleter(box.model(), &box), m_box(&box) {}

bool DropDownCompleter::eventFilter(QObject* watched, QEvent* event)
{
  // The key first: asking for the list makes it, which sends events here.
  if (event->type() != QEvent::KeyPress || !isEnter(*static_cast<QKeyEvent*>(event)) || watched != popup() ||
      !popup()->isVisible())
    return QCompleter::eventFilter(watched, event);
  const std::unique_ptr<QKeyEvent> again(static_cast<QKeyEvent*>(event->clone()));
  again->setAccepted(true);
  QCompleter::eventFilter(watched, event);
  const QPointer<QComboBox> box = m_box;
  if (box && !popup()->isVisible() && box->hasFocus())
    QApplication::sendEvent(box, again.get());
  return true;
}

}  // namespace EnterKey
