// The CASE-forming window reached from the case-table dialog's "Нарисовать
// логику" through the frame, and its "Применить" through the frame's CASE
// export, the real translation and the debugger's truth table.
#include "support/RealDialogs.h"
#include "TranslationFixture.h"

#include "app/AppSeams.h"
#include "app/Main.h"
#include "app/MainTranslate.h"
#include "app/Project.h"
#include "debugger/fmDebug.h"
#include "dialogs/CaseTableModel.h"
#include "dialogs/Form10.h"
#include "model/CaseElements.h"
#include "model/LogicElements.h"
#include "model/OptionsList.h"
#include "platform/Registry.h"
#include "scheme/FmCase.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace translatortest;
using namespace Entitys;

namespace {

// Runs the tests in a real main frame with its dialogs and services, while the project, drawing
// and registry files all lie in the test's own folder.
class CaseWindow : public ::testing::Test, public TranslationFixture
{
protected:
  CaseWindow()
  {
    // The registry file is redirected before the frame exists, so any setting read during
    // construction comes from the test's folder. The globals MainForm, Form10 and fmDebug are
    // filled before the services are installed.
    Registry::setFileForTesting(file(QStringLiteral("registry.ini")));
    frameHooks() = FrameHooks();
    form = std::make_unique<TMainForm>();
    MainForm = form.get();
    Form10 = new TForm10(form.get());
    fmDebug = new TfmDebug(form.get());
    InstallServices(*form);
  }
  ~CaseWindow() override
  {
    // Services go first, while the frame they were installed on is still alive. The scheme windows
    // then lose their modified flag, so that none is torn down with unsaved changes pending.
    UninstallServices();
    for (QMdiSubWindow* sub : form->MdiArea->subWindowList())
      if (auto* child = qobject_cast<TMDIChild*>(sub->widget()))
        child->Scheme->SetModified(false);
    // The frame holds the project by a raw pointer. It is deleted and nulled before the frame is
    // destroyed, so the frame's teardown never meets a dangling project.
    delete form->Project;
    form->Project = nullptr;
    form.reset();
    Registry::setFileForTesting(QString());
  }

  // A project whose scheme holds the 16-input CASE element, open in a
  // window, and the drawing of its logic: Q0 = I0 and I1, Q1 = I0 or I1.
  TCase16Element* openProject(const QString& elementName = QStringLiteral("CASE16"))
  {
    SchemeBuilder s = scheme(QStringLiteral("main.sch"));
    auto* c = s.add<TCase16Element>(elementName, 1, 2);
    // A single recognisable row, 42 -> 1, lets the tests tell an untouched table from one that the
    // export has rewritten.
    c->Options().SetCount(1);
    c->Options().First();
    c->Options().SetValue(42);
    c->Options().SetOutput(1);
    s.wire(c->GetOutput(0), QStringLiteral("Y1"));
    s.save();
    {
      // The drawing is named after the element, which is how the CASE window is expected to find
      // it: CASE16 leads to CASE16.qvc beside the project.
      SchemeBuilder d(file(elementName + QStringLiteral(".qvc")));
      auto* a = d.add<TAndElement>(QStringLiteral("A1"), 1);
      a->SetInCount(2);
      d.connector(a->GetInput(0), QStringLiteral("I0"));
      d.connector(a->GetInput(1), QStringLiteral("I1"));
      d.connector(a->GetOutput(0), QStringLiteral("Q0"));
      auto* o = d.add<TOrElement>(QStringLiteral("O1"), 2);
      o->SetInCount(2);
      d.connector(o->GetInput(0), QStringLiteral("I0"));
      d.connector(o->GetInput(1), QStringLiteral("I1"));
      d.connector(o->GetOutput(0), QStringLiteral("Q1"));
      // A name like ../CASE would put the file outside the test's folder, so that drawing is built
      // but not written.
      if (!elementName.contains(u'/'))
        d.save();
    }
    auto* p = new TProject();
    p->SetFileName(file(QStringLiteral("main.qvp")));
    p->ErrorFile = file(QStringLiteral("err.log"));
    p->AddFile(file(QStringLiteral("main.sch")), true);
    p->CreateArchieve = 0;
    p->SetBitTable(file(QStringLiteral("bittblsv.btb")));
    // From here the fixture's destructor is responsible for deleting the project, unless a test
    // does so itself and nulls the pointer.
    form->Project = p;
    TMDIChild* child = form->CreateMDIChild(file(QStringLiteral("main.sch")));
    EXPECT_NE(child, nullptr);
    owner = child;
    // The element is looked up in the scheme that the window loaded, not taken from the builder,
    // so edits reach the open document. The result is null when the window or the element is
    // missing; callers assert on it before use.
    return child ? dynamic_cast<TCase16Element*>(child->Scheme->FindElementByName(elementName)) : nullptr;
  }

  // Opens the element's dialog, turns to its table page and clicks
  // "Нарисовать логику" there; a dialog that the click leaves open the user
  // closes with Esc. Returns how the dialog closed.
  int drawLogic(TCase16Element* element)
  {
    // Stays -1 if no dialog appears, which equals neither Accepted nor Rejected, so a dialog that
    // never opened fails the caller's check.
    int shown = -1;
    // Queued before Edit(), because the dialog runs inside that call. The handler captures locals
    // by reference and is therefore valid only until this method returns.
    ui.dialogs.push_back([&](QDialog& d) {
      auto* dialog = dynamic_cast<TForm10*>(&d);
      EXPECT_NE(dialog, nullptr);
      if (!dialog)
        return d.reject();
      QTabBar* tabs = dialog->PageControl1->tabBar();
      // The tab is clicked at its centre as a user would do it; the button can be visible only
      // once its page is the current one.
      testsupport::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier,
                              tabs->tabRect(dialog->PageControl1->indexOf(dialog->TabSheet3)).center());
      EXPECT_EQ(dialog->PageControl1->currentWidget(), dialog->TabSheet3);
      EXPECT_TRUE(dialog->Button5->isVisible());
      EXPECT_TRUE(dialog->Button5->isEnabled());
      EXPECT_EQ(dialog->Button5->text(), QStringLiteral("Нарисовать логику"));
      testsupport::mouseClick(dialog->Button5);
      if (dialog->isVisible())
        testsupport::keyClick(Qt::Key_Escape);
      shown = dialog->result();
    });
    element->Edit();
    return shown;
  }

  QList<TfmCase*> caseWindows() const
  {
    // Selects by widget type, so the scheme window that owns the element is not counted.
    QList<TfmCase*> windows;
    for (QMdiSubWindow* sub : form->MdiArea->subWindowList())
      if (auto* w = qobject_cast<TfmCase*>(sub->widget()))
        windows << w;
    return windows;
  }

  static std::vector<std::pair<qint32, qint32>> rows(TOptionsList& list)
  {
    // Walks the list with its own cursor, so a call moves the list's current row. The default
    // output is not among the rows and has to be checked separately.
    std::vector<std::pair<qint32, qint32>> r;
    list.First();
    for (int i = 0; i < list.GetCount(); ++i, list.Next())
      r.emplace_back(list.GetValue(), list.GetOutput());
    return r;
  }

  std::unique_ptr<TMainForm> form;
  QPointer<TMDIChild> owner;
};

}  // namespace

// Follows the whole round trip: the dialog opens the drawing, the drawing is applied, and the
// computed table lands in the element.
TEST_F(CaseWindow, DrawingTheLogicFormsTheElementsTable)
{
  TCase16Element* element = openProject();
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(drawLogic(element), QDialog::Accepted);

  // One CASE-forming window on the drawing, in front; the element's table
  // gains no placeholder rows.
  ASSERT_EQ(caseWindows().size(), 1);
  TfmCase* window = caseWindows().front();
  EXPECT_EQ(form->ActiveChild(), window);
  EXPECT_EQ(window->Scheme->GetFileName(), file(QStringLiteral("CASE16.qvc")));
  EXPECT_EQ(window->Scheme->ElementCount(), 2);
  EXPECT_EQ(window->GetElement(), element);
  EXPECT_EQ(window->CountInputs(), 2);
  for (const CaseRow& row : Form10->Table().rows())
    EXPECT_NE(row.value, 1234);
  // Opening the drawing alone must not change the table; only applying it does.
  EXPECT_EQ(rows(element->Options()), (std::vector<std::pair<qint32, qint32>>{{42, 1}}));

  // "Применить": the drawing is translated for debugging and run through
  // its four input combinations: 0 -> 0, 1 -> 2, 2 -> 2, 3 -> 3.
  owner->Scheme->SetModified(false);
  ui.messages.clear();
  // A guarded pointer, since the window is expected to delete itself after a successful export and
  // a raw pointer could not show that.
  QPointer<TfmCase> alive(window);
  QTest::mouseClick(window->ToolbarButton972, Qt::LeftButton);
  // Deferred deletions wait for an event loop that the test does not run, so they are delivered by
  // hand; otherwise the closed window would still be alive below.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(ui.lastText().contains(QStringLiteral("прошла успешно"))) << ui.texts().join(u'\n').toStdString();
  EXPECT_TRUE(QFile::exists(file(QStringLiteral("DebuCASE16qvca.dat"))));
  // I0 is the low bit of the input, so input 1 gives and = 0, or = 1, output 2. Output 2 occurs
  // for inputs 1 and 2 and becomes the default, which leaves rows for 0 and 3 only. The old row 42
  // is gone.
  EXPECT_EQ(rows(element->Options()), (std::vector<std::pair<qint32, qint32>>{{0, 0}, {3, 3}}));
  EXPECT_EQ(element->Options().DefaultOutput, 2);
  // The flag was cleared before the click, so it can only have been set by the export changing the
  // element's table.
  EXPECT_TRUE(owner->Scheme->IsModified());
  EXPECT_TRUE(alive.isNull());
  EXPECT_TRUE(caseWindows().isEmpty());
  EXPECT_TRUE(form->isEnabled());
  EXPECT_TRUE(form->ShowErrorAction->isEnabled());
}

TEST_F(CaseWindow, ASecondClickBringsTheOpenDrawingToTheFront)
{
  TCase16Element* element = openProject();
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(drawLogic(element), QDialog::Accepted);
  // Puts the scheme window, the first one created, in front again. Without this the drawing would
  // still be active from the first click and the last check would prove nothing.
  form->MdiArea->setActiveSubWindow(form->MdiArea->subWindowList().front());
  EXPECT_EQ(drawLogic(element), QDialog::Accepted);
  ASSERT_EQ(caseWindows().size(), 1);
  EXPECT_EQ(form->ActiveChild(), caseWindows().front());
}

// The refused click leaves the dialog open, so drawLogic() closes it with Esc and reports
// Rejected.
TEST_F(CaseWindow, ANameThatCannotBeAFileNameOpensNothing)
{
  TCase16Element* element = openProject(QStringLiteral("../CASE"));
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(drawLogic(element), QDialog::Rejected);
  EXPECT_TRUE(caseWindows().isEmpty());
  EXPECT_TRUE(ui.texts().contains(QStringLiteral("Неправильно нарисована логика")));
  EXPECT_EQ(rows(element->Options()), (std::vector<std::pair<qint32, qint32>>{{42, 1}}));
}

TEST_F(CaseWindow, TheRangeTableOffersNoDrawing)
{
  SchemeBuilder s = scheme(QStringLiteral("main.sch"));
  auto* range = s.add<TCaseDiapElement>(QStringLiteral("DIAP1"), 1, 6);
  auto* masked = s.add<TCaseMaskElement>(QStringLiteral("MASK1"), 2, 2);
  Form10->LoadFromElement(range, true);
  // The dialog itself is never shown here, so isVisible() would be false for both elements;
  // isVisibleTo() asks whether the button would appear with its page.
  EXPECT_FALSE(Form10->Button5->isVisibleTo(Form10->TabSheet3));
  // Calls the handler directly, past the hidden button: for a range table it must stay silent.
  Form10->Button5Click();
  EXPECT_TRUE(ui.messages.empty());
  // The same dialog object is loaded again, which shows that hiding the button for one element
  // does not stick for the next.
  Form10->LoadFromElement(masked, true);
  EXPECT_TRUE(Form10->Button5->isVisibleTo(Form10->TabSheet3));
}

TEST_F(CaseWindow, ExportWithoutAProjectSaysSoAndKeepsTheTable)
{
  TCase16Element* element = openProject();
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(drawLogic(element), QDialog::Accepted);
  ASSERT_EQ(caseWindows().size(), 1);
  TfmCase* window = caseWindows().front();
  // The project disappears while the CASE window is open. The element belongs to the scheme
  // window, not to the project, so it can still be read afterwards.
  delete form->Project;
  form->Project = nullptr;
  ui.messages.clear();
  QTest::mouseClick(window->ToolbarButton972, Qt::LeftButton);
  EXPECT_EQ(ui.lastText(), QStringLiteral("Нет открытого проекта!\nТрансляция только проекта!"));
  EXPECT_EQ(rows(element->Options()), (std::vector<std::pair<qint32, qint32>>{{42, 1}}));
  // A failed export keeps the window, so the drawing is not lost to the user.
  EXPECT_EQ(caseWindows().size(), 1);
  EXPECT_TRUE(form->isEnabled());
}
