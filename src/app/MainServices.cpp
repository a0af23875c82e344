/*
 * Passes requests from the editors, dialogs and translator on to the main frame, and adds some
 * work of its own: choosing a state machine file, opening one drawing window per file and
 * exporting its table. Install puts this one object behind seven global service slots, and callers
 * reach it through those; Uninstall has to run before the object goes away. The frame is held by a
 * pointer that turns null when the frame is destroyed, so late calls get a neutral answer such as
 * false, null or an empty string. Apart from that pointer, the only state is the printer.
 */
#include "app/MainServices.h"

#include "app/FileKinds.h"

#include "app/Main.h"
#include "app/Project.h"
#include "platform/Printing.h"
#include "platform/Ui.h"
#include "platform/WinPath.h"
#include "scheme/Scheme.h"
#include "scheme/ChildWin.h"
#include "translator/LogFile.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>

// Building the object registers nothing; requests arrive only after Install.
MainServices::MainServices(TMainForm& main) : m_main(&main) {}

// Defined here because deleting the printer needs its full type, which the header only declares.
// It does not clear the service slots.
MainServices::~MainServices() = default;

void MainServices::AddError(const QString& text)
{
  // Without a frame or its log the text is dropped silently.
  if (m_main && m_main->LogFile)
    m_main->LogFile->AddError(text);
}

int MainServices::ResolveGotoTarget(const QString& schemeFile, const QString& targetScheme, int& counter,
                                    const QString& elementName, QString& targetElement)
{
  // Without a frame the answer is 1, the same as for a jump that could not be resolved.
  return m_main ? m_main->ResolveGotoTarget(schemeFile, targetScheme, counter, elementName, targetElement) : 1;
}

bool MainServices::ListProjectSchemes(QStringList& names)
{
  // The empty name is passed on as the frame's first argument; the names come back in the list.
  return m_main && m_main->ListProjectSchemes(QString(), names);
}

bool MainServices::ListSchemeElements(const QString& scheme, QStringList& names)
{
  return m_main && m_main->ListSchemeElements(scheme, names);
}

QString MainServices::ProjectName() const
{
  return m_main ? m_main->ProjNameLabel->text() : QString();
}

void MainServices::OpenHelpFile(const QString& name)
{
  if (m_main)
    m_main->OpenHelpFile(name);
}

void MainServices::FindSignal(const QString& name)
{
  if (m_main)
    m_main->FindSignal(name);
}

void MainServices::PressModeButton(int mode)
{
  if (m_main)
    m_main->PressModeButton(mode);
}

void MainServices::AllZoomUpdate()
{
  if (m_main)
    m_main->AllZoomUpdate();
}

void MainServices::SetClipboardFull(bool full)
{
  // The kind only counts when full is true; for an emptied clipboard the frame stores None.
  if (m_main)
    m_main->SetClipboardFull(full, TMainForm::ClipboardKind::Scheme);
}

bool MainServices::IsPasteEnabled() const
{
  // Both the flag and the kind must fit, so a copied piece of a state machine does not enable
  // pasting into a scheme.
  return m_main && m_main->ClipboardFull && m_main->ClipboardContents() == TMainForm::ClipboardKind::Scheme;
}

void MainServices::TakeEditStates(bool, bool, bool, bool)
{
  // The frame reads the active window's own actions when it updates.
  if (m_main)
    m_main->UpdateActions();
}

bool MainServices::SaveDocument(TMDIChild& window)
{
  return m_main && m_main->SaveChild(window, false);
}

void MainServices::ShowSchemeCommands(bool on)
{
  if (m_main)
    m_main->ShowSchemeCommands(on);
}

void MainServices::SetFsmClipboardFull()
{
  if (m_main)
    m_main->SetClipboardFull(true, TMainForm::ClipboardKind::Fsm);
}

bool MainServices::IsFsmPasteEnabled() const
{
  // The counterpart of the scheme test: the two can never be true together, as the clipboard has
  // one kind at a time.
  return m_main && m_main->ClipboardFull && m_main->ClipboardContents() == TMainForm::ClipboardKind::Fsm;
}

void MainServices::EditStatesChanged()
{
  if (m_main)
    m_main->UpdateActions();
}

bool MainServices::SaveFsmDocument(TFSMChild& window)
{
  return m_main && m_main->SaveFsmChild(window, false);
}

bool MainServices::IsDebugMode() const
{
  return m_main && m_main->DebugMode;
}

QString MainServices::ChooseFsmFile(const QString& name)
{
  // Without a name to start from, the choice starts where the open command's
  // does, never in whatever folder a file dialog saw last.
  QString start = name;
  if (start.isEmpty())
    start = ProjectOrCurrentDir(m_main ? m_main->Project : nullptr);
  // A new name is a new machine: the element names it, "Открыть схему
  // символа" opens it empty.
  const QString chosen =
      Ui::openOrNewFile(m_main, QStringLiteral("Открытие схемы"), start,
                        QStringLiteral("Файлы машины состояний (*.fsm)|*.fsm"), 1,
                        [](const QString& typed, int) { return FileKinds::newFsmName(typed, true); })
          .path;
  // Cancelling gives back the name that came in, so the caller can store the result without a test
  // of its own.
  return chosen.isEmpty() ? name : chosen;
}

bool MainServices::IsSchemeWorkChecked() const
{
  return m_main && m_main->DebuCheck && m_main->DebuCheck->isChecked();
}

QString MainServices::ProjectDir() const
{
  // Empty means no frame or no project; OpenCaseWindow relies on this to fall back to the current
  // directory.
  return m_main && m_main->Project ? m_main->Project->GetProjectDir() : QString();
}

QString MainServices::ErrorFilePath() const
{
  return m_main && m_main->Project ? m_main->Project->GetErrorFilePath() : QString();
}

TMDIChild* MainServices::ActiveChild() const
{
  return m_main ? m_main->ActiveChild() : nullptr;
}

QList<TMDIChild*> MainServices::Children() const
{
  return m_main ? m_main->Children() : QList<TMDIChild*>();
}

void MainServices::FocusActiveChild()
{
  if (TMDIChild* child = ActiveChild())
    child->setFocus();
}

bool MainServices::TranslateSchemeForDebug(const QString& dir, const QString& log, TScheme& scheme)
{
  // False covers a missing frame, a missing log and a failed translation alike.
  return m_main && m_main->LogFile && m_main->LogFile->TranslateScheme(dir, log, &scheme);
}

QPrinter* MainServices::Printer()
{
  // Made at first use and then kept, so the print dialog and later printing work on the same
  // printer object. The caller gets a borrowed pointer.
  if (!m_printer)
    m_printer = Printing::MakePrinter();
  return m_printer.get();
}

bool MainServices::ExecPrintDialog()
{
  return Printing::RunPrintDialog(*Printer(), m_main, 0);
}

bool MainServices::OpenCaseWindow(const QString& elementName, Entitys::TCaseElement* element)
{
  if (!m_main)
    return false;
  QString folder = ProjectDir();
  // The slash gives the fallback the same shape as a project directory, which ends with a
  // separator.
  if (folder.isEmpty())
    folder = QDir::currentPath() + u'/';
  // A drawing already open is brought to the front: two windows on one file
  // would save over each other.
  const QString path = WinPath::join(folder, elementName + QStringLiteral(".qvc"));
  for (QMdiSubWindow* sub : m_main->MdiArea->subWindowList()) {
    // The cast gives null for the other kinds of editor window, which are passed over.
    auto* open = qobject_cast<TfmCase*>(sub->widget());
    // Comparing QFileInfo objects asks whether both paths mean the same file, so differences in
    // spelling do not lead to a second window.
    if (open && QFileInfo(open->Scheme->GetFileName()) == QFileInfo(path)) {
      // The open window is given the element of this call, which may be another object than the
      // one it was opened with.
      open->SetElement(element);
      m_main->BringToFront(sub);
      return true;
    }
  }
  // The leading colons pick the free function; without them the name would mean this method.
  TfmCase* window = ::OpenCaseWindow(folder, elementName, element);
  if (!window)
    return false;
  m_main->AddChildWindow(window, QSize(700, 480));
  m_main->UpdateActions();
  return true;
}

// Runs in two steps: a debug translation of the window's document, then the reading of its table.
// The table is asked for only if the translation succeeded.
bool MainServices::ExportCase(TMDIChild& window, std::vector<quint32>& table)
{
  if (!m_main || !m_main->LogFile)
    return false;
  if (!m_main->Project) {
    Ui::messageDlg(QStringLiteral("Нет открытого проекта!\nТрансляция только проекта!"), Ui::MsgType::Warning,
                   Ui::Yes);
    return false;
  }
  // No input reaches the frame while the export runs, on every path.
  struct Disabled {
    // A guarded pointer, since the frame could be destroyed during the export; the destructor then
    // has nothing to enable.
    QPointer<TMainForm> main;
    ~Disabled()
    {
      if (main)
        main->setEnabled(true);
    }
  } disabled{m_main};
  // Disabled only after the guard exists, so each return from here on enables the frame again.
  m_main->setEnabled(false);
  const QString folder = m_main->Project->GetProjectDir();
  // The prefixed name keeps the messages of this translation apart from the project's own error
  // file.
  const QString log = WinPath::insertPrefix(m_main->Project->GetErrorFilePath(), QStringLiteral("Debu"));
  const bool translated = m_main->LogFile->TranslateSchemeExport(folder, log, window.Scheme);
  // The frame is tested again because the translation may have outlived it. The action is enabled
  // after a failure too, so that the errors can be shown.
  if (m_main)
    m_main->ShowErrorAction->setEnabled(true);
  // The translation has said what went wrong.
  return translated && CaseTableOf(*window.Scheme, folder, table);
}

// The slots take a plain pointer to this object, which must therefore stay alive until Uninstall.
// A later Install by another object replaces it.
void MainServices::Install()
{
  SetEditorHost(this);
  Entitys::SetTranslatorServices(this);
  SetSchemeListProvider(this);
  SetDriversMainServices(this);
  SetCaseWindowOpener(this);
  SetCaseExportHost(this);
  SetChainNavigator(this);
}

void MainServices::Uninstall()
{
  // Each slot is cleared only while it still points here, so services installed since by another
  // object stay in place. A second call does no harm.
  if (EditorHost() == this)
    SetEditorHost(nullptr);
  if (Entitys::TranslatorServices() == this)
    Entitys::SetTranslatorServices(nullptr);
  if (SchemeListProvider() == this)
    SetSchemeListProvider(nullptr);
  if (DriversMainServices() == this)
    SetDriversMainServices(nullptr);
  if (CaseWindowOpener() == this)
    SetCaseWindowOpener(nullptr);
  if (CaseExportHost() == this)
    SetCaseExportHost(nullptr);
  if (ChainNavigator() == this)
    SetChainNavigator(nullptr);
}
