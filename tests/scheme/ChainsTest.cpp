#include "scheme/Scheme.h"

#include "TestWindow.h"
#include "scheme/Symbol.h"

#include <gtest/gtest.h>

using namespace Entitys;

namespace {
// Puts itself in place as the join prompt for its lifetime and then restores the previous one.
// Instances must therefore end in the reverse order of their creation.
class ScriptedJoin final : public TChainJoinPrompt
{
public:
  ScriptedJoin() : m_previous(SetChainJoinPrompt(this)) {}
  ~ScriptedJoin() override { SetChainJoinPrompt(m_previous); }
  // The question is recorded before the answer is chosen, so a refused join shows up in the list
  // too. With an empty answer the name stays as the caller passed it.
  bool AskJoin(const QString& first, const QString& second, QString& name) override
  {
    asked << first + "+" + second;
    if (!confirm)
      return false;
    if (!answer.isEmpty())
      name = answer;
    return true;
  }
  bool confirm = true;
  QString answer;
  QStringList asked;

private:
  TChainJoinPrompt* m_previous;
};

// Returns the first chain of that name, or null if there is none. The document keeps ownership.
TChain* ChainNamed(TScheme& doc, const QString& name)
{
  // The const view keeps the loop from detaching the shared Qt list.
  for (TChain* c : std::as_const(doc.Chains))
    if (c->Name == name)
      return c;
  return nullptr;
}
}  // namespace

TEST(Chains, FirstLinkGetsANumberedChainAfterTheFileName)
{
  TScheme doc;
  doc.SetFileName("/tmp/plant.qvs");
  TLink* l = doc.AddLink(0, 0, 100, 0);
  ASSERT_EQ(doc.Chains.size(), 1);
  EXPECT_EQ(doc.Chains[0]->Name, "plant_chain000001");
  EXPECT_EQ(l->Name, "_link000001");
  EXPECT_EQ(l->ChainName, "plant_chain000001");
}

TEST(Chains, LinkTouchingTwoNumberedChainsMergesThemWithoutAsking)
{
  ScriptedJoin join;
  TScheme doc;
  doc.SetFileName("s.qvs");
  TLink* a = doc.AddLink(0, 0, 100, 0);
  TLink* b = doc.AddLink(0, 50, 100, 50);
  // Its ends touch the right end of a at (100, 0) and the right end of b at (100, 50).
  TLink* c = doc.AddLink(100, 0, 100, 50);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(join.asked.isEmpty());
  ASSERT_EQ(doc.Chains.size(), 1);
  EXPECT_EQ(a->Chain, b->Chain);
  EXPECT_EQ(c->Chain, a->Chain);
  EXPECT_EQ(a->Chain->Name, "s_chain000002");  // the first chain met went into the second
}

TEST(Chains, TwoNamedChainsAskAndCancelLeavesNoLink)
{
  ScriptedJoin join;
  TScheme doc;
  TLink* a = doc.AddLink(0, 0, 100, 0);
  TLink* b = doc.AddLink(0, 50, 100, 50);
  a->Chain->SetName("Power");
  b->Chain->SetName("Reset");
  join.confirm = false;
  const int before = doc.EntityCount();
  EXPECT_EQ(doc.AddLink(100, 0, 100, 50), nullptr);
  EXPECT_EQ(join.asked, QStringList{"Power+Reset"});
  EXPECT_EQ(doc.EntityCount(), before);

  // The same link is tried again, now with consent and a name of its own for the merged chain.
  join.confirm = true;
  join.answer = "Main";
  ASSERT_NE(doc.AddLink(100, 0, 100, 50), nullptr);
  int named = 0;
  // A match adds 1, so the sum shows that no second chain carries the name.
  for (TChain* c : std::as_const(doc.Chains))
    named += c->Name == "Main";
  EXPECT_EQ(named, 1);
  EXPECT_EQ(doc.Chains.size(), 1);
  EXPECT_EQ(ChainNamed(doc, "Main")->Links.size(), 3);
}

TEST(Chains, DeletingAMiddleLinkOfANumberedChainLeavesTwoFreshChains)
{
  TScheme doc;
  doc.SetFileName("s.qvs");
  TLink* a = doc.AddLink(0, 0, 100, 0);
  TLink* b = doc.AddLink(100, 0, 200, 0);
  TLink* c = doc.AddLink(200, 0, 300, 0);
  TLink* d = doc.AddLink(300, 0, 400, 0);
  ASSERT_EQ(doc.Chains.size(), 1);
  // Taking out b leaves a alone on one side and c with d on the other.
  doc.AddToSelection(b, true);
  doc.DeleteSelection();
  ASSERT_EQ(doc.Chains.size(), 2);
  EXPECT_NE(a->Chain, c->Chain);
  EXPECT_EQ(c->Chain, d->Chain);
  EXPECT_EQ(a->Name, "_link000001");
  // Link numbers restart in each chain, so two links of one scheme may share a name.
  EXPECT_EQ(c->Name, "_link000001");
  EXPECT_EQ(d->Name, "_link000002");
  // The original chain had number 1, and neither part takes it again.
  EXPECT_GT(a->Chain->Number, 1);
  EXPECT_GT(c->Chain->Number, 1);
}

TEST(Chains, DeletingAMiddleLinkOfANamedChainKeepsTheNameAtItsStart)
{
  TScheme doc;
  TLink* a = doc.AddLink(0, 0, 100, 0);
  TLink* b = doc.AddLink(100, 0, 200, 0);
  TLink* c = doc.AddLink(200, 0, 300, 0);
  a->Chain->SetName("Power");
  doc.AddToSelection(b, true);
  doc.DeleteSelection();
  EXPECT_EQ(a->ChainName, "Power");
  EXPECT_NE(c->ChainName, "Power");
  EXPECT_GT(c->Chain->Number, 0);
}

TEST(Chains, RemovingALinkFromARingLeavesOneChain)
{
  TScheme doc;
  TLink* a = doc.AddLink(0, 0, 100, 0);
  TLink* b = doc.AddLink(100, 0, 100, 100);
  TLink* c = doc.AddLink(100, 100, 0, 100);
  TLink* d = doc.AddLink(0, 100, 0, 0);
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(doc.Chains.size(), 1);
  // The ring stays connected through c, d and a, so the very same chain object must survive, not
  // an equal one.
  TChain* chain = a->Chain;
  doc.AddToSelection(b, true);
  doc.DeleteSelection();
  ASSERT_EQ(doc.Chains.size(), 1);
  EXPECT_EQ(a->Chain, chain);
  EXPECT_EQ(c->Chain, chain);
  EXPECT_EQ(d->Chain, chain);
  EXPECT_EQ(chain->Links.size(), 3);
}

TEST(Chains, DeleteChainWithoutArgumentDropsEveryEmptyChain)
{
  TScheme doc;
  // Three empty chains plus the one the new link gets make four; the one with a link stays.
  for (int i = 0; i < 3; ++i)
    doc.Chains.append(new TChain(&doc, QStringLiteral("c%1").arg(i)));
  doc.AddLink(0, 0, 10, 0);
  doc.DeleteChain(nullptr);
  EXPECT_EQ(doc.Chains.size(), 1);
}

TEST(Registry, KeyIsTheCoordinateSumOfTheUpperEnd)
{
  // The upper end is the one with the smaller y: (30, 10) gives 40. At equal y the key here comes
  // from (10, 20), which gives 30.
  EXPECT_EQ(TScheme::RegistryKey(0, 50, 30, 10), 40);
  EXPECT_EQ(TScheme::RegistryKey(10, 20, 50, 20), 30);
}

TEST(Registry, CheckFindsALinkEitherWayRoundAndDropsItWhenItLeaves)
{
  TScheme doc;
  TLink* l = doc.InsertLink();
  l->Place(10, 50, 100, 50);
  ASSERT_TRUE(doc.RegisterLink(l));
  EXPECT_GT(doc.CheckLink(100, 50, 10, 50), 0);
  EXPECT_EQ(doc.CheckLink(1, 1, 2, 2), 0);
  EXPECT_EQ(doc.CheckLink(3, 3, 3, 3), 1);  // length 0 counts as a duplicate
  TLink* dup = doc.InsertLink();
  dup->Place(100, 50, 10, 50);
  EXPECT_FALSE(doc.RegisterLink(dup));
  // Moved after registering: its entry still goes when it leaves.
  l->Place(500, 500, 600, 500);
  // RemoveEntity hands the link back to the caller, who deletes it.
  doc.RemoveEntity(l);
  delete l;
  // The entry was made at (10, 50) with key 60, while the moved link would give 1000. The refused
  // duplicate never got an entry.
  EXPECT_TRUE(doc.LinkRegistry.empty());
}

TEST(Nets, ElementNetsWithoutDriverPinsAreNamedOnce)
{
  TScheme doc;
  // Two nets: a chain of three elements' pins through links, and a pair.
  auto gate = [&](int x, int y) {
    TElement* e = doc.Insert<TElement>();
    e->Place(x, y, 0, 0);
    e->SetInCount(1);
    e->SetOutCount(1);
    return e;
  };
  TElement* a = gate(0, 0);
  TElement* b = gate(200, 0);
  TElement* c = gate(200, 100);
  // The output of a lies at (80, 10), and the inputs of b and c at x 190. The second link branches
  // off the middle of the first.
  doc.AddLink(80, 10, 190, 10);
  doc.AddLink(150, 10, 150, 110);
  doc.AddLink(150, 110, 190, 110);
  TElement* d = gate(0, 300);
  TElement* e = gate(90, 300);
  // The input of e lies on the output of d at x 80, so the two pins join without a link.
  doc.ConnectEntity(e);
  QStringList strings;
  // Numbering starts at 5 and two nets use 5 and 6; the result is the next free number.
  EXPECT_EQ(doc.NameNets(strings, 5), 7);
  EXPECT_EQ(strings, (QStringList{"_var5", "_var6", "_null_in_", "_null_out_"}));
  EXPECT_EQ(a->GetOutput(0)->Signal, "_var5");
  EXPECT_EQ(b->GetInput(0)->Signal, "_var5");
  EXPECT_EQ(c->GetInput(0)->Signal, "_var5");
  EXPECT_EQ(d->GetOutput(0)->Signal, "_var6");
  EXPECT_EQ(e->GetInput(0)->Signal, "_var6");
  EXPECT_TRUE(a->GetInput(0)->Signal.isEmpty());
  // The list is passed in again with its old contents, and the placeholder name must not be added
  // twice.
  doc.NameNets(strings, 7);
  EXPECT_EQ(strings.count("_null_in_"), 1);
}

TEST(Nets, WindowlessDocumentNamesTheNetsInsideItsSymbols)
{
  TScheme doc;
  TSymbol* symbol = doc.Insert<TSymbol>();
  TScheme& inner = symbol->Inner();
  // It stays at the origin, so its output lies at (80, 10), where the link starts.
  TElement* a = inner.Insert<TElement>();
  a->SetOutCount(1);
  TElement* b = inner.Insert<TElement>();
  b->Place(200, 0, 0, 0);
  b->SetInCount(1);
  inner.AddLink(80, 10, 190, 10);
  QStringList strings;
  EXPECT_EQ(doc.NameNets(strings, 1), 2);
  EXPECT_EQ(a->GetOutput(0)->Signal, "_var1");
  EXPECT_EQ(b->GetInput(0)->Signal, "_var1");
}
