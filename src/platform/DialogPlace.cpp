#include "platform/DialogPlace.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QWindow>

namespace DialogPlace {

namespace {

class PlaceByFrame final : public QObject
{
public:
  explicit PlaceByFrame(QCoreApplication& app) { app.installEventFilter(this); }

protected:
  // A dialog's own show event comes first, in which Qt and the dialog's
  // code place it; then its window's, just before the window system is
  // asked to put it up.
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (event->type() != QEvent::Show || event->spontaneous())
      return false;
    if (auto* dialog = qobject_cast<QDialog*>(watched)) {
      if (dialog->isWindow())
        m_showing = dialog;
    } else if (auto* handle = qobject_cast<QWindow*>(watched)) {
      QDialog* dialog = m_showing;
      m_showing = nullptr;
      if (dialog && dialog->windowHandle() == handle && dialog->windowState() == Qt::WindowNoState)
        handle->setFramePosition(dialog->pos());
    }
    return false;
  }

private:
  QPointer<QDialog> m_showing;  // shown, its window not yet
};

}  // namespace

std::unique_ptr<QObject> placeByFrame(QCoreApplication& app)
{
  return std::make_unique<PlaceByFrame>(app);
}

}  // namespace DialogPlace
