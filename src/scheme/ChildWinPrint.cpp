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
#include <QSaveFile>

using namespace Entitys;

void TMDIChild::PrintSchemActionExecute(QImage& image)
{
  if (image.isNull() || !Scheme)
    return;
  if (image.format() != QImage::Format_RGB32)
    image = image.convertToFormat(QImage::Format_RGB32);
  image.fill(Qt::white);
  TCanvas canvas(&image);
  canvas.Mode = TCanvas::CopyMode::SrcCopy;
  for (TEntity* e = Scheme->FirstEntity(); e; e = Scheme->NextEntity())
    e->PaintTo(&canvas);
  QPainter painter(&image);
  painter.setPen(Qt::black);
  painter.setFont(PictureFont());
  painter.drawText(10, 10 + painter.fontMetrics().ascent(), Scheme->GetFileName());
}

namespace {

// The scheme's extents plus the margins, or a null image when that is too
// large to hold: an entity far out must not make the editor ask for gigabytes.
QImage extentsImage(const TScheme& scheme, int marginX, int marginY)
{
  int w = 0, h = 0;
  scheme.GetExtents(w, h);
  const qint64 width = qint64(w) + marginX;
  const qint64 height = qint64(h) + marginY;
  if (width <= 0 || height <= 0 || width * height > ReportPrint::kMaxPicturePixels) {
    qWarning("Refusing a scheme picture of %lld x %lld pixels", width, height);
    return {};
  }
  return QImage(int(width), int(height), QImage::Format_RGB32);
}

}  // namespace

QImage TMDIChild::SchemePicture(int margin) const
{
  QImage image = extentsImage(*Scheme, margin, margin);
  const_cast<TMDIChild*>(this)->PrintSchemActionExecute(image);
  return image;
}

bool TMDIChild::PrintPicture(QPrinter& printer)
{
  const QImage picture = SchemePicture(30);
  if (picture.isNull())
    return false;  // a blank page would pass for the scheme
  QPainter painter;
  if (!painter.begin(&printer))
    return false;
  ReportPrint::DrawStretched(painter, picture);
  return painter.end();
}

bool TMDIChild::PrintToFileActionExecute()
{
  QString proposed = Scheme->GetShortName();
  const int dot = int(proposed.lastIndexOf(QLatin1Char('.')));
  proposed = (dot >= 0 ? proposed.left(dot) : proposed) + QStringLiteral(".bmp");
  ++m_modalDepth;
  const QString chosen =
      Ui::saveFileName(this, QStringLiteral("Сохранить картинку"), proposed, QStringLiteral("Bitmaps (*.bmp)"));
  --m_modalDepth;
  if (chosen.isEmpty())
    return false;
  return SavePicture(chosen);
}

bool TMDIChild::SavePicture(const QString& chosenName)
{
  QImage picture = extentsImage(*Scheme, 40, 20);
  if (picture.isNull()) {
    Ui::showMessage(QStringLiteral("Схема слишком велика для картинки: ") + Scheme->GetShortName());
    return false;
  }
  PrintSchemActionExecute(picture);
  // Two colours: white stays white, everything else becomes black.
  QImage mask(picture.size(), QImage::Format_Mono);
  mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  // The bits past the last pixel of each line are written to the file too:
  // cleared, so that the file never carries whatever the memory held.
  mask.fill(0);
  for (int y = 0; y < picture.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = 0; x < picture.width(); ++x)
      mask.setPixel(x, y, (line[x] & 0xFFFFFF) == 0xFFFFFF ? 1 : 0);
  }
  QString name = chosenName;
  if (!name.contains(QStringLiteral(".bmp")) && !name.contains(QStringLiteral(".BMP")))
    name += QStringLiteral(".bmp");
  QSaveFile file(name);
  if (!file.open(QIODevice::WriteOnly) || !mask.save(&file, "BMP") || !file.commit()) {
    qWarning("Could not write the scheme picture %s", qPrintable(name));
    Ui::showMessage(QStringLiteral("Ошибка записи файла ") + name);
    return false;
  }
  return true;
}

// The element listing -----------------------------------------------------------------------

void TMDIChild::PrintFooter(QPainter& painter, int& y, int w) const
{
  SetFontSize(painter, 14);
  y = ListingLineHeight(painter) + 10;
  painter.drawText(w / 2, y, QStringLiteral("Елементы схемы: ") + Scheme->GetShortName());
  y += 15;
  SetFontSize(painter, 12);
  y += ListingLineHeight(painter);
  PrintListingHeads(painter, y, w);
}

void TMDIChild::PrintElements(QPrinter& printer, QPainter& painter, TScheme& scheme, int& y, int w,
                              const std::function<void(QPainter&, int&, int)>& footer)
{
  const int pageHeight = painter.viewport().height();
  auto pageTest = [&] {
    if (pageHeight - 200 < y) {
      printer.newPage();
      footer(painter, y, w);
      y += ListingLineHeight(painter) + 20;
      SetFontSize(painter, 10);
    }
  };
  for (TElement* e = scheme.FirstElement(); e; e = scheme.NextElement()) {
    SetFontSize(painter, 10);
    y += ListingLineHeight(painter);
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
  const int w = painter.viewport().width() / 7;
  int y = 200;
  PrintFooter(painter, y, w);
  PrintElements(printer, painter, *Scheme, y, w,
                [this](QPainter& p, int& yy, int ww) { PrintFooter(p, yy, ww); });
}
