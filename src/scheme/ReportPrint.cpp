#include "scheme/ReportPrint.h"

#include "platform/Printing.h"
#include "platform/Ui.h"
#include "scheme/ChildWin.h"
#include "scheme/EditorHost.h"
#include "scheme/Scheme.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>

namespace ReportPrint {

namespace {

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

QImage Picture(QWidget* window)
{
  if (auto* child = qobject_cast<TMDIChild*>(window))
    return child->Scheme ? child->SchemePicture(kPictureMargin) : QImage();
  TStateMachinePrintWindow* fsm = stateMachineOf(window);
  if (!fsm)
    return {};
  int maxX = 0, maxY = 0;
  fsm->GetPrintExtents(maxX, maxY);
  QImage picture = BlankPicture(maxX, maxY, kPictureMargin, kPictureMargin);
  if (!picture.isNull())
    fsm->PrintSchemActionExecute(picture);
  return picture;
}

QImage BlankPicture(int maxX, int maxY, int marginX, int marginY)
{
  const qint64 width = qint64(maxX) + marginX;
  const qint64 height = qint64(maxY) + marginY;
  // An entity far out must not make the program ask for gigabytes.
  if (width <= 0 || height <= 0 || width * height > kMaxPicturePixels) {
    qWarning("Refusing a picture of %lld x %lld pixels", width, height);
    return {};
  }
  return QImage(int(width), int(height), QImage::Format_RGB32);
}

QPrinter& SharedPrinter()
{
  if (TEditorHost* host = EditorHost()) {
    if (QPrinter* printer = host->Printer())
      return *printer;
  }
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

void DrawStretched(QPainter& painter, const QImage& picture)
{
  const QRect page = painter.viewport();
  painter.drawImage(QRect(0, 0, page.width(), page.height()), picture);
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
  QPainter painter;
  for (const PicturePage& page : pages) {
    if (!page.window)
      continue;
    const QImage picture = Picture(page.window);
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
    DrawStretched(painter, picture);
    if (!oneDocument && !painter.end()) {
      Printing::ReportEndFailure(page.title);
      return false;
    }
  }
  if (painter.isActive() && !painter.end()) {
    Printing::ReportEndFailure(printer.docName());
    return false;
  }
  return true;
}

}  // namespace ReportPrint
