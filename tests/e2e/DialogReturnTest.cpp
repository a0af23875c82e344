// When a dialog that a window opened closes, by any of its buttons or its
// keys, that window is active again with the keyboard focus where it was:
// the element list that stays beside the scheme, after the trigger's dialog
// of "Свойства" and the print dialog of "Печать"; the drivers dialog, after
// the bit editor of "Редактировать" has applied.
#include "support/PrintSupport.h"
#include "support/ProgramFixture.h"
#include "support/RealDialogs.h"

#include "app/Main.h"
#include "drivers/DriversGridModel.h"
#include "drivers/PinDriver.h"
#include "model/Entity.h"
#include "scheme/ChildWin.h"
#include "scheme/ListElementDlg.h"
#include "scheme/Scheme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

class DialogReturn : public testsupport::ProgramFixture
{
protected:
  // Whether the window becomes the active one, as the window system
  // reports it a moment after a dialog goes.
  static bool activeAgain(QWidget* window)
  {
    const bool active = QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 5000);
    settle();
    return active;
  }

  static int elementsNamed(TMDIChild* child, const QString& name)
  {
    int count = 0;
    for (const Entitys::TElement* e : child->Scheme->ElementList())
      count += e->Name == name ? 1 : 0;
    return count;
  }
};

QListWidgetItem* entry(QListWidget* list, const QString& text)
{
  const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
  return found.size() == 1 ? found.first() : nullptr;
}

}  // namespace

// The list stays above the scheme; its commands show the scheme's window and
// open a dialog of the frame. Afterwards the keys go to the list: Down moves
// on from the entry picked, and Delete takes nothing off the scheme.
TEST_F(DialogReturn, TheElementListIsActiveAgainAfterTheDialogsItOpens)
{
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  ASSERT_NE(child, nullptr);
  ASSERT_EQ(elementsNamed(child, QStringLiteral("D1")), 1);
  press(Qt::Key_F2);
  TListElementDlg* list = ListElementDlg;
  ASSERT_NE(list, nullptr);
  const QString pdf = dir.file(QStringLiteral("элементы.pdf"));
  struct Case {
    const char* what;
    QPushButton* button;
    bool byClick;          // else Tab onto it and Enter
    bool withTheOneAbove;  // the entry above D1 picked too: a dialog for each, one after the other
    DialogScript answer;
  };
  const Case cases[] = {
      {"Свойства, clicked, Esc", list->Button2, true, false, testsupport::closedByKey(Qt::Key_Escape)},
      {"Свойства of two entries, clicked, Esc", list->Button2, true, true, testsupport::closedByKey(Qt::Key_Escape)},
      {"Печать, Tab and Enter, printed", list->Button4, false, false,
       [pdf](QDialog& dialog) { testsupport::printToPdf(dialog, pdf); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The user is in the list (a click on its title bar brings it back).
    list->activateWindow();
    ASSERT_TRUE(activeAgain(list));
    QListWidgetItem* d1 = entry(list->ListElementBox, QStringLiteral("D1 - 4"));
    ASSERT_NE(d1, nullptr);
    const int row = list->ListElementBox->row(d1);
    ASSERT_TRUE(row > 0 && row + 1 < list->ListElementBox->count());
    QWidget* rows = list->ListElementBox->viewport();
    const int dialogs = c.withTheOneAbove ? 2 : 1;
    if (c.withTheOneAbove) {
      click(rows, list->ListElementBox->visualItemRect(list->ListElementBox->item(row - 1)).center());
      click(rows, list->ListElementBox->visualItemRect(d1).center(), Qt::LeftButton, Qt::ControlModifier);
    } else {
      click(rows, list->ListElementBox->visualItemRect(d1).center());
    }
    ASSERT_EQ(list->ListElementBox->selectedItems().size(), dialogs);
    ASSERT_TRUE(d1->isSelected());
    const qsizetype asked = ui.dialogTitles.size();
    for (int i = 0; i < dialogs; ++i)
      answerNext(c.answer);
    if (c.byClick) {
      click(c.button, c.button->rect().center());
    } else {
      ASSERT_TRUE(tabOnto(*c.button));
      press(Qt::Key_Return);
    }
    ASSERT_EQ(ui.dialogTitles.size(), asked + dialogs) << ui.dialogTitles.mid(asked).join(u'|').toStdString();
    EXPECT_TRUE(ui.dialogs.empty());

    EXPECT_TRUE(activeAgain(list)) << "the activation went to " << QApplication::activeWindow();
    EXPECT_EQ(QApplication::focusWidget(), c.button);
    press(Qt::Key_Delete);
    if (elementsNamed(child, QStringLiteral("D1")) != 1) {
      ADD_FAILURE() << "Delete reached the scheme";
      press(Qt::Key_Z, Qt::ControlModifier);  // where Delete went, D1 comes back, for the next case
      continue;
    }
    // The list shows the scheme afresh whenever it is activated: its items
    // are new ones; Down moves on from the entry picked.
    ASSERT_TRUE(tabOnto(*list->ListElementBox));
    press(Qt::Key_Down);
    EXPECT_EQ(list->ListElementBox->currentRow(), row + 1);
    const QList<QListWidgetItem*> selected = list->ListElementBox->selectedItems();
    EXPECT_TRUE(selected.size() == 1 && list->ListElementBox->row(selected.first()) == row + 1);
  }
  EXPECT_TRUE(QFileInfo::exists(pdf));
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
}

// "Применить" of the bit editor changes the table, which the dialog shows
// afresh; the focus stays on "Редактировать" all the same, and Space there
// opens the editor again, nothing else.
TEST_F(DialogReturn, TheBitEditorsApplyLeavesTheFocusOnItsButton)
{
  bool ran = false;
  answerNext([&](QDialog& d) {
    ran = true;
    auto& dialog = static_cast<TPinDriverDlg&>(d);
    auto* pages = dialog.findChild<QTabWidget*>(QStringLiteral("PageControl3"));
    ASSERT_NE(pages, nullptr);
    QTabBar* bar = pages->tabBar();
    testsupport::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(2).center());
    ASSERT_EQ(pages->tabText(pages->currentIndex()), QStringLiteral("Выводы"));
    QTableView* grid = dialog.SignalGrid();
    int x1 = -1;
    for (int row = 0; row < dialog.SignalModel()->rowCount(); ++row)
      x1 = dialog.SignalModel()->text(row, 0) == QStringLiteral("X1") ? row : x1;
    ASSERT_GE(x1, 0);
    testsupport::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                            grid->visualRect(dialog.SignalModel()->index(x1, 0)).center());
    auto* edit = dialog.findChild<QToolButton*>(QStringLiteral("EditPinButton"));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(tabOnto(*edit));

    const qsizetype asked = ui.dialogTitles.size();
    answerNext([](QDialog& editor) {
      QAbstractButton* apply = nullptr;
      for (QAbstractButton* b : editor.findChild<QDialogButtonBox*>()->buttons())
        apply = b->text() == QStringLiteral("Применить") ? b : apply;
      ASSERT_NE(apply, nullptr);
      ASSERT_TRUE(tabOnto(*apply));
      testsupport::keyClick(Qt::Key_Return);
    });
    press(Qt::Key_Return);
    ASSERT_EQ(ui.dialogTitles.size(), asked + 1);
    EXPECT_TRUE(ui.dialogs.empty());
    ASSERT_TRUE(activeAgain(&dialog));
    EXPECT_EQ(focused(), edit);

    answerNext(testsupport::closedByKey(Qt::Key_Escape));
    press(Qt::Key_Space);
    EXPECT_TRUE(ui.dialogs.empty()) << "Space opened nothing";
    EXPECT_EQ(ui.dialogTitles.mid(asked).join(u'|').toStdString(), "Редактирование вывода|Редактирование вывода");
    ASSERT_TRUE(activeAgain(&dialog));
    EXPECT_EQ(focused(), edit);

    ui.answers.push_back(Ui::mrNo);  // " Применить? ": the edit is dropped
    clickButton(dialog, "ButtonCancel");
  });
  choose(frame().TypeAction);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(ui.dialogs.empty());
}
