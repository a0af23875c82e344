#include "model/Entity.h"

#include "TestOwner.h"

#include <QRandomGenerator>

#include <algorithm>
#include <utility>

#include <gtest/gtest.h>

using namespace Entitys;

namespace {
void FillNoise(QImage& image, quint32 seed)
{
  QRandomGenerator rng(seed);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      line[x] = 0xFF000000u | (rng.generate() & 0xFFFFFF);
  }
}

// One entity of every kind the model draws, placed around (x, y).
std::vector<std::unique_ptr<TEntity>> EveryKind(TEntityOwner* owner, int x, int y)
{
  std::vector<std::unique_ptr<TEntity>> out;
  auto element = std::make_unique<TElement>(owner);
  element->Place(x, y, 0, 0);
  element->Type = "and";
  element->SetInCount(2);
  element->SetOutCount(1);
  element->GetInput(0)->Inverse = true;
  out.push_back(std::move(element));

  auto selected = std::make_unique<TElement>(owner);
  selected->Place(x + 120, y + 5, 0, 0);
  selected->SetInCount(3);
  selected->Selected = true;
  out.push_back(std::move(selected));

  auto link = std::make_unique<TLink>(owner);
  link->Place(x - 30, y + 60, x + 90, y + 97);
  out.push_back(std::move(link));

  auto vertical = std::make_unique<TLink>(owner);
  vertical->Place(x + 200, y + 80, x + 200, y - 20);
  vertical->Selected = true;
  out.push_back(std::move(vertical));

  auto pin = std::make_unique<TInOut>(owner);
  pin->Place(x + 5, y + 110, 0, 0);
  out.push_back(std::move(pin));
  return out;
}
}  // namespace

TEST(Picture, EveryKindXorsOnAndOffAFilledBufferBitForBit)
{
  for (int zoom : {25, 100, 150, 400}) {
    for (QPoint at : {QPoint(60, 40), QPoint(-37, -21)}) {
      SCOPED_TRACE(testing::Message() << "zoom " << zoom << " at " << at.x() << "," << at.y());
      TestOwner owner(1700, 1100, zoom);
      owner.canvas.Origin = QPoint(-400, -300);  // negative coordinates land on the buffer
      FillNoise(owner.image, quint32(zoom));
      const QImage before = owner.image.copy();
      auto entities = EveryKind(&owner, at.x(), at.y());
      for (auto& e : entities) {
        e->Show();
        EXPECT_NE(owner.image, before) << typeid(*e).name();
        e->Hide();
        EXPECT_EQ(owner.image, before) << typeid(*e).name();
      }
      for (auto& e : entities)
        e->Show();
      for (auto it = entities.rbegin(); it != entities.rend(); ++it)
        (*it)->Hide();
      EXPECT_EQ(owner.image, before);
    }
  }
}

TEST(Picture, FullRedrawEqualsAnySequenceOfShowAndHide)
{
  TestOwner owner(600, 400, 150);
  auto ground = [&] {
    owner.canvas.FillGround(0x202020);
    owner.canvas.DrawGrid(15, 2000, 2000, 0x808080);
  };
  ground();
  auto entities = EveryKind(&owner, 40, 40);
  auto more = EveryKind(&owner, 90, 60);  // overlapping pictures
  for (auto& e : more)
    entities.push_back(std::move(e));
  QRandomGenerator rng(7);
  for (int step = 0; step < 200; ++step) {
    TEntity* e = entities[rng.bounded(int(entities.size()))].get();
    e->SetShown(!e->Shown);
  }
  const QImage incremental = owner.image.copy();
  ground();
  for (auto it = entities.rbegin(); it != entities.rend(); ++it)
    if ((*it)->Shown)
      (*it)->Paint();
  EXPECT_EQ(owner.image, incremental);
}

TEST(Picture, ChangesWhileShownRedrawAndRestore)
{
  TestOwner owner(400, 300, 100);
  FillNoise(owner.image, 3);
  const QImage before = owner.image.copy();
  TElement e(&owner);
  e.Place(50, 50, 0, 0);
  e.SetInCount(2);
  e.Show();
  e.SetName("Renamed");
  e.SetSelected(true);
  e.MoveBy(10, 10);
  e.EndMove();
  e.SetInCount(4);
  e.Hide();
  EXPECT_EQ(owner.image, before);
}

TEST(Picture, JunctionAtZoom150IsStretchedToTruncatedCorners)
{
  TestOwner owner(100, 100, 150);
  TEPoint j(&owner);
  j.Place(7, 7, 0, 0);
  j.Selected = true;  // the frame marks the bitmap's edges
  j.Show();
  int minX = 1000, minY = 1000, maxX = -1, maxY = -1;
  for (int y = 0; y < owner.image.height(); ++y)
    for (int x = 0; x < owner.image.width(); ++x)
      if ((owner.image.pixel(x, y) & 0xFFFFFF) != 0) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
      }
  // The bitmap covers (3, 3)-(18, 18): pixels 3 to 17.
  EXPECT_EQ(minX, 3);
  EXPECT_EQ(minY, 3);
  EXPECT_LE(maxX, 17);
  EXPECT_LE(maxY, 17);
  j.Hide();
}

TEST(Picture, ScaleTruncatesTowardZero)
{
  EXPECT_EQ(ScaleCoord(-50, 150), -75);
  EXPECT_EQ(ScaleCoord(-7, 150), -10);
  EXPECT_EQ(ScaleCoord(7, 150), 10);
  EXPECT_EQ(ScaleCoord(3, 25), 0);
}

TEST(Picture, RubberLineDrawnTwiceIsGoneWhicheverEndComesFirst)
{
  TestOwner owner(100, 100, 100);
  FillNoise(owner.image, 9);
  const QImage before = owner.image.copy();
  owner.canvas.Line(QPoint(3, 7), QPoint(80, 41));
  EXPECT_NE(owner.image, before);
  owner.canvas.Line(QPoint(80, 41), QPoint(3, 7));
  EXPECT_EQ(owner.image, before);
}

namespace {
// A picture of scattered runs and lone pixels with black gaps of every width,
// some of its pixels coloured 0x000001 to tell them from the ground.
QImage SparsePicture(int width, int height, quint32 seed)
{
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(0xFF000000u);
  QRandomGenerator rng(seed);
  for (int y = 0; y < height; ++y) {
    int x = int(rng.bounded(4));
    while (x < width) {
      const int run = 1 + int(rng.bounded(7));
      for (int i = x; i < std::min(width, x + run); ++i)
        picture.setPixel(i, y, rng.bounded(5) == 0 ? 0xFF000001u : 0xFF000000u | (rng.generate() & 0xFFFFFF));
      x += run + int(rng.bounded(14));
    }
  }
  return picture;
}

// Exclusive-or of the picture's pixels onto the image, pixel by pixel.
void XorByHand(QImage& image, const QImage& picture, QPoint at)
{
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QPoint p = at + QPoint(x, y);
      if (image.rect().contains(p))
        image.setPixel(p, image.pixel(p) ^ (picture.pixel(x, y) & 0xFFFFFF));
    }
}
}  // namespace

TEST(Picture, SparseRunsCombineAsPixelByPixelExclusiveOrAtEveryClip)
{
  const QImage picture = SparsePicture(37, 23, 5);
  const TSparseImage sparse = TSparseImage::FromImage(picture);
  // Inside, and across each edge of the buffer (the right edge cuts the
  // padding of the runs).
  for (QPoint at : {QPoint(10, 10), QPoint(-9, 4), QPoint(50, -7), QPoint(62, 30), QPoint(61, 46), QPoint(-30, -20)}) {
    SCOPED_TRACE(testing::Message() << "at " << at.x() << "," << at.y());
    QImage image(96, 64, QImage::Format_RGB32);
    FillNoise(image, 17);
    const QImage before = image.copy();
    QImage expected = image.copy();
    XorByHand(expected, picture, at);
    TCanvas canvas(&image);
    canvas.DrawSparse(sparse, at.x(), at.y());
    EXPECT_EQ(image, expected);
    // Every changed pixel lies in the rectangle the canvas marks as changed.
    const QRect dirty = canvas.TakeDirty();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) != before.pixel(x, y)) {
          ASSERT_TRUE(dirty.contains(x, y)) << x << "," << y;
        }
      }
    EXPECT_TRUE(canvas.TakeDirty().isEmpty());
    canvas.DrawSparse(sparse, at.x(), at.y());
    EXPECT_EQ(image, before);
  }
}

TEST(Picture, StretchedSparseRunsMatchTheStretchedBitmap)
{
  const QImage picture = SparsePicture(29, 17, 8);
  const TSparseImage sparse = TSparseImage::FromImage(picture);
  for (QSize size : {QSize(7, 4), QSize(43, 25), QSize(116, 68)}) {
    SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
    // Destination column d stands for the source columns from
    // d * width / stretched width to where column d + 1 starts, at least
    // one (rows alike), and shows the first of their pixels that is not
    // black, row by row: enlarged, the nearest one.
    auto covered = [](int d, int source, int destination) {
      const int first = d * source / destination;
      return std::make_pair(first, std::max(first + 1, (d + 1) * source / destination));
    };
    QImage stretched(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x) {
        const auto [row0, row1] = covered(y, picture.height(), size.height());
        const auto [column0, column1] = covered(x, picture.width(), size.width());
        QRgb shown = 0xFF000000u;
        for (int sy = row0; sy < row1 && (shown & 0xFFFFFF) == 0; ++sy)
          for (int sx = column0; sx < column1 && (shown & 0xFFFFFF) == 0; ++sx)
            shown = picture.pixel(sx, sy);
        stretched.setPixel(x, y, shown);
      }
    QImage image(140, 90, QImage::Format_RGB32);
    FillNoise(image, 23);
    QImage expected = image.copy();
    XorByHand(expected, stretched, QPoint(3, 5));
    TCanvas canvas(&image);
    canvas.DrawSparse(sparse.Stretched(size.width(), size.height()), 3, 5);
    EXPECT_EQ(image, expected);
  }
}

TEST(Picture, AChangeBehindAShownPictureIsReportedAndHidingStillRestores)
{
  TestOwner owner(300, 200, 100);
  FillNoise(owner.image, 4);
  const QImage before = owner.image.copy();
  TElement e(&owner);
  e.Place(40, 40, 0, 0);
  e.Show();
  EXPECT_TRUE(e.PaintedPictureIsCurrent());
  e.Name = "Other";  // without hiding first
  EXPECT_FALSE(e.PaintedPictureIsCurrent());
  e.Name = "Element";
  e.InvalidatePicture();  // the cache goes; what is on the canvas stays known
  EXPECT_TRUE(e.PaintedPictureIsCurrent());
  e.Name = "Other";
  EXPECT_FALSE(e.PaintedPictureIsCurrent());
  e.Hide();  // takes off what was painted, not the changed picture
  EXPECT_EQ(owner.image, before);
  e.Show();
  EXPECT_TRUE(e.PaintedPictureIsCurrent());
  e.Hide();
  EXPECT_EQ(owner.image, before);
}

// Every edge of an element's box is drawn at every zoom: reduced, no line of
// the picture is left out (at 50 % the bottom edge, one row of the picture,
// fell between the rows taken).
TEST(Picture, EveryEdgeOfAnElementBoxIsDrawnAtEveryZoom)
{
  for (int zoom : {25, 50, 75, 100, 150, 200, 250, 300, 350, 400}) {
    for (QPoint at : {QPoint(60, 40), QPoint(71, 53)}) {
      SCOPED_TRACE(testing::Message() << "zoom " << zoom << " at " << at.x() << "," << at.y());
      TestOwner owner(2000, 1200, zoom);
      TElement e(&owner);
      e.Place(at.x(), at.y(), 0, 0);
      e.Type = "and";
      e.Width = 40;
      e.SetInCount(2);
      e.SetOutCount(1);
      e.Show();
      auto lit = [&](int x, int y) {
        return owner.image.rect().contains(x, y) && (owner.image.pixel(x, y) & 0xFFFFFF) != 0;
      };
      // A line of the box lies along a whole row or column of pixels, within
      // a pixel of where its scheme coordinate lands.
      auto row = [&](int y, int x0, int x1) {
        for (int dy = -1; dy <= 1; ++dy) {
          bool whole = true;
          for (int x = x0; x <= x1 && whole; ++x)
            whole = lit(x, y + dy);
          if (whole)
            return true;
        }
        return false;
      };
      auto column = [&](int x, int y0, int y1) {
        for (int dx = -1; dx <= 1; ++dx) {
          bool whole = true;
          for (int y = y0; y <= y1 && whole; ++y)
            whole = lit(x + dx, y);
          if (whole)
            return true;
        }
        return false;
      };
      const int left = ScaleCoord(e.X, zoom), right = ScaleCoord(e.X + e.Width, zoom);
      const int top = ScaleCoord(e.Y, zoom), bottom = ScaleCoord(e.Y + e.Height - 1, zoom);
      ASSERT_GT(bottom - top, 6);
      EXPECT_TRUE(row(top, left + 2, right - 2)) << "top edge";
      EXPECT_TRUE(row(bottom, left + 2, right - 2)) << "bottom edge";
      EXPECT_TRUE(column(left, top + 2, bottom - 2)) << "left edge";
      EXPECT_TRUE(column(right, top + 2, bottom - 2)) << "right edge";
      e.Hide();
    }
  }
}
