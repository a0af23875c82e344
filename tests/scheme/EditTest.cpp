/*
 * Checks how a TScheme behaves while it is edited: links are split, replaced or refused, pins are
 * joined into junctions, and selections are moved, deleted and sorted into signals. A typical test
 * builds a small scheme with AddLink or Gate, runs one editing call and reads the outcome back
 * through EntityList, often by way of Links and Junctions. Entities placed by hand are passed to
 * ConnectEntity or ConnectPlacedEntity before their junctions or overlaps are checked. Where
 * TestSettings is used, it is created ahead of the scheme or window.
 */
#include "scheme/Scheme.h"

#include "TestWindow.h"
#include "model/Driver.h"
#include "platform/ScriptedUi.h"
#include "scheme/SchemeDebugServices.h"

#include <gtest/gtest.h>

using namespace Entitys;

namespace {
// Each line runs from the link's start to its end in entity order, so (0,0)-(50,0) and
// (50,0)-(0,0) compare as different.
QList<QLine> Links(TScheme& doc)
{
  QList<QLine> out;
  for (TEntity* e : doc.EntityList())
    if (auto* l = dynamic_cast<TLink*>(e))
      out << QLine(l->GetX(), l->GetY(), l->GetRight(), l->GetBottom());
  return out;
}

int Junctions(TScheme& doc)
{
  int n = 0;
  for (TEntity* e : doc.EntityList())
    n += dynamic_cast<TEPoint*>(e) != nullptr;
  return n;
}

TElement* Gate(TScheme& doc, int x, int y, int inputs = 2)
{
  TElement* e = doc.Insert<TElement>();
  e->Place(x, y, 0, 0);
  e->SetInCount(inputs);
  e->SetOutCount(1);
  return e;
}
}  // namespace

TEST(Edit, AddLinkOfZeroLengthChangesNothing)
{
  TScheme doc;
  EXPECT_EQ(doc.AddLink(0, 0, 0, 0), nullptr);
  EXPECT_EQ(doc.EntityCount(), 0);
  EXPECT_FALSE(doc.IsModified());
}

TEST(Edit, LinkEndingInsideAnotherSplitsItIntoTwoOnOneJunction)
{
  TScheme doc;
  ASSERT_NE(doc.AddLink(0, 0, 100, 0), nullptr);
  // The vertical link ends at (50,0), inside the first one, which is therefore cut into 0..50 and
  // 50..100.
  ASSERT_NE(doc.AddLink(50, 50, 50, 0), nullptr);
  const QList<QLine> links = Links(doc);
  EXPECT_EQ(links.size(), 3);
  EXPECT_TRUE(links.contains(QLine(50, 0, 100, 0)));
  EXPECT_TRUE(links.contains(QLine(0, 0, 50, 0)));
  ASSERT_EQ(Junctions(doc), 1);
  for (TEntity* e : doc.EntityList())
    if (auto* j = dynamic_cast<TEPoint*>(e)) {
      // The three pins are the facing ends of the two halves and the end of the vertical link.
      EXPECT_EQ(j->GetPinCount(), 3);
      EXPECT_EQ(QPoint(j->X, j->Y), QPoint(50, 0));
    }
  EXPECT_EQ(doc.Chains.size(), 1);
}

TEST(Edit, LinkLyingWithinALongerLinkIsRefused)
{
  TScheme doc;
  doc.AddLink(0, 0, 100, 0);
  // 20..60 adds nothing to 0..100, so the call returns null and the longer link isn't cut at 20 or
  // 60.
  EXPECT_EQ(doc.AddLink(20, 0, 60, 0), nullptr);
  EXPECT_EQ(Links(doc), QList<QLine>{QLine(0, 0, 100, 0)});
}

TEST(Edit, DroppedOverlappingLinkReplacesThePartItCovers)
{
  TScheme doc;
  doc.AddLink(0, 0, 100, 0);
  // The link is inserted and placed without AddLink, so ConnectPlacedEntity has to resolve the
  // overlap at 50..100. The old link shrinks to 0..50 and the dropped one keeps its full length.
  TLink* dropped = doc.InsertLink();
  dropped->Place(50, 0, 150, 0);
  doc.ConnectPlacedEntity(dropped);
  QList<QLine> links = Links(doc);
  // Comparing the sums of the x ends (50 against 200) gives one order whichever way a link runs.
  std::sort(links.begin(), links.end(), [](QLine a, QLine b) { return a.x1() + a.x2() < b.x1() + b.x2(); });
  ASSERT_EQ(links.size(), 2);
  // The shortened link may run either way, so its ends are put in order first; the dropped link
  // must keep its direction.
  EXPECT_EQ(QLine(std::min(links[0].x1(), links[0].x2()), 0, std::max(links[0].x1(), links[0].x2()), 0),
            QLine(0, 0, 50, 0));
  EXPECT_EQ(links[1], QLine(50, 0, 150, 0));
}

TEST(Edit, LinkWithTheSameEndsReplacesTheExistingOne)
{
  TScheme doc;
  TLink* first = doc.AddLink(0, 0, 0, 100);
  // The id is copied now because the next AddLink removes this link, after which the pointer must
  // not be read.
  const int firstId = first->Id;
  // The ends are given in reverse, so a match must not depend on direction.
  TLink* second = doc.AddLink(0, 100, 0, 0);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Links(doc).size(), 1);
  EXPECT_EQ(doc.FindEntityById(firstId, true), nullptr);
}

TEST(Edit, PinsAtOnePointShareOneJunction)
{
  TScheme doc;
  TElement* a = Gate(doc, 0, 0);
  TElement* b = Gate(doc, 90, 0);  // b's first input stands on a's output
  TElement* c = doc.Insert<TElement>();
  // At y -10 the input lies 10 above the shared point, which keeps c out of the junction when b is
  // connected.
  c->Place(90, -10, 0, 0);
  c->SetInCount(1);
  doc.ConnectEntity(b);
  ASSERT_NE(a->GetOutput(0)->Junction, nullptr);
  EXPECT_EQ(a->GetOutput(0)->Junction, b->GetInput(0)->Junction);
  c->Place(90, 0, 0, 0);  // its input now stands there too
  doc.ConnectEntity(c);
  EXPECT_EQ(c->GetInput(0)->Junction, a->GetOutput(0)->Junction);
  // One output and two inputs: the third pin enlarges the existing junction instead of creating a
  // second.
  EXPECT_EQ(a->GetOutput(0)->Junction->GetPinCount(), 3);
  EXPECT_EQ(Junctions(doc), 1);
}

TEST(Edit, JoiningPinsAtDifferentPointsReportsBothAndJoinsNothing)
{
  ScriptedUi ui;
  TScheme doc;
  TLink* l1 = doc.AddLink(0, 0, 10, 0);
  TLink* l2 = doc.AddLink(50, 50, 60, 50);
  TChain* c1 = l1->Chain;
  TChain* c2 = l2->Chain;
  // The end pin is at (10,0) and the start pin at (50,50), the two points the message must name.
  EXPECT_EQ(doc.JoinPins(l1->GetEndPin(), l2->GetStartPin()), nullptr);
  EXPECT_EQ(ui.lastText(), "Несовпадение при соединении \nX,Y=(10,0) X1,Y1=(50,50)");
  EXPECT_EQ(l1->GetEndPin()->Junction, nullptr);
  EXPECT_EQ(l1->Chain, c1);  // the chains stay apart as well
  EXPECT_EQ(l2->Chain, c2);
}

TEST(Edit, SelectionNeverHoldsAnEntityTwice)
{
  TestSettings settings;
  TestWindow w;
  TElement* e = Gate(w.scheme, 100, 100);
  e->Show();
  ASSERT_TRUE(w.scheme.SelectAt(110, 105, true));
  // The rectangle covers the gate that SelectAt has already selected, so this call meets it a
  // second time.
  ASSERT_TRUE(w.scheme.ExtendSelectionInRect(true, QRect(0, 0, 400, 400)));
  EXPECT_EQ(w.scheme.Selection.size(), 1);
  // Positions are saved before the move, and the move is ended before the result is read.
  w.scheme.SaveSelectionPositions();
  w.scheme.MoveSelection(10, 0);
  w.scheme.EndMoveSelection();
  EXPECT_EQ(e->X, 110);
  w.scheme.DeleteSelection();
  EXPECT_EQ(w.scheme.DeletedEntities.size(), 1);
  EXPECT_TRUE(w.scheme.Selection.isEmpty());
}

TEST(Edit, HitTestSelectionPrefersASelectedEntity)
{
  TestSettings settings;
  TScheme doc;
  Gate(doc, 0, 0);
  TElement* second = Gate(doc, 0, 0);
  // The result is 2 for a hit on an unselected entity, 1 for a selected one and 0 for none. Both
  // gates cover the point, so the later 1 shows that the unselected gate doesn't win.
  EXPECT_EQ(doc.HitTestSelection(10, 5), 2);
  second->SetSelected(true);
  EXPECT_EQ(doc.HitTestSelection(10, 5), 1);
  EXPECT_EQ(doc.HitTestSelection(500, 500), 0);
}

TEST(Edit, FreePinOnlyWithoutJunctionAndWithTheSettingOn)
{
  TestSettings settings;
  TScheme doc;
  TElement* a = Gate(doc, 0, 0);
  TElement* b = Gate(doc, 90, 0);
  settings.module.LinkOnPinClick = true;
  EXPECT_TRUE(doc.IsFreePinAt(-10, 10));
  doc.ConnectEntity(b);
  EXPECT_FALSE(doc.IsFreePinAt(a->GetOutput(0)->X, a->GetOutput(0)->Y));
  settings.module.LinkOnPinClick = false;
  // This pin was free in the first check; only the setting has changed since.
  EXPECT_FALSE(doc.IsFreePinAt(-10, 10));
}

TEST(Edit, SelectionRectangle)
{
  TestSettings settings;
  TScheme doc;
  QRect r;
  EXPECT_EQ(doc.GetSelectionRect(r), 0);
  // An empty selection leaves the rectangle inverted, so the returned count must be checked before
  // using it.
  EXPECT_EQ(r.left(), settings.module.MaxWidth);
  EXPECT_EQ(r.top(), settings.module.MaxHeight);
  // QRect::right() is left + width - 1, so the edge is computed by hand.
  EXPECT_EQ(r.left() + r.width(), 0);
  TElement* e = Gate(doc, 100, 40);
  doc.AddToSelection(e, true);
  EXPECT_EQ(doc.GetSelectionRect(r), 1);
  EXPECT_EQ(r, QRect(100, 40, 20, 20));
}

TEST(Edit, DeletingLinkElementAndJunctionKeepsOnlyTheElement)
{
  TestSettings settings;
  TScheme doc;
  TElement* a = Gate(doc, 0, 0);
  TLink* l = doc.AddLink(80, 10, 200, 10);
  // Starting at (150,10), inside the first link, this one creates the junction with three pins.
  TLink* m = doc.AddLink(150, 10, 150, 100);
  ASSERT_NE(l, nullptr);
  ASSERT_NE(m, nullptr);
  TEPoint* j = nullptr;
  for (TEntity* e : doc.EntityList())
    if (auto* p = dynamic_cast<TEPoint*>(e); p && p->GetPinCount() == 3)
      j = p;
  ASSERT_NE(j, nullptr);
  // Clearing the flag here makes the last check depend on DeleteSelection alone.
  doc.SetModified(false);
  doc.AddToSelection(m, true);
  doc.AddToSelection(a, true);
  doc.AddToSelection(j, true);
  const int pinsBefore = doc.PinList().size();
  doc.DeleteSelection();
  EXPECT_EQ(doc.DeletedEntities, QList<TEntity*>{a});
  EXPECT_TRUE(a->Deleted);
  // Three pins go with the gate (two inputs, one output) and two with the link m.
  EXPECT_EQ(doc.PinList().size(), pinsBefore - 3 - 2);
  for (TEntity* e : doc.EntityList())
    EXPECT_NE(dynamic_cast<TEPoint*>(e) && static_cast<TEPoint*>(e)->GetPinCount() > 2, true);
  EXPECT_TRUE(doc.IsModified());
}

TEST(Edit, RemoveZeroLengthLinks)
{
  TScheme doc;
  // AddLink refuses zero length, so such a link is made by inserting and placing it directly.
  TLink* l = doc.InsertLink();
  l->Place(5, 5, 5, 5);
  doc.AddLink(0, 0, 10, 0);
  doc.RemoveZeroLengthLinks();
  EXPECT_EQ(Links(doc), QList<QLine>{QLine(0, 0, 10, 0)});
}

namespace {
// Installs itself as the debug services for its lifetime and puts the previous ones back on
// destruction. It answers 1 for names starting with "out" and 0 otherwise, and records every
// question in order.
class AnsweringDebugger final : public TSchemeDebugServices
{
public:
  AnsweringDebugger() : m_previous(SetSchemeDebugServices(this)) {}
  ~AnsweringDebugger() override { SetSchemeDebugServices(m_previous); }
  void AddDebugSignal(const QString&, int) override {}
  void AddSignalsToDebugger(const QStringList&, const QStringList&) override {}
  void SetDebugDataFile(const QString&, const QString&, bool) override {}
  void CheckSchemeSignals(const QString&, const QString&) override {}
  bool BuildCaseTable(const QString&, const QString&, int, std::vector<quint32>&) override { return false; }
  bool IsDebuggerInactive() const override { return true; }
  int AskInternalSignalDirection(const QString& name) override
  {
    asked << name;
    return name.startsWith("out") ? 1 : 0;
  }
  QStringList asked;

private:
  TSchemeDebugServices* m_previous;
};
}  // namespace

TEST(Edit, SignalsOfTheSelectionByPositionOrInSelectionOrder)
{
  TestSettings settings;
  AnsweringDebugger debugger;
  TScheme doc;
  auto connector = [&](const QString& name, int y) {
    auto* c = doc.Insert<TVarDriver>();
    c->Name = name;
    c->Place(100, y, 0, 0);
    return c;
  };
  TVarDriver* low = connector("in_low", 300);
  TVarDriver* high = connector("out_high", 100);
  TVarDriver* middle = connector("in_mid", 200);
  // The selection order (y 300, 100, 200) differs from the vertical order, so the two collecting
  // methods give different sequences.
  doc.AddToSelection(low, true);
  doc.AddToSelection(high, true);
  doc.AddToSelection(middle, true);
  QStringList inputs, outputs;
  EXPECT_EQ(doc.CollectSelectedSignalsForDriverOrder(inputs, outputs), 3);
  EXPECT_EQ(inputs, (QStringList{"in_low", "in_mid"}));
  EXPECT_EQ(outputs, QStringList{"out_high"});
  EXPECT_EQ(debugger.asked, (QStringList{"in_low", "out_high", "in_mid"}));
  debugger.asked.clear();
  // The lists still hold the earlier names; the expected values show that they are replaced, not
  // appended to.
  doc.CollectSelectedSignalsByPosition(inputs, outputs);
  EXPECT_EQ(debugger.asked, (QStringList{"out_high", "in_mid", "in_low"}));
  EXPECT_EQ(inputs, (QStringList{"in_mid", "in_low"}));
  QStringList names;
  doc.ListSelectedDriverNames(names);
  EXPECT_EQ(names, (QStringList{"in_low", "out_high", "in_mid"}));  // connectors are bound to "var"
  EXPECT_TRUE(doc.SelectionHasDriver());
}
