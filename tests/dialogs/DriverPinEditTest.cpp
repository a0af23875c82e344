/*
 * Checks that a double click on a driver pin in an editor window opens its property dialog, and
 * that accepting or cancelling it has the right effect on the pin and on the scheme's modified
 * mark. SetUp() builds the settings, master table, forms and window in that order, and TearDown()
 * undoes them in reverse. Each dialog test queues a callback in ScriptedUi, sends the mouse events
 * and then looks at the pin. A separate test checks the order of the start-up form list.
 */
#include "DialogForms.h"
#include "app/AppForms.h"
#include "drivers/DriveParam_5.h"
#include "drivers/DriversInfo.h"
#include "drivers/PinDriver.h"
#include "model/Driver.h"
#include "platform/Registry.h"
#include "platform/ScriptedUi.h"
#include "scheme/ChildWin.h"
#include "scheme/Scheme.h"
#include "settings/InitApp.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using Entitys::TDriver;

namespace {

// An editor window with one driver pin "A" on a scheme, the property forms
// as start-up creates them and the pin and driver dialog with its master
// table: bits A and B of SYS_IN.
class DriverPinEditTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The registry is redirected to the temporary directory before the dialogs and the window are
    // built, so they start with the test's file in place.
    Registry::setFileForTesting(dir.file(QStringLiteral("registry.ini")));
    InitModule = &settings;
    settings.GridStep = 10;
    pins = std::make_unique<TPinDriverDlg>();
    TDriversInfo& master = *pins->MasterInfo;
    master.AddType(QStringLiteral("SYS"), 0, false);
    master.AddDriver(QStringLiteral("SYS_IN"), QStringLiteral("SYS"), 0, 0, 16, 0);
    master.AddBit(QStringLiteral("A"), QStringLiteral("SYS_IN"), 0, QStringLiteral("первый"));
    master.AddBit(QStringLiteral("B"), QStringLiteral("SYS_IN"), 1, QStringLiteral("второй"));
    master.SetModified(false);
    forms = std::make_unique<DialogForms>();

    window = new TMDIChild();
    window->resize(800, 600);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    pin = static_cast<TDriver*>(window->Scheme->InsertDriver());
    pin->Place(100, 100, 0, 0);
    // The name matches bit 0 of the master table, which is where the dialog's driver and comment
    // come from.
    pin->SetName(QStringLiteral("A"));
    pin->SetShown(true);
    // Placing and naming the pin are edits too; with the mark cleared, a later IsModified()
    // reflects the dialog alone.
    window->Scheme->SetModified(false);
  }
  void TearDown() override
  {
    // The pointer is null if SetUp() stopped early, and it turns null by itself if close()
    // destroys the window, so the delete below cannot free it twice.
    if (window) {
      window->Scheme->SetModified(false);
      window->close();
      delete window.data();
    }
    forms.reset();
    pins.reset();
    InitModule = nullptr;
    Registry::setFileForTesting(QString());
  }

  // A double click on the middle of the pin, as a mouse sends it.
  void DoubleClickOnThePin()
  {
    // The scheme position is used directly as a position in the paint box, so the view must be
    // neither scrolled nor scaled.
    const QPoint p(pin->GetX() + pin->GetWidth() / 2, pin->GetY() + pin->GetHeight() / 2);
    QWidget* box = window->PaintBox1;
    QTest::mousePress(box, Qt::LeftButton, {}, p);
    QTest::mouseRelease(box, Qt::LeftButton, {}, p);
    // Qt delivers the second press of a double click as its own event type, hence no second
    // mousePress.
    QTest::mouseDClick(box, Qt::LeftButton, {}, p);
    QTest::mouseRelease(box, Qt::LeftButton, {}, p);
  }

  testsupport::TempDir dir;
  TInitModule settings{nullptr, QString()};
  ScriptedUi ui;
  // Held by pointer so that SetUp() can build them after the registry and InitModule are ready.
  std::unique_ptr<TPinDriverDlg> pins;
  std::unique_ptr<DialogForms> forms;
  QPointer<TMDIChild> window;
  TDriver* pin = nullptr;
};

}  // namespace

TEST(DriverPinDialogStartUp, TheFormsAreCreatedInTheirPlaces)
{
  QStringList names;
  for (const LongLivedForm& form : LongLivedForms())
    names << QString::fromLatin1(form.className);
  const auto before = [&](const char* form) {
    const int at = int(names.indexOf(QString::fromLatin1(form)));
    // A missing form gives -1 and the first form gives 0; both yield an empty string, so the
    // comparison fails instead of reading outside the list.
    return at > 0 ? names[at - 1] : QString();
  };
  EXPECT_EQ(before("TForm5"), QStringLiteral("TForm3"));
  EXPECT_EQ(before("TForm9"), QStringLiteral("TForm5"));
  EXPECT_EQ(before("TPinDriverDlg"), QStringLiteral("TInsertElementForm"));
  EXPECT_EQ(before("TfmOpenSymbolFile"), QStringLiteral("TPinDriverDlg"));
}

TEST_F(DriverPinEditTest, DoubleClickOpensTheDriverPinDialogAndAppliesIt)
{
  ui.dialogs.push_back([](QDialog& d) {
    // The cast on the next line relies on the opened dialog being this form.
    EXPECT_EQ(&d, Form5);
    auto& form = static_cast<TForm5&>(d);
    EXPECT_EQ(form.NameEdit->currentText(), QStringLiteral("A"));
    EXPECT_EQ(form.DrvComboBox->currentText(), QStringLiteral("SYS_IN"));
    EXPECT_EQ(form.ComentEdit->text(), QStringLiteral("первый"));
    form.NameEdit->setEditText(QStringLiteral("B"));
    form.Button1Click();
  });
  DoubleClickOnThePin();
  // Showing a dialog takes its callback off the queue, so an empty queue proves that the
  // callback's checks ran.
  ASSERT_EQ(ui.dialogs.size(), 0u) << "the double click showed no dialog";
  EXPECT_EQ(pin->Name, QStringLiteral("B"));
  // Only the name was edited; bit number 1 follows from B's entry in the master table.
  EXPECT_EQ(pin->GetBitNumber(), 1);
  EXPECT_TRUE(window->Scheme->IsModified());
  EXPECT_EQ(window->GetMode(), 1);
}

TEST_F(DriverPinEditTest, CancelledDialogLeavesThePinAsItWas)
{
  ui.dialogs.push_back([](QDialog& d) {
    static_cast<TForm5&>(d).NameEdit->setEditText(QStringLiteral("B"));
    d.reject();
  });
  DoubleClickOnThePin();
  ASSERT_EQ(ui.dialogs.size(), 0u);
  EXPECT_EQ(pin->Name, QStringLiteral("A"));
  // Opening and cancelling must not mark the scheme as changed, even though the name field was
  // edited.
  EXPECT_FALSE(window->Scheme->IsModified());
}
