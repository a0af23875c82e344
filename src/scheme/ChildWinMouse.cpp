// The mouse protocol of the editor window: press, move, release and double
// click in every mode.
#include "scheme/ChildWin.h"

#include "platform/Ui.h"
#include "scheme/EditorHost.h"
#include "scheme/Scheme.h"
#include "settings/InitApp.h"

#include <QCursor>
#include <QScrollArea>
#include <QScrollBar>

using namespace Entitys;

// A mode is a number in Mode plus two flags. Without kRunning the press goes to PressInMode and
// the release to ReleaseAtRest; with it the press places something or ends a link segment.
// LastPoint keeps the previous grid point until the last line, because erasing the rubber line
// needs it.
void TMDIChild::PaintBox1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint pixel,
                                   bool doubleClick)
{
  RawPoint = pixel;
  const QPoint p = ToDocument(pixel);
  // Kept in screen coordinates: scrolling moves the sheet under the pointer, so sheet coordinates
  // would shift with each pan step.
  PanOrigin = QCursor::pos();
  if (button == Qt::RightButton || doubleClick)
    return;
  // Every press starts its own undo step: an element placed or a link
  // segment drawn goes back alone, not with everything since the last drag.
  Scheme->UndoList.BeginGroup();
  const bool ctrl = mods & Qt::ControlModifier;
  if (Mode & kRunning) {
    switch (GetMode()) {
    case 4:
      // Drawing the same line again in XOR mode erases it, before the real link takes its place.
      // The end of this link then becomes the start of the next, so a chain of clicks draws a
      // polyline.
      XorRubberLine(LinkStart, LastPoint);
      SetCursorObject(Scheme->AddLink(LinkStart.x(), LinkStart.y(), p.x(), p.y()));
      if (TEntity* link = LiveCursorObject()) {
        link->Show();
        LinkStart = p;
      }
      break;
    case 5:
      InsertPinActionExecute();
      SetMode(Mode | kObjectOnCursor);
      break;
    case 11:
      // With an element already on the cursor the press does nothing; the release that follows
      // drops it.
      if (!(Mode & kObjectOnCursor)) {
        InsertDeviceActionExecute();
        if (LiveCursorObject())
          SetMode(Mode | kObjectOnCursor);
      }
      break;
    case 12:
      InsertConnectActionExecute();
      SetMode(Mode | kObjectOnCursor);
      break;
    case 15:
      PlaceReadFromFile([this] { InsertSymbolActionExecute(); });
      break;
    case 16:
      if (!(Mode & kObjectOnCursor) && !FsmFileName.isEmpty())
        PlaceReadFromFile([this] { InsertFSMActionExecute(); });
      break;
    default:
      break;
    }
  } else {
    PressInMode(GetMode(), mods, p);
  }
  Q_UNUSED(ctrl);
  LastPoint = p;
}

// The result of the insert is read from the cursor object. The symbol and state-machine inserts
// clear it before they read their file, so a live one afterwards comes from this call and not from
// an earlier placement.
void TMDIChild::PlaceReadFromFile(const std::function<void()>& insert)
{
  const int asked = Ui::askedCount();
  insert();
  if (!LiveCursorObject())
    return;  // the file was refused: nothing to place, the mode goes on
  SetMode(Mode | kObjectOnCursor);
  // A message that came up while the file was read (a symbol inside it
  // that cannot be read, say) took the release of this press with it: the
  // element is dropped here, as the release would have dropped it, and
  // does not follow the pointer afterwards.
  if (Ui::askedCount() != asked)
    FinishPlacement();
}

void TMDIChild::PressInMode(int mode, Qt::KeyboardModifiers mods, QPoint p)
{
  const bool ctrl = mods & Qt::ControlModifier;
  switch (mode) {
  case 1: {
    // On a hit of 2 the entity under the pointer becomes the whole selection, or is toggled with
    // Ctrl. A hit of 1 keeps the selection, so that a group can be dragged by one of its members,
    // and only Ctrl toggles. Any hit but 0 goes on to the drag in mode 10.
    const int h = Scheme->HitTestSelection(p.x(), p.y());
    if (h == 2) {
      if (ctrl) {
        Scheme->ToggleSelectionAt(p.x(), p.y());
      } else {
        Scheme->ClearSelection();
        Scheme->SelectAt(p.x(), p.y(), true);
      }
    }
    if (h != 0) {
      if (ctrl && h == 1)
        Scheme->ToggleSelectionAt(p.x(), p.y());
      SetMode(10);
      Scheme->UndoList.BeginGroup();
      // Must come before the first MoveSelection, while the entities still stand where the drag
      // began.
      Scheme->SaveSelectionPositions();
      return;
    }
    if (!ctrl)
      Scheme->ClearSelection();
    // A plain press on a free pin starts a link straight from mode 1, with the same state as a
    // press in mode 4.
    if (!ctrl && Scheme->IsFreePinAt(p.x(), p.y())) {
      SetMode(4);
      SetMode(4 | kRunning);
      LinkStart = p;
      LastPoint = p;
      XorRubberLine(LinkStart, p);
      return;
    }
    // The frame is held in paint-box pixels, unlike LinkStart, which is a document point. It
    // starts with equal corners, for which XorFocusRect draws nothing, so the first erase in
    // MoveRubberRect is matched too.
    RubberRect = QRect(QPoint(RawPoint.x(), RawPoint.y()), QPoint(RawPoint.x(), RawPoint.y()));
    XorFocusRect(RubberRect);
    RubberActive = true;
    RubberMoved = false;
    return;
  }
  case 4:
    SetMode(4 | kRunning);
    LinkStart = p;
    LastPoint = p;
    // The first move erases the line from LinkStart to LastPoint, so that line has to be drawn
    // once here, though it has no length yet.
    XorRubberLine(LinkStart, p);
    return;
  case 13:
    // From here the paste is an ordinary drag: moves shift the selection, and the release ends in
    // mode 1, not 13.
    SetMode(10);
    Scheme->UndoList.BeginGroup();
    PasteAt(p);
    return;
  default:
    return;
  }
}

void TMDIChild::PaintBox1MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods, QPoint pixel)
{
  RawPoint = pixel;
  const QPoint p = ToDocument(pixel);
  SetStatusText(0, QString::number(pixel.x()) + QLatin1Char(':') + QString::number(pixel.y()));
  if (buttons & Qt::MiddleButton) {
    const QPoint c = QCursor::pos();
    // The point (-1, -1), set by the release, means that no pan has a starting point. The sheet
    // follows the hand: a pointer going from x 500 to 480 scrolls by +20.
    if (PanOrigin != QPoint(-1, -1))
      ScrollBy(PanOrigin.x() - c.x(), PanOrigin.y() - c.y());
    PanOrigin = c;
    SetScreenCursor(0);
    return;
  }
  // Both points are snapped to the grid, so movement within one grid step changes nothing below.
  if (p == LastPoint)
    return;
  if (Mode & kRunning) {
    switch (GetMode()) {
    case 4:
      XorRubberLine(LinkStart, LastPoint);
      XorRubberLine(LinkStart, p);
      break;
    case 5:
    case 11:
    case 12:
    case 15:
    case 16:
      if (TEntity* onCursor = (Mode & kObjectOnCursor) ? LiveCursorObject() : nullptr) {
        SetScreenCursor(3);
        // Moving by the difference keeps the entity's offset from the pointer, and its place on
        // the grid.
        onCursor->MoveBy(p.x() - LastPoint.x(), p.y() - LastPoint.y());
      }
      break;
    default:
      break;
    }
  } else {
    switch (GetMode()) {
    case 1:
      if (RubberActive)
        MoveRubberRect(p, mods);
      break;
    case 10:
      Scheme->SetModified(true);
      Scheme->MoveSelection(p.x() - LastPoint.x(), p.y() - LastPoint.y());
      break;
    default:
      break;
    }
  }
  LastPoint = p;
  SetStatusText(2, SignalCommentAt(p));
}

// No anchor corner is stored: the direction of the step and the pointer's place decide which edge
// follows. From 100..100 a step right to 140 gives 100..140, and a step back to 120 gives
// 100..120. Left never passes right, nor top bottom, so the frame stays normalized for the
// release.
void TMDIChild::MoveRubberRect(QPoint p, Qt::KeyboardModifiers mods)
{
  SetScreenCursor(3);
  XorFocusRect(RubberRect);
  const QPoint r = RawPoint;
  int left = RubberRect.left(), top = RubberRect.top(), right = RubberRect.right(), bottom = RubberRect.bottom();
  if (p.x() > LastPoint.x()) {
    if (r.x() < right)
      left = r.x();
    else
      right = r.x();
  } else if (p.x() < LastPoint.x()) {
    if (left < r.x())
      right = r.x();
    else
      left = r.x();
  }
  if (p.y() > LastPoint.y()) {
    if (r.y() < bottom)
      top = r.y();
    else
      bottom = r.y();
  } else if (p.y() < LastPoint.y()) {
    if (top < r.y())
      bottom = r.y();
    else
      top = r.y();
  }
  RubberRect = QRect(QPoint(left, top), QPoint(right, bottom));
  XorFocusRect(RubberRect);
  // The press cleared the selection if Ctrl was up; this covers Ctrl let go before the first move.
  // RubberMoved limits it to once per frame.
  if (!(mods & Qt::ControlModifier) && !RubberMoved)
    Scheme->ClearSelection();
  RubberMoved = true;
}

void TMDIChild::PaintBox1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint pixel,
                                 bool doubleClick)
{
  RawPoint = pixel;
  const QPoint p = ToDocument(pixel);
  LastPoint = p;
  PanOrigin = QPoint(-1, -1);
  if (button == Qt::RightButton || doubleClick)
    return;
  if (Mode & kRunning) {
    const int mode = GetMode();
    // Link drawing is left out: its segments end on a press, so a release in mode 4 changes
    // nothing while it runs.
    const bool placing = mode == 5 || mode == 11 || mode == 12 || mode == 15 || mode == 16;
    if (placing && (Mode & kObjectOnCursor))
      FinishPlacement();
    return;
  }
  ReleaseAtRest(GetMode(), mods, p);
}

void TMDIChild::FinishPlacement()
{
  SetScreenCursor(0);
  if (TEntity* dropped = LiveCursorObject()) {
    // The moving mark changes while the entity is hidden, and it is connected only once it stands
    // at rest in its final place.
    dropped->Hide();
    dropped->Moving = false;
    dropped->Show();
    Scheme->ConnectPlacedEntity(dropped);
  }
  // Dropped: it follows the mouse no more.
  SetCursorObject(nullptr);
  // Mode 11 loses kRunning, so the next click picks an element or opens the dialog again, and mode
  // 16 returns to 1. Modes 5, 12 and 15 keep running, and the next press places another without
  // asking.
  const int mode = GetMode();
  SetMode(Mode & ~kObjectOnCursor);
  if (mode == 11)
    SetMode(11);
  else if (mode == 16)
    SetMode(1);
}

void TMDIChild::ReleaseAtRest(int mode, Qt::KeyboardModifiers mods, QPoint p)
{
  switch (mode) {
  case 1:
    if (RubberActive) {
      XorFocusRect(RubberRect);
      const int zoom = GetZoom();
      // The frame goes from pixels to document units, without snapping: at zoom 200 an edge at
      // pixel 300 becomes 150.
      const QRect r(QPoint(RubberRect.left() * 100 / zoom, RubberRect.top() * 100 / zoom),
                    QPoint(RubberRect.right() * 100 / zoom, RubberRect.bottom() * 100 / zoom));
      if (mods & Qt::ControlModifier)
        Scheme->ExtendSelectionInRect(true, r);
      else
        Scheme->SelectInRect(true, r);
      RubberActive = false;
    }
    SetScreenCursor(0);
    RubberMoved = false;
    UpdateEditActions();
    return;
  // In the insert modes the first click only asks what to insert; accepting sets kRunning, and the
  // next press places it.
  case 5:
    if (ShowInsertPinDialog())
      SetMode(Mode | kRunning);
    return;
  case 11:
    if (TElement* e = Scheme->FindElementAt(p.x(), p.y())) {
      // A click on an element copies it. The copy is on the cursor at once and follows the pointer
      // with no button held, until the next release drops it.
      if (InsertCopyDevice(e)) {
        SetMode(11 | kRunning);
        SetMode(11 | kRunning | kObjectOnCursor);
      }
    } else if (ShowInsertElementDialog()) {
      SetMode(Mode | kRunning);
    }
    return;
  case 12:
    if (ShowConnectorDialog())
      SetMode(Mode | kRunning);
    return;
  case 15:
    if (ShowSymbolDialog())
      SetMode(Mode | kRunning);
    return;
  case 16:
    if (TEditorHost* host = EditorHost())
      FsmFileName = host->ChooseFsmFile(QString());
    if (!FsmFileName.isEmpty())
      SetMode(Mode | kRunning);
    return;
  case 10:
    Scheme->RemoveZeroLengthLinks();
    Scheme->EndMoveSelection();
    UpdateEditActions();
    SetMode(1);
    return;
  case 14:
    ReleaseNumberElement(p);
    return;
  case 20:
    ReleaseNumberConnector(p);
    return;
  default:
    return;
  }
}

// The press and release handlers ignore double clicks, so the work is done here. Clearing
// m_bufferValid makes the next paint draw the whole buffer anew.
void TMDIChild::PaintBox1DblClick()
{
  if (GetMode() == 1)
    EditPropertyActionExecute();
  Scheme->ClearSelection();
  m_bufferValid = false;
  PaintBox1->update();
  if (TEditorHost* host = EditorHost())
    host->FocusActiveChild();
}

// Esc and manipulation ------------------------------------------------------------------

void TMDIChild::EscActionExecute()
{
  // Esc works in two steps: the first stops the running action but keeps its mode, the second goes
  // back to mode 1. In mode 4 the rubber line is still on the buffer and is erased by drawing it
  // once more.
  if (Mode & kRunning) {
    const int mode = GetMode();
    SetMode(unsigned(mode));
    if (mode == 4)
      XorRubberLine(LinkStart, LastPoint);
  } else {
    Scheme->ClearSelection();
    if (GetMode() == 14 || GetMode() == 20)
      EndNumbering();
    SetMode(1);
    m_scrollCursor = 0;
    ApplyCursors();
  }
  SetCursorObject(nullptr);
  ShowBuffer();
}

void TMDIChild::ManipActionExecute()
{
  // Unlike Esc, this takes a running action to mode 1 in one step.
  if (Mode & kRunning) {
    const int mode = GetMode();
    SetMode(unsigned(mode));
    if (mode == 4)
      XorRubberLine(LinkStart, LastPoint);
    SetMode(1);
  }
  SetCursorObject(nullptr);
  if (GetMode() == 14 || GetMode() == 20) {
    Scheme->ClearSelection();
    EndNumbering();
    SetMode(1);
    m_scrollCursor = 0;
    ApplyCursors();
    m_bufferValid = false;
    PaintBox1->update();
  }
  ShowBuffer();
}
