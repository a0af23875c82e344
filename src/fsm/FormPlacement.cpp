#include "fsm/FormPlacement.h"

#include "platform/Registry.h"

#include <QWidget>

namespace FormPlacement {

void Restore(QWidget& form)
{
  const QString key = form.objectName();
  const int w = Registry::readInteger(key, QStringLiteral("Width"), 0);
  const int h = Registry::readInteger(key, QStringLiteral("Height"), 0);
  // A placement from another screen or a damaged value is not taken.
  if (w < 100 || h < 60 || w > 4000 || h > 4000)
    return;
  // The place is the frame's corner, as every dialog is placed.
  const int x = Registry::readInteger(key, QStringLiteral("Left"), form.x());
  const int y = Registry::readInteger(key, QStringLiteral("Top"), form.y());
  form.resize(w, h);
  form.move(x, y);
}

void Store(const QWidget& form)
{
  const QString key = form.objectName();
  Registry::writeInteger(key, QStringLiteral("Left"), form.x());
  Registry::writeInteger(key, QStringLiteral("Top"), form.y());
  Registry::writeInteger(key, QStringLiteral("Width"), form.width());
  Registry::writeInteger(key, QStringLiteral("Height"), form.height());
}

}  // namespace FormPlacement
