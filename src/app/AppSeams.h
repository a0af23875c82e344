#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TMainForm;

// Where the parts of the program that the frame does not build itself plug
// into it. Each hook is set once, by InstallFrameHooks() before the frame is
// created; an empty hook means that part is not in this build, and the frame
// then says so instead of failing.
struct FrameHooks {
  // The project-open steps for a project file: closes any open project,
  // creates, loads and shows the new one, and adds it to the recent list.
  std::function<void(TMainForm&, const QString& path)> openProject;
  // Saves and frees the open project and closes every editor window; false
  // when a window stays open (its user cancelled), and the project with it.
  std::function<bool(TMainForm&)> closeProject;
  // The scheme-window opener for a scheme or symbol file.
  std::function<void(TMainForm&, const QString& path)> openScheme;
  // Opens a state-machine window on a file; needs no project.
  std::function<void(TMainForm&, const QString& path)> openFsm;
  // Compares the lists' lengths with the active state-machine window's pin
  // counts and says when they differ.
  std::function<void(TMainForm&, const QString& path, const QStringList& inputs, const QStringList& outputs)>
      checkFsmPinCounts;
};

FrameHooks& frameHooks();

// Fills the hooks with the parts of this build; run once at start-up, before
// the frame exists.
void InstallFrameHooks();

// The services of the frame that lower subsystems call through their own
// interfaces are installed here, right after the frame is created, and
// removed before it goes.
void InstallServices(TMainForm& main);
void UninstallServices();
