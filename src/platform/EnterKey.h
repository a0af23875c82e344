#pragma once

#include <QCompleter>

#include <memory>

class QComboBox;
class QCoreApplication;
class QKeyEvent;

// Enter in a dialog's editable name box: the name as the box shows it is
// taken, and the key goes on to the dialog, whose default button it presses.
namespace EnterKey {

// Return, or Enter on the keypad, with no other modifier.
bool isEnter(const QKeyEvent& key);

// Qt's line edit keeps Enter for itself while its text is selected to the
// end, as an offered name or an inline completion is: it replaces the text
// by its completer's current entry, which need not be the name shown, and
// the dialog never sees the key. The box lets the key go, the text as shown.
void passOn(QComboBox& box);

// A completer whose list drops down as the user types into box. Enter while
// the list is open closes it, taking an entry the user picked, and goes on
// to the box as if the list had been closed, so that the same key presses
// the dialog's default button.
class DropDownCompleter final : public QCompleter
{
public:
  explicit DropDownCompleter(QComboBox& box);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QComboBox* m_box;  // the parent
};

// While it lives, a button of any window, push or tool button, that has the
// keyboard focus takes Enter itself, as it takes Space, whatever the
// dialog's default button is: the user who moved onto "Отменить" or "..."
// with Tab means that button. Qt hands Enter on a push button that is not
// auto-default, and on every tool button, on to the dialog, which presses its
// default button instead; the dialogs make their buttons non-auto-default so
// that Qt never picks a default from where the focus happens to be. A check
// box or radio button is left alone. Start-up installs it for the program's
// whole run.
[[nodiscard]] std::unique_ptr<QObject> focusedButtonTakesEnter(QCoreApplication& app);

}  // namespace EnterKey
