#include "dialogs/DialogResources.h"

#include "platform/JpegImage.h"

#include <QString>
#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace; the resources live in a
// static library, so nothing registers them unless asked.
static void initDialogResources()
{
  Q_INIT_RESOURCE(dialogs);
}

QImage DialogPicture(int index)
{
  static bool initialised = false;
  if (!initialised) {
    initDialogResources();
    initialised = true;
  }
  QString error;
  const QImage image = JpegImage::load(QStringLiteral(":/dialogs/JvIm%1.jpg").arg(index), &error);
  if (image.isNull())
    qWarning("Could not decode the picture JvIm%d: %s", index, qPrintable(error));
  return image;
}
