#pragma once

#include <QString>

class QPainter;

// The grid point at or below v for the grid step g (truncating division);
// v itself when g is 0. Callers add g / 2 first to get the nearest point.
int SnapToGrid(int v, int g);

// Fills a short-string field (a length byte and up to 40 characters) from
// text; the bytes after the copied characters keep what they held.
char* CopyToShortString(char* destination, const QByteArray& text);

// The header of a page of the element list dialog's printed listing; y is
// set to the line of the column heads, w is the column width (printer
// pixels).
void PrintFooter(QPainter& printer, int& y, int w);
// The column heads of an element listing on line y, columns w apart.
void PrintListingHeads(QPainter& painter, int y, int w);

// The line height of listings: the height of a sample text in the font.
int ListingLineHeight(const QPainter& painter);
void SetFontSize(QPainter& painter, int points);
