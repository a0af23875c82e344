#include "app/AppSeams.h"

#include "app/Main.h"
#include "dialogs/ElementDialogs.h"

#include <memory>

FrameHooks& frameHooks()
{
  static FrameHooks hooks;
  return hooks;
}

void InstallFrameHooks()
{
  // One assignment per part of the program that supplies a hook, e.g.
  //   frameHooks().openFsm = [](TMainForm& main, const QString& path) { main.OpenFsmChild(path); };
}

namespace {
std::unique_ptr<TElementDialogs> g_propertyDialogs;  // the model's Edit reaches the property forms
}  // namespace

void InstallServices(TMainForm& main)
{
  g_propertyDialogs = std::make_unique<TElementDialogs>();
  // One line per service interface of a lower subsystem that the frame
  // implements, e.g. setMainWindowServices(&main's adapter).
  Q_UNUSED(main);
}

void UninstallServices()
{
  g_propertyDialogs.reset();
}
