#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

// What the scheme editor, its document and the dialogs above it need of the
// debugger: the debugger installs its implementation at start-up. Without
// one (tests, tools) nothing is watched or loaded, the debugger counts as
// inactive, every internal signal is taken as an input and no truth table
// is built.
class TSchemeDebugServices
{
public:
  virtual ~TSchemeDebugServices() = default;
  // Adds name=direction (0 input, 1 output) to the watch list unless the
  // list holds that name.
  virtual void AddDebugSignal(const QString& name, int direction) = 0;
  // Adds the inputs, then the outputs, and refreshes the debugger's lists.
  virtual void AddSignalsToDebugger(const QStringList& inputs, const QStringList& outputs) = 0;
  // Hands the debugger a debug data file; reloads when the path is new or
  // forced is set.
  virtual void SetDebugDataFile(const QString& dataFile, const QString& signalFile, bool forced) = 0;
  // SetDebugDataFile forced, then the signal analysis of the signature window.
  virtual void CheckSchemeSignals(const QString& dataFile, const QString& signalFile) = 0;
  // Fills table (one entry per combination of the 16 simulator inputs) with
  // the truth table of the program loaded from dataFile; false, the table
  // untouched, when none was produced.
  [[nodiscard]] virtual bool BuildCaseTable(const QString& dataFile, const QString& signalFile, int flag,
                                            std::vector<quint32>& table) = 0;
  // True while the debugger window is not the application's active window.
  virtual bool IsDebuggerInactive() const = 0;
  // Asks, in the internal-signal dialog captioned with the name, whether an
  // internal signal is watched as an input (0) or an output (1).
  virtual int AskInternalSignalDirection(const QString& name) = 0;
};

// Installs the services (not owned; nullptr removes) and returns the
// previous ones.
TSchemeDebugServices* SetSchemeDebugServices(TSchemeDebugServices* services);
TSchemeDebugServices* SchemeDebugServices();
