/*
 * Exercises the progress windows and the viewer for a compiled project's list files. The progress
 * tests set a maximum, show, advance and hide a form, then go round again, because one form object
 * serves several runs. The viewer tests write list files into the fixture's folder, point a
 * TProject at that folder and open the dialog on it. Execute is modal, so clicks are queued in
 * ui.dialogs before the call, and reported messages are read back from ui.
 */
#include "ProjectTestSupport.h"

#include "app/ProgressCheck.h"
#include "app/ProgressForm.h"
#include "app/ProgressPaint.h"
#include "app/ProjectProgressForm.h"
#include "app/ShowExportDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

using apptest::ProjectFixture;
using testsupport::writeFile;

TEST(ProgressForms, StartWithAMaximumOf100AndKeepWhatTheyAreGiven)
{
  TProgressForm progress;
  TProgressCheck check;
  for (GaugeForm* form : std::initializer_list<GaugeForm*>{&progress, &check}) {
    SCOPED_TRACE(form->objectName().toStdString());
    // The default has to be read before the loop sets a maximum of 7, which replaces it.
    EXPECT_EQ(form->GetMax(), 100);
    EXPECT_EQ(form->CGauge1->maximum(), 100);
    // Shown, advanced and hidden twice, as the long runs use them.
    for (int run = 0; run < 2; ++run) {
      form->SetMax(7);
      form->SetProgress(0);
      form->ShowProgress();
      EXPECT_TRUE(form->isVisible());
      // Steps the way a running job does, reading the position and adding one, so seven steps from
      // 0 end exactly on the maximum.
      for (int i = 1; i <= 7; ++i)
        form->SetProgress(form->GetProgress() + 1);
      EXPECT_EQ(form->GetProgress(), 7);
      EXPECT_EQ(form->CGauge1->value(), 7);
      form->hide();
    }
  }
  EXPECT_EQ(progress.windowTitle(), QStringLiteral("Трансляция"));
  EXPECT_EQ(check.windowTitle(), QStringLiteral("Проверка схем перед трансляцией"));
  // isVisibleTo asks whether the label would appear once the form is shown; isVisible would be
  // false here anyway, as the form is still hidden.
  EXPECT_FALSE(progress.Label1->isVisibleTo(&progress));
  EXPECT_FALSE(progress.btHalt->isEnabled());
}

TEST(ProgressForms, TheStopButtonHidesItselfWhenClicked)
{
  TProgressCheck check;
  check.ShowProgress();
  check.btHalt->show();
  ASSERT_TRUE(check.btHalt->isVisible());
  QTest::mouseClick(check.btHalt, Qt::LeftButton);
  EXPECT_FALSE(check.btHalt->isVisible());  // the caller takes that as "stop"
  check.hide();
}

TEST(ProgressForms, TheProjectSaveFormIsDrivenThroughItsGaugeAndLabel)
{
  TProjectProgressForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Сохранение проекта"));
  EXPECT_EQ(form.Label1->text(), QStringLiteral("Сохранение проекта"));
  // At least the box it had when fixed; it spans the form and takes the
  // lines its text needs there.
  EXPECT_EQ(form.Label1->minimumSize(), QSize(362, 16));
  EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
  for (int run = 0; run < 2; ++run) {
    form.CGauge1->setMaximum(3);
    form.CGauge1->setValue(0);
    form.ShowProgress();
    form.CGauge1->setValue(3);
    form.PaintNow();
    EXPECT_TRUE(form.isVisible());
    form.hide();
  }
}

// The forms live as long as the program and serve one run after another:
// each showing starts with the form's own labels, whatever the run before
// left in them.
TEST(ProgressForms, EachShowingStartsWithTheFormsOwnLabels)
{
  TProgressForm progress;
  TProgressCheck check;
  TProjectProgressForm save;
  struct Case {
    QWidget* form;
    QList<QLabel*> labels;
  };
  const Case cases[] = {{&progress, {progress.Label1}}, {&check, {check.Label1, check.JvLabel1}}, {&save, {save.Label1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form->objectName().toStdString());
    // Read before the first showing, while the texts are still the form's own. The loop then
    // overwrites them after each showing, so the second run proves that showNow puts them back.
    QStringList own;
    for (const QLabel* label : c.labels)
      own << label->text();
    for (int run = 0; run < 2; ++run) {
      SCOPED_TRACE(run);
      ProgressPaint::showNow(c.form);
      QStringList shown;
      for (QLabel* label : c.labels) {
        shown << label->text();
        label->setText(QStringLiteral("шаг прошлого прогона %1").arg(run));
      }
      EXPECT_EQ(shown.join(u'|').toStdString(), own.join(u'|').toStdString());
      c.form->hide();
    }
  }
}

class OutputViewer : public ProjectFixture {};

TEST_F(OutputViewer, NeverTranslatedProjectReportsTheMissingElementList)
{
  TShowExportDlg dlg;
  TProject project;
  // No list file is written to the folder, so the viewer has nothing to load and keeps its
  // placeholder text.
  project.SetFileName(file(QStringLiteral("p.qvp")));
  dlg.Execute(project);
  EXPECT_EQ(ui.lastText(), QStringLiteral("Файл Element.txt не найден.\nПопробуйте сперва скомпилировать проект."));
  EXPECT_EQ(dlg.RichEdit1->toPlainText(), QStringLiteral("Отображает после компиляции проекта."));
  ASSERT_EQ(dlg.ComboBox1->count(), 4);
  EXPECT_EQ(dlg.ComboBox1->itemText(0), QStringLiteral("DriverType.txt"));
  EXPECT_EQ(dlg.ComboBox1->currentText(), QStringLiteral("Element.txt"));
}

TEST_F(OutputViewer, ShowsTheListsAndWalksThroughEveryOccurrence)
{
  ASSERT_TRUE(writeFile(file(QStringLiteral("Element.txt")),
                        Cp1251::encode(QStringLiteral("И1 and\r\n%abc in\r\n%ABC out\r\nИ2 and\r\n%abc in\r\n"))));
  ASSERT_TRUE(writeFile(file(QStringLiteral("Signal.txt")), "abc X0 1\r\n"));
  TShowExportDlg dlg;
  TProject project;
  project.SetFileName(file(QStringLiteral("p.qvp")));

  // Opened twice: each opening starts at the element list.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    ui.messages.clear();
    // Queued before Execute, which blocks until the dialog is closed. The captured references stay
    // valid because the callback runs inside that call.
    ui.dialogs.push_back([&](QDialog& d) {
      d.show();
      auto* view = d.findChild<QPlainTextEdit*>(QStringLiteral("RichEdit1"));
      EXPECT_EQ(d.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->currentText(), QStringLiteral("Element.txt"));
      EXPECT_TRUE(view->toPlainText().startsWith(QStringLiteral("И1 and\n%abc in")));
      auto* find = d.findChild<QLineEdit*>(QStringLiteral("EditFind"));
      find->setText(QStringLiteral("abc"));
      auto* button = d.findChild<QPushButton*>(QStringLiteral("Button1"));
      QList<int> found;
      // Clicks until the viewer reports the end of the search; the bound of 4 stops a search that
      // would wrap round forever. The click that brings the message records no position.
      for (int i = 0; i < 4 && ui.messages.empty(); ++i) {
        QTest::mouseClick(button, Qt::LeftButton);
        if (ui.messages.empty())
          found << view->textCursor().selectionStart();
      }
      // Two lower-case occurrences; ABC is not abc.
      EXPECT_EQ(found, (QList<int>{8, 32}));
      EXPECT_EQ(view->textCursor().selectedText(), QStringLiteral("abc"));
      EXPECT_EQ(ui.lastText(), QStringLiteral("Поиск окончен."));

      // Another list file.
      auto* box = d.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
      box->setFocus();
      // Home selects entry 0, DriverType.txt, whatever was chosen before; two steps down reach
      // entry 2.
      QTest::keyClick(box, Qt::Key_Home);
      QTest::keyClick(box, Qt::Key_Down);
      QTest::keyClick(box, Qt::Key_Down);
      EXPECT_EQ(box->currentText(), QStringLiteral("Signal.txt"));
      EXPECT_EQ(view->toPlainText(), QStringLiteral("abc X0 1\n"));
      QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.Execute(project), QDialog::Accepted);
  }
}

TEST_F(OutputViewer, TheContextMenuPutsTheSelectionIntoTheSearch)
{
  ASSERT_TRUE(writeFile(file(QStringLiteral("Element.txt")), "first second\r\n"));
  TShowExportDlg dlg;
  TProject project;
  project.SetFileName(file(QStringLiteral("p.qvp")));
  dlg.FormActivate(project.GetProjectDir());
  QTextCursor cursor = dlg.RichEdit1->textCursor();
  // In "first second" the second word covers positions 6 to 11. KeepAnchor leaves the anchor at 6
  // while the cursor moves to 12, which selects it.
  cursor.setPosition(6);
  cursor.setPosition(12, QTextCursor::KeepAnchor);
  // textCursor() hands out a copy, so the selection takes effect only when it is set back.
  dlg.RichEdit1->setTextCursor(cursor);
  dlg.CopyToFind->trigger();
  EXPECT_EQ(dlg.EditFind->text(), QStringLiteral("second"));
  EXPECT_EQ(dlg.PopupMenuExport->actions().size(), 2);
  EXPECT_EQ(dlg.CopyMenu->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
}
