#pragma once

#include "fsm/FSMDrawnRadius.h"
#include "fsm/FSMEntity.h"
#include "fsm/Fsmundo.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

class TFSMWindow;

// One state-machine document: its objects, the names of the machine's
// inputs and outputs, its file, zoom, modified flag, undo list and
// simulation. Created by the editor window (which shows it and owns it) or
// without a window by the state-machine element of a scheme, which loads it
// to write the translator's text. Owns every object it ever held: the live
// ones, the deleted ones kept for undo, and those that undo took out.
class TFSMScheme : public FSMEntitys::TfsmOwner
{
  Q_DISABLE_COPY(TFSMScheme)

public:
  using TfsmEntity = FSMEntitys::TfsmEntity;
  using TfsmElement = FSMEntitys::TfsmElement;
  using TfsmLink = FSMEntitys::TfsmLink;
  using TfsmResetLink = FSMEntitys::TfsmResetLink;
  using TfsmCond = FSMEntitys::TfsmCond;

  explicit TFSMScheme(TFSMWindow* window = nullptr);
  ~TFSMScheme() override;

  FSMUndos::TfsmUndoList UndoList;
  int Version = 8;               // while a file is read, its version
  FSMEntitys::TfsmOwner* Owner;  // the window, or this document
  QList<TfsmEntity*> Objects;    // owns; the live objects in the order added
  QList<TfsmEntity*> Trash;      // owns; deleted objects kept for undo
  QList<TfsmEntity*> Selection;  // not owned; in selection order
  int Zoom = 100;                // percent, 25..400
  bool Modified = false;
  int NextNumber = 0;
  QString FileName;                     // full path
  QStringList InputNames, OutputNames;  // index 0 = pin 0

  // TfsmOwner (for a window-less document)
  Entitys::TCanvas* GetCanvas() const override { return nullptr; }
  int GetZoom() const override { return 100; }
  TFSMScheme* GetFsmDocument() const override { return const_cast<TFSMScheme*>(this); }

  bool IsWindowless() const { return m_window == nullptr; }
  TFSMWindow* Window() const { return m_window; }

  // Names, zoom and modified flag --------------------------------------------
  void SetFileName(const QString& name);
  QString GetFileName() const { return FileName; }
  QString GetShortName() const;
  void SetModified(bool modified);
  bool IsModified() const { return Modified; }
  void SetZoom(int percent);
  int Scale(int v) const;

  // Objects --------------------------------------------------------------------
  // Appends a new object (numbered, its creation recorded), or puts back
  // one that undo restores from the trash.
  void Add(TfsmEntity* object, bool restoring);
  // Takes the object off the object and selection lists without freeing it.
  void Remove(TfsmEntity* object);
  // Records the deletion and moves the object to the trash: the reset,
  // initial and active references forget it (undo gives the reset back).
  void Delete(TfsmEntity* object);
  // Frees every object and forgets the initial, reset and active ones.
  void Clear();
  void PaintAll();
  // Raises maxX and maxY to the right and bottom edges of every state and
  // transition.
  void GetExtents(int& maxX, int& maxY) const;
  TfsmEntity* FindByNumber(int number, bool alsoTrash) const;
  TfsmEntity* FindByFileNumber(int number) const;
  TfsmElement* FindStateAt(int x, int y) const;
  // The state a transition's end (x, y) binds to; (nx, ny) is the next
  // point of the transition from that end, bound the state it is bound to
  // now. While a file is read: at the radius the file was drawn with, the
  // first state whose circle holds the end, and where several hold it one
  // on whose circle it lies, by preference the one stored (the number of
  // its state the record kept) names (BindReadEnd); none when no circle
  // holds it. In
  // the editor (a move, a drag, a paste): the bound state while its circle
  // still holds the end, else of the states whose circles hold it one on
  // whose circle it lies, else the first. Of several on whose circles it
  // lies, the one binding would have put it exactly there, else the first.
  TfsmElement* FindStateForEnd(int x, int y, int nx, int ny, TfsmElement* bound, int stored = -1) const;
  // Each kind has its own cursor; iterations of one kind do not nest.
  TfsmEntity* FirstEntity() { return First(AllKinds); }
  TfsmEntity* NextEntity() { return Next(AllKinds); }
  TfsmElement* FirstState();
  TfsmElement* NextState();
  TfsmLink* FirstLink();
  TfsmLink* NextLink();
  TfsmCond* FirstCond();
  TfsmCond* NextCond();
  // The live objects of a kind, in list order.
  QList<TfsmElement*> States() const;
  QList<TfsmLink*> Links() const;
  QList<TfsmCond*> Conds() const;
  TfsmLink* GetInitialTransition() const { return m_initial; }
  TfsmResetLink* GetResetTransition() const { return m_reset; }
  // The reset transition when it is live.
  TfsmResetLink* LiveResetTransition() const;
  // Undo took the object out for good, or a transition is freed: every
  // reference the document keeps forgets it.
  void Forget(TfsmEntity* object);
  // Frees an object that undo took out (a transition, detached first).
  void Free(TfsmEntity* object);
  // Keeps an object that undo took out until the document is cleared.
  void KeepOutside(TfsmEntity* object);

  // Factories: an object with the document's owner, added and recorded;
  // the document is marked modified.
  TfsmElement* InsertState();
  TfsmLink* InsertTransition();
  TfsmLink* InsertLink(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3);
  TfsmLink* InsertStraightLink(int x0, int y0, int x3, int y3);
  TfsmCond* InsertCondition(TfsmLink* transition);
  TfsmCond* InsertOutputValue(TfsmElement* state);
  TfsmResetLink* InsertResetLink();

  // Pins ------------------------------------------------------------------------
  void SetInputCount(int n);
  int GetInputCount() const { return int(InputNames.size()); }
  void SetOutputCount(int n);
  int GetOutputCount() const { return int(OutputNames.size()); }
  void AddInput(const QString& name);
  void AddOutput(const QString& name);
  void SetInputNames(const QStringList& names);
  void SetOutputNames(const QStringList& names);
  void InsertOutputBit();
  void RemoveOutputBit(int index);
  void InsertConditionBit();
  void RemoveConditionBit(int index);

  // Files (fsmSchemeFile.cpp) ------------------------------------------------
  enum class LoadResult { Loaded, Missing, Refused };
  // Reads the file named FileName into this document, which it clears
  // first. A damaged file is reported and leaves the document empty; a
  // missing one leaves it empty without a message.
  LoadResult LoadFromFile();
  // The same on a file's bytes: the texts to show, in order, in messages.
  LoadResult LoadFromBytes(const QByteArray& bytes, QStringList* messages);
  // Writes the file named FileName through a temporary file; a failure is
  // reported ("Не могу создать файл!") and changes nothing. Success clears
  // the undo list and the modified flag.
  [[nodiscard]] bool SaveToFile();
  // The file image under a header name; renumbers the objects' file numbers.
  QByteArray SaveToBytes(const QString& headerName);
  // Writes a copy beside the file ("fsmt" in place of the last three
  // characters) of a named, modified document; nothing else changes.
  bool Autosave();
  QString AutosaveName() const;
  // Deletes the copy that this document wrote, if any; a copy written by
  // another document of the same file stays.
  void DeleteAutosave();
  bool AutosaveWritten() const { return !m_autosavePath.isEmpty(); }

  // Check, translator text and simulation (fsmSchemeCheck.cpp) -------------
  // The first structural fault, empty for a valid machine; sets the initial
  // transition and may make the faulty state the active one.
  QString CheckMessage();
  // CheckMessage, its text shown in a message box; true when valid.
  bool Check();
  bool IsValid() { return Check(); }
  static bool ConditionMatches(const QString& pattern, const QString& inputs);
  bool ConditionsOverlap(TfsmElement* state) const;
  void WriteTranslatorText(QStringList& lines);

  void StartSimulation();
  void StopSimulation();
  void SimulationStep();
  bool IsSimulating() const { return m_simulating; }
  void SetSimulationInputs(const QString& s);
  QString GetSimulationInputs() const { return m_simInputs; }
  void SetSimulationOutputs(const QString& s);
  QString GetSimulationOutputs() const { return m_simOutputs; }
  void SetActiveState(TfsmElement* state);
  TfsmElement* GetActiveState() const { return m_active; }

  // The most states a machine may have: codes are written in 8 bits.
  static constexpr int kMaxStates = 255;

  // Selection, editing and the clipboard (fsmSchemeEdit.cpp) ----------------
  bool SelectAt(int x, int y, bool select);
  // 1: a selected object is hit; 2: only unselected ones; 0: none.
  int HitTestSelection(int x, int y);
  bool SelectInRect(bool select, const QRect& rect);
  void ClearSelection();
  bool AddToSelection(TfsmEntity* object, bool select);
  bool HasSelection() const { return !Selection.isEmpty(); }
  bool SelectionHasNonTransition() const;
  // Left, top, right and bottom of the selection (document units); the
  // number of selected objects.
  int GetSelectionRect(QRect& rect) const;
  void MoveSelection(int dx, int dy);
  void ClearSelectionMoved();
  // Every transition binds again to the states under its end points.
  void EndMoveSelection();
  int EditSelection();
  void DeleteSelection();
  // Mirrors the selection about the vertical line through its centre.
  void FlipSelection();
  int ConnectPlacedEntity() { return 0; }
  void RemoveZeroLengthLinks() {}
  // A state or transition without a live label gets a new one: all "0",
  // one character per output or input. The new label, or none.
  TfsmCond* GiveLabel(TfsmElement* object);
  // The clipboard image of the selection; numbers its records as a save
  // does, so that copied labels name their copied owners.
  QByteArray ClipboardBytes();
  // Writes the clipboard file through a temporary file; false (and the
  // reason) when it could not be written.
  [[nodiscard]] bool CopyToClipboard(const QString& path, QString* error);
  // Adds the copied objects with the corner of the copy at (x, y), selected
  // and marked moved. Anything but a state-machine copy is refused whole
  // (false and the reason) and nothing is created.
  [[nodiscard]] bool PasteFromBytes(const QByteArray& bytes, int x, int y, QString* error);
  [[nodiscard]] bool PasteFromClipboard(const QString& path, int x, int y, QString* error);

private:
  enum IterKind { AllKinds, StateKind, LinkKind, CondKind, IterKinds };
  TfsmEntity* First(IterKind kind);
  TfsmEntity* Next(IterKind kind);
  static bool OfKind(const TfsmEntity* object, IterKind kind);
  // Objects must stop painting: the window that shows them is going away.
  void ForgetPictures();
  void UpdateCaption();
  // The lookup of states by position behind FindStateAt, rebuilt when a
  // state was added, removed or moved since.
  void BuildStateIndex() const;
  // The first live state in list order within radius of (x, y); radius 0:
  // each state's own.
  TfsmElement* FindStateWithin(int x, int y, int radius) const;
  void ReadFile(class RecordReader& in, QStringList* messages);
  void ReadRecords(class RecordReader& in, int count);

  TFSMWindow* m_window;              // not owned; none without a window
  TfsmLink* m_initial = nullptr;     // not owned; found by the check
  TfsmResetLink* m_reset = nullptr;  // not owned; the one added last
  TfsmElement* m_active = nullptr;   // not owned
  QList<TfsmEntity*> m_outside;      // owns; taken out by undo
  int m_cursor[IterKinds] = {0, 0, 0, 0};
  bool m_simulating = false;
  QString m_simInputs, m_simOutputs;
  QString m_autosavePath;  // the copy this document wrote, local path
  bool m_loading = false;
  QHash<int, TfsmEntity*> m_byFileNumber;  // while loading: the first object of each file number
  // While a file is read: the radius its states were drawn with, at which
  // its ends bind; 0 otherwise. Document units.
  int m_readRadius = 0;
  int m_readOption = 0;  // the option's radius then
  // While a file is read: the numbers each state can have had.
  QHash<const TfsmEntity*, FSMEntitys::NumberRange> m_readNumbers;

  // States by grid cell of their bounding squares, with their list positions.
  struct IndexedState {
    int Order;
    TfsmElement* State;
  };
  mutable QHash<quint64, std::vector<IndexedState>> m_stateIndex;
  mutable bool m_stateIndexValid = false;

public:
  // A state moved, or the states changed: the lookup by position is stale.
  void StatesChanged() { m_stateIndexValid = false; }
};
