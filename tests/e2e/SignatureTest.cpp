// "Проверить схему" as a user runs it: the box "Работа со схемой" ticked,
// a scheme of the sample opened from the project manager, the command
// chosen from the editor's context menu; then the signature window's lists,
// its search buttons, and the truth table of a CASE element drawn in the
// CASE-forming window.
#include "support/ProgramFixture.h"

#include "app/Main.h"
#include "debugger/QVAC.h"
#include "debugger/SignalAnalyser.h"
#include "debugger/SignalTables.h"
#include "debugger/fmRun.h"
#include "dialogs/Form10.h"
#include "model/CaseElements.h"
#include "model/OptionsList.h"
#include "platform/ScriptedUi.h"
#include "scheme/ChildWin.h"
#include "scheme/FmCase.h"
#include "scheme/Scheme.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

QStringList items(const QListWidget* list)
{
  QStringList out;
  for (int i = 0; i < list->count(); ++i)
    out << list->item(i)->text();
  return out;
}

class Signature : public testsupport::ProgramFixture
{
protected:
  // Ticks "Работа со схемой", opens the scheme and chooses "Проверить схему".
  void checkScheme(const QString& scheme)
  {
    QCheckBox* box = frame().DebuCheck;
    click(box, box->rect().center());
    ASSERT_TRUE(box->isChecked());
    TMDIChild* child = openSchemeFromManager(scheme);
    ASSERT_NE(child, nullptr);
    QMenu* menu = rightClick(paintBox(child), QPoint(5, 5));
    ASSERT_EQ(menu, child->PopupMenu1);
    clickMenuItem(menu, child->CheckSchemeAction);
  }

  // Opens the CASE-forming window of CASE16 from its property dialog.
  TfmCase* openCaseWindow(TMDIChild* child)
  {
    Entitys::TElement* element = child->Scheme->FindElementByName(QStringLiteral("CASE16"));
    EXPECT_NE(dynamic_cast<Entitys::TCaseElement*>(element), nullptr);
    if (!element)
      return nullptr;
    ui.dialogs.push_back([&](QDialog& dialog) {
      if (auto* form = qobject_cast<TForm10*>(&dialog))
        QTest::mouseClick(form->Button5, Qt::LeftButton);
    });
    doubleClick(paintBox(child), QPoint(element->GetX() + element->GetWidth() / 2, element->GetY() + 8));
    return qobject_cast<TfmCase*>(activeChild());
  }

  // The sub-windows of the frame that hold no window.
  QList<QMdiSubWindow*> emptyWindows()
  {
    QList<QMdiSubWindow*> empty;
    for (QMdiSubWindow* sub : frame().MdiArea->subWindowList())
      if (!sub->widget())
        empty << sub;
    return empty;
  }
};

}  // namespace

TEST_F(Signature, CheckingTheInputSchemeListsItsSignals)
{
  ASSERT_NO_FATAL_FAILURE(checkScheme(QStringLiteral("Ввод.qvs")));
  ASSERT_NE(fmRun, nullptr);
  EXPECT_TRUE(fmRun->isVisible()) << ui.texts().join(u'\n').toStdString();
  EXPECT_EQ(fmRun->windowTitle(), QStringLiteral(" Обработка сигналов закончена."));
  // The inputs in the order the elements read them; the connector to the
  // next scheme and the four lamps follow their inputs, none is constant.
  EXPECT_EQ(items(fmRun->ListBox1), (QStringList{"X0", "X1", "X2", "X3", "X5", "X4"}));
  EXPECT_EQ(items(fmRun->ListBox2), (QStringList{"C_START", "Y0", "Y1", "Y2", "Y3"}));
  EXPECT_EQ(items(fmRun->ListBox3), QStringList{});
  EXPECT_EQ(fmRun->Label1->text(), QStringLiteral("Входные сигналы"));
  EXPECT_EQ(fmRun->Label2->text(), QStringLiteral("Выходные сигналы"));

  // The search of a selected input runs the frame's signal search.
  QListWidget* inputs = fmRun->ListBox1;
  click(inputs->viewport(), inputs->visualItemRect(inputs->item(1)).center());
  ui.dialogs.push_back([](QDialog& d) { d.accept(); });
  click(fmRun->BitBtn1, fmRun->BitBtn1->rect().center());
  EXPECT_EQ(frame().FindSignalName->text(), QStringLiteral("Сигнал  X1  найден в:"));
  QStringList schemes;
  for (int i = 0; i < frame().FindSignalListView->topLevelItemCount(); ++i)
    schemes << frame().FindSignalListView->topLevelItem(i)->text(0);
  EXPECT_TRUE(schemes.contains(QStringLiteral("Ввод.qvs"))) << schemes.join(u',').toStdString();

  click(fmRun->btClose, fmRun->btClose->rect().center());
  EXPECT_FALSE(fmRun->isVisible());
}

TEST_F(Signature, TheCaseFormingWindowTakesTheTruthTableOfItsDrawing)
{
  // The drawing of CASE16 is the logic scheme of the sample, whose
  // connectors from the input scheme are the inputs of the drawn logic.
  ASSERT_TRUE(QFile::copy(projectFile(QStringLiteral("Логика.qvs")), projectFile(QStringLiteral("CASE16.qvc"))));
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Выход.qvs"));
  ASSERT_NE(child, nullptr);
  Entitys::TElement* element = child->Scheme->FindElementByName(QStringLiteral("CASE16"));
  auto* caseElement = dynamic_cast<Entitys::TCaseElement*>(element);
  ASSERT_NE(caseElement, nullptr);
  // Its property dialog opens the CASE-forming window with the drawing.
  bool opened = false;
  ui.dialogs.push_back([&](QDialog& dialog) {
    auto* form = qobject_cast<TForm10*>(&dialog);
    opened = form != nullptr;
    if (form)
      QTest::mouseClick(form->Button5, Qt::LeftButton);
  });
  doubleClick(paintBox(child), QPoint(element->GetX() + element->GetWidth() / 2, element->GetY() + 8));
  ASSERT_TRUE(opened) << ui.texts().join(u'\n').toStdString();
  auto* window = qobject_cast<TfmCase*>(activeChild());
  ASSERT_NE(window, nullptr) << ui.texts().join(u'\n').toStdString();
  EXPECT_GT(window->Scheme->ElementCount(), 0);
  ui.messages.clear();

  const int analysed = TfmCase::AnalysedRows(window->CountInputs());
  click(window->ToolbarButton972, window->ToolbarButton972->rect().center());  // "Применить"
  // The window has gone from the frame; the scheme of the element is the
  // active one again.
  EXPECT_TRUE(emptyWindows().isEmpty());
  EXPECT_EQ(activeChild(), child);

  // The table the debugger builds from the drawing's own data file.
  const QStringList data = QDir(projectDir()).entryList({QStringLiteral("DebuCASE16*")}, QDir::Files);
  ASSERT_EQ(data.size(), 1) << ui.texts().join(u'\n').toStdString();
  QVAC qvac;
  SignalTables tables;
  qvac.SetSignalTables(&tables);
  qvac.DataFileName = projectFile(data.first());
  ASSERT_EQ(qvac.Load(), QVAC::lrLoaded);
  std::vector<quint32> truth;
  ASSERT_EQ(SignalAnalyser(qvac).BuildTruthTable(truth), SignalAnalyser::Outcome::Done);

  // The element takes the analysed rows of that table without those of the
  // default output, as the window forms it.
  std::vector<qint32> values(truth.begin(), truth.end());
  std::vector<qint32> rows(values.size());
  for (size_t r = 0; r < rows.size(); ++r)
    rows[r] = qint32(r);
  qint32 def = -1;
  const int kept = TfmCase::FormDefault(values, rows, analysed, def);
  // One input connector: rows 0 and 1; row 1 sets the first input and the
  // gates follow it.
  ASSERT_EQ(analysed, 2);
  ASSERT_EQ(kept, 1);
  EXPECT_NE(values[0], 0);
  Entitys::TOptionsList& options = caseElement->Options();
  ASSERT_EQ(options.GetCount(), kept) << ui.texts().join(u'\n').toStdString();
  EXPECT_EQ(options.DefaultOutput, def);
  options.First();
  for (int i = 0; i < kept; ++i) {
    ASSERT_EQ(options.GetValue(), rows[size_t(i)]) << i;
    ASSERT_EQ(options.GetOutput(), values[size_t(i)]) << i;
    options.Next();
  }
}

TEST_F(Signature, LeavingTheCaseFormingWindowTakesItOutOfTheFrame)
{
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Выход.qvs"));
  ASSERT_NE(child, nullptr);
  const int before = int(frame().MdiArea->subWindowList().size());
  TfmCase* window = openCaseWindow(child);
  ASSERT_NE(window, nullptr) << ui.texts().join(u'\n').toStdString();
  ASSERT_EQ(frame().MdiArea->subWindowList().size(), before + 1);
  click(window->ToolbarButton973, window->ToolbarButton973->rect().center());  // "Выход"
  EXPECT_TRUE(emptyWindows().isEmpty());
  EXPECT_EQ(frame().MdiArea->subWindowList().size(), before);
  EXPECT_EQ(activeChild(), child);
}

// The window's picture for the documentation, written when run by hand:
//   VELKATOR_SCREENSHOTS=<folder> xvfb-run -a -s "-screen 0 1400x900x24" tests_e2e
//     --gtest_also_run_disabled_tests --gtest_filter='Signature.*Screenshot*'
TEST_F(Signature, DISABLED_Screenshot)
{
  const QString folder = qEnvironmentVariable("VELKATOR_SCREENSHOTS");
  ASSERT_FALSE(folder.isEmpty());
  ASSERT_NO_FATAL_FAILURE(checkScheme(QStringLiteral("Ввод.qvs")));
  ASSERT_NE(fmRun, nullptr);
  fmRun->ListBox1->setCurrentRow(1);
  settle(200);
  const QString path = QDir(folder).filePath(QStringLiteral("signature-window.png"));
  EXPECT_TRUE(fmRun->grab().save(path)) << path.toStdString();
}
