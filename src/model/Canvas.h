#pragma once

#include "platform/WinColor.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

namespace Entitys {

// A picture kept sparse: runs of pixels per row, leaving out black, which
// leaves a canvas unchanged under exclusive-or (short black gaps inside a
// run are kept as 0). Each run's pixels are stored padded with 0 to a whole
// number of chunks, so that runs are combined a chunk at a time.
class TSparseImage
{
public:
  static constexpr int kChunk = 4;  // pixels combined at once
  struct Span {
    int x = 0;      // first column
    int len = 0;    // pixels in the run
    int start = 0;  // index of the first pixel in Pixels
  };

  int Width = 0;
  int Height = 0;
  std::vector<Span> Spans;     // by row, then by column
  std::vector<QRgb> Pixels;    // 0x00RRGGBB, each run padded to whole chunks
  std::vector<int> RowFirst;   // Height + 1 entries: first span of each row

  static TSparseImage FromImage(const QImage& image);
  // Stretch to width x height: destination column d stands for the source
  // columns from d * Width / width up to where column d + 1 starts (at least
  // that one), rows alike, and takes the first pixel of them that is not
  // black, row by row. Enlarged, that is the nearest pixel; reduced, no line
  // of the source is left out.
  TSparseImage Stretched(int width, int height) const;
  bool IsEmpty() const { return Pixels.empty(); }
  static int Padded(int len) { return (len + kChunk - 1) / kChunk * kChunk; }

private:
  // Closes the run begun at span.start with the pixels appended since.
  void EndSpan(Span& span);
  // Adds one row of width pixels as runs, its first span noted in RowFirst.
  void AppendRow(const QRgb* line, int width);
};

// The drawing surface an entity owner hands out: a persistent RGB32 back
// buffer (not owned) that pictures are combined into, the zoomed pixel that
// its top-left corner shows, the copy mode and the pen of rubber lines.
class TCanvas
{
public:
  enum class CopyMode { SrcCopy, SrcInvert };
  enum class PenMode { Copy, Xor };

  explicit TCanvas(QImage* image = nullptr) : Image(image) {}

  QImage* Image;                      // Format_RGB32, not owned
  QPoint Origin;                      // zoomed coordinate of the buffer's pixel (0, 0)
  CopyMode Mode = CopyMode::SrcInvert;
  TColor PenColor = 0xFFFFFF;         // rubber lines
  PenMode Pen = PenMode::Xor;
  quint64 Generation = 0;             // grows with every new ground: older pictures are gone

  // Combines a sparse picture whose top-left corner lands on the zoomed
  // point (x, y): exclusive-or in SrcInvert mode, plain copy otherwise.
  void DrawSparse(const TSparseImage& picture, int x, int y);
  // Copies an image unscaled with its top-left at the zoomed point (x, y),
  // in the canvas's copy mode (printed pictures). A buffer finer than its
  // coordinates (a device pixel ratio above 1, for a printer) takes the
  // image at that ratio: an image of the same ratio as it is, a coarser one
  // enlarged.
  void DrawImage(const QImage& image, int x, int y);
  // A white image of width x height for an entity's printed picture, as fine
  // as the buffer: a painter on it draws lines and texts at the buffer's
  // device pixel ratio.
  QImage NewPicture(int width, int height) const;
  // A one-pixel line between two zoomed points with the canvas pen. The same
  // pixels are set whichever end comes first, so a line drawn twice in the
  // exclusive-or pen is gone.
  void Line(QPoint a, QPoint b);
  void FillGround(TColor color);
  // Grid dots every step pixels (zoomed) inside the sheet of the given zoomed
  // size, as the editor paints them.
  void DrawGrid(int step, int sheetWidth, int sheetHeight, TColor color);
  // The buffer rectangle changed since the last call, and forgets it: the
  // part of the window to show again.
  QRect TakeDirty()
  {
    QRect dirty;
    if (m_dirtyX0 < m_dirtyX1)
      dirty = QRect(m_dirtyX0, m_dirtyY0, m_dirtyX1 - m_dirtyX0, m_dirtyY1 - m_dirtyY0);
    m_dirtyX0 = m_dirtyY0 = INT_MAX;
    m_dirtyX1 = m_dirtyY1 = INT_MIN;
    return dirty;
  }

private:
  // Notes that buffer pixels in [x0, x1) x [y0, y1) may have changed.
  void Touch(int x0, int y0, int x1, int y1)
  {
    if (!Image)
      return;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, Image->width());
    y1 = std::min(y1, Image->height());
    if (x0 >= x1 || y0 >= y1)
      return;
    m_dirtyX0 = std::min(m_dirtyX0, x0);
    m_dirtyY0 = std::min(m_dirtyY0, y0);
    m_dirtyX1 = std::max(m_dirtyX1, x1);
    m_dirtyY1 = std::max(m_dirtyY1, y1);
  }

  // The buffer rectangle changed since the last TakeDirty: [x0, x1) x [y0, y1).
  int m_dirtyX0 = INT_MAX, m_dirtyY0 = INT_MAX, m_dirtyX1 = INT_MIN, m_dirtyY1 = INT_MIN;
  // Sets the buffer pixels of the zoomed point (x, y): one, or a square of
  // them on a buffer finer than its coordinates.
  void Pixel(int x, int y, QRgb rgb);
  // The buffer's device pixels per coordinate unit.
  int Fineness() const;
};

// Truncating scale of a scheme coordinate to pixels, toward zero as integer
// division does, clamped to the int range.
inline int ScaleCoord(qint64 v, int zoom)
{
  const qint64 scaled = v * zoom / 100;  // truncates toward zero
  return int(std::clamp<qint64>(scaled, INT_MIN / 2, INT_MAX / 2));
}

// One bitmap of an entity's screen picture and where it goes.
struct TPicturePart {
  QPoint Offset;   // scheme position of the bitmap's top-left, relative to the entity's anchor
  QSize Size;      // bitmap size in scheme units (the stretch rectangle before zoom)
  std::shared_ptr<const TSparseImage> Source;
  bool Empty = false;  // all black: changes nothing at any zoom
};

// The cached stretch of one part for one destination size.
struct TZoomedPart {
  int DestWidth = 0;
  int DestHeight = 0;
  std::shared_ptr<const TSparseImage> Image;
};

// What an entity has combined into its canvas, so that hiding removes
// exactly those pixels.
struct TPaintedPicture {
  struct Piece {
    QPoint At;  // zoomed top-left
    std::shared_ptr<const TSparseImage> Image;
  };
  TCanvas* Canvas = nullptr;
  quint64 Generation = 0;  // the canvas's generation when painted
  std::vector<Piece> Pieces;
};

}  // namespace Entitys
