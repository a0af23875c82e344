#pragma once

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRectF>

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
// picture lies on it where the printer puts it (ReportPrint::PictureRect),
// keeping its shape, drawn as finely as the screen shows it. Created at
// start-up and kept for the whole run; the previewed window is held by a
// guarded pointer, and when it closes the preview closes with it.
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
  // Sizes the page from the printer and the scale, and makes the picture
  // for it.
  void SizePage();
  // Makes the picture again from the document for the page as shown, and
  // repaints.
  void RefreshPicture();

  // The page painting: white, with the picture where the printer puts it on
  // its page (for tests and screenshots).
  void PaintBox1Paint(QPainter& painter) const;
  // Where the picture lies on the page as shown, in the page's pixels, as
  // the last refresh placed it.
  QRectF PictureArea() const { return m_area; }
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
  // The window's print picture reduced to the size it is shown at, in the
  // screen's device pixels; made on show and whenever the page changes.
  QImage m_picture;
  QRectF m_area;  // where m_picture lies on the page (ReportPrint::PictureRect)
};

// The preview form, from start-up to the end of the program.
extern TReport1* Report1;
