/*
 * Tests TPinDriverDlg as a user works with it: editing types, drivers and bits, filtering, moving,
 * loading, saving and printing. Opening the dialog copies MasterInfo into EditInfo, and the
 * actions change that copy; Ok, or Cancel answered with yes, brings it back to the master, and Ok
 * also writes the table file if it exists. Replies to forms, questions and file choosers are
 * queued in ui before the action that needs them, since the action runs to its end inside Trigger
 * or Click. The page layout is tested apart, without a dialog.
 */
#include "drivers/PinDriver.h"

#include "DriversTestSupport.h"
#include "platform/ClampSpinBox.h"
#include "support/PrintSupport.h"
#include "support/RealDialogs.h"
#include "drivers/DriverDialogs.h"
#include "drivers/DriversGridModel.h"
#include "drivers/DriversPrint.h"
#include "drivers/DriversServices.h"
#include "platform/Registry.h"
#include "platform/ScriptedUi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

using driverstest::FillSmallTable;
using testsupport::TempDir;

namespace {

// The dialogs keep their place in the registry: every test of this binary
// writes to a file of its own instead of the user's.
class RegistrySandbox final : public ::testing::Environment
{
public:
  // Runs once, before the first test of the binary, so even the first dialog built by a fixture
  // uses the sandbox file.
  void SetUp() override { Registry::setFileForTesting(m_dir.file(QStringLiteral("registry.ini"))); }

private:
  // Kept as a member so that the directory lasts as long as the environment, through the whole
  // run; a local in SetUp would be gone before the first test.
  TempDir m_dir;
};
// The initialiser runs before main, which registers the environment ahead of RUN_ALL_TESTS.
// GoogleTest takes ownership and deletes the object, so it must come from new and must not be
// deleted here. The variable exists only for that call.
[[maybe_unused]] ::testing::Environment* const g_registry = ::testing::AddGlobalTestEnvironment(new RegistrySandbox);

// The constructor of dlg runs before SetUp, so a test can still change the master between SetUp
// and Open, and many do.
class PinDriverDlgTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    FillSmallTable(*dlg.MasterInfo);
    // Filling the table is not a user's change, so each test starts from an unmodified master.
    dlg.MasterInfo->SetModified(false);
  }

  // Separate from SetUp so that a test can prepare the master first. A failed ASSERT leaves only
  // this helper, not the test that called it; the same holds for Trigger and Click.
  void Open()
  {
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  }

  // Finds the action by object name. A disabled action ignores trigger(), so the check on
  // isEnabled turns what would be a silent no-op into a failure that names the action.
  void Trigger(const char* action)
  {
    auto* a = dlg.findChild<QAction*>(QString::fromLatin1(action));
    ASSERT_NE(a, nullptr) << action;
    ASSERT_TRUE(a->isEnabled()) << action;
    a->trigger();
  }

  void Click(const char* button)
  {
    auto* b = dlg.findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
  }

  // Reads the model, not the table, so it gives what the user sees, including the single empty row
  // of a grid with nothing to show.
  QStringList Column(DriversGridModel* model, int column = 0) const
  {
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
      texts << model->text(row, column);
    return texts;
  }

  QStringList SignalNames() const { return Column(dlg.SignalModel()); }

  // Names in table order, whatever the filter hides. Comparing this with SignalNames tells a
  // hidden bit from a deleted one.
  QStringList TableBits(const TDriversInfo& t) const
  {
    QStringList names;
    t.GetBitNames(names);
    return names;
  }

  // Sets both the current row and the selection, because the two are separate in a Qt view and
  // MovesShiftABlockAndRefuseAtTheEnds shows that they can differ.
  void SelectSignalRow(int row)
  {
    dlg.SignalGrid()->setCurrentIndex(dlg.SignalModel()->index(row, 0));
    dlg.SignalGrid()->selectRow(row);
  }

  static void PickItem(QComboBox* combo, int index) { testsupport::pickItem(combo, index); }

  // Answers the next bit editor as a user does: the fields typed, the
  // driver picked from its list (none picked for an empty one), then
  // "Применить". A refused bit keeps the editor open for a correction; the
  // user gives up with "Отмена".
  void AnswerPinForm(const QString& name, const QString& driver, int bit, const QString& comment)
  {
    // Captures by copy: the handler runs after this function has returned, when the caller's
    // temporary strings are gone.
    ui.dialogs.push_back([=](QDialog& d) {
      auto& form = static_cast<TAddPinForm&>(d);
      testsupport::typeInto(form.NameEdit, name);
      if (driver.isEmpty())
        EXPECT_EQ(form.DrvComboBox->currentIndex(), -1) << "a driver is chosen for the user";
      else
        PickItem(form.DrvComboBox, form.DrvComboBox->findText(driver));
      testsupport::typeInto(form.BitEdit, QString::number(bit));
      testsupport::typeInto(form.ComentEdit, comment);
      testsupport::mouseClick(form.Button1);
      // An accepted bit has closed the form by now. Without this second click a refused one would
      // leave the modal form open with no one to end it.
      if (form.isVisible())
        testsupport::mouseClick(form.Button2);
    });
  }

  // Declared before dlg, so it is built first and destroyed last and covers the dialog's whole
  // life.
  ScriptedUi ui;
  TPinDriverDlg dlg;
};

}  // namespace

TEST_F(PinDriverDlgTest, ShowsTheMasterInItsGrids)
{
  Open();
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Настройка сигналов станка"));
  EXPECT_EQ(Column(static_cast<DriversGridModel*>(dlg.TypeDriverGrid()->model()), 1),
            (QStringList{QStringLiteral("0"), QStringLiteral("6")}));
  auto* drivers = static_cast<DriversGridModel*>(dlg.DriverGrid()->model());
  // The address 0x200 is shown as eight hexadecimal digits and direction 1 as a word;
  // FillDriverList below writes the same driver with "out" instead.
  EXPECT_EQ(drivers->rows().at(1), (QStringList{QStringLiteral("SYS_OUT"), QStringLiteral("SYS"), QStringLiteral("Выход"),
                                                QStringLiteral("00000200"), QStringLiteral("640"), QStringLiteral("5")}));
  EXPECT_EQ(SignalNames(), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
  EXPECT_EQ(dlg.SignalModel()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Коментарий"));
  EXPECT_EQ(dlg.DriverFilter()->count(), 2);
  QStringList lines;
  dlg.FillDriverList(lines);
  EXPECT_EQ(lines.value(1), QStringLiteral("SYS_OUT out SYS 00000200 640 5"));
  // The list still holds the driver lines from the call above, and the exact comparison that
  // follows shows that the function replaces them rather than appending.
  dlg.FillDriverTypeList(lines);
  EXPECT_EQ(lines, (QStringList{QStringLiteral("SYS 0"), QStringLiteral("PARAM 6")}));
}

TEST_F(PinDriverDlgTest, AddTypeDriverAndBitThroughTheirDialogsThenApplySaveAndReload)
{
  TempDir dir;
  const QString path = dir.file(QStringLiteral("bittblsv.btb"));
  // The file has to exist before Ok is pressed: OkWithoutATableFileWritesNothing shows that Ok
  // does not create one.
  ASSERT_TRUE(dlg.MasterInfo->SaveToFile(path));
  dlg.MasterInfo->SetFileName(path);
  Open();

  ui.dialogs.push_back([](QDialog& d) {
    auto& form = static_cast<TAddTypeDrvForm&>(d);
    QTest::keyClicks(form.NameTypeDrv, QStringLiteral("IO"));
    form.NumberTypeDrv->setValue(3);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
  });
  Trigger("AddTypeDrv");
  EXPECT_EQ(dlg.EditInfo->GetTypeCount(), 3);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Настройка сигналов станка*"));

  ui.dialogs.push_back([](QDialog& d) {
    auto& form = static_cast<TAddDriverForm&>(d);
    QTest::keyClicks(form.NameEdit, QStringLiteral("DIO"));
    // The type IO was added a moment ago and is only in EditInfo, so finding it here shows that
    // the form lists the types of the copy, not of the master.
    form.DrvTypeComboBox->setCurrentIndex(form.DrvTypeComboBox->findText(QStringLiteral("IO")));
    form.TypeInOutComboBox->setCurrentIndex(1);
    form.AdresEdit->setValue(0x300);
    form.bitEdit->setValue(32);
    form.InterruptEdit->setEditText(QStringLiteral("7"));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
  });
  Trigger("AddDriver");
  QString typeName;
  int direction = 0, address = 0, bits = 0, irq = 0;
  ASSERT_EQ(dlg.EditInfo->FindDriver(QStringLiteral("DIO"), typeName, direction, address, bits, irq), 1);
  EXPECT_EQ(std::tuple(typeName, direction, address, bits, irq), std::tuple(QStringLiteral("IO"), 1, 0x300, 32, 7));

  SelectSignalRow(1);  // B
  AnswerPinForm(QStringLiteral("NEW"), QStringLiteral("DIO"), 4, QStringLiteral("новый"));
  Trigger("AddPin");
  // The new bit goes right after the current row, here between B and C, and not to the end. The
  // master still has its three bits until Ok.
  EXPECT_EQ(SignalNames(), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("NEW"), QStringLiteral("C")}));
  EXPECT_EQ(TableBits(*dlg.MasterInfo).size(), 3);
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'|').toStdString();

  Click("ButtonOk");
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // Ok copies the table to the master and saves it under the master's file name; the file is then
  // loaded into a fresh table to check what was really written.
  EXPECT_EQ(TableBits(*dlg.MasterInfo), SignalNames());
  TDriversInfo back;
  ASSERT_TRUE(back.LoadFromFile(path));
  EXPECT_EQ(TableBits(back), SignalNames());
  EXPECT_EQ(back.GetTypeCount(), 3);

  // Opened again, the dialog starts from the master.
  Open();
  EXPECT_FALSE(dlg.EditInfo->IsModified());
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Настройка сигналов станка"));
  // The bit added last is still the current signal after closing and opening again.
  EXPECT_EQ(dlg.GetCurrentSignal(), QStringLiteral("NEW"));
}

TEST_F(PinDriverDlgTest, AddBitWithoutASelectionGoesFirstAndRefusalsAreShown)
{
  dlg.MasterInfo->DeleteBit(QStringLiteral("A"));
  dlg.MasterInfo->DeleteBit(QStringLiteral("B"));
  dlg.MasterInfo->DeleteBit(QStringLiteral("C"));
  dlg.MasterInfo->AddBit(QStringLiteral("X"), QStringLiteral("SYS_OUT"), 0, QString());
  Open();
  // Cleared after Open, since showing the dialog may itself make a row current.
  dlg.SignalGrid()->setCurrentIndex(QModelIndex());
  AnswerPinForm(QStringLiteral("F"), QStringLiteral("SYS_IN"), 0, QString());
  Trigger("AddPin");
  EXPECT_EQ(SignalNames(), (QStringList{QStringLiteral("F"), QStringLiteral("X")}));

  // Bit 9 of SYS_IN is free, so only the name X, used on the other driver, can cause the refusal.
  // A name must be unique across the whole table.
  AnswerPinForm(QStringLiteral("X"), QStringLiteral("SYS_IN"), 9, QString());
  Trigger("AddPin");
  EXPECT_EQ(ui.lastText(), QStringLiteral("Такой вывод существует"));
}

TEST_F(PinDriverDlgTest, CancelAfterAChangeAsksAndYesUpdatesOnlyTheMasterInMemory)
{
  TempDir dir;
  const QString path = dir.file(QStringLiteral("t.btb"));
  ASSERT_TRUE(dlg.MasterInfo->SaveToFile(path));
  // Compared byte for byte at the end, so even a rewrite with different content would be noticed.
  const QByteArray before = testsupport::readFile(path);
  dlg.MasterInfo->SetFileName(path);
  Open();
  SelectSignalRow(0);
  ui.answers.push_back(Ui::mrYes);  // "Удалить?"
  Trigger("DelPin");
  // Cancel in this question means "stay in the dialog": nothing is applied and the change is kept,
  // so the next press asks again.
  ui.answers.push_back(Ui::mrCancel);  // " Применить? "
  Click("ButtonCancel");
  EXPECT_TRUE(dlg.isVisible());
  // Yes hands the copy to the master, yet the dialog still closes as Rejected and leaves the file
  // alone; only Ok saves.
  ui.answers.push_back(Ui::mrYes);
  Click("ButtonCancel");
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_EQ(ui.texts().count(QStringLiteral(" Применить? ")), 2);
  EXPECT_EQ(TableBits(*dlg.MasterInfo), (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
  EXPECT_EQ(testsupport::readFile(path), before);
}

TEST_F(PinDriverDlgTest, OkWithoutATableFileWritesNothing)
{
  TempDir dir;
  dlg.MasterInfo->SetFileName(dir.file(QStringLiteral("missing.btb")));
  Open();
  SelectSignalRow(2);
  ui.answers.push_back(Ui::mrYes);
  Trigger("DelPin");
  // The master loses the bit, going from 3 to 2, although no file is written: updating memory does
  // not depend on saving.
  Click("ButtonOk");
  EXPECT_EQ(TableBits(*dlg.MasterInfo).size(), 2);
  EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("missing.btb"))));
}

TEST_F(PinDriverDlgTest, FilterHidesBitsOfUncheckedDriversAcrossRefreshes)
{
  Open();
  QListWidgetItem* sysIn = dlg.DriverFilter()->item(0);
  sysIn->setCheckState(Qt::Unchecked);
  // A, B and C all belong to SYS_IN, so nothing is left to show and the grid keeps one empty row
  // instead of none.
  EXPECT_EQ(SignalNames(), QStringList{QString()});
  ui.messages.clear();
  Trigger("EditPin");  // the empty row names no bit
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Ошибка при считывании параметров!!!")});

  ui.dialogs.push_back([](QDialog& d) {
    auto& form = static_cast<TAddDriverForm&>(d);
    QTest::keyClicks(form.NameEdit, QStringLiteral("LATE"));
    form.DrvTypeComboBox->setCurrentIndex(0);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
  });
  Trigger("AddDriver");
  ASSERT_EQ(dlg.DriverFilter()->count(), 3);
  // Adding a driver rebuilds the list. The old choice must survive that, while a new driver starts
  // checked so that its bits are not hidden.
  EXPECT_EQ(dlg.DriverFilter()->item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(dlg.DriverFilter()->item(2)->checkState(), Qt::Checked);
}

TEST_F(PinDriverDlgTest, DeletingADriverCanKeepItsBitsInTheTable)
{
  Open();
  dlg.DriverGrid()->setCurrentIndex(dlg.DriverGrid()->model()->index(0, 0));
  // Answers are used in order: yes to deleting the driver, then no to deleting its bits.
  ui.answers = {Ui::mrYes, Ui::mrNo};
  Trigger("DelDriver");
  EXPECT_EQ(ui.texts().value(1), QStringLiteral("Удалить все биты этого драйвера ?"));
  EXPECT_EQ(dlg.EditInfo->GetDriverCount(), 1);
  EXPECT_EQ(dlg.EditInfo->GetBitCount(), 3);
  // The three bits are still in the table but their driver is gone, so the grid has none to show
  // and falls back to its empty row.
  EXPECT_EQ(SignalNames(), QStringList{QString()});
}

TEST_F(PinDriverDlgTest, TypeRefusalsUseTheirMessages)
{
  Open();
  dlg.TypeDriverGrid()->setCurrentIndex(dlg.TypeDriverGrid()->model()->index(0, 0));
  // The question comes before the read-only check, so a yes is needed to reach the refusal.
  ui.answers.push_back(Ui::mrYes);
  Trigger("DelTypeDrv");
  EXPECT_EQ(ui.lastText(), QStringLiteral("Только чтение"));

  ui.dialogs.push_back([](QDialog& d) {
    auto& form = static_cast<TAddTypeDrvForm&>(d);
    form.NameTypeDrv->setText(QStringLiteral("DUP"));
    // The name is new but 6 belongs to PARAM, so the number alone causes the refusal.
    form.NumberTypeDrv->setValue(6);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
  });
  Trigger("AddTypeDrv");
  EXPECT_EQ(ui.lastText(), QStringLiteral("Такой номер драйвера существует"));

  // A read-only type opens with both fields disabled and is never changed.
  ui.dialogs.push_back([](QDialog& d) {
    auto& form = static_cast<TAddTypeDrvForm&>(d);
    EXPECT_FALSE(form.NameTypeDrv->isEnabled());
    EXPECT_FALSE(form.NumberTypeDrv->isEnabled());
    QTest::mouseClick(form.Button1, Qt::LeftButton);
  });
  Trigger("EditTypeDrv");
  EXPECT_EQ(dlg.EditInfo->GetType(0).Name, QStringLiteral("SYS"));
}

TEST_F(PinDriverDlgTest, RefusedAddsAndEditsShowTheirMessages)
{
  // Turns on the check of bit numbers when adding; other tests add numbers beyond a driver's size
  // without it. It must live through the loop, because its destructor resets the global
  // InitModule.
  driverstest::Settings strict(true);
  Open();
  auto driverForm = [this](QString name, QString type) {
    ui.dialogs.push_back([=](QDialog& d) {
      auto& form = static_cast<TAddDriverForm&>(d);
      QTest::keyClicks(form.NameEdit, name);
      // For an empty type findText gives -1, which clears the combo box: that is how the case
      // without a type is made.
      form.DrvTypeComboBox->setCurrentIndex(form.DrvTypeComboBox->findText(type));
      QTest::mouseClick(form.Button1, Qt::LeftButton);
    });
  };
  // The script is a function so that it runs just before its own action; the form's answers and
  // the current row then belong to that case alone.
  struct Case {
    const char* what;
    std::function<void()> script;
    const char* action;
    QString message;
  };
  // Each case breaks one rule and keeps the others. SYS_IN has bits 0 to 511, so 512 is the first
  // number too large, while 9 is free and valid, which leaves the driver as the only fault in its
  // case.
  const Case cases[] = {
      {"driver name taken", [&] { driverForm(QStringLiteral("SYS_IN"), QStringLiteral("SYS")); }, "AddDriver",
       QStringLiteral("Такой драйвер существует")},
      {"driver without a type", [&] { driverForm(QStringLiteral("NEW"), QString()); }, "AddDriver",
       QStringLiteral("Неоходимо указать тип драйвера")},
      {"bit without a driver", [&] { AnswerPinForm(QStringLiteral("N"), QString(), 9, QString()); }, "AddPin",
       QStringLiteral("Неоходимо указать тип драйвера")},
      {"bit number taken", [&] { AnswerPinForm(QStringLiteral("N"), QStringLiteral("SYS_IN"), 1, QString()); }, "AddPin",
       QStringLiteral(" Бит с таким номером уже существует в данном драйвере! ")},
      {"bit number too large", [&] { AnswerPinForm(QStringLiteral("N"), QStringLiteral("SYS_IN"), 512, QString()); },
       "AddPin", QStringLiteral(" Слишком большой номер бита для этого драйвера! ")},
      {"type number of another type",
       [&] {
         // Row 1 is PARAM with number 6; the form then asks for 0, which SYS already has.
         dlg.TypeDriverGrid()->setCurrentIndex(dlg.TypeDriverGrid()->model()->index(1, 0));
         ui.dialogs.push_back([](QDialog& d) {
           static_cast<TAddTypeDrvForm&>(d).NumberTypeDrv->setValue(0);
           QTest::mouseClick(static_cast<TAddTypeDrvForm&>(d).Button1, Qt::LeftButton);
         });
       },
       "EditTypeDrv", QStringLiteral("Такой номер у другого драйвера")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the messages of earlier cases would pile up and the exact comparison below
    // would fail from the second case on.
    ui.messages.clear();
    c.script();
    Trigger(c.action);
    EXPECT_EQ(ui.texts(), QStringList{c.message});
  }
  EXPECT_EQ(dlg.EditInfo->GetDriverCount(), 2);
  EXPECT_EQ(dlg.EditInfo->GetBitCount(), 3);
}

TEST_F(PinDriverDlgTest, MovesShiftABlockAndRefuseAtTheEnds)
{
  dlg.MasterInfo->AddBit(QStringLiteral("D"), QStringLiteral("SYS_IN"), 3, QString());
  dlg.MasterInfo->AddBit(QStringLiteral("E"), QStringLiteral("SYS_IN"), 4, QString());
  Open();
  auto select = [&](int top, int bottom, int current = -1) {
    // NoUpdate moves the current row without touching the selection, so a test can place it
    // anywhere inside the block; by default it is the bottom row.
    dlg.SignalGrid()->selectionModel()->setCurrentIndex(dlg.SignalModel()->index(current < 0 ? bottom : current, 0),
                                                        QItemSelectionModel::NoUpdate);
    // Columns 0 to 3 are all included because selectedRows() counts a row only when every column
    // in it is selected.
    dlg.SignalGrid()->selectionModel()->select(
        QItemSelection(dlg.SignalModel()->index(top, 0), dlg.SignalModel()->index(bottom, 3)),
        QItemSelectionModel::ClearAndSelect);
  };
  select(2, 4);
  Trigger("MoveUpPin");
  // Rows 2 to 4 each go up by one, and B, which stood above them, ends below the block at row 4.
  EXPECT_EQ(SignalNames(), (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D"),
                                        QStringLiteral("E"), QStringLiteral("B")}));
  const QModelIndexList rows = dlg.SignalGrid()->selectionModel()->selectedRows();
  ASSERT_EQ(rows.size(), 3);
  // The selection follows the block to rows 1 to 3. The order of selectedRows() is not fixed,
  // hence the minimum.
  EXPECT_EQ(std::min({rows[0].row(), rows[1].row(), rows[2].row()}), 1);

  // A block that holds the last bit does not move down, nor one that holds
  // the first bit up, even when its current row would allow it.
  select(3, 4, 3);
  Trigger("MoveDownPin");
  select(0, 1, 1);
  Trigger("MoveUpPin");
  EXPECT_EQ(SignalNames(), (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D"),
                                        QStringLiteral("E"), QStringLiteral("B")}));
}

TEST_F(PinDriverDlgTest, OpenLoadsIntoTheCopyAndSaveKeepsTheMastersConnectors)
{
  TempDir dir;
  TDriversInfo other;
  other.AddType(QStringLiteral("T"), 1, false);
  other.AddDriver(QStringLiteral("OD"), QStringLiteral("T"), 0, 0, 8, 0);
  other.AddBit(QStringLiteral("OB"), QStringLiteral("OD"), 1, QString());
  const QString otherPath = dir.file(QStringLiteral("другая.btb"));
  ASSERT_TRUE(other.SaveToFile(otherPath));
  // A connector signal that the other file does not have; it shows below whose connectors are
  // saved.
  dlg.MasterInfo->AddVarBit(QStringLiteral("LINK"), QStringLiteral("связь"));
  Open();

  ui.fileNames.push_back(otherPath);
  Click("Button6");
  EXPECT_EQ(SignalNames(), QStringList{QStringLiteral("OB")});
  EXPECT_TRUE(dlg.EditInfo->IsModified());

  const QString savedPath = dir.file(QStringLiteral("копия"));
  ui.fileNames.push_back(savedPath);
  Click("Button7");
  TDriversInfo saved;
  // The chosen name had no extension, and the save added .btb to it.
  ASSERT_TRUE(saved.LoadFromFile(savedPath + QStringLiteral(".btb")));
  EXPECT_EQ(TableBits(saved), QStringList{QStringLiteral("OB")});
  // The saved file pairs the loaded bit OB with the master's LINK. Saving a copy this way neither
  // clears the modified flag nor touches the master's three bits.
  EXPECT_EQ(saved.GetVarBitCount(), 1);
  EXPECT_TRUE(dlg.EditInfo->IsModified());
  EXPECT_EQ(TableBits(*dlg.MasterInfo).size(), 3);

  // Merging only the connector signals changes nothing that reaches the master.
  auto* add = dlg.findChild<QCheckBox*>(QStringLiteral("CheckBox1"));
  QTest::mouseClick(add, Qt::LeftButton);
  EXPECT_EQ(dlg.findChild<QPushButton*>(QStringLiteral("Button6"))->text(), QStringLiteral("Добавить"));
  dlg.findChild<QListWidget*>(QStringLiteral("CheckListBox1"))->item(3)->setCheckState(Qt::Checked);
  ui.fileNames.push_back(otherPath);
  Click("Button6");
  // OB appears once: the same file was read again, but its bits were not merged a second time.
  EXPECT_EQ(SignalNames(), QStringList{QStringLiteral("OB")});
}

TEST_F(PinDriverDlgTest, AThousandsOfBitsTableFillsAndFilters)
{
  // Starts at 3 because the small table already holds three bits, so the total is exactly MaxBits.
  for (int i = 3; i < TDriversInfo::MaxBits; ++i)
    dlg.MasterInfo->AddBit(QStringLiteral("S%1").arg(i), i % 2 ? QStringLiteral("SYS_OUT") : QStringLiteral("SYS_IN"), i,
                           QStringLiteral("комментарий %1").arg(i));
  Open();
  EXPECT_EQ(dlg.SignalModel()->rowCount(), TDriversInfo::MaxBits);
  dlg.DriverFilter()->item(1)->setCheckState(Qt::Unchecked);
  // Odd numbers went to SYS_OUT and are now hidden. SYS_IN keeps A, B and C plus the even numbers
  // 4 to 1998, which are 998, so 1001 rows remain.
  EXPECT_EQ(dlg.SignalModel()->rowCount(), 1000 + 1);
  ui.messages.clear();
  Trigger("AddPin");  // no dialog is scripted: refused before it opens
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Больше нельзя вставить!")});
}

TEST_F(PinDriverDlgTest, DriverWithAnInterruptOutsideTheListNeedsOneTyped)
{
  // Set in the master before Open, so the form meets 99 as a stored value and not as a user's
  // entry.
  dlg.MasterInfo->EditDriver(QStringLiteral("SYS_IN"), QStringLiteral("SYS_IN"), QStringLiteral("SYS"), 0, 0x100, 512, 99);
  Open();
  dlg.DriverGrid()->setCurrentIndex(dlg.DriverGrid()->model()->index(0, 0));
  ui.dialogs.push_back([](QDialog& d) {
    auto& form = static_cast<TAddDriverForm&>(d);
    // An interrupt that the list does not offer is shown as empty, so pressing the button without
    // typing one is refused and the stored 99 survives. The address field shows 0x100 in
    // hexadecimal without a prefix.
    EXPECT_EQ(form.InterruptEdit->currentText(), QString());
    EXPECT_EQ(form.AdresEdit->text(), QStringLiteral("100"));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
  });
  Trigger("EditDriver");
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Ошибка при вводе параметров!!!")});
  EXPECT_EQ(dlg.EditInfo->GetDriver(0).Interrupt, 99);
  EXPECT_FALSE(dlg.EditInfo->IsModified());
}

TEST_F(PinDriverDlgTest, KeepsItsSizeBetweenRuns)
{
  dlg.resize(777, 555);
  Open();
  Click("ButtonOk");
  // The size is taken up in the constructor: next is never shown, yet already has the size the
  // first dialog had when it was closed.
  TPinDriverDlg next;
  EXPECT_EQ(next.size(), QSize(777, 555));
}

TEST_F(PinDriverDlgTest, SelectSignalAndSelectIndexChooseTheRow)
{
  Open();
  // The search ignores case, so "c" finds C at row 2, but GetCurrentSignal returns the text as it
  // was given.
  dlg.SelectSignal(QStringLiteral("c"));
  EXPECT_EQ(dlg.SignalGrid()->currentIndex().row(), 2);
  EXPECT_EQ(dlg.GetCurrentSignal(), QStringLiteral("c"));
  dlg.hide();
  dlg.SelectIndex = 1;
  // Clears the remembered name, so that SelectIndex is left to choose the row at the next opening.
  dlg.SetCurrentSignal(QString());
  Open();
  EXPECT_EQ(dlg.SignalGrid()->currentIndex().row(), 1);
}

TEST(DriversPrint, LayoutStartsNewPagesWithTheHeading)
{
  QStringList lines;
  for (int i = 0; i < 5; ++i)
    lines << QString::number(i);
  // Page 1000 high, h 100: lines fit while below 600.
  const auto pages = DriversPrint::LayoutPages(QStringLiteral("H"), lines, 1000, 100, DriversPrint::Layout::Lines);
  // The heading and three lines fill page one, and the other two lines go to page two under a
  // repeated heading.
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].size(), 4u);  // heading at 200, lines at 300, 400, 500
  EXPECT_EQ(pages[0][1].y, 300);
  EXPECT_EQ(pages[1][0].text, QStringLiteral("H"));
  EXPECT_EQ(pages[1][0].y, 200);
  EXPECT_EQ(pages[1][1].y, 300);

  const auto types = DriversPrint::LayoutPages(QStringLiteral("H"), lines, 1000, 100, DriversPrint::Layout::Types);
  // Types leaves 300 free on page one and starts its second page at 300, where Lines starts at
  // 200.
  EXPECT_EQ(types[0][1].y, 400);  // one empty line under the heading
  ASSERT_EQ(types.size(), 2u);
  EXPECT_EQ(types[1][0].y, 300);
  EXPECT_EQ(types[1][1].y, 400);
}

TEST_F(PinDriverDlgTest, PrintGoesThroughThePrintDialog)
{
  TempDir dir;
  const QString pdf = dir.file(QStringLiteral("выводы.pdf"));
  Open();
  // The handler may capture pdf by reference because Trigger runs it before returning. It serves
  // one dialog only, so the second print finds nothing queued.
  ui.dialogs.push_back([&](QDialog& d) { testsupport::printToPdf(d, pdf); });
  Trigger("PrintPin");
  EXPECT_GT(QFile(pdf).size(), 0);
  Trigger("PrintDriver");  // cancelled: nothing printed, nothing shown
  EXPECT_TRUE(ui.messages.empty());
}
