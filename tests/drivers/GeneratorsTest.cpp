/*
 * Drives the bit generators of TPinDriverDlg through their buttons and checks the bits and
 * messages that come out. The fixture fills MasterInfo and shows the dialog; results are read from
 * EditInfo, the table the buttons change. A test queues a handler in ui.dialogs before it clicks,
 * because the click opens a form, and the handler fills it, checks it and presses its button
 * before the click returns. Drivers added to the master later need a hide and show before the
 * generators see them.
 */
#include "drivers/Generators.h"

#include "DriversTestSupport.h"
#include "drivers/DriversGridModel.h"
#include "drivers/PinDriver.h"
#include "platform/ClampSpinBox.h"
#include "platform/ScriptedUi.h"
#include "support/SpinValue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using driverstest::Settings;

namespace {

// A bit with its driver given by name, so expected rows need no driver indexes. The defaulted
// comparison lets EXPECT_EQ match whole vectors, order included.
struct BitRow {
  QString name;
  QString driver;
  int number;
  QString comment;
  bool operator==(const BitRow&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it must stay in
// the namespace of BitRow.
void PrintTo(const BitRow& b, std::ostream* os)
{
  *os << b.name.toStdString() << '/' << b.driver.toStdString() << '/' << b.number << '/' << b.comment.toStdString();
}

class GeneratorsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    TDriversInfo& t = *dlg.MasterInfo;
    t.AddType(QStringLiteral("SYS"), 0, true);
    t.AddType(QStringLiteral("PARAM"), 6, false);
    t.AddDriver(QStringLiteral("SYS_IN"), QStringLiteral("SYS"), 0, 0, 512, 0);
    t.AddDriver(QStringLiteral("SYS_OUT"), QStringLiteral("SYS"), 1, 0, 640, 0);
    dlg.show();
  }

  std::vector<BitRow> Bits() const
  {
    std::vector<BitRow> rows;
    for (int i = 0; i < dlg.EditInfo->GetBitCount(); ++i) {
      const _bit b = dlg.EditInfo->GetBit(i);
      rows.push_back({b.Name, dlg.EditInfo->GetDriverName(b.DriverIndex), b.BitNumber, b.Comment});
    }
    return rows;
  }

  void Click(const char* name)
  {
    QTest::mouseClick(dlg.findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
  }

  ScriptedUi ui;
  TPinDriverDlg dlg;
};

}  // namespace

TEST_F(GeneratorsTest, McommandAddsItsThreeBitsWithPreview)
{
  QString preview;
  ui.dialogs.push_back([&](QDialog& d) {
    auto& form = static_cast<TfmMcommands&>(d);
    // A child widget counts as visible only once its window is shown; without this the check on
    // CheckBoxAddAll would pass whatever the form decided.
    d.show();
    EXPECT_EQ(testsupport::spinValue(form.spinNumM), 6);
    EXPECT_FALSE(form.CheckBoxAddAll->isVisible());
    preview = form.LabelInfo->text();
    EXPECT_EQ(form.teNameM->text(), QStringLiteral("M6_in"));
    QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
  });
  Click("ButtonAddM");
  // For command n the bits are 125 + n on the input driver and 122 + 2n and 123 + 2n on the output
  // driver: 6 gives 131, 134 and 135.
  EXPECT_EQ(preview, QStringLiteral("Bit M6_in=131 Старт M6\nBit M6_wr=134 Работа M6\nBit M6_kw=135 Выполненно M6\n"));
  const std::vector<BitRow> expected = {{"M6_in", "SYS_IN", 131, "Старт M6"},
                                        {"M6_wr", "SYS_OUT", 134, "Работа M6"},
                                        {"M6_kw", "SYS_OUT", 135, "Выполненно M6"}};
  EXPECT_EQ(Bits(), expected);
  EXPECT_TRUE(dlg.EditInfo->IsModified());
  // The grid moves to the last bit added, M6_kw at row 2, counted from zero.
  EXPECT_EQ(dlg.SignalGrid()->currentIndex().row(), 2);

  // The number persists; a repeat is refused at its first bit.
  ui.dialogs.push_back([](QDialog& d) {
    auto& form = static_cast<TfmMcommands&>(d);
    EXPECT_EQ(testsupport::spinValue(form.spinNumM), 6);
    form.teComentM->setText(QStringLiteral("шпиндель"));
    QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
  });
  Click("ButtonAddM");
  // The first message names the bit that failed, the second gives the reason. M6_in is tried
  // first, so nothing is added and the count stays at 3.
  EXPECT_EQ(ui.texts(), (QStringList{QStringLiteral("Ошибка добавления: M6_in !"), QStringLiteral("Такой вывод существует")}));
  EXPECT_EQ(Bits().size(), 3u);
}

TEST_F(GeneratorsTest, McommandWithTwoDriversAndACommentFillsBothGroups)
{
  dlg.MasterInfo->AddDriver(QStringLiteral("SYS_IN1"), QStringLiteral("SYS"), 0, 0, 512, 0);
  dlg.MasterInfo->AddDriver(QStringLiteral("SYS_OUT1"), QStringLiteral("SYS"), 1, 0, 640, 0);
  dlg.hide();
  dlg.show();
  ui.dialogs.push_back([](QDialog& d) {
    auto& form = static_cast<TfmMcommands&>(d);
    d.show();
    EXPECT_TRUE(form.CheckBoxAddAll->isVisible());
    // 98 gives 125 + 98 = 223, then 122 + 196 = 318 and 319. The second group reuses these numbers
    // on the other pair of drivers, with 1 added to the names and _1 to the comments.
    form.spinNumM->setValue(98);
    form.teComentM->setText(QStringLiteral("насос"));
    form.CheckBoxAddAll->setChecked(true);
    QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
  });
  Click("ButtonAddM");
  const std::vector<BitRow> expected = {
      {"M98_in", "SYS_IN", 223, "Старт насос"},        {"M98_wr", "SYS_OUT", 318, "Работа насос"},
      {"M98_kw", "SYS_OUT", 319, "Конец насос"},       {"M98_in1", "SYS_IN1", 223, "Старт насос_1"},
      {"M98_wr1", "SYS_OUT1", 318, "Работа насос_1"}, {"M98_kw1", "SYS_OUT1", 319, "Конец насос_1"}};
  EXPECT_EQ(Bits(), expected);
}

TEST_F(GeneratorsTest, GeneratorsWithoutTheirDriversSaySoAndChangeNothing)
{
  // A dialog of its own with no types or drivers; the fixture's ui still collects its messages. No
  // form is scripted, as each click ends at its message.
  TPinDriverDlg empty;
  empty.show();
  QTest::mouseClick(empty.findChild<QPushButton*>(QStringLiteral("ButtonAddM")), Qt::LeftButton);
  QTest::mouseClick(empty.findChild<QPushButton*>(QStringLiteral("ButtonAddErr")), Qt::LeftButton);
  QTest::mouseClick(empty.findChild<QPushButton*>(QStringLiteral("ButtonAddParam")), Qt::LeftButton);
  EXPECT_EQ(ui.texts(), (QStringList{QStringLiteral("Не найден драйвер SYS! (тип 0)"),
                                     QStringLiteral("Не найден выходной драйвер SYS_OUT! (тип 0)"),
                                     QStringLiteral("Не найден входной драйвер PARAM! (тип 6)")}));
  EXPECT_FALSE(empty.EditInfo->IsModified());
  EXPECT_EQ(empty.EditInfo->GetBitCount(), 0);
}

TEST_F(GeneratorsTest, MessageBitTakesTheFirstFreeBitOfItsBlock)
{
  // Occupies 320 to 329, so the search gives 330, and 330 - 320 = 10 becomes the number in
  // OBJ_ERR_10.
  for (int i = 0; i < 10; ++i)
    dlg.EditInfo->AddBit(QStringLiteral("t%1").arg(i), QStringLiteral("SYS_OUT"), 320 + i, QString());
  QString caption;
  ui.dialogs.push_back([&](QDialog& d) {
    auto& form = static_cast<TFormAddBit&>(d);
    d.show();
    caption = d.windowTitle();
    EXPECT_EQ(form.EditBit->text(), QStringLiteral("330"));
    QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
  });
  Click("ButtonAddErr");
  EXPECT_EQ(caption, QStringLiteral("Добавление ошибки"));
  EXPECT_EQ(Bits().back(), (BitRow{"OBJ_ERR_10", "SYS_OUT", 330, "OBJ_ERR_10"}));
}

TEST_F(GeneratorsTest, MessageBitRefusesAFullBlockAndAShortDriver)
{
  // Takes 384 to 448, both ends included, which leaves the warning button no free bit although
  // SYS_OUT goes on to 639.
  for (int i = 384; i <= 384 + 64; ++i)
    dlg.EditInfo->AddBit(QStringLiteral("w%1").arg(i), QStringLiteral("SYS_OUT"), i, QString());
  dlg.EditInfo->SetModified(false);
  Click("ButtonAddWrn");
  EXPECT_EQ(ui.lastText(), QStringLiteral("Нет свободного бита!!!"));
  EXPECT_FALSE(dlg.EditInfo->IsModified());

  // With 300 bits the driver ends before 320, where the error bits start, so a different refusal
  // is expected.
  dlg.EditInfo->EditDriver(QStringLiteral("SYS_OUT"), QStringLiteral("SYS_OUT"), QStringLiteral("SYS"), 1, 0, 300, 0);
  Click("ButtonAddErr");
  EXPECT_EQ(ui.lastText(), QStringLiteral("Нет бита в драйвере!!!\nError=-3"));
}

TEST_F(GeneratorsTest, MessageBitToBothOutputDrivers)
{
  dlg.MasterInfo->AddDriver(QStringLiteral("SYS_OUT1"), QStringLiteral("SYS"), 1, 0, 640, 0);
  dlg.hide();
  dlg.show();
  ui.dialogs.push_back([](QDialog& d) {
    auto& form = static_cast<TFormAddBit&>(d);
    d.show();
    EXPECT_TRUE(form.CheckBoxAddAll->isVisible());
    // Choosing the second driver puts _1 on the name. With both drivers ticked the form ends on
    // the plain name, and only the bit on SYS_OUT1 gets the suffix, in its name but not in its
    // comment.
    form.ComboBoxDrivers->setCurrentIndex(1);
    EXPECT_EQ(form.EditFulName->text(), QStringLiteral("OBJ_WRN_00_1"));
    QTest::mouseClick(form.CheckBoxAddAll, Qt::LeftButton);
    QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
    EXPECT_EQ(form.EditFulName->text(), QStringLiteral("OBJ_WRN_00"));
  });
  Click("ButtonAddWrn");
  const std::vector<BitRow> expected = {{"OBJ_WRN_00", "SYS_OUT", 384, "OBJ_WRN_00"},
                                        {"OBJ_WRN_00_1", "SYS_OUT1", 384, "OBJ_WRN_00"}};
  EXPECT_EQ(Bits(), expected);
}

TEST_F(GeneratorsTest, PlcParameterTakesTheFirstFreeByte)
{
  dlg.MasterInfo->AddDriver(QStringLiteral("PRM"), QStringLiteral("PARAM"), 0, 0, 32, 0);
  dlg.hide();
  dlg.show();
  // Touches bytes 0 and 1, the latter only at its edge bits 8 and 15. One used bit rules a byte
  // out, so the first free byte is 2, starting at 2 * 8 = 16.
  for (int bit : {0, 1, 8, 15})
    dlg.EditInfo->AddBit(QStringLiteral("x%1").arg(bit), QStringLiteral("PRM"), bit, QString());
  QString memo;
  ui.dialogs.push_back([&](QDialog& d) {
    auto& form = static_cast<TFormAddParam&>(d);
    d.show();
    EXPECT_EQ(form.FirstBit->text(), QStringLiteral("16"));
    form.ParamComment->setText(QStringLiteral("скорость"));
    // Read after the comment is typed, because the preview must already show it; only the first of
    // the eight bits gets it.
    memo = form.Memo1->toPlainText();
    QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
  });
  Click("ButtonAddParam");
  EXPECT_TRUE(memo.startsWith(QStringLiteral("Имя: p_Byte2-0 Бит=16 Коммент.:скорость\nИмя: p_Byte2-1 Бит=17 Коммент.:\n")));
  const auto bits = Bits();
  ASSERT_EQ(bits.size(), 12u);
  EXPECT_EQ(bits[4], (BitRow{"p_Byte2-0", "PRM", 16, "скорость"}));
  EXPECT_EQ(bits[11], (BitRow{"p_Byte2-7", "PRM", 23, ""}));
}

TEST_F(GeneratorsTest, GeneratorRefusesWhenTheTableHasNoRoom)
{
  // Leaves room for two bits where an M command needs three. The numbers start at 1000, clear of
  // those the command uses, so the refusal comes from lack of room, and no part of the group may
  // stay behind.
  for (int i = 0; i < TDriversInfo::MaxBits - 2; ++i)
    dlg.EditInfo->AddBit(QStringLiteral("f%1").arg(i), QStringLiteral("SYS_IN"), 1000 + i, QString());
  ui.dialogs.push_back([](QDialog& d) {
    QTest::mouseClick(static_cast<TfmMcommands&>(d).ButtonOk, Qt::LeftButton);
  });
  Click("ButtonAddM");
  EXPECT_EQ(ui.lastText(), QStringLiteral("Больше нельзя вставить!"));
  EXPECT_EQ(dlg.EditInfo->GetBitCount(), TDriversInfo::MaxBits - 2);
}
