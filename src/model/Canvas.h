#pragma once

#include "platform/WinColor.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <memory>
#include <vector>

namespace Entitys {

// A picture kept sparse: runs of pixels per row, leaving out black, which
// leaves a canvas unchanged under exclusive-or (short black gaps inside a
// run are kept as 0).
class TSparseImage
{
public:
  struct Span {
    int y = 0;      // row
    int x = 0;      // first column
    int len = 0;    // pixels in the run
    int start = 0;  // index of the first pixel in Pixels
  };

  int Width = 0;
  int Height = 0;
  std::vector<Span> Spans;     // by row, then by column
  std::vector<QRgb> Pixels;    // 0x00RRGGBB
  std::vector<int> RowFirst;   // Height + 1 entries: first span of each row

  static TSparseImage FromImage(const QImage& image);
  // Nearest-neighbour stretch to width x height: destination column d takes
  // source column d * Width / width (and rows alike).
  TSparseImage Stretched(int width, int height) const;
  bool IsEmpty() const { return Pixels.empty(); }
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
  // in the canvas's copy mode (printed pictures).
  void DrawImage(const QImage& image, int x, int y);
  // A one-pixel line between two zoomed points with the canvas pen. The same
  // pixels are set whichever end comes first, so a line drawn twice in the
  // exclusive-or pen is gone.
  void Line(QPoint a, QPoint b);
  void FillGround(TColor color);
  // Grid dots every step pixels (zoomed) inside the sheet of the given zoomed
  // size, as the editor paints them.
  void DrawGrid(int step, int sheetWidth, int sheetHeight, TColor color);

private:
  void Pixel(int x, int y, QRgb rgb);
};

// Truncating scale of a scheme coordinate to pixels, toward zero as integer
// division does, clamped to the int range.
int ScaleCoord(qint64 v, int zoom);

// One bitmap of an entity's screen picture and where it goes.
struct TPicturePart {
  QPoint Offset;   // scheme position of the bitmap's top-left, relative to the entity's anchor
  QSize Size;      // bitmap size in scheme units (the stretch rectangle before zoom)
  std::shared_ptr<const TSparseImage> Source;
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
