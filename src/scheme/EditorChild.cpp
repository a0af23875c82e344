#include "scheme/EditorChild.h"

#include "model/Entity.h"
#include "platform/Ui.h"
#include "platform/WinColor.h"
#include "scheme/EditorHelpers.h"
#include "scheme/ReportPrint.h"
#include "settings/InitApp.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QProgressBar>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

using namespace Entitys;

namespace {

// The file a picture chosen under this name is written to: ".bmp" is added
// unless the name holds it already.
QString pictureTarget(const QString& chosen)
{
  if (chosen.contains(QStringLiteral(".bmp")) || chosen.contains(QStringLiteral(".BMP")))
    return chosen;
  return chosen + QStringLiteral(".bmp");
}

}  // namespace

TEditorPaintBox::TEditorPaintBox(TEditorChild* window) : QWidget(nullptr), m_editor(window)
{
  setObjectName(QStringLiteral("PaintBox1"));
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
}

void TEditorPaintBox::paintEvent(QPaintEvent* event)
{
  m_editor->EnsureBuffer();
  QPainter painter(this);
  painter.setClipRegion(event->region());
  painter.drawImage(m_editor->m_canvas.Origin, m_editor->m_buffer);
  // The whole buffer is on the screen now: nothing is left to show.
  if (event->region().contains(QRect(m_editor->m_canvas.Origin, m_editor->m_buffer.size())))
    m_editor->m_canvas.TakeDirty();
}

TEditorChild::TEditorChild(QWidget* owner) : QWidget(owner)
{
  GridStep = Settings().SafeGridStep();
  m_canvas.Image = &m_buffer;
  m_canvas.Mode = TCanvas::CopyMode::SrcInvert;
}

TEditorChild::~TEditorChild() = default;

// Building -------------------------------------------------------------------------

void TEditorChild::CreateScrollBox(QWidget* parent, TEditorPaintBox* paintBox)
{
  const TInitModule& s = Settings();
  ScrollBox1 = new QScrollArea(parent);
  ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  ScrollBox1->setWidgetResizable(false);
  ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ScrollBox1->horizontalScrollBar()->setSingleStep(16);
  ScrollBox1->verticalScrollBar()->setSingleStep(16);
  QPalette pal = ScrollBox1->palette();
  pal.setColor(QPalette::Window, toQColor(s.BackColor));
  ScrollBox1->setPalette(pal);
  ScrollBox1->setBackgroundRole(QPalette::Window);
  PaintBox1 = paintBox;
  PaintBox1->resize(std::max(1, s.MaxWidth), std::max(1, s.MaxHeight));
  ScrollBox1->setWidget(PaintBox1);
  // The drawing keeps the keyboard focus whatever part of the box is
  // clicked: a scroll bar or the box holding it would take the keys and the
  // Menu key, which only the drawing answers, until the drawing is clicked.
  ScrollBox1->horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
  ScrollBox1->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
  ScrollBox1->setFocusProxy(PaintBox1);
  ScrollBox1->viewport()->installEventFilter(this);
  PaintBox1->installEventFilter(this);
  connect(ScrollBox1->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { PaintBox1->update(); });
  connect(ScrollBox1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { PaintBox1->update(); });
}

void TEditorChild::CreateStatusBar()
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

void TEditorChild::CreateAutosaveTimer()
{
  AutosaveTimer = new QTimer(this);
  AutosaveTimer->setObjectName(QStringLiteral("AutosaveTimer"));
  connect(AutosaveTimer, &QTimer::timeout, this, &TEditorChild::AutosaveTimerTimer);
  if (const int minutes = Settings().SafeAutoSaveMinutes(); minutes > 0)
    AutosaveTimer->start(minutes * 60000);
}

QAction* TEditorChild::NewAction(const QString& name, const QString& caption, const QKeySequence& key)
{
  auto* action = new QAction(caption.isEmpty() ? name : caption, this);
  action->setObjectName(name);
  if (!key.isEmpty()) {
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  }
  addAction(action);
  return action;
}

QString TEditorChild::StatusText(int panel) const
{
  return panel >= 0 && panel < 6 ? m_panels[panel]->text() : QString();
}

void TEditorChild::SetStatusText(int panel, const QString& text)
{
  if (panel >= 0 && panel < 6)
    m_panels[panel]->setText(text);
}

void TEditorChild::ShowCaption(const QString& caption)
{
  setWindowTitle(caption);
  if (QWidget* frame = parentWidget(); frame && frame->inherits("QMdiSubWindow"))
    frame->setWindowTitle(caption);
}

// Coordinates and the back buffer -------------------------------------------------

QPoint TEditorChild::ToDocument(QPoint pixel) const
{
  const int zoom = GetZoom();
  return {SnapToGrid(int(qint64(pixel.x()) * 100 / zoom) + GridStep / 2, GridStep),
          SnapToGrid(int(qint64(pixel.y()) * 100 / zoom) + GridStep / 2, GridStep)};
}

QPoint TEditorChild::ToPixel(QPoint point) const
{
  return {ScaleCoord(point.x(), GetZoom()), ScaleCoord(point.y(), GetZoom())};
}

QPoint TEditorChild::ScrollPosition() const
{
  return {ScrollBox1->horizontalScrollBar()->value(), ScrollBox1->verticalScrollBar()->value()};
}

void TEditorChild::SetScrollPosition(QPoint p)
{
  ScrollBox1->horizontalScrollBar()->setValue(p.x());
  ScrollBox1->verticalScrollBar()->setValue(p.y());
}

void TEditorChild::ScrollBy(int dx, int dy)
{
  SetScrollPosition(ScrollPosition() + QPoint(dx, dy));
}

void TEditorChild::EnsureBuffer()
{
  const QSize size = ScrollBox1->viewport()->size().expandedTo(QSize(1, 1));
  if (!m_bufferValid || m_buffer.size() != size || m_canvas.Origin != ScrollPosition())
    RedrawBuffer();
}

void TEditorChild::RedrawBuffer()
{
  const QSize size = ScrollBox1->viewport()->size().expandedTo(QSize(1, 1));
  if (m_buffer.size() != size)
    m_buffer = QImage(size, QImage::Format_RGB32);
  m_canvas.Image = &m_buffer;
  m_canvas.Origin = ScrollPosition();
  m_bufferValid = true;
  PaintBox1Paint();
}

void TEditorChild::ShowBuffer()
{
  // Only what changed on the buffer since it was last shown goes to the
  // screen: a drag step shows the moving pictures' area, not the window.
  const QRect dirty = m_canvas.TakeDirty();
  if (!dirty.isEmpty())
    PaintBox1->update(dirty.translated(m_canvas.Origin));
}

void TEditorChild::RedrawActionExecute()
{
  m_bufferValid = false;
  PaintBox1->update();
}

void TEditorChild::XorRubberLine(QPoint from, QPoint to)
{
  m_canvas.Pen = TCanvas::PenMode::Xor;
  m_canvas.PenColor = 0xFFFFFF;
  m_canvas.Line(ToPixel(from), ToPixel(to));
}

void TEditorChild::XorFocusRect(const QRect& r)
{
  // A dotted focus rectangle in the dash colour; the frame is in paint-box
  // pixels, as the canvas is.
  m_canvas.Pen = TCanvas::PenMode::Xor;
  m_canvas.PenColor = Settings().DashColor;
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

// Zoom --------------------------------------------------------------------------------

void TEditorChild::ResizeSheet()
{
  const TInitModule& s = Settings();
  const int zoom = GetZoom();
  PaintBox1->resize(std::max(1, ScaleCoord(s.MaxWidth, zoom)), std::max(1, ScaleCoord(s.MaxHeight, zoom)));
}

void TEditorChild::FitSheetToZoom()
{
  ResizeSheet();
  const int zoom = GetZoom();
  SetScrollPosition(QPoint(LastPoint.x() * zoom / 100 - LastPoint.x(), LastPoint.y() * zoom / 100 - LastPoint.y()));
  RedrawActionExecute();
}

void TEditorChild::ZoomInActionExecute()
{
  ApplyZoom(GetZoom() + 50);
}

void TEditorChild::ZoomOutActionExecute()
{
  ApplyZoom(GetZoom() - 50);
}

void TEditorChild::ZoomMaxActionExecute()
{
  ApplyZoom(400);
}

void TEditorChild::ZoomNormalActionExecute()
{
  ApplyZoom(100);
}

// Keys and wheel ------------------------------------------------------------------------

void TEditorChild::FormKeyUp(int key, Qt::KeyboardModifiers)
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

// Context menu ---------------------------------------------------------------------------

QPoint TEditorChild::ContextMenuPosition(const QContextMenuEvent& request) const
{
  // Qt puts a request from the keyboard amid the widget with the focus. The
  // paint box is the whole sheet, mostly scrolled out of the scroll box, so
  // its middle lies far outside the window and the menu would open in a
  // corner of the screen, away from anything the user looks at.
  if (request.reason() != QContextMenuEvent::Keyboard)
    return request.globalPos();
  const QRect visible = VisibleSheet();
  if (visible.isEmpty())
    return request.globalPos();
  if (const QRect bounds = SelectionBounds(); !bounds.isNull()) {
    const QRect shown = QRect(ToPixel(bounds.topLeft()), ToPixel(bounds.bottomRight())) & visible;
    if (!shown.isEmpty())
      return PaintBox1->mapToGlobal(shown.center());
  }
  const QPoint pointer = QCursor::pos();
  if (visible.contains(PaintBox1->mapFromGlobal(pointer)))
    return pointer;
  return PaintBox1->mapToGlobal(visible.center());
}

QRect TEditorChild::VisibleSheet() const
{
  QRect visible = PaintBox1->rect();
  for (const QWidget* p = PaintBox1->parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget())
    visible &= QRect(PaintBox1->mapFrom(p, QPoint(0, 0)), p->size());
  if (const QScreen* screen = PaintBox1->screen())
    visible &= screen->geometry().translated(-PaintBox1->mapToGlobal(QPoint(0, 0)));
  return visible;
}

void TEditorChild::ScrollBox1MouseWheel(int delta, Qt::KeyboardModifiers mods)
{
  const int step = (mods & Qt::ControlModifier) ? 75 : 15;
  const int amount = delta < 0 ? step : -step;  // turning toward the user scrolls down
  if (mods & Qt::ShiftModifier)
    ScrollBy(amount, 0);
  else
    ScrollBy(0, amount);
}

bool TEditorChild::TakeViewKey(QKeyEvent* key)
{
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
    if (!(key->modifiers() & Qt::KeypadModifier))
      return false;
    if (!key->isAutoRepeat()) {
      if (key->key() == Qt::Key_Plus)
        ZoomInActionExecute();
      else
        ZoomOutActionExecute();
    }
    return true;
  default:
    return false;
  }
}

bool TEditorChild::FilterViewEvent(QObject* watched, QEvent* event)
{
  switch (event->type()) {
  case QEvent::KeyPress:
    return TakeViewKey(static_cast<QKeyEvent*>(event));
  case QEvent::KeyRelease: {
    auto* key = static_cast<QKeyEvent*>(event);
    // Handled once, by the first control it reaches: it must not travel on
    // to the parents, which watch it too.
    if (!key->isAutoRepeat())
      FormKeyUp(key->key(), key->modifiers());
    return true;
  }
  case QEvent::Wheel: {
    if (watched != ScrollBox1->viewport() && watched != PaintBox1)
      return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    ScrollBox1MouseWheel(wheel->angleDelta().y() != 0 ? wheel->angleDelta().y() : wheel->angleDelta().x(),
                         wheel->modifiers());
    return true;
  }
  case QEvent::MouseButtonPress:
    if (watched != ScrollBox1->viewport())
      return false;
    // A click beside the sheet.
    Ui::showMessage(QStringLiteral("Не рабочая область"));
    return true;
  case QEvent::MouseButtonDblClick:
    if (watched != m_panels[4])
      return false;
    StatusBarDblClick();
    return true;
  default:
    return false;
  }
}

// Activation, autosave, closing -----------------------------------------------------------

bool TEditorChild::event(QEvent* event)
{
  // The window that holds this one comes to the front: inside the frame
  // only the front window is activated; the frame activates a window that
  // comes to the front inside it.
  if (event->type() == QEvent::WindowActivate && IsFrontWindow())
    FormActivate();
  return QWidget::event(event);
}

bool TEditorChild::IsFrontWindow() const
{
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  return !sub || !sub->mdiArea() || sub->mdiArea()->currentSubWindow() == sub;
}

void TEditorChild::RestartAutosaveTimer()
{
  // Only a changed period restarts the timer.
  const int minutes = Settings().SafeAutoSaveMinutes();
  if (minutes <= 0)
    AutosaveTimer->stop();
  else if (!AutosaveTimer->isActive() || AutosaveTimer->interval() != minutes * 60000)
    AutosaveTimer->start(minutes * 60000);
}

int TEditorChild::ExecModal(QDialog& dialog)
{
  ++m_modalDepth;
  const int result = Ui::execDialog(dialog);
  --m_modalDepth;
  return result;
}

void TEditorChild::StopTimers()
{
  AutosaveTimer->stop();
}

void TEditorChild::closeEvent(QCloseEvent* event)
{
  if (m_closing) {
    event->accept();
    return;
  }
  if (IsDocumentModified()) {
    ++m_modalDepth;
    const int answer = Ui::messageDlg(QStringLiteral("Схема не сохранена! Сохранить?"), Ui::MsgType::Warning,
                                      Ui::Yes | Ui::No | Ui::Cancel);
    bool keep = answer != Ui::mrYes && answer != Ui::mrNo;
    if (answer == Ui::mrYes) {
      // Only this window's own document, and only a successful save, lets
      // it go: a failed or cancelled save must not lose the drawing.
      keep = !SaveDocumentForClose();
    }
    --m_modalDepth;
    if (keep) {
      event->ignore();
      return;
    }
  }
  m_closing = true;
  StopTimers();
  event->accept();
}

// The picture file ----------------------------------------------------------------------

void TEditorChild::PaintBlackOnWhite(QImage& image, const QString& fileName,
                                     const std::function<void(TCanvas&)>& paintEntities)
{
  if (image.isNull())
    return;
  if (image.format() != QImage::Format_RGB32)
    image = image.convertToFormat(QImage::Format_RGB32);
  image.fill(Qt::white);
  TCanvas canvas(&image);
  canvas.Mode = TCanvas::CopyMode::SrcCopy;
  paintEntities(canvas);
  QPainter painter(&image);
  painter.setPen(Qt::black);
  painter.setFont(PictureFont());
  painter.drawText(10, 10 + painter.fontMetrics().ascent(), fileName);
}

QImage TEditorChild::DocumentPicture(int marginX, int marginY, int fineness) const
{
  int w = 0, h = 0;
  GetPrintExtents(w, h);
  QImage picture = ReportPrint::BlankPicture(w, h, marginX, marginY, fineness);
  const_cast<TEditorChild*>(this)->PrintSchemActionExecute(picture);
  return picture;
}

bool TEditorChild::PrintToFileActionExecute()
{
  QString proposed = GetPrintShortName();
  const int dot = int(proposed.lastIndexOf(QLatin1Char('.')));
  proposed = (dot >= 0 ? proposed.left(dot) : proposed) + QStringLiteral(".bmp");
  ++m_modalDepth;
  // The dialog asks before it replaces the file written, not the name typed.
  const QString chosen = Ui::saveFile(this, QStringLiteral("Сохранить картинку"), proposed,
                                      QStringLiteral("Bitmaps (*.bmp)"), 1,
                                      [](const QString& path, int) { return pictureTarget(path); })
                             .path;
  --m_modalDepth;
  if (chosen.isEmpty())
    return false;
  return SavePicture(chosen);
}

bool TEditorChild::SavePicture(const QString& chosenName)
{
  const QImage picture = DocumentPicture(40, 20);
  if (picture.isNull()) {
    Ui::showMessage(QStringLiteral("Схема слишком велика для картинки: ") + GetPrintShortName());
    return false;
  }
  // Two colours: white stays white, everything else becomes black.
  QImage mask(picture.size(), QImage::Format_Mono);
  mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  // The bits past the last pixel of each line are written to the file too:
  // cleared, so that the file never carries whatever the memory held.
  mask.fill(0);
  for (int y = 0; y < picture.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = 0; x < picture.width(); ++x)
      mask.setPixel(x, y, (line[x] & 0xFFFFFF) == 0xFFFFFF ? 1 : 0);
  }
  const QString name = pictureTarget(chosenName);
  QSaveFile file(name);
  if (!file.open(QIODevice::WriteOnly) || !mask.save(&file, "BMP") || !file.commit()) {
    qWarning("Could not write the picture file %s", qPrintable(name));
    Ui::showMessage(QStringLiteral("Ошибка записи файла ") + name);
    return false;
  }
  return true;
}
