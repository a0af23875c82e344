// The project commands of the frame (new, open, recent, save, close,
// properties) and the project manager with its two lists.
#include "app/Main.h"

#include "fsm/FSMChild.h"

#include "app/MenuItem.h"
#include "app/Project.h"
#include "app/ProjectDlg.h"
#include "app/ProjectProgressForm.h"
#include "app/RecentFileList.h"
#include "platform/Ui.h"
#include "platform/WinPath.h"
#include "scheme/ChildWin.h"

#include <QAction>
#include <QBrush>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

namespace {

const QString kFormKey = QStringLiteral("MainForm");
constexpr int kRecentCapacity = 11;

// Any result other than Yes counts as a refusal, so callers can treat false as "change nothing".
bool ask(const QString& text)
{
  return Ui::messageDlg(text, Ui::MsgType::Information, Ui::Yes | Ui::No) == Ui::mrYes;
}

// Shows the project save's gauge and closes it again on every path.
class SaveProgress
{
public:
  // maximum is the number of units of work, one for each step() expected. Without
  // ProjectProgressForm the constructor, step() and the destructor do nothing, and the save runs
  // without a gauge.
  explicit SaveProgress(int maximum)
  {
    if (!ProjectProgressForm)
      return;
    ProjectProgressForm->setWindowTitle(QStringLiteral("Сохранение проекта"));
    ProjectProgressForm->CGauge1->setMaximum(maximum);
    ProjectProgressForm->CGauge1->setValue(0);
    ProjectProgressForm->ShowProgress();
  }
  ~SaveProgress()
  {
    if (!ProjectProgressForm)
      return;
    ProjectProgressForm->setWindowTitle(QString());
    ProjectProgressForm->close();
  }
  // Copying is ruled out because each copy would close the shared form in its destructor, the
  // first one while the save is still running.
  SaveProgress(const SaveProgress&) = delete;
  SaveProgress& operator=(const SaveProgress&) = delete;

  void step()
  {
    if (!ProjectProgressForm)
      return;
    ProjectProgressForm->CGauge1->setValue(ProjectProgressForm->CGauge1->value() + 1);
    // The loop in SaveProject does not return to the event loop between windows, so the new value
    // is painted explicitly.
    ProjectProgressForm->PaintNow();
  }
};

}  // namespace

// Needs the menus from CreateMenus as well as the lists, the label and the MDI area, because it
// connects to them directly. It is meant to run once: a second run would double the connections
// and start another timer.
void TMainForm::ConnectProjectCommands()
{
  // -1 marks a free slot in m_flaggedRows; other values are row numbers of FileListBox.
  for (int& row : m_flaggedRows)
    row = -1;
  MRUMan1 = new RecentFileList(MRUMan1Menu, kFormKey, QStringLiteral("MRUMan1"), kRecentCapacity, this);
  connect(MRUMan1, &RecentFileList::Clicked, this, &TMainForm::MRUMan1Click);
  connect(NewProject1, &QAction::triggered, this, &TMainForm::CreateNewProjectQVP);
  connect(NewProgektQVP, &QAction::triggered, this, &TMainForm::CreateNewProjectQVP);
  connect(OpenProjectAction, &QAction::triggered, this, &TMainForm::OpenProjectActionExecute);
  connect(SaveProjectAction, &QAction::triggered, this, &TMainForm::SaveProjectActionExecute);
  connect(CloseProjectAction, &QAction::triggered, this, &TMainForm::CloseProjectActionExecute);
  connect(OptionProjectAction, &QAction::triggered, this, &TMainForm::OptionProjectActionExecute);
  connect(ActivateFileProjectAction, &QAction::triggered, this, &TMainForm::ActivateFileProjectActionExecute);
  connect(DeleteFileAction, &QAction::triggered, this, &TMainForm::DeleteFileActionExecute);
  connect(InsertFileAction, &QAction::triggered, this, &TMainForm::InsertFileActionExecute);
  connect(MoveFileUp, &QAction::triggered, this, &TMainForm::MoveFileUpExecute);
  connect(MoveFileDown, &QAction::triggered, this, &TMainForm::MoveFileDownExecute);
  // Both lists share one handler, which tells them apart by the page that is current in
  // ManagerPages.
  connect(FileListBox, &QTreeWidget::itemDoubleClicked, this, [this] { FileListBoxDblClick(); });
  connect(FileListBox1, &QTreeWidget::itemDoubleClicked, this, [this] { FileListBoxDblClick(); });
  connect(FileListBox, &QTreeWidget::itemSelectionChanged, this, &TMainForm::UpdateActions);
  connect(MdiArea, &QMdiArea::subWindowActivated, this, &TMainForm::UpdateActions);
  ProjNameLabel->installEventFilter(this);
  // The enabling rules follow the frame's state the way idle-time updates
  // would; the commands also run them at once after each change.
  m_updateTimer = new QTimer(this);
  // RefreshCommandStates runs about four times a second, so whatever it calls has to stay cheap.
  m_updateTimer->setInterval(250);
  connect(m_updateTimer, &QTimer::timeout, this, &TMainForm::RefreshCommandStates);
  m_updateTimer->start();
}

// The print commands read this label for their job titles, so a change to its text also changes
// the names of print jobs.
void TMainForm::ShowProjectName()
{
  if (!Project) {
    ProjNameLabel->setText(QStringLiteral("No Project"));
    return;
  }
  ProjNameLabel->setText(Project->Name + (ProjectDlg ? ProjectDlg->DeviceQV_GetText(-1) : QString()));
}

// The dialog comes before CloseProject, so cancelling it leaves the open project untouched. If a
// window then refuses to close, the new project is not created either.
void TMainForm::CreateNewProjectQVP()
{
  if (!ProjectDlg)
    return;
  ProjectDlg->Mode = TProjectDlg::ModeNew;
  // OptionProjectActionExecute leaves its project in this field; a new project must not start out
  // tied to it.
  ProjectDlg->Project = nullptr;
  if (ProjectDlg->Execute() != QDialog::Accepted || !CloseProject())
    return;
  EnableProjectUi(true);
  Project = new TProject(this);
  ProjectDlg->ApplyToProject(Project);
  // Bare names of the new project's files are taken in its folder, as after a load.
  if (QFileInfo(WinPath::toLocal(Project->GetProjectDir())).isDir())
    QDir::setCurrent(WinPath::toLocal(Project->GetProjectDir()));
  ShowProjectName();
  FindSignalListView->clear();
  (void)Project->Save();
  Project->Refresh();
  UpdateActions();
}

void TMainForm::OpenProjectActionExecute()
{
  if (ProjectDlg)
    ProjectDlg->Mode = TProjectDlg::ModeOpen;
  const QString path = Ui::openFileName(this, QStringLiteral("Загрузить проект"), QString(),
                                        QStringLiteral("Файлы проектов|*.prj;*.qvp|Все файлы|*.*"));
  if (path.isEmpty())
    return;
  (void)OpenProjectFile(path, true);
}

// Returns true only when the new project is loaded. A file that passes the check but fails in Load
// leaves the frame with no project, since the old one is closed by then. remember decides whether
// the path goes into the recent list here.
bool TMainForm::OpenProjectFile(const QString& path, bool remember)
{
  // A damaged or foreign file never costs the user the project that is open.
  if (!TProject::CheckProjectFile(path) || !CloseProject())
    return false;
  EnableProjectUi(true);
  // The unique_ptr owns the project until Load succeeds; Project points to the same object in the
  // meantime.
  auto project = std::make_unique<TProject>(this);
  project->SetFileName(path);
  Project = project.get();  // the project's own refresh fills the manager while it loads
  if (!project->Load()) {
    // Cleared before the object is destroyed, so that nothing reaches it through the field.
    // CloseProject then finds no project to save and merely resets the lists, the label and the
    // command states.
    Project = nullptr;
    project.reset();
    (void)CloseProject();  // no window is open by now
    return false;
  }
  // From here the raw field Project is the owner, until CloseProject takes it into a unique_ptr
  // again.
  project.release();
  HandProjectToDebugger();
  ShowProjectName();
  FindSignalListView->clear();
  if (remember)
    MRUMan1->Add(Project->FileName);
  UpdateActions();
  return true;
}

// A file that exists but cannot be opened stays in the list without a question; removal is offered
// only when the file is gone.
void TMainForm::MRUMan1Click(const QString& path)
{
  if (QFileInfo(WinPath::toLocal(path)).isFile()) {
    // Passes false because the path is added on the next line, spelled as the list holds it, and
    // only after a successful open.
    if (OpenProjectFile(path, false))
      MRUMan1->Add(path);
    return;
  }
  if (ask(QStringLiteral("Файл не найден. Удалить проект из списка?")))
    MRUMan1->Remove(path);
}

void TMainForm::SaveProjectActionExecute()
{
  SaveProject();
}

void TMainForm::SaveProject()
{
  if (!Project)
    return;
  // The working directory belongs to the whole process; it is set before the windows are saved so
  // that bare file names resolve in the project's folder.
  QDir::setCurrent(WinPath::toLocal(Project->GetProjectDir()));
  const QList<QMdiSubWindow*> windows = MdiArea->subWindowList();
  // The extra unit stands for the project file. With three windows the maximum is 4, and the gauge
  // is at 3 while Project->Save runs.
  SaveProgress progress(int(windows.size()) + 1);
  for (QMdiSubWindow* window : windows) {
    SaveSchemeWindow(window);
    progress.step();
  }
  (void)Project->Save();
}

void TMainForm::CloseProjectActionExecute()
{
  // Without a project there is no question, but CloseProject still runs and closes windows that
  // are open on their own.
  if ((Project && !ask(QStringLiteral("Закрыть проект?"))) || !CloseProject())
    return;
  menuQVS->menuAction()->setEnabled(false);
}

// Returns true once no window and no project is left, also when there was no project to begin
// with. False means a window refused to close, and the project stays open.
bool TMainForm::CloseProject()
{
  if (Project) {
    // A project without a file name is saved together with its windows. Otherwise just the project
    // is saved here, and the windows deal with their own changes as they close.
    if (Project->FileName.isEmpty())
      SaveProject();
    else
      (void)Project->Save();
  }
  // The windows go before the project: a window whose user cancels keeps
  // the project open with it, and the project stays to save into.
  if (!CloseAllWindows()) {
    // Windows closed before the refusal stay closed, so the command states have to be worked out
    // again.
    UpdateActions();
    return false;
  }
  if (Project) {
    // Freeing the project empties the master drivers table: the next
    // project never starts with this one's records.
    std::unique_ptr<TProject> closing(Project);
    // Cleared while closing still holds the object, so code that runs during its destruction
    // already sees no project.
    Project = nullptr;
  }
  ShowProjectName();
  FileListBox->clear();
  FileListBox1->clear();
  FindSignalListView->clear();
  // The flags are row numbers of the list just cleared and would otherwise mark rows of the next
  // project.
  for (int& row : m_flaggedRows)
    row = -1;
  EnableProjectUi(false);
  UpdateActions();
  return true;
}

// Stops at the first window that refuses. subWindowList returns a copy, so closing windows does
// not disturb the loop.
bool TMainForm::CloseAllWindows()
{
  for (QMdiSubWindow* window : MdiArea->subWindowList(QMdiArea::CreationOrder)) {
    if (!window->close())
      return false;
  }
  return true;
}

void TMainForm::OptionProjectActionExecute()
{
  if (!Project || !ProjectDlg)
    return;
  ProjectDlg->Project = Project;
  ProjectDlg->Mode = TProjectDlg::ModeProperties;
  if (ProjectDlg->Execute() == QDialog::Accepted)
    ShowProjectName();
  // Refresh and the hand-over to the debugger also follow a cancelled dialog; only the label
  // depends on acceptance.
  Project->Refresh();
  HandProjectToDebugger();
}

// The project manager ----------------------------------------------------------

void TMainForm::FillProjectFileList(TProject* project)
{
  // Works on the project passed in, and leaves the lists as they are when it is null.
  if (!project)
    return;
  for (int& row : m_flaggedRows)
    row = -1;
  FileListBox->clear();
  const QString projectDir = project->GetProjectDir();
  QString missing;
  // Adds the name to the message and puts the row into the first free slot. When no slot is left
  // the name is still reported, but the row is not coloured.
  auto flag = [&](int row, const QString& name) {
    missing += u' ' + name;
    for (int& entry : m_flaggedRows) {
      if (entry == -1) {
        entry = row;
        break;
      }
    }
  };
  int row = 0;
  // Rows are added in the order of Files, one for each entry. The open, delete and move commands
  // rely on this, because they use the row number as an index into Project->Files.
  for (const QString& entry : project->Files) {
    // The second argument is true for entries of Files and false for those of DopFiles, as in
    // RemoveFile.
    const QString full = project->GetFullPath(entry, true);
    const QString name = WinPath::fileName(full);
    if (WinPath::folderOf(full) != projectDir)
      flag(row, name);
    if (!QFileInfo(WinPath::resolveExisting(full)).isFile())
      flag(row, name);
    // Giving the list as parent appends the item and makes the list its owner.
    auto* item = new QTreeWidgetItem(FileListBox, {name, WinPath::folderOf(full)});
    item->setToolTip(0, full);
    ++row;
  }
  FileListBox1->clear();
  for (const QString& entry : project->DopFiles) {
    const QString full = project->GetFullPath(entry, false);
    new QTreeWidgetItem(FileListBox1, {WinPath::fileName(full), WinPath::folderOf(full)});
  }
  const QList<int> flagged = FlaggedRows();
  for (int i = 0; i < FileListBox->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = FileListBox->topLevelItem(i);
    const QBrush ground = flagged.contains(i) ? QBrush(Qt::red) : QBrush();
    item->setBackground(0, ground);
    item->setBackground(1, ground);
  }
  // Each name brings its own leading space: for files a and b, missing holds " a b" and the
  // tooltip begins "Файл a b".
  if (!missing.isEmpty()) {
    FileListBox->setToolTip(QStringLiteral("Файл") + missing + QStringLiteral(" отсутствует в папке проекта!"));
    SetStatusText(1, QStringLiteral("Файл ") + missing + QStringLiteral(" отсутствует в папке проекта!"));
  } else {
    FileListBox->setToolTip(QStringLiteral("Список схем."));
    SetStatusText(1, QString());
  }
  UpdateActions();
}

QList<int> TMainForm::FlaggedRows() const
{
  QList<int> rows;
  for (int row : m_flaggedRows) {
    if (row != -1)
      rows << row;
  }
  return rows;
}

// Gives -1 when nothing or more than one row is selected, so the commands built on it act on a
// single file.
int TMainForm::SelectedFileRow() const
{
  const QList<QTreeWidgetItem*> selected = FileListBox->selectedItems();
  if (selected.size() != 1)
    return -1;
  return FileListBox->indexOfTopLevelItem(selected.first());
}

void TMainForm::ActivateFileProjectActionExecute()
{
  const int row = SelectedFileRow();
  if (!Project || row < 0 || row >= Project->Files.size())
    return;
  const QString full = Project->GetFullPath(Project->Files[row], true);
  // A scheme that already has a window is brought up instead of being opened a second time.
  if (!ActivateChildByFileName(full))
    CreateMDIChild(full);
}

void TMainForm::FileListBoxDblClick()
{
  // Opening applies to the scheme list alone; a double click on the other list, or without a
  // single selected scheme, refreshes the project instead.
  if (SelectedFileRow() >= 0 && ManagerPages->currentWidget() == FileListBox)
    ActivateFileProjectActionExecute();
  else if (Project)
    Project->Refresh();
}

void TMainForm::DeleteFileActionExecute()
{
  if (!Project)
    return;
  // The visible page decides which list the command works on, whatever is still selected on the
  // other one.
  if (ManagerPages->currentWidget() == FileListBox1) {
    const QList<QTreeWidgetItem*> selected = FileListBox1->selectedItems();
    if (!selected.isEmpty())
      Project->RemoveFile(FileListBox1->indexOfTopLevelItem(selected.first()), false);
    return;
  }
  const int row = SelectedFileRow();
  if (row < 0 || row >= Project->Files.size())
    return;
  // The open window closes as its own close button closes it: with the
  // question about unsaved changes. Closing it silently would drop the
  // drawing and its autosave copy; when it stays open the entry stays too.
  const QString full = Project->GetFullPath(Project->Files[row], true);
  if (QMdiSubWindow* window = SchemeWindowOf(full)) {
    BringToFront(window);
    if (!window->close())
      return;
  }
  Project->RemoveFile(row, true);
}

void TMainForm::InsertFileActionExecute()
{
  if (!Project)
    return;
  const QString path = Ui::openFileName(this, QStringLiteral("Открытие схемы"), Project->GetProjectDir(),
                                        SchemeOpenFilter());
  if (!path.isEmpty() && Project->AcceptFileEntry(path))
    Project->AddFile(path, true);
}

void TMainForm::MoveFileUpExecute()
{
  MoveSelectedFile(-1);
}

void TMainForm::MoveFileDownExecute()
{
  MoveSelectedFile(+1);
}

// step is -1 or +1. The existing item is moved instead of refilling the list, so its colour and
// tooltip go with it.
void TMainForm::MoveSelectedFile(int step)
{
  const int row = SelectedFileRow();
  const int target = row + step;
  if (!Project || row < 0 || target < 0 || target >= FileListBox->topLevelItemCount() ||
      target >= Project->Files.size())
    return;
  if (step < 0)
    Project->MoveFileUp(row);
  else
    Project->MoveFileDown(row);
  Project->Modified = true;
  // Holds back painting between removal and insertion. It must be switched on again below, so no
  // return may be added in between.
  FileListBox->setUpdatesEnabled(false);
  QTreeWidgetItem* item = FileListBox->takeTopLevelItem(row);
  // target also fits after the removal. Moving row 1 down to 2: once it is taken out, the old row
  // 2 is row 1, and inserting at 2 puts the item behind it.
  FileListBox->insertTopLevelItem(target, item);
  // Taking the item out loses its selection; selecting it again lets a repeated command move the
  // same file further.
  FileListBox->clearSelection();
  FileListBox->setCurrentItem(item);
  item->setSelected(true);
  // A red row moves with its file.
  for (int& flagged : m_flaggedRows) {
    // The two neighbours swap numbers: when row 2 moves to 1, a flag 2 becomes 1 and a flag 1
    // becomes 2. Without the else the second test would turn the first change back.
    if (flagged == row)
      flagged = target;
    else if (flagged == target)
      flagged = row;
  }
  FileListBox->setUpdatesEnabled(true);
  UpdateActions();
}

// The enabling rules ----------------------------------------------------------

void TMainForm::RefreshCommandStates()
{
  // The frame's edit commands mirror the window's own, so the window's
  // rules run first.
  if (TMDIChild* child = ActiveChild())
    child->UpdateEditActions();
  else if (TFSMChild* fsm = ActiveFsmChild())
    fsm->UpdateActionStates();
  UpdateActions();
}

// Works the states out afresh from Project and the list at each call, so it can be run after any
// change and from the timer alike.
void TMainForm::UpdateActions()
{
  const bool project = Project != nullptr;
  // DeleteFileAction needs only a project here; DeleteFileActionExecute checks the selection
  // itself, for whichever list is shown.
  for (QAction* action : {CloseProjectAction, InsertFileAction, DeleteFileAction, ExportAction, SaveProjectAction,
                          OptionProjectAction, ShowErrorAction, InsertDocFileAction, ZipAction, CheckProgektDir,
                          ExportSchemeAction})
    action->setEnabled(project);
  const int rows = FileListBox->topLevelItemCount();
  const int row = SelectedFileRow();
  ActivateFileProjectAction->setEnabled(rows > 0 && row >= 0);
  MoveFileUp->setEnabled(row > 0);
  // The test for row >= 0 is needed because -1, no single selection, is also less than rows - 1.
  // With three rows, row 0 can only go down, row 1 both ways and row 2 only up.
  MoveFileDown->setEnabled(row >= 0 && row < rows - 1);
  UpdateWindowActions();
}
