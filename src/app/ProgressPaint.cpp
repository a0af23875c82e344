#include "app/ProgressPaint.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLayout>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace ProgressPaint {

namespace {

bool g_painting = false;

// How long a step waits for the window system to put a window just shown on
// the screen: a window manager busy elsewhere takes its time, one that never
// does (the window on another desktop) must not hold the run.
constexpr int kExposeWaitMs = 2000;

// The size that the window system last gave a progress window, kept by the
// window (its child) from its showing on.
class ScreenSize final : public QObject
{
public:
  static void track(QWindow& window)
  {
    ScreenSize* kept = of(window);
    if (!kept)
      kept = new ScreenSize(window);
    // Shown at the size it asked for.
    kept->m_size = window.size();
  }
  static ScreenSize* of(const QWindow& window)
  {
    return dynamic_cast<ScreenSize*>(window.findChild<QObject*>(name(), Qt::FindDirectChildrenOnly));
  }
  QSize size() const { return m_size; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    // A window's own resize events come from the window system.
    if (watched == parent() && event->type() == QEvent::Resize)
      m_size = static_cast<QResizeEvent*>(event)->size();
    return false;
  }

private:
  explicit ScreenSize(QWindow& window) : QObject(&window)
  {
    setObjectName(name());
    window.installEventFilter(this);
  }

  static QString name() { return QStringLiteral("ProgressPaintScreenSize"); }
  QSize m_size;  // device-independent pixels, as the window's own
};

// Waits while the condition holds, up to the deadline, letting no user
// input through.
template <class Condition> void waitWhile(Condition holds)
{
  QTimer deadline;  // wakes the wait below when nothing else comes
  deadline.setSingleShot(true);
  deadline.start(kExposeWaitMs);
  while (holds() && deadline.isActive())
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}

// Until the window system has put the window on the screen, whatever is
// painted into it is lost: the window would stay empty, its title alone
// drawn by the window manager, while the step holds the program.
void waitUntilExposed(const QWindow& window)
{
  waitWhile([&] { return !window.isExposed(); });
}

// A window that the caller has resized (a title that widens it, a label
// that takes more lines) has its new size on the screen only once the
// window system has made it so: painted before, the painting is cut to the
// old size, and the rest stays blank while the step holds the program. The
// window system may give it another size than asked, which the window then
// takes.
void waitUntilSized(const QWindow& window, const QWidget& top)
{
  const QPointer<ScreenSize> screen = ScreenSize::of(window);
  waitWhile([&] { return screen && window.isExposed() && screen->size() != top.size(); });
}

// A window just shown waits for the window system; later paintings let its
// events through once where the window is not on the screen (minimised).
void paint(QWidget* form, bool justShown)
{
  if (!form || !form->isVisible() || g_painting)
    return;
  g_painting = true;
  const QWidget* top = form->window();
  const QWindow* window = top->windowHandle();
  if (window && justShown)
    waitUntilExposed(*window);
  else if (!window || !window->isExposed())
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  else
    waitUntilSized(*window, *top);
  // The run lets no layout request through either: the caller's new text
  // is laid out here, else it would be painted in the box of the one before.
  if (QLayout* layout = form->layout())
    layout->activate();
  form->repaint();
  g_painting = false;
}

}  // namespace

void showNow(QWidget* form)
{
  if (!form)
    return;
  form->show();
  form->raise();
  if (QWindow* window = form->window()->windowHandle())
    ScreenSize::track(*window);
  paint(form, true);
}

void paintNow(QWidget* form)
{
  paint(form, false);
}

}  // namespace ProgressPaint
