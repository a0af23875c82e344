/*
 * Draws a toolbar picture with vector calls and returns it as an icon. glyphIcon prepares a
 * transparent pixmap and an antialiased painter, and paint picks the shapes for the requested
 * picture, partly through small helpers for recurring motifs such as a page, a logic gate or a
 * lens. Coordinates are pixels of the 24 by 24 canvas, with y growing downwards. Helpers and cases
 * share one painter and leave their pen, brush and font set, so a shape drawn later has to set
 * what it needs. Later shapes cover earlier ones.
 */
#include "app/Glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Several pictures share these colours, so changing one recolours them all; Save and SaveProject
// differ only by kBlue and kGreen.
const QColor kInk(40, 48, 64);
const QColor kPaper(250, 250, 246);
const QColor kBlue(40, 110, 200);
const QColor kGreen(30, 140, 70);
const QColor kRed(200, 50, 40);
const QColor kAmber(220, 150, 20);

// A page with its top right corner cut off by 5 pixels. The fill is opaque, so a second sheet
// hides the part of the first that it overlaps.
void sheet(QPainter& p, const QRectF& r)
{
  QPainterPath path;
  path.moveTo(r.left(), r.top());
  path.lineTo(r.right() - 5, r.top());
  path.lineTo(r.right(), r.top() + 5);
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left(), r.bottom());
  path.closeSubpath();
  p.setPen(QPen(kInk, 1.2));
  p.setBrush(kPaper);
  p.drawPath(path);
}

// The two input stubs and the output stub reach 3 pixels outside r, so r needs that margin:
// Translate's box starts at x 3 and its inputs at x 0. Inputs sit a third of the height from the
// top and bottom, the output at the middle.
void gate(QPainter& p, const QRectF& r, const QString& label)
{
  p.setPen(QPen(kInk, 1.5));
  p.setBrush(QColor(255, 255, 255));
  p.drawRect(r);
  p.drawLine(QPointF(r.left() - 3, r.top() + r.height() / 3), QPointF(r.left(), r.top() + r.height() / 3));
  p.drawLine(QPointF(r.left() - 3, r.bottom() - r.height() / 3), QPointF(r.left(), r.bottom() - r.height() / 3));
  p.drawLine(QPointF(r.right(), r.center().y()), QPointF(r.right() + 3, r.center().y()));
  QFont f = p.font();
  // The label scales with the box: a height of 8 gives int(4.4) = 4 pixels. The size must stay
  // above 0, so a box less than 2 pixels high would not do.
  f.setPixelSize(int(r.height() * 0.55));
  f.setBold(true);
  p.setFont(f);
  p.drawText(r, Qt::AlignCenter, label);
}

void window(QPainter& p, const QRectF& r)
{
  p.setPen(QPen(kInk, 1.2));
  p.setBrush(kPaper);
  p.drawRect(r);
  p.setBrush(kBlue);
  p.drawRect(QRectF(r.left(), r.top(), r.width(), 3));
}

void plus(QPainter& p, QPointF c, const QColor& color)
{
  // Flat caps end the arms exactly 4 pixels from c; round or square ones would lengthen them by
  // half the pen width.
  p.setPen(QPen(color, 2.4, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(c + QPointF(-4, 0), c + QPointF(4, 0));
  p.drawLine(c + QPointF(0, -4), c + QPointF(0, 4));
}

void lens(QPainter& p, QPointF c, double radius)
{
  p.setPen(QPen(kInk, 2));
  p.setBrush(QColor(210, 230, 250));
  p.drawEllipse(c, radius, radius);
  p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
  // The handle starts at 0.7 of the radius on both axes, which is about the rim at 45 degrees (0.7
  // × 1.414 = 0.99). For Zoom, with centre 10 and radius 6, it runs from 14.2 to 20.2.
  p.drawLine(c + QPointF(radius * 0.7, radius * 0.7), c + QPointF(radius * 1.7, radius * 1.7));
}

void text(QPainter& p, const QRectF& r, const QString& s, const QColor& color, int px)
{
  QFont f = p.font();
  f.setPixelSize(px);
  f.setBold(true);
  p.setFont(f);
  p.setPen(color);
  p.drawText(r, Qt::AlignCenter, s);
}

// The braced rectangles are x, y, width and height, not two corners. The switch has no default, so
// a new Glyph value draws nothing until it gets a case here.
void paint(QPainter& p, Glyph g)
{
  switch (g) {
  case Glyph::NewFile:
    sheet(p, {5, 2, 14, 19});
    plus(p, {17, 17}, kGreen);
    break;
  case Glyph::OpenFile:
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(kAmber);
    p.drawRect(QRectF(2, 7, 19, 13));
    p.setBrush(QColor(250, 200, 80));
    p.drawPolygon(QPolygonF({{2, 20}, {6, 11}, {23, 11}, {19, 20}}));
    break;
  case Glyph::AddToProject:
    sheet(p, {3, 2, 12, 16});
    sheet(p, {8, 6, 12, 16});
    plus(p, {18, 18}, kGreen);
    break;
  case Glyph::Save:
  case Glyph::SaveProject:
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(g == Glyph::Save ? kBlue : kGreen);
    p.drawRect(QRectF(3, 3, 18, 18));
    p.setBrush(kPaper);
    p.drawRect(QRectF(7, 3, 10, 7));
    p.drawRect(QRectF(6, 13, 12, 8));
    break;
  case Glyph::Preview:
    sheet(p, {3, 2, 13, 18});
    lens(p, {14, 13}, 4.5);
    break;
  case Glyph::Cut:
    p.setPen(QPen(kInk, 1.8));
    p.drawLine(QPointF(7, 3), QPointF(15, 15));
    p.drawLine(QPointF(17, 3), QPointF(9, 15));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(7, 18), 3.2, 3.2);
    p.drawEllipse(QPointF(17, 18), 3.2, 3.2);
    break;
  case Glyph::Copy:
    sheet(p, {3, 2, 12, 15});
    sheet(p, {9, 7, 12, 15});
    break;
  case Glyph::Paste:
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(kAmber);
    p.drawRect(QRectF(3, 4, 14, 17));
    sheet(p, {10, 9, 11, 13});
    break;
  case Glyph::Undo: {
    p.setPen(QPen(kBlue, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock. This arc
    // starts at the top and runs 250 degrees clockwise; the arrowhead sits at its start and points
    // left.
    p.drawArc(QRectF(5, 6, 14, 13), 90 * 16, -250 * 16);
    p.setBrush(kBlue);
    // Without a pen the head keeps its exact size instead of growing by the stroke.
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({{3, 8}, {11, 3}, {11, 13}}));
    break;
  }
  case Glyph::Cascade:
    window(p, {2, 2, 13, 11});
    window(p, {6, 6, 13, 11});
    window(p, {10, 10, 12, 11});
    break;
  case Glyph::TileHorizontal:
    window(p, {2, 2, 20, 9});
    window(p, {2, 13, 20, 9});
    break;
  case Glyph::TileVertical:
    window(p, {2, 2, 9, 20});
    window(p, {13, 2, 9, 20});
    break;
  case Glyph::Signals:
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(QRectF(2, 3, 20, 18));
    for (int row = 0; row < 4; ++row) {
      p.setBrush(row % 2 ? kRed : kGreen);
      // The rows lie at y 6.5, 10.7, 14.9 and 19.1; the last lamp ends at 20.7, just inside the
      // frame's bottom edge at 21.
      p.drawEllipse(QPointF(6, 6.5 + row * 4.2), 1.6, 1.6);
      p.drawLine(QPointF(10, 6.5 + row * 4.2), QPointF(19, 6.5 + row * 4.2));
    }
    break;
  case Glyph::DebugGraph: {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(20, 30, 40));
    p.drawRect(QRectF(2, 3, 20, 18));
    p.setPen(QPen(QColor(80, 230, 120), 1.6));
    // A smaller y is the high level: this trace is high from x 7 to 12, the lower one from 9 to
    // 16.
    p.drawPolyline(QPolygonF({{3, 10}, {7, 10}, {7, 5}, {12, 5}, {12, 10}, {21, 10}}));
    p.setPen(QPen(QColor(250, 210, 60), 1.6));
    p.drawPolyline(QPolygonF({{3, 18}, {9, 18}, {9, 13}, {16, 13}, {16, 18}, {21, 18}}));
    break;
  }
  case Glyph::DebugCheck:
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(kPaper);
    p.drawRect(QRectF(3, 3, 18, 18));
    p.setPen(QPen(kGreen, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({{6, 12}, {10, 17}, {18, 6}}));
    break;
  case Glyph::Redraw:
    p.setPen(QPen(kGreen, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Runs 280 degrees anticlockwise from 60 to 340, leaving an 80 degree gap at the right into
    // which the arrowhead points.
    p.drawArc(QRectF(4, 4, 16, 16), 60 * 16, 280 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawPolygon(QPolygonF({{13, 1}, {19, 5}, {12, 9}}));
    break;
  case Glyph::Zoom:
    lens(p, {10, 10}, 6);
    break;
  case Glyph::Find:
    lens(p, {10, 10}, 6);
    // The rectangle is the lens's bounding square (10 ± 6), which centres the letter in the glass.
    text(p, {4, 4, 12, 12}, QStringLiteral("S"), kRed, 9);
    break;
  case Glyph::TranslateDebug:
    gate(p, {5, 4, 11, 11}, QStringLiteral("&"));
    text(p, {8, 12, 16, 12}, QStringLiteral("F8"), kRed, 9);
    break;
  case Glyph::ListElements:
    gate(p, {4, 3, 8, 8}, QStringLiteral("&"));
    p.setPen(QPen(kInk, 1.6));
    for (int row = 0; row < 3; ++row)
      p.drawLine(QPointF(4, 15 + row * 3), QPointF(21, 15 + row * 3));
    break;
  case Glyph::ListLinks:
    p.setPen(QPen(kBlue, 2));
    p.drawPolyline(QPolygonF({{3, 6}, {12, 6}, {12, 18}, {21, 18}}));
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(12, 12), 2.2, 2.2);
    p.drawLine(QPointF(12, 12), QPointF(21, 12));
    break;
  case Glyph::Pack:
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(200, 160, 100));
    p.drawRect(QRectF(3, 8, 18, 13));
    p.setBrush(QColor(230, 190, 130));
    p.drawPolygon(QPolygonF({{3, 8}, {7, 3}, {17, 3}, {21, 8}}));
    p.setPen(QPen(kInk, 2));
    p.drawLine(QPointF(12, 8), QPointF(12, 21));
    break;
  case Glyph::Translate:
    gate(p, {3, 5, 9, 14}, QStringLiteral("&"));
    p.setPen(QPen(kRed, 2.4, Qt::SolidLine, Qt::RoundCap));
    // Starts inside the gate's output stub, which ends at x 15, so the arrow continues it without
    // a gap.
    p.drawLine(QPointF(14, 12), QPointF(21, 12));
    p.drawLine(QPointF(18, 8), QPointF(21, 12));
    p.drawLine(QPointF(18, 16), QPointF(21, 12));
    break;
  case Glyph::Select:
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(255, 255, 255));
    p.drawPolygon(QPolygonF({{6, 2}, {6, 20}, {10, 16}, {13, 22}, {16, 21}, {13, 15}, {19, 15}}));
    break;
  case Glyph::Element:
    gate(p, {6, 4, 12, 16}, QStringLiteral("&"));
    break;
  case Glyph::DriverPin:
    p.setPen(QPen(kInk, 1.4));
    p.setBrush(QColor(120, 200, 120));
    p.drawPolygon(QPolygonF({{2, 7}, {14, 7}, {19, 12}, {14, 17}, {2, 17}}));
    p.drawLine(QPointF(19, 12), QPointF(23, 12));
    break;
  case Glyph::Link:
    p.setPen(QPen(kBlue, 2.2));
    p.drawPolyline(QPolygonF({{3, 5}, {12, 5}, {12, 19}, {21, 19}}));
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(3, 5), 2, 2);
    p.drawEllipse(QPointF(21, 19), 2, 2);
    break;
  case Glyph::Connector:
    p.setPen(QPen(kInk, 1.4));
    p.setBrush(QColor(250, 220, 120));
    p.drawPolygon(QPolygonF({{2, 12}, {7, 7}, {17, 7}, {22, 12}, {17, 17}, {7, 17}}));
    break;
  case Glyph::Symbol:
    p.setPen(QPen(kInk, 1.4));
    p.setBrush(QColor(220, 220, 250));
    p.drawRect(QRectF(4, 3, 16, 18));
    // The stubs reach x 5 and 19, so the whole gate stays within the symbol's box, 4 to 20.
    gate(p, {8, 7, 8, 10}, QStringLiteral("&"));
    break;
  case Glyph::Fsm:
    p.setPen(QPen(kInk, 1.4));
    p.setBrush(QColor(120, 200, 120));
    p.drawEllipse(QPointF(7, 8), 4.5, 4.5);
    p.drawEllipse(QPointF(17, 16), 4.5, 4.5);
    p.setPen(QPen(kRed, 1.6));
    p.drawLine(QPointF(10, 11), QPointF(14, 13));
    break;
  case Glyph::Blank:
    break;
  }
}

}  // namespace

// Each call draws afresh and caches nothing. QPixmap needs a running QGuiApplication, so this
// cannot serve static initialisers.
QIcon glyphIcon(Glyph glyph)
{
  QPixmap pixmap(24, 24);
  // A new pixmap's contents are undefined; the fill also gives Blank its fully transparent icon.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  paint(painter, glyph);
  // Painting has to finish before the icon takes the pixmap, which must not be copied while a
  // painter is active on it.
  painter.end();
  return QIcon(pixmap);
}
