#pragma once

#include "model/Canvas.h"
#include "scheme/SchemeWindow.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPainter;
class QDialog;
class QPrinter;
class QProgressBar;
class QScrollArea;
class QStatusBar;
class TScheme;

namespace Entitys {
class TElement;
class TEntity;
}  // namespace Entitys

// The scheme editor window: one scheme document drawn on a paint box inside
// a scroll box and edited with the mouse according to a mode word. Owns its
// document; the frame wraps it in an MDI sub-window and forwards its mode,
// clipboard, zoom, delete, undo, flip and print commands to it.
class TMDIChild : public QWidget, public TSchemeWindow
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
  QScrollArea* ScrollBox1 = nullptr;
  QWidget* PaintBox1 = nullptr;
  QStatusBar* StatusBar = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QMenu* PopupMenu3 = nullptr;
  QTimer* AutosaveTimer = nullptr;
  QProgressBar* ProgressBar = nullptr;  // over status panel 4, hidden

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

  // Status bar panels 0 to 5.
  QString StatusText(int panel) const;
  void SetStatusText(int panel, const QString& text);

  // Event handlers.
  void PaintBox1Paint();
  void PaintBox1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint pixel, bool doubleClick);
  void PaintBox1MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods, QPoint pixel);
  void PaintBox1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint pixel, bool doubleClick);
  void PaintBox1DblClick();
  void FormKeyUp(int key, Qt::KeyboardModifiers mods);
  void ScrollBox1MouseWheel(int delta, Qt::KeyboardModifiers mods);
  // Runs when the window comes to the front, inside the frame or with it.
  void FormActivate();
  void AutosaveTimerTimer();

  // Zoom, Esc and manipulation.
  void ZoomInActionExecute();
  void ZoomOutActionExecute();
  void ZoomMaxActionExecute();
  void ZoomNormalActionExecute();
  void EscActionExecute();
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
  void RedrawActionExecute();
  // Draws the window anew with the settings as they are now: background,
  // grid, colours and the sheet's size.
  void RepaintWithSettings();
  void CenterSelectedActionExecute();
  void UpdateEditActions();
  void UpdateActionExecute();
  void PopupMenu1Popup();
  void StatusBarDblClick();
  void TestActionSaveListExecute();

  // Output (ChildWinPrint.cpp): the whole scheme black on white, unscaled,
  // with the file name at (10, 10).
  void PrintSchemActionExecute(QImage& canvas);
  // The element listing on the printer (the caller opened the job).
  void PrintInfoActionExecute(QPrinter& printer, QPainter& painter);
  // The editor's own page header of the listing.
  void PrintFooter(QPainter& painter, int& y, int w) const;
  // The elements of a document as the listing prints them, starting below
  // y; footer prints the header of every further page.
  static void PrintElements(QPrinter& printer, QPainter& painter, TScheme& scheme, int& y, int w,
                            const std::function<void(QPainter&, int&, int)>& footer);
  // The picture file, a two-colour bitmap; true when written.
  bool PrintToFileActionExecute();
  [[nodiscard]] bool SavePicture(const QString& chosenName);
  QImage SchemePicture(int margin) const;
  // The print picture stretched over one printer page (one job, one page);
  // false when the printer could not start.
  [[nodiscard]] bool PrintPicture(QPrinter& printer);

  // Scroll position of the paint box in the scroll box, pixels.
  QPoint ScrollPosition() const;
  void SetScrollPosition(QPoint p);
  // True while an operation of this window must not be interrupted by an
  // autosave: a drag, a paste, a placement, or a modal dialog of the editor.
  bool IsAutosaveBlocked() const;
  // The back buffer as shown (for tests and screenshots).
  const QImage& BackBuffer() const { return m_buffer; }
  // Redraws the whole visible part into the back buffer.
  void RedrawBuffer();

  QPoint LastPointValue() const { return LastPoint; }
  Entitys::TEntity* CursorObjectValue() const { return LiveCursorObject(); }

protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool event(QEvent* event) override;

private:
  friend class TMDIChildPaintBox;
  void FormCreate();
  void CreateActions();
  void CreateMenus();
  void CreateStatusBar();
  QAction* NewAction(const QString& name, const QString& caption, const QKeySequence& key = {});
  void ApplyCursors();
  void SetScreenCursor(int number);  // 0 default, -1 hand point, 1..5 the editor cursors
  QPoint ToScheme(QPoint pixel) const;
  QPoint ToPixel(QPoint scheme) const;
  void ApplyZoom(int percent);
  void XorRubberLine(QPoint from, QPoint to);
  void XorRubberRect();
  void FinishPlacement();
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
  void ScrollBy(int dx, int dy);
  // Runs a modal dialog of the editor: the autosave waits meanwhile.
  int ExecModal(QDialog& dialog);
  void EnsureBuffer();
  bool ShowInsertPinDialog();
  bool ShowInsertElementDialog();
  bool ShowConnectorDialog();
  bool ShowSymbolDialog();
  void PasteAt(QPoint p);
  QString SignalCommentAt(QPoint p) const;
  bool DebuggerInactive() const;
  void ShowBuffer();
  bool IsModalOpen() const { return m_modalDepth > 0; }
  // True unless another window of the frame's window area is in front.
  bool IsFrontWindow() const;

public:
  int ElementCounter = 0;
  int ConnectorCounter = 0;
  QString FsmFileName;

private:
  unsigned Mode = 0;
  int GridStep = 0;
  QPoint LastPoint;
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

  QImage m_buffer;                // the visible part of the sheet, Format_RGB32
  Entitys::TCanvas m_canvas;      // over m_buffer
  bool m_bufferValid = false;
  int m_scrollCursor = 0;         // cursor of the scroll box (0 default, -1 hand)
  int m_screenCursor = 0;         // the screen cursor; 0 = follow the scroll box
  int m_modalDepth = 0;
  QLabel* m_panels[6] = {};
  bool m_closing = false;
};
