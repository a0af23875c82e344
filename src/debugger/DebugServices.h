#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

// The debugger's services for the rest of the program. They work on the
// long-lived debugger forms (fmDebug, fmIO) and on the program's stored watch
// list; without a debugger window they change only the watch list.

// Hands the debugger a debug data file (the signal list is not read). When
// the file exists and its path differs from the loaded one or forced is set,
// the watch list is kept, the file is loaded afresh and the lists are
// rebuilt; otherwise the run-time is loaded only if nothing is. Nothing
// happens for a file that does not exist.
void SetDebugDataFile(const QString& dataFile, const QString& signalFile, bool forced);
// Restores the watch list into the debugger's lists and shows its window.
void ShowDebugger();
// Restores the watch list and opens the timing diagrams (the debugger window
// while the program has no timing-diagram window).
void ShowDebugTimers();
// Appends name=direction (0 input, 1 output) to the watch list unless it holds
// that name; the lists change at the next restore.
void AddDebugSignal(const QString& name, int direction);
// AddDebugSignal for each input, then each output; then the lists are
// restored.
void AddSignalsToDebugger(const QStringList& inputs, const QStringList& outputs);
// SetDebugDataFile forced; then, when the file exists, the signal analysis.
void CheckSchemeSignals(const QString& dataFile, const QString& signalFile);
// Fills table (65536 entries) with the truth table of the loaded program for
// a CASE element; the caller loads the data file first. Returns false, with
// the table untouched, when no table was produced.
[[nodiscard]] bool BuildCaseTable(const QString& dataFile, const QString& signalFile, int flag,
                                  std::vector<quint32>& table);
// True while the debugger window is not the application's active window.
bool IsDebuggerInactive();
// Empties the forced inputs, both lists and the stored watch list.
void ClearDebugSignals();

// Installs the debugger's implementations of the service interfaces that the
// drivers dialogs and the scheme editor call; the uninstaller removes them.
void InstallDebuggerServices();
void UninstallDebuggerServices();
