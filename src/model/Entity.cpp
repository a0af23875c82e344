#include "model/Entity.h"

#include "model/PictureStore.h"
#include "settings/InitApp.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <typeinfo>

namespace Entitys {

namespace {
TPropertyDialogs* g_dialogs = nullptr;
}  // namespace

TPropertyDialogs* SetPropertyDialogs(TPropertyDialogs* dialogs)
{
  TPropertyDialogs* previous = g_dialogs;
  g_dialogs = dialogs;
  return previous;
}

TPropertyDialogs* PropertyDialogs()
{
  return g_dialogs;
}

const TInitModule& Settings()
{
  if (InitModule)
    return *InitModule;
  static TInitModule defaults(nullptr, QString());
  return defaults;
}

const QFont& PictureFont()
{
  // The geometry of the pictures was made for a canvas font of about eight
  // points, narrow enough that a kind's keyword fits between the names of
  // its first pins (the box is 70 units wide): Liberation Sans (the metrics
  // of Arial) at nine pixels keeps them apart and its digits legible without
  // smoothing, and it scales with the zoom as the picture does.
  static const QFont font = [] {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(9);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
  }();
  return font;
}

namespace {
const QFontMetrics& Metrics()
{
  static const QFontMetrics metrics(PictureFont());
  return metrics;
}
}  // namespace

int TextHeight(const QString&)
{
  return Metrics().height();
}

int TextWidth(const QString& text)
{
  static QHash<QString, int> widths;  // titles and pin names repeat a lot
  auto it = widths.constFind(text);
  if (it != widths.constEnd())
    return *it;
  if (widths.size() > 100000)
    widths.clear();
  const int w = Metrics().horizontalAdvance(text);
  widths.insert(text, w);
  return w;
}

TPictureKey& TPictureKey::operator<<(const QString& s)
{
  *this << int(s.size());
  return Append(s.constData(), s.size() * qsizetype(sizeof(QChar)));
}

TPictureKey& TPictureKey::operator<<(const char* tag)
{
  return Append(tag, qsizetype(std::strlen(tag)) + 1);  // with its terminator
}

TPictureBitmap TPictureBuilder::NewBitmap(int left, int top, int width, int height)
{
  TPictureBitmap bitmap;
  bitmap.Whole = QRect(left, top, std::max(width, 1), std::max(height, 1));
  bitmap.Kept = QRect(QPoint(0, 0), bitmap.Whole.size());
  if (!m_clip.isNull() && (bitmap.Whole.width() > m_clip.width() || bitmap.Whole.height() > m_clip.height())) {
    m_clipped = true;
    const QRect seen = bitmap.Whole & m_clip;
    // Nothing of it seen: one pixel, so that painting stays valid.
    bitmap.Kept = seen.isEmpty() ? QRect(0, 0, 1, 1) : seen.translated(-bitmap.Whole.topLeft());
  }
  bitmap.Image = QImage(bitmap.Kept.size(), QImage::Format_RGB32);
  bitmap.Image.fill(0xFF000000u);
  return bitmap;
}

void TPictureBuilder::AddBitmap(const TPictureBitmap& bitmap)
{
  TPicturePart part;
  part.Offset = bitmap.Whole.topLeft() + bitmap.Kept.topLeft() - m_anchor;
  part.Size = bitmap.Kept.size();
  part.Source = std::make_shared<const TSparseImage>(TSparseImage::FromImage(bitmap.Image));
  part.Empty = part.Source->IsEmpty();
  m_parts.push_back(std::move(part));
}

namespace {
quint64 g_serial = 0;
}  // namespace

TEntity::TEntity(TEntityOwner* owner) : Owner(owner), Serial(++g_serial) {}

TEntity::~TEntity() = default;

int TEntity::GetZoom() const
{
  return Owner ? Owner->GetZoom() : 100;
}

TCanvas* TEntity::GetCanvas() const
{
  return Owner ? Owner->GetCanvas() : nullptr;
}

TUndoRecorder* TEntity::GetUndoList() const
{
  return Owner ? Owner->GetUndoList() : nullptr;
}

TEntityDocument* TEntity::GetDocument() const
{
  return Owner ? Owner->GetDocument() : nullptr;
}

void TEntity::PictureKey(TPictureKey& key) const
{
  const TInitModule& s = Settings();
  key << typeid(*this).name() << Selected << Moving << Mirrored << int(Color) << Name << Type
      << int(s.ElementNameColor) << int(s.FreePinColor) << int(s.CrossColor);
}

void TEntity::BuildPicture(TPictureBuilder&) const {}

void TEntity::InvalidatePicture()
{
  // The key of what is on the canvas is kept for PaintedPictureIsCurrent.
  if (m_painted.Canvas && m_paintedKey.isNull())
    m_paintedKey = m_picture.Key;
  m_picture.Clear();
  m_checkedGeneration = 0;
}

namespace {
// Grows when the settings that pictures use change, so that every cached
// picture is looked at again.
quint64 g_pictureGeneration = 1;
}  // namespace

void PictureSettingsChanged()
{
  ++g_pictureGeneration;
}

QRect PictureClip(const QRect& buffer, int zoom, int margin)
{
  constexpr qint64 kMinClipSide = 2048;
  auto toScheme = [zoom](qint64 pixel) { return pixel * 100 / std::max(zoom, 1); };
  qint64 left = toScheme(buffer.left()) - margin, right = toScheme(qint64(buffer.left()) + buffer.width()) + margin;
  qint64 top = toScheme(buffer.top()) - margin, bottom = toScheme(qint64(buffer.top()) + buffer.height()) + margin;
  if (right - left < kMinClipSide) {
    left = (left + right - kMinClipSide) / 2;
    right = left + kMinClipSide;
  }
  if (bottom - top < kMinClipSide) {
    top = (top + bottom - kMinClipSide) / 2;
    bottom = top + kMinClipSide;
  }
  auto bound = [](qint64 v) { return int(std::clamp<qint64>(v, INT_MIN / 4, INT_MAX / 4)); };
  return QRect(QPoint(bound(left), bound(top)), QPoint(bound(right), bound(bottom)));
}

bool OffBuffer(const QRect& visible, int zoom, qint64 left, qint64 top, qint64 width, qint64 height)
{
  const int x0 = ScaleCoord(left, zoom), y0 = ScaleCoord(top, zoom);
  const int x1 = ScaleCoord(left + width, zoom), y1 = ScaleCoord(top + height, zoom);
  return x1 <= x0 || y1 <= y0 || x1 <= visible.left() || y1 <= visible.top() || x0 > visible.right() ||
         y0 > visible.bottom();
}

bool TPictureCache::TakeShared(const TPictureKey& key, bool shared)
{
  Key = key.Bytes().toByteArray();
  Clip = QRect();
  Shape = shared ? PictureStore::Find(Key) : nullptr;
  return Shape != nullptr;
}

void TPictureCache::TakeBuilt(const TPictureKey& key, bool shared, TPictureBuilder& builder, const QRect& clip,
                              QPoint anchor)
{
  Key = key.Bytes().toByteArray();
  if (builder.Clipped()) {
    // Good for this view only: kept by the entity, not shared.
    Shape = PictureStore::Make(std::move(builder.Parts()));
    Clip = clip.translated(-anchor);
  } else {
    Shape = shared ? PictureStore::Insert(Key, std::move(builder.Parts()))
                   : PictureStore::Make(std::move(builder.Parts()));
    Clip = QRect();
  }
}

void TPictureCache::Clear()
{
  Shape.reset();
  Key.clear();
  Clip = QRect();
}

void XorShape(TCanvas& canvas, const TPictureShape& shape, QPoint anchor, int zoom, TPaintedPicture& painted)
{
  painted.Canvas = &canvas;
  painted.Generation = canvas.Generation;
  painted.Pieces.clear();
  const QRect visible(canvas.Origin, canvas.Image ? canvas.Image->size() : QSize());
  // A picture wholly off the buffer, or one without pixels, draws nothing.
  const QRect& bounds = shape.Bounds;
  if (bounds.isEmpty() || OffBuffer(visible, zoom, qint64(anchor.x()) + bounds.x(), qint64(anchor.y()) + bounds.y(),
                                    bounds.width(), bounds.height()))
    return;
  for (size_t i = 0; i < shape.Parts.size(); ++i) {
    const TPicturePart& part = shape.Parts[i];
    if (part.Empty)
      continue;
    const qint64 left = qint64(anchor.x()) + part.Offset.x(), top = qint64(anchor.y()) + part.Offset.y();
    if (OffBuffer(visible, zoom, left, top, part.Size.width(), part.Size.height()))
      continue;  // nothing of it lands on the buffer
    const int x0 = ScaleCoord(left, zoom), y0 = ScaleCoord(top, zoom);
    const int x1 = ScaleCoord(left + part.Size.width(), zoom), y1 = ScaleCoord(top + part.Size.height(), zoom);
    auto image = shape.Zoomed(i, x1 - x0, y1 - y0);
    canvas.DrawSparse(*image, x0, y0);
    painted.Pieces.push_back({QPoint(x0, y0), std::move(image)});
  }
}

void TEntity::XorCurrent(TCanvas& canvas)
{
  const QPoint anchor(GetX(), GetY());
  const int zoom = GetZoom();
  const QSize buffer = canvas.Image ? canvas.Image->size() : QSize();
  const QRect clip = PictureClip(QRect(canvas.Origin, buffer), zoom, 16);
  // Every change of a picture happens while it is hidden, so a picture
  // checked since the entity was last hidden is still current: a full
  // redraw does not build keys again.
  if (!m_picture.Shape || m_checkedGeneration != g_pictureGeneration || m_picture.CutElsewhere(clip, anchor)) {
    TPictureKey key;
    PictureKey(key);
    if (!m_picture.Holds(key, clip, anchor) && !m_picture.TakeShared(key, true)) {
      TPictureBuilder builder(anchor, clip);
      BuildPicture(builder);
      m_picture.TakeBuilt(key, true, builder, clip, anchor);
    }
    m_checkedGeneration = g_pictureGeneration;
  }
  if (!m_paintedKey.isNull())
    m_paintedKey = QByteArray();  // the painted key is m_picture.Key again
  m_paintedAt = anchor;
  m_paintedZoom = zoom;
  XorShape(canvas, *m_picture.Shape, anchor, zoom, m_painted);
}

bool TEntity::PaintedPictureIsCurrent() const
{
  if (!m_painted.Canvas)
    return true;
  TPictureKey key;
  PictureKey(key);
  const QByteArray& painted = m_paintedKey.isNull() ? m_picture.Key : m_paintedKey;
  return key.Equals(painted) && m_paintedAt == QPoint(GetX(), GetY()) && m_paintedZoom == GetZoom();
}

void TEntity::XorPainted(TCanvas& canvas)
{
  if (m_painted.Canvas == &canvas) {
    // After a new ground the picture is no longer on the canvas.
    if (m_painted.Generation == canvas.Generation)
      for (const auto& piece : m_painted.Pieces)
        canvas.DrawSparse(*piece.Image, piece.At.x(), piece.At.y());
  } else {
    XorCurrent(canvas);
  }
  m_painted = TPaintedPicture();
  m_paintedKey.clear();
  m_checkedGeneration = 0;  // whatever changes now is looked at on the next show
}

void TEntity::Paint()
{
  if (TCanvas* canvas = GetCanvas())
    XorCurrent(*canvas);
}

void TEntity::Show()
{
  if (Shown)
    return;
  if (TCanvas* canvas = GetCanvas()) {
    canvas->Mode = TCanvas::CopyMode::SrcInvert;
    Paint();
  }
  Shown = true;
}

void TEntity::Hide()
{
  if (!Shown)
    return;
  if (TCanvas* canvas = GetCanvas()) {
    canvas->Mode = TCanvas::CopyMode::SrcInvert;
    XorPainted(*canvas);
  }
  Shown = false;
}

void TEntity::MoveBy(int dx, int dy)
{
  // The flag is set before the picture comes back, so the simplified picture
  // is the one on the canvas.
  Redraw([&] {
    X += dx;
    Y += dy;
    Moving = true;
  });
}

bool TEntity::Edit()
{
  return false;
}

bool TEntity::EditWith(TPropertyDialog dialog)
{
  TPropertyDialogs* dialogs = PropertyDialogs();
  if (!dialogs || !dialogs->Execute(*this, dialog))
    return false;
  Redraw([&] { dialogs->Apply(*this, dialog); });
  return true;
}

void TEntity::LoadFromStream(RecordReader&) {}

void TEntity::SaveToStream(RecordWriter&) {}

bool TEntity::NearPoint(int x, int y) const
{
  const qint64 px = GetX(), py = GetY();
  return x >= px - 4 && x < px + 4 && y >= py - 4 && y < py + 4;
}

bool TEntity::HitTest(int x, int y, bool select)
{
  if (Deleted)
    return false;
  const bool hit = NearPoint(x, y);
  if (select)
    SetSelected(hit);
  return hit;
}

bool TEntity::InRect(const QRect& r, bool select)
{
  if (Deleted)
    return false;
  const int px = GetX(), py = GetY();
  // Left and top inclusive, right and bottom exclusive.
  const bool inside = px >= r.left() && px < r.left() + r.width() && py >= r.top() && py < r.top() + r.height();
  if (select)
    SetSelected(inside);
  return inside;
}

void TEntity::SavePosition()
{
  SavedX = GetX();
  SavedY = GetY();
  Moving = false;
  if (TUndoRecorder* undo = GetUndoList())
    undo->Push(2, this);
}

void TEntity::EndMove()
{
  Redraw([&] { Moving = false; });
}

void TEntity::WriteTranslatorText(QStringList&) {}

void TEntity::PaintTo(TCanvas*) {}

void TEntity::Place(int x1, int y1, int, int)
{
  X = x1;
  Y = y1;
}

void TEntity::MoveTo(int, int) {}

void TEntity::SetX(int v)
{
  Redraw([&] { X = v; });
}

void TEntity::SetY(int v)
{
  Redraw([&] { Y = v; });
}

void TEntity::SetMirrored(bool v)
{
  if (Mirrored == v)
    return;
  Redraw([&] { Mirrored = v; });
}

void TEntity::SetSelected(bool v)
{
  if (Selected == v)
    return;
  Redraw([&] { Selected = v; });
}

void TEntity::SetShown(bool v)
{
  if (v == Shown)
    return;
  if (v)
    Show();
  else
    Hide();
}

void TEntity::SetName(const QString& v)
{
  Redraw([&] { Name = v; });
}

namespace {
// A selection frame one pixel wide, drawn with the diagonal-cross pattern in
// white, from (0, top) to the far corner of a bitmap of the size; set puts
// one pixel in the bitmap's coordinates.
template <class Set> void FrameSelection(QSize size, int top, Set set)
{
  const int right = size.width() - 1, bottom = size.height() - 1;
  if (right < 1 || bottom <= top)
    return;
  auto pattern = [](int x, int y) { return ((x + y) & 7) == 0 || ((x - y) & 7) == 0; };
  auto frame = [&](int x, int y) {
    if (pattern(x, y))
      set(x, y);
  };
  for (int x = 0; x < right; ++x) {
    frame(x, top);
    frame(x, bottom - 1);
  }
  for (int y = top; y < bottom; ++y) {
    frame(0, y);
    frame(right - 1, y);
  }
}

constexpr QRgb kSelectionWhite = 0xFFFFFFFFu;
}  // namespace

void TEntity::PaintSelection(TPictureBitmap& bitmap, int top) const
{
  if (!Selected || Moving)
    return;
  FrameSelection(bitmap.Whole.size(), top, [&](int x, int y) {
    if (bitmap.Kept.contains(x, y))
      reinterpret_cast<QRgb*>(bitmap.Image.scanLine(y - bitmap.Kept.top()))[x - bitmap.Kept.left()] = kSelectionWhite;
  });
}

void TEntity::PaintSelection(QImage& bitmap, int top) const
{
  if (!Selected || Moving)
    return;
  FrameSelection(bitmap.size(), top, [&](int x, int y) {
    if (bitmap.rect().contains(x, y))
      reinterpret_cast<QRgb*>(bitmap.scanLine(y))[x] = kSelectionWhite;
  });
}

}  // namespace Entitys
