/*
 * Drives the element list window and the chain list dialog through the main form's actions, on
 * small projects written to disk. The fixture installs the services and creates both global
 * dialogs. The tests then open scheme windows, trigger an action and look at the grids and at the
 * selection in the active scheme. A dialog that runs inside a trigger is answered by a callback,
 * which has to be queued in ui.dialogs before the action starts. Closed windows leave the form's
 * list after their deferred deletion has been delivered, so the tests deliver it by hand.
 */
#include "ProjectFrameFixtures.h"

#include "app/AppSeams.h"
#include "app/Main.h"
#include "app/MainServices.h"
#include "app/MenuItem.h"
#include "model/Driver.h"
#include "model/LogicElements.h"
#include "model/RecordFormat.h"
#include "platform/Registry.h"
#include "scheme/CheckConnectivityDialog.h"
#include "scheme/ChildWin.h"
#include "scheme/ListElementDlg.h"
#include "scheme/Scheme.h"
#include "scheme/SchemeKinds.h"

#include <QAction>
#include <QCoreApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTest>

#include <memory>

using testsupport::writeFile;
using namespace Entitys;

namespace {

// Gives one entry per row, with an empty string for a cell that has no item. Comparing the result
// with a list therefore checks the row count as well as the texts.
QStringList column(const QTableWidget* grid, int c)
{
  QStringList texts;
  for (int r = 0; r < grid->rowCount(); ++r)
    texts << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
  return texts;
}

// Gives the first row with this name in column 0, or -1 when there is none.
int rowOf(const QTableWidget* grid, const QString& name)
{
  return int(column(grid, 0).indexOf(name));
}

}  // namespace

class ListsCommands : public apptest::ProjectFrameFixture
{
protected:
  void SetUp() override
  {
    // The base set-up comes first because the services and both dialogs are built on the form.
    ProjectFrameFixture::SetUp();
    services = std::make_unique<MainServices>(*form);
    services->Install();
    ListElementDlg = new TListElementDlg(form.get());
    CheckConnectivityDialog = new TCheckConnectivityDialog(form.get());
  }
  void TearDown() override
  {
    // The flags are cleared so that windows a test left open do not count as changed while the
    // frame is torn down.
    for (TMDIChild* child : form->Children())
      child->Scheme->SetModified(false);
    // The services hold a reference to the form, so they are uninstalled and destroyed before the
    // base class takes the frame down.
    services->Uninstall();
    services.reset();
    ProjectFrameFixture::TearDown();
  }
  // One element whose first input joins the given connectors.
  void scheme(const QString& name, const QStringList& connectors, const QString& gateName)
  {
    TScheme s(nullptr);
    auto* g = s.Insert<TAndElement>();
    g->Place(300, 100, 0, 0);
    g->Name = gateName;
    g->Number = 1;
    int y = 100;
    const int cornerX = g->Pins[1]->X - 40;
    for (const QString& c : connectors) {
      auto* pin = s.Insert<TVarDriver>();
      pin->Place(20, y, 0, 0);
      pin->Name = c;
      TInOut* p = pin->FirstPin();
      s.AddLink(p->X, p->Y, cornerX, p->Y);
      // A connector at the height of the input pin already ends at the corner, and a vertical link
      // there would have zero length. One placed 100 lower, such as C2 in b.qvs, needs the
      // vertical piece to join the chain.
      if (p->Y != g->Pins[1]->Y)
        s.AddLink(cornerX, p->Y, cornerX, g->Pins[1]->Y);
      y += 100;
    }
    s.AddLink(cornerX, g->Pins[1]->Y, g->Pins[1]->X, g->Pins[1]->Y);
    s.SetFileName(file(name));
    // A failed ASSERT leaves this helper and not the calling test, which goes on with the failure
    // recorded.
    ASSERT_TRUE(s.SaveToFile());
  }
  // a: C1 - A1; b: C1 and C2 on one chain with B1; c: C2 with D1.
  void joinedProject()
  {
    scheme(QStringLiteral("a.qvs"), {QStringLiteral("C1")}, QStringLiteral("A1"));
    scheme(QStringLiteral("b.qvs"), {QStringLiteral("C1"), QStringLiteral("C2")}, QStringLiteral("B1"));
    scheme(QStringLiteral("c.qvs"), {QStringLiteral("C2")}, QStringLiteral("D1"));
    // This opens the project but no scheme window. Each test picks the schemes it wants open.
    openProject({QStringLiteral("a.qvs"), QStringLiteral("b.qvs"), QStringLiteral("c.qvs")});
  }
  // The names come in the order of the form's child list, which the chain list test compares
  // exactly.
  QStringList openSchemes() const
  {
    QStringList names;
    for (TMDIChild* child : form->Children())
      names << child->Scheme->GetShortName();
    return names;
  }

  std::unique_ptr<MainServices> services;
};

TEST_F(ListsCommands, TheElementListFollowsTheActiveWindowAndSurvivesItsClosing)
{
  joinedProject();
  form->UpdateActions();
  // An open project is not enough for the command; it needs a scheme window.
  EXPECT_FALSE(form->ListElementAction->isEnabled());
  EXPECT_EQ(form->ListElementAction->shortcut(), QKeySequence(Qt::Key_F2));

  ASSERT_NE(form->CreateMDIChild(file(QStringLiteral("a.qvs"))), nullptr);
  // b.qvs is opened last and so is the active window, which is why the list shows B1 and not A1.
  ASSERT_NE(form->CreateMDIChild(file(QStringLiteral("b.qvs"))), nullptr);
  form->UpdateActions();
  ASSERT_TRUE(form->ListElementAction->isEnabled());
  form->ListElementAction->trigger();
  ASSERT_TRUE(ListElementDlg->isVisible());
  // b.qvs holds two connectors and one gate, so a count of 1 shows that connectors are left out of
  // the list.
  ASSERT_EQ(ListElementDlg->ListElementBox->count(), 1);
  EXPECT_EQ(ListElementDlg->ListElementBox->item(0)->text(), QStringLiteral("B1 - 1"));
  ListElementDlg->ListElementBox->item(0)->setSelected(true);
  QTest::mouseClick(ListElementDlg->Button1, Qt::LeftButton);
  EXPECT_EQ(form->ActiveSchemeDocument()->Selection.size(), 1);

  // b.qvs closes while the list stays open: the list acts on a.qvs now.
  form->MdiArea->closeActiveSubWindow();
  // Outside a running event loop the deferred deletion of the closed window has to be delivered
  // explicitly, or the window could still be among the children below.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(openSchemes(), QStringList{QStringLiteral("a.qvs")});
  TScheme* a = form->ActiveSchemeDocument();
  ASSERT_NE(a, nullptr);
  // The list still shows B1 from the closed scheme, and its button now looks for that name in
  // a.qvs.
  QTest::mouseClick(ListElementDlg->Button1, Qt::LeftButton);
  EXPECT_TRUE(a->Selection.isEmpty());  // no B1 there
  // Activation refills the list from the scheme that is active now.
  ListElementDlg->FormActivate();
  ASSERT_EQ(ListElementDlg->ListElementBox->count(), 1);
  EXPECT_EQ(ListElementDlg->ListElementBox->item(0)->text(), QStringLiteral("A1 - 1"));

  // The last window closes: the buttons do nothing and the list closes.
  form->MdiArea->closeActiveSubWindow();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(form->Children().isEmpty());
  // The A1 row is left over from the closed window. Selecting it gives the buttons a name to work
  // on while there is no document.
  ListElementDlg->ListElementBox->item(0)->setSelected(true);
  for (QPushButton* b : {ListElementDlg->Button1, ListElementDlg->Button2, ListElementDlg->Sortir})
    QTest::mouseClick(b, Qt::LeftButton);
  ListElementDlg->FormActivate();
  EXPECT_FALSE(ListElementDlg->isVisible());
  form->UpdateActions();
  EXPECT_FALSE(form->ListElementAction->isEnabled());
}

TEST_F(ListsCommands, TheChainListCoversEveryOpenSchemeAndFindsTheJoinedOnes)
{
  joinedProject();
  ASSERT_NE(form->CreateMDIChild(file(QStringLiteral("a.qvs"))), nullptr);
  // b.qvs stays closed on purpose, so that its members have to be found without a window.
  ASSERT_NE(form->CreateMDIChild(file(QStringLiteral("c.qvs"))), nullptr);
  QStringList chainsOfA, chainsOfC;
  form->Children()[0]->Scheme->ListChainNames(chainsOfA);
  form->Children()[1]->Scheme->ListChainNames(chainsOfC);
  ASSERT_EQ(chainsOfA.size(), 1);
  ASSERT_EQ(chainsOfC.size(), 1);

  // Without this flag the test would pass if the dialog never came up, because the checks below
  // sit in the callback.
  bool shown = false;
  ui.dialogs.push_back([&](QDialog& d) {
    shown = true;
    auto& dialog = static_cast<TCheckConnectivityDialog&>(d);
    EXPECT_EQ(&dialog, CheckConnectivityDialog);
    // The rows follow the order of the windows: first the chain of a.qvs, then the chain of c.qvs.
    EXPECT_EQ(column(dialog.grChains, 0), chainsOfA + chainsOfC);
    EXPECT_EQ(column(dialog.grChains, 1), (QStringList{QStringLiteral("a.qvs"), QStringLiteral("c.qvs")}));

    // Making row 0 current picks the chain of a.qvs and fills the two grids of its own members.
    dialog.grChains->setCurrentCell(0, 0);
    EXPECT_EQ(column(dialog.grthisElems, 0), QStringList{QStringLiteral("A1")});
    EXPECT_EQ(column(dialog.grthisDrivers, 0), QStringList{QStringLiteral("C1")});

    // The chain takes the highlight colour in its window, and back.
    TScheme* a = form->Children()[0]->Scheme;
    // Collects the distinct link colours of the scheme. A set with a single colour proves that no
    // link was missed, since a.qvs has just one chain.
    auto chainColours = [a] {
      QSet<TColor> colours;
      for (TChain* chain : std::as_const(a->Chains))
        for (TLink* link : std::as_const(chain->Links))
          colours.insert(link->Color);
      return colours;
    };
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    EXPECT_EQ(chainColours(), QSet<TColor>{InitModule->SelLinkColor});
    QTest::mouseClick(dialog.Button4, Qt::LeftButton);
    EXPECT_EQ(chainColours(), QSet<TColor>{InitModule->LinkColor});

    // The neighbours over two connectors: b.qvs through C1, c.qvs through C2.
    QTest::mouseClick(dialog.Button3, Qt::LeftButton);
    // The chain of a.qvs reaches b.qvs through C1. The chain there also carries C2, which leads on
    // to c.qvs, so D1 is found two steps away.
    EXPECT_EQ(column(dialog.granotherElems, 0), (QStringList{QStringLiteral("B1"), QStringLiteral("D1")}));
    EXPECT_EQ(column(dialog.granotherElems, 1), (QStringList{QStringLiteral("b.qvs"), QStringLiteral("c.qvs")}));

    // A double click opens b.qvs and selects B1 there.
    const int row = rowOf(dialog.granotherElems, QStringLiteral("B1"));
    // visualRect() answers in viewport coordinates, so the mouse events go to the viewport and not
    // to the table itself.
    const QPoint at = dialog.granotherElems->visualRect(dialog.granotherElems->model()->index(row, 0)).center();
    QTest::mouseClick(dialog.granotherElems->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(dialog.granotherElems->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(form->ActiveSchemeDocument()->GetShortName(), QStringLiteral("b.qvs"));
    EXPECT_EQ(form->ActiveSchemeDocument()->Selection.size(), 1);

    // A click on a member of the chosen chain brings its own scheme back.
    dialog.grthisDrivers->setCurrentCell(0, 0);
    dialog.grthisDriversClick(0);
    EXPECT_EQ(form->ActiveSchemeDocument()->GetShortName(), QStringLiteral("a.qvs"));
    // The selected member is the connector C1, which counts as a driver pin.
    EXPECT_TRUE(form->ActiveSchemeDocument()->Selection.first()->IsDriverPin());
    d.accept();
  });
  form->CheckConnectivityAction->trigger();
  EXPECT_TRUE(shown);
  // b.qvs comes last because it was opened by the double click, after the other two.
  EXPECT_EQ(openSchemes(), (QStringList{QStringLiteral("a.qvs"), QStringLiteral("c.qvs"), QStringLiteral("b.qvs")}));
}

TEST_F(ListsCommands, TheChainListMenuItemRunsTheSameCommand)
{
  ASSERT_NE(form->N79, nullptr);
  EXPECT_TRUE(form->CheckConnectivityAction->isEnabled());
  // With no scheme window open the chain grid holds only its empty row.
  CheckConnectivityDialog->AddChains({QStringLiteral("old")}, QStringLiteral("old.qvs"));
  // Counts the dialogs, one for the menu entry and one for the action, so that a trigger without
  // effect is noticed.
  int shown = 0;
  for (int i = 0; i < 2; ++i)
    ui.dialogs.push_back([&](QDialog& d) {
      ++shown;
      auto& dialog = static_cast<TCheckConnectivityDialog&>(d);
      // The row added above is gone, which shows that the command clears the grid before filling
      // it. One blank row remains.
      EXPECT_EQ(dialog.grChains->rowCount(), 1);
      EXPECT_EQ(column(dialog.grChains, 0), QStringList{QString()});
      d.accept();
    });
  form->N79->trigger();
  form->CheckConnectivityAction->trigger();
  EXPECT_EQ(shown, 2);
}
