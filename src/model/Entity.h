#pragma once

#include "model/Canvas.h"
#include "model/EntityOwner.h"
#include "model/PropertyDialogs.h"
#include "platform/WinColor.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <cstring>
#include <memory>

class QFont;
class QPolygon;
class RecordReader;
class RecordWriter;
class TInitModule;

// The drawn model of a scheme: everything that is painted, hit, moved and
// stored. The scheme document owns the entities; elements own their pins.
namespace Entitys {

class TChain;
class TPictureShape;

// The appearance of an entity apart from its position: two entities with
// equal keys have the same picture, so pictures are built once per key.
class TPictureKey
{
public:
  TPictureKey& operator<<(int v) { return Append(&v, sizeof v); }
  TPictureKey& operator<<(qint64 v) { return Append(&v, sizeof v); }
  TPictureKey& operator<<(bool v) { return *this << int(v); }
  TPictureKey& operator<<(const QString& s);
  TPictureKey& operator<<(const char* tag);
  // The key as built; valid while the key lives and is not appended to.
  QByteArrayView Bytes() const { return QByteArrayView(m_bytes.constData(), m_bytes.size()); }
  bool Equals(const QByteArray& other) const
  {
    return other.size() == m_bytes.size() &&
           std::memcmp(other.constData(), m_bytes.constData(), size_t(m_bytes.size())) == 0;
  }

private:
  TPictureKey& Append(const void* data, qsizetype size)
  {
    m_bytes.append(static_cast<const char*>(data), size);
    return *this;
  }
  // Built for every show: kept on the stack for the common sizes.
  QVarLengthArray<char, 480> m_bytes;
};

// A bitmap of a picture, one pixel per scheme unit, standing for the scheme
// rectangle Whole. It is painted in its own coordinates ((0, 0) at Whole's
// top-left, through TPicturePainter), but only the part Kept has pixels:
// all of it, unless Whole is larger than what its builder keeps.
struct TPictureBitmap {
  QRect Whole;   // scheme units
  QRect Kept;    // bitmap coordinates, within (0, 0, Whole's size)
  QImage Image;  // the pixels of Kept, Format_RGB32, black ground

  int width() const { return Whole.width(); }
  int height() const { return Whole.height(); }
};

// Collects the bitmaps of an entity's screen picture: each is painted on a
// black ground and stretched onto the canvas at its scheme rectangle.
class TPictureBuilder
{
public:
  // clip: the scheme rectangle worth pixels, null for everything. A bitmap
  // larger than the clip on either side keeps only its part inside it: a
  // damaged or huge entity never costs more than what can be seen of it.
  explicit TPictureBuilder(QPoint anchor, QRect clip = QRect()) : m_anchor(anchor), m_clip(clip) {}
  // A black bitmap for the scheme rectangle (left, top, width, height).
  TPictureBitmap NewBitmap(int left, int top, int width, int height);
  void AddBitmap(const TPictureBitmap& bitmap);
  std::vector<TPicturePart>& Parts() { return m_parts; }
  // Some bitmap kept only a part: the picture holds for this clip alone.
  bool Clipped() const { return m_clipped; }

private:
  QPoint m_anchor;
  QRect m_clip;
  bool m_clipped = false;
  std::vector<TPicturePart> m_parts;
};

// The scheme rectangle whose pictures can land on a buffer at a zoom,
// widened by margin for the truncations of the stretch, and never smaller
// than 2,048 units a side: pictures of the size elements have are built
// whole and shared, only larger ones are cut to what is seen.
QRect PictureClip(const QRect& buffer, int zoom, int margin);

// The scheme rectangle lands on no pixel of the buffer rectangle visible at
// the zoom.
bool OffBuffer(const QRect& visible, int zoom, qint64 left, qint64 top, qint64 width, qint64 height);

// An entity's last picture, kept while its key holds.
struct TPictureCache {
  std::shared_ptr<const TPictureShape> Shape;
  QByteArray Key;
  QRect Clip;  // the clip, relative to the anchor, that Shape was cut to; null when whole

  // Shape is the picture of key for a view with this clip.
  bool Holds(const TPictureKey& key, const QRect& clip, QPoint anchor) const
  {
    return Shape && !CutElsewhere(clip, anchor) && key.Equals(Key);
  }
  // Only a picture cut to what was seen then depends on where the view is.
  bool CutElsewhere(const QRect& clip, QPoint anchor) const
  {
    return !Clip.isNull() && Clip != clip.translated(-anchor);
  }
  // Takes the shared picture of key, when there is one and it may be shared.
  bool TakeShared(const TPictureKey& key, bool shared);
  // Takes what builder built (at anchor, for clip) as the picture of key;
  // shared when it may be and was not cut.
  void TakeBuilt(const TPictureKey& key, bool shared, TPictureBuilder& builder, const QRect& clip, QPoint anchor);
  void Clear();
};

// Combines into the canvas the parts of shape, anchored at anchor, that land
// on its buffer at the zoom; painted holds the pieces drawn (and the canvas).
void XorShape(TCanvas& canvas, const TPictureShape& shape, QPoint anchor, int zoom, TPaintedPicture& painted);

// Tells the pictures that the colours of the settings changed: each is
// looked at again on its next paint (the scheme's full redraw notices it).
void PictureSettingsChanged();

// The settings module, or its defaults while none is installed.
const ::TInitModule& Settings();

// The font of every picture and its metrics.
const QFont& PictureFont();
int TextHeight(const QString& text);
int TextWidth(const QString& text);

// Colour of the system's button face, the default pen of elements.
constexpr TColor clBtnFace = 0xF0F0F0;

// The root of everything drawn in a scheme. Painting is by exclusive-or:
// showing and hiding are the same paint, guarded by Shown.
class TEntity
{
  Q_DISABLE_COPY(TEntity)

public:
  explicit TEntity(TEntityOwner* owner);
  virtual ~TEntity();

  int SavedX = 0, SavedY = 0;      // position before a drag
  QString AuxText;                 // auxiliary variables of the element-list writers
  TEntityOwner* Owner;             // not owned; null for none
  int Id = -1;                     // given by the document; key of undo records
  bool Selected = false;
  bool Shown = false;              // the picture is combined into the canvas
  bool Deleted = false;            // kept by the document for undo
  bool Mirrored = false;
  bool Moving = false;             // a drag is under way: simplified pictures
  int X = 0, Y = 0;                // scheme units
  QString Name;
  QString Type;                    // translator keyword
  TColor Color = 0;
  bool InSelection = false;

  // Combines the current picture into the owner's canvas (exclusive-or).
  virtual void Paint();
  virtual void MoveBy(int dx, int dy);
  // Opens the property dialog; true when the user applied changes.
  virtual bool Edit();
  virtual void LoadFromStream(RecordReader& in);
  virtual void SaveToStream(RecordWriter& out);
  virtual bool HitTest(int x, int y, bool select);
  virtual bool InRect(const QRect& r, bool select);
  virtual void Show();
  virtual void Hide();
  virtual void SavePosition();
  virtual void EndMove();
  virtual void WriteTranslatorText(QStringList& lines);
  // Black on white, unscaled, in the canvas's copy mode (printing).
  virtual void PaintTo(TCanvas* canvas);
  virtual void Place(int x1, int y1, int x2, int y2);
  virtual void MoveTo(int x, int y);
  virtual void SetX(int v);
  virtual void SetY(int v);
  virtual int GetX() const { return X; }
  virtual int GetY() const { return Y; }
  virtual void SetMirrored(bool v);

  // Kinds that the document tells apart without knowing their classes.
  virtual bool IsDriverPin() const { return false; }  // driver pins and connectors
  virtual bool IsConnector() const { return false; }
  // The kind of a "deleted" undo record: 1 link, 3 driver pin, 4 connector,
  // 5 timer, 6 pin, 0 any other.
  virtual int UndoKind() const { return 0; }

  void SetSelected(bool v);
  void SetShown(bool v);
  void SetName(const QString& v);
  void SetType(const QString& v) { Type = v; }
  void SetId(int v) { Id = v; }
  void SetDeleted(bool v) { Deleted = v; }
  void SetColor(TColor v) { Color = v; }
  void SetInSelection(bool v) { InSelection = v; }

  int GetZoom() const;
  TCanvas* GetCanvas() const;
  TUndoRecorder* GetUndoList() const;
  TEntityDocument* GetDocument() const;

  // Frames the bitmap from (0, top) to its far corner with a diagonal-cross
  // pattern when selected and not moving (a screen picture or a printed one).
  void PaintSelection(TPictureBitmap& bitmap, int top) const;
  void PaintSelection(QImage& bitmap, int top) const;

  // Drops the cached picture: the next paint builds it afresh.
  void InvalidatePicture();
  // False when the entity changed since its picture went onto the canvas
  // without being hidden first (the canvas then shows a stale picture).
  bool PaintedPictureIsCurrent() const;

protected:
  // Opens one of the property dialogs: load, modal, and on OK hide, apply,
  // show; false when no dialogs are installed or the user cancelled.
  bool EditWith(TPropertyDialog dialog);
  // The appearance apart from the position, and the picture itself; the
  // anchor is (GetX(), GetY()).
  virtual void PictureKey(TPictureKey& key) const;
  virtual void BuildPicture(TPictureBuilder& builder) const;
  // Hide if shown, change, show again.
  template <class F> void Redraw(F&& change)
  {
    const bool was = Shown;
    if (was)
      Hide();
    change();
    if (was)
      Show();
  }
  // Point in [X-4, X+4) x [Y-4, Y+4).
  bool NearPoint(int x, int y) const;

private:
  friend class TInOut;
  friend class TElement;
  void XorCurrent(TCanvas& canvas);
  void XorPainted(TCanvas& canvas);

  mutable TPictureCache m_picture;  // the last built picture
  mutable quint64 m_checkedGeneration = 0;  // the key was checked since the last hide
  TPaintedPicture m_painted;  // what Show combined into the canvas
  // Appearance, anchor and zoom of m_painted. The appearance is m_picture.Key
  // unless the picture was dropped while painted: m_paintedKey holds it then.
  QByteArray m_paintedKey;
  QPoint m_paintedAt;
  int m_paintedZoom = 0;

public:
  // Bookkeeping of the scheme document (not part of the entity's state).
  const quint64 Serial;          // unique for the program's run, never reused
  int DocSlot = -1;              // index in the document's entity list (pins: in its pin list)
  bool DocInSelection = false;   // on the document's selection list
  int Busy = 0;                  // an operation of its own is running: the document must not free it
  bool DocIndexed = false;       // in the document's lookup by position
  QRect DocCells;                // where the document's lookup holds it (grid cells)
};

class TElement;
class TInOut;

// A junction: the point where two or more pins meet. Drawn as a dot, and
// hit, only where more than two meet. The document owns it; it owns neither
// its pins nor their parents.
class TEPoint : public TEntity
{
public:
  explicit TEPoint(TEntityOwner* owner);
  ~TEPoint() override;

  QList<TInOut*> Pins;   // not owned; each at most once
  int PinCursor = 0;

  void AttachPin(TInOut* pin);
  bool DetachPin(TInOut* pin);
  int GetPinCount() const { return int(Pins.size()); }
  TInOut* FirstPin();
  TInOut* NextPin();
  bool CanFollowPin() const;

  void PaintTo(TCanvas* canvas) override;
  bool HitTest(int x, int y, bool select) override;
  bool InRect(const QRect& r, bool select) override;
  void MoveBy(int dx, int dy) override;
  void SetX(int v) override;
  void SetY(int v) override;
  void MoveTo(int x, int y) override;
  void EndMove() override;
  void LoadFromStream(RecordReader& in) override;
  void SaveToStream(RecordWriter& out) override;

protected:
  void PictureKey(TPictureKey& key) const override;
  void BuildPicture(TPictureBuilder& builder) const override;

private:
  // Moves along one axis and carries or stretches the pins.
  void MoveAxis(bool horizontal, int v);
};

// One pin: a point on an element, a driver pin or an end of a link. Two pins
// are connected when they sit on the same junction. Its position changes
// only through its operations (SetX, SetY, MoveTo, Place, loading) and its
// carrier's, which keep the document's lookups by position.
class TInOut : public TEntity
{
public:
  explicit TInOut(TEntityOwner* owner);
  ~TInOut() override;

  TElement* Parent = nullptr;   // the carrier; it owns the pin
  TEPoint* Junction = nullptr;  // not owned
  bool Inverse = false;
  quint8 Direction = 2;         // 0 input, 1 output, 2 none
  QString Signal;               // net variable given before translation

  void SetJunction(TEPoint* junction);
  // Tells the document that the position changed.
  void NotifyMoved();
  void SetDX(int v);
  void SetDY(int v);
  void SetInverse(bool v);
  // Appends every element pin of this pin's net: over the junction and
  // across links, each pin once, ending on rings of links.
  void CollectConnectedPins(QList<TInOut*>& list);

  void PaintTo(TCanvas* canvas) override;
  void MoveBy(int dx, int dy) override;
  void LoadFromStream(RecordReader& in) override;
  void SaveToStream(RecordWriter& out) override;
  void EndMove() override;
  void WriteTranslatorText(QStringList& lines) override;
  void Place(int x1, int y1, int x2, int y2) override;
  void MoveTo(int x, int y) override;
  void SetX(int v) override;
  void SetY(int v) override;
  int UndoKind() const override { return 6; }

  // The unconnected marker, part of the parent's picture.
  void AddMarker(TPictureBuilder& builder) const;
  void MarkerKey(TPictureKey& key, QPoint parentAnchor) const;
  // The rubber line joins the pin to its junction on the canvas while they
  // stand apart: the line the pin drew last is erased before another is
  // drawn, and when the pin reaches its junction or leaves it.
  void UpdateRubber();

protected:
  void PictureKey(TPictureKey& key) const override;
  void BuildPicture(TPictureBuilder& builder) const override;

private:
  void MoveAxis(bool horizontal, int v);

  struct Rubber {
    TCanvas* Canvas = nullptr;  // null when no line is drawn
    quint64 Generation = 0;
    QPoint From, To;            // zoomed: junction, pin
  } m_rubber;
};

// A box with pins on its left and right sides; the base of every element
// kind, of driver pins and of links. Owns its pins.
class TElement : public TEntity
{
public:
  explicit TElement(TEntityOwner* owner);
  ~TElement() override;

  QList<TInOut*> Pins;      // owns
  int Number = 0;           // processing order; 0 = not numbered
  int Width = 70;
  int Height = 20;
  TColor LabelColor;
  int PinCursorA = 0;
  int PinCursorB = 0;
  int InPitch = 1, OutPitch = 1;
  bool Numbered = true;
  int PinPitch = 1;         // pins are 10 * PinPitch apart

  // TEntity
  void MoveBy(int dx, int dy) override;
  bool Edit() override;
  void LoadFromStream(RecordReader& in) override;
  void SaveToStream(RecordWriter& out) override;
  bool HitTest(int x, int y, bool select) override;
  bool InRect(const QRect& r, bool select) override;
  void SavePosition() override;
  void EndMove() override;
  void WriteTranslatorText(QStringList& lines) override;
  void PaintTo(TCanvas* canvas) override;
  void Place(int x1, int y1, int x2, int y2) override;
  void SetX(int v) override;
  void SetY(int v) override;

  // TElement
  virtual TInOut* AddPin();
  virtual TInOut* AddPin(int dx, int dy, const QString& name, quint8 direction, bool inverse);
  virtual TInOut* FirstPin();
  virtual TInOut* NextPin();
  virtual void PaintPins(TPictureBitmap& bitmap, bool shortNames) const;
  virtual void DeletePin(int index);
  virtual TInOut* PinAt(int x, int y);
  virtual void SetPinPitch(int pitch);
  virtual void SetRight(int v);
  virtual void SetBottom(int v);
  virtual int GetRight() const { return GetX() + GetWidth(); }
  virtual int GetBottom() const { return GetY() + GetHeight(); }
  virtual int GetWidth() const { return Width; }
  virtual int GetHeight() const { return Height; }

  void SetWidth(int v);
  void SetHeight(int v);
  TInOut* GetFirstPin();
  TInOut* GetNextPin();
  int GetInCount() const;
  int GetOutCount() const;
  TInOut* GetInput(int n) const;
  TInOut* GetOutput(int n) const;
  void SetInCount(int n);
  void SetOutCount(int n);
  void SetNumber(int n);
  int GetLength() const;
  void DetachPins();
  int FindConnectedDriver(const QString& signal);
  // Reads one element from a file whose first byte is a kind byte; false
  // (with the reason) when it cannot be read.
  [[nodiscard]] bool LoadFromFile(const QString& path, QString* error = nullptr);

  // Bookkeeping for removal from the middle of the pin list during walks.
  int PinCount() const { return int(Pins.size()); }

protected:
  void PictureKey(TPictureKey& key) const override;
  void BuildPicture(TPictureBuilder& builder) const override;
  void RebuildSide(quint8 direction, int n);
  void UpdateHeight();
  // Frees a pin taken off the list (it leaves its junction and the document).
  void FreePin(TInOut* pin);
  // Reads the 232-byte element record and applies it (no pin records).
  struct ElementRecord {
    int Id = 0, Top = 0, Left = 0, Width = 0, Height = 0, InCount = 0, OutCount = 0;
    bool Mirrored = false;
    QString Name, Type;
    int Number = 0, Pitch = 1;
  };
  static ElementRecord ReadElementRecord(RecordReader& in);
  void WriteElementRecord(RecordWriter& out) const;
};

// A straight wire between its start pin and end pin.
class TLink : public TElement
{
public:
  explicit TLink(TEntityOwner* owner);
  ~TLink() override;

  TInOut* GrabbedPin = nullptr;  // end pin under the last hit point
  QString ChainName;
  TChain* Chain = nullptr;       // not owned
  int NumBits = 0;

  TInOut* GetStartPin() const { return Pins.size() > 0 ? Pins[0] : nullptr; }
  TInOut* GetEndPin() const { return Pins.size() > 1 ? Pins[1] : nullptr; }
  int GetNumBits() const { return NumBits; }
  bool ContainsPoint(int x, int y);
  // The hit polygon: a band 4 units on each side, 4 beyond each end; empty
  // for a link whose ends coincide.
  QPolygon MakeHitRegion() const;

  int GetX() const override;
  int GetY() const override;
  void SetX(int v) override;
  void SetY(int v) override;
  int GetRight() const override;
  int GetBottom() const override;
  void SetRight(int v) override;
  void SetBottom(int v) override;
  int GetWidth() const override;
  int GetHeight() const override;
  void Place(int x1, int y1, int x2, int y2) override;
  void MoveBy(int dx, int dy) override;
  bool HitTest(int x, int y, bool select) override;
  bool InRect(const QRect& r, bool select) override;
  void PaintTo(TCanvas* canvas) override;
  void SavePosition() override;
  void EndMove() override;
  bool Edit() override;
  void LoadFromStream(RecordReader& in) override;
  void SaveToStream(RecordWriter& out) override;
  void WriteTranslatorText(QStringList& lines) override;
  int UndoKind() const override { return 1; }

protected:
  void PictureKey(TPictureKey& key) const override;
  void BuildPicture(TPictureBuilder& builder) const override;

private:
  void MoveWhole(int dx, int dy);
};

// A named net of links: the links joined end to end through junctions. The
// document owns chains; a chain owns none of its links.
class TChain
{
  Q_DISABLE_COPY(TChain)

public:
  TChain(TEntityDocument* owner, TLink* first, int number, const QString& prefix);
  explicit TChain(TEntityDocument* owner);
  TChain(TEntityDocument* owner, const QString& name);
  TChain(TEntityDocument* owner, TLink* link);
  ~TChain();

  TEntityDocument* Owner;    // not owned
  int LinkCounter = 0;       // number in the next link name
  int Cursor = 0;
  QList<TLink*> Links;       // not owned
  QString Name;
  int Number = 0;            // 0 for a named chain

  void AddLink(TLink* link);
  void RemoveLink(TLink* link);
  void SetName(const QString& name);
  bool Contains(TLink* link) const { return m_members.contains(link); }
  int CollectLinks(TLink* stop);
  void SetColor(TColor color);
  void ListElements(QStringList& elements, QStringList& drivers) const;
  bool CollectConnectorNames(QStringList& names, bool add) const;
  // Takes the link off the member list only: no counter, no link fields.
  void DropLink(TLink* link);
  void ResetCursor() { Cursor = 0; }
  TLink* CurrentLink() const;
  void Renumber();
  void LoadFromStream(RecordReader& in);
  void SaveToStream(RecordWriter& out) const;

  static QString ChainName(const QString& prefix, int number);
  static QString LinkName(int counter);

private:
  void Append(TLink* link);
  QSet<TLink*> m_members;    // the same links as Links, for lookups
};

}  // namespace Entitys
