#include "scheme/ChildWin.h"

#include "platform/BusyGuard.h"
#include "platform/ScreenCursors.h"
#include "platform/Ui.h"
#include "scheme/EditorHelpers.h"
#include "scheme/EditorHost.h"
#include "scheme/Scheme.h"
#include "settings/Failure.h"
#include "settings/InitApp.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace Entitys;

// The drawing surface: the whole sheet at the current zoom. It shows the
// window's back buffer where it is visible and hands its mouse events to
// the window.
class TMDIChildPaintBox final : public QWidget
{
public:
  explicit TMDIChildPaintBox(TMDIChild* window) : QWidget(nullptr), m_window(window)
  {
    setObjectName(QStringLiteral("PaintBox1"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::DefaultContextMenu);
  }

protected:
  void paintEvent(QPaintEvent* event) override
  {
    m_window->EnsureBuffer();
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawImage(m_window->m_canvas.Origin, m_window->m_buffer);
    // The whole buffer is on the screen now: nothing is left to show.
    if (event->region().contains(QRect(m_window->m_canvas.Origin, m_window->m_buffer.size())))
      m_window->m_canvas.TakeDirty();
  }
  void mousePressEvent(QMouseEvent* e) override
  {
    m_window->PaintBox1MouseDown(e->button(), e->modifiers(), e->position().toPoint(), false);
    m_window->ShowBuffer();
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override
  {
    // The second press of a double click: the press handler ends at once;
    // the double click handler runs and the release that follows is marked.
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
    menu->popup(e->globalPos());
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

TMDIChild::TMDIChild(QWidget* owner) : QWidget(owner)
{
  setObjectName(QStringLiteral("MDIChild"));
  setAttribute(Qt::WA_DeleteOnClose);
  RubberRect = QRect();
  FsmFileName.clear();
  LastPoint = QPoint();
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
  const TInitModule& s = settings();
  GridStep = s.SafeGridStep();
  resize(646, 504);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  ScrollBox1 = new QScrollArea(this);
  ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  ScrollBox1->setWidgetResizable(false);
  ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ScrollBox1->horizontalScrollBar()->setSingleStep(16);
  ScrollBox1->verticalScrollBar()->setSingleStep(16);
  {
    QPalette pal = ScrollBox1->palette();
    pal.setColor(QPalette::Window, toQColor(s.BackColor));
    ScrollBox1->setPalette(pal);
    ScrollBox1->setBackgroundRole(QPalette::Window);
  }
  auto* box = new TMDIChildPaintBox(this);
  PaintBox1 = box;
  PaintBox1->resize(std::max(1, s.MaxWidth), std::max(1, s.MaxHeight));
  ScrollBox1->setWidget(PaintBox1);
  ScrollBox1->viewport()->installEventFilter(this);
  ScrollBox1->installEventFilter(this);
  PaintBox1->installEventFilter(this);
  layout->addWidget(ScrollBox1, 1);
  CreateStatusBar();
  layout->addWidget(StatusBar);

  m_canvas.Image = &m_buffer;
  m_canvas.Mode = TCanvas::CopyMode::SrcInvert;

  AutosaveTimer = new QTimer(this);
  AutosaveTimer->setObjectName(QStringLiteral("AutosaveTimer"));
  connect(AutosaveTimer, &QTimer::timeout, this, &TMDIChild::AutosaveTimerTimer);
  const int minutes = s.SafeAutoSaveMinutes();
  if (minutes > 0)
    AutosaveTimer->start(minutes * 60000);

  CreateActions();
  CreateMenus();
  Scheme = new TScheme(this);
  Scheme->SetFileName(QString());
  SetMode(1);
  connect(ScrollBox1->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { PaintBox1->update(); });
  connect(ScrollBox1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { PaintBox1->update(); });
}

void TMDIChild::CreateStatusBar()
{
  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setSizeGripEnabled(false);
  static const int widths[6] = {50, 120, 350, 100, 180, 50};
  for (int i = 0; i < 6; ++i) {
    m_panels[i] = new QLabel(StatusBar);
    m_panels[i]->setObjectName(QStringLiteral("Panel%1").arg(i));
    m_panels[i]->setFixedWidth(widths[i]);
    StatusBar->addWidget(m_panels[i]);
  }
  m_panels[4]->installEventFilter(this);
  ProgressBar = new QProgressBar(m_panels[4]);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->setValue(0);
  ProgressBar->setTextVisible(false);
  ProgressBar->setGeometry(0, 0, widths[4], 16);
  ProgressBar->hide();
}

QString TMDIChild::StatusText(int panel) const
{
  return panel >= 0 && panel < 6 ? m_panels[panel]->text() : QString();
}

void TMDIChild::SetStatusText(int panel, const QString& text)
{
  if (panel >= 0 && panel < 6)
    m_panels[panel]->setText(text);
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
  setWindowTitle(caption);
  if (QWidget* frame = parentWidget(); frame && frame->inherits("QMdiSubWindow"))
    frame->setWindowTitle(caption);
}

void TMDIChild::ShowZoom(int zoom)
{
  SetStatusText(3, QStringLiteral("Zoom:") + QString::number(zoom));
  if (Scheme) {
    m_bufferValid = false;
    PaintBox1->update();
  }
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

// Coordinates and the back buffer -------------------------------------------------

QPoint TMDIChild::ToScheme(QPoint pixel) const
{
  const int zoom = GetZoom();
  return {SnapToGrid(pixel.x() * 100 / zoom + GridStep / 2, GridStep),
          SnapToGrid(pixel.y() * 100 / zoom + GridStep / 2, GridStep)};
}

QPoint TMDIChild::ToPixel(QPoint scheme) const
{
  return {ScaleCoord(scheme.x(), GetZoom()), ScaleCoord(scheme.y(), GetZoom())};
}

QPoint TMDIChild::ScrollPosition() const
{
  return {ScrollBox1->horizontalScrollBar()->value(), ScrollBox1->verticalScrollBar()->value()};
}

void TMDIChild::SetScrollPosition(QPoint p)
{
  ScrollBox1->horizontalScrollBar()->setValue(p.x());
  ScrollBox1->verticalScrollBar()->setValue(p.y());
}

void TMDIChild::ScrollBy(int dx, int dy)
{
  SetScrollPosition(ScrollPosition() + QPoint(dx, dy));
}

void TMDIChild::EnsureBuffer()
{
  const QSize size = ScrollBox1->viewport()->size().expandedTo(QSize(1, 1));
  if (!m_bufferValid || m_buffer.size() != size || m_canvas.Origin != ScrollPosition())
    RedrawBuffer();
}

void TMDIChild::RedrawBuffer()
{
  const QSize size = ScrollBox1->viewport()->size().expandedTo(QSize(1, 1));
  if (m_buffer.size() != size)
    m_buffer = QImage(size, QImage::Format_RGB32);
  m_canvas.Image = &m_buffer;
  m_canvas.Origin = ScrollPosition();
  m_bufferValid = true;
  PaintBox1Paint();
}

void TMDIChild::ShowBuffer()
{
  // Only what changed on the buffer since it was last shown goes to the
  // screen: a drag step shows the moving pictures' area, not the window.
  const QRect dirty = m_canvas.TakeDirty();
  if (!dirty.isEmpty())
    PaintBox1->update(dirty.translated(m_canvas.Origin));
}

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
      XorRubberRect();
  });
}

void TMDIChild::XorRubberLine(QPoint from, QPoint to)
{
  m_canvas.Pen = TCanvas::PenMode::Xor;
  m_canvas.PenColor = 0xFFFFFF;
  m_canvas.Line(ToPixel(from), ToPixel(to));
}

void TMDIChild::XorRubberRect()
{
  // A dotted focus rectangle in the dash colour, drawn by exclusive-or.
  m_canvas.Pen = TCanvas::PenMode::Xor;
  m_canvas.PenColor = settings().DashColor;
  const QRect r = RubberRect;
  const QPoint tl(r.left(), r.top()), tr(r.right(), r.top()), bl(r.left(), r.bottom()), br(r.right(), r.bottom());
  if (tl == br)
    return;
  m_canvas.Line(tl, tr);
  if (bl != tl)
    m_canvas.Line(bl, br);
  // The vertical edges leave out the corners the horizontal ones set.
  if (r.bottom() - r.top() > 1) {
    m_canvas.Line(QPoint(r.left(), r.top() + 1), QPoint(r.left(), r.bottom() - 1));
    if (r.right() != r.left())
      m_canvas.Line(QPoint(r.right(), r.top() + 1), QPoint(r.right(), r.bottom() - 1));
  }
}

// Settings --------------------------------------------------------------------------

void TMDIChild::RepaintWithSettings()
{
  const TInitModule& s = settings();
  QPalette pal = ScrollBox1->palette();
  pal.setColor(QPalette::Window, toQColor(s.BackColor));
  ScrollBox1->setPalette(pal);
  PaintBox1->resize(std::max(1, Scheme->Scale(s.MaxWidth)), std::max(1, Scheme->Scale(s.MaxHeight)));
  RedrawActionExecute();
}

// Zoom --------------------------------------------------------------------------------

void TMDIChild::ApplyZoom(int percent)
{
  Scheme->SetZoom(percent);
  const TInitModule& s = settings();
  PaintBox1->resize(std::max(1, Scheme->Scale(s.MaxWidth)), std::max(1, Scheme->Scale(s.MaxHeight)));
  const int zoom = Scheme->Zoom;
  SetScrollPosition(QPoint(LastPoint.x() * zoom / 100 - LastPoint.x(), LastPoint.y() * zoom / 100 - LastPoint.y()));
  m_bufferValid = false;
  PaintBox1->update();
  if (TEditorHost* host = EditorHost())
    host->AllZoomUpdate();
}

void TMDIChild::ZoomInActionExecute()
{
  ApplyZoom(Scheme->Zoom + 50);
}

void TMDIChild::ZoomOutActionExecute()
{
  ApplyZoom(Scheme->Zoom - 50);
}

void TMDIChild::ZoomMaxActionExecute()
{
  ApplyZoom(400);
}

void TMDIChild::ZoomNormalActionExecute()
{
  ApplyZoom(100);
}

// Keys and wheel ------------------------------------------------------------------------

void TMDIChild::FormKeyUp(int key, Qt::KeyboardModifiers)
{
  const int half = ScrollBox1->viewport()->height() / 2;
  switch (key) {
  case Qt::Key_Escape: EscActionExecute(); break;
  case Qt::Key_PageUp: ScrollBy(0, -half); break;
  case Qt::Key_PageDown: ScrollBy(0, half); break;
  case Qt::Key_Left: ScrollBy(-32, 0); break;
  case Qt::Key_Right: ScrollBy(32, 0); break;
  case Qt::Key_Up: ScrollBy(0, -32); break;
  case Qt::Key_Down: ScrollBy(0, 32); break;
  default: break;
  }
  ShowBuffer();
}

void TMDIChild::ScrollBox1MouseWheel(int delta, Qt::KeyboardModifiers mods)
{
  const int step = (mods & Qt::ControlModifier) ? 75 : 15;
  const int amount = delta < 0 ? step : -step;  // turning toward the user scrolls down
  if (mods & Qt::ShiftModifier)
    ScrollBy(amount, 0);
  else
    ScrollBy(0, amount);
}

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
  switch (event->type()) {
  case QEvent::KeyPress: {
    auto* key = static_cast<QKeyEvent*>(event);
    // The scroll box must not scroll on its own: the release does it.
    switch (key->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
      return true;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
      if (key->modifiers() & Qt::KeypadModifier) {
        if (!key->isAutoRepeat()) {
          if (key->key() == Qt::Key_Plus)
            ZoomInActionExecute();
          else
            ZoomOutActionExecute();
        }
        return true;
      }
      break;
    default:
      break;
    }
    break;
  }
  case QEvent::KeyRelease: {
    auto* key = static_cast<QKeyEvent*>(event);
    // Handled once, by the first control it reaches: it must not travel on
    // to the parents, which watch it too.
    if (!key->isAutoRepeat())
      FormKeyUp(key->key(), key->modifiers());
    return true;
  }
  case QEvent::Wheel:
    if (watched == ScrollBox1->viewport() || watched == PaintBox1) {
      auto* wheel = static_cast<QWheelEvent*>(event);
      ScrollBox1MouseWheel(wheel->angleDelta().y() != 0 ? wheel->angleDelta().y() : wheel->angleDelta().x(),
                           wheel->modifiers());
      return true;
    }
    break;
  case QEvent::MouseButtonPress:
    if (watched == ScrollBox1->viewport()) {
      // A click beside the sheet.
      Ui::showMessage(QStringLiteral("Не рабочая область"));
      return true;
    }
    break;
  case QEvent::MouseButtonDblClick:
    if (watched == m_panels[4]) {
      StatusBarDblClick();
      return true;
    }
    break;
  default:
    break;
  }
  return QWidget::eventFilter(watched, event);
}

// Activation, autosave, closing -----------------------------------------------------------

bool TMDIChild::event(QEvent* event)
{
  // The window that holds this one comes to the front: inside the frame
  // only the front window is activated; the frame activates a window that
  // comes to the front inside it.
  if (event->type() == QEvent::WindowActivate && IsFrontWindow())
    FormActivate();
  return QWidget::event(event);
}

bool TMDIChild::IsFrontWindow() const
{
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  return !sub || !sub->mdiArea() || sub->mdiArea()->currentSubWindow() == sub;
}

void TMDIChild::FormActivate()
{
  if (TEditorHost* host = EditorHost())
    host->PressModeButton(GetMode());
  UpdateEditActions();
  // Only a changed period restarts the timer: a user who switches windows
  // often must still get the copies.
  const int minutes = settings().SafeAutoSaveMinutes();
  if (minutes <= 0)
    AutosaveTimer->stop();
  else if (!AutosaveTimer->isActive() || AutosaveTimer->interval() != minutes * 60000)
    AutosaveTimer->start(minutes * 60000);
}

bool TMDIChild::IsAutosaveBlocked() const
{
  const int mode = GetMode();
  return BusyGuard::active() || IsModalOpen() || mode == 10 || mode == 13 || (Mode & kObjectOnCursor) ||
         RubberActive;
}

int TMDIChild::ExecModal(QDialog& dialog)
{
  ++m_modalDepth;
  const int result = Ui::execDialog(dialog);
  --m_modalDepth;
  return result;
}

void TMDIChild::closeEvent(QCloseEvent* event)
{
  if (m_closing) {
    event->accept();
    return;
  }
  if (Scheme && Scheme->IsModified()) {
    ++m_modalDepth;
    const int answer = Ui::messageDlg(QStringLiteral("Схема не сохранена! Сохранить?"), Ui::MsgType::Warning,
                                      Ui::Yes | Ui::No | Ui::Cancel);
    bool keep = answer != Ui::mrYes && answer != Ui::mrNo;
    if (answer == Ui::mrYes) {
      // Only this window's own document, and only a successful save, lets
      // it go: a failed or cancelled save must not lose the drawing.
      TEditorHost* host = EditorHost();
      keep = !(host && host->SaveDocument(*this));
    }
    --m_modalDepth;
    if (keep) {
      event->ignore();
      return;
    }
  }
  m_closing = true;
  AutosaveTimer->stop();
  event->accept();
}
