// The drawing area of the state-machine window: presses, moves and releases
// by mode, and the objects they draw.
#include "fsm/FSMChild.h"

#include "fsm/fsmScheme.h"
#include "platform/ScreenCursors.h"
#include "platform/Ui.h"

#include <QWidget>

#include <algorithm>

using namespace FSMEntitys;

namespace {
constexpr int kCursorSelect = 3;
}

// The last created object is held by number rather than by pointer, so one that has left the
// document yields nullptr here instead of a dangling pointer. A number of -1 means there is none.
TfsmEntity* TFSMChild::CurrentObject() const
{
  return m_currentNumber < 0 || !Scheme ? nullptr : Scheme->FindByNumber(m_currentNumber, false);
}

void TFSMChild::SetCurrentObject(TfsmEntity* object)
{
  m_currentNumber = object ? object->Number : -1;
}

void TFSMChild::PaintBox1MouseDown(Qt::MouseButton button, QPoint pixel, bool doubleClick)
{
  const QPoint p = ToDocument(pixel);
  if (button == Qt::RightButton || button == Qt::MiddleButton || doubleClick)
    return;
  // One press, one step of the undo list.
  Scheme->UndoList.BeginGroup();
  PressInMode(p, pixel);
  PressPoint = p;
  // Set only after PressInMode, because PressTransition needs the old LastPoint to erase the
  // rubber line where it was last drawn.
  LastPoint = p;
  UpdateActionStates();
}

void TFSMChild::PressInMode(QPoint p, QPoint pixel)
{
  switch (GetMode()) {
  case 1:
    // Result 1 starts a move of the selection, 2 selects what lies at the point in place of the
    // old selection, and anything else starts a selection band.
    switch (Scheme->HitTestSelection(p.x(), p.y())) {
    case 1:
      StopSimulationForEdit();
      SetMode(10);
      Scheme->UndoList.BeginGroup();
      Scheme->ClearSelectionMoved();
      break;
    case 2:
      Scheme->ClearSelection();
      Scheme->SelectAt(p.x(), p.y(), true);
      break;
    default:
      Scheme->ClearSelection();
      BandStart = pixel;
      Band = QRect(QPoint(BandStart.x(), BandStart.y()), QPoint(BandStart.x(), BandStart.y()));
      BandActive = true;
      BandCleared = false;
      // A second call with the same rectangle erases the band, so Band must not change until the
      // move or the release has repeated this call.
      XorFocusRect(Band);
      break;
    }
    break;
  case 4:
    StopSimulationForEdit();
    PressTransition(p);
    break;
  case 11:
    if ((Mode & kPending) && !(Mode & kPlacing)) {
      StopSimulationForEdit();
      // InsertDeviceActionExecute puts the new state at LastPoint, so the press position has to be
      // stored first.
      LastPoint = p;
      InsertDeviceActionExecute();
      // kPending stays set beside kPlacing. The release clears only kPlacing, so the next press
      // places another state without arming the mode again.
      Mode |= kPlacing;
    }
    break;
  case 12:
    StopSimulationForEdit();
    PressReset(p);
    break;
  case 13:
    StopSimulationForEdit();
    // Mode 10 is entered before the paste so that the following moves carry the selection and the
    // release ends it like an ordinary drag. A failed paste falls back to mode 1.
    SetMode(10);
    Scheme->UndoList.BeginGroup();
    {
      QString error;
      if (!Scheme->PasteFromClipboard(ClipboardPath(), p.x(), p.y(), &error)) {
        ++m_modalDepth;  // a refusal message must not let the autosave in
        Ui::showMessage(error);
        --m_modalDepth;
        SetMode(1);
      }
    }
    break;
  default:
    break;
  }
}

void TFSMChild::AddLinkPoint(int x, int y)
{
  // m_points has room for four points; further ones are dropped.
  if (m_pointCount >= 4)
    return;
  m_points[m_pointCount++] = QPoint(x, y);
}

// The first press stores the start and the source state, if any. Each later press on empty ground
// adds a point, and a press on another state ends the transition there. The fourth point also ends
// it, without a target. A press on the source state drops the drawing, so no transition from a
// state to itself arises here.
void TFSMChild::PressTransition(QPoint p)
{
  if (!(Mode & kPending)) {
    m_pointCount = 0;
    AddLinkPoint(p.x(), p.y());
    TfsmElement* source = Scheme->FindStateAt(p.x(), p.y());
    m_sourceNumber = source ? source->Number : -1;
    SetMode(4 | kPending);
    Anchor = p;
    return;
  }
  // Erases the line while Anchor and LastPoint still describe it; the branches below move Anchor
  // or end the drawing.
  XorRubberLine(Anchor, LastPoint);
  TfsmElement* state = Scheme->FindStateAt(p.x(), p.y());
  if (state && m_sourceNumber >= 0 && state->Number == m_sourceNumber) {
    EndLinkDrawing();
    return;
  }
  if (!state) {
    AddLinkPoint(p.x(), p.y());
    if (m_pointCount < 4) {
      Anchor = p;
      return;
    }
  }
  CreateLinkFromPoints(m_sourceNumber, state, p);
  Anchor = p;
}

void TFSMChild::PressReset(QPoint p)
{
  if (!(Mode & kPending)) {
    // One reset transition per machine: its mode is off while one exists.
    if (Scheme->LiveResetTransition())
      return;
    m_pointCount = 0;
    AddLinkPoint(p.x(), p.y());
    m_sourceNumber = -1;
    SetMode(12 | kPending);
    Anchor = p;
    return;
  }
  // A press on empty ground is ignored and the drawing stays pending until a state is hit or Esc
  // is pressed.
  if (TfsmElement* state = Scheme->FindStateAt(p.x(), p.y())) {
    CreateResetLink(state, m_points[0]);
    EndLinkDrawing();
  }
}

void TFSMChild::EndLinkDrawing()
{
  // Only the flag goes; the mode number stays, so the next press begins a new drawing of the same
  // kind.
  SetMode(Mode & ~kPending);
  m_sourceNumber = -1;
  m_pointCount = 0;
}

void TFSMChild::CreateLinkFromPoints(int sourceNumber, TfsmElement* target, QPoint end)
{
  // The source is looked up again at the end of the drawing. A number that now names nothing, a
  // label or a transition leaves the link without a source.
  auto* source = dynamic_cast<TfsmElement*>(sourceNumber < 0 ? nullptr : Scheme->FindByNumber(sourceNumber, false));
  if (source && !source->IsState())
    source = nullptr;
  const QPoint* q = m_points;
  TfsmLink* link = nullptr;
  // Fewer than four points are completed with the end point, and with two the second serves as
  // both inner points: (0,0), (50,80) and an end at (100,0) give (0,0), (50,80), (50,80), (100,0).
  if (!target && m_pointCount == 4)
    link = Scheme->InsertLink(q[0].x(), q[0].y(), q[1].x(), q[1].y(), q[2].x(), q[2].y(), q[3].x(), q[3].y());
  else if (m_pointCount == 1)
    link = Scheme->InsertStraightLink(q[0].x(), q[0].y(), end.x(), end.y());
  else if (m_pointCount == 2)
    link = Scheme->InsertLink(q[0].x(), q[0].y(), q[1].x(), q[1].y(), q[1].x(), q[1].y(), end.x(), end.y());
  else if (m_pointCount == 3)
    link = Scheme->InsertLink(q[0].x(), q[0].y(), q[1].x(), q[1].y(), q[2].x(), q[2].y(), end.x(), end.y());
  // Has to follow the insertion, since q points into m_points and the branches above test
  // m_pointCount, which this resets. It runs even when no link was made.
  EndLinkDrawing();
  if (!link)
    return;  // its end would be its start
  link->SetSource(source);
  link->SetTarget(target);
  link->Show();
  InsertSymbolActionExecute(link);
}

void TFSMChild::CreateResetLink(TfsmElement* state, QPoint start)
{
  TfsmResetLink* link = Scheme->InsertResetLink();
  // Three points coincide at the start and only the fourth goes to the state: start (10,10) and a
  // state at (100,50) give (10,10) three times, then (100,50).
  for (int i = 0; i < 3; ++i) {
    link->SetPointX(i, start.x());
    link->SetPointY(i, start.y());
  }
  link->SetPointX(3, state->X);
  link->SetPointY(3, state->Y);
  link->SetStraight(true);
  link->SetTarget(state);
  link->Show();
  InsertSymbolActionExecute(link);
}

void TFSMChild::InsertDeviceActionExecute()
{
  TfsmElement* state = Scheme->InsertState();
  state->SetX(LastPoint.x());
  state->SetY(LastPoint.y());
  Scheme->ClearSelection();
  Scheme->AddToSelection(state, false);
  state->Show();
  // The counter is used, then raised. StateLoaded also raises it, so after a file with three
  // states the next one is named State3.
  state->SetText(QStringLiteral("State") + QString::number(m_stateCounter++));
  SetCurrentObject(state);
  InsertSymbolActionExecute(state);
  Scheme->SetModified(true);
}

void TFSMChild::InsertSymbolActionExecute(TfsmEntity* object)
{
  if (!object || object->IsLabel())
    return;
  // Labels were turned away above, which is what makes this cast valid: the callers here pass
  // states and links.
  TfsmCond* label = Scheme->GiveLabel(static_cast<TfsmElement*>(object));
  if (!label)
    return;
  Scheme->ClearSelection();
  Scheme->AddToSelection(label, false);
  label->Show();
  Scheme->SetModified(true);
  SetCurrentObject(label);
}

void TFSMChild::PaintBox1MouseMove(Qt::MouseButtons buttons, QPoint pixel, QPoint screen)
{
  if (buttons & Qt::MiddleButton) {
    // Screen coordinates are used because the paint box itself shifts under the cursor while
    // scrolling. Dragging from x 200 to 190 scrolls by 10.
    const QPoint d = ScreenPosition - screen;
    ScrollBy(d.x(), d.y());
    ScreenPosition = screen;
    m_cursor = 0;
    ApplyCursor();
    return;
  }
  // Kept up to date on ordinary moves too, so that panning starts without a jump.
  ScreenPosition = screen;
  const QPoint p = ToDocument(pixel);
  if (p == LastPoint)
    return;
  SetStatusText(0, QString::number(p.x()) + QStringLiteral(":") + QString::number(p.y()));
  const int mode = GetMode();
  if (mode == 4 && (Mode & kPending)) {
    XorRubberLine(Anchor, LastPoint);
    XorRubberLine(Anchor, p);
  } else if (mode == 11 && (Mode & kPlacing)) {
    PaintBox1->setCursor(ScreenCursors::get(kCursorSelect));
    if (TfsmEntity* current = CurrentObject())
      current->MoveBy(p.x() - LastPoint.x(), p.y() - LastPoint.y());
  } else if (mode == 1 && BandActive) {
    PaintBox1->setCursor(ScreenCursors::get(kCursorSelect));
    XorFocusRect(Band);
    // The corners are sorted so the band can be pulled in any direction: start (50,50) and cursor
    // (20,80) give left 20, top 50, right 50, bottom 80.
    Band = QRect(QPoint(std::min(BandStart.x(), pixel.x()), std::min(BandStart.y(), pixel.y())),
                 QPoint(std::max(BandStart.x(), pixel.x()), std::max(BandStart.y(), pixel.y())));
    XorFocusRect(Band);
    if (!BandCleared) {
      Scheme->ClearSelection();
      BandCleared = true;
    }
  } else if (mode == 10) {
    Scheme->SetModified(true);
    Scheme->MoveSelection(p.x() - LastPoint.x(), p.y() - LastPoint.y());
  }
  // Updated last: the branches above need the previous point to erase the old line and to work out
  // the step of the move.
  LastPoint = p;
}

void TFSMChild::PaintBox1MouseUp(Qt::MouseButton button, QPoint pixel, bool doubleClick)
{
  const QPoint p = ToDocument(pixel);
  LastPoint = p;
  if (button == Qt::RightButton || button == Qt::MiddleButton || doubleClick)
    return;
  ReleaseInMode(p);
  UpdateActionStates();
}

void TFSMChild::ReleaseInMode(QPoint)
{
  switch (GetMode()) {
  case 11:
    if (Mode & kPlacing) {
      ApplyCursor();
      if (TfsmEntity* current = CurrentObject()) {
        current->Hide();
        current->Moved = false;
        current->Show();
      }
      (void)Scheme->ConnectPlacedEntity();
      Mode &= ~kPlacing;
    }
    break;
  case 1:
    if (BandActive) {
      XorFocusRect(Band);
      const int zoom = GetZoom();
      QRect rect;
      // The band is in pixels while the selection works in document units: at zoom 200 a left edge
      // of 100 becomes 50.
      rect.setCoords(Band.left() * 100 / zoom, Band.top() * 100 / zoom, Band.right() * 100 / zoom,
                     Band.bottom() * 100 / zoom);
      Scheme->SelectInRect(true, rect);
      BandActive = false;
    }
    ApplyCursor();
    BandCleared = false;
    UpdateClipboardActions();
    break;
  case 10:
    Scheme->RemoveZeroLengthLinks();
    Scheme->EndMoveSelection();
    SetMode(1);
    break;
  default:
    break;
  }
}

void TFSMChild::PaintBox1DblClick()
{
  if (GetMode() == 1)
    EditPropertyActionExecute();
  RedrawActionExecute();
}

// Drops a pending drawing but keeps the mode number. A state already placed stays in the document;
// it is only forgotten as the current object.
void TFSMChild::EscActionExecute()
{
  if (Mode & kPending) {
    if (GetMode() == 4)
      XorRubberLine(Anchor, LastPoint);
    SetMode(Mode & ~(kPending | kPlacing));
    m_sourceNumber = -1;
    m_pointCount = 0;
  }
  SetCurrentObject(nullptr);
  ShowBuffer();
}
