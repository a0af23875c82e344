// Drawing the scheme black on white (preview, printer, picture file) and the
// printed element listing.
#include "scheme/ChildWin.h"

#include "model/Driver.h"
#include "platform/Ui.h"
#include "scheme/EditorHelpers.h"
#include "scheme/ReportPrint.h"
#include "scheme/Scheme.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QPrinter>

using namespace Entitys;

// DocumentPicture calls this on a blank picture to fill it.
void TMDIChild::PrintSchemActionExecute(QImage& image)
{
  if (!Scheme)
    return;
  PaintBlackOnWhite(image, Scheme->GetFileName(), [this](TCanvas& canvas) {
    // The scheme itself keeps the position of this walk, so nothing called from PaintTo may start
    // another one with FirstEntity.
    for (TEntity* e = Scheme->FirstEntity(); e; e = Scheme->NextEntity())
      e->PaintTo(&canvas);
  });
}

void TMDIChild::GetPrintExtents(int& maxX, int& maxY) const
{
  Scheme->GetExtents(maxX, maxY);
}

QString TMDIChild::GetPrintShortName() const
{
  return Scheme->GetShortName();
}

QImage TMDIChild::SchemePicture(int margin, int fineness) const
{
  return DocumentPicture(margin, margin, fineness);
}

bool TMDIChild::PrintPicture(QPrinter& printer)
{
  // The picture is made before the painter begins, so a failure here starts no print job.
  const QImage picture = ReportPrint::PagePicture(this, QSize(printer.width(), printer.height()));
  if (picture.isNull())
    return false;  // a blank page would pass for the scheme
  QPainter painter;
  if (!painter.begin(&printer))
    return false;
  ReportPrint::DrawPicture(painter, picture, ReportPrint::PictureRect(this, painter.viewport().size()));
  return painter.end();
}

// The element listing -----------------------------------------------------------------------

void TMDIChild::PrintFooter(QPainter& painter, int& y, int w) const
{
  SetFontSize(painter, 14);
  // y is set, not advanced: the heading starts at the top of the page whatever value came in.
  // Later lines continue from the y left here.
  y = ListingLineHeight(painter) + 10;
  painter.drawText(w / 2, y, QStringLiteral("Елементы схемы: ") + Scheme->GetShortName());
  y += 15;
  SetFontSize(painter, 12);
  y += ListingLineHeight(painter);
  PrintListingHeads(painter, y, w);
}

// One y is shared by the rows, the page test and the heading callback, so a page break moves the
// rows that follow. Columns lie at multiples of w.
void TMDIChild::PrintElements(QPrinter& printer, QPainter& painter, TScheme& scheme, int& y, int w,
                              const std::function<void(QPainter&, int&, int)>& footer)
{
  const int pageHeight = painter.viewport().height();
  auto pageTest = [&] {
    // The bottom 200 units stay free: on a page 3000 high, y 2800 still prints and 2801 starts a
    // new page.
    if (pageHeight - 200 < y) {
      printer.newPage();
      footer(painter, y, w);
      y += ListingLineHeight(painter) + 20;
      // The heading leaves its own font size in the painter, so the row size has to be set again.
      SetFontSize(painter, 10);
    }
  };
  for (TElement* e = scheme.FirstElement(); e; e = scheme.NextElement()) {
    SetFontSize(painter, 10);
    y += ListingLineHeight(painter);
    // Tested after y has advanced and before drawing, so a name that would fall too low goes to
    // the new page.
    pageTest();
    painter.drawText(w / 2, y, e->Name);
    painter.drawText(2 * w + 30, y, e->Type);
    SetFontSize(painter, 10);
    y += ListingLineHeight(painter);
    for (TInOut* pin : std::as_const(e->Pins)) {
      pageTest();
      painter.drawText(w, y, pin->Name);
      painter.drawText(2 * w, y, pin->Direction == 0 ? QStringLiteral("Вход") : QStringLiteral("Выход"));
      painter.drawText(3 * w, y, pin->Inverse ? QStringLiteral("Да") : QStringLiteral("Нет"));
      QList<TInOut*> reached;
      pin->CollectConnectedPins(reached);
      if (reached.isEmpty()) {
        for (int c = 4; c <= 6; ++c)
          painter.drawText(c * w, y, QStringLiteral("Нет"));
      } else {
        const TDriver* driver = nullptr;
        // There is no early exit: if several drivers are reached, the last one in the list is
        // printed. If pins are reached but none belongs to a driver, the three columns stay blank,
        // while "Нет" means no connection at all.
        for (TInOut* r : std::as_const(reached))
          if (auto* d = dynamic_cast<const TDriver*>(r->Parent))
            driver = d;
        if (driver) {
          painter.drawText(4 * w, y, driver->Name);
          painter.drawText(5 * w, y, driver->GetDriverName());
          painter.drawText(6 * w, y, QString::number(driver->GetBitNumber()));
        }
      }
      y += ListingLineHeight(painter);
    }
  }
}

void TMDIChild::PrintInfoActionExecute(QPrinter& printer, QPainter& painter)
{
  // Seven parts for six columns: a viewport 4900 wide gives w 700, with columns from 700 to 4200.
  // Element names start at half a part, left of their pins.
  const int w = painter.viewport().width() / 7;
  int y = 200;
  PrintFooter(painter, y, w);
  // The heading is passed as a callback so that each new page repeats it.
  PrintElements(printer, painter, *Scheme, y, w,
                [this](QPainter& p, int& yy, int ww) { PrintFooter(p, yy, ww); });
}
