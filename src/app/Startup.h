#pragma once

#include "app/AppForms.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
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

class TMainForm;

// The program between start-up and exit: the frame, the settings module and
// the long-lived forms, with every service and hook installed. RunProgram
// holds one around the message loop; the program's end-to-end tests hold one
// to drive the frame exactly as users get it.
class Program
{
public:
  Program();
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Start-up up to the message loop: splash, title, help file, hooks, the
  // frame, the settings module, the forms, the services; the frame is shown
  // with the arguments (the file to open once it is on the screen). Throws
  // when a step fails; stop() still frees what was made.
  void start(const StartupOptions& options);
  // Frees everything in the reverse order of creation and writes the
  // settings; safe to call twice.
  void stop();

  TMainForm& main();
  bool settingsSaved() const;

private:
  class Forms;
  std::unique_ptr<Forms> m_forms;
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
