/*
 * Holds small helpers for editor and listing code: grid snapping, short-string filling and page
 * headings drawn with QPainter.
 */
#include "scheme/EditorHelpers.h"

#include <QByteArray>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstring>

int SnapToGrid(int v, int g)
{
  if (g == 0)
    return v;
  // Integer division truncates toward zero: with g = 5, 17 gives 15 and -7 gives -5.
  return g * (v / g);
}

char* CopyToShortString(char* destination, const QByteArray& text)
{
  // Longer text is cut to 40 bytes, so destination needs up to 41 with the length byte; no
  // terminator is written.
  const int n = std::min<int>(int(text.size()), 40);
  destination[0] = char(n);
  std::memcpy(destination + 1, text.constData(), size_t(n));
  return destination;
}

int ListingLineHeight(const QPainter& painter)
{
  return QFontMetrics(painter.font(), painter.device()).height();
}

void SetFontSize(QPainter& painter, int points)
{
  QFont font = painter.font();
  font.setPointSize(points);
  painter.setFont(font);
}

void PrintListingHeads(QPainter& painter, int y, int w)
{
  painter.drawText(w, y, QStringLiteral("Имя"));
  painter.drawText(2 * w, y, QStringLiteral("Тип"));
  painter.drawText(3 * w, y, QStringLiteral("Инв."));
  painter.drawText(4 * w, y, QStringLiteral("Имя выв."));
  painter.drawText(5 * w, y, QStringLiteral("Имя дрв."));
  painter.drawText(6 * w, y, QStringLiteral("Бит"));
}

void PrintFooter(QPainter& printer, int& y, int w)
{
  SetFontSize(printer, 14);
  // The incoming y is overwritten, and the painter is left at 12 points for the caller.
  y = ListingLineHeight(printer) + 10;
  printer.drawText(20, y, QStringLiteral("Елементы схемы: "));
  y += 10;
  SetFontSize(printer, 12);
  y += ListingLineHeight(printer);
  PrintListingHeads(printer, y, w);
}
