// Utility commands of the frame: the help file, the project folder, the
// check of the current folder, the cleaning of temporary files and the
// calculator of the CNC speed parameter.
#include "app/Main.h"

#include "app/MaxSpeedForm.h"
#include "app/MenuItem.h"
#include "app/Project.h"
#include "app/Startup.h"
#include "platform/Shell.h"
#include "platform/Ui.h"
#include "platform/WinPath.h"
#include "settings/InitApp.h"
#include "settings/SharedConsts.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSet>

namespace {

// The five list files of the translator, as the settings name them.
QStringList listFileNames()
{
  // Without InitModule the built-in names from SharedConsts stand in, so the list has five entries
  // either way.
  if (InitModule)
    return {InitModule->DriverTypeFile, InitModule->DriverFile, InitModule->SignalFile, InitModule->CommentFile,
            InitModule->ElementFile};
  return {QString::fromUtf16(SharedConsts::DriverTypeFile), QString::fromUtf16(SharedConsts::DriverFile),
          QString::fromUtf16(SharedConsts::SignalFile), QString::fromUtf16(SharedConsts::CommentFile),
          QString::fromUtf16(SharedConsts::ElementFile)};
}

// Gives a path in the one form that projectFiles stores and the cleaning compares: resolved to the
// entry on disk, then made absolute. Two spellings of a file match only after passing through
// here.
QString localAbsolute(const QString& path)
{
  return QFileInfo(WinPath::resolveExisting(path)).absoluteFilePath();
}

// Every file the project names: its own file, its drivers table, its schemes,
// the state-machine and symbol files they reach, and its documents. Cleaning
// never deletes one of these, whatever its extension.
QSet<QString> projectFiles(TProject& project)
{
  QStringList all;
  project.GetAllFiles(all, true);
  // The drivers table goes in twice, as GetBitTableFile gives it and as BitTable resolved in the
  // project folder, so both are spared if they differ; the set below folds them together if they
  // do not.
  all << project.FileName << project.GetBitTableFile() << project.InProjectDir(project.BitTable);
  for (const QString& entry : project.DopFiles)
    all << project.GetFullPath(entry, false);
  QSet<QString> files;
  for (const QString& path : all) {
    if (!path.isEmpty())
      files.insert(localAbsolute(path));
  }
  return files;
}

}  // namespace

void TMainForm::ConnectUtilityCommands()
{
  connect(HelpContenstAction, &QAction::triggered, this, &TMainForm::HelpContenstActionExecute);
  connect(OpenPrgDir, &QAction::triggered, this, &TMainForm::OpenPrgDirClick);
  connect(CheckProgektDir, &QAction::triggered, this, &TMainForm::CheckProgektDirExecute);
  // The triggered signal carries no keyboard state, so Shift is read at the moment the command
  // runs and handed on as shiftHeld.
  connect(CleanProgekt1, &QAction::triggered, this, [this] {
    CleanProgekt1Click(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
  });
  connect(MaxSpeedMenu, &QAction::triggered, this, &TMainForm::MaxSpeedMenuClick);
}

void TMainForm::OpenHelpFile(const QString& name)
{
  // The help file is looked for beside the program, not in the current folder, which
  // CheckProgektDirExecute can change.
  const QString path = QCoreApplication::applicationDirPath() + u'/' + name;
  if (QFileInfo(WinPath::resolveExisting(path)).isFile())
    Shell::openFileOrSay(WinPath::resolveExisting(path));
  else
    Ui::showMessage(QStringLiteral("Файл помощи ") + name + QStringLiteral(" не найден!"));
}

void TMainForm::HelpContenstActionExecute()
{
  const QString help = ApplicationHelpFile();
  OpenHelpFile(help.isEmpty() ? QStringLiteral("VlkHelp.chm") : help);
}

void TMainForm::OpenPrgDirClick()
{
  if (Project)
    Shell::showInFolderOrSay(localAbsolute(Project->FileName));
}

void TMainForm::CheckProgektDirExecute()
{
  if (!Project)
    return;
  const QString text = QStringLiteral("Информация о директориях:\n\nProject->WorkDir=\n->") + Project->GetProjectDir() +
                       QStringLiteral("<-\n\nCurrentDir=\n->") + QDir::currentPath() +
                       QStringLiteral("<-\n\nИзменить активную директорию на директорию проекта?");
  if (Ui::messageDlg(text, Ui::MsgType::Information, Ui::Yes | Ui::No) != Ui::mrYes)
    return;
  QDir::setCurrent(WinPath::toLocal(Project->GetProjectDir()));
  // The path is read back from the system instead of repeating the requested one, so if the change
  // did not succeed the message shows the folder still in force.
  Ui::showMessage(QStringLiteral("CurrentDir установленна как\n->") + QDir::currentPath() + QStringLiteral("<-"));
}

void TMainForm::Test11Click()
{
  CheckProgektDirExecute();
}

// Deletes in two passes: first the five list files by name, then, unless Shift is held, whatever
// matches the masks. Both passes ask removable first, so files belonging to the project stay.
// Nothing is touched without an open project or a Yes.
void TMainForm::CleanProgekt1Click(bool shiftHeld)
{
  if (!Project)
    return;
  const QString folder = WinPath::toLocal(Project->GetProjectDir());
  // One question for the whole run: the masks reach every data file of the folder.
  if (Ui::messageDlg(QStringLiteral("Удалить временные файлы из папки проекта?\n") + folder,
                     Ui::MsgType::Confirmation, Ui::Yes | Ui::No) != Ui::mrYes)
    return;
  // Collected before the first deletion, while every file is still there for its path to be
  // resolved.
  const QSet<QString> spared = projectFiles(*Project);
  // The test is an exact match of absolute path strings, so a candidate must be built from the
  // same resolved folder form as the spared entries.
  auto removable = [&spared](const QString& path) { return !spared.contains(QFileInfo(path).absoluteFilePath()); };

  // Counts list files really deleted; an absent or spared one adds nothing.
  int listed = 0;
  for (const QString& name : listFileNames()) {
    const QString path = WinPath::resolveExisting(WinPath::join(folder, name));
    if (removable(path) && QFile::remove(path))
      ++listed;
  }
  // Stays -1 when Shift skips the mask pass, which tells a skipped pass from one that found
  // nothing (0). With three list files deleted and Shift held, the status reads [3] [-1].
  int found = -1;
  if (!shiftHeld) {
    found = 0;
    const QDir dir(folder);
    for (const char* mask : {"*.txt", "*.dat", "*.$$$", "*.bin", "*.brd"}) {
      // Looks only at the folder itself, not at its subfolders. The listing is taken anew for each
      // mask, so a list file deleted above is gone from it and is not counted a second time.
      const QStringList entries =
          dir.entryList({QLatin1String(mask)}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
      for (const QString& entry : entries) {
        const QString path = dir.filePath(entry);
        if (!removable(path))
          continue;
        // Counts the files chosen for deletion, whatever the result of the removal.
        ++found;
        QFile::remove(path);
      }
    }
  }
  SetStatusText(1, QStringLiteral("Временные файлы удалены. [%1] [%2]").arg(listed).arg(found));
}

void TMainForm::MaxSpeedMenuClick()
{
  if (MaxSpeedForm)
    Ui::execDialog(*MaxSpeedForm);
}
