// The sample project that scripts/run opens. Its picture for the README is
// written when run by hand:
//   VELKATOR_SCREENSHOTS=<folder> xvfb-run -a -s "-screen 0 1400x900x24" tests_app
//     --gtest_also_run_disabled_tests --gtest_filter='SampleProject.*'
#include "ProjectFrameFixtures.h"

#include "app/AppSeams.h"
#include "app/DriversInfoTable.h"
#include "app/Main.h"
#include "app/ProjectDlg.h"
#include "app/ProjectProgressForm.h"
#include "drivers/DriversInfo.h"
#include "fsm/FSM.h"
#include "fsm/FSMEntity.h"
#include "fsm/fsmScheme.h"
#include "platform/Registry.h"
#include "scheme/ChildWin.h"
#include "scheme/Scheme.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QLineF>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QRect>
#include <QTreeWidget>

#include <memory>

// Adds nothing to its base: form, info, ui and dir below are all inherited. The class gives the
// tests the suite name that the filter above selects.
class SampleProject : public apptest::SampleProjectFixture
{
};

TEST_F(SampleProject, OpensWithItsFourSchemesAndItsDriversTable)
{
  // Comes before the first scheme is read, here and in TheDriverPinsStandApart, as one of the
  // schemes holds a state machine element.
  TFSM::InstallKind();
  // An assertion, since the checks below need an open project; on failure it prints the dialogs
  // that were shown.
  ASSERT_TRUE(form->OpenProjectFile(dir.file(QStringLiteral("sample.qvp")), false)) << ui.texts().join(u'\n').toStdString();
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
  EXPECT_EQ(form->FileListBox->topLevelItemCount(), 4);
  EXPECT_TRUE(form->FlaggedRows().isEmpty());
  EXPECT_GT(info.GetDriverCount(), 1);
  QStringList connectors;
  info.GetVarBitList(connectors);
  EXPECT_EQ(connectors.size(), 2);
  // Each scheme is read again from disk into a fresh document, so these checks concern the files
  // and not the state of the frame.
  for (const QString& entry : form->Project->Files) {
    SCOPED_TRACE(entry.toStdString());
    TScheme doc(nullptr);
    doc.SetFileName(form->Project->GetFullPath(entry, true));
    // The threshold depends on the file name: one element is enough for the state machine's
    // scheme, while the others need at least six.
    EXPECT_EQ(doc.LoadFromFile(), TScheme::LoadResult::Loaded);
    // The state machine's scheme holds its element alone.
    EXPECT_GT(doc.ElementCount(), entry.contains(QStringLiteral("Автомат")) ? 0 : 5);
    EXPECT_EQ(doc.CheckOrder(0), 0);
  }
  // The connectors join the schemes.
  form->SearchSignal(QStringLiteral("C_START"), true);
  EXPECT_EQ(form->FindSignalListView->topLevelItemCount(), 3);
}

// Selecting an object shows its label: each stands by its owner, its
// anchor on it, its box close by.
TEST_F(SampleProject, TheMachineLabelsStandByTheirOwners)
{
  TFSMScheme machine;
  machine.SetFileName(dir.file(QStringLiteral("Автомат.fsm")));
  ASSERT_EQ(machine.LoadFromFile(), TFSMScheme::LoadResult::Loaded);
  const QList<FSMEntitys::TfsmCond*> labels = machine.Conds();
  // The exact count also keeps the loop below from passing on an empty list.
  EXPECT_EQ(labels.size(), 7);
  for (const FSMEntitys::TfsmCond* label : labels) {
    SCOPED_TRACE(label->GetPattern().toStdString());
    const FSMEntitys::TfsmElement* owner = label->GetOwner();
    // Stops the test at a label without an owner, because the owner is dereferenced just below.
    ASSERT_NE(owner, nullptr);
    const QPoint anchor(label->GetAnchorX(), label->GetAnchorY());
    if (owner->IsState()) {
      const QPoint centre(owner->GetX(), owner->GetY());
      // A state is a circle, so its anchor may lie inside or on the rim. With centre (100,100) and
      // radius 30, an anchor at (118,124) is exactly 30 away and passes; (120,124) is about 31.2
      // away and fails.
      EXPECT_LE(QLineF(centre, anchor).length(), owner->GetRadius()) << owner->Text.toStdString();
    } else {
      // Other owners are rectangles given by two opposite corners, and a point on the edge counts
      // as inside.
      EXPECT_TRUE(QRect(QPoint(owner->GetX(), owner->GetY()), QPoint(owner->GetRight(), owner->GetBottom()))
                      .contains(anchor));
    }
    // Straight-line distance from the anchor to the label's position: an offset of (48,64) is
    // exactly 80 and passes, (50,64) is about 81.2 and fails.
    EXPECT_LE(QLineF(anchor, QPoint(label->GetX(), label->GetY())).length(), 80);
  }
}

// No driver pin of a sample scheme stands over another.
TEST_F(SampleProject, TheDriverPinsStandApart)
{
  TFSM::InstallKind();
  for (const char* name : {"Ввод.qvs", "Логика.qvs", "Выход.qvs", "Автомат.qvs"}) {
    SCOPED_TRACE(name);
    TScheme doc(nullptr);
    doc.SetFileName(dir.file(QString::fromUtf8(name)));
    ASSERT_EQ(doc.LoadFromFile(), TScheme::LoadResult::Loaded);
    QList<const Entitys::TEntity*> drivers;
    for (const Entitys::TEntity* e : doc.EntityList())
      if (TScheme::IsDriverPin(e))
        drivers.append(e);
    // Without this a scheme with no driver pins would pass, as the pair loop would have nothing to
    // compare.
    EXPECT_GT(drivers.size(), 0);
    // Starting j after i takes each pair once and never sets a pin against itself: three pins give
    // (0,1), (0,2) and (1,2).
    for (qsizetype i = 0; i < drivers.size(); ++i)
      for (qsizetype j = i + 1; j < drivers.size(); ++j) {
        // The cast is unchecked, so it relies on IsDriverPin having let through only objects that
        // are TElement.
        const auto* a = static_cast<const Entitys::TElement*>(drivers[i]);
        const auto* b = static_cast<const Entitys::TElement*>(drivers[j]);
        // Pins may touch but not share a pixel: one at X 0 with Width 10 covers columns 0 to 9, so
        // a neighbour at X 10 passes and one at X 9 on the same rows fails.
        EXPECT_FALSE(QRect(a->X, a->Y, a->Width, a->Height).intersects(QRect(b->X, b->Y, b->Width, b->Height)))
            << a->Name.toStdString() << " and " << b->Name.toStdString();
      }
  }
}

// GoogleTest skips a test with the DISABLED_ prefix unless told otherwise, so ordinary runs write
// no picture.
TEST_F(SampleProject, DISABLED_Screenshot)
{
  const QString folder = qEnvironmentVariable("VELKATOR_SCREENSHOTS");
  ASSERT_FALSE(folder.isEmpty());
  form->resize(1380, 860);
  form->show();
  for (int i = 0; i < 5; ++i)
    QApplication::processEvents();  // the first showing runs before the project opens
  ASSERT_TRUE(form->OpenProjectFile(dir.file(QStringLiteral("sample.qvp")), false));
  ASSERT_NE(form->CreateMDIChild(form->FullSchemePath(QStringLiteral("Ввод.qvs"))), nullptr);
  ASSERT_NE(form->CreateMDIChild(form->FullSchemePath(QStringLiteral("Логика.qvs"))), nullptr);
  form->WindowTileVertical1->trigger();
  form->SearchSignal(QStringLiteral("C_START"), true);
  // Lets the pending layout and paint events of the tiling and the search run before the window is
  // grabbed.
  for (int i = 0; i < 20; ++i)
    QApplication::processEvents();
  // Saving does not create the folder; if it is missing, save returns false and the test fails.
  EXPECT_TRUE(form->grab().save(QDir(folder).filePath(QStringLiteral("project-manager.png"))));
}
