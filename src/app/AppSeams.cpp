#include "app/AppSeams.h"

#include "app/FrameFsmServices.h"
#include "app/FrameSymbolServices.h"
#include "app/Main.h"
#include "app/MainServices.h"
#include "app/MainTranslate.h"
#include "app/Project.h"
#include "app/Startup.h"
#include "debugger/DebugServices.h"
#include "debugger/DebuggerLinks.h"
#include "debugger/fmIO.h"
#include "dialogs/DialogServices.h"
#include "dialogs/ElementDialogs.h"
#include "fsm/FSMHost.h"
#include "fsm/FsmFormDialogs.h"
#include "scheme/Scheme.h"

#include <QPointer>

#include <memory>

namespace {

// The debugger's view of the frame: the open project's folder and the help
// file.
class FrameForDebugger final : public DebuggerFrameLink
{
public:
  QPointer<TMainForm> main;

  QString ProjectDir() const override { return main && main->Project ? main->Project->GetProjectDir() : QString(); }
  // The frame's own help command: a missing help file is named, not passed
  // over in silence.
  void ShowHelp() override
  {
    if (main)
      main->HelpContenstActionExecute();
  }
  void FindSignal(const QString& name) override
  {
    if (services)
      services->FindSignal(name);
  }
  MainServices* services = nullptr;  // the frame's, while installed
};

FrameForDebugger g_frameForDebugger;

// The connector dialog's question for "В отладчик", asked in the debugger's
// internal-signal dialog, which closes only through OK.
class DirectionFromDebugger final : public TSignalDirectionPrompt
{
public:
  bool AskDirection(const QString& name, int& direction) override
  {
    if (!fmIO)
      return false;
    direction = fmIO->Ask(name);
    return true;
  }
};

DirectionFromDebugger g_directionPrompt;

}  // namespace

FrameHooks& frameHooks()
{
  static FrameHooks hooks;
  return hooks;
}

void InstallFrameHooks()
{
  // One assignment per part of the program that supplies a hook, e.g.
  //   frameHooks().openFsm = [](TMainForm& main, const QString& path) { main.OpenFsmChild(path); };
  FrameHooks& hooks = frameHooks();
  hooks.openProject = [](TMainForm& main, const QString& path) { (void)main.OpenProjectFile(path, true); };
  hooks.closeProject = [](TMainForm& main) { return main.CloseProject(); };
  hooks.openScheme = [](TMainForm& main, const QString& path) { main.CreateMDIChild(path); };
  hooks.openFsm = [](TMainForm& main, const QString& path) { main.OpenFsmChild(path); };
  hooks.checkFsmPinCounts = [](TMainForm& main, const QString& path, const QStringList& inputs,
                               const QStringList& outputs) { main.CheckFsmPinCounts(path, inputs, outputs); };
  translateHooks().uploadDataFile = [](TMainForm& main) { main.UploadDataFile(); };
}

namespace {

// The property dialogs' view of the active editor window: its scheme's
// element count for the order list and its numbers for the duplicate check.
class ActiveSchemeForDialogs final : public TDialogServices
{
public:
  TMainForm* main = nullptr;  // the frame while it exists
  bool ActiveIsSchemeWindow() const override { return document() != nullptr; }
  int ActiveElementCount() const override
  {
    TScheme* scheme = document();
    return scheme ? scheme->ElementCount() : 0;
  }
  Entitys::TElement* ActiveFindElementByNumber(int number) const override
  {
    TScheme* scheme = document();
    return scheme ? scheme->FindElementByNumber(number) : nullptr;
  }

private:
  TScheme* document() const { return main ? main->ActiveSchemeDocument() : nullptr; }
};

ActiveSchemeForDialogs g_activeScheme;
std::unique_ptr<TElementDialogs> g_propertyDialogs;  // the model's Edit reaches the property forms
std::unique_ptr<MainServices> g_mainServices;        // what the lower parts ask of the frame
std::unique_ptr<FrameSymbolServices> g_symbolServices;  // the symbol element's dialog and windows
TFsmFormDialogs g_fsmDialogs;  // the state-machine objects' Edit reaches their forms
std::unique_ptr<FrameFsmServices> g_fsmServices;        // the state-machine element's dialog and windows
}  // namespace

void InstallServices(TMainForm& main)
{
  g_propertyDialogs = std::make_unique<TElementDialogs>();
  g_activeScheme.main = &main;
  SetDialogServices(&g_activeScheme);
  g_mainServices = std::make_unique<MainServices>(main);
  g_mainServices->Install();
  g_symbolServices = std::make_unique<FrameSymbolServices>(main);
  SetSymbolServices(g_symbolServices.get());
  SetFsmHost(g_mainServices.get());
  FSMEntitys::SetFsmDialogs(&g_fsmDialogs);
  g_fsmServices = std::make_unique<FrameFsmServices>(main);
  SetFSMServices(g_fsmServices.get());
  // One line per service interface of a lower subsystem that the frame
  // implements, e.g. setMainWindowServices(&main's adapter).
  g_frameForDebugger.main = &main;
  g_frameForDebugger.services = g_mainServices.get();
  SetDebuggerFrameLink(&g_frameForDebugger);
  InstallDebuggerServices();
  SetSignalDirectionPrompt(&g_directionPrompt);
  InstallTranslateServices(main);
  InstallArchiveHooks();
}

void UninstallServices()
{
  UninstallArchiveHooks();
  UninstallTranslateServices();
  g_propertyDialogs.reset();
  if (FSMEntitys::FsmDialogs() == &g_fsmDialogs)
    FSMEntitys::SetFsmDialogs(nullptr);
  if (FsmHost() == g_mainServices.get())
    SetFsmHost(nullptr);
  if (DialogServices() == &g_activeScheme)
    SetDialogServices(nullptr);
  g_activeScheme.main = nullptr;
  g_frameForDebugger.services = nullptr;
  if (g_mainServices)
    g_mainServices->Uninstall();
  g_mainServices.reset();
  if (SymbolServices() == g_symbolServices.get())
    SetSymbolServices(nullptr);
  g_symbolServices.reset();
  if (FSMServices() == g_fsmServices.get())
    SetFSMServices(nullptr);
  g_fsmServices.reset();
  if (SignalDirectionPrompt() == &g_directionPrompt)
    SetSignalDirectionPrompt(nullptr);
  UninstallDebuggerServices();
  SetDebuggerFrameLink(nullptr);
  g_frameForDebugger.main = nullptr;
}
