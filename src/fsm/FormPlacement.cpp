#include "fsm/FormPlacement.h"

#include "platform/Registry.h"

#include <QRect>

namespace FormPlacement {

void Restore(QWidget& form)
{
  const QString key = form.objectName();
  const int w = Registry::readInteger(key, QStringLiteral("Width"), 0);
  const int h = Registry::readInteger(key, QStringLiteral("Height"), 0);
  // A placement from another screen or a damaged value is not taken.
  if (w < 100 || h < 60 || w > 4000 || h > 4000)
    return;
  const int x = Registry::readInteger(key, QStringLiteral("Left"), form.x());
  const int y = Registry::readInteger(key, QStringLiteral("Top"), form.y());
  form.setGeometry(QRect(x, y, w, h));
}

void Store(const QWidget& form)
{
  const QString key = form.objectName();
  const QRect r = form.geometry();
  Registry::writeInteger(key, QStringLiteral("Left"), r.x());
  Registry::writeInteger(key, QStringLiteral("Top"), r.y());
  Registry::writeInteger(key, QStringLiteral("Width"), r.width());
  Registry::writeInteger(key, QStringLiteral("Height"), r.height());
}

}  // namespace FormPlacement
