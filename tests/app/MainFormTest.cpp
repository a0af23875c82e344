#include "AppTestSupport.h"

#include "app/MenuItem.h"

#include <QDockWidget>
#include <QMenu>
#include <QToolBar>

#include <gtest/gtest.h>

using apptest::FrameFixture;

namespace {

const char* const kProjectMenus[] = {"menuQVS", "Edit1", "N3", "N11", "SelectFTP"};
const char* const kProjectItems[] = {"N27",          "N9",           "N6",         "N72",       "DoLoadArchFromQV",
                                     "LoadQVCAtoQV", "LoadArchToQV", "SettingFTP", "OpenPrgDir"};
const char* const kProjectToolBars[] = {"ToolBar2", "ToolBar5", "ToolBar3", "ToolB"};

void expectProjectUi(const TMainForm& form, bool on)
{
  for (const char* name : kProjectMenus) {
    SCOPED_TRACE(name);
    const auto* menu = form.findChild<QMenu*>(QLatin1String(name));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->menuAction()->isEnabled(), on);
  }
  for (const char* name : kProjectItems) {
    SCOPED_TRACE(name);
    const auto* item = form.findChild<MenuItem*>(QLatin1String(name));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->itemEnabled(), on);
  }
  for (const char* name : kProjectToolBars) {
    SCOPED_TRACE(name);
    const auto* bar = form.findChild<QToolBar*>(QLatin1String(name));
    ASSERT_NE(bar, nullptr);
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
  f.form->EnableProjectUi(false);
  expectProjectUi(*f.form, false);
}

TEST(MainForm, AStateMachineWindowRestrictsTheMenus)
{
  FrameFixture f;
  f.openProject();
  f.form->ShowSchemeCommands(false);
  EXPECT_FALSE(f.form->N20->menuAction()->isVisible());
  EXPECT_FALSE(f.form->N59->menuAction()->isVisible());
  EXPECT_FALSE(f.form->N3->menuAction()->isVisible());
  for (QAction* hidden : std::initializer_list<QAction*>{f.form->FileNewItem, f.form->FileOpenItem, f.form->AddQVS,
                                                         f.form->N37, f.form->N79, f.form->N55, f.form->N26})
    EXPECT_FALSE(hidden->isVisible()) << qPrintable(hidden->objectName());
  for (QToolBar* bar : {f.form->ToolBar5, f.form->ToolBar3, f.form->ToolB})
    EXPECT_TRUE(bar->isHidden()) << qPrintable(bar->objectName());
  EXPECT_FALSE(f.form->ToolBar2->isHidden());
  EXPECT_TRUE(f.form->ManagerWindow->isHidden());
  EXPECT_EQ(f.form->StatusText(1), QStringLiteral("Ограничение меню. Открыта машина состояний."));

  f.form->ShowSchemeCommands(true);
  EXPECT_TRUE(f.form->N20->menuAction()->isVisible());
  EXPECT_TRUE(f.form->N59->menuAction()->isVisible());
  EXPECT_TRUE(f.form->FileOpenItem->isVisible());
  EXPECT_FALSE(f.form->ToolB->isHidden());
  EXPECT_FALSE(f.form->ManagerWindow->isHidden());
  EXPECT_EQ(f.form->StatusText(1), QString());
}
