#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QDialog;
class QWidget;

// The one entry point for every message box, question, modal dialog, file
// choice and colour choice of the program. The default responder shows Qt's
// dialogs; tests install a scripted one (ScriptedUi) so that nothing blocks.
// Headers of the model may include this: it pulls in no widget header.
namespace Ui {

enum class MsgType { Warning, Error, Information, Confirmation, Custom };

// Message buttons, as a set.
enum Button : quint16 {
  Yes = 0x0001, No = 0x0002, Ok = 0x0004, Cancel = 0x0008, Abort = 0x0010, Retry = 0x0020,
  Ignore = 0x0040, All = 0x0080, NoToAll = 0x0100, YesToAll = 0x0200, Help = 0x0400, Close = 0x0800,
};
using Buttons = quint16;

// The codes a message dialog returns: the pressed button.
enum Result : int {
  mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
  mrClose = 8, mrAll = 12, mrNoToAll = 13, mrYesToAll = 14,
};

// OpenOrNew: an open dialog that also takes the name of a file that is not
// there yet, where the program makes that file (see openOrNewFile).
enum class FileDialogKind { Open, OpenOrNew, Save, Directory };

// A file dialog's answer: the chosen path (empty when cancelled) and the
// filter it was chosen under, counted from 1 in the order of the filter text
// (0 for a dialog without filters).
struct FileChoice {
  QString path;
  int filter = 0;
};

// The name a save writes for a name chosen in the save dialog under a
// filter (from 1), where the program adds or changes the extension; empty
// when it writes nothing. The dialog asks before replacing that file as it
// asks for a name typed whole.
using WrittenName = std::function<QString(const QString& chosen, int filter)>;

// Runs a modal dialog and gives its result: exec() as users get it, or a
// test's runner.
using ModalRun = std::function<int(QDialog& dialog)>;

// What the seam asks of a responder.
class Responder
{
public:
  virtual ~Responder() = default;
  virtual int messageDlg(const QString& text, MsgType type, Buttons buttons, int helpContext) = 0;
  virtual void showMessage(const QString& text) = 0;
  virtual int execDialog(QDialog& dialog) = 0;  // QDialog::DialogCode or a done() code
  // filter: "Text|*.ext|Text|*.ext"; selectedFilter: the one shown first
  // (from 1); written: for a save, the name the program writes (empty: the
  // name chosen); for OpenOrNew, the name of the new file the program makes
  // (empty: it makes none).
  virtual FileChoice fileDialog(FileDialogKind kind, QWidget* parent, const QString& caption, const QString& dir,
                                const QString& filter, int selectedFilter, const WrittenName& written) = 0;
  // The open dialog that lets several files be chosen: the chosen files in
  // the dialog's order, empty when cancelled. A responder without its own
  // offers the one-file dialog.
  virtual QStringList fileNamesDialog(QWidget* parent, const QString& caption, const QString& dir,
                                      const QString& filter)
  {
    const QString name = fileDialog(FileDialogKind::Open, parent, caption, dir, filter, 1, {}).path;
    return name.isEmpty() ? QStringList() : QStringList{name};
  }
  // Colours are Windows colour values (0x00BBGGRR); empty when cancelled.
  virtual std::optional<quint32> chooseColor(QWidget* parent, quint32 initial) = 0;
};

// Installs a responder (not owned) and returns the previous one; nullptr
// restores the default that shows real dialogs.
Responder* setResponder(Responder* responder);

// How many message boxes, dialogs and choices have been asked for so far.
// Two readings tell a caller whether one came up in between, and so took
// the input that was on its way (the release of a mouse press, say).
int askedCount();

int messageDlg(const QString& text, MsgType type, Buttons buttons, int helpContext = 0);
// The plain notice: the application's title and one OK button.
void showMessage(const QString& text);
int execDialog(QDialog& dialog);
// A window that is not modal (a progress form) is held, for its whole life,
// at least as wide as its title needs, whatever title it is given; modal
// windows run through this seam are held so while they are up.
void keepTitleWhole(QWidget& window);
QString openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
// The open dialog of a command that makes the file when it is not there
// yet: `made` gives the name of the new file for a name chosen under a
// filter (from 1), an extension added where the name has none; empty where
// the program makes none, and the dialog refuses that name as not found. A
// new file in a folder that does not exist is refused with a message that
// says so. The answer is the file chosen, or the name of the new one.
FileChoice openOrNewFile(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                         int selectedFilter, const WrittenName& made);
// The text that refuses a new file in a folder that does not exist.
QString missingFolderText(const QString& folder);
QStringList openFileNames(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
// The save dialog that also tells which filter the user picked; it opens
// with the filter selectedFilter (from 1). Where the program writes another
// name than the one chosen (an extension added), written gives it, so that
// the dialog asks before that file is replaced.
FileChoice saveFile(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                    int selectedFilter = 1, const WrittenName& written = {});
QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir);
std::optional<quint32> chooseColor(QWidget* parent, quint32 initial);

// Qt's file dialog as the program shows it, run by `run`; the answer a
// responder gives. The program's own responder runs it with exec(); a
// test's, with its dialog runner.
FileChoice runFileDialog(FileDialogKind kind, QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter, int selectedFilter, const WrittenName& written, const ModalRun& run);

}  // namespace Ui
