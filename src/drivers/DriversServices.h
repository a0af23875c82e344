#pragma once

#include <QString>

class TDriversInfo;

// What the drivers dialogs need of the main window; the main window installs
// its implementation at start-up. Without one, each call does nothing (and
// the project name is empty).
class TDriversMainServices
{
public:
  virtual ~TDriversMainServices() = default;
  // Caption of the project-name label: the tail of print headings.
  virtual QString ProjectName() const = 0;
  // Opens a help file of the program's folder, or says that it is missing.
  virtual void OpenHelpFile(const QString& name) = 0;
  // Presets the find-signal dialog with the name and runs the search.
  virtual void FindSignal(const QString& name) = 0;
};

// What the drivers dialogs need of the debugger: adding a signal (0 input,
// 1 output) to its watch list, unless the list already holds that name.
class TDriversDebugServices
{
public:
  virtual ~TDriversDebugServices() = default;
  virtual void AddDebugSignal(const QString& name, int direction) = 0;
};

// Installers; not owned, nullptr removes. Both return the previous one.
TDriversMainServices* SetDriversMainServices(TDriversMainServices* services);
TDriversMainServices* DriversMainServices();
TDriversDebugServices* SetDriversDebugServices(TDriversDebugServices* services);
TDriversDebugServices* DriversDebugServices();

// The project's master table, owned by the pin and driver dialog, which
// registers it here while it exists; readers below the dialogs (the model's
// driver pins) reach it through this without a widget header. nullptr while
// no dialog exists.
TDriversInfo* MasterDriversInfo();
void SetMasterDriversInfo(TDriversInfo* master);

// The signal-grid row that was current when the pin and driver dialog last
// closed with OK (1 = first signal row, 0 = none before any OK). The
// dialog reports it here and the insert-pin dialog, which opens the pin and
// driver dialog, takes it from here.
int ChosenSignalRow();
void SetChosenSignalRow(int row);
