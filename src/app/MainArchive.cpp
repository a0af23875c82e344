// The frame's commands around the project's files: the statistics, the
// additional documents, the file check before a translation, packing the
// sources and the folder with the archiver, and unpacking a packed data
// file.
#include "app/Main.h"

#include "app/MainTranslate.h"
#include "app/MenuItem.h"
#include "app/ProgressCheck.h"
#include "app/ProjectArchive.h"
#include "app/ProjectForTranslator.h"
#include "app/ProjectUnpacker.h"
#include "app/fmChooseDirUnZip.h"
#include "app/fmStat.h"
#include "platform/Archiver.h"
#include "platform/BusyGuard.h"
#include "platform/Ui.h"
#include "platform/WinPath.h"
#include "settings/InitApp.h"
#include "settings/SharedConsts.h"
#include "translator/LogFile.h"

#include <QAction>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>

#include <exception>

namespace {

// Carries out the archive and file commands of the frame on the open project. Menu actions reach
// the TMainForm methods through guarded, while a translation reaches the file check and the source
// packing through the shared hook table that InstallArchiveHooks fills. Both packing methods
// locate the archiver first, then collect the files, run the archiver under a PackingGauge and
// report the outcome once the gauge is gone. Unpacking needs no open project: it asks for a data
// file and a folder and leaves the work to ProjectUnpacker.
QString archiverSetting()
{
  return InitModule ? InitModule->ArchiverFile : QString::fromUtf16(SharedConsts::ArchiverFile);
}

// An empty name counts as missing. Other names go through resolveExisting first, so a file whose
// name differs only in letter case is still found.
bool exists(const QString& path)
{
  return !path.isEmpty() && QFileInfo::exists(WinPath::resolveExisting(path));
}

// The packing gauge: "Архивация проекта" with its second label, shown from
// the first step and hidden, its label emptied, on every way out.
class PackingGauge
{
public:
  // The gauge window is optional: without ProgressCheck each method of this class does nothing and
  // the packing runs all the same.
  explicit PackingGauge(int max) : m_max(max)
  {
    if (!ProgressCheck)
      return;
    // The range, title and label are set before the window is shown, so that it opens with the
    // texts of this run.
    ProgressCheck->SetMax(max);
    ProgressCheck->setWindowTitle(QStringLiteral("Архивация проекта"));
    ProgressCheck->JvLabel1->setText(QStringLiteral("Идет архивация проекта. Это может занять несколько минут."));
    ProgressCheck->JvLabel1->setVisible(true);
    ProgressCheck->ShowProgress();
    ProgressCheck->SetProgress(5);
  }
  // Runs on a normal exit and on an exception alike. Callers keep the gauge in an inner block, so
  // the window is hidden before a result message appears.
  ~PackingGauge()
  {
    if (!ProgressCheck)
      return;
    ProgressCheck->SetProgress(m_max);
    ProgressCheck->JvLabel1->clear();
    ProgressCheck->JvLabel1->setVisible(false);
    ProgressCheck->hide();
  }
  // A copy would hide the window from its own destructor while the packing was still running.
  PackingGauge(const PackingGauge&) = delete;
  PackingGauge& operator=(const PackingGauge&) = delete;

  // One more file in the archive; the gauge stops short of its end.
  void step()
  {
    // The value is held at the maximum: with a range of 35 and a start at 5, thirty steps reach
    // the end and later ones change nothing.
    if (ProgressCheck)
      ProgressCheck->SetProgress(qMin(ProgressCheck->GetProgress() + 1, m_max));
  }

private:
  int m_max;
};

// A command handler never lets an exception out into the event loop.
template <class F> void guarded(TMainForm& main, F&& command)
{
  try {
    command();
  } catch (const std::exception& e) {
    main.AppException(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    // Something thrown that is not a std::exception carries no text to show, so the report gets an
    // empty string.
    main.AppException(QString());
  }
}

}  // namespace

// Call it after CreateActions, which sets three of the four actions used here; N72 is not in that
// table. The frame is the context object, so the connections end with it.
void TMainForm::ConnectArchiveCommands()
{
  connect(N72, &QAction::triggered, this, [this] { guarded(*this, [this] { N72Click(); }); });
  connect(InsertDocFileAction, &QAction::triggered, this,
          [this] { guarded(*this, [this] { InsertDocFileActionExecute(); }); });
  connect(ZipAction, &QAction::triggered, this, [this] { guarded(*this, [this] { ZipActionExecute(); }); });
  connect(UnZipAction, &QAction::triggered, this, [this] { guarded(*this, [this] { UnZipActionExecute(); }); });
}

// Clears just the three hooks that InstallArchiveHooks sets and leaves the rest of the table as it
// is.
void UninstallArchiveHooks()
{
  TranslateHooks& hooks = translateHooks();
  hooks.checkProjectFilesExist = nullptr;
  hooks.packProjectSources = nullptr;
  hooks.appendSourcesArchive = nullptr;
}

void InstallArchiveHooks()
{
  // Bound by reference: a copy would be filled and dropped, and the translation would see no
  // hooks.
  TranslateHooks& hooks = translateHooks();
  // The hooks capture nothing and receive the frame as an argument, so the table never holds a
  // pointer to a frame that may be gone.
  hooks.checkProjectFilesExist = [](TMainForm& main) { return main.CheckProjectFilesExist(); };
  hooks.packProjectSources = [](TMainForm& main, const QString& base, bool showMessage) {
    return main.PackProjectSources(base, showMessage);
  };
  hooks.appendSourcesArchive = [](TMainForm& main, const QString& archive) {
    if (!main.Project || !main.LogFile)
      return;
    // The adapter lives only until the hook returns, so the pointer passed below is valid just for
    // that call.
    ProjectForTranslator project(*main.Project);
    main.LogFile->AppendSourcesArchive(&project, archive);
  };
}

void TMainForm::N72Click()
{
  if (!Project || !fmStat)
    return;
  // Set on every call, before the form opens, because another project may have been opened since
  // the last time.
  fmStat->Project = Project;
  fmStat->ShowModal();
}

void TMainForm::InsertDocFileActionExecute()
{
  if (!Project)
    return;
  const QStringList files =
      Ui::openFileNames(this, QStringLiteral("Добавить файлы в проект"), Project->GetProjectDir(),
                        QStringLiteral("Файлы документации|*.doc;*.docx|Файлы Orlensig|*.prj;*.st|Все файлы (*.*)|*.*"));
  for (const QString& file : files) {
    // Each file is judged alone: a folder, a vanished file or a refused entry is skipped and the
    // rest are still added. The scheme commands pass true to AddFile where this one passes false.
    if (QFileInfo(file).isFile() && Project->AcceptFileEntry(file))
      Project->AddFile(file, false);
  }
}

// Stops at the first missing file and names only that one. Without a project it returns false with
// no message.
bool TMainForm::CheckProjectFilesExist()
{
  if (!Project)
    return false;
  QStringList files;
  Project->GetAllFiles(files, true);
  // The project file and the bit table are appended to the list so that they are checked too. An
  // empty name for either fails the check.
  files << Project->FileName << Project->GetBitTableFile();
  for (const QString& file : files) {
    if (!exists(file)) {
      Ui::showMessage(QStringLiteral(" Невозможно найти файл ") + file);
      return false;
    }
  }
  return true;
}

// Returns the archive's path, or an empty string on failure. showMessage silences only the success
// notice; failures other than a missing project are always shown.
QString TMainForm::PackProjectSources(const QString& base, bool showMessage)
{
  if (!Project)
    return QString();
  const QString program = Archiver::locate(archiverSetting());
  if (program.isEmpty()) {
    Ui::showMessage(QStringLiteral("Не найден файл архиватора 7za.exe. Выберите путь к файлу в настройках Велкатора"));
    return QString();
  }
  const BusyGuard busy;
  ProjectArchive::Sources sources = ProjectArchive::CollectSources(*Project);
  // Holds the first failure and stays empty while all goes well. Each later step runs only while
  // it is empty, and it outlives the gauge's block so that it can be reported afterwards.
  QString failure;
  {
    // The range is the count of schemes and linked files plus 20: 12 files give 32, of which 5 are
    // shown at once.
    PackingGauge gauge(sources.schemeAndLinked + 20);
    failure = ProjectArchive::DropRepeatsAndCheckNames(sources.files);
    const QString missing = failure.isEmpty() ? ProjectArchive::FirstMissing(sources.files) : QString();
    if (!missing.isEmpty())
      failure = QStringLiteral(" Невозможно найти файл ") + missing;
    if (failure.isEmpty()) {
      const Archiver archiver(program);
      const Archiver::Outcome outcome = archiver.pack(ProjectArchive::SourcesArchivePath(*Project, base),
                                                      sources.files, Project->GetProjectDir(), [&] { gauge.step(); });
      // Success is judged here by an empty message, not by outcome.ok.
      failure = outcome.message;
    }
  }
  // A failed run names its reason: a success notice after it would send the
  // user off with an old archive, or none.
  if (!failure.isEmpty()) {
    // Clears the pane so that the success text of an earlier run does not stand beside this
    // failure.
    SetStatusText(1, QString());
    Ui::messageDlg(QStringLiteral("Архив проекта не был создан.\n") + failure, Ui::MsgType::Warning, Ui::Yes);
    return QString();
  }
  SetStatusText(1, QStringLiteral("Архив проекта был успешно создан."));
  if (showMessage)
    Ui::showMessage(QStringLiteral("Архив проекта был успешно создан."));
  return ProjectArchive::SourcesArchivePath(*Project, base);
}

// The result can be dropped because PackProjectFolder has already told the user how it ended.
void TMainForm::ZipActionExecute()
{
  (void)PackProjectFolder();
}

bool TMainForm::PackProjectFolder()
{
  if (!Project)
    return false;
  const QString program = Archiver::locate(archiverSetting());
  if (program.isEmpty()) {
    Ui::showMessage(
        QStringLiteral("Не найден файл архиватора 7za.exe. Выберите путь к файлу в настройках (вкладка \"Файлы\")"));
    return false;
  }
  const BusyGuard busy;
  const QString archive = ProjectArchive::FolderArchivePath(*Project);
  Archiver::Outcome outcome;
  {
    // The range is fixed, since the folder is collected only afterwards; a larger folder simply
    // leaves the gauge at its end.
    PackingGauge gauge(35);
    const ProjectArchive::FolderEntries folder =
        ProjectArchive::CollectFolder(WinPath::toLocal(Project->GetProjectDir()));
    // The entries go with the working directory that CollectFolder returned alongside them, where
    // PackProjectSources passes the project folder.
    outcome = Archiver(program).pack(archive, folder.entries, folder.workingDir, [&] { gauge.step(); });
  }
  // The archiver's own word is not enough: the archive must also be on disk before success is
  // reported.
  if (outcome.ok && QFileInfo::exists(archive)) {
    Ui::showMessage(QStringLiteral("Папка с проектом была упакована в файл ") + ProjectArchive::FolderArchiveName(*Project));
    return true;
  }
  Ui::showMessage(QStringLiteral("Не удалось запаковать папку c проектом") + QStringLiteral("\n") + outcome.message);
  return false;
}

void TMainForm::UnZipActionExecute()
{
  const QString program = Archiver::locate(archiverSetting());
  if (program.isEmpty()) {
    Ui::showMessage(QStringLiteral("Не найден файл архиватора 7za.exe. \n Выберите путь к файлу в меню \"Конфигурация\" -> Настройки -> вкладка \"Файлы\""));
    return;
  }
  const QString packed = Ui::openFileName(this, QStringLiteral("Открыть файл данных для распаковки проекта"), QString(),
                                          QStringLiteral("Файлы данных|qvcaarc.dat"));
  if (packed.isEmpty() || !QFileInfo(packed).isFile())
    return;
  // A cancelled dialog ends the command quietly, whereas an unusable folder is explained below.
  if (!fmChooseDirUnZip || Ui::execDialog(*fmChooseDirUnZip) != QDialog::Accepted)
    return;
  const QString folder = fmChooseDirUnZip->GetDirectory();
  // A folder mistyped would otherwise end the command without a word, and
  // the user would look for the project where nothing was unpacked.
  if (folder.isEmpty()) {
    Ui::showMessage(QStringLiteral("Не указана папка для распаковки проекта.\nПроект не распакован."));
    return;
  }
  if (!QFileInfo(folder).isDir()) {
    Ui::showMessage(QStringLiteral("Папка ") + folder + QStringLiteral(" не найдена.\nПроект не распакован."));
    return;
  }

  const BusyGuard busy;
  const Archiver archiver(program);
  ProjectUnpacker unpacker(archiver);
  // Receives the names that already exist in the folder and returns whether to replace them. Any
  // answer but Yes counts as a refusal.
  const ProjectUnpacker::Result result = unpacker.Unpack(packed, folder, [](const QStringList& replaced) {
    // At most ten names are listed: with 14 the first ten appear, followed by the total of 14;
    // with exactly ten no total is added.
    const int shown = qMin(int(replaced.size()), 10);
    QString text = QStringLiteral("В выбранной папке уже есть файлы с такими именами:\n") +
                   replaced.mid(0, shown).join(u'\n');
    if (replaced.size() > shown)
      text += QStringLiteral("\n... (всего %1)").arg(replaced.size());
    text += QStringLiteral("\nЗаменить их файлами из архива?");
    return Ui::messageDlg(text, Ui::MsgType::Confirmation, Ui::Yes | Ui::No) == Ui::mrYes;
  });
  switch (result) {
  case ProjectUnpacker::Result::Unpacked: Ui::showMessage(QStringLiteral("Архив был успешно распакован.")); break;
  case ProjectUnpacker::Result::NotPacked: Ui::showMessage(QStringLiteral("Этот файл не может быть распакован")); break;
  case ProjectUnpacker::Result::NoTemporary:
    Ui::showMessage(QStringLiteral("Невозможно найти файл для распаковки") + QStringLiteral("\n") + unpacker.message());
    break;
  // Nothing to report: the user has just refused the replacement.
  case ProjectUnpacker::Result::Declined: break;
  case ProjectUnpacker::Result::Failed:
    Ui::showMessage(QStringLiteral("Архив не был распакован из qvcadat.zip") + QStringLiteral("\n") + unpacker.message());
    break;
  }
}
