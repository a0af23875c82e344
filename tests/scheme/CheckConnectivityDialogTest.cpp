/*
 * Drives the dialog that lists the chains of all schemes, with mouse clicks on its grids and
 * buttons. The dialog reaches the rest of the program through a globally installed navigator; here
 * a recording one answers from tables and logs each call as a line of text. Choosing a chain fills
 * the grids of its own members, and a search fills the grids of neighbours in other schemes. The
 * tests compare the grid texts and the call log, and check that buttons are off while the
 * navigator works. Settings go to a file in a temporary directory.
 */
#include "scheme/CheckConnectivityDialog.h"

#include "platform/Registry.h"
#include "scheme/ChainNavigator.h"
#include "support/TestSupport.h"

#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The frame as the chains dialog sees it: answers from tables, calls recorded.
class RecordingNavigator final : public TChainNavigator
{
public:
  // Takes over as the global navigator and remembers the previous one, which the destructor puts
  // back.
  RecordingNavigator() { m_previous = SetChainNavigator(this); }
  ~RecordingNavigator() override { SetChainNavigator(m_previous); }

  // The lists are appended to, not replaced. A chain missing from the table yields two empty
  // lists, which is how the tests get a chain without members.
  void ListChainMembers(QStringList& elements, QStringList& drivers, const QString& scheme,
                        const QString& chain) override
  {
    calls << QStringLiteral("members %1 %2").arg(scheme, chain);
    // Samples the button in the middle of the call, since it is on again by the time the click
    // returns. Without a dialog the sample is false.
    buttonsOnDuringCall << (dialog && dialog->Button1->isEnabled());
    elements << members.value(scheme + u'/' + chain).first;
    drivers << members.value(scheme + u'/' + chain).second;
  }
  // Takes no button sample, unlike the other long calls; the expected sample counts rely on this.
  void HighlightChain(const QString& chain, const QString& scheme, bool restore) override
  {
    calls << QStringLiteral("highlight %1 %2 %3").arg(chain, scheme, restore ? "restore" : "on");
  }
  void HighlightLinkedChains(const QString& chain, const QString& scheme) override
  {
    calls << QStringLiteral("linked %1 %2").arg(chain, scheme);
    buttonsOnDuringCall << (dialog && dialog->Button1->isEnabled());
  }
  // Replays the prepared results through the callback in order, repeats included, so that dropping
  // duplicates is left to the dialog.
  void ListLinkedChainsInOtherSchemes(const QString& scheme, const QString& chain, const MembersSink& add) override
  {
    calls << QStringLiteral("others %1 %2").arg(scheme, chain);
    buttonsOnDuringCall << (dialog && dialog->BitBtn2->isEnabled());
    for (const auto& [elements, drivers, other] : others)
      add(elements, drivers, other);
  }
  void ShowEntityInScheme(const QString& scheme, const QString& name, bool element) override
  {
    calls << QStringLiteral("show %1 %2 %3").arg(scheme, name, element ? "element" : "pin");
  }

  // Not owned; the fixture sets it once the dialog exists.
  TCheckConnectivityDialog* dialog = nullptr;
  QMap<QString, std::pair<QStringList, QStringList>> members;  // "scheme/chain"
  // One entry per callback: elements, drivers, and the name of the scheme they are in.
  std::vector<std::tuple<QStringList, QStringList, QString>> others;
  QStringList calls;
  QList<bool> buttonsOnDuringCall;

private:
  TChainNavigator* m_previous;
};

// Reads the whole grid as text, without the header. A cell that has no item counts as an empty
// string, so it equals a cell with empty text.
QList<QStringList> rows(const QTableWidget* grid)
{
  QList<QStringList> out;
  for (int r = 0; r < grid->rowCount(); ++r) {
    QStringList row;
    for (int c = 0; c < grid->columnCount(); ++c)
      row << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
    out << row;
  }
  return out;
}

// What a cleared grid looks like: a single row with two blank cells, not zero rows.
const QList<QStringList> kEmpty{{"", ""}};

// Gives each test a new dialog, a recording navigator and settings of its own. The navigator is
// declared before the dialog and so outlives it.
class CheckConnectivityDialogTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Must come before the dialog is built, so that its settings never touch the real ones.
    Registry::setFileForTesting(dir.file(QStringLiteral("registry.ini")));
    dlg = std::make_unique<TCheckConnectivityDialog>();
    nav.dialog = dlg.get();
  }
  void TearDown() override
  {
    // The dialog goes first, while the settings still point at the temporary file.
    dlg.reset();
    Registry::setFileForTesting(QString());
  }
  // Two schemes: a.qvs with chains N1 and N2, b.qvs with N1.
  void fill()
  {
    dlg->ClearGrids(0);
    dlg->AddChains({"N1", "N2"}, QStringLiteral("a.qvs"));
    dlg->AddChains({"N1"}, QStringLiteral("b.qvs"));
    // The other two chains have no entry and therefore no members.
    nav.members[QStringLiteral("a.qvs/N2")] = {{"AND1=AND", "OR2=OR"}, {"X1=Вход"}};
  }
  // Clicks the middle of the row's first cell, so the grid's own signals run as for a user. Rows
  // count from 0 below the header: after fill(), row 1 is N2 of a.qvs and row 2 is N1 of b.qvs.
  void chooseChain(int row)
  {
    const QRect cell = dlg->grChains->visualRect(dlg->grChains->model()->index(row, 0));
    QTest::mouseClick(dlg->grChains->viewport(), Qt::LeftButton, {}, cell.center());
  }
  // With twice set, the double click follows a single one on the same cell, as with a real mouse.
  void clickRow(QTableWidget* grid, int row, bool twice)
  {
    const QPoint at = grid->visualRect(grid->model()->index(row, 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    if (twice)
      QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
  }

  testsupport::TempDir dir;
  RecordingNavigator nav;
  std::unique_ptr<TCheckConnectivityDialog> dlg;
};

}  // namespace

TEST_F(CheckConnectivityDialogTest, FormShowsItsGridsAndButtonsWithTheirTexts)
{
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Список цепей по всем схемам"));
  const struct {
    QTableWidget* grid;
    const char16_t* head0;
    const char16_t* head1;
  } grids[] = {{dlg->grChains, u"Цепь", u"Схема"},
               {dlg->grthisElems, u"Элемент", u"Тип"},
               {dlg->grthisDrivers, u"Выход", u"Тип"},
               {dlg->granotherElems, u"Элемент", u"Цепь"},
               {dlg->granotherDrivers, u"Выход", u"Цепь"}};
  for (const auto& g : grids) {
    // A failure then names the grid it happened in.
    SCOPED_TRACE(g.grid->objectName().toStdString());
    EXPECT_EQ(g.grid->horizontalHeaderItem(0)->text(), QString::fromUtf16(g.head0));
    EXPECT_EQ(g.grid->horizontalHeaderItem(1)->text(), QString::fromUtf16(g.head1));
    EXPECT_EQ(g.grid->columnWidth(0), 100);
    EXPECT_EQ(rows(g.grid), kEmpty);
  }
  const QString neighbours = QStringLiteral("Искать элементы на соседних схемах, соединяющиеся с данной цепью");
  const struct {
    QPushButton* button;
    const char16_t* caption;
    QString hint;
  } buttons[] = {{dlg->Button1, u"Выделить цепь", QStringLiteral("Выделить цепь")},
                 {dlg->Button4, u"Отменить выделение", neighbours},
                 {dlg->Button2, u"Выделить цепи",
                  QStringLiteral("Выделить цепи на соседних схемах, соединяющиеся с данной цепью")},
                 {dlg->Button3, u"Искать соседние", neighbours},
                 {dlg->BitBtn1, u"Помощь", QString()}};
  for (const auto& b : buttons) {
    EXPECT_EQ(b.button->text(), QString::fromUtf16(b.caption));
    EXPECT_EQ(b.button->toolTip(), b.hint);
  }
  // The dialog has not been shown, so isVisible() would be false for all buttons; isHidden() tells
  // whether this one was hidden explicitly.
  EXPECT_TRUE(dlg->BitBtn1->isHidden());
}

TEST_F(CheckConnectivityDialogTest, ChainsOfEverySchemeFollowEachOtherInOrder)
{
  // Three schemes with 2, 0 and 3 chains; the same name in two schemes
  // gives two rows.
  dlg->AddChains({"N1", "N2"}, QStringLiteral("a.qvs"));
  // A scheme without chains adds no row, not even a blank one.
  dlg->AddChains({}, QStringLiteral("b.qvs"));
  dlg->AddChains({"N1", "N5", "N6"}, QStringLiteral("c.qvs"));
  EXPECT_EQ(rows(dlg->grChains), (QList<QStringList>{
                                     {"N1", "a.qvs"}, {"N2", "a.qvs"}, {"N1", "c.qvs"}, {"N5", "c.qvs"}, {"N6", "c.qvs"}}));

  // Each level resets its grids to the head row and one empty row.
  dlg->AddConnections({"B1=AND"}, {"C1=var"}, QStringLiteral("b.qvs"));
  nav.members[QStringLiteral("a.qvs/N1")] = {{"AND1=AND"}, {}};
  chooseChain(0);
  // Level 2 empties the neighbour grids, level 1 the chain's own members, and level 0 the chain
  // list.
  dlg->ClearGrids(2);
  EXPECT_EQ(rows(dlg->granotherElems), kEmpty);
  EXPECT_EQ(rows(dlg->grthisElems), (QList<QStringList>{{"AND1", "AND"}}));
  dlg->ClearGrids(1);
  EXPECT_EQ(rows(dlg->grthisElems), kEmpty);
  EXPECT_EQ(rows(dlg->grChains).size(), 5);
  dlg->ClearGrids(0);
  EXPECT_EQ(rows(dlg->grChains), kEmpty);
}

TEST_F(CheckConnectivityDialogTest, ChoosingAChainListsItsMembersWithTheButtonsOffMeanwhile)
{
  fill();
  chooseChain(1);
  EXPECT_EQ(nav.calls, (QStringList{"members a.qvs N2"}));
  EXPECT_EQ(rows(dlg->grthisElems), (QList<QStringList>{{"AND1", "AND"}, {"OR2", "OR"}}));
  EXPECT_EQ(rows(dlg->grthisDrivers), (QList<QStringList>{{"X1", "Вход"}}));
  // One call, made while the button was off; the next check shows it on again.
  EXPECT_EQ(nav.buttonsOnDuringCall, (QList<bool>{false}));
  EXPECT_TRUE(dlg->Button1->isEnabled());

  // A chain without members leaves one empty row in each grid.
  chooseChain(2);
  EXPECT_EQ(nav.calls.last(), QStringLiteral("members b.qvs N1"));
  EXPECT_EQ(rows(dlg->grthisElems), kEmpty);
  EXPECT_EQ(rows(dlg->grthisDrivers), kEmpty);
}

TEST_F(CheckConnectivityDialogTest, ButtonsActOnTheCurrentChainOnly)
{
  fill();
  // Rows are listed but none has been chosen, so the buttons have no chain to act on.
  for (QPushButton* b : {dlg->Button1, dlg->Button4, dlg->Button2, dlg->Button3})
    QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_TRUE(nav.calls.isEmpty()) << nav.calls.join(u'|').toStdString();

  chooseChain(1);
  // Choosing the chain logged a call and a sample of its own, which must not mix with those of the
  // buttons.
  nav.calls.clear();
  nav.buttonsOnDuringCall.clear();
  QTest::mouseClick(dlg->Button1, Qt::LeftButton);
  QTest::mouseClick(dlg->Button4, Qt::LeftButton);
  QTest::mouseClick(dlg->Button2, Qt::LeftButton);
  EXPECT_EQ(nav.calls, (QStringList{"highlight N2 a.qvs on", "highlight N2 a.qvs restore", "linked N2 a.qvs"}));
  // Three clicks give one sample, because highlighting doesn't record any.
  EXPECT_EQ(nav.buttonsOnDuringCall, (QList<bool>{false}));
  EXPECT_TRUE(dlg->Button2->isEnabled());
}

TEST_F(CheckConnectivityDialogTest, NeighboursAreSearchedAfreshAndListedOncePerScheme)
{
  fill();
  chooseChain(0);
  // The search meets b.qvs twice (a second pass over the project) and c.qvs
  // with an element of the same name as one of b.qvs.
  nav.others = {{{"B1=AND", "B2=OR"}, {"C1=var"}, QStringLiteral("b.qvs")},
                {{"B1=AND"}, {"C1=var"}, QStringLiteral("b.qvs")},
                {{"B1=AND", "D1=AND"}, {}, QStringLiteral("c.qvs")}};
  // A row is a repeat if both name and scheme match. Of the five elements reported, the second B1
  // of b.qvs is dropped and the B1 of c.qvs stays.
  const QList<QStringList> elements{{"B1", "b.qvs"}, {"B2", "b.qvs"}, {"B1", "c.qvs"}, {"D1", "c.qvs"}};
  // The second search must give the same rows, which fails if results are added to the old ones.
  for (int search = 0; search < 2; ++search) {
    SCOPED_TRACE(search);
    nav.buttonsOnDuringCall.clear();
    QTest::mouseClick(dlg->Button3, Qt::LeftButton);
    EXPECT_EQ(nav.calls.last(), QStringLiteral("others a.qvs N1"));
    EXPECT_EQ(rows(dlg->granotherElems), elements);
    EXPECT_EQ(rows(dlg->granotherDrivers), (QList<QStringList>{{"C1", "b.qvs"}}));
    EXPECT_EQ(nav.buttonsOnDuringCall, (QList<bool>{false}));
    EXPECT_TRUE(dlg->BitBtn2->isEnabled());
  }
}

TEST_F(CheckConnectivityDialogTest, ClickingAMemberShowsItInItsScheme)
{
  fill();
  // Nothing listed yet: clicks show nothing.
  clickRow(dlg->grthisElems, 0, false);
  clickRow(dlg->granotherElems, 0, true);
  EXPECT_TRUE(nav.calls.isEmpty());

  chooseChain(1);
  nav.others = {{{"B1=AND"}, {"C1=var"}, QStringLiteral("b.qvs")}};
  QTest::mouseClick(dlg->Button3, Qt::LeftButton);
  nav.calls.clear();
  // Own members react to a single click and neighbours to a double one. Four log entries in all
  // show that the single click before a double one does nothing. The name is passed without its
  // type: OR2, not OR2=OR.
  clickRow(dlg->grthisElems, 1, false);
  clickRow(dlg->grthisDrivers, 0, false);
  clickRow(dlg->granotherElems, 0, true);
  clickRow(dlg->granotherDrivers, 0, true);
  EXPECT_EQ(nav.calls, (QStringList{"show a.qvs OR2 element", "show a.qvs X1 pin", "show b.qvs B1 element",
                                    "show b.qvs C1 pin"}));
}

TEST_F(CheckConnectivityDialogTest, TheChainListKeepsItsWidthBetweenRuns)
{
  int chosen = 0;
  // Two separate dialogs, one after the other, share nothing but the settings file.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    TCheckConnectivityDialog dialog;
    dialog.resize(900, 400);
    dialog.show();
    if (run == 0) {
      // The splitter has real sizes once the dialog is shown, so they are read after show().
      const int first = dialog.Splitter1->sizes().value(0);
      dialog.Splitter1->setSizes({first / 2, 400, 400});
      // Read back because the splitter fits requested sizes to its space; the second run is
      // compared with what was really set.
      chosen = dialog.Splitter1->sizes().value(0);
      EXPECT_LT(chosen, first);
    } else {
      EXPECT_EQ(dialog.Splitter1->sizes().value(0), chosen);
    }
    dialog.hide();
  }
}
