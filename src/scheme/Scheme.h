#pragma once

#include "model/Entity.h"
#include "scheme/SchemeWindow.h"
#include "scheme/Undo.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <map>
#include <unordered_map>
#include <vector>

class RecordReader;
class TSymbol;

// One scheme or symbol document: its entities, their pins, the chains of its
// links, the selection, a registry of links by coordinates and an undo list.
// Windowed (created by an editor window, which shows it) or window-less (its
// own owner: paints nothing, still records undo). Owns its live and deleted
// entities, its chains and its undo list.
class TScheme : public Entitys::TEntityOwner, public Entitys::TEntityDocument
{
  Q_DISABLE_COPY(TScheme)

public:
  using TEntity = Entitys::TEntity;
  using TElement = Entitys::TElement;
  using TInOut = Entitys::TInOut;
  using TLink = Entitys::TLink;
  using TEPoint = Entitys::TEPoint;
  using TChain = Entitys::TChain;

  explicit TScheme(TSchemeWindow* window = nullptr);
  ~TScheme() override;

  TUndoList UndoList;
  TSymbol* ParentSymbol = nullptr;   // not owned; set by a symbol element for its inner document
  bool ExpandSymbols;                // true for a window-less document
  QStringList UsedSymbolFiles;
  int Version = 7;                   // the file version while one is read
  Entitys::TEntityOwner* Owner;      // the window, or this document
  TLink* LastSplitLink = nullptr;    // not owned
  int OrderNumber = 0;
  int Zoom = 100;                    // percent, 25 to 400
  int ConnectorOrderCursor = 0;
  bool Modified = false;
  bool EnterSymbol = false;
  bool SymbolDocument = false;
  int NextId = 0;
  QList<TEntity*> DeletedEntities;   // owns; kept for undo
  QList<TEntity*> Selection;         // not owned; in selection order, no entity twice
  QList<TChain*> Chains;             // owns
  QList<TEntity*> OrderedConnectors; // not owned
  QString FileName;
  std::multimap<int, TLink*> LinkRegistry;  // not owning the links
  int ElementTotal = 0;
  int OrderReturned = 0;
  int ErrorCount = 0;
  bool DuplicatesDropped = false;
  bool AutosaveWritten = false;      // this document wrote its autosave copy

  // TEntityOwner (for a window-less document)
  Entitys::TCanvas* GetCanvas() const override;
  int GetZoom() const override { return Zoom; }
  Entitys::TUndoRecorder* GetUndoList() const override;
  Entitys::TEntityDocument* GetDocument() const override;
  bool IsWindowless() const { return m_window == nullptr; }
  TSchemeWindow* Window() const { return m_window; }

  void Clear();

  // Membership ---------------------------------------------------------------
  void AddEntity(TEntity* entity, bool restored);
  void RemoveEntity(TEntity* entity) override;
  TEntity* FindEntityById(int id, bool alsoDeleted) const;
  void AddPin(TInOut* pin) override;
  void RemovePin(TInOut* pin) override;
  TInOut* FirstPin();
  TInOut* NextPin();
  // The live entities, in list order.
  QList<TEntity*> EntityList() const;

  // Lookups by position, in list order: registered pins standing exactly at
  // a point or inside a box; live links whose box holds a point or meets a
  // box (the candidates of every test on links and points).
  void PinMoved(TInOut* pin) override;
  std::vector<TInOut*> PinsAt(int x, int y) const;
  std::vector<TInOut*> PinsIn(qint64 left, qint64 top, qint64 right, qint64 bottom) const;
  std::vector<TLink*> LinksNear(int x, int y) const;
  std::vector<TLink*> LinksIn(qint64 left, qint64 top, qint64 right, qint64 bottom) const;
  // True when the lookups agree with every pin's and link's position.
  bool CheckIndexes(QString* problem = nullptr) const;
  QList<TInOut*> PinList() const;
  int EntityCount() const { return int(m_entities.size()) - m_entityHoles; }

  // Kind walks: each pair has its own cursor; walks of different kinds nest,
  // and an entity removed during a walk does not make it skip the next one.
  TEntity* FirstEntity() { return First(WalkEntity); }
  TEntity* NextEntity() { return Next(WalkEntity); }
  TElement* FirstElement() { return static_cast<TElement*>(First(WalkElement)); }
  TElement* NextElement() { return static_cast<TElement*>(Next(WalkElement)); }
  TElement* FirstDriver();
  TElement* NextDriver() { return static_cast<TElement*>(Next(WalkDriver)); }
  TElement* FirstVarDriver() { return static_cast<TElement*>(First(WalkVarDriver)); }
  TElement* NextVarDriver() { return static_cast<TElement*>(Next(WalkVarDriver)); }
  TLink* FirstLink() { return static_cast<TLink*>(First(WalkLink)); }
  TLink* NextLink() { return static_cast<TLink*>(Next(WalkLink)); }
  TLink* FirstLinkB() { return static_cast<TLink*>(First(WalkLinkB)); }
  TLink* NextLinkB() { return static_cast<TLink*>(Next(WalkLinkB)); }

  static bool IsElement(const TEntity* e);
  static bool IsLink(const TEntity* e);
  static bool IsDriverPin(const TEntity* e);
  static bool IsConnector(const TEntity* e);

  int ElementCount();
  int VarDriverCount();

  // Factories: a new entity with this document's owner, a new identifier
  // and a "created" undo record; the document is marked modified.
  template <class T, class... Args> T* Insert(Args&&... args)
  {
    auto* entity = new T(Owner, std::forward<Args>(args)...);
    AddEntity(entity, false);
    SetModified(true);
    return entity;
  }
  // The same for the element kinds that take a pin pitch.
  template <class T, class... Args> T* InsertPitched(int pitch, Args&&... args)
  {
    auto* entity = new T(Owner, std::forward<Args>(args)...);
    entity->SetPinPitch(pitch);
    AddEntity(entity, false);
    SetModified(true);
    return entity;
  }
  TLink* InsertLink();
  // The factories of the element kinds (SchemeFactories.cpp): the pitch is
  // applied, the entity added as new, the document marked modified.
  TElement* InsertAnd(int pitch);
  TElement* InsertOr(int pitch);
  TElement* InsertXor(int pitch);
  TElement* InsertTrigger(int pitch);
  TElement* InsertDTrigger(int pitch);
  TElement* InsertDRSTrigger(int pitch);
  TElement* InsertD8Trigger(int pitch);
  TElement* InsertD8RSCounter(int pitch);
  TElement* InsertCounter(int pitch);
  TElement* InsertReverCounter(int pitch);
  TElement* InsertDecoder(int pitch);
  TElement* InsertByteCompare(int pitch);
  TElement* InsertTimer(int pitch);
  TElement* InsertPredTimer(int n, int pitch);
  TElement* InsertCase(int n, int pitch);
  TElement* InsertCase16(int n, int pitch);
  TElement* InsertCaseMask(int n, int pitch);
  TElement* InsertCaseDiap(int n, int pitch);  // n is not used: the kind has 6 outputs
  TElement* InsertCommutator(int pitch);
  TElement* InsertFilter(int pitch);
  TElement* InsertGoto();
  TElement* InsertSymbol();
  // The state-machine element, when its kind is installed; null otherwise.
  TElement* InsertFSM();
  // The same element not yet added to the document (owned by the caller).
  TElement* NewFSM() const;
  TElement* InsertDriver();
  TElement* InsertVarDriver();

  // Document state -------------------------------------------------------------
  void SetModified(bool modified) override;
  bool IsModified() const { return Modified; }
  void SetFileName(const QString& name);
  QString GetFileName() const override { return FileName; }
  QString GetShortName() const;
  void SetSymbolDocument(bool flag) { SymbolDocument = flag; }
  bool IsSymbolDocument() const { return SymbolDocument; }
  void SetZoom(int percent);
  int Scale(int value) const;
  // Combines every shown live entity into the canvas (a full redraw after
  // the ground and the grid).
  void PaintAll();
  int GetVersion() const override { return Version; }
  QString AutosaveName() const;
  void DeleteAutosave();

  void GetExtents(int& maxX, int& maxY) const;
  // The comment of the driver pin (from the drivers table) or connector hit
  // at the point; empty when none is hit.
  QString GetSignalCommentAt(int x, int y);

  // Signals of the selection (SchemeSignals.cpp): the selected driver pins'
  // names, sorted into inputs and outputs; connectors as the user answers.
  int CollectSelectedSignalsForDriverOrder(QStringList& inputs, QStringList& outputs);
  int CollectSelectedSignalsForNameOrder(QStringList& inputs, QStringList& outputs);
  void CollectSelectedSignalsByPosition(QStringList& inputs, QStringList& outputs);
  void ListSelectedDriverNames(QStringList& list);

  // Selection and hit tests -----------------------------------------------------
  bool AddToSelection(TEntity* entity, bool select);
  void ClearSelection();
  bool SelectAt(int x, int y, bool select);
  bool ToggleSelectionAt(int x, int y);
  int HitTestSelection(int x, int y);
  bool SelectInRect(bool select, const QRect& rect);
  bool ExtendSelectionInRect(bool select, const QRect& rect);
  bool HasSelection() const { return !Selection.isEmpty(); }
  bool SelectionHasDriver() const;
  bool SelectionHasElement() const;
  TElement* FindElementAt(int x, int y);
  TElement* FindVarDriverAt(int x, int y);
  bool IsFreePinAt(int x, int y);
  int GetSelectionRect(QRect& rect);
  TElement* FindElementByNumber(int number) override;

  // Moving and changing the selection -----------------------------------------------
  void SaveSelectionPositions();
  void MoveSelection(int dx, int dy);
  // Mirrors every selected entity, as one undo step.
  void FlipSelection();
  int EndMoveSelection();
  int EditSelection();
  void DeleteSelection();

  // Connecting -------------------------------------------------------------------
  TEPoint* JoinPins(TInOut* a, TInOut* b);
  void JoinCoincidentPins(TEntity* entity);
  bool SplitLinkAtPin(TInOut* pin, TLink* link);
  void ConnectEntity(TEntity* entity);
  bool ConnectPlacedEntity(TEntity* entity);
  TLink* AddLink(int x1, int y1, int x2, int y2) override;
  // AddLink for an undo that draws a deleted link again: the new link takes
  // the identifier that the undo records name it by (unless it is negative),
  // so that an older step (the one that created it, say) finds it. The
  // caller sees that no other entity holds that identifier.
  TLink* RestoreLink(int id, int x1, int y1, int x2, int y2);
  void MergeOverlaps(TLink* link);
  TLink* MergeLink(TLink* link);
  void RemoveZeroLengthLinks();

  // Chains, nets and the link registry ---------------------------------------------
  QString ChainPrefix() const;
  int NextChainNumber() const;
  void ChainNumberChanged() override { m_chainMax = -1; }
  TLink* CreateLink(int x1, int y1, int x2, int y2);
  bool JoinChainsOfPins(TInOut* a, TInOut* b);
  TChain* MergeChains(TChain* target, TChain* other, const QString& name);
  void DeleteChain(TChain* chain);
  void SplitChainAtLink(TLink* link);
  void SplitChainsAt(TEPoint* junction) override;
  void HighlightChain(const QString& name, bool normal);
  void ListChainNames(QStringList& list) const;
  void ListChainMembers(const QString& name, QStringList& elements, QStringList& drivers) const;
  bool CollectChainConnectors(QStringList& list, const QString& name) const;
  bool MarkChainsByConnectors(QStringList& list, bool highlight, QStringList* names);
  int NameNets(QStringList& strings, int first);
  [[nodiscard]] bool RegisterLink(TLink* link);
  int CheckLink(int x1, int y1, int x2, int y2);
  void UnregisterLink(TEntity* entity);
  static int RegistryKey(int x1, int y1, int x2, int y2);

  // Files (SchemeLoad.cpp, SchemeSave.cpp) -------------------------------------
  enum class LoadResult { Loaded, Missing, Refused };
  // Reads the file named FileName; a damaged or unreadable file is reported
  // and leaves the document as it was; a missing one leaves it empty.
  LoadResult LoadFromFile();
  // The same on the bytes of a file; the refusal text in message.
  LoadResult LoadFromBytes(const QByteArray& bytes, QString* message);
  // Writes the scheme file; a failure is reported and keeps the document
  // modified and the old file intact.
  bool SaveToFile();
  bool SaveAsSymbol(const QString& name);
  bool CheckSymbolRules();
  // Writes the autosave copy of a named, modified document; nothing else
  // changes. True when a copy was written.
  bool Autosave();
  bool CopyToClipboard();
  bool PasteFromClipboard(int x, int y);
  bool PasteFromBytes(const QByteArray& bytes, int x, int y, QString* message);
  // The file image: header with the name and version, signature block, every
  // live entity and (withChains) every chain that has links.
  QByteArray SaveToBytes(const QString& headerName, int version, bool withChains);
  QByteArray ClipboardBytes();

  // Names, numbering and processing order (SchemeNumbering.cpp) ---------------
  QList<TElement*> ElementList() const;
  QList<TElement*> ConnectorList() const;
  int CheckOrder(int n);
  TElement* NextInOrder(bool restart);
  void ClearUsedSymbols();
  void AddUsedSymbol(const QString& fileName);
  int SetOrderByNames();
  void BeginElementNumbering();
  bool NumberElement(int number, TElement* element, bool force);
  void EndElementNumbering();
  int BeginVarDriverNumbering();
  bool NumberVarDriver(int number, TElement* connector, bool force);
  void EndVarDriverNumbering();
  void BuildVarDriverOrder();
  TElement* NextVarDriverInOrder(int& direction, bool restart);
  void AutoNameElements(const QString& prefix);
  // The longest prefix that AutoNameElements can give every element with
  // its number and the element record still keep the whole name.
  int AutoNameCapacity();
  void ReloadSymbols();
  // Every symbol element copies its inner driver pins into this document.
  void ImportSymbolDrivers();
  // An inner document's connectors take the outer signals of their symbol.
  void ResolveSymbolConnectors();
  TElement* FindElementByName(const QString& name) const;
  bool HasDriverNamed(const QString& name) const;
  void ListSignalUsers(const QString& name, QStringList& list);
  void FindAndSelectElement(const QString& name);
  void SelectElementByName(const QString& name);
  void SelectDriverByName(const QString& name);
  int ListElementNames(QStringList& list) const;

private:
  // Loading (SchemeLoad.cpp).
  void ReadRecords(RecordReader& in, int count, bool clipboard);
  void FinishLoad();
  void JoinLoadedPins(Entitys::TInOut* q, Entitys::TInOut* p);
  // Takes over every entity, pin, link and chain of a freshly loaded
  // document; this document's own are freed first.
  void AdoptContents(TScheme& from);
  // The processing-order walk: elements by number.
  std::vector<TElement*> m_order;
  std::size_t m_orderPos = 0;
  int m_orderTotal = 0;
  enum Walk { WalkEntity, WalkElement, WalkDriver, WalkVarDriver, WalkLink, WalkLinkB, WalkCount };
  static bool OfKind(const TEntity* e, Walk walk);
  TEntity* First(Walk walk);
  TEntity* Next(Walk walk);
  void CompactEntities();
  void CompactPins();
  // Removes a link from the document and frees it (with its chain when that
  // was its last link).
  void FreeLink(TLink* link);
  void UpdateCaption();
  void AppendChain(TChain* chain);
  // A named chain joins another: the dialog decides the name; false when declined.
  bool AskJoinName(TChain* a, TChain* b, QString& name);
  void DeleteSelectedMember(TEntity* entity);
  bool LiesInside(TLink* link, int x, int y);
  bool SplitLinksAtPin(TInOut* q, TElement* self);
  // The rest of AddLink for a link just made (or none).
  TLink* ConnectDrawnLink(TLink* link);
  bool ChainAlive(const TChain* chain) const { return chain && Chains.contains(const_cast<TChain*>(chain)); }

public:
  // An entity found again after operations that may have freed it: alive
  // while it is in the live list under the same serial.
  struct Ref {
    TEntity* Entity = nullptr;
    quint64 Serial = 0;
  };
  static Ref RefTo(TEntity* e) { return {e, e ? e->Serial : 0}; }
  bool Alive(const Ref& ref) const;

private:

  TSchemeWindow* m_window;                       // not owned; null for a window-less document
  std::vector<TEntity*> m_entities;              // owns the non-null entries; holes are null
  int m_entityHoles = 0;
  int m_cursor[WalkCount] = {};                  // next index to look at
  std::vector<TInOut*> m_pins;                   // not owned; holes are null
  int m_pinHoles = 0;
  int m_pinCursor = 0;
  bool m_clearing = false;
  std::unordered_map<TLink*, std::multimap<int, TLink*>::iterator> m_registered;
  QHash<const TEntity*, quint64> m_alive;  // live list members by serial

  // A loaded document leaves its lookups by position empty until the first
  // question by position: a document read to be translated never asks, and
  // an edited one builds them once, with every entity where the file put it.
  mutable bool m_indexDeferred = false;
  void BuildIndexes() const;
  // Empties the lookups by position at once and leaves them to be built on
  // the next question (a document being cleared asks none).
  void DropIndexes();
  void EnsureIndexes() const
  {
    if (m_indexDeferred)
      BuildIndexes();
  }
  void IndexPin(TInOut* pin) const;
  void UnindexPin(TInOut* pin);
  void IndexLink(TLink* link) const;
  void UnindexLink(TLink* link);
  bool IsLive(const TEntity* e) const;
  mutable std::unordered_map<quint64, std::vector<TInOut*>> m_pinCells;  // registered pins by grid cell
  mutable std::unordered_map<quint64, std::vector<TLink*>> m_linkCells;  // live links by the cells their box meets
  mutable std::vector<TLink*> m_bigLinks;                                // live links too long for the cells
  // The largest chain number, known while Chains keeps the size it had
  // (-1: to be counted again).
  mutable int m_chainMax = -1;
  mutable qsizetype m_chainMaxSize = -1;
};
