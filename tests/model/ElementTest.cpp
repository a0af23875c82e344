/*
 * Exercises TElement without a scene: most tests build it with a null owner, set position and pin
 * counts, then read the geometry back. The pins live in absolute coordinates inside the element,
 * so the checks subtract the element's position or start from zero. Two globals are involved,
 * InitModule for hit testing and the property dialogs for Edit; a test that points one at a local
 * object puts it back before that object dies.
 */
#include "model/Entity.h"

#include "TestOwner.h"
#include "settings/InitApp.h"

#include <gtest/gtest.h>

using namespace Entitys;

namespace {
struct Placement {
  QString name;
  int dx, dy;
  quint8 direction;
  bool inverse;
};

// Positions are made relative to the box, so expected values stay the same wherever the element
// stands. The order is that of Pins, here inputs first because SetInCount runs before SetOutCount.
std::vector<Placement> Layout(const TElement& e)
{
  std::vector<Placement> out;
  for (const TInOut* pin : e.Pins)
    out.push_back({pin->Name, pin->X - e.X, pin->Y - e.Y, pin->Direction, pin->Inverse});
  return out;
}
}  // namespace

TEST(Element, PinsStandBesideTheBoxByPitch)
{
  TElement e(nullptr);
  e.X = 100;
  e.Y = 200;
  e.SetInCount(2);
  e.SetOutCount(1);
  // The fuller side decides the height: two inputs at pitch 1 give 2 * 10 + 10 = 30, while one
  // output alone would need 20.
  EXPECT_EQ(e.Height, 30);
  const auto pins = Layout(e);
  ASSERT_EQ(pins.size(), 3u);
  EXPECT_EQ(std::make_pair(pins[0].dx, pins[0].dy), std::make_pair(-10, 10));
  EXPECT_EQ(std::make_pair(pins[1].dx, pins[1].dy), std::make_pair(-10, 20));
  EXPECT_EQ(std::make_pair(pins[2].dx, pins[2].dy), std::make_pair(80, 10));
  EXPECT_EQ(pins[2].name, "Out");
}

TEST(Element, RebuildingASideKeepsNamesAndInversionsByPosition)
{
  TElement e(nullptr);
  e.SetInCount(2);
  e.SetOutCount(1);
  e.GetInput(0)->Name = "A";
  e.GetInput(0)->Inverse = true;
  e.GetInput(1)->Name = "B";
  // Going from two inputs to three rebuilds the side. Old names and inversions return by index,
  // and the added third pin gets the default name "In".
  e.SetInCount(3);
  ASSERT_EQ(e.GetInCount(), 3);
  EXPECT_EQ(e.GetInput(0)->Name, "A");
  EXPECT_TRUE(e.GetInput(0)->Inverse);
  EXPECT_EQ(e.GetInput(1)->Name, "B");
  EXPECT_FALSE(e.GetInput(1)->Inverse);
  EXPECT_EQ(e.GetInput(2)->Name, "In");
  e.SetPinPitch(2);
  EXPECT_EQ(e.Height, 3 * 2 * 10 + 10);
  // Index 1 is the second pin, so its offset is 2 * 2 * 10 = 40.
  EXPECT_EQ(e.GetInput(1)->Y - e.Y, 40);
  EXPECT_EQ(e.GetInput(0)->Name, "A");
  e.SetPinPitch(0);  // a damaged value reads as 1
  EXPECT_EQ(e.PinPitch, 1);
}

TEST(Element, HitTestCoversTheBoxWithoutRightAndBottomEdges)
{
  TInitModule settings(nullptr, QString());
  InitModule = &settings;
  settings.LinkOnPinClick = false;
  TElement e(nullptr);
  e.X = 10;
  e.Y = 10;
  EXPECT_TRUE(e.HitTest(10, 10, false));
  settings.LinkOnPinClick = true;  // the left edge is left to the pins
  EXPECT_FALSE(e.HitTest(10, 10, false));
  EXPECT_TRUE(e.HitTest(11, 10, false));
  EXPECT_TRUE(e.HitTest(79, 29, false));
  EXPECT_FALSE(e.HitTest(80, 10, false));
  EXPECT_FALSE(e.HitTest(10, 30, false));
  // The 70 by 20 box ends at 80,30, and the rectangle must reach one pixel past that to contain
  // it: a width of 71 passes, 70 does not.
  EXPECT_TRUE(e.InRect(QRect(10, 10, 71, 21), false));
  EXPECT_FALSE(e.InRect(QRect(10, 10, 70, 21), false));
  InitModule = nullptr;
}

TEST(Element, MoveByCarriesPinsAndSetsMoving)
{
  TElement e(nullptr);
  e.SetInCount(1);
  e.MoveBy(5, 7);
  EXPECT_EQ(e.X, 5);
  EXPECT_EQ(e.GetInput(0)->X, -5);
  EXPECT_EQ(e.GetInput(0)->Y, 17);
  EXPECT_TRUE(e.Moving);
  e.EndMove();
  EXPECT_FALSE(e.Moving);
}

TEST(Element, LengthIsTheTruncatedDiagonal)
{
  TElement e(nullptr);
  e.Width = 3;
  e.Height = 4;
  EXPECT_EQ(e.GetLength(), 5);
  // The diagonal of a 1 by 1 box is about 1.41, which tells truncation from rounding up.
  e.Width = 1;
  e.Height = 1;
  EXPECT_EQ(e.GetLength(), 1);
}

TEST(Element, EditWithoutDialogsAnswersFalse)
{
  TElement e(nullptr);
  EXPECT_FALSE(e.Edit());
}

namespace {
class ConfirmingDialogs final : public TPropertyDialogs
{
public:
  bool confirm = true;
  int applied = 0;
  bool shownWhileApplied = true;
  bool Execute(TEntity&, TPropertyDialog) override { return confirm; }
  void Apply(TEntity& e, TPropertyDialog) override
  {
    ++applied;
    shownWhileApplied = e.Shown;
    e.Name = "Edited";
  }
};
}  // namespace

TEST(Element, EditAppliesAConfirmedDialogWhileHidden)
{
  ConfirmingDialogs dialogs;
  // The setter returns the handler installed before, which is put back at the end because dialogs
  // is a local object.
  TPropertyDialogs* previous = SetPropertyDialogs(&dialogs);
  TestOwner owner;
  TElement e(&owner);
  e.X = 50;
  e.Y = 50;
  e.Show();
  EXPECT_TRUE(e.Edit());
  EXPECT_EQ(e.Name, "Edited");
  // Apply ran with the element hidden, so a changed name or size cannot leave the old picture
  // behind; Edit shows it again afterwards.
  EXPECT_FALSE(dialogs.shownWhileApplied);
  EXPECT_TRUE(e.Shown);
  dialogs.confirm = false;
  EXPECT_FALSE(e.Edit());
  // The refused dialog returned before Apply, so the count is still the one from the first Edit.
  EXPECT_EQ(dialogs.applied, 1);
  e.Hide();
  SetPropertyDialogs(previous);
}
