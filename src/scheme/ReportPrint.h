#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class QPainter;
class QPrinter;

// What the print preview and the frame's print commands need of a
// state-machine editor window. That window belongs to a subsystem above this
// one and implements the interface; the scheme editor window (TMDIChild) is
// known here directly.
class TStateMachinePrintWindow
{
public:
  virtual ~TStateMachinePrintWindow() = default;
  // The largest right and bottom coordinates of the document's entities,
  // growing the values passed in.
  virtual void GetPrintExtents(int& maxX, int& maxY) const = 0;
  // The document's file name without folder.
  virtual QString GetPrintShortName() const = 0;
  // The whole document black on white, unscaled, on the image.
  virtual void PrintSchemActionExecute(QImage& canvas) = 0;
};

// Pictures of document windows and the printing of them, shared by the print
// preview and the frame.
namespace ReportPrint {

enum class WindowKind { None, Scheme, StateMachine };

// A scheme editor window, a state-machine window or neither.
WindowKind KindOf(QWidget* window);
// The document's file name without folder; empty for no document window.
QString ShortName(QWidget* window);

// The print picture of a document window: the document's extents plus 30
// pixels each way with the window's drawing on white. Null for no document
// window or when the picture would be too large to hold.
QImage Picture(QWidget* window);
// The largest picture made, in pixels (width times height).
constexpr qint64 kMaxPicturePixels = qint64(64) * 1024 * 1024;
// An image for a document's picture: its extents plus the margins, in
// Format_RGB32; null when that is too large to hold.
QImage BlankPicture(int maxX, int maxY, int marginX, int marginY);

// The printer of the program's print dialog (the frame's, or one of our own
// without a frame, made by Printing::MakePrinter). Its settings carry from
// one print to the next.
QPrinter& SharedPrinter();

// The copy count the dialog chose; the printer is set back to one copy, so
// that a caller printing the copies itself does not get them multiplied by
// the printer. The destructor restores the chosen count for the next dialog.
class CopiesTaken
{
public:
  explicit CopiesTaken(QPrinter& printer);
  ~CopiesTaken();
  CopiesTaken(const CopiesTaken&) = delete;
  CopiesTaken& operator=(const CopiesTaken&) = delete;
  int count() const { return m_count; }

private:
  QPrinter& m_printer;
  int m_count;
};

// One page of a print run: its title (the job's name) and the window whose
// picture it prints, made only when the page is printed.
struct PicturePage {
  QString title;
  QPointer<QWidget> window;
};

// Prints each window's picture stretched over one whole printable page. On a
// printer every page is a job of its own under its title; into a file all
// pages go into one document (separate jobs would overwrite the file), named
// by the first page's title. Pages whose window has gone are left out. False,
// after a message, when a job could not start or a picture could not be
// made; the pages after it are not printed.
[[nodiscard]] bool PrintPictures(QPrinter& printer, const std::vector<PicturePage>& pages);

// Draws the picture stretched over the painter's whole viewport.
void DrawStretched(QPainter& painter, const QImage& picture);

}  // namespace ReportPrint
