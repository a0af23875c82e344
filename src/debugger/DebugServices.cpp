#include "debugger/DebugServices.h"

#include "debugger/DebuggerLinks.h"
#include "debugger/SignalAnalyser.h"
#include "debugger/DebugWatchList.h"
#include "debugger/fmDebug.h"
#include "debugger/fmIO.h"
#include "debugger/QVAC.h"
#include "drivers/DriversServices.h"
#include "platform/WinPath.h"
#include "scheme/SchemeDebugServices.h"

#include <QApplication>
#include <QFileInfo>

namespace {

bool fileExists(const QString& path)
{
  return !path.isEmpty() && QFileInfo(WinPath::resolveExisting(path)).isFile();
}

// What the drivers dialogs and the scheme editor reach the debugger through.
class DebuggerServices final : public TDriversDebugServices, public TSchemeDebugServices
{
public:
  void AddDebugSignal(const QString& name, int direction) override { ::AddDebugSignal(name, direction); }
  void AddSignalsToDebugger(const QStringList& inputs, const QStringList& outputs) override
  {
    ::AddSignalsToDebugger(inputs, outputs);
  }
  void SetDebugDataFile(const QString& dataFile, const QString& signalFile, bool forced) override
  {
    ::SetDebugDataFile(dataFile, signalFile, forced);
  }
  void CheckSchemeSignals(const QString& dataFile, const QString& signalFile) override
  {
    ::CheckSchemeSignals(dataFile, signalFile);
  }
  bool BuildCaseTable(const QString& dataFile, const QString& signalFile, int flag,
                      std::vector<quint32>& table) override
  {
    return ::BuildCaseTable(dataFile, signalFile, flag, table);
  }
  bool IsDebuggerInactive() const override { return ::IsDebuggerInactive(); }
  int AskInternalSignalDirection(const QString& name) override { return fmIO ? fmIO->Ask(name) : 0; }
};

DebuggerServices g_services;

}  // namespace

void SetDebugDataFile(const QString& dataFile, const QString& signalFile, bool forced)
{
  Q_UNUSED(signalFile);
  if (!fmDebug || !fileExists(dataFile)) return;
  if (dataFile != fmDebug->RunTime().DataFileName || forced) {
    fmDebug->StoreDebugLists();
    fmDebug->RunTime().DataFileName = dataFile;
    // A refused file has been reported by the load; the lists stay empty
    // and the watch list waits for the next good one.
    if (fmDebug->InitRunTime(true)) fmDebug->RestoreDebugLists();
  } else {
    fmDebug->InitRunTime(false);
  }
}

void ShowDebugger()
{
  if (!fmDebug) return;
  fmDebug->RestoreDebugLists();
  fmDebug->show();
  fmDebug->raise();
  fmDebug->activateWindow();
}

void ShowDebugTimers()
{
  if (!fmDebug) return;
  // Without a timing-diagram window the command would open nothing; the
  // debugger's own window shows the same signals.
  if (!TimingDiagram().Exists()) {
    ShowDebugger();
    return;
  }
  fmDebug->RestoreDebugLists();
  fmDebug->ButTimersClick();
}

void AddDebugSignal(const QString& name, int direction)
{
  DebugWatchList::Program().Add(name, direction);
}

void AddSignalsToDebugger(const QStringList& inputs, const QStringList& outputs)
{
  for (const QString& name : inputs) AddDebugSignal(name, 0);
  for (const QString& name : outputs) AddDebugSignal(name, 1);
  if (fmDebug) fmDebug->RestoreDebugLists();
}

void CheckSchemeSignals(const QString& dataFile, const QString& signalFile)
{
  SetDebugDataFile(dataFile, signalFile, true);
  if (fileExists(dataFile)) Signature().SignatureActionExecute();
}

bool BuildCaseTable(const QString& dataFile, const QString& signalFile, int flag, std::vector<quint32>& table)
{
  Q_UNUSED(dataFile);
  Q_UNUSED(signalFile);
  Q_UNUSED(flag);
  // Only a program that is really loaded can give a truth table; an empty
  // or stale table would be written into the element as if it were one.
  if (!fmDebug || !fmDebug->IsLoadedFlag()) return false;
  std::vector<quint32> built(SignalAnalyser::kTruthRows, 0);
  // The signature window builds it when the program has one; otherwise the
  // run-time's own analysis does.
  const bool ok = Signature().Exists()
                     ? Signature().BuildTruthTable(built)
                     : SignalAnalyser(fmDebug->RunTime()).BuildTruthTable(built) == SignalAnalyser::Outcome::Done;
  if (!ok || built.size() != SignalAnalyser::kTruthRows) return false;
  table = std::move(built);
  return true;
}

bool IsDebuggerInactive()
{
  return !fmDebug || QApplication::activeWindow() != fmDebug;
}

void ClearDebugSignals()
{
  if (fmDebug) fmDebug->ClearLists();
  DebugWatchList::Program().Clear();
}

void InstallDebuggerServices()
{
  SetDriversDebugServices(&g_services);
  SetSchemeDebugServices(&g_services);
}

void UninstallDebuggerServices()
{
  if (DriversDebugServices() == &g_services) SetDriversDebugServices(nullptr);
  if (SchemeDebugServices() == &g_services) SetSchemeDebugServices(nullptr);
}
