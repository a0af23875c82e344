#include "scheme/ChildWin.h"

#include "platform/BusyGuard.h"
#include "platform/ScreenCursors.h"
#include "scheme/EditorHost.h"
#include "scheme/Scheme.h"
#include "settings/Failure.h"
#include "settings/InitApp.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace Entitys;

// The scheme's drawing surface: hands its mouse events and its context menu
// to the window.
class TMDIChildPaintBox final : public TEditorPaintBox
{
public:
  explicit TMDIChildPaintBox(TMDIChild* window) : TEditorPaintBox(window), m_window(window)
  {
    setContextMenuPolicy(Qt::DefaultContextMenu);
  }

protected:
  void mousePressEvent(QMouseEvent* e) override
  {
    // A press starts a gesture of its own. The release of a double click
    // never comes when the dialog the double click opened took it: waiting
    // for it would drop the release of this press and leave a drag or a
    // band running with no button held.
    m_doubleClick = false;
    m_window->PaintBox1MouseDown(e->button(), e->modifiers(), e->position().toPoint(), false);
    m_window->ShowBuffer();
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override
  {
    // The second press of a double click: the press handler ends at once;
    // the double click handler runs and the release that follows, if it
    // comes here, is marked.
    m_window->PaintBox1MouseDown(e->button(), e->modifiers(), e->position().toPoint(), true);
    if (e->button() == Qt::LeftButton) {
      m_doubleClick = true;
      m_window->PaintBox1DblClick();
    }
    m_window->ShowBuffer();
  }
  void mouseMoveEvent(QMouseEvent* e) override
  {
    m_window->PaintBox1MouseMove(e->buttons(), e->modifiers(), e->position().toPoint());
    m_window->ShowBuffer();
  }
  void mouseReleaseEvent(QMouseEvent* e) override
  {
    const bool dbl = m_doubleClick;
    m_doubleClick = false;
    m_window->PaintBox1MouseUp(e->button(), e->modifiers(), e->position().toPoint(), dbl);
    m_window->ShowBuffer();
  }
  void contextMenuEvent(QContextMenuEvent* e) override
  {
    QMenu* menu = (m_window->ModeWord() & TMDIChild::kRunning) ? m_window->PopupMenu3 : m_window->PopupMenu1;
    if (menu == m_window->PopupMenu1)
      m_window->PopupMenu1Popup();
    menu->popup(m_window->ContextMenuPosition(*e));
  }

private:
  TMDIChild* m_window;
  bool m_doubleClick = false;
};

namespace {

const TInitModule& settings()
{
  return Settings();
}

QString modeText(int mode)
{
  switch (mode) {
  case 1: return QStringLiteral("Выбор");
  case 2: return QStringLiteral("Перемещение");
  case 3: return QStringLiteral("Масштаб");
  case 4: return QStringLiteral("Связь");
  case 5: return QStringLiteral("Вывод");
  case 6: return QStringLiteral("Растягивание");
  case 7: return QStringLiteral("Перемещение связи");
  case 10: return QStringLiteral("Перемещаем");
  case 11: return QStringLiteral("Элемент");
  case 12: return QStringLiteral("Соединитель");
  case 13: return QStringLiteral("Вставка из буфера");
  case 14: return QStringLiteral("Элемент № 1");
  case 15: return QStringLiteral("Символ");
  case 16: return QStringLiteral("Машина состояний");
  case 20: return QStringLiteral("Вывод № 1");
  default: return QStringLiteral("Не знаю");
  }
}

QCursor cursorFor(int number)
{
  if (number == -1)
    return QCursor(Qt::PointingHandCursor);
  if (number <= 0)
    return QCursor(Qt::ArrowCursor);
  return ScreenCursors::get(number);
}

}  // namespace

TMDIChild::TMDIChild(QWidget* owner) : TEditorChild(owner)
{
  setObjectName(QStringLiteral("MDIChild"));
  setAttribute(Qt::WA_DeleteOnClose);
  RubberRect = QRect();
  FsmFileName.clear();
  PanOrigin = QPoint(-1, -1);
  SetCursorObject(nullptr);
  FormCreate();
}

TMDIChild::~TMDIChild()
{
  // The document deletes its autosave copy as it goes.
  AutosaveTimer->stop();
  delete Scheme;
  Scheme = nullptr;
}

void TMDIChild::FormCreate()
{
  resize(646, 504);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  CreateScrollBox(this, new TMDIChildPaintBox(this));
  ScrollBox1->installEventFilter(this);
  layout->addWidget(ScrollBox1, 1);
  CreateStatusBar();
  layout->addWidget(StatusBar);
  CreateAutosaveTimer();

  CreateActions();
  CreateMenus();
  Scheme = new TScheme(this);
  Scheme->SetFileName(QString());
  SetMode(1);
}

// Owner interface ---------------------------------------------------------------

TCanvas* TMDIChild::GetCanvas() const
{
  return const_cast<TCanvas*>(&m_canvas);
}

int TMDIChild::GetZoom() const
{
  return Scheme ? Scheme->Zoom : 100;
}

TUndoRecorder* TMDIChild::GetUndoList() const
{
  return Scheme ? &Scheme->UndoList : nullptr;
}

TEntityDocument* TMDIChild::GetDocument() const
{
  return Scheme;
}

void TMDIChild::SetCaption(const QString& caption)
{
  ShowCaption(caption);
}

void TMDIChild::ShowZoom(int zoom)
{
  SetStatusText(3, QStringLiteral("Zoom:") + QString::number(zoom));
  if (Scheme)
    RedrawActionExecute();
}

// Mode word -------------------------------------------------------------------------

void TMDIChild::SetMode(unsigned word)
{
  QAction* items[6] = {SetModeSelectAction, SetModeDeviceAction, SetModePinAction,
                       SetModeWireAction,   SetModeConnectAction, SymbolItem};
  for (QAction* a : items)
    a->setChecked(false);
  // A new mode starts without an entity on the cursor: the last link drawn
  // or the last entity dropped must not follow a later drag.
  if ((word & 0xFFF) != (Mode & 0xFFF))
    SetCursorObject(nullptr);
  Mode = word;
  const int mode = GetMode();
  SetStatusText(1, modeText(mode));
  switch (mode) {
  case 1: SetModeSelectAction->setChecked(true); break;
  case 4: SetModeWireAction->setChecked(true); break;
  case 5: SetModePinAction->setChecked(true); break;
  case 11: SetModeDeviceAction->setChecked(true); break;
  case 12: SetModeConnectAction->setChecked(true); break;
  case 15: SymbolItem->setChecked(true); break;
  default: break;
  }
  if (word & kRunning) {
    m_scrollCursor = 5;
  } else {
    // The whole word decides: a word with only the object-on-cursor flag
    // falls under "any other".
    switch (word) {
    case 1:
      m_scrollCursor = 0;
      m_screenCursor = 0;
      break;
    case 3: m_scrollCursor = 1; break;
    case 4: m_scrollCursor = 5; break;
    case 10: m_screenCursor = 4; break;
    case 13: m_scrollCursor = 5; break;
    case 14:
    case 20: m_scrollCursor = -1; break;
    default: m_scrollCursor = 0; break;
    }
  }
  ApplyCursors();
  if (TEditorHost* host = EditorHost())
    host->PressModeButton(mode);
}

void TMDIChild::ApplyCursors()
{
  ScrollBox1->setCursor(cursorFor(m_scrollCursor));
  PaintBox1->setCursor(cursorFor(m_screenCursor != 0 ? m_screenCursor : m_scrollCursor));
}

void TMDIChild::SetScreenCursor(int number)
{
  m_screenCursor = number;
  ApplyCursors();
}

// The back buffer -----------------------------------------------------------------

void TMDIChild::PaintBox1Paint()
{
  VK_GUARDED({
    const TInitModule& s = settings();
    m_canvas.FillGround(s.BackColor);
    const int zoom = GetZoom();
    const int step = GridStep * zoom / 100;
    if (s.GridVisible && GridStep != 0 && step > 3)
      m_canvas.DrawGrid(step, ScaleCoord(s.MaxWidth, zoom), ScaleCoord(s.MaxHeight, zoom), s.GridColor);
    if (Scheme)
      Scheme->PaintAll();
    // What runs on the live canvas comes back over the new ground.
    if (Mode & kRunning && GetMode() == 4)
      XorRubberLine(LinkStart, LastPoint);
    if (RubberActive)
      XorFocusRect(RubberRect);
  });
}

// Settings --------------------------------------------------------------------------

void TMDIChild::RepaintWithSettings()
{
  const TInitModule& s = settings();
  QPalette pal = ScrollBox1->palette();
  pal.setColor(QPalette::Window, toQColor(s.BackColor));
  ScrollBox1->setPalette(pal);
  ResizeSheet();
  RedrawActionExecute();
}

// Zoom --------------------------------------------------------------------------------

void TMDIChild::ApplyZoom(int percent)
{
  Scheme->SetZoom(percent);
  FitSheetToZoom();
  if (TEditorHost* host = EditorHost())
    host->AllZoomUpdate();
}

// Keys and wheel ------------------------------------------------------------------------

void TMDIChild::wheelEvent(QWheelEvent* event)
{
  // Over the scroll box the wheel scrolls it; elsewhere the form takes the focus.
  const QPoint p = event->position().toPoint();
  const QRect box = ScrollBox1->geometry();
  if (p.x() > box.left() && p.x() < box.left() + box.width() && p.y() > box.top() && p.y() < box.top() + box.height())
    ScrollBox1->setFocus();
  else
    setFocus();
  event->ignore();
}

bool TMDIChild::eventFilter(QObject* watched, QEvent* event)
{
  return FilterViewEvent(watched, event) || QWidget::eventFilter(watched, event);
}

// Activation, autosave, closing -----------------------------------------------------------

void TMDIChild::FormActivate()
{
  if (TEditorHost* host = EditorHost())
    host->PressModeButton(GetMode());
  UpdateEditActions();
  RestartAutosaveTimer();
}

bool TMDIChild::IsAutosaveBlocked() const
{
  const int mode = GetMode();
  return BusyGuard::active() || IsModalOpen() || mode == 10 || mode == 13 || (Mode & kObjectOnCursor) ||
         RubberActive;
}

bool TMDIChild::IsDocumentModified() const
{
  return Scheme && Scheme->IsModified();
}

bool TMDIChild::SaveDocumentForClose()
{
  TEditorHost* host = EditorHost();
  return host && host->SaveDocument(*this);
}
