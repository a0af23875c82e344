#pragma once

#include "model/Canvas.h"
#include "model/Entity.h"
#include "platform/WinColor.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>

class QPainter;
class RecordReader;
class RecordWriter;
class TFSMScheme;

// The drawn model of a state machine: states, transitions, the reset
// transition and the labels that carry conditions and output values. The
// state-machine document owns every object; objects refer to each other
// without owning.
namespace FSMEntitys {

class TfsmElement;
class TfsmLink;
class TfsmCond;

// The kind byte of an object's record in a state-machine file.
enum TfsmKind : quint8 {
  fsmTransition = 0,
  fsmState = 1,
  fsmLabel = 2,
  fsmResetTransition = 3,
};

// The owner of an object: the editor window, the window-less document
// itself, or a bare canvas (printing). It gives the canvas (none for a
// window-less document), the zoom in percent and the document.
class TfsmOwner
{
public:
  virtual ~TfsmOwner() = default;
  virtual Entitys::TCanvas* GetCanvas() const = 0;
  virtual int GetZoom() const = 0;
  // The document of a window, the document itself; none for a canvas.
  virtual TFSMScheme* GetFsmDocument() const = 0;
};

// A canvas as owner: pictures at zoom 100, no document.
class TfsmCanvasOwner final : public TfsmOwner
{
public:
  explicit TfsmCanvasOwner(Entitys::TCanvas* canvas = nullptr) : m_canvas(canvas) {}
  Entitys::TCanvas* GetCanvas() const override { return m_canvas; }
  int GetZoom() const override { return 100; }
  TFSMScheme* GetFsmDocument() const override { return nullptr; }

private:
  Entitys::TCanvas* m_canvas;  // not owned
};

// The two dialogs that objects open from Edit: the state's name and a
// label's pattern. They live above the model and are installed once at
// start-up; without them Edit answers false.
class TfsmDialogs
{
public:
  virtual ~TfsmDialogs() = default;
  // Fills the dialog from the object and shows it modally; true on OK.
  virtual bool ExecuteStateName(TfsmElement& state) = 0;
  virtual void ApplyStateName(TfsmElement& state) = 0;
  virtual bool ExecuteCondition(TfsmCond& label) = 0;
  virtual void ApplyCondition(TfsmCond& label) = 0;
};

TfsmDialogs* SetFsmDialogs(TfsmDialogs* dialogs);
TfsmDialogs* FsmDialogs();

// The bound every state radius is taken within, whatever the settings say.
constexpr int kMaxStateRadius = 1000;
int BoundedRadius(int radius);
// The radius a state is made with (and read with): the option, bounded.
int NewStateRadius();

// The root of everything drawn in a state machine. Painting is by
// exclusive-or: showing and hiding combine the same picture, guarded by
// Shown; colours are XORed with the background so that they show as
// themselves on it.
class TfsmEntity
{
  Q_DISABLE_COPY(TfsmEntity)

public:
  TfsmEntity(TfsmOwner* owner, TFSMScheme* document);
  virtual ~TfsmEntity();

  TfsmOwner* Owner;  // not owned
  int Number = -1;   // identity in the document; key of undo records
  bool Selected = false;
  bool Shown = false;
  bool Deleted = false;  // taken out by the document, kept for undo
  bool Moved = false;    // being dragged
  int X = 0, Y = 0;      // document units (zoom 100)
  QString Text;
  TColor Color = 0;
  bool InSelection = false;  // taken by a rectangle selection
  int FileNumber = 0;        // record number in the last file written or read
  TFSMScheme* Document;      // not owned; given by the file loader

  virtual TfsmKind Kind() const = 0;
  virtual void Paint();
  virtual void MoveBy(int dx, int dy);
  virtual bool Edit();
  virtual void LoadFromStream(RecordReader& in) = 0;
  virtual void SaveToStream(RecordWriter& out) = 0;
  virtual bool HitTest(int x, int y, bool select);
  virtual bool InRect(const QRect& rect, bool select);
  virtual void Show();
  virtual void Hide();
  virtual void ClearMoved();
  virtual void EndMove();
  virtual void WriteTranslatorText(QStringList& lines);
  // Printing: black lines and text drawn over what the canvas holds (the
  // ground stays), at the owner's zoom as on screen.
  virtual void PaintTo(Entitys::TCanvas* canvas);
  virtual void Place(int a, int b);
  virtual void SetX(int x);
  virtual void SetY(int y);
  virtual int GetX() const { return X; }
  virtual int GetY() const { return Y; }

  bool IsState() const { return Kind() == fsmState; }
  bool IsTransition() const { return Kind() == fsmTransition || Kind() == fsmResetTransition; }
  bool IsLabel() const { return Kind() == fsmLabel; }
  // In the document's object list and not marked deleted.
  bool IsLive() const { return Listed && !Deleted; }

  void SetSelected(bool v);
  void SetNumber(int v) { Number = v; }
  void SetShown(bool v);
  void SetDeleted(bool v) { Deleted = v; }
  void SetText(const QString& v);
  void SetColor(TColor v) { Color = v; }
  void SetInSelection(bool v) { InSelection = v; }
  void SetFileNumber(int v) { FileNumber = v; }
  int GetFileNumber() const { return FileNumber; }
  Entitys::TCanvas* GetCanvas() const;
  int GetZoom() const;
  // The owner's document, else the one given at construction.
  TFSMScheme* GetDocument() const;

  // Bookkeeping of the document: the object is on its object list.
  bool Listed = false;

protected:
  // The appearance apart from the position: pictures of equal keys are
  // equal. Returns whether the picture may be shared with other objects
  // (false: a shape of its own, kept while its key holds).
  virtual bool PictureKey(Entitys::TPictureKey& key) const;
  virtual void BuildPicture(Entitys::TPictureBuilder& builder) const;
  // The document rectangle that BuildPicture's bitmaps cover; empty when
  // the picture draws nothing, null when it is not known.
  virtual QRect PictureExtent() const { return QRect(); }
  // Frames a selected, unmoved object's bitmap with a diagonal cross.
  void PaintSelectionFrame(Entitys::TPictureBitmap& bitmap) const;
  // Sets a painter on a printed canvas to draw in picture coordinates whose
  // (0, 0) is the document point origin, stretched by the zoom as the
  // screen's pictures are.
  void BeginPrint(QPainter& p, const Entitys::TCanvas& canvas, QPointF origin) const;
  // Hide if shown, change, show again.
  template <class F>
  void Redraw(F&& change)
  {
    const bool was = Shown;
    if (was) Hide();
    change();
    if (was) Show();
  }

private:
  void XorCurrent(Entitys::TCanvas& canvas);
  void XorPainted(Entitys::TCanvas& canvas);

  Entitys::TPaintedPicture m_painted;  // what Show combined into the canvas
  Entitys::TPictureCache m_picture;    // the last built picture
};

// A state: a circle with its name, its transitions in and out, and the
// label of its output value.
class TfsmElement : public TfsmEntity
{
public:
  TfsmElement(TfsmOwner* owner, TFSMScheme* document = nullptr);
  ~TfsmElement() override;

  int Width = 60, Height = 60;
  QList<TfsmLink*> Incoming;  // not owned, no duplicates
  QList<TfsmLink*> Outgoing;  // not owned, no duplicates
  int Radius = 30;            // document units
  TfsmCond* Cond = nullptr;   // not owned: the output value (state) or condition (transition)
  bool Active = false;        // the simulation's current state
  int Code = 0;               // number in the translator's text, 1..N

  TfsmKind Kind() const override { return fsmState; }
  void MoveBy(int dx, int dy) override;
  bool Edit() override;
  void LoadFromStream(RecordReader& in) override;
  void SaveToStream(RecordWriter& out) override;
  bool HitTest(int x, int y, bool select) override;
  bool InRect(const QRect& rect, bool select) override;
  void EndMove() override;
  void WriteTranslatorText(QStringList& lines) override;
  void PaintTo(Entitys::TCanvas* canvas) override;
  void Place(int a, int b) override;
  void SetX(int x) override;
  void SetY(int y) override;

  virtual void SetRight(int r);
  virtual void SetBottom(int b);
  virtual int GetRight() const { return GetX() + GetWidth(); }
  virtual int GetBottom() const { return GetY() + GetHeight(); }
  int GetWidth() const { return Width; }
  int GetHeight() const { return Height; }

  void SetWidth(int w);
  void SetHeight(int h);
  void SetRadius(int r);
  int GetRadius() const { return Radius; }
  TfsmCond* GetCond() const { return Cond; }
  // The label when it is live (a deleted label counts as none).
  TfsmCond* LiveCond() const;
  void AddIncoming(TfsmLink* t);
  void RemoveIncoming(TfsmLink* t);
  TfsmLink* FirstIncoming();
  TfsmLink* NextIncoming();
  void AddOutgoing(TfsmLink* t);
  void RemoveOutgoing(TfsmLink* t);
  TfsmLink* FirstOutgoing();
  TfsmLink* NextOutgoing();
  int GetOutgoingCount() const { return int(Outgoing.size()); }
  void SetActive(bool v);
  // The point 2 units inside the circle towards (x, y), turned by angle
  // degrees.
  void PointOnCircle(double x, double y, double& px, double& py, double angle) const;
  // A new pin is the highest: "0" before the label's pattern.
  int InsertPatternBit();
  // Drops pin index's character (pin 0 is the last one).
  int RemovePatternBit(int index);

protected:
  bool PictureKey(Entitys::TPictureKey& key) const override;
  void BuildPicture(Entitys::TPictureBuilder& builder) const override;
  QRect PictureExtent() const override;

private:
  int m_inCursor = 0;
  int m_outCursor = 0;
};

// A transition from a source state to a target state: a cubic Bezier curve
// through four points (0 the source end, 3 the target end) that carries the
// label of its input condition. One without a source is the initial
// transition.
class TfsmLink : public TfsmElement
{
public:
  TfsmLink(TfsmOwner* owner, TFSMScheme* document = nullptr);
  ~TfsmLink() override;

  int PX[4] = {0, 0, 0, 0};  // document units
  int PY[4] = {0, 0, 0, 0};
  bool Straight = false;
  int HandleMask = 0;             // 0 whole; bit i point i
  TfsmElement* Source = nullptr;  // not owned
  TfsmElement* Target = nullptr;  // not owned

  TfsmKind Kind() const override { return fsmTransition; }
  void MoveBy(int dx, int dy) override;
  bool Edit() override;
  void LoadFromStream(RecordReader& in) override;
  void SaveToStream(RecordWriter& out) override;
  bool HitTest(int x, int y, bool select) override;
  void ClearMoved() override {}
  void EndMove() override;
  void PaintTo(Entitys::TCanvas* canvas) override;
  void Place(int, int) override {}
  int GetX() const override;
  int GetY() const override;
  int GetRight() const override;
  int GetBottom() const override;

  void SetPointX(int i, int v);
  int GetPointX(int i) const;
  void SetPointY(int i, int v);
  int GetPointY(int i) const;
  bool IsStraight() const { return Straight; }
  void SetStraight(bool v);
  void BezierPoint(double t, double& x, double& y, bool relative) const;
  void SetSource(TfsmElement* state);
  void SetTarget(TfsmElement* state);
  // The ends as the check, the text and the simulation see them: a state
  // that is not live counts as none.
  TfsmElement* LiveSource() const;
  TfsmElement* LiveTarget() const;
  bool HitHandles(int x, int y);
  bool HitCurve(int x, int y) const;
  static bool NearLine(double ax, double ay, double bx, double by, double x, double y);
  void GetLabelAnchor(int& x, int& y) const;

protected:
  bool PictureKey(Entitys::TPictureKey& key) const override;
  void BuildPicture(Entitys::TPictureBuilder& builder) const override;
  QRect PictureExtent() const override;
  // The parts drawn with the painter's pen in picture coordinates (p -
  // (GetX, GetY) + (10, 10)): the arrow and the marks of loose ends (fill is
  // the ground of the reset transition's mark), the handles of a selected
  // transition, the curve.
  virtual void PaintDecorations(QPainter& p, const QColor& fill) const;
  void PaintArrow(QPainter& p) const;
  void PaintLooseEnd(QPainter& p, int x, int y) const;
  void PaintHandles(QPainter& p) const;
  void PaintCurve(QPainter& p) const;
  void ReadPoints(RecordReader& in);
  void WriteRecord(RecordWriter& out, bool withSource) const;
  // Binds the ends to the states under them and places the label's anchor.
  void Bind();

private:
  // The numbers of its states that the record read last kept (0: none).
  int m_storedSource = 0, m_storedTarget = 0;
};

// The transition that the machine takes from any state when its condition
// holds; it has no source.
class TfsmResetLink : public TfsmLink
{
public:
  TfsmResetLink(TfsmOwner* owner, TFSMScheme* document = nullptr);

  TfsmKind Kind() const override { return fsmResetTransition; }
  void LoadFromStream(RecordReader& in) override;
  void SaveToStream(RecordWriter& out) override;

protected:
  void PaintDecorations(QPainter& p, const QColor& fill) const override;
};

// A label: a transition's input condition over "0", "1" and "X", or a
// state's output value over "0" and "1"; the leftmost character belongs to
// the highest pin. Drawn as a framed box with a leader line to its anchor.
class TfsmCond : public TfsmEntity
{
public:
  TfsmCond(TfsmOwner* owner, TFSMScheme* document = nullptr);
  ~TfsmCond() override;

  QString Pattern = QStringLiteral("0");
  TfsmElement* Parent = nullptr;    // not owned: the state or transition it belongs to
  int BoxWidth = 0, BoxHeight = 0;  // document units
  int AnchorX = -1, AnchorY = -1;
  bool AnchorGrabbed = false;

  TfsmKind Kind() const override { return fsmLabel; }
  void MoveBy(int dx, int dy) override;
  bool Edit() override;
  void LoadFromStream(RecordReader& in) override;
  void SaveToStream(RecordWriter& out) override;
  bool HitTest(int x, int y, bool select) override;
  void ClearMoved() override {}
  void EndMove() override;
  void PaintTo(Entitys::TCanvas* canvas) override;
  void Place(int a, int b) override;

  void SetPattern(const QString& p);
  const QString& GetPattern() const { return Pattern; }
  void SetOwner(TfsmElement* owner);
  TfsmElement* GetOwner() const { return Parent; }
  // The owner when it is live and still names this label.
  TfsmElement* LiveOwner() const;
  void SetAnchorX(int x) { AnchorX = x; }
  int GetAnchorX() const { return AnchorX; }
  void SetAnchorY(int y) { AnchorY = y; }
  int GetAnchorY() const { return AnchorY; }
  void SetAnchor(int x, int y);
  void SetBoxWidth(int w) { BoxWidth = w; }
  int GetBoxWidth() const { return BoxWidth; }
  void SetBoxHeight(int h) { BoxHeight = h; }
  int GetBoxHeight() const { return BoxHeight; }
  void SetAnchorGrabbed(bool v) { AnchorGrabbed = v; }
  bool IsAnchorGrabbed() const { return AnchorGrabbed; }
  // The pattern with "X" as "0"; the mask with "1" where the pattern has "X".
  QString GetValue() const;
  QString GetMask() const;

protected:
  bool PictureKey(Entitys::TPictureKey& key) const override;
  void BuildPicture(Entitys::TPictureBuilder& builder) const override;
  QRect PictureExtent() const override;

private:
  bool Visible() const;
  // The box, the pattern and the leader line or the loose anchor's mark, in
  // picture coordinates whose (0, 0) is the document point (left, top) of
  // PictureExtent.
  void PaintLabel(QPainter& p, const QColor& frame, const QColor& text) const;
};

}  // namespace FSMEntitys
