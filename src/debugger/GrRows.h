#pragma once

#include "platform/WinColor.h"

#include <QFrame>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;
class QScrollArea;

// The strip of one row: a 1624 x 34 widget on the strips' scroll box whose
// upper 22 pixels show the row's picture. The picture is an 8-bit indexed
// image, so that a fresh ground (60 of them at once when the traces wrap)
// is a quarter of the copying; each line drawn repaints only the columns it
// touched.
class TGrStrip : public QWidget
{
  Q_OBJECT
  Q_DISABLE_COPY(TGrStrip)

public:
  static constexpr int kWidth = 1624;
  static constexpr int kHeight = 34;

  explicit TGrStrip(QWidget* parent);

  const QImage& Picture() const { return m_picture; }
  // The picture becomes a copy of ground (the window's TIm, indexed 8-bit).
  void LoadPicture(const QImage& ground);
  // A level or edge line (horizontal or vertical) of the given width and
  // colour into the picture, as a square-capped pen draws it.
  void DrawLine(QPoint from, QPoint to, int width, TColor colour);
  // What the last paint event of this strip covered (its columns).
  QRect LastPaintedRect() const { return m_lastPainted; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QImage m_picture;
  QRect m_lastPainted;
};

// The strips' horizontal position as the rows move it. While it is held
// (through one timer event of the window), the rows' moves are gathered and
// the strips scroll once, to where the last move left them: the window shows
// the same as after each move, without scrolling the strips away and back,
// and repainting them all twice, within one event.
class TGrScroll
{
public:
  explicit TGrScroll(QScrollArea* box) : m_box(box) {}
  TGrScroll(const TGrScroll&) = delete;
  TGrScroll& operator=(const TGrScroll&) = delete;

  int Value() const;
  // Within the scroll bar's range, as the bar itself takes a value.
  void SetValue(int value);
  int ViewWidth() const;
  void Hold();
  // The last hold released: the strips scroll to the gathered position.
  void Release();

private:
  QScrollArea* m_box;  // ScrollPapa
  int m_holds = 0;
  int m_pending = 0;  // the position while held
};

// Holds the strips' position for its lifetime.
class TGrScrollHold
{
public:
  explicit TGrScrollHold(TGrScroll& scroll) : m_scroll(scroll) { m_scroll.Hold(); }
  ~TGrScrollHold() { m_scroll.Release(); }
  TGrScrollHold(const TGrScrollHold&) = delete;
  TGrScrollHold& operator=(const TGrScrollHold&) = delete;

private:
  TGrScroll& m_scroll;
};

// One row of the timing diagram: a 150 x 34 panel on the names' scroll box
// (ScrollMammy) with the name panel In and its label InSignName, and its
// strip ProgresTimer on the strips' scroll box (ScrollPapa). The timing
// window creates its 30 input and 30 output rows once and keeps them; a
// row is set up (Init) when a signal takes it and released with all the
// others.
class TGrRow : public QFrame
{
  Q_OBJECT
  Q_DISABLE_COPY(TGrRow)

public:
  static constexpr int kRowHeight = 35;  // pixels from one row to the next
  static constexpr int kLowY = 17;
  static constexpr int kHighY = 3;
  static constexpr int kLastX = 1621;  // the trace wraps after this x
  static constexpr int kPenWidth = 2;
  // Pen colours (0x00BBGGRR): inputs with and without the colour flag, then
  // outputs.
  static constexpr TColor kLime = 0x00FF00;
  static constexpr TColor kGreen = 0x008000;
  static constexpr TColor kAqua = 0xFFFF00;
  static constexpr TColor kBlue = 0xFF0000;

  QFrame* In;
  QLabel* InSignName;
  TGrStrip* ProgresTimer;

  int Byte = 0;  // the signal's place in the run-time memory
  int Bit = 0;
  int RowNumber = 0;  // position among all rows in use
  bool ColourFlag = false;
  int Level = 0;  // 0 low, 1 high
  int X = 1;      // the pen's next point
  int Y = kLowY;
  int Step = 1;  // pixels per tick
  bool InUse = false;

  QString SignalName() const { return m_name; }
  TColor PenColour() const { return ColourFlag ? m_colourWithFlag : m_colourWithoutFlag; }

  // Takes the row for a signal: geometry, ground, pen, name; shown.
  void Init(int row, int byte, int bit, bool colourFlag, const QString& name);
  // Advances the trace by one step.
  virtual void Tick();
  // A fresh ground; the pen back at x 1 on the row's level.
  void Reset();
  void HideStrip();
  // Hides the row and its strip and releases it.
  void Release();

protected:
  TGrRow(QWidget* names, QWidget* strips, TGrScroll& scroll, const QImage& ground, bool output,
         TColor colourWithFlag, TColor colourWithoutFlag);
  // The level changes: the next tick draws the edge at the current x.
  void Flip();

private:
  TGrScroll& m_scroll;      // the position of ScrollPapa, which owns the strip
  const QImage m_ground;    // the window's TIm (shared, never written)
  const bool m_output;
  const TColor m_colourWithFlag;
  const TColor m_colourWithoutFlag;
  QPoint m_pen;  // where the last line ended
  QString m_name;
};

// An input row: a click on its name toggles the input in the debugger.
class TInGr final : public TGrRow
{
  Q_OBJECT

public:
  TInGr(QWidget* names, QWidget* strips, TGrScroll& scroll, const QImage& ground);

  // Toggles the input: level, the debugger's check mark and memory bit,
  // and the edge on the strip.
  void InSignClick();
  void Toggle() { InSignClick(); }
  void SetState(int level);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool m_releaseEndsDoubleClick = false;  // the release after a double click is no click of its own
};

// An output row: follows the debugger's output list.
class TOutGr final : public TGrRow
{
  Q_OBJECT

public:
  TOutGr(QWidget* names, QWidget* strips, TGrScroll& scroll, const QImage& ground);

  void InSignClick() { Flip(); }
  // Toggles when the debugger's output differs from the row's level.
  void Poll();
  void Tick() override;
};
