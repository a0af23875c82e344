#include "model/Canvas.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace Entitys {

namespace {
constexpr int kMaxGap = 8;  // black pixels kept inside a run
}  // namespace

void TSparseImage::EndSpan(Span& span)
{
  span.len = int(Pixels.size()) - span.start;
  Pixels.resize(size_t(span.start + Padded(span.len)), 0);
  Spans.push_back(span);
}

void TSparseImage::AppendRow(const QRgb* line, int width)
{
  RowFirst.push_back(int(Spans.size()));
  int x = 0;
  while (x < width) {
    if ((line[x] & 0xFFFFFF) == 0) {
      ++x;
      continue;
    }
    Span span;
    span.x = x;
    span.start = int(Pixels.size());
    // Short black gaps are kept inside the run (as 0, which changes
    // nothing under exclusive-or): fewer, longer runs are cheaper to draw.
    int end = x;
    while (end < width) {
      if ((line[end] & 0xFFFFFF) != 0) {
        ++end;
        continue;
      }
      int next = end;
      while (next < width && (line[next] & 0xFFFFFF) == 0 && next - end <= kMaxGap)
        ++next;
      if (next < width && next - end <= kMaxGap && (line[next] & 0xFFFFFF) != 0)
        end = next;
      else
        break;
    }
    for (int i = x; i < end; ++i)
      Pixels.push_back(line[i] & 0xFFFFFF);
    x = end;
    EndSpan(span);
  }
}

TSparseImage TSparseImage::FromImage(const QImage& source)
{
  const QImage image = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
                           ? source
                           : source.convertToFormat(QImage::Format_RGB32);
  TSparseImage out;
  out.Width = image.width();
  out.Height = image.height();
  out.RowFirst.reserve(size_t(out.Height) + 1);
  for (int y = 0; y < out.Height; ++y)
    out.AppendRow(reinterpret_cast<const QRgb*>(image.constScanLine(y)), out.Width);
  out.RowFirst.push_back(int(out.Spans.size()));
  return out;
}

TSparseImage TSparseImage::Stretched(int width, int height) const
{
  TSparseImage out;
  out.Width = std::max(width, 0);
  out.Height = std::max(height, 0);
  if (width == Width && height == Height) {
    out = *this;
    return out;
  }
  // The source lines a destination line d stands for: from d * source /
  // destination up to where the next one starts, at least that one. Reduced,
  // every source line belongs to one destination line, so that a line one
  // pixel thin (the bottom edge of a box at 50 %) is never left out.
  auto covered = [](int d, int source, int destination) {
    const int first = int(qint64(d) * source / destination);
    const int end = std::max(first + 1, int(qint64(d + 1) * source / destination));
    return std::make_pair(first, std::min(end, source));
  };
  std::vector<std::pair<int, int>> columns(size_t(out.Width));
  for (int d = 0; d < out.Width; ++d)
    columns[size_t(d)] = covered(d, Width, out.Width);
  std::vector<QRgb> source(size_t(std::max(Width, 0)));
  std::vector<QRgb> row(size_t(out.Width));
  out.RowFirst.reserve(size_t(out.Height) + 1);
  for (int dy = 0; dy < out.Height; ++dy) {
    std::fill(row.begin(), row.end(), 0);
    if (Width > 0 && Height > 0) {
      const auto [firstRow, endRow] = covered(dy, Height, out.Height);
      // Each pixel takes the first one that is not black of the source
      // pixels it stands for, row by row: the nearest one when that is not.
      for (int sy = firstRow; sy < endRow; ++sy) {
        if (RowFirst[sy] == RowFirst[sy + 1])
          continue;
        std::fill(source.begin(), source.end(), 0);
        for (int s = RowFirst[sy]; s < RowFirst[sy + 1]; ++s) {
          const Span& span = Spans[s];
          std::copy_n(Pixels.begin() + span.start, span.len, source.begin() + span.x);
        }
        for (int d = 0; d < out.Width; ++d) {
          if (row[size_t(d)] != 0)
            continue;
          for (int sx = columns[size_t(d)].first; sx < columns[size_t(d)].second; ++sx)
            if (source[size_t(sx)] != 0) {
              row[size_t(d)] = source[size_t(sx)];
              break;
            }
        }
      }
    }
    out.AppendRow(row.data(), out.Width);
  }
  out.RowFirst.push_back(int(out.Spans.size()));
  return out;
}

namespace {
// Exclusive-or of whole chunks: count pixels from src into dst, count a
// multiple of the chunk.
using Chunk = quint32 __attribute__((vector_size(TSparseImage::kChunk * sizeof(QRgb))));

inline void XorChunks(QRgb* dst, const QRgb* src, int count)
{
  for (int i = 0; i < count; i += TSparseImage::kChunk) {
    Chunk a, b;
    std::memcpy(&a, dst + i, sizeof a);
    std::memcpy(&b, src + i, sizeof b);
    a ^= b;
    std::memcpy(dst + i, &a, sizeof a);
  }
}
}  // namespace

void TCanvas::DrawSparse(const TSparseImage& picture, int x, int y)
{
  if (picture.Spans.empty() || !Image || Image->isNull())
    return;
  const int bx = x - Origin.x(), by = y - Origin.y();
  const int w = Image->width(), h = Image->height();
  if (bx >= w || by >= h || bx + picture.Width <= 0 || by + picture.Height <= 0)
    return;
  Touch(bx, by, bx + picture.Width, by + picture.Height);
  uchar* bits = Image->bits();
  const qsizetype stride = Image->bytesPerLine();
  const bool invert = Mode == CopyMode::SrcInvert;
  const int rowFrom = std::max(0, -by), rowTo = std::min(picture.Height, h - by);
  const QRgb* pixels = picture.Pixels.data();
  for (int row = rowFrom; row < rowTo; ++row) {
    auto* line = reinterpret_cast<QRgb*>(bits + (by + row) * stride);
    const int spanTo = picture.RowFirst[size_t(row) + 1];
    for (int s = picture.RowFirst[size_t(row)]; s < spanTo; ++s) {
      const TSparseImage::Span& span = picture.Spans[size_t(s)];
      int from = bx + span.x;
      const QRgb* px = pixels + span.start;
      if (invert && from >= 0 && from + TSparseImage::Padded(span.len) <= w) {
        // The padding lands on pixels of the same row and leaves them be.
        XorChunks(line + from, px, TSparseImage::Padded(span.len));
        continue;
      }
      int to = from + span.len;
      if (from < 0) {
        px -= from;
        from = 0;
      }
      to = std::min(to, w);
      if (invert) {
        for (int i = from; i < to; ++i)
          line[i] ^= *px++;
      } else {
        for (int i = from; i < to; ++i, ++px)
          if (*px)
            line[i] = 0xFF000000u | *px;
      }
    }
  }
}

int TCanvas::Fineness() const
{
  return Image ? std::max(1, qRound(Image->devicePixelRatio())) : 1;
}

QImage TCanvas::NewPicture(int width, int height) const
{
  const int k = Fineness();
  QImage picture(std::max(width, 1) * k, std::max(height, 1) * k, QImage::Format_RGB32);
  picture.setDevicePixelRatio(k);
  picture.fill(Qt::white);
  return picture;
}

void TCanvas::DrawImage(const QImage& source, int x, int y)
{
  if (!Image || Image->isNull())
    return;
  const int k = Fineness();
  QImage image = source.convertToFormat(QImage::Format_RGB32);
  if (qRound(image.devicePixelRatio()) != k && !image.isNull()) {
    const QSize size = image.deviceIndependentSize().toSize() * k;
    image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  }
  const int bx = (x - Origin.x()) * k, by = (y - Origin.y()) * k;
  Touch(bx, by, bx + image.width(), by + image.height());
  for (int sy = std::max(0, -by); sy < image.height() && by + sy < Image->height(); ++sy) {
    const auto* src = reinterpret_cast<const QRgb*>(image.constScanLine(sy));
    auto* dst = reinterpret_cast<QRgb*>(Image->scanLine(by + sy));
    for (int sx = std::max(0, -bx); sx < image.width() && bx + sx < Image->width(); ++sx) {
      if (Mode == CopyMode::SrcInvert)
        dst[bx + sx] ^= src[sx] & 0xFFFFFF;
      else
        dst[bx + sx] = src[sx] | 0xFF000000u;
    }
  }
}

void TCanvas::Pixel(int x, int y, QRgb rgb)
{
  const int k = Fineness();
  const int bx = (x - Origin.x()) * k, by = (y - Origin.y()) * k;
  for (int dy = 0; dy < k; ++dy) {
    if (by + dy < 0 || by + dy >= Image->height())
      continue;
    auto* line = reinterpret_cast<QRgb*>(Image->scanLine(by + dy));
    for (int dx = 0; dx < k; ++dx) {
      if (bx + dx < 0 || bx + dx >= Image->width())
        continue;
      if (Pen == PenMode::Xor)
        line[bx + dx] ^= rgb & 0xFFFFFF;
      else
        line[bx + dx] = rgb | 0xFF000000u;
    }
  }
}

void TCanvas::Line(QPoint a, QPoint b)
{
  // A line from a point to itself sets no pixel, as a GDI line does not:
  // the first "erase" of a rubber line that does not exist yet must leave
  // the canvas as it is.
  if (!Image || Image->isNull() || a == b)
    return;
  // Always rasterise from the lesser end, both ends included, so that a line
  // drawn twice in the exclusive-or pen is gone whichever end came first.
  if (b.x() < a.x() || (b.x() == a.x() && b.y() < a.y()))
    std::swap(a, b);
  Touch(a.x() - Origin.x(), std::min(a.y(), b.y()) - Origin.y(), b.x() - Origin.x() + 1,
        std::max(a.y(), b.y()) - Origin.y() + 1);
  const QRgb rgb = toRgb(PenColor);
  qint64 x0 = a.x(), y0 = a.y();
  const qint64 x1 = b.x(), y1 = b.y();
  const qint64 dx = std::llabs(x1 - x0), dy = -std::llabs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  qint64 err = dx + dy;
  // Bound the work on absurd coordinates.
  const qint64 limit = qint64(Image->width() + Image->height()) * 8 + 4096;
  for (qint64 steps = 0; steps < limit; ++steps) {
    Pixel(int(x0), int(y0), rgb);
    if (x0 == x1 && y0 == y1)
      break;
    const qint64 e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void TCanvas::FillGround(TColor color)
{
  ++Generation;
  if (Image && !Image->isNull()) {
    Image->fill(toRgb(color));
    Touch(0, 0, Image->width(), Image->height());
  }
}

void TCanvas::DrawGrid(int step, int sheetWidth, int sheetHeight, TColor color)
{
  if (!Image || Image->isNull() || step <= 3)
    return;
  const PenMode saved = Pen;
  Pen = PenMode::Copy;
  const QRgb rgb = toRgb(color);
  const int firstY = std::max(0, (Origin.y() + step - 1) / step * step);
  const int firstX = std::max(0, (Origin.x() + step - 1) / step * step);
  const int lastY = std::min(sheetHeight, Origin.y() + Image->height());
  const int lastX = std::min(sheetWidth, Origin.x() + Image->width());
  Touch(firstX - Origin.x(), firstY - Origin.y(), lastX - Origin.x(), lastY - Origin.y());
  for (int y = firstY; y < lastY; y += step)
    for (int x = firstX; x < lastX; x += step)
      Pixel(x, y, rgb);
  Pen = saved;
}

}  // namespace Entitys
