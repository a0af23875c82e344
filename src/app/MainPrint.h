#pragma once

#include <QList>
#include <QString>

class QPrinter;
class QWidget;

// The page arithmetic and titles of the frame's print commands.
namespace MainPrint {

// The pages the print dialog chose out of 1 … pageCount: its range, clamped
// to the pages there are, or all of them. first > last when none is left.
void ChosenRange(const QPrinter& printer, int pageCount, int& first, int& last);
// The page numbers printed, in order: the range once for each copy.
QList<int> PageSequence(int first, int last, int copies);
// The job title of a page: "Progekt-" + project + "  shem-" + the document's
// file name for a scheme window, "  fms-" for a state-machine window.
QString PageTitle(const QString& project, QWidget* window);

}  // namespace MainPrint
