/*
 * Drives the options dialog with mouse and key events and checks what reaches the settings behind
 * it. The fixture publishes its settings through the global InitModule, and run queues a callback
 * that ScriptedUi executes while ShowModal is active, so the callback has to close the dialog
 * itself. Text and spin box values reach the settings on OK, whereas colours, the hiding of
 * conditions and the reset write at once and are taken back when the dialog is cancelled. The
 * preview tests call the paint methods on an image, and also grab the live widgets.
 */
#include "settings/OptionDlg.h"

#include "platform/IniFile.h"
#include "platform/ScriptedUi.h"
#include "settings/InitApp.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Settings of their own for each test, and the dialog on them.
class OptionDlgTest : public ::testing::Test
{
protected:
  // The members, dlg included, are built before this body runs, so the dialog cannot count on
  // InitModule pointing at these settings during its own construction, only by the time it is
  // shown.
  OptionDlgTest() : settings(nullptr, dir.file(QStringLiteral("graphic.ini"))) { InitModule = &settings; }
  // This runs before the members are destroyed, so the global is cleared while settings still
  // exists and never dangles into the next test.
  ~OptionDlgTest() override { InitModule = nullptr; }

  template <class T>
  T* child(const char* name)
  {
    // A missing control is reported with its name, but the check does not stop the test and null
    // is returned. Callers that use the result at once therefore rely on the control being there.
    T* widget = dlg.findChild<T*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  // Clicks near the left end, where a check box has its box and caption.
  void click(const char* name)
  {
    QAbstractButton* button = child<QAbstractButton>(name);
    // A check box 200 pixels wide is clicked at x = 8, a button 10 pixels wide at x = 5. The
    // middle of a wide check box could lie past its caption, where a click does not toggle it.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(qMin(8, button->width() / 2), button->height() / 2));
  }

  // Types into a spin box as a user does: everything selected, then the keys.
  void type(const char* name, const QString& keys)
  {
    QSpinBox* spin = child<QSpinBox>(name);
    spin->setFocus();
    // Without the selection the keys would be inserted beside the old digits instead of replacing
    // them.
    spin->selectAll();
    QTest::keyClicks(spin, keys);
  }

  // Shows the dialog; body acts on it while it is open and closes it.
  int run(const std::function<void(QDialog&)>& body)
  {
    // The callback must be queued before ShowModal, which is what uses it up. The lambda holds its
    // own copy of body, and the locals that body refers to are still alive because ShowModal runs
    // it before returning.
    ui.dialogs.push_back([body](QDialog& d) {
      d.show();
      body(d);
    });
    return dlg.ShowModal();
  }

  // Every setting as graphic.ini would hold it.
  QByteArray image() const
  {
    // Comparing these bytes covers all saved settings at once, so a test need not list the fields
    // it expects to stay unchanged.
    IniFile ini;
    settings.SaveTo(ini);
    return ini.toBytes();
  }

  QImage preview(void (TOptionDlg::*paint)(QImage&) const) const
  {
    // The pixel positions probed by the tests have to lie inside this size. The image starts with
    // undefined contents, so the paint method has to fill the background itself.
    QImage canvas(240, 420, QImage::Format_RGB32);
    (dlg.*paint)(canvas);
    return canvas;
  }

  // The order of these members matters: settings takes its path from dir, and dlg, declared last,
  // is destroyed first, while ui and settings still exist.
  testsupport::TempDir dir;
  TInitModule settings;
  ScriptedUi ui;
  TOptionDlg dlg;
};

bool contains(const QImage& image, TColor colour)
{
  // The match is exact, so a shade blended by smoothing does not count as the colour.
  const QRgb wanted = toRgb(colour);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == wanted)
        return true;
    }
  }
  return false;
}

}  // namespace

TEST_F(OptionDlgTest, OpensOnTheOtherParametersPageAndKeepsThePageLastUsed)
{
  EXPECT_EQ(OptionDlg, &dlg);
  QTabWidget* pages = child<QTabWidget>("PageControl1");
  ASSERT_EQ(pages->count(), 4);
  EXPECT_EQ(pages->tabText(0), QStringLiteral("Цвета схем"));
  EXPECT_EQ(pages->tabText(1), QStringLiteral("Другие параметры"));
  EXPECT_EQ(pages->tabText(2), QStringLiteral("Файлы"));
  EXPECT_EQ(pages->tabText(3), QStringLiteral("Машина состояний"));

  // No page has the index -1, so a callback that never ran would fail the check below.
  int shownPage = -1;
  EXPECT_EQ(run([&](QDialog&) {
              shownPage = pages->currentIndex();
              // The page is changed and the dialog then cancelled: the page last used is not a
              // setting, so cancelling does not put it back and the next showing opens on page 3.
              pages->setCurrentIndex(3);
              click("CancelBtn");
            }),
            QDialog::Rejected);
  EXPECT_EQ(shownPage, 1);
  EXPECT_FALSE(dlg.isVisible());

  EXPECT_EQ(run([&](QDialog&) {
              shownPage = pages->currentIndex();
              click("OKBtn");
            }),
            QDialog::Accepted);
  EXPECT_EQ(shownPage, 3);
  EXPECT_EQ(ui.dialogTitles, QStringList({QStringLiteral("Изменение конфигурации"),
                                          QStringLiteral("Изменение конфигурации")}));
}

TEST_F(OptionDlgTest, EveryControlCarriesItsComponentName)
{
  for (const char* name : {"BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4", "BitBtn5", "BitBtn6", "BitBtn7", "BitBtn8",
                           "BitBtn9", "BitBtn11", "BitBtn12", "BitBtn13", "BitBtn14", "BitBtn15", "BitBtn16",
                           "BitBtn17", "BitBtn18", "BitBtn19", "BitBtn20", "BitBtn21", "BitBtn22", "Button1", "OKBtn",
                           "CancelBtn", "CheckBox1", "CheckBox2", "CheckBox3", "cbCheckBit", "cbSortBits",
                           "cbTextFile", "cbDrowLink", "cbSyncPinNameFSM"}) {
    SCOPED_TRACE(name);
    // The lookup is the whole check here, because child itself reports a name it cannot find.
    child<QAbstractButton>(name);
  }
  for (const char* name : {"RxSpinEdit1", "RxSpinEdit2", "RxSpinEdit3", "RxSpinEdit4", "SpinEditInkrName",
                           "AutoInterval"})
    child<QSpinBox>(name);
  for (const char* name : {"Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8", "Edit9", "JvFilenameEdit1"})
    child<QLineEdit>(name);
  child<QGroupBox>("SortDrDbag");
  child<QWidget>("PaintBox1");
  child<QWidget>("PaintBox2");
  EXPECT_EQ(child<QPushButton>("Button1")->text(), QStringLiteral("Сброс"));
  EXPECT_EQ(child<QPushButton>("Button1")->toolTip(),
            QStringLiteral("Установить цвета, стандартные для редактора электроавтоматики"));
  EXPECT_EQ(child<QPushButton>("BitBtn18")->toolTip(),
            QStringLiteral("Выбор цвета стрелки перхода между состояниями"));
  EXPECT_EQ(child<QPushButton>("BitBtn15")->toolTip(), QStringLiteral("Выбор цвета выделенной связи "));
  EXPECT_TRUE(child<QPushButton>("OKBtn")->isDefault());
}

TEST_F(OptionDlgTest, ShowingBringsStoredValuesIntoTheControlsRanges)
{
  // Apart from the width, these values lie outside what the controls accept, so showing alone
  // moves them to the nearest bound: 0 to 1, 90 to 60 and 50 to 10.
  settings.GridStep = 0;
  settings.AutoSavePeriod = 90;
  settings.NameIncrement = 50;
  settings.StateRadius = 0;
  settings.MaxWidth = 100;
  run([&](QDialog&) {
    EXPECT_EQ(child<QSpinBox>("RxSpinEdit1")->value(), 1);
    EXPECT_EQ(child<QSpinBox>("AutoInterval")->value(), 60);
    EXPECT_EQ(child<QSpinBox>("SpinEditInkrName")->value(), 10);
    EXPECT_EQ(child<QSpinBox>("RxSpinEdit4")->value(), 1);
    EXPECT_EQ(child<QSpinBox>("RxSpinEdit2")->value(), 100);  // no range: the floor is OK's
    click("OKBtn");
  });
  // OK stores what the controls show, so settings the user never touched change too: the save
  // period of 90 becomes 60.
  EXPECT_EQ(settings.GridStep, 1);
  EXPECT_EQ(settings.AutoSavePeriod, 60);
  EXPECT_EQ(settings.NameIncrement, 10);
  EXPECT_EQ(settings.StateRadius, 1);
  // The width was shown as 100 and is raised to 640 only when OK stores it.
  EXPECT_EQ(settings.MaxWidth, 640);
}

TEST_F(OptionDlgTest, DebugSortModeSelectsItsItemAndOkStoresIt)
{
  struct Case { int stored; int item; int afterOk; };
  // The third item stands for -1, not 2. Stored numbers without an item, such as 5 and -7, select
  // the first one, and OK then replaces them with 0.
  const Case cases[] = {{0, 0, 0}, {1, 1, 1}, {-1, 2, -1}, {5, 0, 0}, {-7, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    settings.DebugSortMode = c.stored;
    run([&](QDialog&) {
      QGroupBox* group = child<QGroupBox>("SortDrDbag");
      const QList<QRadioButton*> items = group->findChildren<QRadioButton*>();
      // The buttons come in the order in which they were created, which is taken as the item
      // number. A failed ASSERT leaves this lambda, so the list is not indexed past its end.
      ASSERT_EQ(items.size(), 3);
      EXPECT_TRUE(items[c.item]->isChecked());
      click("OKBtn");
    });
    EXPECT_EQ(settings.DebugSortMode, c.afterOk);
  }
}

TEST_F(OptionDlgTest, OkStoresEveryControl)
{
  // The clicks below toggle, so the expected flags depend on the defaults: CheckBitOnAdd and
  // LinkOnPinClick start on and end off, the other check boxes clicked here start off and end on.
  settings.SetDefaults();
  run([&](QDialog&) {
    type("RxSpinEdit2", QStringLiteral("5000"));
    type("RxSpinEdit3", QStringLiteral("100"));
    type("SpinEditInkrName", QStringLiteral("7"));
    type("AutoInterval", QStringLiteral("15"));
    type("RxSpinEdit4", QStringLiteral("45"));
    click("CheckBox1");
    click("CheckBox2");
    click("cbCheckBit");
    click("cbSortBits");
    click("cbTextFile");
    click("cbDrowLink");
    click("cbSyncPinNameFSM");
    click("SortDrDbag2");
    const char* edits[] = {"Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8", "Edit9", "JvFilenameEdit1"};
    for (const char* name : edits) {
      QLineEdit* edit = child<QLineEdit>(name);
      edit->clear();
      // Each text carries the name of its control, so two fields stored the wrong way round would
      // be noticed.
      QTest::keyClicks(edit, QStringLiteral("file %1.txt").arg(QLatin1String(name)));
    }
    click("OKBtn");
  });
  EXPECT_EQ(settings.MaxWidth, 5000);
  // The height was typed as 100; OK raises it to its floor of 320, while the width of 5000 is
  // stored as typed.
  EXPECT_EQ(settings.MaxHeight, 320);
  EXPECT_EQ(settings.NameIncrement, 7);
  EXPECT_EQ(settings.AutoSavePeriod, 15);
  EXPECT_EQ(settings.StateRadius, 45);
  EXPECT_TRUE(settings.GridVisible);
  EXPECT_TRUE(settings.CheckElementOrder);
  EXPECT_FALSE(settings.CheckBitOnAdd);
  EXPECT_TRUE(settings.SortByDrivers);
  EXPECT_TRUE(settings.GenerateTextLogic);
  EXPECT_FALSE(settings.LinkOnPinClick);
  EXPECT_TRUE(settings.SyncFsmPinNames);
  EXPECT_EQ(settings.DebugSortMode, -1);
  EXPECT_EQ(settings.DriverTypeFile, QStringLiteral("file Edit2.txt"));
  EXPECT_EQ(settings.LogicFile, QStringLiteral("file Edit9.txt"));
  EXPECT_EQ(settings.ArchiverFile, QStringLiteral("file JvFilenameEdit1.txt"));
  EXPECT_EQ(settings.SignalFile, QStringLiteral("file Edit4.txt"));
  EXPECT_EQ(settings.CommentFile, QStringLiteral("file Edit5.txt"));
  EXPECT_EQ(settings.ErrorLogFile, QStringLiteral("file Edit8.txt"));
}

TEST_F(OptionDlgTest, TypedValuesAreBroughtToTheNearestBound)
{
  struct Case { const char* spin; QString typed; int shown; };
  // The first six rows go past a bound on either side, for example 90 to 60 and 0 to 1. The last
  // row shows that the width box has no upper bound that 123456 would reach.
  const Case cases[] = {
    {"AutoInterval", QStringLiteral("90"), 60},      {"AutoInterval", QStringLiteral("0"), 1},
    {"SpinEditInkrName", QStringLiteral("25"), 10},  {"SpinEditInkrName", QStringLiteral("0"), 1},
    {"RxSpinEdit4", QStringLiteral("500"), 200},     {"RxSpinEdit4", QStringLiteral("0"), 1},
    {"RxSpinEdit2", QStringLiteral("123456"), 123456},
  };
  run([&](QDialog&) {
    for (const Case& c : cases) {
      SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.spin), c.typed).toStdString());
      type(c.spin, c.typed);
      // Return ends the typing, and only then is an out-of-range number replaced by the bound.
      QTest::keyClick(child<QSpinBox>(c.spin), Qt::Key_Return);
      EXPECT_EQ(child<QSpinBox>(c.spin)->value(), c.shown);
    }
    // Neither Return nor a change of focus follows, so OK itself has to bring the pending 75 down
    // to 60.
    type("AutoInterval", QStringLiteral("75"));  // still being typed when OK is pressed
    click("OKBtn");
  });
  EXPECT_EQ(settings.AutoSavePeriod, 60);
  // The rows run in order within one showing, so the radius left for OK is the one from the last
  // radius row, 0 raised to 1.
  EXPECT_EQ(settings.StateRadius, 1);
}

TEST_F(OptionDlgTest, GridStepCannotBeChangedInTheDialog)
{
  // 20 differs from the default of 10, so the final check also tells a kept value from a reset
  // one.
  settings.GridStep = 20;
  run([&](QDialog&) {
    QSpinBox* spin = child<QSpinBox>("RxSpinEdit1");
    spin->setFocus();
    // Arrow key, page key and typed digits are tried in turn, as each could change a spin box by a
    // different route.
    QTest::keyClick(spin, Qt::Key_Up);
    QTest::keyClick(spin, Qt::Key_PageDown);
    spin->selectAll();
    QTest::keyClicks(spin, QStringLiteral("55"));
    EXPECT_EQ(spin->value(), 20);
    click("OKBtn");
  });
  EXPECT_EQ(settings.GridStep, 20);
}

TEST_F(OptionDlgTest, ChosenColourIsStoredAtOnceAndBlackFsmBackgroundAsOne)
{
  struct Case { const char* button; TColor TInitModule::*field; quint32 chosen; TColor stored; };
  // 0x010203 has three different bytes, so a mix-up of the colour channels would show. The first
  // four rows set the two backgrounds apart: black stays 0 for the scheme but becomes 1 for the
  // state machine.
  const Case cases[] = {
    {"BitBtn1", &TInitModule::BackColor, 0x000000, 0x000000},
    {"BitBtn1", &TInitModule::BackColor, 0x123456, 0x123456},
    {"BitBtn22", &TInitModule::FsmBackColor, 0x000000, 0x000001},
    {"BitBtn22", &TInitModule::FsmBackColor, 0x00FF00, 0x00FF00},
    {"BitBtn3", &TInitModule::GridColor, 0x010203, 0x010203},
    {"BitBtn7", &TInitModule::DashColor, 0x010203, 0x010203},
    {"BitBtn2", &TInitModule::LinkColor, 0x010203, 0x010203},
    {"BitBtn15", &TInitModule::SelLinkColor, 0x010203, 0x010203},
    {"BitBtn14", &TInitModule::CrossColor, 0x010203, 0x010203},
    {"BitBtn8", &TInitModule::LinkNameColor, 0x010203, 0x010203},
    {"BitBtn4", &TInitModule::ElementNameColor, 0x010203, 0x010203},
    {"BitBtn9", &TInitModule::TimerAttrColor, 0x010203, 0x010203},
    {"BitBtn5", &TInitModule::FreePinColor, 0x010203, 0x010203},
    {"BitBtn11", &TInitModule::InDriverColor, 0x010203, 0x010203},
    {"BitBtn12", &TInitModule::OutDriverColor, 0x010203, 0x010203},
    {"BitBtn13", &TInitModule::DriverColor, 0x010203, 0x010203},
    {"BitBtn6", &TInitModule::DriverNameColor, 0x010203, 0x010203},
    {"BitBtn16", &TInitModule::StateColor, 0x010203, 0x010203},
    {"BitBtn17", &TInitModule::ActiveStateColor, 0x010203, 0x010203},
    {"BitBtn18", &TInitModule::TransitionColor, 0x010203, 0x010203},
    {"BitBtn19", &TInitModule::CondColor, 0x010203, 0x010203},
    {"BitBtn20", &TInitModule::SelCondColor, 0x010203, 0x010203},
    {"BitBtn21", &TInitModule::CondTextColor, 0x010203, 0x010203},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Each row starts from the defaults, so a colour stored by an earlier row cannot make a later
    // one pass.
    settings.SetDefaults();
    run([&](QDialog&) {
      // Each click uses up one queued answer, so the cancelled choice has to be queued and clicked
      // before the real one is added.
      ui.colors.push_back(std::nullopt);  // the colour dialog cancelled first
      const TColor before = settings.*c.field;
      click(c.button);
      EXPECT_EQ(settings.*c.field, before);
      ui.colors.push_back(c.chosen);
      click(c.button);
      EXPECT_EQ(settings.*c.field, c.stored);  // before OK
      click("OKBtn");
    });
    EXPECT_EQ(settings.*c.field, c.stored);
  }
}

TEST_F(OptionDlgTest, CancellingTakesBackEveryChangeMadeWhileOpen)
{
  // Colours, "Прятать условия" and "Сброс" write into the settings at once.
  const std::pair<const char*, std::function<void(QDialog&)>> closings[] = {
    {"Отмена", [this](QDialog&) { click("CancelBtn"); }},
    {"Esc", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
    {"close button", [](QDialog& d) { d.close(); }},
  };
  // The three ways of closing must give the same result, and each round sets the settings up
  // afresh because the previous one has changed them.
  for (const auto& [how, close] : closings) {
    SCOPED_TRACE(how);
    settings.SetDefaults();
    // These values differ from the defaults, so a cancel that merely restored the defaults would
    // fail the comparison at the end.
    settings.BackColor = 0x202020;
    settings.GridStep = 25;
    settings.BitTableFile = QStringLiteral("мой.btb");
    settings.SetTimerBase(10);
    settings.HideFsmCond = false;
    const QByteArray before = image();
    const int result = run([&](QDialog& d) {
      // The answers are taken in order: the first colour goes to BitBtn1, the second to BitBtn22.
      ui.colors.push_back(0x0000FF);
      ui.colors.push_back(0x00FF00);
      click("BitBtn1");
      click("BitBtn22");
      click("CheckBox3");
      EXPECT_TRUE(settings.HideFsmCond);
      click("Button1");
      // The reset has already turned the step of 25 into 10 in the settings, so cancelling has
      // something real to undo.
      EXPECT_EQ(settings.GridStep, 10);
      // This value stays in its control; it is typed to show that a pending edit is not stored on
      // the way out.
      type("AutoInterval", QStringLiteral("7"));
      close(d);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(dlg.isVisible());
    // The whole image is compared, so a setting changed by the reset without being shown in a
    // control would be caught too.
    EXPECT_EQ(image(), before);
  }
}

TEST_F(OptionDlgTest, ResetRestoresShownSettingsAndKeepsTableFileAndTimerBase)
{
  settings.BackColor = 0x202020;
  settings.StateColor = 0x303030;
  settings.MaxWidth = 9000;
  settings.GridStep = 25;
  settings.AutoSavePeriod = 9;
  settings.DebugSortMode = -1;
  settings.SignalFile = QStringLiteral("s.txt");
  settings.HideFsmCond = false;
  settings.SyncFsmPinNames = true;
  settings.BitTableFile = QStringLiteral("мой.btb");
  settings.SetTimerBase(10);
  run([&](QDialog&) {
    click("Button1");
    EXPECT_TRUE(dlg.isVisible());  // the dialog stays open
    // Colours are checked in the settings, since the reset writes them there at once; the values
    // below are checked in the controls, which the reset has to refill as well.
    EXPECT_EQ(settings.BackColor, 0x000000u);
    EXPECT_EQ(settings.StateColor, 0x008000u);
    EXPECT_EQ(child<QSpinBox>("RxSpinEdit2")->value(), 2200);
    EXPECT_EQ(child<QSpinBox>("RxSpinEdit1")->value(), 10);
    EXPECT_EQ(child<QSpinBox>("AutoInterval")->value(), 3);
    EXPECT_TRUE(child<QRadioButton>("SortDrDbag0")->isChecked());
    EXPECT_EQ(child<QLineEdit>("Edit4")->text(), QStringLiteral("Signal.txt"));
    EXPECT_TRUE(child<QCheckBox>("CheckBox3")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("cbSyncPinNameFSM")->isChecked());
    click("OKBtn");
  });
  // The expected state is built from fresh defaults with just the table file and the timer base
  // changed, so the comparison fails both if the reset misses a setting and if it touches one of
  // those two.
  TInitModule defaults;
  defaults.BitTableFile = QStringLiteral("мой.btb");
  defaults.SetTimerBase(10);
  IniFile expected;
  defaults.SaveTo(expected);
  EXPECT_EQ(image(), expected.toBytes());
}

TEST_F(OptionDlgTest, EachShowingRefillsTheControlsAndTakesANewSnapshot)
{
  run([&](QDialog&) {
    ui.colors.push_back(0x0000FF);
    click("BitBtn1");
    type("RxSpinEdit2", QStringLiteral("3000"));
    click("OKBtn");
  });
  EXPECT_EQ(settings.BackColor, 0x0000FFu);
  // Written straight into the settings while the dialog is closed, so it shows up only if the
  // controls are filled at each showing and not just once.
  settings.SignalFile = QStringLiteral("между.txt");  // changed elsewhere between showings
  run([&](QDialog&) {
    EXPECT_EQ(child<QSpinBox>("RxSpinEdit2")->value(), 3000);
    EXPECT_EQ(child<QLineEdit>("Edit4")->text(), QStringLiteral("между.txt"));
    ui.colors.push_back(0x00FF00);
    click("BitBtn1");
    click("CancelBtn");
  });
  EXPECT_EQ(settings.BackColor, 0x0000FFu);  // back to the second showing's value
  // The width was accepted in the first showing. Cancelling the second goes back to the state at
  // its own start, so 3000 stays.
  EXPECT_EQ(settings.MaxWidth, 3000);
}

TEST_F(OptionDlgTest, BrowseButtonPutsTheChosenArchiverIntoTheField)
{
  run([&](QDialog&) {
    QLineEdit* edit = child<QLineEdit>("JvFilenameEdit1");
    QAction* browse = edit->findChild<QAction*>(QStringLiteral("JvFilenameEdit1Browse"));
    ASSERT_NE(browse, nullptr);
    QToolButton* button = nullptr;
    // The line edit shows its action through a tool button, so the one whose default action is
    // browse is looked up and clicked as a user would, rather than triggering the action directly.
    for (QToolButton* b : edit->findChildren<QToolButton*>()) {
      if (b->defaultAction() == browse)
        button = b;
    }
    ASSERT_NE(button, nullptr);
    ui.fileNames.push_back(QString());  // the file dialog cancelled
    QTest::mouseClick(button, Qt::LeftButton);
    // A cancelled file dialog gives an empty name, which must not wipe the text already in the
    // field.
    EXPECT_EQ(edit->text(), QStringLiteral("7za.exe"));
    // The path contains a blank and must arrive unchanged, without quotes added or the text cut.
    ui.fileNames.push_back(QStringLiteral("/opt/p7 zip/7za"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(edit->text(), QStringLiteral("/opt/p7 zip/7za"));
    EXPECT_EQ(settings.ArchiverFile, QStringLiteral("7za.exe"));  // only OK stores it
    click("OKBtn");
  });
  EXPECT_EQ(settings.ArchiverFile, QStringLiteral("/opt/p7 zip/7za"));
}

TEST_F(OptionDlgTest, SchemePreviewShowsColoursAsTheXorDrawingOnTheBackground)
{
  settings.BackColor = 0x102030;
  settings.LinkColor = 0x0000FF;
  settings.GridColor = 0x00FF00;
  run([&](QDialog&) {
    const QImage plainPreview = preview(&TOptionDlg::PaintBox1Paint);
    EXPECT_EQ(plainPreview.pixel(0, 0), toRgb(0x102030));
    // On the background 0x102030 the white outline becomes 0xEFDFCF and the link colour 0x0000FF
    // becomes 0x1020CF, so the plain link colour is not what appears.
    EXPECT_TRUE(contains(plainPreview, 0x102030 ^ 0xFFFFFF));  // white XOR outlines
    EXPECT_TRUE(contains(plainPreview, 0x102030 ^ 0x0000FF));  // links
    EXPECT_FALSE(contains(plainPreview, 0x00FF00));            // no grid

    // The preview follows the check box straight away, without waiting for OK.
    click("CheckBox1");
    const QImage withGrid = preview(&TOptionDlg::PaintBox1Paint);
    // 230 and 410 are multiples of 10 and fall on a grid point; 235 and 405 do not, so that pixel
    // keeps the background.
    EXPECT_EQ(withGrid.pixel(230, 410), toRgb(0x00FF00));  // every 10 pixels, over the samples too
    EXPECT_EQ(withGrid.pixel(0, 0), toRgb(0x00FF00));
    EXPECT_EQ(withGrid.pixel(235, 405), toRgb(0x102030));

    // The dialog opens on another page, and the button and preview must be on the visible page to
    // be clicked and grabbed.
    child<QTabWidget>("PageControl1")->setCurrentIndex(0);
    ui.colors.push_back(0x0000FF);
    click("BitBtn1");
    // Grabbing the widget checks that the live preview uses the new colour. The pixel is (1, 1)
    // because the grid is now on and would cover (0, 0).
    const QImage shown = child<QWidget>("PaintBox1")->grab().toImage();
    EXPECT_EQ(shown.pixel(1, 1), toRgb(0x0000FF));
    click("CancelBtn");
  });
}

TEST_F(OptionDlgTest, FsmPreviewFollowsTheRadiusBeforeOk)
{
  settings.FsmBackColor = 0x000001;
  settings.StateColor = 0x008000;
  settings.StateRadius = 10;
  run([&](QDialog&) {
    // The probe is (65, 25): with a radius of 10 it shows the background, and with 60 it lies
    // within the state colour.
    const QPoint probe(5 + 60, 5 + 20);
    EXPECT_EQ(preview(&TOptionDlg::PaintBox2Paint).pixel(probe), toRgb(0x000001));
    child<QTabWidget>("PageControl1")->setCurrentIndex(3);
    // The number is typed but not confirmed with OK, so the preview has to read the spin box; the
    // settings still say 10 below.
    type("RxSpinEdit4", QStringLiteral("60"));
    EXPECT_EQ(preview(&TOptionDlg::PaintBox2Paint).pixel(probe), toRgb(0x008000));
    EXPECT_EQ(child<QWidget>("PaintBox2")->grab().toImage().pixel(probe), toRgb(0x008000));
    EXPECT_EQ(settings.StateRadius, 10);
    click("CancelBtn");
  });
  EXPECT_EQ(settings.StateRadius, 10);
}
