#include "app/AppSeams.h"

#include "app/Main.h"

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

void InstallServices(TMainForm& main)
{
  // One line per service interface of a lower subsystem that the frame
  // implements, e.g. setMainWindowServices(&main's adapter).
  Q_UNUSED(main);
}

void UninstallServices()
{
}
