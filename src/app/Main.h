#pragma once

#include "app/FtpConfig.h"
#include "app/Project.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <functional>

class MenuItem;
class QAction;
class QButtonGroup;
class QCheckBox;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMenu;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class RecentFileList;
class QMdiSubWindow;
class TLogFile;
class TMDIChild;
class TFSMChild;
class TScheme;

// The frame window: an MDI frame whose children are the scheme and the
// state-machine editor windows. One instance (MainForm) for the whole run; it
// owns the open project and the translator object. Its components carry the
// names other parts of the program look them up by (objectName).
class TMainForm : public QMainWindow, public ProjectOwner
{
  Q_OBJECT
  Q_DISABLE_COPY(TMainForm)

public:
  explicit TMainForm(QWidget* owner = nullptr);
  ~TMainForm() override;

  // State of the frame.
  TProject* Project = nullptr;  // owns; null while no project is open; freed by the close-project command
  TLogFile* LogFile = nullptr;  // owns; the translator object, from FormCreate to FormDestroy
  QString VersionText;          // "a.b.c.d", empty when the version is unknown
  quint32 FileVersionMS = 0;    // high and low halves of the file version (0 when unknown)
  quint32 FileVersionLS = 0;
  bool ClipboardFull = false;   // the editors' clipboard file holds copied entities
  bool DebugMode = false;       // the hidden "DEBUG MENU" is shown
  bool FtpSelected = false;     // an FTP configuration of a CNC is selected
  FtpConfig CurrentFtp;         // the configuration the next upload uses and the FTP settings show
  QString CurrentFtpEntry;      // the FTP list's entry last selected or stored

  // The action list ActionList1, shared by menus and toolbars.
  QAction* FileNew1 = nullptr;
  QAction* FileOpen1 = nullptr;
  QAction* FileClose1 = nullptr;
  QAction* FileSave1 = nullptr;
  QAction* FileSaveAs1 = nullptr;
  QAction* FileExit1 = nullptr;
  QAction* CutAction = nullptr;
  QAction* CopyAction = nullptr;
  QAction* PasteAction = nullptr;
  QAction* WindowCascade1 = nullptr;
  QAction* WindowTileHorizontal1 = nullptr;
  QAction* WindowTileVertical1 = nullptr;
  QAction* WindowMinimizeAll1 = nullptr;
  QAction* WindowArrangeAll1 = nullptr;
  QAction* HelpAbout1 = nullptr;
  QAction* SelectAction = nullptr;
  QAction* ZoomAction = nullptr;
  QAction* DeviceAction = nullptr;
  QAction* WireAction = nullptr;
  QAction* PinAction = nullptr;
  QAction* RedrawAction = nullptr;
  QAction* LineAction = nullptr;
  QAction* CircleAction = nullptr;
  QAction* RectangleAction = nullptr;
  QAction* TextAction = nullptr;
  QAction* DeleteAction = nullptr;
  QAction* EscAction = nullptr;
  QAction* StandartDeviceAction = nullptr;
  QAction* InOutDeviceAction = nullptr;
  QAction* TypeAction = nullptr;
  QAction* DragAction = nullptr;
  QAction* OpenProjectAction = nullptr;
  QAction* NewProjectAction = nullptr;
  QAction* CloseProjectAction = nullptr;
  QAction* InsertFileAction = nullptr;
  QAction* DeleteFileAction = nullptr;
  QAction* ExportAction = nullptr;
  QAction* SaveProjectAction = nullptr;
  QAction* ShowFileExportAction = nullptr;
  QAction* ActivateFileProjectAction = nullptr;
  QAction* MoveLinkAction = nullptr;
  QAction* PropertyAction = nullptr;
  QAction* ListElementAction = nullptr;
  QAction* CheckConnectivityAction = nullptr;
  QAction* ChangeZoomAction = nullptr;
  QAction* ZoomInAction = nullptr;
  QAction* ZoomOutAction = nullptr;
  QAction* PrintSchemAction = nullptr;
  QAction* UndoAction = nullptr;
  QAction* RedoAction = nullptr;
  QAction* HelpContenstAction = nullptr;
  QAction* PrintElementAction = nullptr;
  QAction* PreviewAction = nullptr;
  QAction* ConnectAction = nullptr;
  QAction* FlipHorAction = nullptr;
  QAction* FlipVerAction = nullptr;
  QAction* ZoomNormalAction = nullptr;
  QAction* ZoomMaxAction = nullptr;
  QAction* OptionProjectAction = nullptr;
  QAction* ShowErrorAction = nullptr;
  QAction* ShowListWindowAction = nullptr;
  QAction* ManagerWindowChange = nullptr;
  QAction* ConfigAction = nullptr;
  QAction* MoveFileUp = nullptr;
  QAction* MoveFileDown = nullptr;
  QAction* ExportSchemeAction = nullptr;
  QAction* FindAction = nullptr;
  QAction* SymbolAction = nullptr;
  QAction* ExportCaseAction = nullptr;
  QAction* FSMAction = nullptr;
  QAction* InsertDocFileAction = nullptr;
  QAction* ZipAction = nullptr;
  QAction* UnZipAction = nullptr;
  QAction* AddSignalsToDebugAction = nullptr;
  QAction* Action1 = nullptr;
  QAction* AddFileShem = nullptr;
  QAction* CheckProgektDir = nullptr;

  // Menus (MainMenu1) and the items other parts of the frame switch or handle.
  QMenu* Velkator1 = nullptr;
  QMenu* N20 = nullptr;        // "&Проект"
  QMenu* MRUMan1Menu = nullptr;  // "Открыть последний": the recent projects
  QMenu* menuQVS = nullptr;    // "&Файл-схема"
  QMenu* N3 = nullptr;         // "Обработать"
  QMenu* Edit1 = nullptr;      // "&Редактировать"
  QMenu* N11 = nullptr;        // "&Вид"
  QMenu* N59 = nullptr;        // "&Утилиты"
  QMenu* SelectFTP = nullptr;  // "Выбрать FTP": the FTP configurations
  QMenu* Configuration1 = nullptr;
  QMenu* Window1 = nullptr;
  QMenu* Help1 = nullptr;
  QMenu* DEBUGMENU1 = nullptr;
  MenuItem* N78 = nullptr;               // "Проверить обновления"
  MenuItem* NewProgektQVP = nullptr;
  MenuItem* NewProject1 = nullptr;       // "Новый проект"
  MenuItem* OpenPrgDir = nullptr;
  MenuItem* N72 = nullptr;               // "Статистика проекта"
  MenuItem* FileNewItem = nullptr;
  MenuItem* FileOpenItem = nullptr;
  MenuItem* AddQVS = nullptr;
  MenuItem* ReopenItem = nullptr;
  MenuItem* N37 = nullptr;               // "Список элементов"
  MenuItem* N79 = nullptr;               // "Список цепей"
  MenuItem* N55 = nullptr;               // "Печать списка элементов открытых схем"
  MenuItem* N6 = nullptr;                // "Сигналы"
  MenuItem* CleanProgekt1 = nullptr;     // "Удалить временные файлы"
  MenuItem* DebagShem1 = nullptr;        // "Работа со схемой", checkable
  MenuItem* N9 = nullptr;                // "Отладчик-график"
  MenuItem* DebugCheck1 = nullptr;       // "Отладчик-check"
  MenuItem* N27 = nullptr;               // "Отобразить гор."
  MenuItem* N26 = nullptr;               // "Менеджер проекта", checkable
  MenuItem* N13 = nullptr;               // toolbar toggles, checkable
  MenuItem* N14 = nullptr;
  MenuItem* N16 = nullptr;
  MenuItem* N19 = nullptr;
  MenuItem* LoadQVCAtoQV = nullptr;
  MenuItem* LoadArchToQV = nullptr;
  MenuItem* DoLoadArchFromQV = nullptr;
  MenuItem* SettingFTP = nullptr;
  MenuItem* MaxSpeedMenu = nullptr;
  MenuItem* QVCANewKOI8R1 = nullptr;
  MenuItem* QVCAUTF81 = nullptr;
  MenuItem* INI1 = nullptr;
  MenuItem* HelpPLC1 = nullptr;
  MenuItem* QVCASTM1 = nullptr;

  // Toolbars and the buttons named by the other commands.
  QToolBar* ToolBar2 = nullptr;  // "Работа с файлами-схемами"
  QToolBar* ToolBar5 = nullptr;  // "Обработать"
  QToolBar* ToolBar3 = nullptr;  // "Дополнительно"
  QToolBar* ToolB = nullptr;     // "Работа со схемой": the editor modes
  QButtonGroup* ModeGroup = nullptr;  // the mode buttons; exactly one is down
  QToolButton* ToolbarButton971 = nullptr;   // select mode
  QToolButton* ToolbarButton972 = nullptr;   // zoom mode (hidden)
  QToolButton* ToolbarButton973 = nullptr;   // element
  QToolButton* ToolbarButton974 = nullptr;   // driver pin
  QToolButton* ToolbarButton975 = nullptr;   // link
  QToolButton* ToolbarButton9719 = nullptr;  // connector
  QToolButton* ToolbarButton9729 = nullptr;  // symbol
  QToolButton* ToolbarButtonFsm = nullptr;   // state-machine element
  QToolButton* ToolbarButton976 = nullptr;   // new scheme file
  QToolButton* ToolbarButton977 = nullptr;   // open for viewing
  QToolButton* ToolbarButton9734 = nullptr;  // add a scheme to the project
  QToolButton* ToolbarButton9731 = nullptr;  // undo
  QToolButton* ToolbarButton9726 = nullptr;  // debugger, check list
  QToolButton* ToolbarButton9727 = nullptr;  // debugger, timing diagrams
  QCheckBox* DebuCheck = nullptr;            // "Работа со схемой"

  // The MDI area and the project manager.
  QMdiArea* MdiArea = nullptr;
  QDockWidget* ManagerWindow = nullptr;  // "Проект"
  QLabel* ProjNameLabel = nullptr;
  QToolBar* ManagerToolBar = nullptr;
  QTabWidget* ManagerPages = nullptr;
  QTreeWidget* FileListBox = nullptr;    // the project's schemes: "Имя", "Путь"
  QTreeWidget* FileListBox1 = nullptr;   // the additional documents
  QLabel* FindSignalName = nullptr;
  QTreeWidget* FindSignalListView = nullptr;

  // The status bar's three panels (400, at least 400 and as wide as its
  // text, and 50 pixels wide).
  QString StatusText(int panel) const;
  void SetStatusText(int panel, const QString& text);

  // Form events.
  void FormCreate();
  void FormShow();
  [[nodiscard]] bool FormCloseQuery();
  // Closes the project and its windows as the program ends; false when the
  // user kept a window open, and the program then goes on.
  [[nodiscard]] bool FormClose();
  void FormDestroy();

  // The application's hint and exception events.
  void AppHint(const QString& hint);
  void AppException(const QString& message);

  void FileExit1Execute();
  void HelpAbout1Execute();
  void ConfigActionExecute();
  void ShowFileExportActionExecute();
  void StatusBarClick();

  // Enables everything that needs an open project, or disables it.
  void EnableProjectUi(bool on);
  // Restricts the frame while a state-machine window is active (on = false).
  void ShowSchemeCommands(bool on);
  void ShowProjectManager(bool on);
  void N26Click();
  void N13Click();
  void N14Click();
  void N16Click();
  void N19Click();
  // The manager window's close button: unchecks its menu item and keeps the column widths.
  void ManagerWindowClose();

  // Project commands (MainProject.cpp).
  void CreateNewProjectQVP();
  void OpenProjectActionExecute();
  void MRUMan1Click(const QString& path);
  void SaveProjectActionExecute();
  void CloseProjectActionExecute();
  void OptionProjectActionExecute();
  // Saves every open scheme and then the project; nothing without a project.
  void SaveProject();
  // Saves and frees the project, closes every editor window, resets the
  // manager. False when a window stays open (its user cancelled the question
  // about unsaved changes, or its save failed): the project then stays open
  // with that window.
  [[nodiscard]] bool CloseProject();
  // The project-open steps for a project file. A file that is missing or no
  // project file is refused before the open project is touched; false then.
  // remember: add it to the recent list and clear the search results.
  bool OpenProjectFile(const QString& path, bool remember);
  // The project's name and device text, or "No Project".
  void ShowProjectName();
  // ProjectOwner: rebuilds both lists of the project manager.
  void FillProjectFileList(TProject* project) override;

  // The project manager's commands (MainProject.cpp).
  void ActivateFileProjectActionExecute();
  void FileListBoxDblClick();
  void DeleteFileActionExecute();
  void InsertFileActionExecute();
  void MoveFileUpExecute();
  void MoveFileDownExecute();
  // Rows of FileListBox drawn red: scheme files outside the project folder
  // or missing (at most 64 row numbers, -1 when free).
  QList<int> FlaggedRows() const;

  // Scheme file commands (MainFiles.cpp).
  // The scheme-window opener: needs an open project and a scheme file kind.
  TMDIChild* CreateMDIChild(const QString& path);
  // Puts a new window into the frame's area, in front, closing with it.
  QMdiSubWindow* AddChildWindow(QWidget* child, QSize size);
  // Brings the scheme window showing that file (bare name or full path) to the front.
  bool ActivateChildByFileName(const QString& name);
  // Makes the window the active one, in the state it is in; a minimised
  // one is restored.
  void BringToFront(QMdiSubWindow* window);
  void CrieteAddNewQVSfile();
  void FileOpen1Execute();
  void AddFileShemExecute();
  // The steps of "Добавить схему в проект" after its file dialog.
  void AddSchemeToProject(const QString& source);
  void FileSave1Execute();
  void FileSaveAs1Execute();
  void FileClose1Execute();
  void FileNew1Execute();
  // Saves the window's document, asking for a name when it has none (or
  // always, askName); true only when the scheme file was written.
  bool SaveChild(TMDIChild& child, bool askName);
  // State-machine windows: opens one on the file (an open window on that
  // file comes to the front instead); saves its document, asking for a
  // name when it has none or no ".fsm" (or always, askName), true only when
  // written; the active one.
  TFSMChild* OpenFsmChild(const QString& path);
  bool SaveFsmChild(TFSMChild& child, bool askName);
  TFSMChild* ActiveFsmChild() const;
  QList<TFSMChild*> FsmChildren() const;
  // Compares the element's pin lists with the active state machine's.
  void CheckFsmPinCounts(const QString& fileName, const QStringList& inputs, const QStringList& outputs);
  // The active scheme window and every scheme window in window order.
  TMDIChild* ActiveChild() const;
  QList<TMDIChild*> Children() const;
  // The zoom commands follow the active window's zoom.
  void AllZoomUpdate();
  // The filter of the open-scheme dialog (index 5: state-machine files).
  static QString SchemeOpenFilter();

  // Signal search and navigation services (MainSearch.cpp). A scheme name is
  // a scheme file name as the project lists it.
  bool ListProjectSchemes(const QString& name, QStringList& list);
  bool ListSchemeElements(const QString& scheme, QStringList& list);
  int ResolveGotoTarget(const QString& schemeFile, const QString& targetScheme, int& counter,
                        const QString& elementName, QString& targetElement);
  QString GetProjectFilePath(const QString& name) const;
  // The search of "Найти сигнал": in every project scheme, or in the open ones.
  void SearchSignal(const QString& name, bool allSchemes);
  // The search preset with a name, as the drivers and connector dialogs ask it.
  void FindSignal(const QString& name);
  // "Найти сигнал" (F3): asks the name in the find dialog, then searches.
  void FindActionExecute();
  void FindSignalListViewDblClick();
  void HighlightChain(const QString& chain, const QString& scheme, bool restore);
  void HighlightLinkedChains(const QString& chain, const QString& scheme);
  void ListChainMembers(QStringList& elements, QStringList& drivers, const QString& scheme, const QString& chain);
  // The members of the chains of other project schemes joined to the chain
  // through connectors, handed to add with each scheme's name.
  void LinkedChainMembers(const QString& scheme, const QString& chain,
                          const std::function<void(const QStringList&, const QStringList&, const QString&)>& add);
  void ShowEntityInScheme(const QString& scheme, const QString& name, bool element);
  // The lists of elements and chains (MainLists.cpp).
  void ListElementActionExecute();
  void CheckConnectivityActionExecute();
  // Hands the chains dialog the members of other schemes joined to the chain.
  void ListLinkedChainsInOtherSchemes(const QString& scheme, const QString& chain);
  void PressModeButton(int mode);
  // Which editor wrote the clipboard file: paste is offered only to its kind.
  enum class ClipboardKind { None, Scheme, Fsm };
  void SetClipboardFull(bool full, ClipboardKind kind = ClipboardKind::Scheme);
  ClipboardKind ClipboardContents() const { return m_clipboardKind; }
  // The project's debug data file and signal list, not forced.
  void HandProjectToDebugger();
  // The full path of a project scheme (a bare name in the project folder).
  QString FullSchemePath(const QString& scheme) const;
  // Each project scheme, pass after pass until the connectors that the chain
  // reaches stop growing; the visitor may add the connectors it finds.
  void ForEachLinkedScheme(const QString& scheme, const QString& chain,
                           const std::function<void(const QString&, const QString&, QStringList&)>& visit);
  // The document of the scheme window showing that file, or null.
  TScheme* OpenSchemeDocument(const QString& name) const;
  QList<TScheme*> SchemeWindowDocuments() const;
  TScheme* ActiveSchemeDocument() const;

  // Print commands (MainPrint.cpp). A page is an editor window, numbered
  // from 1 in window order.
  void PrintSchemActionExecute();
  void PrintElementActionExecute();
  void PreviewActionExecute();

  // Utility commands (MainUtils.cpp).
  void OpenHelpFile(const QString& name);
  void HelpContenstActionExecute();
  void OpenPrgDirClick();
  void CheckProgektDirExecute();
  // The same steps as CheckProgektDirExecute; bound to nothing in the window.
  void Test11Click();
  // shiftHeld: only the five list files are deleted.
  void CleanProgekt1Click(bool shiftHeld);
  void MaxSpeedMenuClick();

  // Archive commands (MainArchive.cpp).
  // "Статистика проекта": the last translation's counters; nothing without a project.
  void N72Click();
  // Adds the files chosen in the open dialog, in its order, to the documents.
  void InsertDocFileActionExecute();
  // False after its message when a file of the project is missing.
  bool CheckProjectFilesExist();
  // Packs the project's sources into base + ".zip" in the project folder,
  // made afresh: the archive's path, or empty after a message saying why.
  QString PackProjectSources(const QString& base, bool showMessage);
  void ZipActionExecute();
  // Packs the project folder, without its zip files, into Name + "_all.zip".
  bool PackProjectFolder();
  void UnZipActionExecute();

  // The enabling rules of the action list, run when the frame is idle.
  void UpdateActions();
  // The active editor window's enabling rules and then the frame's: run when
  // idle and before every key meets the shortcuts.
  void RefreshCommandStates();

  // The recent-project list of "Открыть последний".
  RecentFileList* MRUMan1 = nullptr;
  // The FTP configurations of "Выбрать FTP".
  RecentFileList* MRUManFTP1 = nullptr;

  // FTP configurations and the uploads to the CNC (MainFtp.cpp).
  void SettingFTPClick();
  void MRUManFTP1Click(const QString& entry);
  // The submenu caption of an entry of the FTP list.
  static QString MRUManFTP1GetItemData(const QString& entry);
  void UpdateFtpMenuCaptions(const QString& name, bool selected);
  // Uploads localFolder + fileName as remoteFolder + remoteName (empty: the
  // same name) to the selected CNC; true on success.
  bool LoadFileToQVftp(const QString& localFolder, const QString& fileName, bool rebootMessage,
                       const QString& remoteFolder, const QString& remoteName = QString());
  void UploadDataFile();
  void LoadArchToQVClick();
  void StatusBarDblClick();

  // The update check (MainUpdate.cpp).
  void N78Click();
  // Downloads remoteFolder + fileName from the update server into the
  // download folder (at most maxBytes when not 0); the local path, or empty
  // after the failure's message.
  QString DownLoadFTPfromSite(const QString& remoteFolder, const QString& fileName, qint64 maxBytes = 0);
  void INI1Click();
  void HelpPLC1Click();

  // Translate commands (MainTranslate.cpp).
  // 1 when the project translation ran (with or without errors), -1 when the
  // command refused or stopped before it.
  int ExportProject(quint8 code, bool askUpload);
  void ExportActionExecute();
  void ExportSchemeActionExecute();
  void DebuCheckClick();
  void DebagShem1Click();
  void LoadDebugData();
  void ToolbarButton9727Click();
  void ToolbarButton9726Click();
  void ShowErrorActionExecute();
  // The compile log in the system's viewer; when none opens it, says so and
  // shows it in the output viewer.
  void ShowCompileLog(const QString& path);
  void TypeActionExecute();
  void QVCAUTF81Click();
  void QVCANewKOI8R1Click();
  void QVCASTM1Click();
  void ConvertDataForStm();

  // The file named on the command line, routed by its kind.
  void OpenCommandLineFile(const QString& file);
  // The program's arguments, as start-up hands them over (program first).
  void SetArguments(const QStringList& arguments) { m_arguments = arguments; }

signals:
  // A double click on the status bar (the hidden debug mode switches on it).
  void StatusBarDoubleClicked();

protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void CreateActions();
  void CreateMenus();
  void CreateToolBars();
  void CreateStatusBar();
  void CreateManagerWindow();
  void ConnectWindowActions();
  void ConnectTranslateActions();
  // Saves and reloads the document of every open scheme window; false after
  // the message when a reload had to drop duplicate links or a document
  // could not be saved.
  bool ReloadOpenSchemes();
  // Writes every modified state-machine window before a translation reads
  // the files; false after the save's message when one could not be written.
  bool SaveModifiedFsmWindows();
  // The debugger buttons: the timing diagrams or the check list.
  void OpenDebugger(bool timers);
  void ConnectWindowArrangements();
  void ToggleToolBar(MenuItem* item, QToolBar* bar);
  void StoreColumnWidths();
  void RestoreColumnWidths();
  void ConnectProjectCommands();
  void ConnectUtilityCommands();
  void ConnectFileCommands();
  void ConnectPrintCommands();
  void ConnectListCommands();
  void ConnectArchiveCommands();
  void ConnectFtpCommands();
  void SaveSchemeWindow(QMdiSubWindow* window);
  // Closes every editor window in window order, each with its own question
  // about unsaved changes; stops at the first that stays open (false).
  [[nodiscard]] bool CloseAllWindows();
  // The window showing the project's scheme file, or null.
  QMdiSubWindow* SchemeWindowOf(const QString& path) const;
  void UpdateWindowActions();
  void AddSignalRows(TScheme& doc, const QString& name);
  void CenterActiveSelection();
  void MoveSelectedFile(int step);
  int SelectedFileRow() const;

  static constexpr int kFlaggedRows = 64;
  int m_flaggedRows[kFlaggedRows];
  QTimer* m_updateTimer = nullptr;
  ClipboardKind m_clipboardKind = ClipboardKind::None;

  QStringList m_arguments;
  QLabel* m_panels[3] = {};
  bool m_shown = false;
  bool m_closed = false;
  bool m_destroyed = false;
};

// The frame, valid from its creation at start-up to the end of the program.
extern TMainForm* MainForm;
