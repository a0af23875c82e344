#include "scheme/InsertPinForm.h"

#include "drivers/DriversInfo.h"
#include "drivers/DriversServices.h"
#include "drivers/PinDriver.h"
#include "platform/Registry.h"
#include "platform/ScriptedUi.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// The insert-pin dialog with the pin and driver dialog it opens; the
// latter keeps its place in a registry file of the test's own.
class InsertPinFormTest : public ::testing::Test
{
protected:
  InsertPinFormTest()
  {
    Registry::setFileForTesting(dir.file(QStringLiteral("registry.ini")));
    pins = std::make_unique<TPinDriverDlg>();
    TDriversInfo& master = *pins->MasterInfo;
    master.AddType(QStringLiteral("SYS"), 0, false);
    master.AddDriver(QStringLiteral("SYS_IN"), QStringLiteral("SYS"), 0, 0, 16, 0);
    for (const char* name : {"A", "B", "C"})
      master.AddBit(QString::fromLatin1(name), QStringLiteral("SYS_IN"), master.GetBitCount(), QString());
    master.SetModified(false);
  }
  ~InsertPinFormTest() override
  {
    pins.reset();
    SetChosenSignalRow(0);
    Registry::setFileForTesting(QString());
  }

  // Answers the pin and driver dialog: the signal of that name is current
  // when it closes with "Да".
  void ChooseInPinDialog(const QString& name)
  {
    ui.dialogs.push_back([name](QDialog& d) {
      auto& dlg = static_cast<TPinDriverDlg&>(d);
      dlg.show();
      dlg.SelectSignal(name);
      dlg.ButtonOkClick();
    });
  }

  testsupport::TempDir dir;
  ScriptedUi ui;
  std::unique_ptr<TPinDriverDlg> pins;
  TInsertPinForm form;
};

}  // namespace

TEST_F(InsertPinFormTest, ChangeSelectsTheSignalChosenInThePinAndDriverDialog)
{
  form.FormActivate();
  form.NamePin->setCurrentIndex(0);
  ChooseInPinDialog(QStringLiteral("C"));
  form.Button1Click();
  EXPECT_EQ(form.SelectedRow, 3);
  EXPECT_EQ(form.NamePin->currentText(), QStringLiteral("C"));
  EXPECT_EQ(form.EditSelektIndex->text(), QStringLiteral("3"));
  EXPECT_EQ(pins->SelectIndex, 0);  // the dialog opened on the signal the list showed

  // A cancelled dialog leaves the row and the choice alone.
  form.NamePin->setCurrentIndex(1);
  ui.dialogs.push_back([](QDialog& d) { d.reject(); });
  form.Button1Click();
  EXPECT_EQ(form.SelectedRow, 3);
  EXPECT_EQ(form.NamePin->currentText(), QStringLiteral("B"));
}
