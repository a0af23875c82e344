/*
 * Draws the objects of a state machine by exclusive-or and implements the state itself: moving,
 * hit tests, its record in the file, the translator's text and printing. Show combines a picture
 * into the owner's canvas and Hide combines the same pieces again, which restores the ground, so
 * changes to a visible object go through Redraw: hide, change, show. The picture comes from
 * PictureKey, PictureExtent and BuildPicture, which have to agree with each other. A state also
 * passes its moves on to its label, and tells the document when its place or radius changes.
 */
#include "fsm/FSMEntity.h"

#include "fsm/FSMEndFit.h"
#include "fsm/FSMFormat.h"
#include "fsm/fsmScheme.h"
#include "model/Entity.h"
#include "model/PicturePainter.h"
#include "model/PictureStore.h"
#include "platform/RecordIO.h"
#include "settings/InitApp.h"
#include "platform/StoredName.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <climits>
#include <cmath>

using namespace Entitys;

namespace FSMEntitys {

namespace {
TfsmDialogs* g_dialogs = nullptr;
}  // namespace

// Returns the dialogs installed before, so that a caller can put them back. The pointer is only
// kept here, and nothing in this code deletes it.
TfsmDialogs* SetFsmDialogs(TfsmDialogs* dialogs)
{
  TfsmDialogs* previous = g_dialogs;
  g_dialogs = dialogs;
  return previous;
}

TfsmDialogs* FsmDialogs()
{
  return g_dialogs;
}

int BoundedRadius(int radius)
{
  // A damaged "graphic.ini" can carry any number: a circle needs at least
  // the two units its ends are drawn inside, and a huge one would make
  // bitmaps no memory holds.
  return std::clamp(radius, 3, kMaxStateRadius);
}

int NewStateRadius()
{
  return BoundedRadius(Settings().StateRadius);
}

// TfsmEntity -------------------------------------------------------------------

TfsmEntity::TfsmEntity(TfsmOwner* owner, TFSMScheme* document) : Owner(owner), Document(document) {}

// Virtual calls made here reach only this class's versions, so a derived class with a picture of
// its own has to hide itself in its own destructor, as TfsmElement does.
TfsmEntity::~TfsmEntity()
{
  if (Shown) Hide();
}

TCanvas* TfsmEntity::GetCanvas() const
{
  return Owner ? Owner->GetCanvas() : nullptr;
}

int TfsmEntity::GetZoom() const
{
  return Owner ? Owner->GetZoom() : 100;
}

// The owner answers first. A canvas owner has no document, so the one given at construction then
// serves; the result can still be null.
TFSMScheme* TfsmEntity::GetDocument() const
{
  if (Owner)
    if (TFSMScheme* document = Owner->GetFsmDocument()) return document;
  return Document;
}

bool TfsmEntity::PictureKey(TPictureKey&) const
{
  return false;
}

void TfsmEntity::BuildPicture(TPictureBuilder&) const {}

// Finds the picture in three steps, cheapest first: the one this object holds, one shared under an
// equal key, and only then a newly built one. The pieces drawn are recorded in m_painted for
// XorPainted.
void TfsmEntity::XorCurrent(TCanvas& canvas)
{
  const QPoint anchor(GetX(), GetY());
  const int zoom = GetZoom();
  const QRect visible(canvas.Origin, canvas.Image ? canvas.Image->size() : QSize());
  // Nothing of a picture wholly off the buffer lands on it: it is not
  // looked at (a full redraw of a large machine builds only what is seen).
  if (const QRect extent = PictureExtent(); !extent.isNull()) {
    // A null extent means "not known" and skips this test. An object that is off the buffer still
    // records an empty picture with the canvas and its generation, so that the later Hide finds
    // nothing to take off.
    if (extent.isEmpty() || OffBuffer(visible, zoom, extent.x(), extent.y(), extent.width(), extent.height())) {
      m_painted = TPaintedPicture();
      m_painted.Canvas = &canvas;
      m_painted.Generation = canvas.Generation;
      return;
    }
  }
  const QRect clip = PictureClip(visible, zoom, 32);
  TPictureKey key;
  const bool shared = PictureKey(key);
  if (!m_picture.Holds(key, clip, anchor) && !m_picture.TakeShared(key, shared)) {
    TPictureBuilder builder(anchor, clip);
    BuildPicture(builder);
    m_picture.TakeBuilt(key, shared, builder, clip, anchor);
  }
  XorShape(canvas, *m_picture.Shape, anchor, zoom, m_painted);
}

// Takes off what was really drawn by replaying the recorded pieces, not by building the picture
// anew: the zoom or the appearance may have changed since. Only when the record belongs to another
// canvas is the current picture combined instead.
void TfsmEntity::XorPainted(TCanvas& canvas)
{
  if (m_painted.Canvas == &canvas) {
    // After a new ground the picture is no longer on the canvas.
    if (m_painted.Generation == canvas.Generation)
      for (const auto& piece : m_painted.Pieces) canvas.DrawSparse(*piece.Image, piece.At.x(), piece.At.y());
  } else {
    XorCurrent(canvas);
  }
  m_painted = TPaintedPicture();
}

// Neither sets the copy mode nor touches Shown; Show does both around it.
void TfsmEntity::Paint()
{
  if (TCanvas* canvas = GetCanvas()) XorCurrent(*canvas);
}

// A second exclusive-or would erase the picture, so an object already shown is left alone. Without
// a canvas Shown stays false.
void TfsmEntity::Show()
{
  if (Shown) return;
  TCanvas* canvas = GetCanvas();
  if (!canvas) return;
  canvas->Mode = TCanvas::CopyMode::SrcInvert;
  Paint();
  Shown = true;
}

void TfsmEntity::Hide()
{
  if (!Shown) return;
  TCanvas* canvas = GetCanvas();
  if (!canvas) return;
  canvas->Mode = TCanvas::CopyMode::SrcInvert;
  XorPainted(*canvas);
  Shown = false;
}

void TfsmEntity::SetShown(bool v)
{
  if (v != Shown) v ? Show() : Hide();
}

// For a state or a transition the label comes off too while the flag changes, and returns only if
// it was visible before.
void TfsmEntity::SetSelected(bool v)
{
  if (Selected == v) return;
  const bool was = Shown;
  Hide();
  TfsmCond* label = nullptr;
  bool labelWas = false;
  if (auto* element = dynamic_cast<TfsmElement*>(this); element && element->Cond) {
    label = element->Cond;
    labelWas = label->Shown;
    label->Hide();
  }
  Selected = v;
  if (was) Show();
  if (label && labelWas) label->Show();
}

void TfsmEntity::SetText(const QString& v)
{
  Redraw([&] { Text = v; });
}

void TfsmEntity::MoveBy(int dx, int dy)
{
  Redraw([&] {
    X += dx;
    Y += dy;
  });
  Moved = true;
}

bool TfsmEntity::Edit()
{
  return false;
}

bool TfsmEntity::HitTest(int x, int y, bool select)
{
  if (Deleted) return false;
  // The box is half open and 8 units wide: with X = 100 it takes x from 96 to 103. The 64-bit
  // copies keep the sums from overflowing near the ends of int.
  const qint64 px = GetX(), py = GetY();
  const bool hit = x >= px - 4 && x < px + 4 && y >= py - 4 && y < py + 4;
  // With select set, a miss also clears an earlier selection.
  if (select) SetSelected(hit);
  return hit;
}

bool TfsmEntity::InRect(const QRect& rect, bool select)
{
  if (Deleted) return false;
  const qint64 px = GetX(), py = GetY();
  const bool inside = px >= rect.left() && px < qint64(rect.left()) + rect.width() && py >= rect.top() &&
                      py < qint64(rect.top()) + rect.height();
  if (select) SetSelected(inside);
  return inside;
}

void TfsmEntity::ClearMoved()
{
  Redraw([&] { Moved = false; });
}

void TfsmEntity::EndMove()
{
  Redraw([&] { Moved = false; });
}

void TfsmEntity::WriteTranslatorText(QStringList&) {}

void TfsmEntity::PaintTo(TCanvas*) {}

void TfsmEntity::Place(int a, int b)
{
  X = a;
  Y = b;
}

void TfsmEntity::SetX(int x)
{
  Redraw([&] { X = x; });
}

void TfsmEntity::SetY(int y)
{
  Redraw([&] { Y = y; });
}

// Writes pixels straight into the bitmap, of which only the part Kept is stored, hence the shift
// by its top left corner. On the top row the dots fall at x = 0, 8, 16; in a bitmap 60 high the
// lower row is y = 58, with dots at x = 2, 6, 10, 14.
void TfsmEntity::PaintSelectionFrame(TPictureBitmap& bitmap) const
{
  if (!Selected || Moved) return;
  const int right = bitmap.width() - 1, bottom = bitmap.height() - 1;
  auto set = [&](int x, int y) {
    // The diagonal-cross pattern in white.
    if ((((x + y) & 7) == 0 || ((x - y) & 7) == 0) && bitmap.Kept.contains(x, y))
      reinterpret_cast<QRgb*>(bitmap.Image.scanLine(y - bitmap.Kept.top()))[x - bitmap.Kept.left()] = 0xFFFFFFFFu;
  };
  for (int x = 0; x < right; ++x) {
    set(x, 0);
    set(x, bottom - 1);
  }
  for (int y = 0; y < bottom; ++y) {
    set(0, y);
    set(right - 1, y);
  }
}

// The calls apply to a point in reverse order: add origin, scale, subtract the canvas origin. At
// zoom 50 with origin (100, 40) and canvas origin (20, 0), picture point (10, 10) becomes (110,
// 50), then (55, 25), then (35, 25).
void TfsmEntity::BeginPrint(QPainter& p, const TCanvas& canvas, QPointF origin) const
{
  const int zoom = GetZoom();
  const qreal scale = zoom / 100.0;
  p.translate(-canvas.Origin);
  p.scale(scale, scale);
  p.translate(origin);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setFont(PictureFont());
  // Lines a unit wide, but never thinner than a pixel: a narrower pen is
  // drawn grey.
  QPen pen(Qt::black);
  pen.setCosmetic(zoom < 100);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
}

// TfsmElement ------------------------------------------------------------------

TfsmElement::TfsmElement(TfsmOwner* owner, TFSMScheme* document) : TfsmEntity(owner, document)
{
  const TInitModule& s = Settings();
  Radius = NewStateRadius();
  Width = Height = 2 * Radius;
  Color = s.StateColor;
  Text = QStringLiteral("Element");
}

TfsmElement::~TfsmElement()
{
  // Pictures are combined while the object is whole.
  if (Shown) Hide();
}

TfsmCond* TfsmElement::LiveCond() const
{
  return Cond && Cond->IsLive() ? Cond : nullptr;
}

// Moved is set inside the redraw because it is part of the picture: the state comes back with a
// frame in place of its name.
void TfsmElement::MoveBy(int dx, int dy)
{
  Redraw([&] {
    X += dx;
    Y += dy;
    Moved = true;
  });
  // The label is given the displacement, not a position.
  if (Cond) Cond->Place(dx, dy);
  if (IsState())
    if (TFSMScheme* document = GetDocument()) document->StatesChanged();
}

// Goes through MoveBy, so that the label follows and the document is told.
void TfsmElement::SetX(int x)
{
  MoveBy(x - GetX(), 0);
}

void TfsmElement::SetY(int y)
{
  MoveBy(0, y - GetY());
}

// Sets the position outright: no redraw, and the label stays where it is.
void TfsmElement::Place(int a, int b)
{
  X = a;
  Y = b;
  if (IsState())
    if (TFSMScheme* document = GetDocument()) document->StatesChanged();
}

void TfsmElement::SetRadius(int r)
{
  Radius = BoundedRadius(r);
  if (IsState())
    if (TFSMScheme* document = GetDocument())
      document->StatesChanged();
}

void TfsmElement::SetRight(int r)
{
  Redraw([&] { Width = r - GetX(); });
}

void TfsmElement::SetBottom(int b)
{
  Redraw([&] { Height = b - GetY(); });
}

void TfsmElement::SetWidth(int w)
{
  Redraw([&] { Width = w; });
}

void TfsmElement::SetHeight(int h)
{
  Redraw([&] { Height = h; });
}

// The dialog runs while the state is still shown; only the applying is wrapped in Redraw. Cancel,
// or no dialogs installed, changes nothing and answers false.
bool TfsmElement::Edit()
{
  TfsmDialogs* dialogs = FsmDialogs();
  if (!dialogs || !dialogs->ExecuteStateName(*this)) return false;
  Redraw([&] { dialogs->ApplyStateName(*this); });
  return true;
}

bool TfsmElement::HitTest(int x, int y, bool select)
{
  if (Deleted) return false;
  const qint64 dx = qint64(x) - X, dy = qint64(y) - Y, r = Radius;
  // The rim itself is a miss: with r = 30, a point 18 across and 24 down gives 324 + 576 = 900,
  // which is not below 900.
  const bool hit = dx * dx + dy * dy < r * r;
  if (select) SetSelected(hit);
  return hit;
}

bool TfsmElement::InRect(const QRect& rect, bool select)
{
  if (Deleted) return false;
  auto in = [&](qint64 px, qint64 py) {
    return px >= rect.left() && px < qint64(rect.left()) + rect.width() && py >= rect.top() &&
           py < qint64(rect.top()) + rect.height();
  };
  // A transition's own extents: its points, not the width/height pair.
  const qint64 l = GetX(), t = GetY(), r = GetRight(), b = GetBottom();
  // All four corners have to lie inside, so an object the rectangle only crosses is not taken.
  const bool inside = in(l, t) && in(r, t) && in(r, b) && in(l, b);
  if (select) SetSelected(inside);
  return inside;
}

// Hands this state again to each attached transition as its end, and clears Moved before the
// picture returns, so that the name is drawn again.
void TfsmElement::EndMove()
{
  Redraw([&] {
    // Copies: binding changes the lists.
    const QList<TfsmLink*> incoming = Incoming, outgoing = Outgoing;
    for (TfsmLink* t : incoming) t->SetTarget(this);
    for (TfsmLink* t : outgoing) t->SetSource(this);
    Moved = false;
  });
}

void TfsmElement::AddIncoming(TfsmLink* t)
{
  if (t && !Incoming.contains(t)) Incoming.append(t);
}

void TfsmElement::RemoveIncoming(TfsmLink* t)
{
  Incoming.removeOne(t);
}

// Restarts the walk that NextIncoming continues until it answers null. A state has one such
// cursor, so two walks over its incoming list cannot be nested, and removing an entry already
// passed makes the walk skip one.
TfsmLink* TfsmElement::FirstIncoming()
{
  m_inCursor = 0;
  return NextIncoming();
}

TfsmLink* TfsmElement::NextIncoming()
{
  return m_inCursor < Incoming.size() ? Incoming[m_inCursor++] : nullptr;
}

void TfsmElement::AddOutgoing(TfsmLink* t)
{
  if (t && !Outgoing.contains(t)) Outgoing.append(t);
}

void TfsmElement::RemoveOutgoing(TfsmLink* t)
{
  Outgoing.removeOne(t);
}

TfsmLink* TfsmElement::FirstOutgoing()
{
  m_outCursor = 0;
  return NextOutgoing();
}

TfsmLink* TfsmElement::NextOutgoing()
{
  return m_outCursor < Outgoing.size() ? Outgoing[m_outCursor++] : nullptr;
}

void TfsmElement::SetActive(bool v)
{
  Redraw([&] { Active = v; });
}

void TfsmElement::PointOnCircle(double x, double y, double& px, double& py, double angle) const
{
  PointOnInnerCircle(GetX(), GetY(), Radius, x, y, angle, px, py);
}

// Pins count from the right, so a character put in front leaves the existing pins in place: "10"
// becomes "010". The answer is 1 even without a label.
int TfsmElement::InsertPatternBit()
{
  if (Cond) Cond->Pattern.prepend(QLatin1Char('0'));
  return 1;
}

int TfsmElement::RemovePatternBit(int index)
{
  // Turns a pin number into a string position: in "100", pin 2 is position 0 and leaves "00",
  // while pin 0 is position 2 and leaves "10".
  if (Cond && index >= 0 && index < Cond->Pattern.size()) Cond->Pattern.remove(Cond->Pattern.size() - 1 - index, 1);
  return 1;
}

void TfsmElement::LoadFromStream(RecordReader& in)
{
  const qint64 start = in.pos();
  in.require(FSMFormat::kStateSize);
  const int fileNumber = in.readI32();
  const int x = in.readI32();
  const int y = in.readI32();
  const QString name = in.readShortString(FSMFormat::kNameCapacity);
  // The record has a fixed size, so the reader goes to its end however long the name was.
  // SaveToStream writes the same fields in the same order and pads to that size.
  in.seek(start + FSMFormat::kStateSize);
  SetX(x);
  SetY(y);
  SetFileNumber(fileNumber);
  SetText(name);
}

void TfsmElement::SaveToStream(RecordWriter& out)
{
  const qint64 start = out.pos();
  out.writeI32(FileNumber);
  out.writeI32(X);
  out.writeI32(Y);
  out.writeName(StoredName::Field::MachineState, Text);
  out.padTo(start + FSMFormat::kStateSize);
}

// Writes a count line, then "%%" lines holding the state's output value and one piece for each
// transition, in the order of Outgoing.
void TfsmElement::WriteTranslatorText(QStringList& lines)
{
  // Transitions count only while they are live and lead to a live state.
  QList<TfsmLink*> outgoing;
  for (TfsmLink* t : Outgoing)
    if (t->IsLive() && t->LiveSource() == this) outgoing.append(t);
  lines.append(QStringLiteral("%~") + QString::number(outgoing.size()) + QLatin1Char(' '));
  // Fills on the left to a multiple of 8; an empty string stays empty. Pattern "1X0" has value
  // "100" and mask "010", which become "00000100" and "11111010": the added places are masked like
  // an "X".
  auto padded = [](const QString& s, QChar fill) {
    const int d = int(s.size() % 8);
    return d ? QString(8 - d, fill) + s : s;
  };
  auto code = [](int c) { return QString::number(c & 0xFF, 2).rightJustified(8, QLatin1Char('0')); };
  const TfsmCond* label = LiveCond();
  QString line =
      QStringLiteral("%%") + padded(label ? label->GetPattern() : QString(), QLatin1Char('0')) + QLatin1Char(';');
  for (TfsmLink* t : outgoing) {
    const TfsmCond* cond = t->LiveCond();
    const QString value = cond ? cond->GetValue() : QString();
    const QString mask = cond ? cond->GetMask() : QString();
    const TfsmElement* target = t->LiveTarget();
    // A transition with no live target is still written, with code 0. Only the low 8 bits of a
    // code are kept, so 5 gives "00000101".
    const QString piece = padded(value, QLatin1Char('0')) + QLatin1Char('-') + padded(mask, QLatin1Char('1')) +
                          QLatin1Char('=') + code(target ? target->Code : 0) + QLatin1Char(';');
    // Breaks before a piece that would bring the line to 120 characters. With 8-bit fields a piece
    // has 27, so after an 11-character start four fit (119) and the fifth opens a new line.
    if (line.size() + piece.size() >= 120) {
      lines.append(line);
      line = QStringLiteral("%%") + piece;
    } else {
      line += piece;
    }
  }
  lines.append(line);
}

// Has to name whatever BuildPicture reads apart from the position; a property drawn but left out
// would let an outdated picture be reused. States with equal keys share one picture.
bool TfsmElement::PictureKey(TPictureKey& key) const
{
  const TInitModule& s = Settings();
  key << "fsm-state" << Radius << Text << Active << Moved << Selected << int(Color) << int(s.FsmBackColor)
      << int(s.StateColor) << int(s.ActiveStateColor);
  return true;
}

// Has to match the bitmap made in BuildPicture. A long name widens it to the right only: with r =
// 30 and a text 80 wide it is 82 by 60, starting at X - 30.
QRect TfsmElement::PictureExtent() const
{
  const int r = Radius, tw = TextWidth(Text);
  return QRect(X - r, Y - r, std::max(tw + 2 < 2 * r ? 2 * r : tw + 2, 1), std::max(2 * r, 1));
}

void TfsmElement::BuildPicture(TPictureBuilder& builder) const
{
  const TInitModule& s = Settings();
  const TColor back = s.FsmBackColor;
  const int r = Radius;
  const int tw = TextWidth(Text), th = TextHeight(Text);
  const int w = tw + 2 < 2 * r ? 2 * r : tw + 2, h = 2 * r;
  TPictureBitmap bitmap = builder.NewBitmap(X - r, Y - r, w, h);
  {
    TPicturePainter p(bitmap);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setFont(PictureFont());
    p.setPen(Qt::black);
    // Combining with the background beforehand cancels out on the canvas: on ground 0xFFFFFF,
    // colour 0x00FF00 is stored as 0xFF00FF, and the exclusive-or gives 0x00FF00 again.
    p.setBrush(QColor(toRgb(back ^ (Active ? s.ActiveStateColor : s.StateColor))));
    p.drawEllipse(0, 0, 2 * r, 2 * r);
    if (Moved) {
      p.setPen(Qt::white);
      p.setBrush(Qt::NoBrush);
      p.drawRect(1, 1, tw - 1, th - 1);
    } else {
      p.setPen(QColor(toRgb(back ^ 0xFFFFFF)));
      p.drawText(QRect(2, r - th / 2 - 2, tw + 2, th), Qt::AlignLeft | Qt::AlignTop, Text);
    }
    if (Active) {
      p.setPen(QColor(toRgb(Color ^ back)));
      p.setBrush(Qt::NoBrush);
      p.drawRect(0, 0, w - 1, h - 1);
    }
  }
  // Runs after the painter's block has closed, since it writes to the image's memory directly.
  PaintSelectionFrame(bitmap);
  builder.AddBitmap(bitmap);
}

// Paints directly instead of by exclusive-or, so Shown and the recorded picture play no part.
void TfsmElement::PaintTo(TCanvas* canvas)
{
  if (!canvas || !canvas->Image) return;
  const int r = Radius;
  const int tw = TextWidth(Text), th = TextHeight(Text);
  // Drawn as the transitions are, so that their ends meet the rim at every
  // zoom; only the circle and the name: what lies around them stays.
  QPainter p(canvas->Image);
  BeginPrint(p, *canvas, QPointF(qreal(X) - r, qreal(Y) - r));
  // Replaces the empty brush that BeginPrint set: the white disc covers whatever was printed
  // beneath the state.
  p.setBrush(Qt::white);
  // The whole rim inside the screen picture's 2r square, not one unit past
  // its right and bottom edges.
  p.drawEllipse(0, 0, 2 * r - 1, 2 * r - 1);
  p.drawText(QRect(2, r - th / 2 - 2, tw + 2, th), Qt::AlignLeft | Qt::AlignTop, Text);
}

}  // namespace FSMEntitys
