#pragma once

#include "scheme/EditorChild.h"
#include "scheme/SchemeWindow.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTimer>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QPainter;
class QDialog;
class QPrinter;
class TScheme;

namespace Entitys {
class TElement;
class TEntity;
}  // namespace Entitys

// The scheme editor window: one scheme document drawn on a paint box inside
// a scroll box and edited with the mouse according to a mode word. Owns its
// document; the frame wraps it in an MDI sub-window and forwards its mode,
// clipboard, zoom, delete, undo, flip and print commands to it.
class TMDIChild : public TEditorChild, public TSchemeWindow
{
  Q_OBJECT
  Q_DISABLE_COPY(TMDIChild)

public:
  // Bits of the mode word above the mode number.
  static constexpr unsigned kObjectOnCursor = 0x4000;
  static constexpr unsigned kRunning = 0x8000;

  explicit TMDIChild(QWidget* owner = nullptr);
  ~TMDIChild() override;

  TScheme* Scheme = nullptr;  // owns

  // Components, named as the rest of the program finds them.
  QMenu* PopupMenu1 = nullptr;
  QMenu* PopupMenu3 = nullptr;

  // Actions of ChildActionList.
  QAction* Undo = nullptr;
  QAction* PrintSchemAction = nullptr;
  QAction* PrintInfoAction = nullptr;
  QAction* DeleteSelectedAction = nullptr;
  QAction* EditPropertyAction = nullptr;
  QAction* InsertDeviceAction = nullptr;
  QAction* InsertPinAction = nullptr;
  QAction* RedrawAction = nullptr;
  QAction* DeleteAction = nullptr;
  QAction* TestLoadAction = nullptr;
  QAction* TestSaveAction = nullptr;
  QAction* TestActionSaveList = nullptr;
  QAction* InsertConnectAction = nullptr;
  QAction* CopyAction = nullptr;
  QAction* CutAction = nullptr;
  QAction* PasteAction = nullptr;
  QAction* FlipHorAction = nullptr;
  QAction* UpdateAction = nullptr;
  QAction* CheckSchemeAction = nullptr;
  QAction* CenterSelectedAction = nullptr;
  QAction* AddSignalsToDebugAction = nullptr;
  QAction* PrintToFileAction = nullptr;
  QAction* OrderAction = nullptr;
  QAction* InsertSymbolAction = nullptr;
  QAction* InsertFSMAction = nullptr;
  QAction* OrderVarDriverAction = nullptr;
  QAction* EscAction = nullptr;
  QAction* ManipAction = nullptr;
  QAction* ZoomInAction = nullptr;
  QAction* ZoomOutAction = nullptr;
  QAction* ZoomMaxAction = nullptr;
  QAction* ZoomNormalAction = nullptr;
  QAction* SetModeSelectAction = nullptr;
  QAction* SetModeDeviceAction = nullptr;
  QAction* SetModePinAction = nullptr;
  QAction* SetModeWireAction = nullptr;
  QAction* SetModeConnectAction = nullptr;
  QAction* SetModeSymbolAction = nullptr;
  QAction* SetModeFSMAction = nullptr;
  // Items of PopupMenu1 that carry the mode check marks and the enabling.
  QAction* N20 = nullptr;   // "Удалить невидимые линии"
  QAction* N22 = nullptr;   // "Пронумировать по именам"
  QAction* SymbolItem = nullptr;
  QAction* FlipSeparator = nullptr;

  // TEntityOwner / TSchemeWindow
  Entitys::TCanvas* GetCanvas() const override;
  int GetZoom() const override;
  Entitys::TUndoRecorder* GetUndoList() const override;
  Entitys::TEntityDocument* GetDocument() const override;
  void SetCaption(const QString& caption) override;
  void ShowZoom(int zoom) override;

  // Mode word.
  void SetMode(unsigned word);
  int GetMode() const { return int(Mode & 0xFFF); }
  unsigned ModeWord() const { return Mode; }

  // Event handlers.
  void PaintBox1Paint() override;
  void PaintBox1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint pixel, bool doubleClick);
  void PaintBox1MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods, QPoint pixel);
  void PaintBox1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint pixel, bool doubleClick);
  void PaintBox1DblClick();
  void FormActivate() override;
  void AutosaveTimerTimer() override;

  // Esc and manipulation.
  void EscActionExecute() override;
  void ManipActionExecute();

  // Commands (ChildWinCommands.cpp, ChildWinKinds.cpp, ChildWinFiles.cpp).
  void InsertDeviceActionExecute();
  void InsertPinActionExecute();
  void InsertConnectActionExecute();
  void InsertSymbolActionExecute();
  void InsertFSMActionExecute();
  // Copies the element under the cursor through the clipboard file; false
  // when the kind has no copy rule.
  bool InsertCopyDevice(Entitys::TElement* e);
  void CopyActionExecute();
  void CutActionExecute();
  void PasteActionExecute();
  void CheckSchemeActionExecute();
  void AddSignalsToDebugActionExecute();
  void OrderActionExecute();
  void OrderVarDriverActionExecute();
  void N22Click();
  void N20Click();
  void ApplyAutoNames(const QString& prefix);
  // What ReloadScheme did. LinksDropped: the reload dropped duplicate links
  // and the new document is modified. Failed: the document could not be
  // saved, or what was saved could not be read back; the save or the loader
  // has said why, and the window keeps its document.
  enum class ReloadResult { Reloaded, LinksDropped, Failed };
  // Saves, frees and reloads the document.
  [[nodiscard]] ReloadResult ReloadScheme();
  void UndoExecute();
  void DeleteActionExecute();
  void FlipHorActionExecute();
  void EditPropertyActionExecute();
  // Draws the window anew with the settings as they are now: background,
  // grid, colours and the sheet's size.
  void RepaintWithSettings();
  void CenterSelectedActionExecute();
  void UpdateEditActions();
  void UpdateActionExecute();
  void PopupMenu1Popup();
  void StatusBarDblClick() override;
  void TestActionSaveListExecute();

  // Output (ChildWinPrint.cpp): the whole scheme black on white, unscaled,
  // with the file name at (10, 10).
  void PrintSchemActionExecute(QImage& canvas) override;
  void GetPrintExtents(int& maxX, int& maxY) const override;
  QString GetPrintShortName() const override;
  // The element listing on the printer (the caller opened the job).
  void PrintInfoActionExecute(QPrinter& printer, QPainter& painter);
  // The editor's own page header of the listing.
  void PrintFooter(QPainter& painter, int& y, int w) const;
  // The elements of a document as the listing prints them, starting below
  // y; footer prints the header of every further page.
  static void PrintElements(QPrinter& printer, QPainter& painter, TScheme& scheme, int& y, int w,
                            const std::function<void(QPainter&, int&, int)>& footer);
  // The print picture with the margin added to the extents, fineness device
  // pixels a unit (see ReportPrint::BlankPicture).
  QImage SchemePicture(int margin, int fineness = 1) const;
  // The print picture fitted onto one printer page, keeping its shape (one
  // job, one page); false when the printer could not start.
  [[nodiscard]] bool PrintPicture(QPrinter& printer);

  // True while an operation of this window must not be interrupted by an
  // autosave: a drag, a paste, a placement, or a modal dialog of the editor.
  bool IsAutosaveBlocked() const;

  Entitys::TEntity* CursorObjectValue() const { return LiveCursorObject(); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void ApplyZoom(int percent) override;
  bool IsDocumentModified() const override;
  QRect SelectionBounds() const override;
  [[nodiscard]] bool SaveDocumentForClose() override;

private:
  friend class TMDIChildPaintBox;
  void FormCreate();
  void CreateActions();
  void CreateMenus();
  void ApplyCursors();
  void SetScreenCursor(int number);  // 0 default, -1 hand point, 1..5 the editor cursors
  void FinishPlacement();
  // A press in a mode whose element reads a file: insert makes it (or,
  // when the file is refused, nothing), and it goes on the cursor.
  void PlaceReadFromFile(const std::function<void()>& insert);
  void PressInMode(int mode, Qt::KeyboardModifiers mods, QPoint p);
  void ReleaseAtRest(int mode, Qt::KeyboardModifiers mods, QPoint p);
  void MoveRubberRect(QPoint p, Qt::KeyboardModifiers mods);
  void ReleaseNumberElement(QPoint p);
  void ReleaseNumberConnector(QPoint p);
  void EndNumbering();
  void InsertCommonEnd(Entitys::TEntity* entity, bool selected);
  void SetCursorObject(Entitys::TEntity* entity);
  // The entity on the cursor while the document still holds it; null once
  // an undo, a delete or a cut took it out (it may be freed by then).
  Entitys::TEntity* LiveCursorObject() const;
  // Forgets an entity on the cursor that left the document.
  void ForgetGoneCursorObject();
  bool ShowInsertPinDialog();
  bool ShowInsertElementDialog();
  bool ShowConnectorDialog();
  bool ShowSymbolDialog();
  void PasteAt(QPoint p);
  QString SignalCommentAt(QPoint p) const;
  bool DebuggerInactive() const;

public:
  int ElementCounter = 0;
  int ConnectorCounter = 0;
  QString FsmFileName;

private:
  unsigned Mode = 0;
  QRect RubberRect;         // paint-box pixels: left, top, right, bottom
  bool RubberActive = false;
  bool RubberMoved = false;
  // Not owned; read only through LiveCursorObject, which finds it again in
  // the document by its serial.
  Entitys::TEntity* CursorObject = nullptr;
  quint64 m_cursorSerial = 0;
  QPoint LinkStart;
  QPoint RawPoint;
  QPoint PanOrigin{-1, -1};

  int m_scrollCursor = 0;         // cursor of the scroll box (0 default, -1 hand)
  int m_screenCursor = 0;         // the screen cursor; 0 = follow the scroll box
};
