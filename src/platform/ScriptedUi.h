#pragma once

#include "platform/Ui.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

// A responder for tests: answers from queues and records every text it was
// shown. Installed for its lifetime; the previous responder comes back when
// it goes. An empty queue gives the default answer: the first button of the
// set for a message, Rejected for a dialog, an empty name for a file dialog
// (whose filter is the one it opened with), no names for a several-file
// dialog and "cancelled" for a colour.
class ScriptedUi final : public Ui::Responder
{
public:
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
  std::deque<std::function<int(QDialog&)>> dialogs;       // run instead of exec()
  std::deque<QString> fileNames;
  // The filter picked with each file name (from 1); when none is queued,
  // the one the dialog opened with.
  std::deque<int> fileFilters;
  std::deque<QStringList> fileLists;  // several-file open dialogs
  std::deque<std::optional<quint32>> colors;

  // What was shown.
  std::vector<Message> messages;
  QStringList dialogTitles;

  QStringList texts() const;
  QString lastText() const { return messages.empty() ? QString() : messages.back().text; }

  int messageDlg(const QString& text, Ui::MsgType type, Ui::Buttons buttons, int helpContext) override;
  void showMessage(const QString& text) override;
  int execDialog(QDialog& dialog) override;
  Ui::FileChoice fileDialog(Ui::FileDialogKind kind, QWidget* parent, const QString& caption, const QString& dir,
                            const QString& filter, int selectedFilter) override;
  QStringList fileNamesDialog(QWidget* parent, const QString& caption, const QString& dir,
                              const QString& filter) override;
  std::optional<quint32> chooseColor(QWidget* parent, quint32 initial) override;

private:
  Ui::Responder* m_previous;
};
