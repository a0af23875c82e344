/*
 * Tests a link as a line between two pins: its signed size, the widened outline used for mouse
 * hits, the exact point test, and moving. Both point tests record in GrabbedPin the end that was
 * hit, and MoveBy later reads it to choose between stretching that end and shifting the whole
 * link. A hit test therefore has to come before a stretching move.
 */
#include "model/Entity.h"

#include <QPolygon>

#include <gtest/gtest.h>

using namespace Entitys;

TEST(Link, NewLinkHasBothEndsAtOrigin)
{
  TLink link(nullptr);
  EXPECT_EQ(link.GetX(), 0);
  EXPECT_EQ(link.GetRight(), 0);
  EXPECT_EQ(link.Name, "Link");
  EXPECT_EQ(link.Type, "Link");
  link.Place(10, 0, 50, 0);
  // Width is start minus end, 10 - 50 = -40, so a link drawn left to right has a negative one; the
  // length has no sign.
  EXPECT_EQ(link.GetWidth(), -40);
  EXPECT_EQ(link.GetLength(), 40);
}

TEST(Link, HitPolygonOfAHorizontalLink)
{
  TLink link(nullptr);
  link.Place(0, 0, 100, 0);
  const QPolygon p = link.MakeHitRegion();
  ASSERT_EQ(p.size(), 5);
  // The outline lies 4 pixels to each side of the line and runs 4 past both ends, hence -4 and
  // 104.
  EXPECT_EQ(p[0], QPoint(-4, 4));
  EXPECT_EQ(p[1], QPoint(-4, -4));
  EXPECT_EQ(p[2], QPoint(104, -4));
  EXPECT_EQ(p[3], QPoint(104, 4));
}

TEST(Link, HitTestTable)
{
  TLink link(nullptr);
  link.Place(0, 0, 100, 0);
  struct Case {
    int x, y;
    bool hit;
  } cases[] = {{50, 0, true}, {50, 3, true}, {50, 6, false}, {-3, 0, true}, {103, 0, true}, {110, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(link.HitTest(c.x, c.y, false), c.hit);
  }
}

TEST(Link, LinkWithCoincidingEndsIsHitOnlyNearItsPoint)
{
  TLink link(nullptr);
  link.Place(30, 30, 30, 30);
  // Without a length there is no direction to widen along, so the outline is empty and only
  // closeness to an end can hit: 27,33 is near enough, 30,40 is not.
  EXPECT_TRUE(link.MakeHitRegion().isEmpty());
  EXPECT_TRUE(link.HitTest(30, 30, false));
  EXPECT_TRUE(link.HitTest(27, 33, false));
  EXPECT_FALSE(link.HitTest(100, 100, false));
  EXPECT_FALSE(link.HitTest(30, 40, false));
  EXPECT_TRUE(link.ContainsPoint(30, 30));
  EXPECT_FALSE(link.ContainsPoint(31, 30));
}

TEST(Link, ContainsPointTable)
{
  TLink link(nullptr);
  link.Place(0, 0, 0, 100);
  struct Case {
    int x, y;
    bool on;
    bool grabbed;
  } cases[] = {{0, 50, true, false}, {0, 0, true, true}, {0, 100, true, true}, {2, 50, false, false},
               {0, 101, false, false}, {0, 105, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(link.ContainsPoint(c.x, c.y), c.on);
    // GrabbedPin is compared only after a hit, as a miss makes no promise about it. The middle of
    // the line grabs no end.
    if (c.on) {
      EXPECT_EQ(link.GrabbedPin != nullptr, c.grabbed);
    }
  }
}

TEST(Link, GrabbedEndStretchesUnlessTheOtherJunctionIsSelected)
{
  TLink link(nullptr);
  link.Place(0, 0, 100, 0);
  // This call is needed for its side effect: it stores the end pin that the moves below act on.
  ASSERT_TRUE(link.HitTest(100, 0, false));
  ASSERT_EQ(link.GrabbedPin, link.GetEndPin());
  link.MoveBy(0, 20);
  EXPECT_EQ(QPoint(link.GetX(), link.GetY()), QPoint(0, 0));
  EXPECT_EQ(QPoint(link.GetRight(), link.GetBottom()), QPoint(100, 20));

  TInOut other(nullptr);
  auto* j = new TEPoint(nullptr);
  j->AttachPin(link.GetStartPin());
  j->AttachPin(&other);
  // The end pin is still grabbed, but the selected junction at the start now makes MoveBy shift
  // both ends: y goes from 0 to 10 and from 20 to 30.
  j->Selected = true;
  link.MoveBy(0, 10);
  EXPECT_EQ(QPoint(link.GetX(), link.GetY()), QPoint(0, 10));
  EXPECT_EQ(QPoint(link.GetRight(), link.GetBottom()), QPoint(100, 30));
  EXPECT_FALSE(link.Moving);
  delete j;
}
