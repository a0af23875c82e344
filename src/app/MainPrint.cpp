// The frame's print commands: the pictures of the open editor windows, their
// element tables, and the preview of the active window.
#include "app/MainPrint.h"

#include "app/Main.h"
#include "platform/Printing.h"
#include "scheme/ChildWin.h"
#include "scheme/Report.h"
#include "scheme/ReportPrint.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <vector>

namespace MainPrint {

void ChosenRange(const QPrinter& printer, int pageCount, int& first, int& last)
{
  first = 1;
  last = pageCount;
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    first = std::max(1, printer.fromPage());
    last = std::min(pageCount, std::max(printer.fromPage(), printer.toPage()));
  }
}

QList<int> PageSequence(int first, int last, int copies)
{
  QList<int> pages;
  for (int copy = 0; copy < std::max(1, copies); ++copy) {
    for (int page = first; page <= last; ++page)
      pages << page;
  }
  return pages;
}

QString PageTitle(const QString& project, QWidget* window)
{
  const bool stateMachine = ReportPrint::KindOf(window) == ReportPrint::WindowKind::StateMachine;
  return QStringLiteral("Progekt-") + project + (stateMachine ? QStringLiteral("  fms-") : QStringLiteral("  shem-")) +
         ReportPrint::ShortName(window);
}

}  // namespace MainPrint

namespace {

// The editor windows of the frame in window order, guarded: a window closed
// while the print dialog is open is left out instead of drawn from.
QList<QPointer<QWidget>> editorWindows(const QMdiArea& area)
{
  QList<QPointer<QWidget>> windows;
  for (QMdiSubWindow* sub : area.subWindowList(QMdiArea::CreationOrder)) {
    if (ReportPrint::KindOf(sub->widget()) != ReportPrint::WindowKind::None)
      windows << QPointer<QWidget>(sub->widget());
  }
  return windows;
}

// Runs the print dialog over the frame's editor windows, one page each, and
// hands the pages it chose and the copies to make to print. Nothing happens
// without an editor window or when the dialog is cancelled; the printer's own
// copy count is restored afterwards.
template <typename Print>
void printChosenPages(const QMdiArea& area, QWidget* parent, Print print)
{
  const QList<QPointer<QWidget>> windows = editorWindows(area);
  if (windows.isEmpty())
    return;
  QPrinter& printer = ReportPrint::SharedPrinter();
  if (!Printing::RunPrintDialog(printer, parent, int(windows.size())))
    return;
  ReportPrint::CopiesTaken copies(printer);
  int first = 0, last = 0;
  MainPrint::ChosenRange(printer, int(windows.size()), first, last);
  print(printer, windows, first, last, copies.count());
}

}  // namespace

void TMainForm::ConnectPrintCommands()
{
  connect(PrintSchemAction, &QAction::triggered, this, &TMainForm::PrintSchemActionExecute);
  connect(PrintElementAction, &QAction::triggered, this, &TMainForm::PrintElementActionExecute);
  connect(PreviewAction, &QAction::triggered, this, &TMainForm::PreviewActionExecute);
}

void TMainForm::PrintSchemActionExecute()
{
  auto print = [this](QPrinter& printer, const QList<QPointer<QWidget>>& windows, int first, int last, int copies) {
    const QString project = ProjNameLabel->text();
    std::vector<ReportPrint::PicturePage> pages;
    for (int page : MainPrint::PageSequence(first, last, copies)) {
      QWidget* window = windows[page - 1];
      if (window)
        pages.push_back({MainPrint::PageTitle(project, window), window});
    }
    (void)ReportPrint::PrintPictures(printer, pages);
  };
  printChosenPages(*MdiArea, this, print);
}

void TMainForm::PrintElementActionExecute()
{
  auto print = [this](QPrinter& printer, const QList<QPointer<QWidget>>& windows, int first, int last, int copies) {
    const QString title = QStringLiteral("Элементы проекта ") + ProjNameLabel->text();
    printer.setDocName(title);
    // The job starts with the first table: a range of state-machine windows
    // only prints nothing rather than an empty sheet.
    QPainter painter;
    for (int page = first; page <= last; ++page) {
      auto* child = qobject_cast<TMDIChild*>(windows[page - 1].data());
      if (!child)
        continue;  // state-machine windows have no element table
      for (int copy = 0; copy < copies; ++copy) {
        if (painter.isActive()) {
          printer.newPage();
        } else if (!painter.begin(&printer)) {
          Printing::ReportStartFailure(title);
          return;
        }
        child->PrintInfoActionExecute(printer, painter);
      }
    }
    if (painter.isActive() && !painter.end())
      Printing::ReportEndFailure(title);
  };
  printChosenPages(*MdiArea, this, print);
}

void TMainForm::PreviewActionExecute()
{
  QMdiSubWindow* sub = MdiArea->currentSubWindow();
  QWidget* window = sub ? sub->widget() : nullptr;
  const ReportPrint::WindowKind kind = ReportPrint::KindOf(window);
  if (kind == ReportPrint::WindowKind::None)
    return;
  // The preview is created at start-up; a frame without the long-lived forms
  // makes its own.
  if (!Report1)
    Report1 = new TReport1(this);
  if (kind == ReportPrint::WindowKind::Scheme)
    Report1->ShowScheme(qobject_cast<TMDIChild*>(window));
  else
    Report1->ShowFSM(window);
}
