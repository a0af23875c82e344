// Commands on the document's files and order: clipboard, autosave, reload,
// numbering, the scheme check and the signals sent to the debugger.
#include "scheme/ChildWin.h"

#include "platform/Ui.h"
#include "scheme/AutoNames.h"
#include "scheme/EditorHost.h"
#include "scheme/Scheme.h"
#include "scheme/SchemeDebugServices.h"
#include "settings/InitApp.h"
#include "platform/StoredName.h"

#include <QLineEdit>

#include <algorithm>

using namespace Entitys;

// Clipboard ----------------------------------------------------------------------------------

void TMDIChild::CopyActionExecute()
{
  // A failed copy leaves the host's clipboard state and the enabling as they were.
  if (!Scheme->CopyToClipboard())
    return;
  // The host must hear of the copy before UpdateEditActions, which asks it whether Paste is
  // enabled.
  if (TEditorHost* host = EditorHost())
    host->SetClipboardFull(true);
  UpdateEditActions();
}

void TMDIChild::CutActionExecute()
{
  if (!Scheme->CopyToClipboard())
    return;  // nothing is deleted that could not be copied
  if (TEditorHost* host = EditorHost())
    host->SetClipboardFull(true);
  Scheme->DeleteSelection();
  // The cut may have removed the entity on the cursor.
  ForgetGoneCursorObject();
  UpdateEditActions();
  ShowBuffer();
}

void TMDIChild::PasteActionExecute()
{
  // Nothing is inserted yet: mode 13 only arms the paste, and PasteAt does it at the point
  // pressed.
  Scheme->ClearSelection();
  SetMode(13);
  ShowBuffer();
}

void TMDIChild::PasteAt(QPoint p)
{
  ++m_modalDepth;  // a refusal message must not let the autosave in
  const bool pasted = Scheme->PasteFromClipboard(p.x(), p.y());
  --m_modalDepth;
  // Back to selection mode, so that the next press does not try the same paste again.
  if (!pasted) {
    SetMode(1);
    return;
  }
  // The copy stands on the sheet from this press on, whether the pointer
  // moves before the release or not: the drawing has changed. A copy whose
  // every part was already there (links on identical links) adds nothing.
  if (Scheme->HasSelection())
    Scheme->SetModified(true);
}

// Autosave and reload ------------------------------------------------------------------------

void TMDIChild::AutosaveTimerTimer()
{
  // A blocked tick is skipped, not queued; saving waits for a later one.
  if (IsAutosaveBlocked())
    return;
  (void)Scheme->Autosave();
}

// On success the old TScheme is freed together with its undo list, so pointers to it or its
// entities must not be kept across this call.
TMDIChild::ReloadResult TMDIChild::ReloadScheme()
{
  const QString name = Scheme->GetFileName();
  // Only a named document that was written may be read back: otherwise the
  // drawing would be replaced by an older file, or by nothing.
  if (name.isEmpty() || !Scheme->SaveToFile())
    return ReloadResult::Failed;
  // Loaded beside the old document, which is given up only once the reading has succeeded.
  auto* fresh = new TScheme(this);
  fresh->SetFileName(name);
  if (fresh->LoadFromFile() != TScheme::LoadResult::Loaded) {
    delete fresh;
    return ReloadResult::Failed;
  }
  // The cursor object belongs to the document about to be freed.
  SetCursorObject(nullptr);
  const int zoom = Scheme->Zoom;
  delete Scheme;
  Scheme = fresh;
  Scheme->SetZoom(zoom);
  const bool dropped = Scheme->DuplicatesDropped;
  // Dropped links make the drawing differ from its file, so it counts as modified; otherwise the
  // two agree.
  Scheme->SetModified(dropped);
  UpdateActionExecute();
  RedrawActionExecute();
  return dropped ? ReloadResult::LinksDropped : ReloadResult::Reloaded;
}

// Reading the file back drops duplicate links, which lie unseen on top of each other.
void TMDIChild::N20Click()
{
  (void)ReloadScheme();
}

// Numbering ------------------------------------------------------------------------------------

void TMDIChild::OrderActionExecute()
{
  SetMode(14);
  Scheme->SetModified(true);
  // The number the next clicked element gets; ReleaseNumberElement raises it.
  ElementCounter = 1;
  Scheme->ClearSelection();
  Scheme->BeginElementNumbering();
  RedrawActionExecute();
}

void TMDIChild::OrderVarDriverActionExecute()
{
  // Same course as OrderActionExecute, with its own mode and counter.
  SetMode(20);
  Scheme->SetModified(true);
  ConnectorCounter = 1;
  Scheme->ClearSelection();
  Scheme->BeginVarDriverNumbering();
  RedrawActionExecute();
}

void TMDIChild::N22Click()
{
  TEditorHost* host = EditorHost();
  // Works on the host's active window, or on this one if there is none. The status text and redraw
  // go to the same target.
  TMDIChild* target = host && host->ActiveChild() ? host->ActiveChild() : this;
  const bool ok = target->Scheme->SetOrderByNames() != 0;
  if (ok)
    target->Scheme->SetModified(true);  // the new numbers are kept only when the scheme is saved
  target->SetStatusText(4, ok ? QStringLiteral("Схема пронумерована.") : QStringLiteral("Схема не пронумерована."));
  target->RedrawActionExecute();
}

// The field is cleared only after the names are given, so an old prefix does not reappear.
void TMDIChild::ApplyAutoNames(const QString& prefix)
{
  Scheme->AutoNameElements(prefix);
  if (fmAutoNames)
    fmAutoNames->Edit1->clear();
}

void TMDIChild::ReleaseNumberElement(QPoint p)
{
  TElement* e = Scheme->FindElementAt(p.x(), p.y());
  if (!e)
    return;
  // A refused number leaves the counter unchanged, so the same number is offered again.
  if (Scheme->NumberElement(ElementCounter, e, false)) {
    ++ElementCounter;
    // Already raised, so this shows the number of the next element: after the first click it reads
    // 2.
    SetStatusText(1, QStringLiteral("Элемент № ") + QString::number(ElementCounter));
  } else {
    Scheme->ClearSelection();
  }
  RedrawActionExecute();
  // True once every number is given: with 3 elements the third success makes the counter 4, and 3
  // < 4.
  if (Scheme->ElementCount() < ElementCounter) {
    if (fmAutoNames) {
      fmAutoNames->Edit1->clear();
      fmAutoNames->NameField = StoredName::Field::ElementName;
      fmAutoNames->Capacity = Scheme->AutoNameCapacity();
      if (ExecModal(*fmAutoNames) == QDialog::Accepted)
        ApplyAutoNames(fmAutoNames->Edit1->text());
      fmAutoNames->Edit1->clear();
    }
    Scheme->EndElementNumbering();
    SetMode(1);
    m_scrollCursor = 0;
    ApplyCursors();
    RedrawActionExecute();
  }
}

// Follows ReleaseNumberElement, but ends without the naming dialog.
void TMDIChild::ReleaseNumberConnector(QPoint p)
{
  TElement* v = Scheme->FindVarDriverAt(p.x(), p.y());
  if (!v)
    return;
  if (Scheme->NumberVarDriver(ConnectorCounter, v, false)) {
    ++ConnectorCounter;
    SetStatusText(1, QStringLiteral("Вывод № ") + QString::number(ConnectorCounter));
  } else {
    Scheme->ClearSelection();
  }
  RedrawActionExecute();
  if (Scheme->VarDriverCount() < ConnectorCounter) {
    Scheme->EndVarDriverNumbering();
    SetMode(1);
    m_scrollCursor = 0;
    ApplyCursors();
    RedrawActionExecute();
  }
}

void TMDIChild::EndNumbering()
{
  // Reads the current mode, so it must run before the mode is changed. In other modes it only
  // redraws.
  if (GetMode() == 14)
    Scheme->EndElementNumbering();
  else if (GetMode() == 20)
    Scheme->EndVarDriverNumbering();
  RedrawActionExecute();
}

// Debugger ---------------------------------------------------------------------------------------

bool TMDIChild::DebuggerInactive() const
{
  // Without debug services no debugger can be active, so editing is allowed.
  TSchemeDebugServices* debug = SchemeDebugServices();
  return !debug || debug->IsDebuggerInactive();
}

void TMDIChild::CheckSchemeActionExecute()
{
  TEditorHost* host = EditorHost();
  if (!host)
    return;
  // File names are appended directly, so the directory must end with a separator.
  const QString dir = host->ProjectDir();
  const TInitModule& s = Settings();
  QString base = Scheme->GetShortName();
  // Cuts the last extension only: "a.b.c" becomes "a.b".
  if (const qsizetype dot = base.lastIndexOf(QLatin1Char('.')); dot >= 0)
    base = base.left(dot);
  QString log = host->ErrorFilePath();
  // Finds the last separator of either kind, so the prefix goes before the file name: "x/err"
  // becomes "x/Debuerr". Without a separator cut is -1 and the insertion is at 0.
  const qsizetype cut = std::max(log.lastIndexOf(QLatin1Char('\\')), log.lastIndexOf(QLatin1Char('/')));
  log.insert(cut + 1, QStringLiteral("Debu"));
  ++m_modalDepth;
  const bool ok = host->TranslateSchemeForDebug(dir, log, *Scheme);
  --m_modalDepth;
  if (!ok) {
    Ui::showMessage(QStringLiteral(" Сначала надо исправить ошибки,\n а потом запускать проверку схемы."));
    return;
  }
  if (TSchemeDebugServices* debug = SchemeDebugServices()) {
    // The data file name carries the prefix, the signal file name does not.
    const QString data = dir + QStringLiteral("Debu") + base + s.DataFile;
    const QString signalFile = dir + base + s.SignalFile;
    // The files are set before the check that uses them.
    debug->SetDebugDataFile(data, signalFile, true);
    debug->CheckSchemeSignals(data, signalFile);
  }
}

void TMDIChild::AddSignalsToDebugActionExecute()
{
  QStringList inputs, outputs;
  // Other values collect nothing, and empty lists are passed on.
  switch (Settings().DebugSortMode) {
  case -1: Scheme->CollectSelectedSignalsForDriverOrder(inputs, outputs); break;
  case 0: Scheme->CollectSelectedSignalsByPosition(inputs, outputs); break;
  case 1: Scheme->CollectSelectedSignalsForNameOrder(inputs, outputs); break;
  default: break;
  }
  if (TSchemeDebugServices* debug = SchemeDebugServices())
    debug->AddSignalsToDebugger(inputs, outputs);
}
