/*
 * Checks the main form's start state, the way its menus, toolbars and panels switch with the
 * project, and the small commands behind the menu entries. Each test builds its own FrameFixture
 * as a local object, so no form state passes from one test to the next. Handlers are often called
 * directly, without showing the form; the form is shown where clicks or real visibility matter.
 * Dialogs are answered by callbacks queued in the fixture's ui before the command runs. One shared
 * helper holds the full list of widgets that depend on an open project.
 */
#include "AppTestSupport.h"

#include "app/MenuItem.h"
#include "app/VersionInfo.h"
#include "platform/ScreenCursors.h"
#include "settings/InitApp.h"
#include "settings/OptionDlg.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using apptest::FrameFixture;

namespace {

// These tables hold object names for findChild(), so a renamed widget makes the lookup fail with
// its name in the trace.
const char* const kProjectMenus[] = {"menuQVS", "Edit1", "N3", "N11", "SelectFTP"};
const char* const kProjectItems[] = {"N27", "N9", "N6", "N72", "SettingFTP", "OpenPrgDir"};
// Enabled only while a project is open and an FTP configuration is selected.
const char* const kUploadItems[] = {"DoLoadArchFromQV", "LoadQVCAtoQV", "LoadArchToQV"};
const char* const kProjectToolBars[] = {"ToolBar2", "ToolBar5", "ToolBar3", "ToolB"};

// Compares the whole project-dependent part of the form with one expected state. A failed ASSERT
// ends this helper, leaving the remaining widgets unchecked, while the calling test continues.
void expectProjectUi(const TMainForm& form, bool on)
{
  for (const char* name : kProjectMenus) {
    SCOPED_TRACE(name);
    const auto* menu = form.findChild<QMenu*>(QLatin1String(name));
    ASSERT_NE(menu, nullptr);
    // The enabled state is read from the menu's action, which is what the menu bar shows.
    EXPECT_EQ(menu->menuAction()->isEnabled(), on);
  }
  for (const char* name : kProjectItems) {
    SCOPED_TRACE(name);
    const auto* item = form.findChild<MenuItem*>(QLatin1String(name));
    ASSERT_NE(item, nullptr);
    // itemEnabled() asks for the entry's own setting. isEnabled() would mix in visibility, since a
    // hidden entry reports itself as disabled.
    EXPECT_EQ(item->itemEnabled(), on);
  }
  for (const char* name : kUploadItems) {
    SCOPED_TRACE(name);
    const auto* item = form.findChild<MenuItem*>(QLatin1String(name));
    ASSERT_NE(item, nullptr);
    // The flag is read from the form, so with a project open but no FTP configuration selected
    // these entries are expected to be disabled.
    EXPECT_EQ(item->itemEnabled(), on && form.FtpSelected);
  }
  for (const char* name : kProjectToolBars) {
    SCOPED_TRACE(name);
    const auto* bar = form.findChild<QToolBar*>(QLatin1String(name));
    ASSERT_NE(bar, nullptr);
    // isHidden() tells whether the bar itself was hidden, even while the form is not on screen.
    // isVisible() would be false for each bar in that case.
    EXPECT_EQ(bar->isHidden(), !on);
  }
  EXPECT_EQ(form.findChild<QAction*>(QStringLiteral("CloseProjectAction"))->isEnabled(), on);
  EXPECT_EQ(form.findChild<QAction*>(QStringLiteral("InsertFileAction"))->isEnabled(), on);
  EXPECT_EQ(form.findChild<QDockWidget*>(QStringLiteral("ManagerWindow"))->isHidden(), !on);
  EXPECT_EQ(form.findChild<MenuItem*>(QStringLiteral("N26"))->isChecked(), on);
}

}  // namespace

TEST(MainForm, StartsInTheNoProjectState)
{
  FrameFixture f;
  // The start-up handler is called directly; the form does not have to appear on screen.
  f.form->FormShow();
  expectProjectUi(*f.form, false);
  EXPECT_TRUE(f.ui.messages.empty());
  EXPECT_EQ(f.form->findChild<QMenu*>(QStringLiteral("N20"))->menuAction()->isVisible(), true);
  EXPECT_FALSE(f.form->findChild<QMenu*>(QStringLiteral("DEBUGMENU1"))->menuAction()->isVisible());
}

TEST(MainForm, OpeningAndClosingAProjectSwitchesTheProjectUi)
{
  FrameFixture f;
  f.form->FormShow();
  f.openProject();
  expectProjectUi(*f.form, true);
  // Only the switch of the user interface is tested here. The project itself is not closed.
  f.form->EnableProjectUi(false);
  expectProjectUi(*f.form, false);
}

TEST(MainForm, AStateMachineWindowRestrictsTheMenus)
{
  FrameFixture f;
  f.openProject();
  // False stands for an active state machine window: scheme menus, scheme toolbars and the project
  // manager go away, although the project stays open.
  f.form->ShowSchemeCommands(false);
  EXPECT_FALSE(f.form->N20->menuAction()->isVisible());
  EXPECT_FALSE(f.form->N59->menuAction()->isVisible());
  EXPECT_FALSE(f.form->N3->menuAction()->isVisible());
  // The list type is spelled out so that pointers to different classes derived from QAction can
  // stand in one list.
  for (QAction* hidden : std::initializer_list<QAction*>{f.form->FileNewItem, f.form->FileOpenItem, f.form->AddQVS,
                                                         f.form->N37, f.form->N79, f.form->N55, f.form->N26})
    EXPECT_FALSE(hidden->isVisible()) << qPrintable(hidden->objectName());
  for (QToolBar* bar : {f.form->ToolBar5, f.form->ToolBar3, f.form->ToolB})
    EXPECT_TRUE(bar->isHidden()) << qPrintable(bar->objectName());
  // ToolBar2 is the one project toolbar that stays in this mode.
  EXPECT_FALSE(f.form->ToolBar2->isHidden());
  EXPECT_TRUE(f.form->ManagerWindow->isHidden());
  EXPECT_EQ(f.form->StatusText(1), QStringLiteral("Ограничение меню. Открыта машина состояний."));

  f.form->ShowSchemeCommands(true);
  EXPECT_TRUE(f.form->N20->menuAction()->isVisible());
  EXPECT_TRUE(f.form->N59->menuAction()->isVisible());
  EXPECT_TRUE(f.form->FileOpenItem->isVisible());
  EXPECT_FALSE(f.form->ToolB->isHidden());
  EXPECT_FALSE(f.form->ManagerWindow->isHidden());
  // Going back also has to remove the notice from the second panel.
  EXPECT_EQ(f.form->StatusText(1), QString());
}

TEST(MainForm, CaptionCarriesTheVersionAndTheVersionKeepsEightBitsOfTheBuild)
{
  FrameFixture f;
  EXPECT_EQ(f.form->VersionText, VersionTextOf(ProgramFileVersion()));
  EXPECT_EQ(f.form->windowTitle(), QStringLiteral("Графический редактор ПЛК для QV4. v") + f.form->VersionText);
  EXPECT_EQ(f.form->FileVersionMS, ProgramFileVersion().ms);
  EXPECT_NE(f.form->LogFile, nullptr);
  EXPECT_FALSE(f.form->DebugMode);
  EXPECT_FALSE(f.form->FtpSelected);
  EXPECT_FALSE(f.form->ClipboardFull);

  // Each value packs two 16-bit parts, the higher one first. Here the build is 0x012C, or 300, and
  // its low eight bits give 300 - 256 = 44.
  EXPECT_EQ(VersionTextOf({0x00030000, 0x0000012C}), QStringLiteral("3.0.0.44"));
  // 0x00020007 splits into 2 and 7, and 0x000500FF into 5 and 255. A build of 255 still fits into
  // eight bits and stays as it is.
  EXPECT_EQ(VersionTextOf({0x00020007, 0x000500FF}), QStringLiteral("2.7.5.255"));
  EXPECT_EQ(VersionTextOf({0, 0}), QStringLiteral("0.0.0.0"));
}

TEST(MainForm, RegistersTheFiveEditorCursors)
{
  FrameFixture f;
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    // has() is asked first because get() also answers for an unknown number, with the arrow, as
    // the last check shows.
    ASSERT_TRUE(ScreenCursors::has(n));
    const QCursor cursor = ScreenCursors::get(n);
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32));
  }
  EXPECT_EQ(ScreenCursors::get(3).hotSpot(), QPoint(1, 1));
  EXPECT_EQ(ScreenCursors::get(99).shape(), Qt::ArrowCursor);
}

TEST(MainForm, HintsShowTheirLongPartInTheFirstPanel)
{
  FrameFixture f;
  // A hint has the form "short|long", and the part after the bar goes to the panel. A hint without
  // a bar is shown whole.
  f.form->AppHint(QStringLiteral("Сохранить|Сохранить текущий файл"));
  EXPECT_EQ(f.form->StatusText(0), QStringLiteral("Сохранить текущий файл"));
  f.form->AppHint(QStringLiteral("Манипуляция элементами"));
  EXPECT_EQ(f.form->StatusText(0), QStringLiteral("Манипуляция элементами"));
  // A menu entry passes its action's hint on when the pointer rests on it.
  f.form->FileOpenItem->showStatusText(f.form.get());
  EXPECT_EQ(f.form->StatusText(0), QStringLiteral("Открыть файл"));
  // QMainWindow normally shows a status tip as the status bar's temporary message, which would
  // cover the panels. An empty message proves that the form put the hint into its own panel.
  EXPECT_EQ(f.form->statusBar()->currentMessage(), QString());
}

TEST(MainForm, AClickOnTheStatusBarClearsEveryPanel)
{
  FrameFixture f;
  // The form is shown so that the status bar is laid out and the panel widths below are real.
  f.form->show();
  for (int i = 0; i < 3; ++i)
    f.form->SetStatusText(i, QStringLiteral("текст %1").arg(i));
  const QList<QLabel*> panels = f.form->statusBar()->findChildren<QLabel*>();
  ASSERT_EQ(panels.size(), 3);
  EXPECT_EQ(panels[0]->width(), 400);
  EXPECT_EQ(panels[1]->width(), 400);
  EXPECT_EQ(panels[2]->width(), 50);
  // The click lands on the middle panel, yet all three have to be cleared.
  QTest::mouseClick(panels[1], Qt::LeftButton);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(f.form->StatusText(i), QString());
}

TEST(MainForm, ProjectManagerItemTogglesTheManager)
{
  FrameFixture f;
  // The manager starts hidden, so the first click shows it and checks the entry. This works
  // without a project too.
  f.form->N26Click();
  EXPECT_TRUE(f.form->N26->isChecked());
  EXPECT_FALSE(f.form->ManagerWindow->isHidden());
  f.form->N26Click();
  EXPECT_FALSE(f.form->N26->isChecked());
  EXPECT_TRUE(f.form->ManagerWindow->isHidden());
  EXPECT_EQ(f.form->ManagerWindow->windowTitle(), QStringLiteral("Проект"));
  EXPECT_EQ(f.form->ProjNameLabel->text(), QStringLiteral("No Project"));
  EXPECT_EQ(f.form->FileListBox->headerItem()->text(1), QStringLiteral("Путь"));
}

TEST(MainForm, ToolbarTogglesShowAndHideTheirToolbar)
{
  FrameFixture f;
  // Without a project the toolbar is hidden anyway. Opening one first makes the first click a
  // change from shown to hidden.
  f.openProject();
  f.form->N14Click();
  EXPECT_FALSE(f.form->N14->isChecked());
  EXPECT_TRUE(f.form->ToolB->isHidden());
  f.form->N14Click();
  EXPECT_FALSE(f.form->ToolB->isHidden());
}

TEST(MainForm, ModeButtonsFormOneGroupWithSelectDownAtStart)
{
  FrameFixture f;
  f.openProject();
  // The form must be on screen here, because isVisible() at the end would be false for each button
  // of a hidden form.
  f.form->show();
  EXPECT_TRUE(f.form->ToolbarButton971->isChecked());
  int selects = 0;
  // Counts how often the button's action fires, so that a click which only changes the pressed
  // state would be noticed.
  QObject::connect(f.form->DeviceAction, &QAction::triggered, f.form.get(), [&] { ++selects; });
  QTest::mouseClick(f.form->ToolbarButton973, Qt::LeftButton);
  EXPECT_TRUE(f.form->ToolbarButton973->isChecked());
  EXPECT_FALSE(f.form->ToolbarButton971->isChecked());
  EXPECT_EQ(selects, 1);
  EXPECT_EQ(f.form->ModeGroup->buttons().size(), 9);
  EXPECT_FALSE(f.form->ToolbarButton972->isVisible());
}

TEST(MainForm, MenuEntriesShowTheirCaptionsKeysAndInitialStates)
{
  FrameFixture f;
  // One row per entry. The captions are UTF-16 literals because they hold Cyrillic text, and the
  // part after the tab is the key shown beside the entry.
  struct Case {
    const char* name;
    const char16_t* text;
    bool visible;
    bool enabled;
  } cases[] = {
      {"FileOpenItem", u"Открыть для просмотра\tCtrl+O", true, true},
      {"Export1", u"Транслировать в qvca.dat", true, false},
      {"FileNewItem", u"&Новый", true, true},
      {"NewProgektQVP", u"NewProgektQVP", false, false},
      {"ReopenItem", u"Открыть старый", false, false},
      {"Undo1", u"&Отменить\tCtrl+Z", false, false},  // a hidden entry is never enabled
      {"N27", u"Отобразить гор.\tF", true, false},
      {"HelpContents1", u"Помощь по PLC\tF1", true, true},
      {"DoLoadArchFromQV", u"Скачать исходники из ЧПУ", false, false},
      {"Exit1", u"&Выход\tAlt+F4", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto* item = f.form->findChild<MenuItem*>(QLatin1String(c.name));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QString::fromUtf16(c.text));
    EXPECT_EQ(item->isVisible(), c.visible);
    EXPECT_EQ(item->isEnabled(), c.enabled);
  }
  const auto* export1 = f.form->findChild<MenuItem*>(QStringLiteral("Export1"));
  // The entry has its own shortcut, which differs from that of the action it follows.
  EXPECT_EQ(export1->shortcut(), QKeySequence(QStringLiteral("Ctrl+F8")));
  EXPECT_EQ(f.form->ExportAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+F9")));
  EXPECT_FALSE(f.form->DEBUGMENU1->menuAction()->isVisible());
  EXPECT_FALSE(f.form->Configuration1->menuAction()->isVisible());
  const QList<QAction*> velkator = f.form->Velkator1->actions();
  ASSERT_EQ(velkator.size(), 5);
  EXPECT_EQ(velkator[0]->text(), QStringLiteral("Настройка"));
  EXPECT_EQ(velkator[2]->text(), QStringLiteral("Проверить обновления"));
  // The separator counts as an action too, so it is one of the five.
  EXPECT_TRUE(velkator[3]->isSeparator());
}

TEST(MainForm, AnEntryFollowsItsActionAndRunsIt)
{
  FrameFixture f;
  int runs = 0;
  QObject::connect(f.form->ExportAction, &QAction::triggered, f.form.get(), [&] { ++runs; });
  auto* item = f.form->findChild<MenuItem*>(QStringLiteral("Export1"));
  // Triggering a disabled QAction does nothing, so the command must not run yet.
  item->trigger();
  EXPECT_EQ(runs, 0);  // disabled without a project
  // The state is changed on the action alone, and the entry has to pick it up.
  f.form->ExportAction->setEnabled(true);
  EXPECT_TRUE(item->isEnabled());
  item->trigger();
  EXPECT_EQ(runs, 1);
  // Switching off the entry itself wins over the action, which was enabled above and not touched
  // since.
  item->setItemEnabled(false);
  EXPECT_FALSE(item->isEnabled());
}

TEST(MainForm, TheAboutBoxShowsVersionAndBuildDate)
{
  FrameFixture f;
  // Each opening adds three strings: title, version and date. Two openings give six, and the
  // halves are compared at the end.
  QStringList seen;
  for (int i = 0; i < 2; ++i) {
    f.ui.dialogs.push_back([&](QDialog& box) {
      seen << box.windowTitle() << box.findChild<QLabel*>(QStringLiteral("LabelVersion"))->text()
           << box.findChild<QLabel*>(QStringLiteral("LabelDate"))->text();
      // The click on OK closes the box; without it the command would not return.
      QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
    });
    f.form->HelpAbout1->trigger();
  }
  ASSERT_EQ(seen.size(), 6);
  EXPECT_EQ(seen[0], QStringLiteral("О программе"));
  EXPECT_EQ(seen[1], QStringLiteral("Версия ") + f.form->VersionText);
  // The date the program was built, as the compiler writes it ("Mmm dd yyyy").
  EXPECT_EQ(seen[2], BuildDateText());
  // The compiler pads a one-digit day with a space, so the first place of the day may be a space
  // or a digit from 1 to 3.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4}$")).match(seen[2]).hasMatch())
      << seen[2].toStdString();
  EXPECT_EQ(seen.mid(3), seen.mid(0, 3));
}

TEST(MainForm, SettingsCommandShowsTheOptionsDialogEachTime)
{
  FrameFixture f;
  // Locals are destroyed in reverse order: first the dialog, then the settings, and the form last.
  // The dialog thus never outlives what it was built on.
  TInitModule settings(nullptr, f.dir.file(QStringLiteral("graphic.ini")));
  InitModule = &settings;
  TOptionDlg dialog(f.form.get());
  OptionDlg = &dialog;
  // Two answers are queued, one for the action and one for the menu entry.
  for (int i = 0; i < 2; ++i)
    f.ui.dialogs.push_back([](QDialog& d) { d.reject(); });
  f.form->ConfigAction->trigger();
  f.form->findChild<MenuItem*>(QStringLiteral("Config1"))->trigger();
  EXPECT_EQ(f.ui.dialogTitles, (QStringList{QStringLiteral("Изменение конфигурации"),
                                            QStringLiteral("Изменение конфигурации")}));
  // Both globals point at objects on this stack frame and must be cleared before the test returns.
  OptionDlg = nullptr;
  InitModule = nullptr;
}
