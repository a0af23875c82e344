#pragma once

#include "model/Canvas.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <functional>

class QAction;
class QContextMenuEvent;
class QDialog;
class QKeyEvent;
class QLabel;
class QProgressBar;
class QScrollArea;
class QStatusBar;
class QTimer;
class TEditorChild;

// The drawing surface of an editor window: the whole sheet at the current
// zoom. It shows the window's back buffer where it is visible; each window's
// own surface hands its mouse events to its window.
class TEditorPaintBox : public QWidget
{
public:
  explicit TEditorPaintBox(TEditorChild* window);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  TEditorChild* m_editor;
};

// What the scheme and the state-machine editor windows share: the paint box
// in its scroll box and the back buffer it shows, scrolling and zoom, the
// status bar, the autosave timer, modal dialogs, the question before a
// modified document is closed and the picture file. Each window owns its
// document and answers the hooks below from it.
class TEditorChild : public QWidget
{
  Q_OBJECT
  Q_DISABLE_COPY(TEditorChild)

public:
  // Components, named as the rest of the program finds them.
  QScrollArea* ScrollBox1 = nullptr;
  QWidget* PaintBox1 = nullptr;
  QStatusBar* StatusBar = nullptr;
  QProgressBar* ProgressBar = nullptr;  // over status panel 4, hidden
  QTimer* AutosaveTimer = nullptr;

  // The document's zoom in percent.
  virtual int GetZoom() const = 0;
  // Draws the visible part of the document into the back buffer.
  virtual void PaintBox1Paint() = 0;
  virtual void EscActionExecute() = 0;
  // Runs when the window comes to the front, inside the frame or with it.
  virtual void FormActivate() = 0;
  virtual void AutosaveTimerTimer() = 0;
  virtual void StatusBarDblClick() = 0;
  // The whole document black on white, unscaled, with the file name at
  // (10, 10); the largest right and bottom coordinates of its entities,
  // growing the values passed in; its file name without folder.
  virtual void PrintSchemActionExecute(QImage& canvas) = 0;
  virtual void GetPrintExtents(int& maxX, int& maxY) const = 0;
  virtual QString GetPrintShortName() const = 0;

  // Status bar panels 0 to 5.
  QString StatusText(int panel) const;
  void SetStatusText(int panel, const QString& text);

  // Keys released over the sheet: Esc, and the scroll keys.
  void FormKeyUp(int key, Qt::KeyboardModifiers mods = {});
  void ScrollBox1MouseWheel(int delta, Qt::KeyboardModifiers mods);
  void ZoomInActionExecute();
  void ZoomOutActionExecute();
  void ZoomMaxActionExecute();
  void ZoomNormalActionExecute();
  // Draws the whole visible part anew.
  void RedrawActionExecute();

  // The document's print picture with the margins added to its extents,
  // fineness device pixels a unit; null when that would be too large to hold.
  QImage DocumentPicture(int marginX, int marginY, int fineness = 1) const;
  // The picture file, a two-colour bitmap; true when written.
  bool PrintToFileActionExecute();
  [[nodiscard]] bool SavePicture(const QString& chosenName);

  // Where the sheet's context menu opens, in screen pixels: at the click for
  // the mouse; for the keyboard at the selection where it is in view, else at
  // the pointer where it is over the visible sheet, else amid the visible
  // sheet.
  QPoint ContextMenuPosition(const QContextMenuEvent& request) const;

  // Scroll position of the paint box in the scroll box, pixels.
  QPoint ScrollPosition() const;
  void SetScrollPosition(QPoint p);
  // Runs a modal dialog of the editor: the window's timers wait meanwhile.
  int ExecModal(QDialog& dialog);
  // The back buffer as shown (for tests and screenshots).
  const QImage& BackBuffer() const { return m_buffer; }
  // Redraws the whole visible part into the back buffer.
  void RedrawBuffer();
  // Shows what changed on the back buffer since it was last shown.
  void ShowBuffer();
  QPoint LastPointValue() const { return LastPoint; }

protected:
  explicit TEditorChild(QWidget* owner);
  ~TEditorChild() override;

  // Sets the document's zoom and shows the sheet at it.
  virtual void ApplyZoom(int percent) = 0;
  virtual bool IsDocumentModified() const = 0;
  // The bounds of the document's selection in document units; null when
  // nothing is selected.
  virtual QRect SelectionBounds() const = 0;
  // The frame's save command for this window's document; true only when
  // the document was written.
  [[nodiscard]] virtual bool SaveDocumentForClose() = 0;
  // Stops the window's timers when it closes.
  virtual void StopTimers();

  // Builds the scroll box as a child of parent around the paint box, with
  // this window watching the sheet's keys, wheel and clicks.
  void CreateScrollBox(QWidget* parent, TEditorPaintBox* paintBox);
  void CreateStatusBar();
  void CreateAutosaveTimer();
  QAction* NewAction(const QString& name, const QString& caption, const QKeySequence& key = {});

  // The window's and its MDI frame's caption.
  void ShowCaption(const QString& caption);
  // Paint-box pixels to document units on the grid, and back.
  QPoint ToDocument(QPoint pixel) const;
  QPoint ToPixel(QPoint point) const;
  void ScrollBy(int dx, int dy);
  void EnsureBuffer();
  // Sizes the paint box to the sheet at the document's zoom.
  void ResizeSheet();
  // After a zoom change: the sheet's new size, scrolled to keep the last
  // point, drawn anew.
  void FitSheetToZoom();
  // The rubber line of a drawing and the dotted selection frame (paint-box
  // pixels), drawn on the back buffer by exclusive-or.
  void XorRubberLine(QPoint from, QPoint to);
  void XorFocusRect(const QRect& r);
  // Paints the document on image, black on white, unscaled: paintEntities
  // draws its entities, then the file name goes to (10, 10).
  static void PaintBlackOnWhite(QImage& image, const QString& fileName,
                                const std::function<void(Entitys::TCanvas&)>& paintEntities);
  // Starts the autosave timer again when its period changed in the settings
  // (or stops it): a user who switches windows often must still get copies.
  void RestartAutosaveTimer();
  bool IsModalOpen() const { return m_modalDepth > 0; }
  // True unless another window of the frame's window area is in front.
  bool IsFrontWindow() const;
  // What the window does with the events of the sheet, the scroll box and
  // the status bar that it watches; true when the event is taken.
  bool FilterViewEvent(QObject* watched, QEvent* event);

  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

  int GridStep = 0;               // document units, 0 = no snapping
  QPoint LastPoint;               // document units: where the mouse was last
  QImage m_buffer;                // the visible part of the sheet, Format_RGB32
  Entitys::TCanvas m_canvas;      // over m_buffer
  bool m_bufferValid = false;
  int m_modalDepth = 0;
  QLabel* m_panels[6] = {};
  bool m_closing = false;

private:
  friend class TEditorPaintBox;
  bool TakeViewKey(QKeyEvent* key);
  // The paint-box pixels on the screen: within the scroll box's view, the
  // window area around this window, the window and the screen.
  QRect VisibleSheet() const;
};
