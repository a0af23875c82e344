/*
 * Checks that UndoList takes back whole steps and leaves the document as it was before them. The
 * usual path is to build a drawing, record its state as text, bytes or picture, open a step with
 * BeginGroup, edit, call Undo and compare. Group moves get the most attention, since a drag also
 * stretches, joins and merges links outside the selection. The remaining tests look at the records
 * themselves: where a step ends, what is kept during an undo and which kind each entity gets.
 */
#include "scheme/Scheme.h"

#include "Geometry.h"
#include "TestWindow.h"

#include <functional>

#include <gtest/gtest.h>

using namespace Entitys;

namespace {
// The state a user sees: every live entity with its geometry and
// connections, in list order but without identifiers of re-created links.
std::string Snapshot(TScheme& doc)
{
  QStringList out;
  for (TEntity* e : doc.EntityList()) {
    // For a link or a junction the line holds little more than its type and one point, so tests
    // that need full link geometry use geometry::Snapshot instead.
    QString line = QString::fromLatin1(typeid(*e).name()) + QStringLiteral(" %1,%2").arg(e->GetX()).arg(e->GetY());
    if (auto* el = dynamic_cast<TElement*>(e)) {
      line += QStringLiteral(" to %1,%2 sel %3").arg(el->GetRight()).arg(el->GetBottom()).arg(el->Selected);
      // A junction is described by its number of pins and not by identity, so one created anew by
      // an undo still compares equal; 0 stands for an unjoined pin.
      for (TInOut* p : std::as_const(el->Pins))
        line += QStringLiteral(" [%1,%2 %3]").arg(p->X).arg(p->Y).arg(p->Junction ? p->Junction->GetPinCount() : 0);
    }
    if (!dynamic_cast<TLink*>(e) && !dynamic_cast<TEPoint*>(e))
      line += QStringLiteral(" id %1").arg(e->Id);
    out << line;
  }
  // Sorting removes the influence of list order, so an entity that comes back at another place in
  // the list is no difference.
  out.sort();
  return out.join('\n').toStdString();
}
}  // namespace

TEST(Undo, EmptyListDoesNothing)
{
  TScheme doc;
  // Clearing and undoing must both cope with a list that holds no records.
  doc.UndoList.Clear();
  doc.UndoList.Undo();
  EXPECT_EQ(doc.EntityCount(), 0);
}

TEST(Undo, PlacingAnElementIsOneStep)
{
  TestSettings settings;
  TScheme doc;
  doc.UndoList.BeginGroup();
  TElement* a = doc.Insert<TElement>();
  a->SetInCount(2);
  const std::string one = Snapshot(doc);
  // Everything from here to the first Undo belongs to one step: the insertion, the placing, the
  // pins and the connecting.
  doc.UndoList.BeginGroup();
  TElement* b = doc.Insert<TElement>();
  b->Place(100, 0, 0, 0);
  b->SetInCount(2);
  doc.ConnectPlacedEntity(b);
  const int pins = doc.PinList().size();
  doc.UndoList.Undo();
  EXPECT_EQ(Snapshot(doc), one);
  // The two inputs of b must leave the pin list as well; pins left behind would not show in the
  // entity list.
  EXPECT_EQ(doc.PinList().size(), pins - 2);
  doc.UndoList.Undo();
  EXPECT_EQ(doc.EntityCount(), 0);
}

TEST(Undo, DeletingElementAndLinkComesBackJoined)
{
  TestSettings settings;
  TScheme doc;
  TElement* a = doc.Insert<TElement>();
  a->SetOutCount(1);
  TLink* l = doc.AddLink(80, 10, 200, 10);
  ASSERT_NE(l, nullptr);
  const int id = a->Id;
  const std::string before = Snapshot(doc);
  doc.AddToSelection(a, true);
  doc.AddToSelection(l, true);
  doc.DeleteSelection();
  // Only the two selected entities were named, yet nothing is left: the junction between them goes
  // too.
  EXPECT_EQ(doc.EntityCount(), 0);
  doc.UndoList.Undo();
  // The same object returns under its old identifier, so pointers held to a deleted element become
  // usable again after the undo.
  EXPECT_EQ(doc.FindEntityById(id, false), a);
  EXPECT_FALSE(a->Deleted);
  EXPECT_FALSE(a->Selected);
  ASSERT_NE(a->GetOutput(0)->Junction, nullptr);
  EXPECT_EQ(doc.Chains.size(), 1);
  // The same drawing, apart from the selection flags the deletion set.
  a->Selected = false;
  EXPECT_EQ(Snapshot(doc), before);
}

TEST(Undo, GroupMoveReturnsEveryMemberInOneStep)
{
  TestSettings settings;
  TestWindow w;
  TScheme& doc = w.scheme;
  TElement* a = doc.Insert<TElement>();
  a->SetOutCount(1);
  TElement* b = doc.Insert<TElement>();
  b->Place(200, 0, 0, 0);
  b->SetInCount(1);
  TLink* l = doc.AddLink(80, 10, 190, 10);
  ASSERT_NE(l, nullptr);
  for (TEntity* e : doc.EntityList())
    e->Show();
  doc.UndoList.BeginGroup();
  const QImage picture = w.image.copy();
  ASSERT_TRUE(doc.SelectInRect(true, QRect(-20, -20, 400, 100)));
  // Taken after the selection, so the text holds the selection flags. It matches after the undo
  // only if the moved elements are selected again, although ClearSelection ran in between.
  const std::string before = Snapshot(doc);
  doc.UndoList.BeginGroup();
  doc.SaveSelectionPositions();
  doc.MoveSelection(30, 40);
  doc.EndMoveSelection();
  doc.ClearSelection();
  EXPECT_EQ(a->X, 30);
  doc.UndoList.Undo();
  EXPECT_EQ(Snapshot(doc), before);
  doc.ClearSelection();
  EXPECT_EQ(w.image, picture);
  // The pixels already match here; a full repaint also proves that the entities themselves are
  // back where the picture shows them.
  w.Redraw();
  QImage redrawn = w.image.copy();
  w.image = picture;
  EXPECT_EQ(redrawn, picture);
}

// Links that are not selected but hang on a junction of a moved pin stretch
// with the drag; one undo puts them back together with the group.
TEST(Undo, GroupMoveBringsBackTheLinksItStretched)
{
  TestSettings settings;
  // Each case picks its own part of the one drawing built in the loop and drags it by dx, dy.
  const struct {
    const char* name;
    std::function<void(TScheme&)> select;
    int dx, dy;
  } cases[] = {
      {"an element wired to one that stays",
       [](TScheme& doc) { doc.AddToSelection(doc.FindElementAt(10, 10), true); }, 30, 40},
      {"an element whose pin sits where two links meet",
       [](TScheme& doc) { doc.AddToSelection(doc.FindElementAt(10, 110), true); }, 0, 30},
      {"a junction of three links",
       [](TScheme& doc) {
         for (TEntity* e : doc.EntityList())
           if (dynamic_cast<TEPoint*>(e) && e->X == 150 && e->Y == 200)
             doc.AddToSelection(e, true);
       },
       20, -10},
      {"a link grabbed by the end that two links share",
       [](TScheme& doc) {
         for (TEntity* e : doc.EntityList())
           if (auto* l = dynamic_cast<TLink*>(e); l && l->GetX() == 200 && l->GetY() == 300) {
             l->HitTest(248, 300, false);  // grabs its end
             doc.AddToSelection(l, true);
           }
       },
       10, 20},
      {"an element and the link to its neighbour",
       [](TScheme& doc) {
         // The rectangle spans 75 to 195 by 5 to 15 and so takes in the link from 80 to 190; the
         // gate is then added on its own.
         doc.SelectInRect(true, QRect(75, 5, 120, 10));
         doc.AddToSelection(doc.FindElementAt(10, 10), true);
       },
       -20, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWindow w;
    TScheme& doc = w.scheme;
    // Two gates wired by a link.
    TElement* a = doc.Insert<TElement>();
    a->SetOutCount(1);
    TElement* b = doc.Insert<TElement>();
    b->Place(200, 0, 0, 0);
    b->SetInCount(1);
    ASSERT_NE(doc.AddLink(80, 10, 190, 10), nullptr);
    // A gate whose output is where two links meet.
    TElement* g = doc.Insert<TElement>();
    // Placed at 0,100, the gate has its output at 80,110, the point from which both links below
    // start.
    g->Place(0, 100, 0, 0);
    g->SetOutCount(1);
    doc.ConnectPlacedEntity(g);
    ASSERT_NE(doc.AddLink(80, 110, 150, 110), nullptr);
    ASSERT_NE(doc.AddLink(80, 110, 80, 180), nullptr);
    // Three links meeting on a junction, and two links end to end.
    ASSERT_NE(doc.AddLink(100, 200, 150, 200), nullptr);
    ASSERT_NE(doc.AddLink(150, 200, 200, 200), nullptr);
    ASSERT_NE(doc.AddLink(150, 200, 150, 250), nullptr);
    ASSERT_NE(doc.AddLink(200, 300, 250, 300), nullptr);
    ASSERT_NE(doc.AddLink(250, 300, 300, 300), nullptr);
    for (TEntity* e : doc.EntityList())
      e->Show();
    doc.ClearSelection();
    // Text and picture are both taken with nothing selected, so the selection has to be cleared
    // again before they are compared.
    const std::string before = geometry::Snapshot(doc);
    const QImage picture = w.image.copy();

    c.select(doc);
    ASSERT_TRUE(doc.HasSelection());
    doc.UndoList.BeginGroup();
    doc.SaveSelectionPositions();
    doc.MoveSelection(c.dx, c.dy);
    doc.EndMoveSelection();
    doc.ClearSelection();
    // Makes sure the drag really changed something; otherwise the comparison after the undo would
    // pass for nothing.
    ASSERT_NE(geometry::Snapshot(doc), before);

    doc.UndoList.Undo();
    doc.ClearSelection();
    EXPECT_EQ(geometry::Snapshot(doc), before);
    EXPECT_EQ(w.image, picture);
  }
}

// A link dropped onto another merges with it; undoing the drag draws the
// link that went back where it was, whichever of the two was merged away.
TEST(Undo, GroupMoveBringsBackTheLinksItMergedAway)
{
  TestSettings settings;
  const struct {
    const char* name;
    QPoint movedFrom, movedTo;  // the dragged link
    QPoint otherFrom, otherTo;  // the link it lands on
    // The dragged link starts at y = 0 and the other lies at y = 50, so a dy of 50 drops one
    // exactly onto the other. In the third case 50 to 150 lands on 0 to 100 and they share 50 to
    // 100.
    int dy;
  } cases[] = {
      {"the other link lies within the dropped one", {0, 0}, {100, 0}, {20, 50}, {60, 50}, 50},
      {"the dropped link lies within the other", {20, 0}, {60, 0}, {0, 50}, {100, 50}, 50},
      {"the two overlap in part", {50, 0}, {150, 0}, {0, 50}, {100, 50}, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWindow w;
    TScheme& doc = w.scheme;
    TLink* moved = doc.AddLink(c.movedFrom.x(), c.movedFrom.y(), c.movedTo.x(), c.movedTo.y());
    ASSERT_NE(moved, nullptr);
    ASSERT_NE(doc.AddLink(c.otherFrom.x(), c.otherFrom.y(), c.otherTo.x(), c.otherTo.y()), nullptr);
    for (TEntity* e : doc.EntityList())
      e->Show();
    doc.ClearSelection();
    geometry::Options options;
    // Chains are left out of the text for that reason; their number is checked separately after
    // the undo.
    options.chains = false;  // numbered afresh
    const std::string before = geometry::Snapshot(doc, options);
    const QImage picture = w.image.copy();

    doc.AddToSelection(moved, true);
    moved->InSelection = true;
    doc.UndoList.BeginGroup();
    doc.SaveSelectionPositions();
    doc.MoveSelection(0, c.dy);
    doc.EndMoveSelection();
    doc.ClearSelection();
    ASSERT_NE(geometry::Snapshot(doc, options), before);

    doc.UndoList.Undo();
    doc.ClearSelection();
    EXPECT_EQ(geometry::Snapshot(doc, options), before);
    // Two chains again means that the merged links have come apart, each in a chain of its own.
    EXPECT_EQ(doc.Chains.size(), 2);
    EXPECT_EQ(w.image, picture);
  }
}

TEST(Undo, AfterClearWithoutPendingStepUndoReachesTheBottom)
{
  TScheme doc;
  doc.Insert<TElement>();
  doc.UndoList.Clear();
  // After Clear no step start is pending, so the two insertions below carry no boundary and one
  // Undo runs down to the empty list.
  EXPECT_FALSE(doc.UndoList.NextStartsGroup);
  doc.Insert<TElement>();
  doc.Insert<TElement>();
  doc.UndoList.Undo();
  // The element inserted before Clear has no record any more and therefore stays.
  EXPECT_EQ(doc.EntityCount(), 1);
}

TEST(Undo, RecordsPushedDuringUndoAreNotKept)
{
  TScheme doc;
  TLink* l = doc.AddLink(0, 0, 100, 0);
  doc.UndoList.BeginGroup();
  doc.AddToSelection(l, true);
  doc.DeleteSelection();
  const int records = doc.UndoList.Count();
  doc.UndoList.Undo();
  // Bringing the link back goes through calls that record undo themselves. The count falls by
  // exactly the deletion's record, so nothing pushed on the way may remain.
  EXPECT_EQ(doc.UndoList.Count(), records - 1);
  EXPECT_EQ(doc.EntityCount(), 1);
}

TEST(Undo, DeletedKindsAreRecorded)
{
  TScheme doc;
  TLink* l = doc.AddLink(0, 0, 100, 0);
  TElement* e = doc.Insert<TElement>();
  // The same first argument is pushed for a link, an element and a pin, and the recorded Kind
  // comes out as 1, 0 and 6: the type of the entity decides it.
  doc.UndoList.Push(1, l);
  EXPECT_EQ(doc.UndoList.Top().Kind, 1);
  // X1 holds the link's far end, from which the geometry can be rebuilt.
  EXPECT_EQ(doc.UndoList.Top().X1, 100);
  doc.UndoList.Push(1, e);
  EXPECT_EQ(doc.UndoList.Top().Kind, 0);
  TInOut* pin = e->AddPin(-10, 10, "A", 0, false);
  doc.UndoList.Push(1, pin);
  EXPECT_EQ(doc.UndoList.Top().Kind, 6);
  EXPECT_EQ(doc.UndoList.Top().PinName, "A");
  // For a pin, Number holds the identifier of its element, the way to find the owner again.
  EXPECT_EQ(doc.UndoList.Top().Number, e->Id);
}

TEST(Undo, EditThenUndoGivesBackTheSameSavedBytes)
{
  TestSettings settings;
  // A small drawing: two gates wired by a link with a branch.
  auto build = [](TScheme& doc) {
    doc.SetFileName("u.qvs");
    TElement* a = doc.InsertAnd(1);
    a->SetInCount(2);
    TElement* b = doc.InsertOr(1);
    b->Place(200, 0, 0, 0);
    b->SetInCount(2);
    // The link runs from the first gate's output to the upper input of the second, and the next
    // one branches off inside it at x = 150.
    doc.AddLink(80, 10, 190, 10);
    doc.AddLink(150, 10, 150, 100);
  };
  const struct {
    const char* name;
    std::function<void(TScheme&)> edit;
  } edits[] = {
      {"place an element",
       [](TScheme& doc) {
         TElement* e = doc.InsertTimer(1);
         e->Place(300, 200, 0, 0);
         doc.ConnectPlacedEntity(e);
       }},
      {"move an unwired gate",
       [](TScheme& doc) {
         TElement* gate = doc.InsertXor(1);
         gate->Place(300, 300, 0, 0);
         // Starts a second step, so the Undo at the end of this edit takes back the move alone and
         // leaves the placing to the loop.
         doc.UndoList.BeginGroup();
         doc.AddToSelection(gate, true);
         doc.SaveSelectionPositions();
         doc.MoveSelection(20, 50);
         doc.EndMoveSelection();
         doc.UndoList.Undo();  // the move; the placing is undone below
       }},
      {"draw a link apart", [](TScheme& doc) { doc.AddLink(400, 300, 400, 400); }},
  };
  // Link edits come back with their geometry and connections; the names of
  // links and chains are given afresh by the joins and splits, so only
  // edits that keep the wired links as they are compared byte for byte.
  for (const auto& edit : edits) {
    SCOPED_TRACE(edit.name);
    TScheme doc;
    build(doc);
    doc.ClearSelection();
    // All three saves use the same name and arguments, so any difference in the bytes comes from
    // the document.
    const QByteArray before = doc.SaveToBytes("u.qvs", 7, true);
    // Separates the edit from the records of build, which the Undo below must not reach.
    doc.UndoList.BeginGroup();
    edit.edit(doc);
    // Guards against an edit that leaves the bytes alone, for which the final comparison would
    // prove nothing.
    EXPECT_NE(doc.SaveToBytes("u.qvs", 7, true), before);
    doc.UndoList.Undo();
    doc.ClearSelection();
    EXPECT_EQ(doc.SaveToBytes("u.qvs", 7, true), before);
  }
}
