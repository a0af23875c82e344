/*
 * Turns a heading and text lines into positioned pages, then draws them on a printer the user
 * confirms. LayoutPages is pure arithmetic and needs no printer; PrintListing measures the font on
 * the chosen printer first, because the line height and page height it passes on must share that
 * printer's units.
 */
#include "drivers/DriversPrint.h"

#include "platform/Printing.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <memory>

namespace DriversPrint {

namespace {
constexpr int kMargin = 200;
constexpr int kBottomReserve = 400;
}  // namespace

std::vector<Page> LayoutPages(const QString& heading, const QStringList& lines, int pageHeight, int h,
                              Layout layout)
{
  // Starting with one page keeps back() valid and prints the heading even when there are no lines.
  std::vector<Page> pages(1);
  const int limit = pageHeight - kBottomReserve;
  if (layout == Layout::Lines) {
    pages.back().push_back({kMargin, heading});
    int y = kMargin + h;
    // With pageHeight 1000 and h 100 the limit is 600: lines go to 300, 400 and 500, and the
    // fourth starts a new page.
    for (const QString& line : lines) {
      // A page takes at least one line, however small it is.
      if (y >= limit && pages.back().size() > 1) {
        pages.emplace_back();
        pages.back().push_back({kMargin, heading});
        y = kMargin + h;
      }
      pages.back().push_back({y, line});
      y += h;
    }
    return pages;
  }
  pages.back().push_back({kMargin, heading});
  int previous = kMargin + h;
  for (const QString& line : lines) {
    // Tests the last used position, not the next, so with the same numbers lines reach 400 to 700.
    if (previous > limit && pages.back().size() > 1) {
      pages.emplace_back();
      pages.back().push_back({kMargin + h, heading});
      previous = kMargin + h;
    }
    previous += h;
    pages.back().push_back({previous, line});
  }
  return pages;
}

bool PrintListing(QWidget* parent, const QString& heading, const QStringList& lines, Layout layout)
{
  const std::unique_ptr<QPrinter> owned = Printing::MakePrinter();
  QPrinter& printer = *owned;
  printer.setDocName(heading);
  if (!Printing::RunPrintDialog(printer, parent, 0))
    return false;
  QPainter painter;
  if (!painter.begin(&printer)) {
    Printing::ReportStartFailure(heading);
    return false;
  }
  QFont font(QStringLiteral("Courier"));
  font.setPointSize(12);
  painter.setFont(font);
  const QFontMetrics metrics(font, &printer);
  const int h = metrics.boundingRect(QStringLiteral("Hi there!")).height();
  const auto pages = LayoutPages(heading, lines, printer.height(), h, layout);
  // begin() already opened the first page, so newPage() comes only between pages.
  for (std::size_t p = 0; p < pages.size(); ++p) {
    if (p > 0)
      printer.newPage();
    for (const PlacedLine& line : pages[p])
      painter.drawText(kMargin, line.y + metrics.ascent(), line.text);
  }
  if (!painter.end()) {
    Printing::ReportEndFailure(heading);
    return false;
  }
  return true;
}

}  // namespace DriversPrint
