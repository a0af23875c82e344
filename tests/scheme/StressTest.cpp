/*
 * Drives documents with random gestures from fixed seeds and checks after each one that the
 * structure still holds together. RandomSteps mixes placing, linking, moving, deleting and
 * undoing, while RandomGroupMoves builds one drawing, drags groups of it and expects each undo to
 * restore it. Both rely on CheckInvariants, which cross-checks pins, junctions, links, chains,
 * selection and the deleted list. Runs with a window also compare the picture painted step by step
 * with the one expected at the end.
 */
#include "scheme/Scheme.h"

#include "Geometry.h"
#include "TestWindow.h"
#include "platform/ScriptedUi.h"

#include <QRandomGenerator>
#include <QSet>

#include <gtest/gtest.h>

using namespace Entitys;

namespace {
// The document's invariants; an empty result when they all hold.
QString CheckInvariants(TScheme& doc)
{
  // Findings are collected instead of stopping at the first, since one broken gesture often shows
  // in several places; repeats are dropped at the end.
  QStringList broken;
  const QList<TEntity*> live = doc.EntityList();
  const QSet<TEntity*> liveSet(live.cbegin(), live.cend());
  const QList<TInOut*> pins = doc.PinList();
  const QSet<TInOut*> pinSet(pins.cbegin(), pins.cend());
  for (TInOut* pin : pins) {
    // The pin and junction relation is checked from both sides: here from the pin, and below from
    // the list that each junction keeps.
    if (pin->Junction && !pin->Junction->Pins.contains(pin))
      broken << "pin not listed by its junction";
    if (pin->Junction && !liveSet.contains(pin->Junction))
      broken << "pin on a junction that is not live";
    // Joined pins must lie exactly on their junction, so a move that shifts one without the other
    // is caught here.
    if (pin->Junction && (pin->X != pin->Junction->X || pin->Y != pin->Junction->Y))
      broken << QStringLiteral("pin of %1 stands apart from its junction").arg(typeid(*pin->Parent).name());
    if (!pin->Parent || !liveSet.contains(pin->Parent))
      broken << "registered pin of an element that is not live";
  }
  for (TEntity* e : live) {
    if (auto* j = dynamic_cast<TEPoint*>(e)) {
      for (TInOut* pin : std::as_const(j->Pins))
        if (pin->Junction != j || !pinSet.contains(pin))
          broken << "junction lists a pin that is elsewhere";
    }
    // Together with the Parent check above, this makes the registered pins exactly those of the
    // live elements.
    if (auto* element = dynamic_cast<TElement*>(e))
      for (TInOut* pin : std::as_const(element->Pins))
        if (!pinSet.contains(pin))
          broken << "pin of a live element not registered";
    if (auto* link = dynamic_cast<TLink*>(e)) {
      if (!link->Chain)
        broken << "link without a chain";
      else if (!doc.Chains.contains(link->Chain) || !link->Chain->Contains(link))
        broken << "link's chain does not hold it";
      else if (link->ChainName != link->Chain->Name)
        broken << "link's chain name differs from its chain";
    }
  }
  for (TChain* chain : std::as_const(doc.Chains)) {
    if (chain->Links.isEmpty())
      broken << "empty chain kept";
    for (TLink* link : std::as_const(chain->Links))
      if (!liveSet.contains(link) || link->Chain != chain)
        broken << "chain lists a link that is not its own";
  }
  // Checked one way only: a live link need not be registered, but a registered one must be live.
  for (const auto& [key, link] : doc.LinkRegistry)
    if (!liveSet.contains(link))
      broken << "registry entry of a link that left";
  QSet<TEntity*> selected;
  for (TEntity* e : std::as_const(doc.Selection)) {
    if (selected.contains(e))
      broken << "selection holds an entity twice";
    selected.insert(e);
    if (!liveSet.contains(e))
      broken << "selection holds an entity that is not live";
  }
  for (TEntity* e : std::as_const(doc.DeletedEntities))
    if (liveSet.contains(e))
      broken << "entity both live and deleted";
  QString lookup;
  if (!doc.CheckIndexes(&lookup))
    broken << "lookup by position: " + lookup;
  broken.removeDuplicates();
  return broken.join("; ");
}

// Runs the given number of random gestures on one document and stops at the first that breaks an
// invariant. The seed fixes the sequence, so inserting or removing a call to rng changes every
// later step of a run.
void RandomSteps(quint32 seed, int steps, bool windowed)
{
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  ScriptedUi ui;
  TestSettings settings;
  TestWindow window(400, 300);
  // Both documents are always built and only one is edited. They are declared after the settings,
  // so they are destroyed while InitModule is still set.
  TScheme windowless;
  TScheme& doc = windowed ? window.scheme : windowless;
  doc.SetFileName("stress.qvs");
  QRandomGenerator rng(seed);
  // Gives multiples of 10 from 0 to (n - 1) * 10, so grid(30) ends at 290. The coarse grid makes
  // pins and link ends meet often, which is what the joins and splits need.
  auto grid = [&](int n) { return int(rng.bounded(n)) * 10; };
  for (int step = 0; step < steps; ++step) {
    doc.UndoList.BeginGroup();  // every gesture starts its own step
    // The limits below share out 0 to 99: 18 elements, 32 links, 15 moves, 4 group moves, 9
    // deletions, 17 undos and 5 cleanups in a hundred steps on average.
    const int action = int(rng.bounded(100));
    QString what;
    if (action < 18) {
      what = "element";
      TElement* e = doc.Insert<TElement>();
      e->Place(grid(30), grid(30), 0, 0);
      e->SetInCount(1 + int(rng.bounded(3)));
      e->SetOutCount(1);
      e->Show();
      doc.ConnectPlacedEntity(e);
    } else if (action < 50) {
      what = "link";
      const int x = grid(30), y = grid(30);
      const bool horizontal = rng.bounded(2) == 0;
      const int len = (1 + int(rng.bounded(8))) * 10;
      // AddLink may return null, and the step then has no link to show. Lengths run from 10 to 80
      // along one axis.
      if (TLink* l = doc.AddLink(x, y, horizontal ? x + len : x, horizontal ? y : y + len)) {
        l->Show();
        // About one link in four is registered, which gives the LinkRegistry check something to
        // look at.
        if (rng.bounded(4) == 0)
          (void)doc.RegisterLink(l);
      }
    } else if (action < 65) {
      what = "move";
      doc.ClearSelection();  // as a press beside the selection does
      const int x = grid(30), y = grid(30);
      if (rng.bounded(2) == 0)
        doc.SelectAt(x + 5, y + 5, true);
      else
        doc.ExtendSelectionInRect(true, QRect(x, y, 60, 60));
      if (doc.HasSelection()) {
        doc.SaveSelectionPositions();
        // Each offset is -10, 0 or 10, so a drag that goes nowhere is also tried. Positions are
        // saved before the move and the drag is closed after it.
        doc.MoveSelection(grid(3) - 10, grid(3) - 10);
        doc.EndMoveSelection();
      }
      doc.ClearSelection();
    } else if (action < 69) {
      // A group dragged and undone at once.
      what = "group move and undo";
      doc.ClearSelection();
      const int x = grid(30), y = grid(30);
      doc.SelectInRect(true, QRect(x, y, 30 + grid(5), 30 + grid(5)));
      if (doc.HasSelection()) {
        doc.SaveSelectionPositions();
        const int dx = grid(5) - 20, dy = grid(5) - 20;
        doc.MoveSelection(dx, dy);
        doc.EndMoveSelection();
        doc.ClearSelection();
        // Checked before the undo as well, because the check at the end of the step sees only the
        // state after it.
        const QString broken = CheckInvariants(doc);
        ASSERT_TRUE(broken.isEmpty()) << "step " << step << " (group move): " << qPrintable(broken);
        doc.UndoList.Undo();
      }
      doc.ClearSelection();
    } else if (action < 78) {
      what = "delete";
      const int x = grid(30), y = grid(30);
      doc.SelectInRect(true, QRect(x, y, 40 + grid(5), 40 + grid(5)));
      doc.AddToSelection(doc.FindElementAt(x + 5, y + 5), true);
      doc.DeleteSelection();
    } else if (action < 95) {
      what = "undo";
      doc.UndoList.Undo();
    } else {
      what = "zero-length cleanup";
      doc.RemoveZeroLengthLinks();
    }
    // Checking after every step makes the message name the gesture that did the damage, not a
    // later one that met it.
    const QString broken = CheckInvariants(doc);
    ASSERT_TRUE(broken.isEmpty()) << "step " << step << " (" << qPrintable(what) << "): " << qPrintable(broken);
  }
  if (windowed) {
    // Whatever the steps did, the picture equals a full redraw.
    doc.ClearSelection();
    const QImage incremental = window.image.copy();
    // A differing image does not tell what went wrong, so entities whose painted picture is out of
    // date are listed by type first.
    QStringList stale;
    for (TEntity* e : doc.EntityList())
      if (e->Shown && !e->PaintedPictureIsCurrent())
        stale << typeid(*e).name();
    EXPECT_TRUE(stale.isEmpty()) << qPrintable(stale.join(", "));
    window.canvas.FillGround(0);
    doc.PaintAll();
    EXPECT_EQ(window.image, incremental);
  }
}
// A drawing of placed elements and drawn links; then groups of it are
// dragged and every drag is undone at once: each undo gives back the
// drawing as it was.
void RandomGroupMoves(quint32 seed, int moves, bool windowed)
{
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  ScriptedUi ui;
  TestSettings settings;
  TestWindow window(400, 300);
  TScheme windowless;
  TScheme& doc = windowed ? window.scheme : windowless;
  doc.SetFileName("moves.qvs");
  QRandomGenerator rng(seed);
  auto grid = [&](int n) { return int(rng.bounded(n)) * 10; };
  // Twenty elements and up to sixty links crowd a field of 300 by 300, so that dragged groups
  // nearly always have neighbours wired to them.
  for (int i = 0; i < 20; ++i) {
    TElement* e = doc.Insert<TElement>();
    e->Place(grid(30), grid(30), 0, 0);
    e->SetInCount(1 + int(rng.bounded(3)));
    e->SetOutCount(1);
    e->Show();
    doc.ConnectPlacedEntity(e);
  }
  for (int i = 0; i < 60; ++i) {
    const int x = grid(30), y = grid(30);
    const int len = (1 + int(rng.bounded(8))) * 10;
    const bool horizontal = rng.bounded(2) == 0;
    if (TLink* l = doc.AddLink(x, y, horizontal ? x + len : x, horizontal ? y : y + len))
      l->Show();
  }
  // The starting drawing must be sound, or later failures would be blamed on the moves.
  ASSERT_TRUE(CheckInvariants(doc).isEmpty()) << qPrintable(CheckInvariants(doc));
  geometry::Options options;
  options.chains = false;  // renumbered by the joins and splits of the drag
  // Taken once and compared after every undo: each move starts from the same drawing, so no change
  // may build up over the loop.
  const std::string drawing = geometry::Snapshot(doc, options);
  doc.ClearSelection();
  const QImage picture = window.image.copy();
  for (int move = 0; move < moves; ++move) {
    QStringList gesture;
    const int x = grid(30), y = grid(30);
    doc.SelectInRect(true, QRect(x, y, 30 + grid(8), 30 + grid(8)));
    if (rng.bounded(2) == 0)
      doc.AddToSelection(doc.FindElementAt(grid(30) + 5, grid(30) + 5), true);
    if (!doc.HasSelection())
      continue;
    // Written down before the drag, while the members still have their old positions, so that a
    // failure can be replayed from the message.
    for (const TEntity* e : std::as_const(doc.Selection))
      gesture << QString::fromLatin1(typeid(*e).name()) + QStringLiteral(" %1,%2").arg(e->GetX()).arg(e->GetY());
    doc.UndoList.BeginGroup();
    doc.SaveSelectionPositions();
    // One to three moves form a single drag, and one undo has to take them all back.
    for (int k = int(rng.bounded(3)); k >= 0; --k) {
      const int dx = grid(5) - 20, dy = grid(5) - 20;
      gesture << QStringLiteral("by %1,%2").arg(dx).arg(dy);
      doc.MoveSelection(dx, dy);
    }
    doc.EndMoveSelection();
    doc.ClearSelection();
    QString broken = CheckInvariants(doc);
    ASSERT_TRUE(broken.isEmpty()) << "move " << move << ": " << qPrintable(broken);
    doc.UndoList.Undo();
    doc.ClearSelection();
    broken = CheckInvariants(doc);
    ASSERT_TRUE(broken.isEmpty()) << "undo of move " << move << ": " << qPrintable(broken);
    ASSERT_EQ(geometry::Snapshot(doc, options), drawing) << "move " << move << ": " << qPrintable(gesture.join("; "));
  }
  if (windowed) {
    // Only the window's document paints into this image; without a window the comparison would say
    // nothing.
    EXPECT_EQ(window.image, picture);
  }
}
}  // namespace

TEST(Stress, UndoneGroupMovesGiveBackTheDrawing)
{
  for (quint32 seed : {21u, 22u, 23u})
    RandomGroupMoves(seed, 300, false);
  RandomGroupMoves(24u, 150, true);
}

TEST(Stress, RandomEditsKeepTheDocumentConsistent)
{
  for (quint32 seed : {1u, 2u, 3u})
    RandomSteps(seed, 1500, false);
}

TEST(Stress, RandomEditsInAWindowKeepThePictureExact)
{
  for (quint32 seed : {11u, 12u})
    RandomSteps(seed, 800, true);
}
