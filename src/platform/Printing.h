#pragma once

#include <QString>

#include <memory>

class QPrinter;
class QWidget;

// What every print of the program shares: the printer it makes, the print
// dialog, which can always send the output into a PDF file (a machine
// without a printer prints only that way), and the messages of a job that
// failed.
namespace Printing {

// A printer at the device's own resolution; when no printer is installed
// and the output goes to a file, at 600 dots per inch, as an office printer.
std::unique_ptr<QPrinter> MakePrinter();

// The print dialog "PrintDialog1" on the printer, offering printing into a
// PDF file and the page numbers 1 … pageCount (0: no page choice); false
// when the user cancelled.
[[nodiscard]] bool RunPrintDialog(QPrinter& printer, QWidget* parent, int pageCount);

// The messages of a print job that could not start, or failed at its end.
void ReportStartFailure(const QString& title);
void ReportEndFailure(const QString& title);

}  // namespace Printing
