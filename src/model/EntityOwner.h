#pragma once

#include <QString>

namespace Entitys {

class TCanvas;
class TEntity;
class TEPoint;
class TElement;
class TInOut;
class TLink;

// What an entity records its undo steps in: the scheme document's undo list.
class TUndoRecorder
{
public:
  virtual ~TUndoRecorder() = default;
  // op: 0 created, 1 deleted, 2 moved (position and state before a change).
  virtual void Push(int op, TEntity* entity) = 0;
};

// What an entity needs of the scheme document it belongs to. The document
// implements it; the model never sees the document's own class.
class TEntityDocument
{
public:
  virtual ~TEntityDocument() = default;
  virtual void AddPin(TInOut* pin) = 0;
  virtual void RemovePin(TInOut* pin) = 0;
  // A pin's position changed: the document keeps its lookups by position.
  virtual void PinMoved(TInOut* pin) = 0;
  // A chain's number changed (renamed or read).
  virtual void ChainNumberChanged() {}
  // Takes the entity out of the document's lists without freeing it.
  virtual void RemoveEntity(TEntity* entity) = 0;
  // A junction holding more than one pin is going away.
  virtual void SplitChainsAt(TEPoint* junction) = 0;
  // Draws a link between two points, joined to what stands there.
  virtual TLink* AddLink(int x1, int y1, int x2, int y2) = 0;
  virtual TElement* FindElementByNumber(int number) = 0;
  virtual void SetModified(bool modified) = 0;
  // The file version being read (7 otherwise); record readers consult it.
  virtual int GetVersion() const = 0;
  // The full file name of the document (empty for a new one).
  virtual QString GetFileName() const = 0;
};

// The owner of an entity: an editor window, a window-less scheme document, a
// paint box or a canvas. It gives the canvas (none for a window-less
// document), the zoom in percent, the undo list and the document.
class TEntityOwner
{
public:
  virtual ~TEntityOwner() = default;
  virtual TCanvas* GetCanvas() const = 0;
  virtual int GetZoom() const = 0;
  virtual TUndoRecorder* GetUndoList() const = 0;
  virtual TEntityDocument* GetDocument() const = 0;
  // True for the scheme editor window (the number check and the modified
  // mark of pin deletion apply only there).
  virtual bool IsEditorWindow() const { return false; }
};

// A paint box or a bare canvas as owner: pictures at zoom 100, no document,
// no undo. Previews of the insert dialog and the symbol chooser use it.
class TCanvasOwner final : public TEntityOwner
{
public:
  explicit TCanvasOwner(TCanvas* canvas = nullptr) : m_canvas(canvas) {}
  void SetCanvas(TCanvas* canvas) { m_canvas = canvas; }
  TCanvas* GetCanvas() const override { return m_canvas; }
  int GetZoom() const override { return 100; }
  TUndoRecorder* GetUndoList() const override { return nullptr; }
  TEntityDocument* GetDocument() const override { return nullptr; }

private:
  TCanvas* m_canvas;  // not owned
};

}  // namespace Entitys
