/*
 * Tests chains of links: how they name themselves and their members, and how they gather links and
 * elements by walking junctions. A junction is a TEPoint that joins the pins attached to it, and
 * the tests attach those pins by hand. Links are declared on the stack before their chain, so the
 * chain goes first and its destructor can still clear their Chain pointers.
 */
#include "model/Entity.h"

#include <gtest/gtest.h>

using namespace Entitys;

TEST(Chain, NameFormatsTheNumberWithSixDigitsAfterThePrefix)
{
  EXPECT_EQ(TChain::ChainName("plant", 1), "plant_chain000001");
  // Six digits is a minimum, so a seven-digit number is kept whole.
  EXPECT_EQ(TChain::ChainName("plant", 1234567), "plant_chain1234567");
  // The prefix is text, not a format: a '%' in a file name stays as it is.
  EXPECT_EQ(TChain::ChainName("50%d", 2), "50%d_chain000002");
  EXPECT_EQ(TChain::LinkName(3), "_link000003");
}

TEST(Chain, CounterNamesLinksAndRenumberClosesGaps)
{
  TLink l1(nullptr), l2(nullptr), l3(nullptr), l4(nullptr);
  TChain chain(nullptr, &l1, 1, "s");
  chain.AddLink(&l2);
  chain.AddLink(&l3);
  chain.AddLink(&l3);  // already in: nothing renamed
  EXPECT_EQ(l3.Name, "_link000003");
  EXPECT_EQ(chain.LinkCounter, 3);
  chain.RemoveLink(&l1);
  EXPECT_EQ(l1.Chain, nullptr);
  EXPECT_TRUE(l1.ChainName.isEmpty());
  // The removal lowered the count to 2, so l4 becomes number 3 while l3 still has that name, until
  // Renumber goes by list order.
  chain.AddLink(&l4);
  EXPECT_EQ(l4.Name, "_link000003");
  chain.Renumber();
  EXPECT_EQ(l2.Name, "_link000001");
  EXPECT_EQ(l3.Name, "_link000002");
  EXPECT_EQ(l4.Name, "_link000003");
  EXPECT_EQ(l4.ChainName, "s_chain000001");
}

TEST(Chain, SetNameRenamesMembersAndClearsTheNumber)
{
  TLink l1(nullptr);
  TChain chain(nullptr, &l1, 7, "s");
  chain.SetName("Power");
  EXPECT_EQ(chain.Number, 0);
  EXPECT_EQ(l1.ChainName, "Power");
}

TEST(Chain, FreedChainLeavesNoLinkPointingAtIt)
{
  TLink l1(nullptr);
  auto* chain = new TChain(nullptr, &l1, 1, "s");
  delete chain;
  EXPECT_EQ(l1.Chain, nullptr);
}

TEST(Chain, CollectLinksFloodsOverJunctions)
{
  // Three links in a row, and a fourth hanging off the middle junction.
  TLink a(nullptr), b(nullptr), c(nullptr), d(nullptr);
  a.Place(0, 0, 10, 0);
  b.Place(10, 0, 20, 0);
  c.Place(20, 0, 30, 0);
  d.Place(10, 0, 10, 10);
  auto* j1 = new TEPoint(nullptr);
  auto* j2 = new TEPoint(nullptr);
  j1->AttachPin(a.GetEndPin());
  j1->AttachPin(b.GetStartPin());
  j1->AttachPin(d.GetStartPin());
  j2->AttachPin(b.GetEndPin());
  j2->AttachPin(c.GetStartPin());
  {
    TChain chain(nullptr, &a, 1, "s");
    EXPECT_EQ(chain.CollectLinks(nullptr), 4);
    // The order is breadth first: j1 gives b and d in the order they were attached, then j2 gives
    // c.
    EXPECT_EQ(chain.Links, (QList<TLink*>{&a, &b, &d, &c}));
    EXPECT_EQ(c.Name, "_link000004");
  }
  {
    // The first chain's end has cleared a.Chain by now, so a can start another.
    TChain part(nullptr, &a, 2, "s");
    EXPECT_EQ(part.CollectLinks(&b), 2);  // stops at b: a and d
    EXPECT_TRUE(part.Contains(&d));
    EXPECT_FALSE(part.Contains(&c));
  }
  delete j1;
  delete j2;
}

TEST(Chain, ListElementsNamesAnElementWiredAtBothEndsOnce)
{
  TElement e(nullptr);
  e.Name = "AND1";
  e.Type = "and";
  TInOut* in = e.AddPin(-10, 10, "In", 0, false);
  TInOut* out = e.AddPin(80, 10, "Out", 1, false);
  TLink link(nullptr);
  link.Place(in->X, in->Y, out->X, out->Y);
  auto* j1 = new TEPoint(nullptr);
  auto* j2 = new TEPoint(nullptr);
  j1->AttachPin(link.GetStartPin());
  j1->AttachPin(in);
  j2->AttachPin(link.GetEndPin());
  j2->AttachPin(out);
  TChain chain(nullptr, &link, 1, "s");
  QStringList elements, drivers;
  chain.ListElements(elements, drivers);
  // Both j1 and j2 lead to the same element; it appears once, as name=type.
  EXPECT_EQ(elements, QStringList{"AND1=and"});
  EXPECT_TRUE(drivers.isEmpty());
  delete j1;
  delete j2;
}
