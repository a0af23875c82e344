/*
 * Draws a document window's content as an image on white and puts it on paper; the preview form
 * uses the same steps for the screen. Sizes stay in the document's own units from PictureSize to
 * PictureRect, and only the image's pixel count grows with the fineness, so a finer picture lands
 * in the same place. PrintPictures runs the whole chain for each page: size, fineness, image,
 * rectangle, drawing. Scheme and state-machine windows part ways only where a document is read.
 */
#include "scheme/ReportPrint.h"

#include "platform/Printing.h"
#include "platform/Ui.h"
#include "scheme/ChildWin.h"
#include "scheme/EditorHost.h"
#include "scheme/Scheme.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace ReportPrint {

namespace {

// Picture and PictureSize must add the same margin: DrawPicture stretches the image over a
// rectangle computed from PictureSize, and a difference would distort the drawing.
constexpr int kPictureMargin = 30;

// The printer of a program without a frame, freed with the application.
class PrinterHolder final : public QObject
{
public:
  explicit PrinterHolder(QObject* parent) : QObject(parent), printer(Printing::MakePrinter()) {}
  std::unique_ptr<QPrinter> printer;
};

TStateMachinePrintWindow* stateMachineOf(QWidget* window)
{
  return dynamic_cast<TStateMachinePrintWindow*>(window);
}

}  // namespace

WindowKind KindOf(QWidget* window)
{
  if (!window)
    return WindowKind::None;
  if (qobject_cast<TMDIChild*>(window))
    return WindowKind::Scheme;
  return stateMachineOf(window) ? WindowKind::StateMachine : WindowKind::None;
}

QString ShortName(QWidget* window)
{
  if (auto* child = qobject_cast<TMDIChild*>(window))
    return child->Scheme ? child->Scheme->GetShortName() : QString();
  if (TStateMachinePrintWindow* fsm = stateMachineOf(window))
    return fsm->GetPrintShortName();
  return {};
}

QSize PictureSize(QWidget* window)
{
  int maxX = 0, maxY = 0;
  if (auto* child = qobject_cast<TMDIChild*>(window)) {
    if (!child->Scheme)
      return {};
    child->GetPrintExtents(maxX, maxY);
  } else if (TStateMachinePrintWindow* fsm = stateMachineOf(window)) {
    fsm->GetPrintExtents(maxX, maxY);
  } else {
    return {};
  }
  return QSize(maxX + kPictureMargin, maxY + kPictureMargin);
}

QImage Picture(QWidget* window, int fineness)
{
  if (auto* child = qobject_cast<TMDIChild*>(window))
    return child->Scheme ? child->SchemePicture(kPictureMargin, fineness) : QImage();
  TStateMachinePrintWindow* fsm = stateMachineOf(window);
  if (!fsm)
    return {};
  int maxX = 0, maxY = 0;
  fsm->GetPrintExtents(maxX, maxY);
  QImage picture = BlankPicture(maxX, maxY, kPictureMargin, kPictureMargin, fineness);
  if (!picture.isNull())
    fsm->PrintSchemActionExecute(picture);
  return picture;
}

QImage PagePicture(QWidget* window, QSize paper)
{
  // With a picture of 1000 x 500 units and paper of 4800 x 6800 pixels the fineness is 5 (4.8
  // rounded up), so the image has 5000 x 2500 pixels.
  return Picture(window, FinenessFor(PictureSize(window), paper));
}

QImage BlankPicture(int maxX, int maxY, int marginX, int marginY, int fineness)
{
  // Widened before adding, since extents near the int limit would overflow the sum and the product
  // below.
  const qint64 width = qint64(maxX) + marginX;
  const qint64 height = qint64(maxY) + marginY;
  // An entity far out must not make the program ask for gigabytes.
  if (width <= 0 || height <= 0 || width * height > kMaxPicturePixels) {
    qWarning("Refusing a picture of %lld x %lld pixels", width, height);
    return {};
  }
  qint64 k = std::clamp(fineness, 1, kMaxFineness);
  // For 4000 x 3000 units and fineness 4 the products are 192, 108 and 48 million for k of 4, 3
  // and 2; the limit is about 67 million, so k ends at 2.
  while (k > 1 && width * height * k * k > kMaxPicturePixels)
    --k;
  QImage picture(int(width * k), int(height * k), QImage::Format_RGB32);
  if (picture.isNull())
    return {};
  picture.setDevicePixelRatio(qreal(k));
  picture.fill(Qt::white);
  return picture;
}

int FinenessFor(QSize picture, QSize page)
{
  if (picture.isEmpty() || page.isEmpty())
    return 1;
  const qreal factor = std::min(qreal(page.width()) / picture.width(), qreal(page.height()) / picture.height());
  // The small tolerance keeps a rounding error in the division from turning an exact factor of 3
  // into 4.
  return std::clamp(int(std::ceil(factor - 1e-9)), 1, kMaxFineness);
}

QPrinter& SharedPrinter()
{
  if (TEditorHost* host = EditorHost()) {
    if (QPrinter* printer = host->Printer())
      return *printer;
  }
  // The guarded pointer turns null when the application deletes the holder, so a later application
  // object gets a new printer instead of a dangling one.
  static QPointer<PrinterHolder> holder;
  if (!holder)
    holder = new PrinterHolder(QCoreApplication::instance());
  return *holder->printer;
}

CopiesTaken::CopiesTaken(QPrinter& printer) : m_printer(printer), m_count(std::max(1, printer.copyCount()))
{
  m_printer.setCopyCount(1);
}

CopiesTaken::~CopiesTaken()
{
  m_printer.setCopyCount(m_count);
}

QRectF FittedRect(QSizeF picture, QSizeF page)
{
  if (picture.isEmpty() || page.isEmpty())
    return {};
  const qreal factor = std::min(page.width() / picture.width(), page.height() / picture.height());
  return QRectF(QPointF(0, 0), picture * factor);
}

QRectF PictureRect(QWidget* window, QSizeF page)
{
  return FittedRect(QSizeF(PictureSize(window)), page);
}

void DrawPicture(QPainter& painter, const QImage& picture, const QRectF& target)
{
  if (picture.isNull() || target.isEmpty())
    return;
  // A finer picture is reduced a little onto the page: smoothly, or thin
  // lines break up.
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, picture);
}

namespace {

void reportPictureFailure(const QString& name)
{
  Ui::messageDlg(QStringLiteral("Схема слишком велика для печати: ") + name, Ui::MsgType::Error, Ui::Ok);
}

}  // namespace

bool PrintPictures(QPrinter& printer, const std::vector<PicturePage>& pages)
{
  const bool oneDocument = !printer.outputFileName().isEmpty();
  // An active painter means an open job. For a printer it is ended after each page, so the next
  // page begins a new job; for a file it stays active and the next page only calls newPage.
  QPainter painter;
  for (const PicturePage& page : pages) {
    if (!page.window)
      continue;
    const QImage picture = PagePicture(page.window, QSize(printer.width(), printer.height()));
    if (picture.isNull()) {
      reportPictureFailure(ShortName(page.window));
      if (painter.isActive())
        painter.end();
      return false;
    }
    if (painter.isActive()) {
      printer.newPage();
    } else {
      printer.setDocName(page.title);
      if (!painter.begin(&printer)) {
        Printing::ReportStartFailure(page.title);
        return false;
      }
    }
    DrawPicture(painter, picture, PictureRect(page.window, painter.viewport().size()));
    if (!oneDocument && !painter.end()) {
      Printing::ReportEndFailure(page.title);
      return false;
    }
  }
  // The painter is still active here only for a file. When every window has gone nothing was
  // begun, and the run still counts as a success.
  if (painter.isActive() && !painter.end()) {
    Printing::ReportEndFailure(printer.docName());
    return false;
  }
  return true;
}

}  // namespace ReportPrint
