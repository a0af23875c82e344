/*
 * Implements the driver pin, which ties a net to a named signal, and its connector variant: file
 * records, translator text, the screen picture and the printed one. A driver pin answers for its
 * driver, bit and comment by a fresh search of the master table under Name, while the setters only
 * store what a dialog or a record supplied. The connector shares the load and save routines and
 * changes their outcome through its overridden accessors and kind byte. Both draw their stubs and
 * pick the arrow's side through common helpers, but a driver's arrow is filled or hatched by
 * direction and a connector's is a bare outline.
 */
#include "model/Driver.h"

#include "drivers/DriversInfo.h"
#include "drivers/DriversServices.h"
#include "model/PicturePainter.h"
#include "model/RecordFormat.h"
#include "platform/FormatError.h"
#include "platform/RecordIO.h"
#include "settings/InitApp.h"
#include "platform/StoredName.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <vector>

namespace Entitys {

namespace {

constexpr TColor clLime = 0x00FF00;

// Driver, bit and comment of a signal in the master table; false (with
// empty, 0, empty) when there is no table or no such signal.
bool LookUpSignal(const QString& name, QString& driver, int& bit, QString& comment)
{
  const TDriversInfo* master = MasterDriversInfo();
  // The getters below pass the outputs on without testing the return value, so a failed search has
  // to leave them empty and 0.
  if (master == nullptr || master->FindBit(name, driver, bit, comment) == 0) {
    driver.clear();
    bit = 0;
    comment.clear();
    return false;
  }
  return true;
}

void DrawTopLeft(QPainter& p, int x, int y, const QString& text)
{
  // Qt places text by its baseline; adding the ascent makes y the top of the line.
  p.drawText(x, y + QFontMetrics(p.font()).ascent(), text);
}

// Fills the black area around the seed (bitmap coordinates) with the
// colour, up to the first pixel that is not black (the flood fill of the
// screen picture), within the part of the bitmap that was kept.
void FloodFillBlack(TPictureBitmap& bitmap, QPoint seed, QRgb colour)
{
  QImage& image = bitmap.Image;
  // The image holds only the kept part, so the seed is shifted into it: with Kept starting at (40,
  // 0), seed (50, 20) becomes (10, 20).
  seed -= bitmap.Kept.topLeft();
  const QRect bounds = image.rect();
  const QRgb black = 0xFF000000u;
  // Refusing black as the fill colour is what lets the loop end, since a pixel repainted black
  // would go on counting as unvisited. A seed outside the kept part or on a drawn pixel fills
  // nothing.
  if (!bounds.contains(seed) || image.pixel(seed) != black || colour == black)
    return;
  std::vector<QPoint> stack{seed};
  while (!stack.empty()) {
    const QPoint at = stack.back();
    stack.pop_back();
    // Neighbours are pushed unchecked, so the bounds test must come before scanLine is asked for
    // the row.
    if (!bounds.contains(at))
      continue;
    // The cast relies on the image having 32 bits per pixel.
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(at.y()));
    // Several neighbours can push the same pixel; after its first visit it is no longer black and
    // the later copies are dropped.
    if (line[at.x()] != black)
      continue;
    line[at.x()] = colour;
    stack.push_back({at.x() + 1, at.y()});
    stack.push_back({at.x() - 1, at.y()});
    stack.push_back({at.x(), at.y() + 1});
    stack.push_back({at.x(), at.y() - 1});
  }
}

TColor DirectionColour(int direction)
{
  const TInitModule& s = Settings();
  // Any direction but 0 and 1, such as the 2 of an unknown driver, takes the general driver
  // colour.
  return direction == 0 ? s.InDriverColor : direction == 1 ? s.OutDriverColor : s.DriverColor;
}

}  // namespace

// ---- TDriver ----------------------------------------------------------------------

TDriver::TDriver(TEntityOwner* owner) : TElement(owner)
{
  LabelColor = Settings().DriverNameColor;
  Width = 60;
  // Direction 2 is neither input (0) nor output (1), so GetInCount and GetOutCount pass over this
  // pin.
  AddPin(0, 10, QStringLiteral("Bit"), 2, false);
  Height = 20;
  Type = QStringLiteral("Driver Bit");
  Moving = false;
}

TDriver::~TDriver() = default;

void TDriver::SetBitNumber(int v)
{
  BitNumber = v;
}

void TDriver::SetDriverName(const QString& v)
{
  DriverName = v;
}

// A result of 0 can mean bit 0 or a signal that is not in the table; the number alone does not
// tell them apart.
int TDriver::GetBitNumber() const
{
  QString driver, comment;
  int bit = 0;
  LookUpSignal(Name, driver, bit, comment);
  return bit;
}

QString TDriver::GetDriverName() const
{
  QString driver, comment;
  int bit = 0;
  LookUpSignal(Name, driver, bit, comment);
  return driver;
}

QString TDriver::GetComment() const
{
  QString driver, comment;
  int bit = 0;
  LookUpSignal(Name, driver, bit, comment);
  return comment;
}

void TDriver::SetComment(const QString& v)
{
  Comment = v;
}

// The driver is found by its name, so a pin whose driver is not in the table
// has no direction instead of taking another driver's.
int TDriver::GetDirection() const
{
  // The call is virtual, so a connector is looked up here under "var".
  const QString driver = GetDriverName();
  const TDriversInfo* master = MasterDriversInfo();
  if (driver.isEmpty() || master == nullptr)
    return 2;
  return master->DirectionOfDriver(driver);
}

void TDriver::SetMirrored(bool v)
{
  if (v == Mirrored || Pins.isEmpty())
    return;
  Redraw([&] {
    Mirrored = v;
    // The pin stays where it is; the box goes to its other side.
    const int pinX = Pins[0]->X;
    // X is written directly because SetX would carry the pin along through MoveBy. With Width 60
    // and the pin at 100, mirroring puts X at 30, so the pin lies 70 to the right; mirroring back
    // puts X at 100 again.
    X = v ? pinX - Width - 10 : pinX;
    Moving = false;
  });
}

bool TDriver::Edit()
{
  return EditWith(TPropertyDialog::DriverPin);
}

quint8 TDriver::KindByte() const
{
  return RecordFormat::KindDriver;
}

void TDriver::LoadFromStream(RecordReader& in)
{
  using namespace RecordFormat;
  // The reader arrives just past the driver's own kind byte; what follows is a whole element
  // record with a kind byte of its own, as SaveToStream nests it.
  if (in.readU8() != KindElement)
    throw FormatError(QStringLiteral("driver pin without its element part"));
  const ElementRecord r = ReadElementRecord(in);
  SetY(r.Top);
  SetX(r.Left);
  SetWidth(r.Width);
  SetHeight(r.Height);
  SetName(r.Name);
  SetType(r.Type);
  if (IsConnector())
    SetNumber(r.Number);
  // The pins are the ones the element already has; the counts in the element record are not used
  // to create more.
  for (TInOut* pin : Pins)
    pin->LoadFromStream(in);

  in.require(kDriverRecordSize);
  in.skip(kDrvName);
  QString name = in.readShortString(kDriverNameCapacity);
  const QString driver = in.readShortString(kDriverNameCapacity);
  // A short string fills its capacity plus one length byte, so this skips from the end of the
  // driver field to the offset of the bit.
  in.skip(kDrvBit - kDrvDriver - (kDriverNameCapacity + 1));
  const int bit = in.readI32();
  const bool longName = in.readI32() == 1;
  const QString comment = in.readShortString(kDrvCommentCapacity);
  in.skip(kDriverRecordSize - kDrvComment - (kDrvCommentCapacity + 1));
  // The tail of a long name lies behind the fixed-size record, so it can be read only after the
  // rest of that record has been skipped.
  if (longName)
    name += in.readShortString(kDriverNameCapacity);

  // Must follow the width and the pin records, because the new X is worked out from both.
  SetMirrored(r.Mirrored);
  SetBitNumber(bit);
  // Replaces the name taken from the element record with the one joined from the driver record and
  // its tail.
  SetName(name);
  SetDriverName(driver);
  SetComment(comment);
  // The stored label colour was skipped above; the current settings decide it instead.
  LabelColor = IsConnector() ? Settings().LinkNameColor : Settings().DriverNameColor;
  Moving = false;
}

void TDriver::SaveToStream(RecordWriter& out)
{
  using namespace RecordFormat;
  out.writeU8(KindByte());
  TElement::SaveToStream(out);
  const bool longName = Name.size() > kDriverNameCapacity;
  out.writeZeros(kDrvName);
  out.writeShortString(Name.left(kDriverNameCapacity), kDriverNameCapacity);  // StoredName::Field::SignalName, with its tail below
  // Driver, bit and comment are written as the getters answer now, not as the setters last stored
  // them.
  out.writeName(StoredName::Field::DriverPinDriver, GetDriverName());
  // These gaps must match the skips in LoadFromStream, since the fields are found by offset alone.
  out.writeZeros(kDrvBit - kDrvDriver - (kDriverNameCapacity + 1));
  out.writeI32(GetBitNumber());
  out.writeI32(longName ? 1 : 0);
  out.writeShortString(GetComment(), kDrvCommentCapacity);
  out.writeZeros(kDrvLabelColor - kDrvComment - (kDrvCommentCapacity + 1));
  out.writeI32(qint32(LabelColor));
  out.writeZeros(kDriverRecordSize - kDrvLabelColor - 4);
  // A name one character over the capacity leaves a tail of one character here. Whatever lies
  // beyond kDriverNameMax is dropped.
  if (longName)
    out.writeShortString(Name.mid(kDriverNameCapacity, kDriverNameMax - kDriverNameCapacity), kDriverNameCapacity);
}

void TDriver::WriteTranslatorText(QStringList& lines)
{
  // Padding does not cut, so a name longer than 12 characters pushes the rest to the right. Signal
  // "A1" on bit 3 of "drv" gives "A1", ten spaces, then " drv 3".
  QString line = Name.leftJustified(12);
  if (Type != QStringLiteral("var")) {
    const QString driver = GetDriverName();
    line += driver.isEmpty() ? QStringLiteral(" no_define_driver ") : u' ' + driver + u' ';
    line += QString::number(GetBitNumber());
  }
  // Pins that share a signal produce the same line, which is listed once.
  if (!lines.contains(line))
    lines << line;
}

// ---- pictures -------------------------------------------------------------------------

bool TDriver::ArrowOnLeft() const
{
  return !Pins.isEmpty() && Pins[0]->X < X + Width / 2 && !Mirrored;
}

// Coordinates are those of the picture, where the box starts at x 10 and yc is the pin's row. The
// order matters: BuildPicture takes the tip from point 0 and the far end from points 2 and 3 to
// find the middle for its fill.
QPolygon TDriver::ArrowPoints(int yc) const
{
  if (ArrowOnLeft())
    return QPolygon({{10, yc}, {15, yc + 5}, {Width - 1, yc + 5}, {Width - 1, yc - 5}, {15, yc - 5}});
  return QPolygon({{Width, yc}, {Width - 5, yc + 5}, {10, yc + 5}, {10, yc - 5}, {Width - 5, yc - 5}});
}

void TDriver::PaintStubs(QPainter& p, int rowTop, QColor pen) const
{
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  const int half = Width / 2;
  for (const TInOut* pin : Pins) {
    // The side follows from the pin's place, not from Mirrored: with Width 60, offset 0 gives a
    // stub from 0 to 10 and offset 70 one from 70 to 60.
    const bool right = pin->X - X >= half;
    const int y = pin->Y - Y + rowTop;
    const int inner = right ? Width : 10;
    if (right)
      p.drawLine(Width + 10, y, Width, y);
    else
      p.drawLine(0, y, 10, y);
    if (pin->Inverse)
      p.drawEllipse(QPoint(inner, y), 3, 3);
  }
}

void TDriver::PictureKey(TPictureKey& key) const
{
  TElement::PictureKey(key);
  const TInitModule& s = Settings();
  // The direction comes from the table and the colours from the settings; without them the key
  // would stay the same when only those change.
  key << GetDirection() << int(s.DriverNameColor) << int(s.InDriverColor) << int(s.OutDriverColor)
      << int(s.DriverColor);
}

void TDriver::BuildPicture(TPictureBuilder& builder) const
{
  const int nameWidth = TextWidth(Name), nameHeight = TextHeight(Name);
  const int band = nameHeight + 2;
  // The picture widens for a long name: with Width 60, a name 80 wide gives 83, while one 50 wide
  // leaves 70.
  const int width = Width + 10 < nameWidth + 2 ? nameWidth + 3 : Width + 10;
  TPictureBitmap bitmap = builder.NewBitmap(X, Y - band, width, nameHeight + Height + 2);
  const bool tall = Height >= 30;
  {
    TPicturePainter p(bitmap);
    p.setFont(PictureFont());
    if (!Moving) {
      p.setPen(toQColor(Settings().DriverNameColor));
      DrawTopLeft(p, 2, tall ? 12 : 2, Name);
    } else {
      p.setPen(Qt::white);
      p.setBrush(Qt::NoBrush);
      if (tall)
        p.drawRect(QRect(QPoint(1, 11), QPoint(nameWidth + 2, nameHeight + 9)));
      else
        p.drawRect(QRect(QPoint(1, 1), QPoint(nameWidth + 2, nameHeight - 1)));
    }
  }
  {
    TPicturePainter p(bitmap);
    PaintStubs(p, band, toQColor(Color));
  }
  if (!Pins.isEmpty()) {
    const int yc = Pins[0]->Y - Y + band;
    const QPolygon arrow = ArrowPoints(yc);
    {
      // The outline has to be complete before the fill, which stops at its white pixels. The inner
      // scope also ends the painter before the pixels are written directly.
      TPicturePainter p(bitmap);
      p.setPen(Qt::white);
      p.setBrush(Qt::NoBrush);
      p.drawPolygon(arrow);
    }
    QPoint centre((arrow[0].x() + arrow[2].x()) / 2, (arrow[2].y() + arrow[3].y()) / 2);
    // Of an arrow cut to what is seen, the fill starts in the seen part of
    // its middle row (inside the arrow from x 11 to Width - 2).
    const int first = std::max(11, bitmap.Kept.left()), last = std::min(Width - 2, bitmap.Kept.right());
    // With Width 60 and the kept part starting at x 40, the centre moves from 34 to 40. If the
    // arrow's row itself was cut away, the seed stays outside and FloodFillBlack does nothing.
    if (!bitmap.Kept.contains(centre) && first <= last)
      centre.setX(std::clamp(centre.x(), first, last));
    FloodFillBlack(bitmap, centre, toQColor(DirectionColour(GetDirection())).rgb());
  }
  PaintSelection(bitmap, tall ? 10 : 0);
  builder.AddBitmap(bitmap);
  for (const TInOut* pin : Pins)
    pin->AddMarker(builder);
}

void TDriver::PaintTo(TCanvas* canvas)
{
  if (canvas == nullptr)
    return;
  const int nameWidth = TextWidth(Name), nameHeight = TextHeight(Name);
  const int width = Width + 10 < nameWidth ? nameWidth + 6 : Width + 10;
  QImage bitmap = canvas->NewPicture(width, nameHeight + Height - 8);
  const int direction = GetDirection();
  {
    QPainter p(&bitmap);
    p.setFont(PictureFont());
    p.setPen(Qt::black);
    DrawTopLeft(p, 4, Height >= 30 ? 10 : 0, Name);
  }
  // The print lets the name overlap the box by 4, and DrawImage below starts the picture at Y -
  // nameHeight + 4 to match. With a name 14 high, a pin 10 below Y is drawn in row 20 of a picture
  // starting at Y - 10, so it lands on its own row.
  const int rowTop = nameHeight - 4;
  {
    QPainter p(&bitmap);
    PaintStubs(p, rowTop, Qt::black);
  }
  if (!Pins.isEmpty()) {
    QPainter p(&bitmap);
    p.setPen(Qt::black);
    // Print tells directions apart by hatching instead of colour: crossed for input, single
    // diagonal for output, none otherwise.
    const Qt::BrushStyle hatch =
        direction == 0 ? Qt::DiagCrossPattern : direction == 1 ? Qt::FDiagPattern : Qt::NoBrush;
    p.setBrush(QBrush(QColor(0x80, 0x80, 0x80), hatch));
    p.drawPolygon(ArrowPoints(Pins[0]->Y - Y + rowTop));
  }
  canvas->DrawImage(bitmap, X, Y - nameHeight + 4);
  if (!Pins.isEmpty())
    Pins[0]->PaintTo(canvas);
}

// ---- TVarDriver -----------------------------------------------------------------------

TVarDriver::TVarDriver(TEntityOwner* owner) : TDriver(owner)
{
  // The base constructor has already placed the pin at offset 0, so narrowing the box leaves it at
  // the left end.
  Width = 30;
  DriverName = QStringLiteral("var");
  Name.clear();
  LabelColor = clLime;
  Moving = false;
}

TVarDriver::~TVarDriver() = default;

void TVarDriver::SetBitNumber(int)
{
  // The shared loader calls this with the stored bit, which is dropped: a connector has no bit of
  // its own.
  BitNumber = 0;
}

void TVarDriver::SetDriverName(const QString&)
{
  DriverName = QStringLiteral("var");
}

int TVarDriver::GetBitNumber() const
{
  return 0;
}

QString TVarDriver::GetDriverName() const
{
  return QStringLiteral("var");
}

QString TVarDriver::GetComment() const
{
  QString comment;
  // Connector comments come from a separate query of the table, not from FindBit; without a table
  // the comment is empty.
  if (const TDriversInfo* master = MasterDriversInfo())
    master->GetVarBitComment(Name, comment);
  return comment;
}

void TVarDriver::SetComment(const QString& v)
{
  ConnectorComment = v;
}

bool TVarDriver::Edit()
{
  return EditWith(TPropertyDialog::Connector);
}

quint8 TVarDriver::KindByte() const
{
  return RecordFormat::KindVarDriver;
}

void TVarDriver::WriteTranslatorText(QStringList& lines)
{
  // Only the padded name is written, so connectors of equal name leave a single line.
  const QString line = Name.leftJustified(12);
  if (!lines.contains(line))
    lines << line;
}

namespace {

// Seven points, the last repeating the first because drawPolyline does not close a shape. The
// fourth lies on the pin's row 5 behind the tip, which cuts a deep notch into the far end.
QPolygon ConnectorOutline(bool left, int width, int yc)
{
  if (left)
    return QPolygon({{10, yc}, {15, yc + 5}, {width - 1, yc + 5}, {15, yc}, {width - 1, yc - 5}, {15, yc - 5}, {10, yc}});
  return QPolygon({{width, yc}, {width - 5, yc + 5}, {10, yc + 5}, {width - 5, yc}, {10, yc - 5}, {width - 5, yc - 5},
                   {width, yc}});
}

}  // namespace

void TVarDriver::PictureKey(TPictureKey& key) const
{
  // Skips TDriver's key on purpose of content: this picture uses neither the direction nor the
  // driver colours.
  TElement::PictureKey(key);
  key << int(Settings().LinkNameColor);
}

void TVarDriver::BuildPicture(TPictureBuilder& builder) const
{
  const int nameWidth = TextWidth(Name), nameHeight = TextHeight(Name);
  const int band = nameHeight + 2;
  const int width = Width + 10 < nameWidth + 2 ? nameWidth + 3 : Width + 10;
  TPictureBitmap bitmap = builder.NewBitmap(X, Y - band, width, nameHeight + Height + 2);
  {
    TPicturePainter p(bitmap);
    p.setFont(PictureFont());
    if (!Moving) {
      p.setPen(toQColor(Settings().LinkNameColor));
      DrawTopLeft(p, 2, Height >= 30 ? 12 : 2, Name);
    } else {
      p.setPen(Qt::white);
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRect(QPoint(1, 1), QPoint(nameWidth + 2, nameHeight - 1)));
    }
  }
  {
    TPicturePainter p(bitmap);
    PaintStubs(p, band, toQColor(Color));
    if (!Pins.isEmpty()) {
      p.setPen(toQColor(Color));
      p.drawPolyline(ConnectorOutline(ArrowOnLeft(), Width, Pins[0]->Y - Y + band));
    }
  }
  PaintSelection(bitmap, 0);
  builder.AddBitmap(bitmap);
  for (const TInOut* pin : Pins)
    pin->AddMarker(builder);
}

void TVarDriver::PaintTo(TCanvas* canvas)
{
  if (canvas == nullptr)
    return;
  const int nameWidth = TextWidth(Name), nameHeight = TextHeight(Name);
  const int width = Width + 10 < nameWidth + 2 ? nameWidth + 3 : Width + 10;
  QImage bitmap = canvas->NewPicture(width, nameHeight + Height - 2);
  {
    QPainter p(&bitmap);
    p.setFont(PictureFont());
    p.setPen(Qt::black);
    DrawTopLeft(p, 2, Height >= 30 ? 12 : 2, Name);
  }
  {
    QPainter p(&bitmap);
    PaintStubs(p, nameHeight, Qt::black);
  }
  if (!Pins.isEmpty()) {
    QPainter p(&bitmap);
    p.setPen(Qt::black);
    p.drawPolyline(ConnectorOutline(ArrowOnLeft(), Width, Pins[0]->Y - Y + nameHeight));
  }
  // The rows were shifted down by nameHeight, so starting the picture that much above Y puts the
  // pin back on its own row.
  canvas->DrawImage(bitmap, X, Y - nameHeight);
  if (!Pins.isEmpty())
    Pins[0]->PaintTo(canvas);
}

}  // namespace Entitys
