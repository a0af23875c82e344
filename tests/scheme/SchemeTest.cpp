/*
 * Exercises a TScheme document through its public calls, from inserting and walking entities to
 * saving and loading them. Documents without a window serve where only the model matters; a
 * TestWindow comes in where zoom, caption, autosave copy or painted picture is checked. Entities
 * come from the Insert calls, AddLink or AddEntity, and the tests then compare identifiers, undo
 * records, counts and lookups with the expected numbers. Tests that need module settings keep a
 * TestSettings alive for their whole body.
 */
#include "scheme/Scheme.h"

#include "TestWindow.h"

#include <QFile>

#include <functional>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Entitys;

// With no window the document is its own Owner, has no canvas and reads a zoom of 100. Shown is
// still set by Show, so that flag does not prove that anything was painted.
TEST(Scheme, WindowlessDocumentOwnsItselfAndPaintsNothing)
{
  TScheme doc;
  EXPECT_EQ(doc.Owner, &doc);
  EXPECT_TRUE(doc.ExpandSymbols);
  EXPECT_EQ(doc.GetCanvas(), nullptr);
  EXPECT_EQ(doc.GetZoom(), 100);
  TElement* e = doc.Insert<TElement>();
  e->Show();
  EXPECT_TRUE(e->Shown);
  EXPECT_EQ(doc.UndoList.Count(), 1);  // it still records undo
  EXPECT_TRUE(doc.IsModified());
}

TEST(Scheme, ZoomOutsideItsRangeIsIgnored)
{
  TestWindow w;
  const struct {
    int zoom;
    // 24 and 401 lie one step outside the range 25 to 400, so the 100 set beforehand stays; 400
    // and 25 are the ends and are accepted.
    int result;
  } cases[] = {{24, 100}, {401, 100}, {400, 400}, {25, 25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zoom);
    // Going back to 100 first makes a refused value visible; otherwise the result of the case
    // before would remain.
    w.scheme.SetZoom(100);
    w.scheme.SetZoom(c.zoom);
    EXPECT_EQ(w.scheme.Zoom, c.result);
  }
  // The last case leaves the zoom at 25: -50 * 25 / 100 is -12.5, and -12 shows that the fraction
  // is cut towards zero, not rounded down.
  EXPECT_EQ(w.scheme.Scale(-50), -12);
  w.scheme.SetZoom(150);
  EXPECT_EQ(w.scheme.Scale(-50), -75);
}

TEST(Scheme, CaptionFollowsModifiedFlagAndName)
{
  TestWindow w;
  // Captions sent while the window was set up would spoil the exact list compared below.
  w.captions.clear();
  w.scheme.SetFileName("a.qvs");
  w.scheme.SetModified(true);
  w.scheme.SetModified(true);
  // Three calls give two captions, because setting the modified flag a second time changes nothing
  // and sends none.
  EXPECT_EQ(w.captions, (QStringList{"a.qvs", "a.qvs*"}));
  w.scheme.SetFileName("lib.qvy");
  EXPECT_TRUE(w.scheme.IsSymbolDocument());
  w.scheme.SetFileName("b.qvs");
  // The symbol state sticks: once a .qvy name has been set, a later .qvs name does not clear it.
  EXPECT_TRUE(w.scheme.IsSymbolDocument());
  EXPECT_EQ(w.scheme.GetShortName(), "b.qvs");
  w.scheme.SetFileName("C:\\dir\\plant.v2.qvs");
  EXPECT_EQ(w.scheme.GetShortName(), "plant.v2.qvs");
  // The short name keeps everything after the last separator, while the chain prefix ends at the
  // first dot, so "plant.v2.qvs" gives "plant".
  EXPECT_EQ(w.scheme.ChainPrefix(), "plant");
}

TEST(Scheme, AddingAnEntityTwiceGivesOneIdentifierAndOneRecord)
{
  TScheme doc;
  auto* e = new TElement(&doc);
  doc.AddEntity(e, false);
  doc.AddEntity(e, false);
  // The second call finds the element already present: it keeps identifier 0, NextId moves on only
  // once, and no second undo record is written.
  EXPECT_EQ(e->Id, 0);
  EXPECT_EQ(doc.NextId, 1);
  EXPECT_EQ(doc.UndoList.Count(), 1);
}

TEST(Scheme, RestoringKeepsTheIdentifierAndLeavesTheDeletedList)
{
  TScheme doc;
  TElement* e = doc.Insert<TElement>();
  doc.Insert<TElement>();
  // RemoveEntity and the two lines after it build the state of a deleted entity by hand: out of
  // the live list, in DeletedEntities, and flagged.
  doc.RemoveEntity(e);
  doc.DeletedEntities.append(e);
  e->Deleted = true;
  // Passing true restores instead of adding: the element keeps identifier 0 although the other
  // element has already taken 1.
  doc.AddEntity(e, true);
  EXPECT_EQ(e->Id, 0);
  EXPECT_TRUE(doc.DeletedEntities.isEmpty());
  EXPECT_EQ(doc.FindEntityById(0, false), e);
}

TEST(Scheme, ElementWalkSkipsLinksJunctionsAndDeletedEntities)
{
  TScheme doc;
  TElement* a = doc.Insert<TElement>();
  doc.InsertLink();
  doc.Insert<TEPoint>();
  TElement* gone = doc.Insert<TElement>();
  // Only the flag is set, so the element is still in the list and the walk itself has to skip it.
  gone->Deleted = true;
  TElement* b = doc.Insert<TElement>();
  QList<TElement*> seen;
  for (TElement* e = doc.FirstElement(); e; e = doc.NextElement())
    seen << e;
  EXPECT_EQ(seen, (QList<TElement*>{a, b}));
  EXPECT_EQ(doc.ElementCount(), 2);
  int links = 0;
  for (TLink* l = doc.FirstLink(); l; l = doc.NextLink())
    ++links;
  EXPECT_EQ(links, 1);
}

TEST(Scheme, WalkVisitsEveryRemainingEntityWhenJunctionsFreeThemselves)
{
  // Freeing each element frees the junction behind it (its pins leave).
  TScheme doc;
  std::vector<TElement*> elements;
  for (int i = 0; i < 5; ++i) {
    TElement* e = doc.Insert<TElement>();
    // The output of e lies 80 to the right of its origin and the input of f 10 to the left of its
    // own, so both fall on x = i * 100 + 80. JoinPins needs the pins at one point.
    e->Place(i * 100, 0, 0, 0);
    e->SetOutCount(1);
    elements.push_back(e);
    TElement* f = doc.Insert<TElement>();
    f->Place(i * 100 + 90, 0, 0, 0);
    f->SetInCount(1);
    doc.JoinPins(e->GetOutput(0), f->GetInput(0));
  }
  int visited = 0, junctionsFreed = 0;
  for (TEntity* e = doc.FirstEntity(); e; e = doc.NextEntity()) {
    ++visited;
    if (std::find(elements.begin(), elements.end(), e) != elements.end()) {
      doc.RemoveEntity(e);
      // Counted after RemoveEntity, so the difference taken after the delete holds only the
      // junctions that went with the element.
      const int before = doc.EntityCount();
      delete e;
      junctionsFreed += before - doc.EntityCount();
    }
  }
  EXPECT_EQ(junctionsFreed, 5);
  // Of the 15 entities no junction is visited, as each is gone before the walk reaches it. The
  // walk has to keep its place while entities behind and ahead of it leave.
  EXPECT_EQ(visited, 10);  // 5 freed elements and the 5 that follow them
  EXPECT_EQ(doc.EntityCount(), 5);
}

TEST(Scheme, ExtentsCoverElementsAndBothLinkEnds)
{
  TScheme doc;
  TElement* e = doc.Insert<TElement>();
  e->Place(100, 50, 0, 0);
  e->Height = 20;
  TLink* l = doc.InsertLink();
  // The largest x, 300, is at the first end and the largest y, 400, at the second, so reading only
  // one end would fail.
  l->Place(300, 10, 200, 400);
  int maxX = 0, maxY = 0;
  doc.GetExtents(maxX, maxY);
  EXPECT_EQ(maxX, 300);
  EXPECT_EQ(maxY, 400);
}

TEST(Scheme, WindowlessDocumentNeverDeletesTheAutosaveCopy)
{
  QTemporaryDir dir;
  const QString scheme = dir.filePath("plant.qvs"), copy = dir.filePath("plant.qvt");
  QFile f(copy);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  {
    TScheme reader;
    // This document goes away at the end of the block and must leave plant.qvt alone.
    reader.SetFileName(scheme);
  }
  EXPECT_TRUE(QFile::exists(copy));
  {
    TestWindow w;
    w.scheme.SetFileName(scheme);
    // With a window and this flag set, destroying the document removes the .qvt file that shares
    // the scheme's base name.
    w.scheme.AutosaveWritten = true;
  }
  EXPECT_FALSE(QFile::exists(copy));
}

TEST(Scheme, FullRedrawMatchesIncrementalShowAndHide)
{
  TestSettings settings;
  TestWindow w(700, 500);
  w.scheme.SetZoom(150);
  w.Redraw();
  TElement* a = w.scheme.Insert<TElement>();
  a->Place(40, 40, 0, 0);
  a->SetInCount(2);
  a->SetOutCount(1);
  a->Show();
  TLink* l = w.scheme.AddLink(a->GetOutput(0)->X, a->GetOutput(0)->Y, 250, 50);
  ASSERT_NE(l, nullptr);
  l->Show();
  // The output of a is at 120,50, so l runs from 120 to 250 and this link starts inside it, at
  // 200.
  TLink* m = w.scheme.AddLink(200, 50, 200, 150);  // splits l: a junction of three
  ASSERT_NE(m, nullptr);
  m->Show();
  a->SetSelected(true);
  const QImage incremental = w.image.copy();
  w.Redraw();
  EXPECT_EQ(w.image, incremental);
}

TEST(Scheme, LoadedDocumentIsEditedLikeADrawnOne)
{
  TestSettings settings;
  TScheme drawn;
  drawn.SetFileName("a.qvs");
  TElement* e = drawn.Insert<TElement>();
  e->SetOutCount(1);
  // The element stands at the origin with its output at 80,10, so the link starts on that pin.
  ASSERT_NE(drawn.AddLink(80, 10, 200, 10), nullptr);
  const QByteArray bytes = drawn.SaveToBytes("a.qvs", 7, true);

  TScheme doc;
  doc.SetFileName("a.qvs");
  QString message;
  ASSERT_EQ(doc.LoadFromBytes(bytes, &message), TScheme::LoadResult::Loaded) << qPrintable(message);
  QString problem;
  EXPECT_TRUE(doc.CheckIndexes(&problem)) << qPrintable(problem);
  // A link drawn onto the loaded one splits it: the lookups know the loaded links.
  ASSERT_NE(doc.AddLink(150, 10, 150, 80), nullptr);
  int links = 0;
  for (TEntity* x : doc.EntityList())
    links += dynamic_cast<TLink*>(x) != nullptr;
  // The loaded link from 80 to 200 is cut at 150 into two, and the drawn one makes three.
  EXPECT_EQ(links, 3);
  // Loaded entities are found again after a selection is deleted.
  TElement* loaded = doc.FindElementAt(10, 5);
  ASSERT_NE(loaded, nullptr);
  doc.AddToSelection(loaded, true);
  doc.DeleteSelection();
  EXPECT_EQ(doc.DeletedEntities.size(), 1);
  doc.UndoList.Undo();
  EXPECT_TRUE(doc.DeletedEntities.isEmpty());
  EXPECT_TRUE(doc.CheckIndexes(&problem)) << qPrintable(problem);
}

TEST(Scheme, EveryFactoryAddsItsKindAsNewAndMarksTheDocument)
{
  TestSettings settings;
  TScheme doc;
  const struct {
    const char* type;
    std::function<TElement*()> make;
  } kinds[] = {
      {"and", [&] { return doc.InsertAnd(2); }},
      {"or", [&] { return doc.InsertOr(1); }},
      {"xor", [&] { return doc.InsertXor(1); }},
      {"trigger", [&] { return doc.InsertTrigger(1); }},
      {"dtrigger", [&] { return doc.InsertDTrigger(1); }},
      {"drstrigger", [&] { return doc.InsertDRSTrigger(1); }},
      {"d8trigger", [&] { return doc.InsertD8Trigger(1); }},
      {"d8rscnt", [&] { return doc.InsertD8RSCounter(1); }},
      {"cnt", [&] { return doc.InsertCounter(1); }},
      {"rcnt", [&] { return doc.InsertReverCounter(1); }},
      {"dcd", [&] { return doc.InsertDecoder(1); }},
      {"cbyte", [&] { return doc.InsertByteCompare(1); }},
      {"timer", [&] { return doc.InsertTimer(1); }},
      {"predtimer", [&] { return doc.InsertPredTimer(2, 1); }},
      {"commut", [&] { return doc.InsertCommutator(1); }},
      {"filter", [&] { return doc.InsertFilter(1); }},
      {"ifgoto", [&] { return doc.InsertGoto(); }},
  };
  int id = 0;
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.type);
    // Cleared before each factory, so that the flag checked below was set by that factory alone.
    doc.SetModified(false);
    TElement* e = kind.make();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Type, kind.type);
    // Identifiers follow the order of the table from 0, which holds only while each factory adds a
    // single numbered entity.
    EXPECT_EQ(e->Id, id++);
    EXPECT_EQ(e->Owner, &doc);
    EXPECT_TRUE(doc.IsModified());
  }
  EXPECT_EQ(doc.InsertAnd(2)->PinPitch, 2);
  EXPECT_TRUE(doc.InsertVarDriver()->IsConnector());
  EXPECT_TRUE(doc.InsertDriver()->IsDriverPin());
  // The 17 kinds and the extra InsertAnd above make 18; the two drivers are not counted as
  // elements, and only the first counts as a variable driver.
  EXPECT_EQ(doc.ElementCount(), int(std::size(kinds)) + 1);
  EXPECT_EQ(doc.VarDriverCount(), 1);
}
