#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

// Printing of the table's listings: the heading and one text line per
// record, in Courier 12 pt with margins of 200 printer units.
namespace DriversPrint {

struct PlacedLine {
  int y = 0;  // printer units from the top of the page
  QString text;
};
using Page = std::vector<PlacedLine>;

enum class Layout {
  Lines,  // drivers and signals: heading, then the lines directly below
  Types,  // driver types: one empty line between heading and the first line
};

// Places heading and lines on pages of the given height; h is the height of
// one line. Every page starts with its heading.
std::vector<Page> LayoutPages(const QString& heading, const QStringList& lines, int pageHeight, int h,
                              Layout layout);

// Shows the program's print dialog (through Ui), which can also print into
// a PDF file, and, when confirmed, prints; the heading is also the job's
// title. False when cancelled or failed, after a message when failed.
bool PrintListing(QWidget* parent, const QString& heading, const QStringList& lines, Layout layout);

}  // namespace DriversPrint
