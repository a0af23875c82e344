// The translate commands of the frame: translate the project (Ctrl+F9) or the
// active scheme (F8), the debug data of the scheme or of the project, the
// debugger buttons, the compile log, the drivers dialog and the hidden debug
// commands.
#include "app/MainTranslate.h"

#include "app/Main.h"
#include "fsm/FSMChild.h"
#include "fsm/fsmScheme.h"
#include "app/MenuItem.h"
#include "app/ProgressCheck.h"
#include "app/ProgressForm.h"
#include "app/ProgressPaint.h"
#include "app/Project.h"
#include "app/ProjectForTranslator.h"
#include "app/ShowExportDlg.h"
#include "debugger/DebugServices.h"
#include "drivers/PinDriver.h"
#include "fsm/FSM.h"
#include "model/Driver.h"
#include "model/RecordFormat.h"
#include "platform/BusyGuard.h"
#include "platform/Shell.h"
#include "platform/Ui.h"
#include "platform/WinPath.h"
#include "scheme/ChildWin.h"
#include "scheme/Scheme.h"
#include "scheme/SchemeKinds.h"
#include "settings/InitApp.h"
#include "settings/SharedConsts.h"
#include "translator/LogFile.h"
#include "translator/PackedDataFile.h"
#include "translator/StmConversion.h"
#include "translator/TranslatorHost.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include <exception>
#include <memory>

namespace {

QString settingOr(QString TInitModule::*member, const char16_t* fallback)
{
  return InitModule ? InitModule->*member : QString::fromUtf16(fallback);
}

// The packed data file of the last translation, when this one could not
// pack its sources: it holds the old data file and the old sources, and an
// upload must not take it for the new ones. Said in the log and to the user.
void dropStalePackedDataFile(TLogFile& log, const TProject& project)
{
  const QString packed =
      WinPath::join(project.GetProjectDir(), QString::fromUtf16(PackedDataFile::kFileName));
  QFile file(WinPath::toLocal(packed));
  if (!file.exists())
    return;
  const QString text =
      file.remove()
          ? QStringLiteral("Архив исходников не был создан, поэтому удалён файл ") + packed +
                QStringLiteral(" прошлой трансляции: в нём были старые данные и старые исходники.")
          : QStringLiteral("Архив исходников не был создан, а файл ") + packed +
                QStringLiteral(" прошлой трансляции удалить не удалось (") + file.errorString() +
                QStringLiteral("): в нём старые данные и старые исходники, не загружайте его в ЧПУ.");
  log.AddLine(text);
  QString error;
  if (!log.SaveLog(project.GetErrorFilePath(), &error))
    qWarning("The compile log could not be written after the packed data file was dropped: %s", qPrintable(error));
  Ui::messageDlg(text, Ui::MsgType::Warning, Ui::Yes);
}

QString dataName()
{
  return settingOr(&TInitModule::DataFile, SharedConsts::DataFile);
}

QString signalName()
{
  return settingOr(&TInitModule::SignalFile, SharedConsts::SignalFile);
}

bool exists(const QString& path)
{
  return QFileInfo::exists(WinPath::toLocal(path));
}

// Whether a file made from another one is older than it: then it was made
// before the other's last change. Both written within one tick of the file
// system's clock (a second on some) carry the same time, which is not older.
bool olderThan(const QString& made, const QString& from)
{
  const QDateTime madeAt = QFileInfo(WinPath::toLocal(made)).lastModified();
  const QDateTime fromAt = QFileInfo(WinPath::toLocal(from)).lastModified();
  return madeAt.isValid() && fromAt.isValid() && fromAt > madeAt;
}

// The scheme's file name without folder, cut before its last ".".
QString baseName(const TScheme& scheme)
{
  const QString name = scheme.GetShortName();
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot < 0 ? name : name.left(dot);
}

TMDIChild* schemeWindow(QMdiSubWindow* sub)
{
  return sub ? qobject_cast<TMDIChild*>(sub->widget()) : nullptr;
}

// The document of a scheme editor window, or null (a state-machine window).
TScheme* schemeOf(QMdiSubWindow* sub)
{
  TMDIChild* child = schemeWindow(sub);
  return child ? child->Scheme : nullptr;
}

// Saves and reloads the window's document (a state-machine window has
// nothing to reload).
TMDIChild::ReloadResult reload(QMdiSubWindow* sub)
{
  TMDIChild* child = schemeWindow(sub);
  return child ? child->ReloadScheme() : TMDIChild::ReloadResult::Reloaded;
}

// The frame stays disabled while a translate command runs, and is enabled
// again, with the progress forms hidden, on every way out of it. Disabling
// takes the keyboard focus away; it goes back where it was, or the user's
// next key would reach no window.
class DisabledFrame
{
public:
  explicit DisabledFrame(TMainForm& main)
      : m_main(main), m_focus(QApplication::focusWidget()), m_active(main.isActiveWindow())
  {
    m_main.setEnabled(false);
  }
  ~DisabledFrame()
  {
    if (ProgressCheck)
      ProgressCheck->hide();
    if (ProgressForm)
      ProgressForm->hide();
    m_main.setEnabled(true);
    // The progress forms were windows of their own: the frame comes back to
    // the front with the focus where it was.
    if (m_active && !m_main.isActiveWindow())
      m_main.activateWindow();
    if (m_focus && m_focus->isVisible() && m_focus->isEnabled())
      m_focus->setFocus(Qt::OtherFocusReason);
  }
  DisabledFrame(const DisabledFrame&) = delete;
  DisabledFrame& operator=(const DisabledFrame&) = delete;

private:
  TMainForm& m_main;
  QPointer<QWidget> m_focus;  // the widget that had the focus, if it still exists
  bool m_active;
};

// The open project as the translator sees it; rebuilt when the frame's
// project changes.
TTranslatorProject* openProject()
{
  static std::unique_ptr<ProjectForTranslator> adapter;
  static TProject* adapted = nullptr;
  TProject* project = MainForm ? MainForm->Project : nullptr;
  if (!project)
    return nullptr;
  if (project != adapted || !adapter) {
    adapter = std::make_unique<ProjectForTranslator>(*project);
    adapted = project;
  }
  return adapter.get();
}

// A progress form of the frame as the translations drive it.
class GaugeProgress final : public TTranslatorProgress
{
public:
  explicit GaugeProgress(GaugeForm* (*form)(), QLabel* (*second)() = nullptr) : m_form(form), m_second(second) {}

  void SetMax(int max) override { with([&](GaugeForm& f) { f.SetMax(max); }); }
  void SetPosition(int position) override { with([&](GaugeForm& f) { f.SetProgress(position); }); }
  int Position() const override { return m_form() ? m_form()->GetProgress() : 0; }
  void SetCaption(const QString& caption) override { with([&](GaugeForm& f) { f.setWindowTitle(caption); }); }
  void SetLabel(const QString& text) override { with([&](GaugeForm& f) { f.Label1->setText(text); }); }
  void SetSecondLabel(const QString& text) override
  {
    if (QLabel* label = m_second ? m_second() : nullptr) {
      label->setText(text);
      label->setVisible(!text.isEmpty());
    }
  }
  void Show() override { with([](GaugeForm& f) { f.ShowProgress(); }); }
  void Hide() override { with([](GaugeForm& f) { f.hide(); }); }
  void Repaint() override { with([](GaugeForm& f) { ProgressPaint::paintNow(&f); }); }

private:
  template <class F> void with(F&& f)
  {
    if (GaugeForm* form = m_form())
      f(*form);
  }
  GaugeForm* (*m_form)();
  QLabel* (*m_second)();
};

// The translation runs with the frame disabled, and the packing after it
// lets timers through while it waits for the archiver: the output viewer
// opened from a timer then would come up disabled with the frame, over a
// progress form still waiting. The command's last message (that the errors
// come first) runs an event loop of its own: the viewer opened from there
// would come up over the message, which would wait unseen under it. The log
// is shown once the command has ended: the frame works again, no long run
// holds the program and no message waits for an answer.
void showLogWhenFree(TMainForm& main, const QString& path, int delayMs = 0)
{
  constexpr int kRetryMs = 50;
  QTimer::singleShot(delayMs, &main, [&main, path] {
    if (!main.isEnabled() || BusyGuard::active() || QApplication::activeModalWidget())
      showLogWhenFree(main, path, kRetryMs);
    else
      main.ShowCompileLog(path);
  });
}

class FrameHost final : public TTranslatorHost
{
public:
  QString VersionText() const override { return MainForm ? MainForm->VersionText : QString(); }
  bool FtpSelected() const override { return MainForm && MainForm->FtpSelected; }
  void UploadDataFile() override
  {
    if (MainForm && translateHooks().uploadDataFile)
      translateHooks().uploadDataFile(*MainForm);
  }
  TTranslatorProgress* TranslationProgress() override { return &m_translation; }
  TTranslatorProgress* CheckProgress() override { return &m_check; }
  bool ProjectConvertToText() const override { return MainForm && MainForm->Project && MainForm->Project->ConvertToText; }
  void SetStatusText(int panel, const QString& text) override
  {
    if (MainForm)
      MainForm->SetStatusText(panel, text);
  }
  void ShowLog(const QString& path) override
  {
    if (TMainForm* main = MainForm)
      showLogWhenFree(*main, path);
  }
  bool TakeOrderByNames(const QString& path) override
  {
    TScheme* doc = MainForm ? MainForm->OpenSchemeDocument(path) : nullptr;
    if (!doc)
      return false;
    // The window's document is the file the run has just read: the same
    // names give it the same numbers.
    if (doc->SetOrderByNames())
      (void)doc->SaveToFile();
    return true;
  }

private:
  GaugeProgress m_translation{[]() -> GaugeForm* { return ProgressForm; }};
  GaugeProgress m_check{[]() -> GaugeForm* { return ProgressCheck; },
                        []() -> QLabel* { return ProgressCheck ? ProgressCheck->JvLabel1 : nullptr; }};
};

std::unique_ptr<FrameHost> g_host;

// A command handler never lets an exception out into the event loop: it
// goes to the application's handler, as any other failure of a command.
template <class F> void guarded(TMainForm& main, F&& command)
{
  try {
    command();
  } catch (const std::exception& e) {
    main.AppException(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    main.AppException(QString());
  }
}

}  // namespace

TranslateHooks& translateHooks()
{
  static TranslateHooks hooks;
  return hooks;
}

void InstallTranslateServices(TMainForm& main)
{
  // The scheme files that the translation reads hold driver pins and
  // connectors: their records are read like those of the other kinds.
  SchemeKinds::Install(RecordFormat::KindDriver,
                       [](Entitys::TEntityOwner* owner) -> Entitys::TEntity* { return new Entitys::TDriver(owner); });
  SchemeKinds::Install(RecordFormat::KindVarDriver,
                       [](Entitys::TEntityOwner* owner) -> Entitys::TEntity* { return new Entitys::TVarDriver(owner); });
  TFSM::InstallKind();
  Q_UNUSED(main);
  g_host = std::make_unique<FrameHost>();
  SetTranslatorHost(g_host.get());
}

void UninstallTranslateServices()
{
  if (TranslatorHost() == g_host.get())
    SetTranslatorHost(nullptr);
  g_host.reset();
}

void TMainForm::ConnectTranslateActions()
{
  connect(ExportAction, &QAction::triggered, this, [this] { guarded(*this, [this] { ExportActionExecute(); }); });
  connect(ExportSchemeAction, &QAction::triggered, this,
          [this] { guarded(*this, [this] { ExportSchemeActionExecute(); }); });
  connect(DebuCheck, &QCheckBox::toggled, this, [this] { guarded(*this, [this] { DebuCheckClick(); }); });
  connect(DebagShem1, &QAction::triggered, this, [this] { guarded(*this, [this] { DebagShem1Click(); }); });
  connect(ToolbarButton9727, &QToolButton::clicked, this,
          [this] { guarded(*this, [this] { ToolbarButton9727Click(); }); });
  connect(N9, &QAction::triggered, this, [this] { guarded(*this, [this] { ToolbarButton9727Click(); }); });
  connect(ToolbarButton9726, &QToolButton::clicked, this,
          [this] { guarded(*this, [this] { ToolbarButton9726Click(); }); });
  connect(DebugCheck1, &QAction::triggered, this, [this] { guarded(*this, [this] { ToolbarButton9726Click(); }); });
  connect(ShowErrorAction, &QAction::triggered, this, [this] { guarded(*this, [this] { ShowErrorActionExecute(); }); });
  connect(TypeAction, &QAction::triggered, this, [this] { guarded(*this, [this] { TypeActionExecute(); }); });
  connect(QVCAUTF81, &QAction::triggered, this, [this] { guarded(*this, [this] { QVCAUTF81Click(); }); });
  connect(QVCANewKOI8R1, &QAction::triggered, this, [this] { guarded(*this, [this] { QVCANewKOI8R1Click(); }); });
  connect(QVCASTM1, &QAction::triggered, this, [this] { guarded(*this, [this] { QVCASTM1Click(); }); });
}

void TMainForm::ExportActionExecute()
{
  const TranslateChoice choice =
      Project ? TranslateChoiceFor(Project->DeviceType, Project->DeviceVersion) : TranslateChoice();
  const int result = ExportProject(choice.code, choice.askUpload);
  if (choice.convertForPlc && result > 0 && LogFile->ErrorCount == 0)
    ConvertDataForStm();
}

int TMainForm::ExportProject(quint8 code, bool askUpload)
{
  if (!Project) {
    Ui::messageDlg(QStringLiteral("Нет открытого проекта!\nТрансляция только проекта!"), Ui::MsgType::Warning, Ui::Yes);
    return -1;
  }
  const DisabledFrame disabled(*this);
  if (!ReloadOpenSchemes())
    return -1;
  if (!Project->Save())
    qWarning("The project could not be saved before its translation");
  if (ProgressCheck)
    ProgressCheck->hide();
  TranslateHooks& hooks = translateHooks();
  if (hooks.checkProjectFilesExist && !hooks.checkProjectFilesExist(*this))
    return -1;

  LogFile->TranslateProject(openProject(), code, askUpload);

  if (LogFile->ErrorCount == 0 && Project->CreateArchieve && hooks.packProjectSources) {
    const QString archive = hooks.packProjectSources(*this, Project->Name, false);
    const bool packed = !archive.isEmpty() && exists(archive);
    if (packed && hooks.appendSourcesArchive)
      hooks.appendSourcesArchive(*this, archive);
    else if (!packed)
      dropStalePackedDataFile(*LogFile, *Project);
  }
  ShowErrorAction->setEnabled(true);
  const QString folder = Project->GetProjectDir();
  SetDebugDataFile(WinPath::join(folder, QStringLiteral("Debu") + dataName()), WinPath::join(folder, signalName()),
                   true);
  return 1;
}

bool TMainForm::SaveModifiedFsmWindows()
{
  for (TFSMChild* fsm : FsmChildren())
    if (fsm->Scheme->IsModified() && !SaveFsmChild(*fsm, false))
      return false;
  return true;
}

bool TMainForm::ReloadOpenSchemes()
{
  // The translator reads the state-machine files that the schemes name.
  if (!SaveModifiedFsmWindows())
    return false;
  const QList<QMdiSubWindow*> windows = MdiArea->subWindowList();
  if (ProgressCheck) {
    ProgressCheck->setWindowTitle(QStringLiteral("Проверка связей"));
    ProgressCheck->SetMax(int(windows.size()));
    ProgressCheck->ShowProgress();
  }
  for (int i = 0; i < windows.size(); ++i) {
    TScheme* scheme = schemeOf(windows[i]);
    if (!scheme)
      continue;
    if (ProgressCheck) {
      ProgressCheck->Label1->setText(scheme->GetFileName());
      ProgressCheck->SetProgress(i);
    }
    // A document that could not be saved stops the run after the save's
    // message: translating the older file on disk would report success for
    // a program that is not what the window shows.
    const TMDIChild::ReloadResult result = reload(windows[i]);
    if (result == TMDIChild::ReloadResult::LinksDropped)
      Ui::messageDlg(QStringLiteral("Проверьте линии в схеме!\nТрансляция прервана!"), Ui::MsgType::Warning, Ui::Yes);
    if (result != TMDIChild::ReloadResult::Reloaded) {
      if (ProgressCheck)
        ProgressCheck->hide();
      return false;
    }
  }
  return true;
}

void TMainForm::ExportSchemeActionExecute()
{
  QMdiSubWindow* active = MdiArea->activeSubWindow();
  if (!schemeOf(active)) {
    Ui::messageDlg(QStringLiteral(" Нет активной схемы \n F8 - трансляция только активной схемы !\n Трансляция проекта - Ctrl+F9"),
                   Ui::MsgType::Warning, Ui::Yes);
    return;
  }
  if (!Project) {
    Ui::messageDlg(QStringLiteral("Нет открытого проекта!\nТрансляция только проекта!"), Ui::MsgType::Warning, Ui::Yes);
    return;
  }
  const DisabledFrame disabled(*this);
  if (!SaveModifiedFsmWindows())
    return;
  const TMDIChild::ReloadResult reloaded = reload(active);
  if (reloaded == TMDIChild::ReloadResult::LinksDropped)
    Ui::showMessage(QStringLiteral("Проверьте линии в схеме\nТрансляция прервана!"));
  if (reloaded != TMDIChild::ReloadResult::Reloaded)
    return;
  // The reload made the window's document anew.
  TScheme* scheme = schemeOf(active);
  if (!scheme)
    return;
  const QString folder = Project->GetProjectDir();
  const QString logPath = WinPath::insertPrefix(Project->GetErrorFilePath(), QStringLiteral("Debu"));
  LogFile->TranslateScheme(folder, logPath, scheme);
  ShowErrorAction->setEnabled(true);
  const QString name = baseName(*scheme);
  if (DebuCheck->isChecked()) {
    const QString data = WinPath::join(folder, QStringLiteral("Debu") + name + dataName());
    const QString signalFile = WinPath::join(folder, name + signalName());
    if (exists(data) && exists(signalFile))
      SetDebugDataFile(data, signalFile, true);
  } else {
    SetDebugDataFile(WinPath::join(folder, QStringLiteral("Debu") + dataName()), WinPath::join(folder, signalName()),
                     true);
  }
}

void TMainForm::DebuCheckClick()
{
  DebagShem1->setChecked(DebuCheck->isChecked());
  LoadDebugData();
}

void TMainForm::DebagShem1Click()
{
  // The item has toggled its own mark; the box follows, and a change of the
  // box runs its own handler.
  DebuCheck->setChecked(DebagShem1->isChecked());
}

void TMainForm::LoadDebugData()
{
  if (!Project || DebuCheck->isChecked())
    return;
  const QString folder = Project->GetProjectDir();
  const QString data = WinPath::join(folder, QStringLiteral("Debu") + dataName());
  const QString signalFile = WinPath::join(folder, signalName());
  if (exists(data) && exists(signalFile))
    SetDebugDataFile(data, signalFile, true);
  else
    Ui::showMessage(QStringLiteral("Hет файла отладки!\nНеобходимо транслировать проект для отладки!"));
}

void TMainForm::OpenDebugger(bool timers)
{
  if (!Project) {
    Ui::messageDlg(QStringLiteral("Нет открытого проекта\nОтладка только проекта!"), Ui::MsgType::Warning, Ui::Yes);
    return;
  }
  const QString folder = Project->GetProjectDir();
  QString data;
  QString signalFile;
  QString missing;
  TScheme* scheme = nullptr;
  if (DebuCheck->isChecked()) {
    scheme = schemeOf(MdiArea->activeSubWindow());
    if (!scheme) {
      Ui::messageDlg(QStringLiteral(" Нет активной схемы! \n Для отладки проекта снимите флажок \"Работа со схемой\" "),
                     Ui::MsgType::Warning, Ui::Yes);
      return;
    }
    const QString name = baseName(*scheme);
    data = WinPath::join(folder, QStringLiteral("Debu") + name + dataName());
    signalFile = WinPath::join(folder, name + signalName());
    missing = timers ? QStringLiteral(" Не найден файл данных \nСтранслируйте схему для олладки ")
                     : QStringLiteral(" Не найден файл данных \n Странслируйте схему для отладки ");
  } else {
    data = WinPath::join(folder, QStringLiteral("Debu") + dataName());
    signalFile = WinPath::join(folder, signalName());
    missing = timers ? QStringLiteral(" Не найден файл данных \nНажмите Ctrl+F9 для трансляции ")
                     : QStringLiteral(" Не найден файл данных \nСтранслируйте проект.");
  }
  if (!exists(data) || !exists(signalFile)) {
    Ui::messageDlg(missing, Ui::MsgType::Warning, Ui::Yes);
    return;
  }
  // The scheme's own debug data is made by its translation alone: after the
  // scheme was changed and saved, the debugger would run the logic it had
  // before on the new drawing, and the user would take it for the new one.
  if (scheme && olderThan(data, scheme->GetFileName()))
    Ui::messageDlg(QStringLiteral("Файл отладки ") + QFileInfo(WinPath::toLocal(data)).fileName() +
                       QStringLiteral(" старше схемы ") + scheme->GetShortName() +
                       QStringLiteral(":\nотладчик выполнит логику схемы без её последних изменений.\n"
                                      "Обновите его командой \"Транслировать для отладки\" (F8)."),
                   Ui::MsgType::Warning, Ui::Yes);
  SetDebugDataFile(data, signalFile, false);
  if (timers)
    ShowDebugTimers();
  else
    ShowDebugger();
}

void TMainForm::ToolbarButton9727Click()
{
  OpenDebugger(true);
}

void TMainForm::ToolbarButton9726Click()
{
  OpenDebugger(false);
}

void TMainForm::ShowErrorActionExecute()
{
  if (Project)
    ShowCompileLog(WinPath::toLocal(Project->GetErrorFilePath()));
}

void TMainForm::ShowCompileLog(const QString& path)
{
  // Before the first translation there is no log to show, in any viewer.
  if (!QFileInfo(WinPath::resolveExisting(path)).isFile()) {
    TShowExportDlg::SayNotFound(QFileInfo(path).fileName());
    return;
  }
  if (Shell::openFile(path))
    return;
  // A desktop without a program for the log's type opens nothing, and the
  // user would wait for a window that never comes.
  Ui::showMessage(QStringLiteral("Не удалось открыть файл ") + path +
                  QStringLiteral(" программой просмотра системы.\nСообщения трансляции будут показаны здесь."));
  if (ShowExportDlg && Project)
    ShowExportDlg->Execute(*Project, path);
}

void TMainForm::TypeActionExecute()
{
  if (PinDriverDlg)
    Ui::execDialog(*PinDriverDlg);
  if (Project)
    Project->Modified = true;
}

void TMainForm::QVCAUTF81Click()
{
  ExportProject(2, true);
}

void TMainForm::QVCANewKOI8R1Click()
{
  ExportProject(3, true);
}

void TMainForm::QVCASTM1Click()
{
  ConvertDataForStm();
}

void TMainForm::ConvertDataForStm()
{
  ::ConvertDataForStm(openProject());
}
