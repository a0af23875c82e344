#pragma once

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QPointer>

class QComboBox;
class QGroupBox;
class QPrinter;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QToolButton;
class TMDIChild;

// "Предварительный просмотр": the print preview of one document window (a
// scheme or a state-machine window) and its print command. The page is a
// white area sized from the printer's page and the scale; the window's print
// picture is stretched over it. Created at start-up and kept for the whole
// run; the previewed window is held by a guarded pointer, and when it closes
// the preview closes with it.
class TReport1 : public QDialog
{
  Q_OBJECT
  Q_DISABLE_COPY(TReport1)

public:
  explicit TReport1(QWidget* owner = nullptr);
  ~TReport1() override;

  // Components, named as the program and its tests find them.
  QWidget* Panel1 = nullptr;
  QToolButton* SpeedButton1 = nullptr;  // " Печать"
  QPushButton* Button1 = nullptr;       // "Выход"
  QGroupBox* RadioGroup2 = nullptr;     // "Ориентация"
  QRadioButton* Portrait = nullptr;     // "Книжная", index 0
  QRadioButton* Landscape = nullptr;    // "Альбомная", index 1
  QGroupBox* GroupBox2 = nullptr;       // "Масштаб"
  QComboBox* ComboBox2 = nullptr;       // the scale in percent
  QGroupBox* RadioGroup1 = nullptr;     // "Позиция", hidden: always "На страницу"
  QGroupBox* GroupBox1 = nullptr;       // "Бумага", hidden
  QComboBox* ComboBox1 = nullptr;
  QGroupBox* GroupBox3 = nullptr;       // "Увелич. картинку", hidden: always 1
  QComboBox* ComboBox3 = nullptr;
  QScrollArea* ScrollBox1 = nullptr;
  QWidget* PaintBox1 = nullptr;         // the page, white

  // Shows the preview of the scheme window's document.
  void ShowScheme(TMDIChild* window);
  // Shows the preview of a state-machine window (one that implements
  // TStateMachinePrintWindow); any other window shows nothing.
  void ShowFSM(QWidget* window);

  // The previewed window: the scheme window when one is set, otherwise the
  // state-machine window; null when none is set or it has gone.
  QWidget* PreviewedWindow() const;
  int Zoom() const { return m_zoom; }

  // Prints the previewed picture over one page after the print dialog;
  // false when cancelled, nothing to print, or the print failed (reported).
  [[nodiscard]] bool SpeedButton1Click();
  void RadioGroup2Click();
  void ComboBox2Change();
  // Sizes the page from the printer and the scale.
  void SizePage();
  // Makes the picture again from the document and repaints.
  void RefreshPicture();

  // The page painting: the picture stretched over the page less a 20-pixel
  // border (for tests and screenshots).
  void PaintBox1Paint(QPainter& painter) const;
  // Wheel over the page: Shift scrolls sideways, Ctrl takes steps of 75
  // instead of 15; a turn toward the user scrolls on.
  void ScrollBox1MouseWheel(int delta, Qt::KeyboardModifiers mods);
  // Middle-button panning: the press records the cursor, each move scrolls
  // by how far the cursor went, so the page follows the mouse.
  void PaintBox1MouseDown(Qt::MouseButton button, QPoint globalPos);
  void PaintBox1MouseMove(Qt::MouseButtons buttons, QPoint globalPos);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

private:
  void CreateControls();
  void Show(QWidget* scheme, QWidget* stateMachine);
  void FormActivate();
  void WindowGone();
  QPrinter& Printer() const;

  QPointer<QWidget> m_scheme;        // a TMDIChild, not owned
  QPointer<QWidget> m_stateMachine;  // a state-machine window, not owned
  int m_zoom = 100;                  // percent
  QPoint m_pan;                      // screen position of the last pan step
  QImage m_picture;                  // the window's print picture, made on show
};

// The preview form, from start-up to the end of the program.
extern TReport1* Report1;
