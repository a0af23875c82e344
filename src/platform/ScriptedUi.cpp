/*
 * Answers the program's user-interface calls from queues in place of a user and logs the messages,
 * titles and folders it is given. A call takes the front of its matching queue, or a default when
 * that is empty. Dialogs really run just through g_dialogRunner, a process-wide hook that is
 * independent of any one responder's lifetime.
 */
#include "platform/ScriptedUi.h"

#include <QDialog>

#include <utility>

namespace {
ScriptedUi::DialogRunner g_dialogRunner = nullptr;
}

ScriptedUi::DialogRunner ScriptedUi::setDialogRunner(DialogRunner runner)
{
  return std::exchange(g_dialogRunner, runner);
}

ScriptedUi::ScriptedUi() : m_previous(Ui::setResponder(this)) {}

ScriptedUi::~ScriptedUi()
{
  // Null puts the built-in responder back. Nested instances must go in reverse order of creation,
  // or this would reinstall one already destroyed.
  Ui::setResponder(m_previous);
}

QStringList ScriptedUi::texts() const
{
  QStringList out;
  for (const Message& m : messages)
    out << m.text;
  return out;
}

int ScriptedUi::messageDlg(const QString& text, Ui::MsgType type, Ui::Buttons buttons, int)
{
  messages.push_back({text, type, buttons, false});
  if (!answers.empty()) {
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  struct Map { Ui::Button button; int code; };
  static const Map kOrder[] = {{Ui::Yes, Ui::mrYes}, {Ui::Ok, Ui::mrOk}, {Ui::No, Ui::mrNo},
                               {Ui::Cancel, Ui::mrCancel}, {Ui::Abort, Ui::mrAbort}, {Ui::Retry, Ui::mrRetry},
                               {Ui::Ignore, Ui::mrIgnore}, {Ui::Close, Ui::mrClose}};
  // The table's order decides: Yes, No and Cancel together give mrYes. A set with none of these
  // buttons, such as Ui::All alone, ends at mrOk.
  for (const Map& m : kOrder) {
    if (buttons & m.button)
      return m.code;
  }
  return Ui::mrOk;
}

void ScriptedUi::showMessage(const QString& text)
{
  messages.push_back({text, Ui::MsgType::Custom, Ui::Ok, true});
}

int ScriptedUi::execDialog(QDialog& dialog)
{
  dialogTitles << dialog.windowTitle();
  DialogScript script;
  if (!dialogs.empty()) {
    script = std::move(dialogs.front());
    dialogs.pop_front();
  }
  // The script has already left the queue, so a call without a runner still uses one up.
  if (!g_dialogRunner)
    return QDialog::Rejected;
  return g_dialogRunner(dialog, script);
}

Ui::FileChoice ScriptedUi::fileDialog(Ui::FileDialogKind kind, QWidget* parent, const QString& caption,
                                      const QString& dir, const QString& filter, int selectedFilter,
                                      const Ui::WrittenName& written)
{
  dialogTitles << caption;
  fileDialogFolders << dir;
  // Without a runner the script stays queued and the name queues answer instead.
  if (!fileDialogs.empty() && g_dialogRunner) {
    const DialogScript script = std::move(fileDialogs.front());
    fileDialogs.pop_front();
    return Ui::runFileDialog(kind, parent, caption, dir, filter, selectedFilter, written,
                             [&script](QDialog& dialog) { return g_dialogRunner(dialog, script); });
  }
  Ui::FileChoice choice;
  choice.filter = selectedFilter;
  // Filter and name are taken independently: a queued filter is used up even when no name is left.
  if (!fileFilters.empty()) {
    choice.filter = fileFilters.front();
    fileFilters.pop_front();
  }
  if (!fileNames.empty()) {
    choice.path = fileNames.front();
    fileNames.pop_front();
  }
  return choice;
}

QStringList ScriptedUi::fileNamesDialog(QWidget*, const QString& caption, const QString& dir, const QString&)
{
  dialogTitles << caption;
  fileDialogFolders << dir;
  if (fileLists.empty())
    return {};
  QStringList names = fileLists.front();
  fileLists.pop_front();
  return names;
}

std::optional<quint32> ScriptedUi::chooseColor(QWidget*, quint32)
{
  if (colors.empty())
    return std::nullopt;
  auto c = colors.front();
  colors.pop_front();
  return c;
}
