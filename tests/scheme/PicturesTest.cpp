/*
 * Checks that scheme pictures can be drawn into a window's image and taken out again without
 * leaving a changed pixel. The tests put entities on the sheet of a TestWindow, show, move,
 * reselect and hide them, and compare the image with a copy taken earlier. Other tests read single
 * pixels to see that oversized pictures are cut to the part in view, and that type keywords keep
 * clear of pin names.
 */
#include "scheme/Scheme.h"

#include "TestWindow.h"
#include "model/Driver.h"
#include "model/LogicElements.h"
#include "model/PicturePainter.h"
#include "scheme/ElementKinds.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace Entitys;

namespace {
// Writes whole QRgb values through scanLine, so the image must hold 32 bits per pixel. The alpha
// byte is forced to 0xFF and the seed fixes the noise, so a failing run can be repeated.
void FillNoise(QImage& image, quint32 seed)
{
  QRandomGenerator rng(seed);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      line[x] = 0xFF000000u | (rng.generate() & 0xFFFFFF);
  }
}

// One of every kind the factories make, each selected or not, spread over
// the sheet.
std::vector<TEntity*> EveryKind(TScheme& doc)
{
  // The order matters: the cast to TDriver below relies on InsertDriver being at index 21.
  std::vector<TEntity*> out = {
      doc.InsertAnd(1),       doc.InsertOr(2),           doc.InsertXor(1),         doc.InsertTrigger(1),
      doc.InsertDTrigger(1),  doc.InsertDRSTrigger(1),   doc.InsertD8Trigger(1),   doc.InsertD8RSCounter(1),
      doc.InsertCounter(1),   doc.InsertReverCounter(1), doc.InsertDecoder(1),     doc.InsertByteCompare(1),
      doc.InsertTimer(1),     doc.InsertPredTimer(2, 1), doc.InsertCase(4, 1),     doc.InsertCase16(4, 1),
      doc.InsertCaseMask(4, 1), doc.InsertCaseDiap(6, 1), doc.InsertCommutator(1), doc.InsertFilter(1),
      doc.InsertGoto(),       doc.InsertDriver(),        doc.InsertVarDriver(),
  };
  for (size_t i = 0; i < out.size(); ++i) {
    // Six to a row: index 21 falls in column 3 of row 3, at 40 + 3 * 130 = 430 and 40 + 3 * 200 =
    // 640.
    out[i]->Place(40 + int(i % 6) * 130, 40 + int(i / 6) * 200, 0, 0);
    out[i]->Name = QStringLiteral("K%1").arg(i);
    out[i]->Selected = i % 3 == 0;
  }
  static_cast<TDriver*>(out[21])->SetMirrored(true);
  TLink* link = doc.InsertLink();
  // The link starts left of scheme x 0. With the origin at -50 it begins at pixel 20 at zoom 100,
  // but at -120 + 50 = -70 at zoom 400, outside the image.
  link->Place(-30, 700, 600, 760);
  out.push_back(link);
  return out;
}
}  // namespace

TEST(Pictures, EveryKindXorsOnAndOffAFilledBufferBitForBit)
{
  TestSettings settings;
  for (int zoom : {25, 100, 150, 400}) {
    SCOPED_TRACE(testing::Message() << "zoom " << zoom);
    TestWindow w(1200, 900);
    w.scheme.SetZoom(zoom);
    w.canvas.Origin = QPoint(-50, -40);
    const auto entities = EveryKind(w.scheme);
    FillNoise(w.image, quint32(zoom));
    // A deep copy, because the entities draw into w.image itself.
    const QImage before = w.image.copy();
    for (TEntity* e : entities) {
      SCOPED_TRACE(e->Type.toStdString());
      e->Show();
      e->Hide();
      EXPECT_EQ(w.image, before);
    }
    for (TEntity* e : entities)
      e->Show();
    for (TEntity* e : entities)
      if (e->Selected)
        e->SetSelected(false);  // changed while shown: hidden and shown again
    for (TEntity* e : entities)
      e->MoveBy(10, 10);  // the moving picture
    for (TEntity* e : entities)
      e->EndMove();
    for (auto it = entities.rbegin(); it != entities.rend(); ++it)
      (*it)->Hide();
    // A pixel left behind by the selection change, the move or its end shows up here, since
    // everything has been hidden again.
    EXPECT_EQ(w.image, before);
  }
}

TEST(Pictures, TimerLabelFollowsItsDelay)
{
  TestSettings settings;
  TestWindow w(400, 300);
  auto* timer = static_cast<TTimerElement*>(w.scheme.InsertTimer(1));
  timer->Place(40, 40, 0, 0);
  const QImage blank = w.image.copy();
  timer->Show();
  // The delay changes while the timer is on show, so the old label has to go and the new one
  // appear without a full redraw. The Redraw below gives the picture to compare with.
  timer->SetTime(500);
  const QImage incremental = w.image.copy();
  w.Redraw();
  EXPECT_EQ(w.image, incremental);
  timer->Hide();
  EXPECT_EQ(w.image, blank);
}

TEST(Pictures, ABitmapLargerThanTheClipKeepsOnlyWhatIsInside)
{
  TestSettings settings;
  TPictureBuilder builder(QPoint(100, 100), QRect(0, 0, 2048, 2048));
  // Both sides are below 2048, so the bitmap keeps its full size although it lies wholly outside
  // the clip.
  TPictureBitmap small = builder.NewBitmap(-500, -500, 300, 300);  // off the clip, but no larger
  EXPECT_EQ(small.Image.size(), QSize(300, 300));
  EXPECT_FALSE(builder.Clipped());

  TPictureBitmap huge = builder.NewBitmap(-10000, -20000, 30000, 30000);
  EXPECT_TRUE(builder.Clipped());
  EXPECT_EQ(huge.Image.size(), QSize(2048, 2048));
  // Kept is measured from the bitmap's own corner: scheme x 0 lies 0 - (-10000) = 10000 pixels
  // into it, and scheme y 0 lies 20000 down.
  EXPECT_EQ(huge.Kept, QRect(10000, 20000, 2048, 2048));
  {
    // The painter takes coordinates of the full bitmap: row 20100 less the 20000 cut off is row
    // 100 of the image. The block ends the painter before the pixels are read.
    TPicturePainter p(huge);
    p.setPen(Qt::white);
    p.drawLine(10000, 20100, 29999, 20100);  // scheme y 100 across the whole width
  }
  EXPECT_EQ(huge.Image.pixel(0, 100), 0xFFFFFFFFu);
  EXPECT_EQ(huge.Image.pixel(2047, 100), 0xFFFFFFFFu);
  EXPECT_EQ(huge.Image.pixel(0, 99), 0xFF000000u);
  builder.AddBitmap(huge);
  ASSERT_EQ(builder.Parts().size(), 1u);
  // The kept part begins at scheme (0, 0), and the builder's point (100, 100) is taken off.
  EXPECT_EQ(builder.Parts()[0].Offset, QPoint(-100, -100));
  EXPECT_EQ(builder.Parts()[0].Size, QSize(2048, 2048));

  TPictureBitmap unseen = builder.NewBitmap(50000, 50000, 3000, 10);
  EXPECT_EQ(unseen.Image.size(), QSize(1, 1));
}

// A damaged element far larger than the view: drawn as far as it is seen,
// wherever the view is, and gone again without a trace.
TEST(Pictures, AnElementLargerThanTheViewIsDrawnWhereverTheViewIs)
{
  TestSettings settings;
  TestWindow w(400, 300);
  TElement* e = w.scheme.InsertAnd(2);
  e->Place(100, 100, 0, 0);
  e->Width = 6000;
  e->Height = 5000;
  const QImage blank = w.image.copy();
  auto lit = [&](int x, int y) { return (w.image.pixel(x, y) & 0xFFFFFFu) != 0; };
  for (int zoom : {100, 200}) {
    SCOPED_TRACE(zoom);
    w.scheme.SetZoom(zoom);
    w.canvas.Origin = QPoint(0, 0);
    e->SetShown(true);
    w.Redraw();
    const int edge = 100 * zoom / 100;
    EXPECT_TRUE(lit(300, edge));  // the top edge, on across the view
    EXPECT_TRUE(lit(399, edge));
    EXPECT_TRUE(lit(edge, 299));  // the left edge, on down the view
    EXPECT_FALSE(lit(300, 250));
    e->Hide();
    EXPECT_EQ(w.image, blank);

    // The view moves to the far corner: a full redraw, as a scroll does.
    w.canvas.Origin = QPoint(6100 * zoom / 100 - 200, 5099 * zoom / 100 - 150);
    e->SetShown(true);
    w.Redraw();
    // The right edge is at scheme x 100 + 6000 = 6100. At zoom 200 that is 12200, less the origin
    // 12000, so pixel 200 as at zoom 100.
    EXPECT_TRUE(lit(200, 130));  // the right edge
    EXPECT_TRUE(lit(180, 150));  // the bottom edge
    EXPECT_FALSE(lit(180, 130));
    e->Hide();
    EXPECT_EQ(w.image, blank);
  }
}

// At zoom 100 the keyword of every kind stands clear of its pin names: no
// pixel of the one touches a pixel of the other.
TEST(Pictures, EveryKindShowsItsTypeApartFromItsPinNames)
{
  TestSettings settings;
  for (int k = 0; k < ElementKinds::kCount; ++k) {
    SCOPED_TRACE(ElementKinds::Info(k).defaultName);
    auto draw = [k](bool type, bool names) {
      TestWindow w(300, 400);
      TElement* e = ElementKinds::Make(k, w.scheme.Owner, k == 18 ? 1 : 3, 200, 1, false);
      w.scheme.AddEntity(e, false);
      e->Place(60, 40, 0, 0);
      e->Name = QStringLiteral("E");
      if (!type)
        e->Type.clear();
      if (!names)
        for (TInOut* pin : e->Pins)
          pin->Name.clear();
      e->Show();
      return w.image.copy();
    };
    // The three images differ just in which texts were cleared, so a pixel that differs from bare
    // belongs to the text that was left in.
    const QImage bare = draw(false, false), type = draw(true, false), names = draw(false, true);
    int typePixels = 0;
    // The border pixels are left out so that the 3 x 3 neighbourhood read below stays inside the
    // image.
    for (int y = 1; y + 1 < bare.height(); ++y)
      for (int x = 1; x + 1 < bare.width(); ++x) {
        if (type.pixel(x, y) == bare.pixel(x, y))
          continue;
        ++typePixels;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            ASSERT_EQ(names.pixel(x + dx, y + dy), bare.pixel(x + dx, y + dy)) << "at " << x + dx << ", " << y + dy;
      }
    // Without this a keyword that was not drawn at all would pass.
    EXPECT_GT(typePixels, 0);
  }
}
