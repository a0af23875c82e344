/*
 * Checks the rules shared by entities and the wiring between pins, junctions and links. A pin and
 * its junction point at each other, and attaching, detaching or destroying either side has to keep
 * both ends in step. A junction reduced from two pins to one frees itself, so tests that reach
 * that state create it with new, while others keep it on the stack and never let it happen.
 * Painting is checked by comparing snapshots of the owner's image.
 */
#include "model/Entity.h"

#include "TestOwner.h"

#include <gtest/gtest.h>

using namespace Entitys;

TEST(Entity, HitTestIncludesLeftAndTopEdgesOnly)
{
  TEPoint e(nullptr);  // a junction with three pins tests as the root does
  TInOut a(nullptr), b(nullptr), c(nullptr);
  e.X = 100;
  e.Y = 50;
  e.AttachPin(&a);
  e.AttachPin(&b);
  e.AttachPin(&c);
  struct Case {
    int x, y;
    bool hit;
  } cases[] = {{96, 50, true}, {104, 50, false}, {100, 46, true}, {100, 54, false}, {103, 53, true}, {95, 50, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(e.HitTest(c.x, c.y, false), c.hit);
  }
  // Links are cut by hand on both sides. Otherwise the pins, destroyed before e, would detach one
  // by one and the junction would try to free itself while on the stack.
  e.Pins.clear();
  a.Junction = b.Junction = c.Junction = nullptr;
}

TEST(Entity, DeletedEntityIsNeverHitAndKeepsItsSelection)
{
  TInOut pin(nullptr);
  pin.X = 10;
  pin.Y = 10;
  pin.Selected = true;
  pin.Deleted = true;
  // Passing true asks for the selection to be updated, yet a deleted entity answers false before
  // its Selected flag is touched.
  EXPECT_FALSE(pin.HitTest(10, 10, true));
  EXPECT_FALSE(pin.InRect(QRect(0, 0, 100, 100), true));
  EXPECT_TRUE(pin.Selected);
}

TEST(Entity, InRectTakesLeftTopInclusiveRightBottomExclusive)
{
  TInOut pin(nullptr);
  pin.X = 10;
  pin.Y = 20;
  EXPECT_TRUE(pin.InRect(QRect(10, 20, 5, 5), false));
  // A rectangle 10 wide from 0 covers x up to 9, so the pin at x = 10 is outside; 11 by 21 in the
  // next check just takes it in.
  EXPECT_FALSE(pin.InRect(QRect(0, 0, 10, 30), false));
  EXPECT_TRUE(pin.InRect(QRect(0, 0, 11, 21), true));
  EXPECT_TRUE(pin.Selected);
}

TEST(Entity, ShowOnShownAndHideOnHiddenChangeNothing)
{
  TestOwner owner;
  TEPoint j(&owner);
  j.X = 50;
  j.Y = 50;
  j.Selected = true;  // something visible
  const QImage before = owner.image.copy();
  // Hiding something never shown must not paint. The later repeated Show and Hide calls guard the
  // same rule from the other states.
  j.Hide();
  EXPECT_EQ(owner.image, before);
  j.Show();
  const QImage shown = owner.image.copy();
  EXPECT_NE(shown, before);
  j.Show();
  EXPECT_EQ(owner.image, shown);
  j.Hide();
  EXPECT_EQ(owner.image, before);
  j.Hide();
  EXPECT_EQ(owner.image, before);
}

TEST(Junction, TwoPinsShowNoDotAndAreNeverHit)
{
  TestOwner owner;
  auto* j = new TEPoint(&owner);
  TInOut a(&owner), b(&owner), c(&owner);
  j->X = 40;
  j->Y = 40;
  j->AttachPin(&a);
  j->AttachPin(&b);
  const QImage blank = owner.image.copy();
  j->Show();
  EXPECT_EQ(owner.image, blank);
  EXPECT_FALSE(j->HitTest(40, 40, false));
  j->AttachPin(&c);  // the dot appears on the next paint
  // No further Show is called: attaching a third pin to a shown junction repaints it at once.
  EXPECT_NE(owner.image, blank);
  EXPECT_TRUE(j->HitTest(40, 40, false));
  j->Hide();
  EXPECT_EQ(owner.image, blank);
  delete j;
  // The junction's destructor clears the back pointers, so the pins can outlive it.
  EXPECT_EQ(a.Junction, nullptr);
  EXPECT_EQ(c.Junction, nullptr);
}

TEST(Junction, AttachPinListsEachPinOnceAndPinPointsBack)
{
  TEPoint j(nullptr);
  TInOut a(nullptr);
  j.AttachPin(&a);
  j.AttachPin(&a);
  EXPECT_EQ(j.GetPinCount(), 1);
  EXPECT_EQ(a.Junction, &j);
  TEPoint other(nullptr);
  other.AttachPin(&a);  // moving to another junction leaves the first
  // Dropping from one pin to none does not free the junction; j is on the stack and is still read
  // here.
  EXPECT_EQ(j.GetPinCount(), 0);
  EXPECT_EQ(a.Junction, &other);
  EXPECT_TRUE(other.DetachPin(&a));
  EXPECT_EQ(a.Junction, nullptr);
}

TEST(Junction, StaysInPlaceWhenAPinBelongsToASelectedElement)
{
  TElement element(nullptr);
  TInOut* pin = element.AddPin(-10, 10, "In", 0, false);
  TInOut other(nullptr);
  auto* j = new TEPoint(nullptr);
  j->Place(pin->X, pin->Y, 0, 0);
  j->AttachPin(pin);
  j->AttachPin(&other);
  element.Selected = true;
  // The selected element carries its own pin in a move, so a junction holding that pin must not
  // shift by itself as well.
  j->MoveBy(20, 20);
  EXPECT_EQ(j->X, pin->X);
  EXPECT_EQ(j->Y, pin->Y);
  element.Selected = false;
  delete j;
}

TEST(Junction, FreedWhenSecondToLastPinGoes)
{
  // A junction is owned by its document; here the test owns the survivor check.
  auto* a = new TInOut(nullptr);
  TInOut b(nullptr);
  auto* j = new TEPoint(nullptr);
  j->AttachPin(a);
  j->AttachPin(&b);
  // After this line j is a dangling pointer: do not read or delete it.
  delete a;  // leaves one pin: the junction frees itself
  EXPECT_EQ(b.Junction, nullptr);
}

TEST(Pin, SetDYAddsTheParentsPosition)
{
  TElement element(nullptr);
  element.Y = 100;
  TInOut* pin = element.AddPin();
  pin->SetDY(20);
  EXPECT_EQ(pin->Y, 120);
}

TEST(Pin, CollectConnectedPinsEndsOnARingAndListsEachPinOnce)
{
  // Four links in a square, an element pin on two of the corners and two
  // paths between them.
  TElement e1(nullptr), e2(nullptr);
  TInOut* p1 = e1.AddPin(0, 0, "A", 0, false);
  TInOut* p2 = e2.AddPin(0, 0, "B", 0, false);
  std::vector<std::unique_ptr<TLink>> links;
  const QPoint corners[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  std::vector<TEPoint*> junctions;
  for (int i = 0; i < 4; ++i)
    junctions.push_back(new TEPoint(nullptr));
  // Link i runs from corner i to corner (i + 1) % 4, so the last one returns to corner 0 and
  // closes the ring. Each junction ends up with the end of one link and the start of the next.
  for (int i = 0; i < 4; ++i) {
    links.push_back(std::make_unique<TLink>(nullptr));
    const QPoint a = corners[i], b = corners[(i + 1) % 4];
    links.back()->Place(a.x(), a.y(), b.x(), b.y());
    junctions[size_t(i)]->AttachPin(links.back()->GetStartPin());
    junctions[size_t((i + 1) % 4)]->AttachPin(links.back()->GetEndPin());
  }
  junctions[0]->AttachPin(p1);
  junctions[2]->AttachPin(p2);
  QList<TInOut*> net;
  p1->CollectConnectedPins(net);
  // p2 is reached both through corner 1 and through corner 3 but is listed once. The link pins
  // passed on the way and the starting pin itself are left out.
  ASSERT_EQ(net.size(), 1);
  EXPECT_EQ(net[0], p2);
  net.clear();
  p2->CollectConnectedPins(net);
  EXPECT_EQ(net, QList<TInOut*>{p1});
  // Corners 1 and 3 lose both their pins, while 0 and 2 are left with only an element pin. All
  // four free themselves, so the pointers in junctions are dead from here on.
  links.clear();  // freeing the links frees the junctions they leave
}
