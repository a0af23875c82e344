#pragma once

#include "fsm/FSMWindow.h"
#include "scheme/EditorChild.h"
#include "scheme/ReportPrint.h"

#include <QImage>
#include <QPoint>
#include <QRect>

class QAction;
class QListWidget;
class QMenu;
class QSplitter;
class QTimer;
class QToolBar;
class QToolButton;
class TFSMScheme;

// The state-machine editor window: one state-machine document drawn on a
// paint box inside a scroll box, edited with the mouse by mode, with the
// machine's input and output lists beside it and a step simulation driven
// by a 10 ms timer. Owns its document; the frame wraps it in an MDI
// sub-window and forwards its zoom, clipboard, delete, undo and print
// commands to it.
class TFSMChild : public TEditorChild, public TFSMWindow, public TStateMachinePrintWindow
{
  Q_OBJECT
  Q_DISABLE_COPY(TFSMChild)

public:
  // Flags of the mode word above the mode number.
  static constexpr unsigned kPending = 0x4000;  // a drawing has begun, or state insertion is armed
  static constexpr unsigned kPlacing = 0x8000;  // a new state is down and the button still held

  explicit TFSMChild(QWidget* owner = nullptr);
  ~TFSMChild() override;

  TFSMScheme* Scheme = nullptr;  // owns

  // Components, named as the rest of the program finds them.
  QToolBar* Toolbar971 = nullptr;       // "Управление машиной состояний"
  QToolButton* ToolbarButton978 = nullptr;  // select mode
  QToolButton* ToolbarButton974 = nullptr;  // state mode
  QToolButton* ToolbarButton977 = nullptr;  // transition mode
  QToolButton* ToolbarButton971 = nullptr;  // reset-transition mode
  QToolButton* ToolbarButton975 = nullptr;  // inputs dialog
  QToolButton* ToolbarButton973 = nullptr;  // outputs dialog
  QToolButton* tbSimul = nullptr;
  QSplitter* Splitter2 = nullptr;
  QWidget* Panel1 = nullptr;
  QListWidget* inBox = nullptr;   // inputs; checked 1, unchecked 0, grayed X
  QListWidget* outBox = nullptr;  // outputs
  QMenu* PopupMenu1 = nullptr;
  QMenu* PopupMenu3 = nullptr;  // while a drawing is pending
  QTimer* Timer1 = nullptr;  // simulation steps, 10 ms

  // Actions of ChildActionList.
  QAction* SetModeSelectAction = nullptr;
  QAction* SetModeDeviceAction = nullptr;
  QAction* SetModeWireAction = nullptr;
  QAction* SetModeConnectAction = nullptr;
  QAction* EscAction = nullptr;
  QAction* Undo = nullptr;
  QAction* DeleteAction = nullptr;
  QAction* DeleteSelectedAction = nullptr;
  QAction* CopyAction = nullptr;
  QAction* CutAction = nullptr;
  QAction* PasteAction = nullptr;
  QAction* EditPropertyAction = nullptr;
  QAction* RedrawAction = nullptr;
  QAction* ZoomInAction = nullptr;
  QAction* ZoomOutAction = nullptr;
  QAction* ZoomNormalAction = nullptr;
  QAction* ZoomMaxAction = nullptr;
  QAction* CenterSelectedAction = nullptr;
  QAction* PrintToFileAction = nullptr;
  QAction* SimulateAction = nullptr;
  QAction* PrintSchemAction = nullptr;
  QAction* FlipHorAction = nullptr;
  QAction* CheckSchemeAction = nullptr;
  QAction* N1 = nullptr;  // "Выбор" of PopupMenu1, checked in mode 1
  QAction* N2 = nullptr;  // "Переход" (reset-transition mode)
  QAction* N3 = nullptr;  // "Состояние" (state mode)
  QAction* FlipSeparator = nullptr;

  // TfsmOwner / TFSMWindow
  Entitys::TCanvas* GetCanvas() const override;
  int GetZoom() const override;
  TFSMScheme* GetFsmDocument() const override { return Scheme; }
  void SetDocumentCaption(const QString& caption) override;
  void ShowZoom(int percent) override;
  void ProgressBegin(int maximum) override;
  void ProgressPosition(int position) override;
  void ProgressEnd() override;
  void AddInputItem(const QString& name) override;
  void AddOutputItem(const QString& name) override;
  QString InputBoxPattern() const override;
  void ShowOutputs(const QString& outputs) override;
  // New states go on numbering after those read from the file.
  void StateLoaded() override { ++m_stateCounter; }

  // Mode word: the mode number and the two flags.
  void SetMode(unsigned word);
  int GetMode() const { return int(Mode & 0xFFF); }
  unsigned ModeWord() const { return Mode; }
  bool IsSimulating() const { return Simulating; }

  // Event handlers (FSMChildMouse.cpp).
  void PaintBox1Paint() override;
  void PaintBox1MouseDown(Qt::MouseButton button, QPoint pixel, bool doubleClick);
  void PaintBox1MouseMove(Qt::MouseButtons buttons, QPoint pixel, QPoint screen);
  void PaintBox1MouseUp(Qt::MouseButton button, QPoint pixel, bool doubleClick);
  void PaintBox1DblClick();
  void FormActivate() override;
  void AutosaveTimerTimer() override;
  void StatusBarDblClick() override;

  // Drawing (FSMChildMouse.cpp).
  void AddLinkPoint(int x, int y);
  void EndLinkDrawing();
  void CreateLinkFromPoints(int sourceNumber, FSMEntitys::TfsmElement* target, QPoint end);
  void CreateResetLink(FSMEntitys::TfsmElement* state, QPoint start);
  void InsertDeviceActionExecute();
  void InsertSymbolActionExecute(FSMEntitys::TfsmEntity* object);
  void EscActionExecute() override;

  // Commands (FSMChildCommands.cpp).
  void CopyActionExecute();
  void CutActionExecute();
  void PasteActionExecute();
  void DeleteActionExecute();
  void UndoExecute();
  void EditPropertyActionExecute();
  void FlipHorActionExecute();
  void CenterSelectedActionExecute();
  void CheckSchemeActionExecute();
  void SimulateActionExecute();
  void Timer1Timer();
  void inBoxClickCheck();
  void inBoxDblClick();
  void ToolbarButton975Click();
  void ToolbarButton973Click();
  // The signals dialog adds or removes a pattern character of every label
  // of one kind (outputs: state output values; else transition conditions).
  bool InsertPinBit(bool outputs);
  bool RemovePinBit(int index, bool outputs);
  void UpdateClipboardActions();
  // Runs every enabling rule of the window.
  void UpdateActionStates();
  // The whole machine black on white, unscaled, with the file name at (10, 10).
  void PrintSchemActionExecute(QImage& canvas) override;
  void GetPrintExtents(int& maxX, int& maxY) const override;
  QString GetPrintShortName() const override;

  // The clipboard file "clip.brd" in the current folder.
  static QString ClipboardPath();

  // True while an operation of this window must not be interrupted by an
  // autosave: a drag, a paste, a pending drawing, a placement or a modal
  // dialog of the editor.
  bool IsAutosaveBlocked() const;
  int StateCounter() const { return m_stateCounter; }
  // The drawing's collected points and its source state (by number, -1 none).
  int PointCount() const { return m_pointCount; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void ApplyZoom(int percent) override;
  bool IsDocumentModified() const override;
  QRect SelectionBounds() const override;
  [[nodiscard]] bool SaveDocumentForClose() override;
  void StopTimers() override;

private:
  friend class TFSMChildPaintBox;
  void FormCreate();
  void CreateActions();
  void CreateToolBar();
  void CreateMenus();
  void CreateSignalLists();
  void PressInMode(QPoint p, QPoint pixel);
  void PressTransition(QPoint p);
  void PressReset(QPoint p);
  void ReleaseInMode(QPoint p);
  // Stops the simulation before an edit changes what its next step reads.
  void StopSimulationForEdit();
  // The object created last while the document still holds it.
  FSMEntitys::TfsmEntity* CurrentObject() const;
  void SetCurrentObject(FSMEntitys::TfsmEntity* object);
  void ShowSignalsDialog(bool outputs);
  // Ends a pending drawing before an edit takes objects away.
  void CancelDrawing();
  void ApplyCursor();
  // The document's check, its message shown; true when the machine is
  // valid.
  bool CheckMachine();

  unsigned Mode = 0;
  QPoint PressPoint;             // document units
  QRect Band;                    // paint-box pixels: left, top, right, bottom
  QPoint BandStart;
  bool BandActive = false;
  bool BandCleared = false;
  int m_pointCount = 0;
  QPoint m_points[4];            // document units
  int m_sourceNumber = -1;       // the source state of the drawing, by number
  QPoint Anchor;                 // start of the rubber line
  int m_currentNumber = -1;      // the object created last, by number
  QPoint ScreenPosition;         // for panning with the middle button
  int m_stateCounter = 0;
  bool Simulating = false;
  int m_cursor = 0;              // 0 default, else an editor cursor
  bool m_fillingBoxes = false;  // the lists are being filled, not clicked
};
