/*
 * Checks how the outputs of a CASE table are reduced to a default plus exceptions, and how the
 * window that writes such a table behaves. The reduction runs on plain vectors, while the window
 * is driven by clicks on its tool buttons against a scheme and CASE element built by the fixture.
 * Messages land in ScriptedUi, so a refused action is recognised by its text and by data that kept
 * its old values.
 */
#include "scheme/FmCase.h"

#include "model/CaseElements.h"
#include "model/OptionsList.h"
#include "platform/ScriptedUi.h"
#include "scheme/Scheme.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using Entitys::TCaseElement;

TEST(FmCaseDefault, MostFrequentValueWinsAndItsRowsGo)
{
  // Row i of the input holds values[i]; keptValues and keptRows are what must remain at the front
  // of the two vectors.
  struct Case {
    std::vector<qint32> values;
    qint32 def;
    std::vector<qint32> keptValues;
    std::vector<qint32> keptRows;
  };
  const std::vector<Case> cases = {
      {{5, 7, 5, 9}, 5, {7, 9}, {1, 3}},
      // Both occur twice; the last 2 comes before the last 1.
      {{1, 2, 2, 1}, 2, {1, 1}, {0, 3}},
      // Nothing repeats: the default is 0 and only rows of value 0 go.
      {{3, 4, 5, 6}, 0, {3, 4, 5, 6}, {0, 1, 2, 3}},
      {{3, 0, 5, 6}, 0, {3, 5, 6}, {0, 2, 3}},
      {{0}, 0, {}, {}},
      {{4}, 0, {4}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.values));
    std::vector<qint32> values = c.values;
    std::vector<qint32> rows(values.size());
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = qint32(i);
    qint32 def = -1;
    // FormDefault works in place: surviving pairs move to the front, their number is returned and
    // the default goes to def. For 5, 7, 5, 9 both 5s go, so it returns 2 and the fronts read 7, 9
    // and 1, 3. What lies behind the front is not checked.
    const int kept = TfmCase::FormDefault(values, rows, int(values.size()), def);
    EXPECT_EQ(def, c.def);
    // Must stop here on a mismatch, because the ranges below run up to kept and a wrong count
    // could pass the end.
    ASSERT_EQ(kept, int(c.keptValues.size()));
    EXPECT_EQ(std::vector<qint32>(values.begin(), values.begin() + kept), c.keptValues);
    EXPECT_EQ(std::vector<qint32>(rows.begin(), rows.begin() + kept), c.keptRows);
  }
}

TEST(FmCaseDefault, OneRowPerInputCombination)
{
  EXPECT_EQ(TfmCase::AnalysedRows(0), 1);
  EXPECT_EQ(TfmCase::AnalysedRows(1), 2);
  EXPECT_EQ(TfmCase::AnalysedRows(3), 8);
  EXPECT_EQ(TfmCase::AnalysedRows(16), 65536);
  // The count doubles with each input until 16 inputs give 65536; 20 inputs give the same number,
  // not 1048576.
  EXPECT_EQ(TfmCase::AnalysedRows(20), 65536);
}

class FmCaseWindow : public ::testing::Test
{
protected:
  void SetUp() override
  {
    owner = new TMDIChild;
    element = owner->Scheme->Insert<TCaseElement>(2);
    element->Options().SetCount(1);
    element->Options().First();
    element->Options().SetValue(42);
    element->Options().SetOutput(3);
    element->Options().DefaultOutput = 7;
    // Filling the table may mark the scheme modified; clearing the flag lets a test see changes
    // made by the window alone.
    owner->Scheme->SetModified(false);
  }
  void TearDown() override { delete owner; }

  ScriptedUi ui;
  TMDIChild* owner = nullptr;
  TCaseElement* element = nullptr;
};

TEST_F(FmCaseWindow, ShowsItsToolbarAndRemembersTheElement)
{
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    auto* window = new TfmCase;
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Формирование элемента CASE"));
    auto* check = window->findChild<QToolButton*>(QStringLiteral("ToolbarButton971"));
    auto* apply = window->findChild<QToolButton*>(QStringLiteral("ToolbarButton972"));
    auto* quit = window->findChild<QToolButton*>(QStringLiteral("ToolbarButton973"));
    ASSERT_TRUE(check && apply && quit);
    EXPECT_EQ(check->text(), QStringLiteral("Проверить"));
    EXPECT_EQ(apply->text(), QStringLiteral("Применить"));
    EXPECT_EQ(quit->text(), QStringLiteral("Выход"));
    EXPECT_EQ(window->GetElement(), nullptr);
    window->SetElement(element);
    EXPECT_EQ(window->GetElement(), element);
    EXPECT_EQ(window->CountInputs(), 0);
    window->show();
    QPointer<TfmCase> alive(window);
    QTest::mouseClick(quit, Qt::LeftButton);
    // Closing only posts the deletion, and no event loop runs here to deliver it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());  // closed and deleted on close
  }
}

TEST_F(FmCaseWindow, FailedExportStopsWithAMessageAndKeepsTheTable)
{
  // No frame: the scheme cannot be translated.
  TfmCase window;
  // This window lives on the stack, so closing it must not delete it.
  window.setAttribute(Qt::WA_DeleteOnClose, false);
  window.SetElement(element);
  window.show();
  QTest::mouseClick(window.ToolbarButton972, Qt::LeftButton);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.lastText().contains(QStringLiteral("не сформирована")));
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(element->Options().GetCount(), 1);
  element->Options().First();
  EXPECT_EQ(element->Options().GetValue(), 42);
  EXPECT_EQ(element->Options().DefaultOutput, 7);
  EXPECT_FALSE(owner->Scheme->IsModified());
}

TEST_F(FmCaseWindow, AnElementDeletedMeanwhileIsNotWritten)
{
  TfmCase window;
  window.setAttribute(Qt::WA_DeleteOnClose, false);
  window.SetElement(element);
  delete owner;
  // TearDown deletes owner as well; null makes that second delete a no-op.
  owner = nullptr;
  EXPECT_EQ(window.GetElement(), nullptr);
  QTest::mouseClick(window.ToolbarButton972, Qt::LeftButton);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.lastText().contains(QStringLiteral("больше не существует")));
}

TEST(FmCaseExport, WithoutAnActiveSchemeWindowWarns)
{
  ScriptedUi ui;
  std::vector<quint32> table(3, 9);
  EXPECT_FALSE(ExportCase(table));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.lastText(),
            QStringLiteral(" Нет активной схемы \n F8 - трансляция только активной схемы !\n Трансляция проекта - Ctrl+F9"));
  EXPECT_EQ(ui.messages.back().buttons, Ui::Buttons(Ui::Yes));
  EXPECT_EQ(table, std::vector<quint32>(3, 9));
}
