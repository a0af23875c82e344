// The scheme file commands of the frame, its editor windows and the actions
// it forwards to the active one.
#include "app/Main.h"

#include "app/AppSeams.h"
#include "app/FileKinds.h"
#include "app/MenuItem.h"
#include "app/NewNameFile.h"
#include "app/Project.h"
#include "fsm/FSMChild.h"
#include "fsm/fsmScheme.h"
#include "platform/Ui.h"
#include "platform/WinPath.h"
#include "scheme/ChildWin.h"
#include "scheme/Scheme.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QTreeWidget>
#include <QToolButton>

#include <algorithm>

namespace {

const QString kSaveFilter = QStringLiteral(
    "Файл схемы (новый формат *.qvs)|*.qvs|Файл схемы (старый формат *.sch)|*.sch|Файл символа (*.qvy)|*.qvy|Все "
    "файлы (*.*)|*.*|Файл конечного автомата(*.fsm)|*.fsm");

template <class Child> Child* windowOf(QMdiSubWindow* window)
{
  return window ? qobject_cast<Child*>(window->widget()) : nullptr;
}

TMDIChild* childOf(QMdiSubWindow* window)
{
  return windowOf<TMDIChild>(window);
}

TFSMChild* fsmOf(QMdiSubWindow* window)
{
  return windowOf<TFSMChild>(window);
}

// The editor windows of one kind, oldest first.
template <class Child> QList<Child*> windowsIn(QMdiArea* area)
{
  QList<Child*> children;
  for (QMdiSubWindow* window : area->subWindowList(QMdiArea::CreationOrder))
    if (Child* child = windowOf<Child>(window))
      children << child;
  return children;
}

// The state-machine filter of the save dialog and of the open dialog,
// counted from 1.
constexpr int kFilterFsm = 5;

// The chosen name cut at its last dot (one inside the file name, before its
// last character); empty when no file name is left.
QString withoutExtension(const QString& chosen)
{
  QString cut = chosen;
  const qsizetype dot = chosen.lastIndexOf(u'.');
  const qsizetype folder = std::max(chosen.lastIndexOf(u'/'), chosen.lastIndexOf(u'\\'));
  if (dot > folder && dot < chosen.size() - 1)
    cut.truncate(dot);
  return WinPath::fileName(cut).isEmpty() ? QString() : cut;
}

// The chosen name with ".fsm" in place of its extension; empty without a
// file name.
QString fsmTarget(const QString& chosen)
{
  const QString cut = withoutExtension(chosen);
  return cut.isEmpty() ? QString() : cut + QStringLiteral(".fsm");
}

// The save dialog's filters for a scheme window, counted from 1.
enum SaveFilter { kFilterScheme = 1, kFilterOldScheme = 2, kFilterSymbol = 3 };

// What a scheme window writes: the file name and whether it is a symbol.
struct SaveTarget {
  QString name;
  bool symbol = false;
};

// The filter a document's own name is saved under by default, so that
// confirming the dialog keeps the name as it is.
int filterOf(const QString& name)
{
  if (name.endsWith(QLatin1String(".sch"), Qt::CaseInsensitive))
    return kFilterOldScheme;
  if (name.endsWith(QLatin1String(".qvy"), Qt::CaseInsensitive))
    return kFilterSymbol;
  return kFilterScheme;
}

// The chosen name with the extension of the chosen filter in place of its
// own.
SaveTarget saveTarget(const QString& chosen, int filter)
{
  const QString cut = withoutExtension(chosen);
  if (cut.isEmpty())
    return {};
  switch (filter) {
  case kFilterScheme: return {cut + QStringLiteral(".qvs"), false};
  case kFilterOldScheme: return {cut + QStringLiteral(".sch"), false};
  case kFilterSymbol: return {cut + QStringLiteral(".qvy"), true};
  default: break;
  }
  // Under "all files" a typed scheme extension stays and the kind follows
  // the name; any other name becomes a scheme file, ".qvs" in place of its
  // extension: the project lists what is saved here, and its manager opens
  // only scheme files.
  if (FileKinds::isScheme(chosen) && !chosen.endsWith(QLatin1String(".qvt"), Qt::CaseInsensitive))
    return {chosen, chosen.endsWith(QLatin1String(".qvy"), Qt::CaseInsensitive)};
  return {cut + QStringLiteral(".qvs"), false};
}

}  // namespace

QString TMainForm::SchemeOpenFilter()
{
  return QStringLiteral("Файлы схем|*.qvs;*.sch|Файлы символов|*.qvy|Автосохранённые копии|*.qvt|Все файлы "
                        "(*.*)|*.*|Файлы машины состояний (*.fsm)|*.fsm");
}

TMDIChild* TMainForm::ActiveChild() const
{
  return childOf(MdiArea->currentSubWindow());
}

QList<TMDIChild*> TMainForm::Children() const
{
  return windowsIn<TMDIChild>(MdiArea);
}

QMdiSubWindow* TMainForm::AddChildWindow(QWidget* child, QSize size)
{
  QMdiSubWindow* window = MdiArea->addSubWindow(child);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(child->windowTitle());
  window->resize(size);
  window->show();
  MdiArea->setActiveSubWindow(window);
  return window;
}

TMDIChild* TMainForm::CreateMDIChild(const QString& path)
{
  if (!Project) {
    Ui::showMessage(QStringLiteral("Нельзя открывать файл без открытого проекта !!! "));
    return nullptr;
  }
  if (!FileKinds::isScheme(path)) {
    Ui::showMessage(QStringLiteral("Не мой файл схемы!!! "));
    return nullptr;
  }
  auto* child = new TMDIChild();
  child->Scheme->SetFileName(path);
  // A damaged file is refused by the loader (with its message); no window
  // opens on it, so nothing can save an empty drawing over it.
  if (child->Scheme->LoadFromFile() == TScheme::LoadResult::Refused) {
    delete child;
    return nullptr;
  }
  AddChildWindow(child, QSize(700, 480));
  UpdateActions();
  return child;
}

TFSMChild* TMainForm::ActiveFsmChild() const
{
  return fsmOf(MdiArea->currentSubWindow());
}

QList<TFSMChild*> TMainForm::FsmChildren() const
{
  return windowsIn<TFSMChild>(MdiArea);
}

TFSMChild* TMainForm::OpenFsmChild(const QString& given)
{
  // The window is for the file the name reads, found without regard to
  // letter case as every reading finds it: it carries that file's name, so
  // that its save writes that file, and any name that reads the file brings
  // the window forward. Two windows on one file would overwrite each other's
  // work.
  const auto fileRead = [](const QString& name) {
    return QFileInfo(WinPath::resolveExisting(name)).absoluteFilePath();
  };
  const QString path = WinPath::nameOfFileRead(given);
  const QString wanted = fileRead(path);
  for (QMdiSubWindow* window : MdiArea->subWindowList(QMdiArea::CreationOrder)) {
    TFSMChild* open = fsmOf(window);
    if (open && fileRead(open->Scheme->GetFileName()) == wanted) {
      BringToFront(window);
      return open;
    }
  }
  auto* child = new TFSMChild();
  child->Scheme->SetFileName(path);
  // A damaged file is refused by the loader (with its message); no window
  // opens on it, so nothing can save an empty drawing over it.
  if (child->Scheme->LoadFromFile() == TFSMScheme::LoadResult::Refused) {
    delete child;
    if (!ActiveFsmChild())
      ShowSchemeCommands(true);
    return nullptr;
  }
  AddChildWindow(child, QSize(760, 520));
  child->FormActivate();
  UpdateActions();
  return child;
}

bool TMainForm::SaveFsmChild(TFSMChild& child, bool askName)
{
  TFSMScheme& doc = *child.Scheme;
  const QString oldName = doc.GetFileName();
  QString name = oldName;
  // A machine's name as opening tells one, in any letter case.
  if (askName || oldName.isEmpty() || !FileKinds::isFsm(oldName)) {
    const Ui::FileChoice chosen =
        Ui::saveFile(this, QStringLiteral("Сохранить схему"), oldName, kSaveFilter, kFilterFsm,
                     [](const QString& path, int) { return fsmTarget(path); });
    if (chosen.path.isEmpty())
      return false;
    name = fsmTarget(chosen.path);
    if (name.isEmpty())
      return false;
  }
  doc.SetFileName(name);
  const bool saved = doc.SaveToFile();
  // A failed save keeps the old name: the next save still goes there.
  if (!saved && name != oldName)
    doc.SetFileName(oldName);
  if (Project)
    Project->Refresh();
  return saved;
}

void TMainForm::CheckFsmPinCounts(const QString&, const QStringList& inputs, const QStringList& outputs)
{
  TFSMChild* child = ActiveFsmChild();
  if (!child)
    return;
  if (inputs.size() != child->Scheme->GetInputCount())
    Ui::showMessage(QStringLiteral("Несовпадение количества входных сигналов в схеме и элементе!"));
  else if (outputs.size() != child->Scheme->GetOutputCount())
    Ui::showMessage(QStringLiteral("Несовпадение количества выходных сигналов в схеме и элементе!"));
}

bool TMainForm::ActivateChildByFileName(const QString& name)
{
  QMdiSubWindow* window = SchemeWindowOf(name);
  if (!window)
    return false;
  BringToFront(window);
  return true;
}

void TMainForm::BringToFront(QMdiSubWindow* window)
{
  // A maximised window stays maximised; only a minimised one is restored,
  // so that it can be seen.
  if (window->isMinimized())
    window->showNormal();
  MdiArea->setActiveSubWindow(window);
}

TScheme* TMainForm::OpenSchemeDocument(const QString& name) const
{
  for (TMDIChild* child : Children()) {
    if (child->Scheme->GetShortName() == name || child->Scheme->GetFileName() == name)
      return child->Scheme;
  }
  return nullptr;
}

QList<TScheme*> TMainForm::SchemeWindowDocuments() const
{
  QList<TScheme*> docs;
  for (TMDIChild* child : Children())
    docs << child->Scheme;
  return docs;
}

TScheme* TMainForm::ActiveSchemeDocument() const
{
  TMDIChild* child = ActiveChild();
  return child ? child->Scheme : nullptr;
}

void TMainForm::CenterActiveSelection()
{
  if (TMDIChild* child = ActiveChild())
    child->CenterSelectedActionExecute();
}

void TMainForm::SaveSchemeWindow(QMdiSubWindow* window)
{
  if (TMDIChild* child = childOf(window))
    (void)child->Scheme->SaveToFile();
}

QMdiSubWindow* TMainForm::SchemeWindowOf(const QString& path) const
{
  for (QMdiSubWindow* window : MdiArea->subWindowList(QMdiArea::CreationOrder)) {
    TMDIChild* child = childOf(window);
    if (child && (child->Scheme->GetShortName() == path || child->Scheme->GetFileName() == path))
      return window;
  }
  return nullptr;
}

// File commands -------------------------------------------------------------

void TMainForm::CrieteAddNewQVSfile()
{
  if (!Project || !NewNameFile)
    return;
  NewNameFile->DirName->setText(Project->GetProjectDir());
  NewNameFile->FileName->clear();
  if (Ui::execDialog(*NewNameFile) != QDialog::Accepted)
    return;
  const QString name = NewNameFile->FileName->text().trimmed();
  if (name.isEmpty()) {
    Ui::showMessage(QStringLiteral("Введите имя нового файла!"));
    return;
  }
  const QString path = Project->GetProjectDir() + name + QStringLiteral(".qvs");
  if (!Project->AcceptFileEntry(path))
    return;
  if (Project->ContainsFile(path)) {
    Ui::showMessage(QStringLiteral("Файл с таким именем уже есть в проекте!"));
    return;
  }
  TMDIChild* child = CreateMDIChild(path);
  if (!child || !child->Scheme->SaveToFile())
    return;
  Project->AddFile(path, true);
  (void)Project->Save();
}

void TMainForm::FileOpen1Execute()
{
  const QString dir = ProjectOrCurrentDir(Project);
  // A new state machine starts from here: a name that is not there opens an
  // empty machine, which its first save writes. Schemes have their own
  // command for a new file.
  const QString path = Ui::openOrNewFile(this, QStringLiteral("Открытие схемы"), dir, SchemeOpenFilter(), 1,
                                         [](const QString& typed, int filter) {
                                           return FileKinds::newFsmName(typed, filter == kFilterFsm);
                                         })
                           .path;
  if (path.isEmpty())
    return;
  if (FileKinds::isFsm(path)) {
    if (frameHooks().openFsm)
      frameHooks().openFsm(*this, path);
    else
      Ui::showMessage(QStringLiteral("Файлы этого вида эта сборка программы открывать не умеет:\n") + path);
  } else if (FileKinds::isScheme(path)) {
    CreateMDIChild(path);
  } else {
    Ui::showMessage(QStringLiteral("Не мой файл схемы при открытии для просмотра!!! "));
  }
}

void TMainForm::AddFileShemExecute()
{
  const QString dir = ProjectOrCurrentDir(Project);
  const QString source = Ui::openFileName(this, QStringLiteral("Открытие схемы"), dir, SchemeOpenFilter());
  if (source.isEmpty())
    return;
  AddSchemeToProject(source);
  if (Project)
    Project->Refresh();
}

void TMainForm::AddSchemeToProject(const QString& source)
{
  if (!QFileInfo(source).isFile()) {
    Ui::showMessage(QStringLiteral("Файл ") + source + QStringLiteral(" не найден"));
    return;
  }
  if (!Project) {
    Ui::showMessage(QStringLiteral("Нельзя добавить файл без открытого проекта !!! "));
    return;
  }
  if (!FileKinds::isScheme(source)) {
    Ui::showMessage(QStringLiteral("Не верное расширение файла при добавлении!!! "));
    return;
  }
  if (Project->ContainsFile(source)) {
    Ui::showMessage(QStringLiteral("Файл с таким именем уже есть в проекте!"));
    return;
  }
  const QString name = WinPath::fileName(source);
  const QString target = Project->GetProjectDir() + name;
  if (!Project->AcceptFileEntry(target))
    return;
  const bool sameFolder = QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath();
  if (QFileInfo::exists(target) && !sameFolder) {
    if (Ui::messageDlg(QStringLiteral("Файл ") + name + QStringLiteral(" существует в папке проекта!\n Заменить?"),
                       Ui::MsgType::Information, Ui::Yes | Ui::No) != Ui::mrYes)
      return;
    // The copy goes to a temporary name first: a failed copy leaves the old file.
    const QString temporary = target + QStringLiteral(".new");
    QFile::remove(temporary);
    if (!QFile::copy(source, temporary) || !QFile::remove(target) || !QFile::rename(temporary, target)) {
      QFile::remove(temporary);
      Ui::showMessage(QStringLiteral("Ошибка при замене файла ") + name + QStringLiteral(" !"));
      return;
    }
  } else if (!QFileInfo::exists(target) && !QFile::copy(source, target)) {
    Ui::showMessage(QStringLiteral("Ошибка при копировании файла ") + name + QStringLiteral(" !"));
    return;
  }
  TMDIChild* child = CreateMDIChild(target);
  if (!child || !child->Scheme->SaveToFile())
    return;
  Project->AddFile(target, true);
  (void)Project->Save();
}

bool TMainForm::SaveChild(TMDIChild& child, bool askName)
{
  TScheme& doc = *child.Scheme;
  const QString oldName = doc.GetFileName();
  SaveTarget target{oldName, false};
  if (askName || oldName.isEmpty()) {
    const Ui::FileChoice chosen =
        Ui::saveFile(this, QStringLiteral("Сохранить схему"), oldName, kSaveFilter, filterOf(oldName),
                     [](const QString& path, int filter) { return saveTarget(path, filter).name; });
    if (chosen.path.isEmpty())
      return false;
    target = saveTarget(chosen.path, chosen.filter);
    if (target.name.isEmpty())
      return false;
  }
  // A symbol is written beside under Save As; the scheme keeps its own name.
  if (askName && target.symbol && !doc.SaveAsSymbol(target.name))
    return false;
  const bool renamed = !(askName && target.symbol) && target.name != oldName;
  const bool wasSymbol = doc.IsSymbolDocument();
  if (renamed)
    doc.SetFileName(target.name);
  const bool saved = doc.SaveToFile();
  // The project lists the new name only once its file exists; a failed save
  // keeps the old name, so the next save still goes to the listed file.
  if (renamed && !saved) {
    doc.SetFileName(oldName);
    doc.SetSymbolDocument(wasSymbol);
  }
  if (renamed && saved && Project && askName)
    Project->RenameFile(target.name, oldName);
  if (Project)
    Project->Refresh();
  return saved;
}

void TMainForm::FileSave1Execute()
{
  if (TMDIChild* child = ActiveChild())
    (void)SaveChild(*child, false);
  else if (TFSMChild* fsm = ActiveFsmChild())
    (void)SaveFsmChild(*fsm, false);
}

void TMainForm::FileSaveAs1Execute()
{
  if (TMDIChild* child = ActiveChild())
    (void)SaveChild(*child, true);
  else if (TFSMChild* fsm = ActiveFsmChild())
    (void)SaveFsmChild(*fsm, true);
}

void TMainForm::FileClose1Execute()
{
  if (QMdiSubWindow* window = MdiArea->currentSubWindow())
    window->close();
}

void TMainForm::FileNew1Execute()
{
  Ui::showMessage(QStringLiteral("Ошибочный Вызов функции: FileNew1Execute"));
}

// Forwarding and enabling ---------------------------------------------------------

void TMainForm::ConnectFileCommands()
{
  connect(FileNew1, &QAction::triggered, this, &TMainForm::FileNew1Execute);
  connect(FileNewItem, &QAction::triggered, this, &TMainForm::CrieteAddNewQVSfile);
  connect(ToolbarButton976, &QToolButton::clicked, this, &TMainForm::CrieteAddNewQVSfile);
  if (auto* button = ManagerToolBar->findChild<QToolButton*>(QStringLiteral("ManagerNewButton")))
    connect(button, &QToolButton::clicked, this, &TMainForm::CrieteAddNewQVSfile);
  connect(FileOpen1, &QAction::triggered, this, &TMainForm::FileOpen1Execute);
  connect(FindAction, &QAction::triggered, this, &TMainForm::FindActionExecute);
  connect(FindSignalListView, &QTreeWidget::itemDoubleClicked, this, [this] { FindSignalListViewDblClick(); });
  connect(AddFileShem, &QAction::triggered, this, &TMainForm::AddFileShemExecute);
  connect(FileSave1, &QAction::triggered, this, &TMainForm::FileSave1Execute);
  connect(FileSaveAs1, &QAction::triggered, this, &TMainForm::FileSaveAs1Execute);
  connect(FileClose1, &QAction::triggered, this, &TMainForm::FileClose1Execute);
  auto forward = [this](QAction* action, void (TMDIChild::*operation)(), void (TFSMChild::*fsmOperation)() = nullptr) {
    connect(action, &QAction::triggered, this, [this, operation, fsmOperation] {
      if (TMDIChild* child = ActiveChild())
        (child->*operation)();
      else if (TFSMChild* fsm = ActiveFsmChild(); fsm && fsmOperation)
        (fsm->*fsmOperation)();
      UpdateActions();
    });
  };
  auto mode = [this](QAction* action, unsigned word) {
    connect(action, &QAction::triggered, this, [this, word] {
      if (TMDIChild* child = ActiveChild())
        child->SetMode(word);
    });
  };
  mode(SelectAction, 1);
  mode(DeviceAction, 11);
  mode(PinAction, 5);
  mode(WireAction, 4);
  mode(ConnectAction, 12);
  mode(SymbolAction, 15);
  mode(FSMAction, 16);
  mode(MoveLinkAction, 2);
  forward(CutAction, &TMDIChild::CutActionExecute, &TFSMChild::CutActionExecute);
  forward(CopyAction, &TMDIChild::CopyActionExecute, &TFSMChild::CopyActionExecute);
  forward(PasteAction, &TMDIChild::PasteActionExecute, &TFSMChild::PasteActionExecute);
  forward(DeleteAction, &TMDIChild::DeleteActionExecute, &TFSMChild::DeleteActionExecute);
  forward(FlipHorAction, &TMDIChild::FlipHorActionExecute, &TFSMChild::FlipHorActionExecute);
  forward(UndoAction, &TMDIChild::UndoExecute, &TFSMChild::UndoExecute);
  forward(ZoomInAction, &TMDIChild::ZoomInActionExecute, &TFSMChild::ZoomInActionExecute);
  forward(ZoomOutAction, &TMDIChild::ZoomOutActionExecute, &TFSMChild::ZoomOutActionExecute);
  forward(ZoomNormalAction, &TMDIChild::ZoomNormalActionExecute, &TFSMChild::ZoomNormalActionExecute);
  forward(ZoomMaxAction, &TMDIChild::ZoomMaxActionExecute, &TFSMChild::ZoomMaxActionExecute);
  forward(RedrawAction, &TMDIChild::RedrawActionExecute, &TFSMChild::RedrawActionExecute);
  forward(AddSignalsToDebugAction, &TMDIChild::AddSignalsToDebugActionExecute);
}

void TMainForm::UpdateWindowActions()
{
  QMdiSubWindow* window = MdiArea->currentSubWindow();
  TMDIChild* child = childOf(window);
  const bool active = window != nullptr;
  for (QAction* action : {FileClose1, FileSave1, FileSaveAs1, PrintSchemAction, PrintElementAction, PreviewAction,
                          ListElementAction})
    action->setEnabled(active);
  TFSMChild* fsm = fsmOf(window);
  // Paste only where the editor that wrote the clipboard file can read it.
  PasteAction->setEnabled(ClipboardFull && ((child && m_clipboardKind == ClipboardKind::Scheme) ||
                                            (fsm && m_clipboardKind == ClipboardKind::Fsm)));
  if (fsm) {
    CutAction->setEnabled(fsm->CutAction->isEnabled());
    CopyAction->setEnabled(fsm->CopyAction->isEnabled());
    DeleteAction->setEnabled(fsm->DeleteAction->isEnabled());
    // The window's own "Отобразить гор." (F) mirrors its selection.
    FlipHorAction->setEnabled(fsm->FlipHorAction->isEnabled());
    UndoAction->setEnabled(!fsm->Scheme->UndoList.IsEmpty());
    AllZoomUpdate();
    return;
  }
  CutAction->setEnabled(child && child->CutAction->isEnabled());
  CopyAction->setEnabled(child && child->CopyAction->isEnabled());
  DeleteAction->setEnabled(child && child->DeleteAction->isEnabled());
  FlipHorAction->setEnabled(child && child->FlipHorAction->isEnabled());
  if (child)
    UndoAction->setEnabled(!child->Scheme->UndoList.IsEmpty());
  AllZoomUpdate();
}

void TMainForm::AllZoomUpdate()
{
  for (QAction* action : {ZoomNormalAction, ZoomMaxAction, ZoomInAction, ZoomOutAction})
    action->setEnabled(false);
  TMDIChild* child = ActiveChild();
  TFSMChild* fsm = ActiveFsmChild();
  if (!child && !fsm)
    return;
  const int zoom = child ? child->Scheme->Zoom : fsm->Scheme->Zoom;
  ZoomNormalAction->setEnabled(zoom != 100);
  ZoomMaxAction->setEnabled(zoom != 400);
  ZoomInAction->setEnabled(zoom != 400);
  ZoomOutAction->setEnabled(zoom != 25);
}
