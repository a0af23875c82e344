/*
 * Tests the dialog that ties a pin to a named bit of the driver table. SetUp fills a small master
 * table and saves it to a temporary file; the tests then open the form without a modal loop, type
 * into it and press its buttons. Outcomes are read from the form's result and ResultData(), from
 * the master table in memory and, where saving matters, from the file. Answers to questions are
 * taken from a queue, so they must be pushed before the click that asks.
 */
#include "drivers/DriveParam_5.h"

#include "DriversTestSupport.h"
#include "drivers/DriversServices.h"
#include "drivers/PinDriver.h"
#include "platform/ClampSpinBox.h"
#include "platform/ScriptedUi.h"
#include "support/SpinValue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

using driverstest::FillSmallTable;
using testsupport::TempDir;

namespace {

// Takes the place of the debugger and notes a signal as name=direction. The same pair is kept
// once, while the same name with another direction would make a second entry.
class RecordingDebugger final : public TDriversDebugServices
{
public:
  void AddDebugSignal(const QString& name, int direction) override
  {
    const QString line = name + u'=' + QString::number(direction);
    if (!watched.contains(line))
      watched << line;
  }
  QStringList watched;
};

class DriveParam5Test : public ::testing::Test
{
protected:
  void SetUp() override
  {
    FillSmallTable(*pins.MasterInfo);
    pins.MasterInfo->AddBit(QStringLiteral("OUT1"), QStringLiteral("SYS_OUT"), 3, QStringLiteral("выход"));
    // The table is given its file name here so that a later apply in the dialog saves to the same
    // file.
    pins.MasterInfo->SetFileName(path);
    ASSERT_TRUE(pins.MasterInfo->SaveToFile(path));
    // The service that was set before is kept and put back in TearDown, because this debugger is
    // destroyed with the fixture.
    previousDebug = SetDriversDebugServices(&debugger);
  }
  void TearDown() override { SetDriversDebugServices(previousDebug); }

  void Open(const QString& name, bool mirrored = false)
  {
    form.LoadFromData(name, mirrored);
    form.show();
  }

  // Sends real key events rather than setting the text, so the form reacts as it does to a user,
  // with a lookup while the name grows. The old name is cleared first, otherwise the keys would be
  // added to it.
  void TypeName(const QString& name)
  {
    form.NameEdit->lineEdit()->clear();
    QTest::keyClicks(form.NameEdit->lineEdit(), name);
  }

  QString MasterComment(const QString& name) const
  {
    QString driver, comment;
    int bit = 0;
    pins.MasterInfo->FindBit(name, driver, bit, comment);
    return comment;
  }

  // path is computed from dir, so dir has to be declared before it. The form comes after pins and
  // is therefore destroyed before the dialog that owns the master table.
  TempDir dir;
  const QString path = dir.file(QStringLiteral("bittblsv.btb"));
  ScriptedUi ui;
  TPinDriverDlg pins;
  TForm5 form;
  RecordingDebugger debugger;
  TDriversDebugServices* previousDebug = nullptr;
};

}  // namespace

TEST_F(DriveParam5Test, LoadShowsTheTablesValuesAndTypingFollowsThem)
{
  // A name the table does not know shows no driver, bit 0 and an empty comment, yet the box still
  // offers the four known names A, B, C and OUT1.
  Open(QStringLiteral("unknown"), true);
  EXPECT_EQ(form.DrvComboBox->currentIndex(), -1);
  EXPECT_EQ(testsupport::spinValue(form.BitEdit), 0);
  EXPECT_EQ(form.ComentEdit->text(), QString());
  EXPECT_EQ(form.NameEdit->count(), 4);
  TypeName(QStringLiteral("B"));
  EXPECT_EQ(form.DrvComboBox->currentText(), QStringLiteral("SYS_IN"));
  EXPECT_EQ(testsupport::spinValue(form.BitEdit), 1);
  EXPECT_EQ(form.ComentEdit->text(), QStringLiteral("второй"));
  // Typing a name without a match leaves the values of the last match on show, here bit 1 from B.
  TypeName(QStringLiteral("nothing"));
  EXPECT_EQ(testsupport::spinValue(form.BitEdit), 1);
  EXPECT_TRUE(form.ResultData().Mirrored);
}

TEST_F(DriveParam5Test, ApplyChangesOnlyTheCommentAndSavesTheTable)
{
  Open(QStringLiteral("C"));
  form.ComentEdit->setText(QStringLiteral("новый"));
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(MasterComment(QStringLiteral("C")), QStringLiteral("новый"));
  // A second table read from the file proves that the comment was saved and not just changed in
  // memory.
  TDriversInfo saved;
  ASSERT_TRUE(saved.LoadFromFile(path));
  QString driver, comment;
  int bit = 0;
  saved.FindBit(QStringLiteral("C"), driver, bit, comment);
  EXPECT_EQ(comment, QStringLiteral("новый"));
  const TDriverPinData data = form.ResultData();
  EXPECT_EQ(std::tuple(data.Name, data.DriverName, data.BitNumber), std::tuple(QStringLiteral("C"), QStringLiteral("SYS_IN"), 2));
}

TEST_F(DriveParam5Test, RenamingAsksAndEachAnswerDoesItsPart)
{
  // answer is the reply to the rename question; visible and result describe the form after the
  // click, tableName the first bit of the table, and nameBox the text left in the form.
  struct Case {
    const char* what;
    int answer;
    bool visible;
    int result;
    QString tableName;
    QString nameBox;
  };
  const Case cases[] = {
      {"yes renames", Ui::mrYes, false, QDialog::Accepted, QStringLiteral("A2"), QStringLiteral("A2")},
      {"no restores", Ui::mrNo, false, QDialog::Rejected, QStringLiteral("A"), QStringLiteral("A")},
      {"cancel stays", Ui::mrCancel, true, QDialog::Rejected, QStringLiteral("A"), QStringLiteral("A2")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The "yes" case leaves the bit named A2, so it is renamed back before the next case. After
    // the other two answers A is still in place and this step is skipped.
    if (pins.MasterInfo->IndexOfBit(QStringLiteral("A")) < 0) {
      ASSERT_TRUE(pins.MasterInfo->EditBit(QStringLiteral("A2"), QStringLiteral("A"), QStringLiteral("SYS_IN"), 0, QString()));
    }
    Open(QStringLiteral("A"));
    TypeName(QStringLiteral("A2"));
    // Messages of earlier rounds are dropped so that the check below sees exactly one question.
    ui.messages.clear();
    ui.answers.push_back(c.answer);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Вы изменили название бита! Сохранить новое название?")});
    EXPECT_EQ(form.isVisible(), c.visible);
    EXPECT_EQ(form.result(), c.result);
    EXPECT_EQ(pins.MasterInfo->GetBit(0).Name, c.tableName);
    EXPECT_EQ(form.NameEdit->currentText(), c.nameBox);
    form.hide();
  }
}

TEST_F(DriveParam5Test, ANameOutsideTheTableIsRefused)
{
  // Neither the loaded nor the typed name is in the table. The form must refuse without asking
  // about a rename, since there is no bit to rename.
  Open(QStringLiteral("gone"));
  TypeName(QStringLiteral("also gone"));
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Бит не найден в таблице драйверов. Выберите из списка существующих.")});
  EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(DriveParam5Test, ApplyThatTheTableRefusesClosesWithOkAndLeavesTheTable)
{
  struct Case {
    const char* what;
    const char* typed;  // over the pin's name C, or nothing
    int answer;         // to the rename question, when it comes
  };
  // Driver and bit come from the table: there is nothing in the dialog to
  // correct, so it closes with OK as on any apply.
  const Case cases[] = {{"the comment", nullptr, 0}, {"a rename", "C2", Ui::mrYes}};
  // The driver shrank below the bit: the table refuses even a comment.
  pins.MasterInfo->EditDriver(QStringLiteral("SYS_IN"), QStringLiteral("SYS_IN"), QStringLiteral("SYS"), 0, 0, 2, 0);
  // With 2 bits left the driver has room for bits 0 and 1, while C stands at bit 2. The table is
  // saved after this change, so a later difference in the file could come only from the dialog.
  ASSERT_TRUE(pins.MasterInfo->SaveToFile(path));
  const QByteArray onDisk = testsupport::readFile(path);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.messages.clear();
    if (c.answer != 0)
      ui.answers.push_back(c.answer);
    Open(QStringLiteral("C"));
    if (c.typed)
      TypeName(QString::fromUtf8(c.typed));
    form.ComentEdit->setText(QStringLiteral("x"));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    EXPECT_EQ(ui.lastText(), QStringLiteral(" Слишком большой номер бита для этого драйвера! "));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The form hands back the typed name even though the table refused it: after the rename case
    // ResultData() says C2 while the table still says C.
    EXPECT_EQ(form.ResultData().Name, QString::fromUtf8(c.typed ? c.typed : "C"));
    EXPECT_EQ(pins.MasterInfo->GetBit(2).Name, QStringLiteral("C"));
    EXPECT_EQ(MasterComment(QStringLiteral("C")), QStringLiteral("третий"));
    EXPECT_EQ(testsupport::readFile(path), onDisk);
    // Proves that the rename question was really asked and took its answer, and that the comment
    // case needed none.
    EXPECT_TRUE(ui.answers.empty());
  }
}

TEST_F(DriveParam5Test, ToDebuggerAddsTheSignalWithItsDirectionOnce)
{
  // The same signal is sent twice and must be listed once. OUT1 belongs to SYS_OUT, whose
  // direction is 1, which gives the entry OUT1=1.
  for (int round = 0; round < 2; ++round) {
    Open(QStringLiteral("OUT1"));
    QTest::mouseClick(form.btAddToDebug, Qt::LeftButton);
  }
  EXPECT_EQ(debugger.watched, QStringList{QStringLiteral("OUT1=1")});
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DriveParam5Test, ConfigureOpensThePinDialogOnTheSignal)
{
  Open(QStringLiteral("B"));
  // The body runs inside the click on Button3 below. It moves B in EditInfo, the table the pin
  // dialog edits, and presses OK so that the change is taken over.
  ui.dialogs.push_back([&](QDialog& d) {
    d.show();
    EXPECT_EQ(pins.GetCurrentSignal(), QStringLiteral("B"));
    pins.EditInfo->EditBit(QStringLiteral("B"), QStringLiteral("B"), QStringLiteral("SYS_OUT"), 9, QStringLiteral("перенесён"));
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("ButtonOk")), Qt::LeftButton);
  });
  QTest::mouseClick(form.Button3, Qt::LeftButton);
  // The form has to show the new driver, bit and comment without being loaded again.
  EXPECT_EQ(form.DrvComboBox->currentText(), QStringLiteral("SYS_OUT"));
  EXPECT_EQ(testsupport::spinValue(form.BitEdit), 9);
  EXPECT_EQ(form.ComentEdit->text(), QStringLiteral("перенесён"));
}
