#pragma once

#include "platform/Ui.h"

#include <QStringList>

#include <concepts>
#include <deque>
#include <functional>
#include <optional>
#include <type_traits>

// What a test does with one modal dialog once it is on the screen: it acts
// on the shown dialog and closes it as a user would (its buttons, its keys,
// or its own accept(), reject() or done()). The dialog's result is what
// that closing gave; a script returns nothing, so none can answer for a
// dialog it did not close.
class DialogScript
{
public:
  DialogScript() = default;
  template <typename F>
    requires std::invocable<F&, QDialog&> && std::is_void_v<std::invoke_result_t<F&, QDialog&>>
  DialogScript(F script) : m_script(std::move(script))  // NOLINT(google-explicit-constructor)
  {
  }
  explicit operator bool() const { return bool(m_script); }
  void operator()(QDialog& dialog) const { m_script(dialog); }

private:
  std::function<void(QDialog&)> m_script;
};

// A responder for tests: answers from queues and records every text it was
// shown. Installed for its lifetime; the previous responder comes back when
// it goes. An empty queue gives the default answer: the first button of the
// set for a message, an empty name for a file dialog (whose filter is the
// one it opened with), no names for a several-file dialog and "cancelled"
// for a colour; a file dialog with a script queued in fileDialogs is shown
// for real. A modal dialog is run by the installed dialog runner (the test
// binaries' own: shown with its own event loop, the script acting once it
// is active, closed by Esc when no script is queued); without a runner, as
// in the command-line tool, a dialog is rejected unseen.
class ScriptedUi final : public Ui::Responder
{
public:
  // Runs one dialog modally and gives its result; script may be empty.
  using DialogRunner = int (*)(QDialog& dialog, const DialogScript& script);
  static DialogRunner setDialogRunner(DialogRunner runner);

  ScriptedUi();
  ~ScriptedUi() override;
  ScriptedUi(const ScriptedUi&) = delete;
  ScriptedUi& operator=(const ScriptedUi&) = delete;

  struct Message {
    QString text;
    Ui::MsgType type = Ui::MsgType::Custom;
    Ui::Buttons buttons = 0;
    bool plain = false;  // a showMessage notice
  };

  // Queued answers, used in order.
  std::deque<int> answers;                                // message codes (Ui::mrYes …)
  std::deque<DialogScript> dialogs;                       // one per modal dialog, in order
  std::deque<QString> fileNames;
  // File dialogs shown for real: while a script is queued here, the next
  // file dialog is Qt's, as users get it, run by the dialog runner with the
  // script, which answers it as a user does (types a name, presses Enter);
  // the answer is what the dialog gives. Used before fileNames.
  std::deque<DialogScript> fileDialogs;
  // The filter picked with each file name (from 1); when none is queued,
  // the one the dialog opened with.
  std::deque<int> fileFilters;
  std::deque<QStringList> fileLists;  // several-file open dialogs
  std::deque<std::optional<quint32>> colors;

  // What was shown.
  std::vector<Message> messages;
  QStringList dialogTitles;
  // The folder (or preset path) each file dialog was opened with, in order.
  QStringList fileDialogFolders;

  QStringList texts() const;
  QString lastText() const { return messages.empty() ? QString() : messages.back().text; }

  int messageDlg(const QString& text, Ui::MsgType type, Ui::Buttons buttons, int helpContext) override;
  void showMessage(const QString& text) override;
  int execDialog(QDialog& dialog) override;
  Ui::FileChoice fileDialog(Ui::FileDialogKind kind, QWidget* parent, const QString& caption, const QString& dir,
                            const QString& filter, int selectedFilter, const Ui::WrittenName& written) override;
  QStringList fileNamesDialog(QWidget* parent, const QString& caption, const QString& dir,
                              const QString& filter) override;
  std::optional<quint32> chooseColor(QWidget* parent, quint32 initial) override;

private:
  Ui::Responder* m_previous;
};
