// The frame's signal search (F3) as users run it: the dialog on the screen
// with its own event loop, a name typed into it or the one it offers, Enter
// or "Поиск", and a double click on a row of the result.
#include "support/ProgramFixture.h"
#include "support/RealDialogs.h"

#include "app/Main.h"
#include "model/Entity.h"
#include "scheme/ChildWin.h"
#include "scheme/FindSignalDlg.h"
#include "scheme/Scheme.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QRadioButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>

namespace {

class SignalSearch : public testsupport::ProgramFixture
{
protected:
  QList<QStringList> results()
  {
    QList<QStringList> rows;
    QTreeWidget* list = frame().FindSignalListView;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* row = list->topLevelItem(i);
      rows << QStringList{row->text(0), row->text(1), row->text(2)};
    }
    return rows;
  }
};

const QList<QStringList> kUsersOfX5 = {{"Ввод.qvs", "RS1", "In"}, {"Ввод.qvs", "T1", "In"}, {"Ввод.qvs", "PT1", "In"}};

TEST_F(SignalSearch, FindsTheNameTypedOrOfferedInTheShownDialog)
{
  struct Case {
    const char* what;
    QString typed;  // empty: the offered name is kept
    int where;      // the radio item: every scheme of the project, the open ones
    bool byButton;  // "Поиск" clicked, else Enter
    QString name;
  };
  const Case cases[] = {
      {"typed, Enter, every scheme", QStringLiteral("X5"), 0, false, QStringLiteral("X5")},
      {"typed, Поиск, the open schemes", QStringLiteral("X5"), 1, true, QStringLiteral("X5")},
      {"offered, Enter", QString(), 0, false, QStringLiteral("X0")},
  };
  ASSERT_NE(openSchemeFromManager(QStringLiteral("Ввод.qvs")), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QString offered;
    bool answered = false;
    answerNext([&](QDialog& d) {
      auto& find = static_cast<TFindSignalDlg&>(d);
      answered = true;
      offered = find.ComboBox->currentText();
      EXPECT_TRUE(find.ComboBox->hasFocus());
      if (!c.typed.isEmpty())
        testsupport::typeText(c.typed);  // over the selected offer
      testsupport::mouseClick(find.RadioGroup->button(c.where));
      if (c.byButton) {
        testsupport::mouseClick(find.OKBtn);
      } else {
        testsupport::keyClick(Qt::Key_Return);
      }
    });
    press(Qt::Key_F3);
    ASSERT_TRUE(answered);
    EXPECT_EQ(offered, QStringLiteral("X0"));
    EXPECT_EQ(FindSignalDlg->SearchName, c.name);
    EXPECT_EQ(frame().FindSignalName->text(), QStringLiteral("Сигнал  ") + c.name + QStringLiteral("  найден в:"));
    const QList<QStringList> rows = results();
    if (c.name == QStringLiteral("X5"))
      EXPECT_EQ(rows, kUsersOfX5);
    else
      EXPECT_FALSE(rows.isEmpty());
    for (const QStringList& row : rows)
      EXPECT_FALSE(row[1].isEmpty()) << row.join(u' ').toStdString();
  }
}

TEST_F(SignalSearch, ADoubleClickOnARowOpensTheSchemeAndSelectsTheElement)
{
  answerNext([](QDialog&) {
    testsupport::typeText(QStringLiteral("X5"));
    testsupport::keyClick(Qt::Key_Return);
  });
  press(Qt::Key_F3);
  ASSERT_EQ(results(), kUsersOfX5);
  QTreeWidget* list = frame().FindSignalListView;
  QTreeWidgetItem* row = list->topLevelItem(1);
  list->scrollToItem(row);
  doubleClick(list->viewport(), list->visualItemRect(row).center());
  TScheme* doc = frame().ActiveSchemeDocument();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetShortName(), QStringLiteral("Ввод.qvs"));
  ASSERT_EQ(doc->Selection.size(), 1);
  EXPECT_EQ(doc->Selection.front()->Name, QStringLiteral("T1"));
}

}  // namespace
