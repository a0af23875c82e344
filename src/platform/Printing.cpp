/*
 * Prepares a printer, lets the user adjust it in the print dialog and reports failed jobs both to
 * the log and in a message box. The caller owns the printer and runs the job itself between these
 * calls.
 */
#include "platform/Printing.h"

#include "platform/Ui.h"

#include <QPrintDialog>
#include <QPrinter>

namespace Printing {

std::unique_ptr<QPrinter> MakePrinter()
{
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (printer->outputFormat() == QPrinter::PdfFormat)
    printer->setResolution(600);
  return printer;
}

bool RunPrintDialog(QPrinter& printer, QWidget* parent, int pageCount)
{
  // Resets the range a previous dialog may have left on the same printer.
  printer.setPrintRange(QPrinter::AllPages);
  QPrintDialog dialog(&printer, parent);
  dialog.setObjectName(QStringLiteral("PrintDialog1"));
  QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile;
  if (pageCount > 0) {
    options |= QAbstractPrintDialog::PrintPageRange;
    dialog.setMinMax(1, pageCount);
  }
  // Replaces the dialog's whole option set, so choices not listed here are switched off.
  dialog.setOptions(options);
  return Ui::execDialog(dialog) == QDialog::Accepted;
}

void ReportStartFailure(const QString& title)
{
  qWarning("Could not start the print job %s", qPrintable(title));
  Ui::messageDlg(QStringLiteral("Не удалось начать печать: ") + title, Ui::MsgType::Error, Ui::Ok);
}

void ReportEndFailure(const QString& title)
{
  qWarning("The print job %s failed", qPrintable(title));
  Ui::messageDlg(QStringLiteral("Ошибка печати: ") + title, Ui::MsgType::Error, Ui::Ok);
}

}  // namespace Printing
