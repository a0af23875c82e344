// Commands of the state-machine window: clipboard, delete, undo, editing,
// the signal lists, the simulation and printing.
#include "fsm/FSMChild.h"

#include "fsm/FSMHost.h"
#include "fsm/fmPins.h"
#include "fsm/fsmScheme.h"
#include "model/Entity.h"
#include "platform/Ui.h"
#include "scheme/ReportPrint.h"

#include <QAction>
#include <QDir>
#include <QHash>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

using namespace Entitys;
using namespace FSMEntitys;

QString TFSMChild::ClipboardPath()
{
  return QDir::current().absoluteFilePath(QStringLiteral("clip.brd"));
}

void TFSMChild::StopSimulationForEdit()
{
  if (!Simulating)
    return;
  Simulating = false;
  Timer1->stop();
  Scheme->StopSimulation();
  UpdateActionStates();
}

void TFSMChild::CancelDrawing()
{
  // The collected points name their source state by number only; the
  // drawing ends so that nothing is drawn from a state that left.
  if (Mode & (kPending | kPlacing))
    EscActionExecute();
  SetCurrentObject(nullptr);
  if (GetMode() == 10 || GetMode() == 13)
    SetMode(1);
}

// Clipboard, delete, undo ------------------------------------------------------------

void TFSMChild::CopyActionExecute()
{
  QString error;
  if (!Scheme->CopyToClipboard(ClipboardPath(), &error)) {
    Ui::showMessage(error);
    return;
  }
  if (TFsmHost* host = FsmHost())
    host->SetFsmClipboardFull();
  UpdateClipboardActions();
}

void TFSMChild::CutActionExecute()
{
  StopSimulationForEdit();
  CancelDrawing();
  QString error;
  if (!Scheme->CopyToClipboard(ClipboardPath(), &error)) {
    Ui::showMessage(error);
    return;  // nothing is deleted that could not be copied
  }
  if (TFsmHost* host = FsmHost())
    host->SetFsmClipboardFull();
  Scheme->DeleteSelection();
  UpdateClipboardActions();
  ShowBuffer();
}

void TFSMChild::PasteActionExecute()
{
  StopSimulationForEdit();
  CancelDrawing();
  Scheme->ClearSelection();
  SetMode(13);
  ShowBuffer();
}

void TFSMChild::DeleteActionExecute()
{
  StopSimulationForEdit();
  CancelDrawing();
  Scheme->DeleteSelection();
  UpdateClipboardActions();
  ShowBuffer();
}

void TFSMChild::UndoExecute()
{
  StopSimulationForEdit();
  CancelDrawing();
  if (Scheme->UndoList.IsEmpty())
    return;
  Scheme->UndoList.Undo();
  Scheme->SetModified(true);
  UpdateClipboardActions();
  ShowBuffer();
}

void TFSMChild::EditPropertyActionExecute()
{
  StopSimulationForEdit();
  CancelDrawing();
  ++m_modalDepth;
  Scheme->EditSelection();
  --m_modalDepth;
  ShowBuffer();
}

void TFSMChild::FlipHorActionExecute()
{
  StopSimulationForEdit();
  CancelDrawing();
  Scheme->FlipSelection();
  ShowBuffer();
}

void TFSMChild::CenterSelectedActionExecute()
{
  if (!Scheme->HasSelection())
    return;
  QRect r;
  Scheme->GetSelectionRect(r);
  SetScrollPosition(QPoint((r.left() + r.right()) / 2 - ScrollBox1->width() / 2,
                           (r.top() + r.bottom()) / 2 - ScrollBox1->height() / 2));
}

QRect TFSMChild::SelectionBounds() const
{
  QRect bounds;
  if (Scheme && Scheme->HasSelection())
    Scheme->GetSelectionRect(bounds);
  return bounds;
}

void TFSMChild::CheckSchemeActionExecute()
{
  if (!CheckMachine()) {
    // The faulty state was active only to be shown while the message said
    // why; left active, it would be where the next simulation starts.
    StopSimulationForEdit();
    Scheme->StopSimulation();
  }
  RedrawActionExecute();
}

bool TFSMChild::CheckMachine()
{
  ++m_modalDepth;
  const QString fault = Scheme->CheckMessage();
  if (!fault.isEmpty()) {
    // The check has made the faulty state the active one: it goes to the
    // screen, highlighted, before the message says what is wrong with it.
    ShowBuffer();
    Ui::showMessage(fault);
  }
  --m_modalDepth;
  return fault.isEmpty();
}

// Enabling ---------------------------------------------------------------------------

void TFSMChild::UpdateActionStates()
{
  if (!Scheme)
    return;
  const bool selection = Scheme->HasSelection();
  for (QAction* a : {CopyAction, CutAction, DeleteAction, DeleteSelectedAction})
    a->setEnabled(selection);
  EditPropertyAction->setEnabled(selection && Scheme->SelectionHasNonTransition());
  FlipHorAction->setVisible(selection);
  FlipHorAction->setEnabled(selection);
  FlipSeparator->setVisible(selection);
  for (QAction* a : {SetModeSelectAction, SetModeDeviceAction, SetModeWireAction})
    a->setEnabled(!Simulating);
  SetModeConnectAction->setEnabled(!Simulating && !Scheme->LiveResetTransition());
  N2->setEnabled(SetModeConnectAction->isEnabled());
  N3->setEnabled(!Simulating);
  ToolbarButton975->setEnabled(!Simulating);
  ToolbarButton973->setEnabled(!Simulating);
  TFsmHost* host = FsmHost();
  CheckSchemeAction->setEnabled(host && host->IsSchemeWorkChecked());
  PasteAction->setEnabled(host && host->IsFsmPasteEnabled());
  Undo->setEnabled(!Scheme->UndoList.IsEmpty());
  const int zoom = Scheme->Zoom;
  ZoomNormalAction->setEnabled(zoom != 100);
  ZoomMaxAction->setEnabled(zoom != 400);
  ZoomInAction->setEnabled(zoom != 400);
  ZoomOutAction->setEnabled(zoom != 25);
  tbSimul->setChecked(Simulating);
}

void TFSMChild::UpdateClipboardActions()
{
  UpdateActionStates();
  if (TFsmHost* host = FsmHost())
    host->EditStatesChanged();
}

// Signals ----------------------------------------------------------------------------

bool TFSMChild::InsertPinBit(bool outputs)
{
  Scheme->SetModified(true);
  if (outputs)
    Scheme->InsertOutputBit();
  else
    Scheme->InsertConditionBit();
  return true;
}

bool TFSMChild::RemovePinBit(int index, bool outputs)
{
  if (index < 0)
    return false;
  Scheme->SetModified(true);
  if (outputs)
    Scheme->RemoveOutputBit(index);
  else
    Scheme->RemoveConditionBit(index);
  return true;
}

void TFSMChild::ShowSignalsDialog(bool outputs)
{
  if (!fmPins)
    return;
  StopSimulationForEdit();
  CancelDrawing();
  // "Выход" leaves the names as they were, so the patterns go back too:
  // otherwise their length would disagree with the signal count.
  QHash<TfsmCond*, QString> patterns;
  for (TfsmCond* label : Scheme->Conds())
    patterns.insert(label, label->GetPattern());
  const bool wasModified = Scheme->IsModified();
  QListWidget* box = outputs ? outBox : inBox;
  auto boxNames = [box] {
    QStringList names;
    for (int i = 0; i < box->count(); ++i)
      names << box->item(i)->text();
    return names;
  };
  const QStringList shown = boxNames();
  fmPins->Outputs = outputs;
  fmPins->LoadFromListBox(box, this);
  const bool accepted = ExecModal(*fmPins) == QDialog::Accepted;
  bool patternsChanged = false;
  for (auto it = patterns.cbegin(); it != patterns.cend(); ++it)
    if (it.key()->GetPattern() != it.value()) {
      patternsChanged = true;
      if (!accepted)
        it.key()->SetPattern(it.value());
    }
  const QStringList names = boxNames();
  // The names are the file's to keep: a rename alone must be saved (and
  // asked about on close) as any other edit; OK with nothing changed, or
  // a signal added and removed again, leaves the machine as it was.
  Scheme->SetModified(wasModified || (accepted && (names != shown || patternsChanged)));
  if (outputs)
    Scheme->SetOutputNames(names);
  else
    Scheme->SetInputNames(names);
  RedrawActionExecute();
}

void TFSMChild::ToolbarButton975Click()
{
  ShowSignalsDialog(false);
}

void TFSMChild::ToolbarButton973Click()
{
  ShowSignalsDialog(true);
}

void TFSMChild::inBoxDblClick()
{
  if (Simulating)
    inBoxClickCheck();
  else
    ToolbarButton975Click();
}

// Simulation -------------------------------------------------------------------------

void TFSMChild::SimulateActionExecute()
{
  CancelDrawing();
  if (Simulating) {
    StopSimulationForEdit();
  } else {
    if (CheckMachine()) {
      Simulating = true;
      // A run starts at the initial transition unless the user selected a
      // state: nothing active may be left over from before.
      Scheme->StopSimulation();
      Scheme->StartSimulation();
      Timer1->start();
    } else {
      Scheme->StopSimulation();
    }
  }
  UpdateActionStates();
  RedrawActionExecute();
}

void TFSMChild::Timer1Timer()
{
  if (!Simulating || m_modalDepth > 0)
    return;
  Scheme->SimulationStep();
  ShowBuffer();
}

void TFSMChild::inBoxClickCheck()
{
  if (Simulating)
    Scheme->SetSimulationInputs(InputBoxPattern());
}

// Printing ------------------------------------------------------------------------------------

void TFSMChild::PrintSchemActionExecute(QImage& image)
{
  if (!Scheme)
    return;
  PaintBlackOnWhite(image, Scheme->GetFileName(), [this](TCanvas& canvas) {
    for (TfsmEntity* e = Scheme->FirstEntity(); e; e = Scheme->NextEntity())
      e->PaintTo(&canvas);
  });
}

void TFSMChild::GetPrintExtents(int& maxX, int& maxY) const
{
  // The objects print at the window's zoom: so do their extents, or a
  // zoomed machine would lose its right and bottom parts. The document's
  // extents leave labels out; a label dragged past every state prints too.
  int x = 0, y = 0;
  Scheme->GetExtents(x, y);
  for (const TfsmCond* label : Scheme->Conds())
    if (label->IsLive()) {
      x = std::max(x, label->X + label->BoxWidth);
      y = std::max(y, label->Y + label->BoxHeight);
    }
  maxX = std::max(maxX, ScaleCoord(x, GetZoom()));
  maxY = std::max(maxY, ScaleCoord(y, GetZoom()));
}

QString TFSMChild::GetPrintShortName() const
{
  return Scheme->GetShortName();
}
