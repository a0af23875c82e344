// Mouse and keys that the program catches on their way to a control (a
// label that answers a double click, a list that opens a dialog on a click,
// the space beside the sheet), given to the program as the window system
// gives them: through the top-level window, to the widget under the pointer.
#include "support/ProgramFixture.h"
#include "support/RealDialogs.h"

#include "app/Main.h"
#include "app/MenuItem.h"
#include "fsm/FSMChild.h"
#include "scheme/ChildWin.h"
#include "scheme/EditorChild.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class EventFilters : public testsupport::ProgramFixture
{
protected:
  // A click on an empty spot of the sheet gives the keys to the sheet's
  // window; the arrows scroll by 32 points once let go, not by the scroll
  // box's own step.
  void arrowsScroll(TEditorChild* window, QPoint emptySpot)
  {
    click(window->PaintBox1, emptySpot);
    QScrollBar* v = window->ScrollBox1->verticalScrollBar();
    QScrollBar* h = window->ScrollBox1->horizontalScrollBar();
    ASSERT_GT(v->maximum(), 100);
    ASSERT_GT(h->maximum(), 100);
    const int top = v->value(), left = h->value();
    press(Qt::Key_Down);
    EXPECT_EQ(v->value(), top + 32);
    press(Qt::Key_Right);
    EXPECT_EQ(h->value(), left + 32);
  }

  // The next dialog is closed with Esc; its title is kept.
  void escapeNext(QString* title)
  {
    answerNext(testsupport::closedByKey(Qt::Key_Escape, [title](QDialog& d) { *title = d.windowTitle(); }));
  }
};

TEST_F(EventFilters, ADoubleClickOnTheProjectNameOpensTheProjectProperties)
{
  QString title;
  escapeNext(&title);
  QLabel* name = frame().ProjNameLabel;
  ASSERT_TRUE(name->isVisible());
  doubleClick(name, name->rect().center());
  settle();
  EXPECT_EQ(title, QStringLiteral("Свойства проекта"));
}

TEST_F(EventFilters, AClickOnTheStatusBarClearsItsFirstThreePanels)
{
  QStatusBar* bar = frame().statusBar();
  for (int i = 0; i < 3; ++i)
    frame().SetStatusText(i, QStringLiteral("текст %1").arg(i));
  click(bar, QPoint(10, bar->height() / 2));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(frame().StatusText(i), QString()) << i;
}

TEST_F(EventFilters, ClosingTheProjectManagerByItsOwnButtonUnchecksItsMenuItem)
{
  QDockWidget* manager = frame().ManagerWindow;
  ASSERT_TRUE(manager->isVisible());
  ASSERT_TRUE(frame().N26->isChecked());
  auto* close = manager->findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_closebutton"));
  ASSERT_NE(close, nullptr);
  ASSERT_TRUE(close->isVisible());
  click(close, close->rect().center());
  settle();
  EXPECT_FALSE(manager->isVisible());
  EXPECT_FALSE(frame().N26->isChecked());
}

TEST_F(EventFilters, TheSchemeWindowTakesItsKeysTheSpaceBesideTheSheetAndItsProgressPanel)
{
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  ASSERT_NE(child, nullptr);
  arrowsScroll(child, QPoint(20, 20));

  // A double click on the fifth panel clears it.
  auto* panel = child->findChild<QLabel*>(QStringLiteral("Panel4"));
  ASSERT_NE(panel, nullptr);
  child->SetStatusText(4, QStringLiteral("Схема пронумерована."));
  doubleClick(panel, QPoint(10, panel->height() / 2));
  EXPECT_EQ(child->StatusText(4), QString());

  // Zoomed out in a large frame with the window maximized, the sheet leaves
  // room beside it; a click there is no place to draw.
  for (int i = 0; i < 8 && frame().ZoomOutAction->isEnabled() && child->GetZoom() > 50; ++i)
    choose(frame().ZoomOutAction);
  frame().resize(2400, 1600);
  child->parentWidget()->showMaximized();
  settle();
  QWidget* viewport = child->ScrollBox1->viewport();
  ASSERT_LT(paintBox(child)->width(), viewport->width());
  ui.messages.clear();
  click(viewport, QPoint(viewport->width() - 5, 5));
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Не рабочая область")});
}

TEST_F(EventFilters, TheStateMachineWindowTakesItsKeysAndAClickInItsOutputsList)
{
  ui.fileNames.push_back(dir.file(QStringLiteral("автомат.fsm")));
  choose(frame().FileOpen1);
  settle();
  TFSMChild* w = frame().ActiveFsmChild();
  ASSERT_NE(w, nullptr);
  click(w->ToolbarButton978, QPoint(5, 5));
  arrowsScroll(w, QPoint(20, 20));

  QString byButton;
  escapeNext(&byButton);
  click(w->ToolbarButton973, QPoint(5, 5));
  settle();
  ASSERT_FALSE(byButton.isEmpty());

  QString byList;
  escapeNext(&byList);
  QWidget* list = w->outBox->viewport();
  click(list, QPoint(5, 5));
  settle();
  EXPECT_EQ(byList, byButton);
}

}  // namespace
