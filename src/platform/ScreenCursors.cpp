/*
 * Cursors live in one hash shared by the three functions and created on first use; setting a
 * number again replaces its cursor.
 */
#include "platform/ScreenCursors.h"

#include <QHash>

namespace {

QHash<int, QCursor>& table()
{
  static QHash<int, QCursor> cursors;
  return cursors;
}

}  // namespace

namespace ScreenCursors {

void set(int number, const QCursor& cursor)
{
  table().insert(number, cursor);
}

QCursor get(int number)
{
  return table().value(number, QCursor(Qt::ArrowCursor));
}

bool has(int number)
{
  return table().contains(number);
}

}  // namespace ScreenCursors
