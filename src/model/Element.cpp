/*
 * Implements the scheme element: a box that owns its pins and moves, resizes, draws, loads and
 * saves together with them. Pins are stored in absolute coordinates, so a move has to shift the
 * box and the pins by the same amount. Changing a pin count or the pitch deletes the pins of a
 * side and creates new ones, after which the height is derived again. Loading checks a record's
 * ranges first, then applies it through the setters, which build the pins that the following pin
 * records fill; saving writes the same layout in the same order.
 */
#include "model/Entity.h"

#include "model/PicturePainter.h"
#include "model/RecordFormat.h"
#include "platform/FormatError.h"
#include "platform/RecordIO.h"
#include "platform/Ui.h"
#include "settings/InitApp.h"
#include "platform/StoredName.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <vector>

namespace Entitys {

TElement::TElement(TEntityOwner* owner) : TEntity(owner), LabelColor(Settings().ElementNameColor)
{
  Color = clBtnFace;
  Name = QStringLiteral("Element");
}

TElement::~TElement()
{
  Hide();
  // Each pin leaves the list before it is deleted, so the list does not hold a pin that is being
  // destroyed.
  while (!Pins.isEmpty())
    FreePin(Pins.takeFirst());
}

void TElement::FreePin(TInOut* pin)
{
  delete pin;
}

void TElement::MoveBy(int dx, int dy)
{
  Redraw([&] {
    TEntity::MoveBy(dx, dy);
    for (int i = 0; i < Pins.size(); ++i)
      Pins[i]->MoveTo(Pins[i]->X + dx, Pins[i]->Y + dy);
  });
}

bool TElement::Edit()
{
  return EditWith(TPropertyDialog::Element);
}

// Selecting also deselects: with select set, a miss clears the selection. A deleted element
// answers false and keeps its state.
bool TElement::HitTest(int x, int y, bool select)
{
  if (Deleted)
    return false;
  // Sums are made in 64 bits so that X + Width cannot overflow. The right and bottom edges are
  // outside: X 100 and Width 60 accept 100 to 159, or 101 to 159 when LinkOnPinClick gives up the
  // left column.
  const qint64 left = qint64(X) + (Settings().LinkOnPinClick ? 1 : 0);
  const bool hit = x >= left && x < qint64(X) + Width && y >= Y && y < qint64(Y) + Height;
  if (select)
    SetSelected(hit);
  return hit;
}

bool TElement::InRect(const QRect& r, bool select)
{
  if (Deleted)
    return false;
  auto in = [&r](qint64 x, qint64 y) {
    return x >= r.left() && x < qint64(r.left()) + r.width() && y >= r.top() && y < qint64(r.top()) + r.height();
  };
  const int x = GetX(), y = GetY(), right = GetRight(), bottom = GetBottom();
  // All four corners must lie inside, so an element that is only touched does not count. The far
  // edges of the rectangle are excluded: one with left 0 and width 100 rejects a right side at
  // 100.
  const bool inside = in(x, y) && in(right, y) && in(right, bottom) && in(x, bottom);
  if (select)
    SetSelected(inside);
  return inside;
}

void TElement::SavePosition()
{
  TEntity::SavePosition();
  for (int i = 0; i < Pins.size(); ++i)
    Pins[i]->SavePosition();
}

void TElement::EndMove()
{
  // A pin left away from its junction draws a link, and merging that link
  // must not free this element while its pins are being walked.
  ++Busy;
  Redraw([&] {
    for (int i = 0; i < Pins.size(); ++i)
      Pins[i]->EndMove();
    TEntity::EndMove();
  });
  --Busy;
}


// Jumps to an absolute position without the Redraw that MoveBy uses; the last two arguments are
// ignored.
void TElement::Place(int x1, int y1, int, int)
{
  // The shift is taken before X and Y are overwritten: going from X 100 to 130 moves each pin by
  // 30.
  const int dx = x1 - X, dy = y1 - Y;
  for (TInOut* pin : Pins) {
    pin->X += dx;
    pin->Y += dy;
    pin->NotifyMoved();
  }
  X = x1;
  Y = y1;
}

void TElement::SetX(int v)
{
  // Goes through MoveBy, so the pins come along. Code that wants to move the box alone calls
  // TEntity::SetX, as LoadFromStream does.
  MoveBy(v - X, 0);
}

void TElement::SetY(int v)
{
  MoveBy(0, v - Y);
}

TInOut* TElement::AddPin()
{
  auto* pin = new TInOut(Owner);
  pin->Parent = this;
  Pins.append(pin);
  return pin;
}

TInOut* TElement::AddPin(int dx, int dy, const QString& name, quint8 direction, bool inverse)
{
  TInOut* pin = AddPin();
  // Offsets count from the element's corner; NotifyMoved waits until both coordinates are set.
  pin->X = X + dx;
  pin->Y = Y + dy;
  pin->NotifyMoved();
  pin->Name = name;
  pin->Direction = direction;
  pin->Inverse = inverse;
  return pin;
}

// This pair of calls and GetFirstPin/GetNextPin keep separate cursors, so one walk of each kind
// can be nested. Two nested walks of the same kind would share a cursor and disturb each other.
TInOut* TElement::FirstPin()
{
  PinCursorA = 0;
  return NextPin();
}

TInOut* TElement::NextPin()
{
  if (PinCursorA < 0 || PinCursorA >= Pins.size())
    return nullptr;
  return Pins[PinCursorA++];
}

TInOut* TElement::GetFirstPin()
{
  PinCursorB = 0;
  return GetNextPin();
}

TInOut* TElement::GetNextPin()
{
  if (PinCursorB < 0 || PinCursorB >= Pins.size())
    return nullptr;
  return Pins[PinCursorB++];
}

void TElement::DeletePin(int index)
{
  // An index out of range is ignored, and the document is then not marked as modified.
  if (index < 0 || index >= Pins.size())
    return;
  Redraw([&] {
    FreePin(Pins.takeAt(index));
    UpdateHeight();
  });
  if (Owner && Owner->IsEditorWindow())
    if (TEntityDocument* doc = GetDocument())
      doc->SetModified(true);
}

TInOut* TElement::PinAt(int x, int y)
{
  for (TInOut* pin : Pins)
    if (pin->HitTest(x, y, false))
      return pin;
  return nullptr;
}

void TElement::SetPinPitch(int pitch)
{
  if (pitch < 1)
    pitch = 1;  // a damaged record can carry 0 or less
  if (pitch == PinPitch)
    return;
  PinPitch = pitch;
  // A count of 0 means "as many as now", so both sides are rebuilt at the new spacing. Outputs go
  // first, which leaves them ahead of the inputs in the list; LoadFromStream hands out pin records
  // in list order, so swapping the calls would pair records with other pins.
  SetOutCount(0);
  SetInCount(0);
}

void TElement::SetRight(int v)
{
  SetWidth(v - X);
}

void TElement::SetBottom(int v)
{
  SetHeight(v - Y);
}

void TElement::SetWidth(int v)
{
  Redraw([&] { Width = v; });
}

void TElement::SetHeight(int v)
{
  Redraw([&] { Height = v; });
}

int TElement::GetInCount() const
{
  int n = 0;
  for (const TInOut* pin : Pins)
    n += pin->Direction == 0;
  return n;
}

int TElement::GetOutCount() const
{
  int n = 0;
  for (const TInOut* pin : Pins)
    n += pin->Direction == 1;
  return n;
}

TInOut* TElement::GetInput(int n) const
{
  for (TInOut* pin : Pins)
    if (pin->Direction == 0 && n-- == 0)
      return pin;
  return nullptr;
}

TInOut* TElement::GetOutput(int n) const
{
  for (TInOut* pin : Pins)
    if (pin->Direction == 1 && n-- == 0)
      return pin;
  return nullptr;
}

void TElement::UpdateHeight()
{
  // The fuller side decides: 3 inputs, 1 output and pitch 2 give 3 * 2 * 10 + 10 = 70, with the
  // last input at 60.
  Height = std::max(GetInCount(), GetOutCount()) * PinPitch * 10 + 10;
}

// Deletes the side's pins and appends new ones, so pointers to the old pins are invalid
// afterwards. Growing from 2 to 3 keeps two names and calls the third "In" or "Out"; shrinking
// loses the surplus names.
void TElement::RebuildSide(quint8 direction, int n)
{
  Redraw([&] {
    if (n <= 0)
      n = direction == 0 ? GetInCount() : GetOutCount();
    // The pins of the side go, keeping their names up to a first '@' and
    // their inversion (a name holding "@1" counts as inverted).
    std::vector<std::pair<QString, bool>> kept;
    for (int i = 0; i < Pins.size();) {
      if (Pins[i]->Direction != direction) {
        ++i;
        continue;
      }
      // The index stays put here, because taking a pin out moves the next one into its place.
      TInOut* pin = Pins.takeAt(i);
      const QString& name = pin->Name;
      // The name is copied before FreePin ends the pin it refers to. "CLK@1" is kept as "CLK" and
      // inverted.
      kept.emplace_back(name.contains(QLatin1Char('@')) ? name.section(QLatin1Char('@'), 0, 0) : name,
                        pin->Inverse || name.contains(QLatin1String("@1")));
      FreePin(pin);
    }
    const int dx = direction == 0 ? -10 : Width + 10;
    const QString fallback = direction == 0 ? QStringLiteral("In") : QStringLiteral("Out");
    for (int i = 0; i < n; ++i) {
      const bool known = std::size_t(i) < kept.size();
      AddPin(dx, PinPitch * (i + 1) * 10, known ? kept[std::size_t(i)].first : fallback, direction,
             known && kept[std::size_t(i)].second);
    }
    UpdateHeight();
  });
}

void TElement::SetInCount(int n)
{
  RebuildSide(0, n);
}

void TElement::SetOutCount(int n)
{
  RebuildSide(1, n);
}

void TElement::SetNumber(int n)
{
  // Numbers are checked for duplicates only in an editor window with the setting on. A number
  // already taken is reported and the old one stays.
  if (Numbered && Owner && Owner->IsEditorWindow() && Settings().CheckElementOrder) {
    TEntityDocument* doc = GetDocument();
    TElement* other = doc ? doc->FindElementByNumber(n) : nullptr;
    if (other && other != this) {
      Ui::showMessage(QStringLiteral("Элемент с номером ") + QString::number(n) + QStringLiteral(" уже существует"));
      return;
    }
  }
  Redraw([&] { Number = n; });
}

int TElement::GetLength() const
{
  // Doubles keep the squares from overflowing; the diagonal is cut to a whole number, 50 for a box
  // 30 by 40.
  const double dx = double(GetRight()) - GetX(), dy = double(GetBottom()) - GetY();
  return int(std::sqrt(dx * dx + dy * dy));
}

void TElement::DetachPins()
{
  for (TInOut* pin : Pins) {
    // The junction is remembered first, because DetachPin clears the pin's own pointer to it. One
    // left with fewer than two pins joins nothing and is deleted, unless a running operation holds
    // it through Busy.
    TEPoint* junction = pin->Junction;
    if (!junction)
      continue;
    junction->DetachPin(pin);
    if (junction->GetPinCount() < 2 && !junction->Busy)
      delete junction;
  }
}

// Returns 1 when the signal is reached through an input pin, 2 through any other pin and 0 when it
// is not found; these are not direction codes. It uses the FirstPin cursor, so it must not be
// called inside such a walk of the same element.
int TElement::FindConnectedDriver(const QString& signal)
{
  for (TInOut* pin = FirstPin(); pin; pin = NextPin()) {
    QList<TInOut*> net;
    pin->CollectConnectedPins(net);
    for (TInOut* other : net)
      if (other->Parent && other->Parent->IsDriverPin() && other->Parent->Name == signal)
        return pin->Direction == 0 ? 1 : 2;
  }
  return 0;
}

bool TElement::LoadFromFile(const QString& path, QString* error)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error)
      *error = file.errorString();
    return false;
  }
  const QByteArray bytes = file.readAll();
  try {
    RecordReader in(bytes);
    // Steps over the kind byte, which LoadFromStream expects to be consumed already.
    in.skip(1);
    LoadFromStream(in);
  } catch (const FormatError& e) {
    if (error)
      *error = e.message();
    return false;
  }
  return true;
}

// Picture -------------------------------------------------------------------

void TElement::PictureKey(TPictureKey& key) const
{
  TEntity::PictureKey(key);
  key << Number << Width << Height;
  const QPoint anchor(GetX(), GetY());
  for (const TInOut* pin : Pins) {
    pin->MarkerKey(key, anchor);
    key << pin->Name << pin->Inverse;
  }
}

namespace {
// Draws text with its top-left, top-centre, baseline-left or baseline-right
// at the point, in the painter's pen colour.
enum class Align { TopLeft, TopCenter, BaselineLeft, BaselineRight };

void DrawText(QPainter& p, int x, int y, const QString& text, Align align)
{
  // Text is placed by its baseline, hence the ascent for the two top alignments. TextWidth is not
  // told the painter's font, so callers set PictureFont() before drawing.
  const int ascent = QFontMetrics(p.font()).ascent();
  switch (align) {
  case Align::TopLeft:
    p.drawText(x, y + ascent, text);
    break;
  case Align::TopCenter:
    p.drawText(x - TextWidth(text) / 2, y + ascent, text);
    break;
  case Align::BaselineLeft:
    p.drawText(x, y, text);
    break;
  case Align::BaselineRight:
    p.drawText(x - TextWidth(text), y, text);
    break;
  }
}
}  // namespace

void TElement::PaintPins(TPictureBitmap& bitmap, bool shortNames) const
{
  TPicturePainter p(bitmap);
  p.setFont(PictureFont());
  const QColor pen = toQColor(Color);
  // Has to equal the band in BuildPicture, or the stubs would miss the rows of the outline.
  const int band = TextHeight(Name) + 2;
  const int half = Width / 2;
  for (const TInOut* pin : Pins) {
    const int r = pin->X - X;
    // With Width 60, a pin at offset -10 gets the stub from 0 to 10, and one at 70 the stub from
    // 80 to 70.
    const bool left = half > r;
    const int outer = left ? 0 : Width + 20;
    const int inner = left ? 10 : Width + 10;
    const int y = pin->Y - Y + band;
    p.setPen(pen);
    p.drawLine(outer, y, inner, y);
    if (pin->Inverse)
      p.drawEllipse(QRect(inner - 3, y - 3, 6, 6));
    if (!Moving) {
      p.setPen(Qt::white);
      const QString name = shortNames ? pin->Name.left(5) : pin->Name;
      DrawText(p, left ? inner + 5 : inner - 5, y, name, left ? Align::BaselineLeft : Align::BaselineRight);
    }
  }
}

void TElement::BuildPicture(TPictureBuilder& builder) const
{
  const QString title = Name + QStringLiteral(" (№ ") + QString::number(Number) + QLatin1Char(')');
  const int titleWidth = TextWidth(title), titleHeight = TextHeight(title);
  const int band = titleHeight + 2;
  const int width = std::max(titleWidth, Width + 20);
  // The picture begins 10 left of X to make room for the stubs, so the box runs from 10 to Width +
  // 10 in it.
  TPictureBitmap bitmap = builder.NewBitmap(X - 10, Y - band, width, Height + band);
  {
    TPicturePainter p(bitmap);
    p.setFont(PictureFont());
    if (!Moving) {
      p.setPen(toQColor(Settings().ElementNameColor));
      DrawText(p, 0, 0, title, Align::TopLeft);
      p.setPen(Qt::white);
      DrawText(p, (Width + 20) / 2 + 2, band + 2, Type, Align::TopCenter);
    } else {
      p.setPen(Qt::white);
      p.drawRect(1, 1, titleWidth - 1, titleHeight - 1);
    }
  }
  // Pin names are cut to five characters except on elements of type "sym".
  PaintPins(bitmap, Type != QStringLiteral("sym"));
  {
    TPicturePainter p(bitmap);
    p.setPen(toQColor(Color));
    const QPoint outline[] = {{10, band}, {Width + 10, band}, {Width + 10, Height + band - 1},
                              {10, Height + band - 1}, {10, band}};
    p.drawPolyline(outline, 5);
  }
  PaintSelection(bitmap, 0);
  builder.AddBitmap(bitmap);
  for (const TInOut* pin : Pins)
    pin->AddMarker(builder);
}

void TElement::PaintTo(TCanvas* canvas)
{
  if (!canvas)
    return;
  const QString title = Name + QStringLiteral(" (№ ") + QString::number(Number) + QLatin1Char(')');
  const int band = TextHeight(title) + 2;
  const int width = std::max(TextWidth(title), Width + 22);
  QImage bitmap = canvas->NewPicture(width, Height + band);
  {
    QPainter p(&bitmap);
    p.setFont(PictureFont());
    p.setPen(Qt::black);
    DrawText(p, 2, 0, title, Align::TopLeft);
    DrawText(p, (Width + 22) / 2, band + 2, Type, Align::TopCenter);
    const int half = Width / 2;
    for (const TInOut* pin : Pins) {
      const int r = pin->X - X;
      const bool left = r < half;
      const int inner = left ? 11 : Width + 11, outer = left ? 0 : Width + 22;
      const int y = pin->Y - Y + band;
      p.drawLine(inner, y, outer, y);
      if (pin->Inverse)
        p.drawEllipse(QRect(inner - 3, y - 3, 6, 6));
      DrawText(p, left ? inner + 5 : inner - 5, y, pin->Name, left ? Align::BaselineLeft : Align::BaselineRight);
    }
    const QPoint outline[] = {{11, band}, {Width + 11, band}, {Width + 11, Height + band - 1},
                              {11, Height + band - 1}, {11, band}};
    p.drawPolyline(outline, 5);
  }
  // In print the box starts at 11 instead of 10, and the picture is set 11 left of X to match.
  canvas->DrawImage(bitmap, X - 11, Y - band);
  for (TInOut* pin : Pins)
    if (!pin->Junction)
      pin->PaintTo(canvas);
}

// Records -------------------------------------------------------------------

TElement::ElementRecord TElement::ReadElementRecord(RecordReader& in)
{
  ElementRecord r;
  // The fixed part adds up to 232 bytes: seven integers (28), two single bytes, two strings of 81
  // with their length bytes, two more integers (8) and 32 skipped bytes.
  in.require(232);
  r.Id = in.readI32();
  r.Top = in.readI32();
  r.Left = in.readI32();
  r.Width = in.readI32();
  r.Height = in.readI32();
  r.InCount = in.readI32();
  r.OutCount = in.readI32();
  in.skip(1);
  r.Mirrored = in.readU8() != 0;
  r.Name = in.readShortString(80);
  r.Type = in.readShortString(80);
  r.Number = in.readI32();
  r.Pitch = in.readI32();
  if (r.Pitch <= 0)
    r.Pitch = 1;
  in.skip(32);
  // A damaged record must not make the pin layout or the picture overflow,
  // nor make the reader create pins the file cannot hold.
  using namespace RecordFormat;
  // Sums and absolute values use 64 bits, so extreme stored numbers cannot wrap past the limits.
  // Three inputs and one output need four pin records' worth of bytes still unread.
  if (r.Pitch > kMaxPitch || r.Width < 0 || r.Width > kMaxExtent || r.Height < 0 || r.Height > kMaxExtent ||
      qAbs(qint64(r.Top)) > kMaxCoordinate || qAbs(qint64(r.Left)) > kMaxCoordinate || r.InCount < 0 ||
      r.OutCount < 0 || (qint64(r.InCount) + r.OutCount) * kPinRecordSize > in.bytesLeft())
    throw FormatError(QStringLiteral("element record out of range"), in.pos());
  return r;
}

void TElement::WriteElementRecord(RecordWriter& out) const
{
  out.writeI32(Id);
  // Y goes before X, since the reader takes the top first; the order must stay in step with
  // ReadElementRecord.
  out.writeI32(Y);
  out.writeI32(X);
  out.writeI32(Width);
  out.writeI32(Height);
  out.writeI32(GetInCount());
  out.writeI32(GetOutCount());
  out.writeU8(0);
  out.writeU8(Mirrored ? 1 : 0);
  out.writeName(StoredName::Field::ElementName, Name);
  out.writeName(StoredName::Field::ElementType, Type);
  out.writeI32(Number);
  out.writeI32(PinPitch);
  out.writeZeros(32);
}

void TElement::LoadFromStream(RecordReader& in)
{
  const ElementRecord r = ReadElementRecord(in);
  // The base setters move the box alone; the pins are placed afterwards from the final X, Y and
  // Width.
  TEntity::SetY(r.Top);
  TEntity::SetX(r.Left);
  SetWidth(r.Width);
  SetHeight(r.Height);
  SetName(r.Name);
  SetType(r.Type);
  SetNumber(r.Number);
  // A count of 0 keeps the pins a side already has, and the comparison below then rejects the
  // record if there were some. Rebuilding also replaces the stored height by the one UpdateHeight
  // derives.
  SetInCount(r.InCount);
  SetOutCount(r.OutCount);
  SetPinPitch(r.Pitch);
  for (TInOut* pin = GetFirstPin(); pin; pin = GetNextPin())
    pin->LoadFromStream(in);
  // The stored counts made the pins; records that change them would make
  // the next read of the saved file take another number of pin records.
  if (GetInCount() != r.InCount || GetOutCount() != r.OutCount)
    throw FormatError(QStringLiteral("pin records change the element's pin directions"), in.pos());
  SetMirrored(r.Mirrored);
  // Elements with two or more outputs get a fixed height instead: two inputs at pitch 1 give 40,
  // four give 80. Any other input count only brings up a message, and the element stays loaded.
  if (GetOutCount() >= 2) {
    const int inputs = GetInCount();
    if (inputs == 2) {
      SetHeight(PinPitch * 30 + 10);
    } else if (inputs == 4) {
      SetHeight(80);
    } else {
      Ui::showMessage(QStringLiteral("НЕИЗВЕСТНЫЙ ЭЛЕМЕНЕТ! ") + r.Type + QStringLiteral("\ntop=") +
                      QString::number(r.Top) + QStringLiteral("\nleft=") + QString::number(r.Left) +
                      QStringLiteral("\nwidth=") + QString::number(r.Width) + QStringLiteral("\nheight=") +
                      QString::number(r.Height) + QStringLiteral("\nName=") + r.Name + QStringLiteral("\nType=") +
                      r.Type + QStringLiteral("\nOrdHandl=") + QString::number(r.Number) +
                      QStringLiteral("\nincount=") + QString::number(r.InCount) + QStringLiteral("\noutcount=") +
                      QString::number(r.OutCount));
    }
  }
}

void TElement::SaveToStream(RecordWriter& out)
{
  // This byte is the one TDriver::LoadFromStream checks for at the start of its nested element
  // part.
  out.writeU8(3);
  WriteElementRecord(out);
  // Pins are written in list order, the order in which the loader fills them.
  for (TInOut* pin = FirstPin(); pin; pin = NextPin())
    pin->SaveToStream(out);
}

}  // namespace Entitys
