// Pictures of the element list and the chain list on the sample project,
// written when run by hand:
//   VELKATOR_SCREENSHOTS=<folder> tests_app --gtest_also_run_disabled_tests
//     --gtest_filter='ListsScreenshot.*'
#include "ProjectFrameFixtures.h"

#include "app/AppSeams.h"
#include "app/DriversInfoTable.h"
#include "app/Main.h"
#include "app/MainServices.h"
#include "app/ProjectDlg.h"
#include "drivers/DriversInfo.h"
#include "drivers/DriversServices.h"
#include "platform/Registry.h"
#include "scheme/CheckConnectivityDialog.h"
#include "scheme/ChildWin.h"
#include "scheme/ListElementDlg.h"
#include "scheme/Scheme.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QTableWidget>

#include <memory>

namespace {

// Handling one event may post others, such as layout and paint requests, so the queue is worked
// through several times. Deferred deletions are not covered by this, which is why TearDown sends
// them itself.
void settle()
{
  for (int i = 0; i < 20; ++i)
    QApplication::processEvents();
}

}  // namespace

class ListsScreenshot : public apptest::SampleProjectFixture
{
protected:
  void SetUp() override
  {
    // A fatal failure in the base set-up would only return from that function. The macro makes
    // this one stop too.
    ASSERT_NO_FATAL_FAILURE(SampleProjectFixture::SetUp());
    services = std::make_unique<MainServices>(*form);
    services->Install();
    ListElementDlg = new TListElementDlg(form.get());
    CheckConnectivityDialog = new TCheckConnectivityDialog(form.get());
    folder = qEnvironmentVariable("VELKATOR_SCREENSHOTS");
    // With no folder given the set-up ends here and gtest skips the test body, so no picture lands
    // in the current directory.
    ASSERT_FALSE(folder.isEmpty());
    // A fixed window size keeps the pictures comparable between runs.
    form->resize(1200, 800);
    form->show();
    settle();
    ASSERT_TRUE(form->OpenProjectFile(dir.file(QStringLiteral("sample.qvp")), false));
    SetMasterDriversInfo(&info);  // the project's table answers the driver columns
  }
  void TearDown() override
  {
    for (TMDIChild* child : form->Children())
      child->Scheme->SetModified(false);
    // The windows are closed and really deleted while the services and the driver table are still
    // in place.
    form->MdiArea->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form->hide();
    // The driver table pointer is global, so it is reset to keep it from reaching into the next
    // test.
    SetMasterDriversInfo(nullptr);
    services->Uninstall();
    services.reset();
    SampleProjectFixture::TearDown();
  }

  std::unique_ptr<MainServices> services;
  QString folder;
};

TEST_F(ListsScreenshot, DISABLED_ElementList)
{
  ASSERT_NE(form->CreateMDIChild(form->FullSchemePath(QStringLiteral("Логика.qvs"))), nullptr);
  form->ListElementAction->trigger();
  TListElementDlg& list = *ListElementDlg;
  // The second row gets selected for the picture, so the list needs at least two.
  ASSERT_GT(list.ListElementBox->count(), 1);
  list.ListElementBox->item(1)->setSelected(true);
  settle();
  EXPECT_TRUE(list.grab().save(QDir(folder).filePath(QStringLiteral("element-list.png"))));
}

TEST_F(ListsScreenshot, DISABLED_Connectivity)
{
  ASSERT_NE(form->CreateMDIChild(form->FullSchemePath(QStringLiteral("Ввод.qvs"))), nullptr);
  ASSERT_NE(form->CreateMDIChild(form->FullSchemePath(QStringLiteral("Логика.qvs"))), nullptr);
  ui.dialogs.push_back([&](QDialog& d) {
    auto& chains = static_cast<TCheckConnectivityDialog&>(d);
    // The dialog is sized and shown here, and its events are processed, so that the layout is
    // final before it is grabbed.
    chains.resize(900, 440);
    chains.show();
    settle();
    // The first chain that reaches another scheme through a connector.
    for (int row = 0; row < chains.grChains->rowCount(); ++row) {
      // Each round picks a chain and then asks for its neighbours, in that order, because the
      // search works on the current row. If no chain has a neighbour, the picture shows the last
      // row.
      chains.grChains->setCurrentCell(row, 0);
      chains.Button3Click();
      // Column 1 holds the neighbour's scheme name. The cell may lack an item or be blank, and
      // both mean that nothing was found.
      if (chains.granotherElems->item(0, 1) && !chains.granotherElems->item(0, 1)->text().isEmpty())
        break;
    }
    settle();
    EXPECT_TRUE(chains.grab().save(QDir(folder).filePath(QStringLiteral("connectivity.png"))));
    chains.hide();
    d.accept();
  });
  form->CheckConnectivityAction->trigger();
}
