/*
 * Tests states, transitions and labels as objects that are placed, hit, moved and drawn, with no
 * file involved. The geometry and binding tests let a TFSMScheme create the objects, while the
 * drawing test constructs them directly with an owner that supplies a canvas. In the binding test
 * a change of position is followed by EndMove before the bindings are looked at. The expected
 * numbers rest on a state radius of 30 and on points placed 2 units inside the circle, which is
 * why 28 keeps turning up.
 */
#include "FsmFixtures.h"

#include "fsm/FSMEntity.h"
#include "fsm/fsmScheme.h"
#include "model/Canvas.h"
#include "platform/ScriptedUi.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

using namespace fsmfixtures;
using namespace FSMEntitys;

namespace {

TEST(FsmEntity, StateGeometry)
{
  ScriptedUi ui;
  TFSMScheme doc;
  auto* s = AddState(doc, 100, 100, "S", "0");
  EXPECT_TRUE(s->HitTest(129, 100, false));
  EXPECT_FALSE(s->HitTest(130, 100, false));  // on the circle
  // The lookup by position follows a radius that grows.
  EXPECT_EQ(doc.FindStateAt(145, 100), nullptr);
  // (145, 100) is 45 from the centre: outside a radius of 30, inside one of 50.
  s->SetRadius(50);
  EXPECT_EQ(doc.FindStateAt(145, 100), s);
  s->SetRadius(30);
  double px = 0, py = 0;
  // Aiming at the centre itself gives no direction, so this pins the fallback: 100 + 30 - 2 = 128
  // on the vertical.
  s->PointOnCircle(100, 100, px, py, 0);
  EXPECT_NEAR(px, 100, 1e-3);
  EXPECT_NEAR(py, 128, 1e-3);  // straight below the centre
  s->PointOnCircle(0, 100, px, py, 0);
  EXPECT_NEAR(px, 72, 1e-9);
  EXPECT_TRUE(s->InRect(QRect(100, 100, 61, 61), false));
  EXPECT_FALSE(s->InRect(QRect(100, 100, 60, 60), false));  // right and bottom edges excluded
  auto* label = s->GetCond();
  label->SetX(5);
  label->SetY(6);
  label->SetAnchor(100, 100);
  // Moving a state carries its label's anchor along by the same (10, 20).
  s->MoveBy(10, 20);
  EXPECT_EQ(label->GetAnchorX(), 110);
  EXPECT_EQ(label->GetAnchorY(), 120);
  EXPECT_EQ(label->X, 5);         // the box stays
  EXPECT_EQ(label->BoxWidth, 0);  // no canvas, no box size
}

TEST(FsmEntity, PatternsAndPinBits)
{
  ScriptedUi ui;
  TFSMScheme doc;
  auto* s = AddState(doc, 0, 0, "S", "");
  EXPECT_EQ(s->GetCond()->GetPattern(), "");
  s->InsertPatternBit();
  EXPECT_EQ(s->GetCond()->GetPattern(), "0");
  TfsmCond cond(&doc);
  cond.SetPattern("1X0");
  // An X becomes 0 in the value and 1 in the mask, so the mask marks the positions that don't
  // matter.
  EXPECT_EQ(cond.GetValue(), "100");
  EXPECT_EQ(cond.GetMask(), "010");
  s->GetCond()->SetPattern("1X0");
  struct Case {
    int index;
    const char* after;
  };
  // The index counts from the right: 0 drops the last character, 2 the first. Index 3 is past the
  // end and leaves the pattern alone, yet the call still returns 1.
  for (const Case& c : {Case{0, "1X"}, Case{1, "10"}, Case{2, "X0"}, Case{3, "1X0"}}) {
    SCOPED_TRACE(c.index);
    s->GetCond()->SetPattern("1X0");
    EXPECT_EQ(s->RemovePatternBit(c.index), 1);
    EXPECT_EQ(s->GetCond()->GetPattern(), c.after);
  }
  auto* bare = doc.InsertState();
  EXPECT_EQ(bare->InsertPatternBit(), 1);
}

TEST(FsmEntity, TransitionGeometry)
{
  ScriptedUi ui;
  TFSMScheme doc;
  // The inner points of a straight link lie at thirds of it: (30, 100) and (60, 200).
  auto* t = doc.InsertStraightLink(0, 0, 90, 300);
  EXPECT_EQ(t->GetPointX(1), 30);
  EXPECT_EQ(t->GetPointY(2), 200);
  EXPECT_TRUE(t->HitTest(45, 150, false));
  // With no horizontal extent, the curve is still hit 1 unit to the side and missed at 6.
  auto* vertical = doc.InsertStraightLink(50, 0, 50, 300);
  EXPECT_TRUE(vertical->HitCurve(51, 150));
  EXPECT_FALSE(vertical->HitCurve(56, 150));
  auto* far = doc.InsertStraightLink(700000, 700000, 700100, 700000);
  EXPECT_EQ(far->GetX(), 650000);
  auto* negative = doc.InsertStraightLink(-10, -10, -100, -50);
  EXPECT_EQ(negative->GetRight(), 0);

  // Dragging one end keeps it straight; an inner point off the line or an
  // end with its neighbour makes it curved.
  struct Case {
    // One bit for each of the four points, bit 0 for the start and bit 3 for the end: 8 drags the
    // end alone, 12 the end with the inner point next to it.
    int mask;
    int dx, dy;
    bool straight;
  };
  // An inner point 2 units off the line still counts as straight, 30 units off does not.
  for (const Case& c : {Case{1, 10, 0, true}, Case{8, 0, 10, true}, Case{2, 0, 2, true}, Case{2, 0, 30, false},
                        Case{3, 10, 10, false}, Case{12, 5, 0, false}}) {
    SCOPED_TRACE(c.mask);
    auto* link = doc.InsertStraightLink(0, 0, 300, 0);
    link->HandleMask = c.mask;
    link->MoveBy(c.dx, c.dy);
    EXPECT_EQ(link->IsStraight(), c.straight);
  }
}

TEST(FsmEntity, BindingFollowsTheStatesUnderTheEnds)
{
  ScriptedUi ui;
  TFSMScheme doc;
  Machine m = BuildMachine(doc);
  EXPECT_EQ(m.ab->Source, m.a);
  EXPECT_EQ(m.ab->Target, m.b);
  // The centres are at x = 100 and 300, so the ends lie at 100 + 28 and 300 - 28.
  EXPECT_EQ(m.ab->GetPointX(0), 128);
  EXPECT_EQ(m.ab->GetPointX(3), 272);
  m.b->MoveBy(0, 200);
  m.b->EndMove();
  // The end follows the circle, two units inside it.
  EXPECT_EQ(m.ab->Target, m.b);
  // The tolerance allows for the end's coordinates being whole numbers.
  EXPECT_NEAR(std::hypot(m.ab->GetPointX(3) - 300.0, m.ab->GetPointY(3) - 300.0), 28, 1.5);
  m.ab->SetPointX(3, 600);
  m.ab->SetPointY(3, 600);
  // (600, 600) is far outside b's circle, so the end comes loose, and the link must leave b's
  // Incoming list as well as lose its Target.
  m.ab->EndMove();
  EXPECT_EQ(m.ab->Target, nullptr);
  EXPECT_FALSE(m.b->Incoming.contains(m.ab));
}

// Showing and hiding every kind leaves the canvas as it was.
TEST(FsmEntity, ShowAndHideRestoreTheCanvas)
{
  ScriptedUi ui;
  QImage buffer(800, 600, QImage::Format_RGB32);
  buffer.fill(0xFF123456u);
  const QImage before = buffer.copy();
  Entitys::TCanvas canvas(&buffer);

  class Owner : public TfsmOwner
  {
  public:
    Entitys::TCanvas* canvas = nullptr;
    TFSMScheme* doc = nullptr;
    Entitys::TCanvas* GetCanvas() const override { return canvas; }
    int GetZoom() const override { return 150; }
    TFSMScheme* GetFsmDocument() const override { return doc; }
  };
  Owner owner;
  owner.canvas = &canvas;
  TFSMScheme doc;
  owner.doc = &doc;
  TfsmElement state(&owner, &doc);
  state.SetX(100);
  state.SetY(100);
  TfsmLink link(&owner, &doc);
  link.SetPointX(3, 300);
  link.SetPointY(3, 200);
  link.SetStraight(true);
  TfsmResetLink reset(&owner, &doc);
  reset.SetPointX(0, 50);
  reset.SetPointX(3, 50);
  reset.SetPointY(3, 300);
  TfsmCond label(&owner, &doc);
  label.SetPattern("1X0");
  label.SetAnchor(200, 250);
  label.SetOwner(&link);
  link.SetSelected(true);  // labels show while their owner is selected
  for (TfsmEntity* e : QList<TfsmEntity*>{&state, &link, &reset, &label}) {
    e->Show();
    EXPECT_TRUE(e->Shown);
  }
  // Without this check, the final comparison would also pass if Show drew nothing.
  EXPECT_NE(buffer, before);
  EXPECT_GT(label.BoxWidth, 0);
  // Changing the state and the link while they are shown, then hiding in another order than they
  // were shown, must still bring every pixel back.
  state.SetActive(true);
  link.SetSelected(false);
  for (TfsmEntity* e : QList<TfsmEntity*>{&label, &reset, &state, &link}) e->Hide();
  EXPECT_EQ(buffer, before);
}

TEST(FsmEntity, RadiusFromTheSettingsIsBounded)
{
  ScriptedUi ui;
  // Values below the range rise to 3, those above it drop to kMaxStateRadius, and 30 passes
  // unchanged.
  EXPECT_EQ(BoundedRadius(-5), 3);
  EXPECT_EQ(BoundedRadius(30), 30);
  EXPECT_EQ(BoundedRadius(1 << 30), kMaxStateRadius);
}

}  // namespace
