#pragma once

#include "app/AppForms.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class TInitModule;

// How the program is started; the defaults are those of the real program,
// tests replace the message loop and the form table.
struct StartupOptions {
  QStringList arguments;                          // the program first, then its arguments
  QString iniPath;                                // empty: graphic.ini where the settings module decides
  std::function<int()> messageLoop;               // empty: the application's event loop
  std::optional<std::vector<LongLivedForm>> forms;  // empty: LongLivedForms()
  bool showSplash = true;
};

// Runs the program: splash, title, help file, the frame, the settings
// module, the long-lived forms, the message loop, and at exit the forms in
// reverse order with the settings written. Returns the exit code: non-zero
// when start-up failed (after its message) or the settings could not be
// written.
int RunProgram(const StartupOptions& options);

// Writes graphic.ini at exit; a failure is shown to the user and gives false.
[[nodiscard]] bool SaveSettingsAtExit(TInitModule& settings);

// The application's help file, a bare name resolved against the program's folder.
QString ApplicationHelpFile();
