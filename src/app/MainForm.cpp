// The frame's life: creation, first showing, closing and destruction, the
// application's hint and exception events and the switching of the frame
// between its three states.
#include "app/Main.h"

#include "app/AppSeams.h"
#include "app/VelkatorApplication.h"
#include "app/CommandLine.h"
#include "app/EditorCursors.h"
#include "app/MenuItem.h"
#include "app/ShowExportDlg.h"
#include "app/Splash.h"
#include "app/VersionInfo.h"
#include "platform/Registry.h"
#include "platform/Ui.h"
#include "scheme/ChildWin.h"
#include "settings/OptionDlg.h"
#include "translator/LogFile.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

TMainForm* MainForm = nullptr;

namespace {

const QString kFormKey = QStringLiteral("MainForm");

}  // namespace

TMainForm::TMainForm(QWidget* owner) : QMainWindow(owner)
{
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral("Графический редактор ПЛК для QV4."));
  resize(1280, 820);
  VersionText.clear();
  SetAppExceptionHandler([this](const QString& message) { AppException(message); });
  ClipboardFull = false;

  MdiArea = new QMdiArea(this);
  MdiArea->setObjectName(QStringLiteral("MdiArea"));
  setCentralWidget(MdiArea);
  CreateActions();
  CreateMenus();
  CreateToolBars();
  CreateStatusBar();
  CreateManagerWindow();
  ConnectWindowActions();
  ConnectProjectCommands();
  ConnectUtilityCommands();
  ConnectFileCommands();
  ConnectPrintCommands();
  ConnectListCommands();
  ConnectArchiveCommands();
  ConnectFtpCommands();
  FormCreate();
}

TMainForm::~TMainForm()
{
  // A frame destroyed while shown hides its windows from the base class's
  // destructor; the window area must not call back into this part by then.
  disconnect(MdiArea, nullptr, this, nullptr);
  FormDestroy();
  SetAppExceptionHandler(nullptr);
  if (MainForm == this)
    MainForm = nullptr;
}

void TMainForm::ConnectWindowActions()
{
  connect(FileExit1, &QAction::triggered, this, &TMainForm::FileExit1Execute);
  connect(HelpAbout1, &QAction::triggered, this, &TMainForm::HelpAbout1Execute);
  connect(ConfigAction, &QAction::triggered, this, &TMainForm::ConfigActionExecute);
  connect(ShowFileExportAction, &QAction::triggered, this, &TMainForm::ShowFileExportActionExecute);
  connect(N26, &QAction::triggered, this, [this](bool checked) { ShowProjectManager(checked); });
  connect(N13, &QAction::triggered, this, [this] { ToggleToolBar(N13, ToolBar2); });
  connect(N14, &QAction::triggered, this, [this] { ToggleToolBar(N14, ToolB); });
  connect(N16, &QAction::triggered, this, [this] { ToggleToolBar(N16, ToolBar3); });
  connect(N19, &QAction::triggered, this, [this] { ToggleToolBar(N19, ToolBar5); });
  ConnectWindowArrangements();
  ConnectTranslateActions();
}

QString TMainForm::StatusText(int panel) const
{
  return panel >= 0 && panel < 3 ? m_panels[panel]->text() : QString();
}

void TMainForm::SetStatusText(int panel, const QString& text)
{
  if (panel >= 0 && panel < 3)
    m_panels[panel]->setText(text);
}

void TMainForm::FormCreate()
{
  const FileVersion version = ProgramFileVersion();
  FileVersionMS = version.ms;
  FileVersionLS = version.ls;
  VersionText = VersionTextOf(version);
  LogFile = new TLogFile();
  setWindowTitle(windowTitle() + QStringLiteral(" v") + VersionText);
  DebugMode = false;
  FtpSelected = false;
  DEBUGMENU1->menuAction()->setVisible(false);
  RegisterEditorCursors();
}

void TMainForm::showEvent(QShowEvent* event)
{
  QMainWindow::showEvent(event);
  if (m_shown)
    return;
  m_shown = true;
  // After the frame is on the screen, so that the messages of the opening
  // appear above it.
  QTimer::singleShot(0, this, &TMainForm::FormShow);
}

void TMainForm::FormShow()
{
  if (SplashForm) {
    delete SplashForm;
    SplashForm = nullptr;
  }
  const QString file = CommandLineFile(m_arguments);
  EnableProjectUi(false);
  OpenCommandLineFile(file);
}

void TMainForm::OpenCommandLineFile(const QString& file)
{
  if (file.isEmpty())
    return;
  const CommandLineRoute route = RouteOf(file);
  const FrameHooks& hooks = frameHooks();
  auto unavailable = [&file] {
    Ui::showMessage(QStringLiteral("Файлы этого вида эта сборка программы открывать не умеет:\n") + file);
  };
  if (route.project) {
    if (hooks.openProject)
      hooks.openProject(*this, file);
    else
      unavailable();
  } else if (route.scheme) {
    if (hooks.openScheme)
      hooks.openScheme(*this, file);
    else if (!Project)
      Ui::showMessage(QStringLiteral("Нельзя открывать файл без открытого проекта !!! "));
    else
      unavailable();
    EnableProjectUi(false);
  }
  if (route.fsm) {
    if (hooks.openFsm)
      hooks.openFsm(*this, file);
    else
      unavailable();
    EnableProjectUi(false);
  }
}

void TMainForm::closeEvent(QCloseEvent* event)
{
  if (!FormCloseQuery() || !FormClose()) {
    event->ignore();
    return;
  }
  event->accept();
}

bool TMainForm::FormCloseQuery()
{
  if (!Project)
    return true;
  return Ui::messageDlg(QStringLiteral("Закрыть программу и проект?"), Ui::MsgType::Information, Ui::Yes | Ui::No) ==
         Ui::mrYes;
}

bool TMainForm::FormClose()
{
  if (m_closed)
    return true;
  StoreColumnWidths();
  // A window whose user cancels the question about its unsaved changes keeps
  // the program open: ending anyway would lose the drawing and its autosave
  // copy. A failure to save the project is reported and closing goes on:
  // swallowing it would lose the user's work without a word.
  try {
    if (Project && frameHooks().closeProject && !frameHooks().closeProject(*this))
      return false;
  } catch (...) {
    AppException(ExceptionMessage(std::current_exception()));
  }
  m_closed = true;
  return true;
}

void TMainForm::FormDestroy()
{
  if (m_destroyed)
    return;
  m_destroyed = true;
  delete LogFile;
  LogFile = nullptr;
}

bool TMainForm::event(QEvent* event)
{
  if (event->type() == QEvent::StatusTip) {
    AppHint(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  // A key pressed right after a change (an element just dropped, a link
  // just drawn) must meet the commands as that change left them, not as the
  // last run of the update timer saw them.
  if (event->type() == QEvent::ShortcutOverride)
    RefreshCommandStates();
  return QMainWindow::event(event);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
  const bool onStatusBar = watched == statusBar();
  if (onStatusBar && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
    StatusBarClick();
  else if (onStatusBar && event->type() == QEvent::MouseButtonDblClick)
    emit StatusBarDoubleClicked();
  else if (watched == ManagerWindow && event->type() == QEvent::Close)
    ManagerWindowClose();
  else if (watched == ProjNameLabel && event->type() == QEvent::MouseButtonDblClick)
    OptionProjectActionExecute();
  return QMainWindow::eventFilter(watched, event);
}

void TMainForm::AppHint(const QString& hint)
{
  const qsizetype bar = hint.indexOf(u'|');
  SetStatusText(0, bar < 0 ? hint : hint.mid(bar + 1));
}

void TMainForm::AppException(const QString& message)
{
  Ui::showMessage(QStringLiteral("Ошибка в программе!\n") + message);
}

void TMainForm::StatusBarClick()
{
  for (int i = 0; i < 3; ++i)
    SetStatusText(i, QString());
}

void TMainForm::FileExit1Execute()
{
  close();
}

void TMainForm::ConfigActionExecute()
{
  if (OptionDlg)
    OptionDlg->ShowModal();
  // Whatever the dialog's result: a colour is stored the moment it is
  // picked, and the scheme window shows it only once it is drawn anew.
  if (TMDIChild* child = ActiveChild())
    child->RepaintWithSettings();
}

void TMainForm::ShowFileExportActionExecute()
{
  if (ShowExportDlg && Project)
    ShowExportDlg->Execute(*Project);
}

void TMainForm::EnableProjectUi(bool on)
{
  ShowProjectManager(on);
  for (QToolBar* bar : {ToolBar2, ToolBar5, ToolBar3, ToolB})
    bar->setVisible(on);
  CloseProjectAction->setEnabled(on);
  InsertFileAction->setEnabled(on);
  for (QMenu* menu : {menuQVS, Edit1, N3, N11, SelectFTP})
    menu->menuAction()->setEnabled(on);
  for (MenuItem* item : {N27, N9, N6, N72, SettingFTP, OpenPrgDir})
    item->setItemEnabled(on);
  // The uploads need a selected configuration as well.
  for (MenuItem* item : {DoLoadArchFromQV, LoadQVCAtoQV, LoadArchToQV})
    item->setItemEnabled(on && FtpSelected);
}

void TMainForm::ShowProjectManager(bool on)
{
  if (on && !ManagerWindow->isVisible())
    RestoreColumnWidths();
  ManagerWindow->setVisible(on);
  N26->setChecked(on);
}

void TMainForm::N26Click()
{
  N26->trigger();
}

void TMainForm::N13Click()
{
  N13->trigger();
}

void TMainForm::N14Click()
{
  N14->trigger();
}

void TMainForm::N16Click()
{
  N16->trigger();
}

void TMainForm::N19Click()
{
  N19->trigger();
}

void TMainForm::ToggleToolBar(MenuItem* item, QToolBar* bar)
{
  bar->setVisible(item->isChecked());
}

void TMainForm::ManagerWindowClose()
{
  N26->setChecked(false);
  StoreColumnWidths();
}

void TMainForm::StoreColumnWidths()
{
  Registry::writeInteger(kFormKey, QStringLiteral("MWCol1Width"), FileListBox->columnWidth(0));
  Registry::writeInteger(kFormKey, QStringLiteral("MWCol2Width"), FileListBox->columnWidth(1));
}

void TMainForm::RestoreColumnWidths()
{
  FileListBox->setColumnWidth(0, Registry::readInteger(kFormKey, QStringLiteral("MWCol1Width"), 80));
  FileListBox->setColumnWidth(1, Registry::readInteger(kFormKey, QStringLiteral("MWCol2Width"), 70));
}
