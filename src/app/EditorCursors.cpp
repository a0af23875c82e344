/*
 * Loads the editor cursor images from the compiled-in resources and registers them under
 * consecutive numbers.
 */
#include "app/EditorCursors.h"

#include "platform/ScreenCursors.h"

#include <QPixmap>
#include <QtGlobal>

// Outside any namespace, as the resource initialiser requires.
static void initAppResources()
{
  // Resources linked in from a static library are not registered unless this is called.
  Q_INIT_RESOURCE(app);
}

void RegisterEditorCursors()
{
  initAppResources();
  struct Entry {
    const char* name;
    int hotX;
    int hotY;
  };
  // In the order of their numbers, 1 to 5.
  static const Entry kCursors[] = {
      {"CR_ZOOMIN", 11, 11}, {"CR_ZOOMOUT", 11, 11}, {"CR_SELECT", 1, 1}, {"CR_MOVE", 15, 15}, {"CR_INSERT", 15, 15},
  };
  int number = 1;
  for (const Entry& e : kCursors) {
    const QPixmap image(QStringLiteral(":/cursors/") + QLatin1String(e.name));
    if (image.isNull())
      qWarning("Editor cursor %s is missing from the resources", e.name);
    // The number advances for a missing image too, with an arrow in its place, so the later
    // cursors keep their numbers.
    ScreenCursors::set(number++, image.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(image, e.hotX, e.hotY));
  }
}
