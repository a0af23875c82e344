#pragma once

#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QSizeF>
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
// window or when the picture would be too large to hold. A fineness above 1
// draws it with that many device pixels per unit (its device pixel ratio),
// fewer where the finer picture would be too large.
QImage Picture(QWidget* window, int fineness = 1);
// The size of a window's print picture in units; empty for no document window.
QSize PictureSize(QWidget* window);
// The print picture as fine as a page of that size in device pixels needs
// (FinenessFor).
QImage PagePicture(QWidget* window, QSize paper);
// The largest picture made, in pixels (width times height).
constexpr qint64 kMaxPicturePixels = qint64(64) * 1024 * 1024;
// The finest a printed picture is drawn, in device pixels per unit.
constexpr int kMaxFineness = 8;
// An image for a document's picture: its extents plus the margins, in
// Format_RGB32, white, with the fineness as its device pixel ratio (reduced
// until it fits kMaxPicturePixels); null when even one pixel a unit does not.
QImage BlankPicture(int maxX, int maxY, int marginX, int marginY, int fineness = 1);
// The fineness a picture of the given size in units needs to be as sharp as
// the page it fills, in device pixels: the page's pixels per unit rounded up,
// between 1 and kMaxFineness.
int FinenessFor(QSize picture, QSize page);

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

// Prints each window's picture on one printable page where PictureRect
// places it, as fine as the page. On a printer every page is a job of its own
// under its title; into a file all pages go into one document (separate jobs
// would overwrite the file), named by the first page's title. Pages whose window has gone are left out. False,
// after a message, when a job could not start or a picture could not be
// made; the pages after it are not printed.
[[nodiscard]] bool PrintPictures(QPrinter& printer, const std::vector<PicturePage>& pages);

// The rectangle of a page of the given size (in any unit) that a window's
// picture fills when printed: at the top left, enlarged or reduced by one
// factor for both axes so that it fills the page's width or its height, so
// the drawing keeps its shape. The printer and the preview both place the
// picture by it. Empty for no document window.
QRectF PictureRect(QWidget* window, QSizeF page);
// The rectangle that a picture of the given size in units fills on a page
// of the given size, as PictureRect places it.
QRectF FittedRect(QSizeF picture, QSizeF page);
// Draws the picture into the target rectangle, smoothly: a finer picture
// reduced onto the page keeps its thin lines.
void DrawPicture(QPainter& painter, const QImage& picture, const QRectF& target);

}  // namespace ReportPrint
