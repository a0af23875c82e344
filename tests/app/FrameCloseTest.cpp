/*
 * Drives the closing of the frame and its reporting of errors, with scripted answers in place of
 * the user. With a project open, closing first asks, then runs the close-project hook, and a No
 * stops it before the hook. Answers must therefore be queued before the close is triggered. Column
 * widths travel through the fixture's registry file. Exceptions end up as messages under a common
 * heading.
 */
#include "AppTestSupport.h"

#include "app/VelkatorApplication.h"
#include "platform/FormatError.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <stdexcept>

using apptest::FrameFixture;

TEST(FrameClose, WithoutAProjectClosesWithoutAQuestion)
{
  FrameFixture f;
  f.form->show();
  EXPECT_TRUE(f.form->close());
  EXPECT_TRUE(f.ui.messages.empty());
  EXPECT_EQ(f.projectsClosed, 0);
}

TEST(FrameClose, AnsweringNoKeepsTheProgramAndTheProjectOpen)
{
  FrameFixture f;
  f.form->show();
  f.openProject();
  f.ui.answers.push_back(Ui::mrNo);
  // close() returns false when the window refuses the close event, which is how a No reaches the
  // caller.
  EXPECT_FALSE(f.form->close());
  ASSERT_EQ(f.ui.messages.size(), 1u);
  EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("Закрыть программу и проект?"));
  EXPECT_EQ(f.ui.messages[0].type, Ui::MsgType::Information);
  EXPECT_EQ(f.ui.messages[0].buttons, Ui::Yes | Ui::No);
  EXPECT_NE(f.form->Project, nullptr);
  EXPECT_TRUE(f.form->isVisible());
  EXPECT_EQ(f.projectsClosed, 0);
}

TEST(FrameClose, AnsweringYesClosesTheProjectAndKeepsTheColumnWidths)
{
  FrameFixture f;
  f.form->show();
  f.openProject();
  f.form->FileListBox->setColumnWidth(0, 123);
  f.form->FileListBox->setColumnWidth(1, 45);
  f.ui.answers.push_back(Ui::mrYes);
  // Goes through the menu command instead of close(), so the command's connection is covered too.
  f.form->FileExit1->trigger();
  EXPECT_FALSE(f.form->isVisible());
  EXPECT_EQ(f.projectsClosed, 1);
  EXPECT_EQ(f.form->Project, nullptr);
  // The fallback is 0, so a width that was never stored cannot pass for 123. Columns count from 0
  // in the list but from 1 in the stored names.
  EXPECT_EQ(Registry::readInteger(QStringLiteral("MainForm"), QStringLiteral("MWCol1Width"), 0), 123);
  EXPECT_EQ(Registry::readInteger(QStringLiteral("MainForm"), QStringLiteral("MWCol2Width"), 0), 45);
}

TEST(FrameClose, StoredColumnWidthsComeBackWithTheManager)
{
  FrameFixture f;
  // Written after the frame was constructed, so the widths must be read when the manager is shown.
  // The second column has no stored value and gets 70.
  Registry::writeInteger(QStringLiteral("MainForm"), QStringLiteral("MWCol1Width"), 150);
  f.form->ShowProjectManager(true);
  EXPECT_EQ(f.form->FileListBox->columnWidth(0), 150);
  EXPECT_EQ(f.form->FileListBox->columnWidth(1), 70);
}

TEST(FrameClose, AFailureWhileClosingTheProjectIsReportedAndClosingGoesOn)
{
  FrameFixture f;
  f.form->show();
  f.openProject();
  // Set after openProject(), which installs a hook of its own and would overwrite this one. The
  // throwing hook never clears the project, and still the window has to close.
  frameHooks().closeProject = [](TMainForm&) -> bool { throw std::runtime_error("Невозможно записать файл проекта"); };
  f.ui.answers.push_back(Ui::mrYes);
  EXPECT_TRUE(f.form->close());
  EXPECT_EQ(f.ui.lastText(), QStringLiteral("Ошибка в программе!\nНевозможно записать файл проекта"));
  EXPECT_TRUE(f.ui.messages.back().plain);
}

TEST(AppException, ShowsTheMessageUnderItsHeading)
{
  FrameFixture f;
  f.form->AppException(QStringLiteral("Деление на ноль"));
  ASSERT_EQ(f.ui.messages.size(), 1u);
  EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("Ошибка в программе!\nДеление на ноль"));
  EXPECT_TRUE(f.ui.messages[0].plain);
}

TEST(AppException, AnExceptionReachingTheApplicationGoesToTheFrame)
{
  FrameFixture f;
  // The number given to FormatError does not appear in the shown text; only the message does. An
  // ordinary standard exception takes the same path.
  ReportUnhandledException(std::make_exception_ptr(FormatError(QStringLiteral("Повреждённая запись"), 12)));
  ReportUnhandledException(std::make_exception_ptr(std::runtime_error("bad_alloc")));
  EXPECT_EQ(f.ui.texts(), (QStringList{QStringLiteral("Ошибка в программе!\nПовреждённая запись"),
                                       QStringLiteral("Ошибка в программе!\nbad_alloc")}));
  // Once the frame is gone there is nowhere to show a message, so the report must end quietly and
  // not reach through a stale frame pointer. The fixture's own later reset of the empty pointer
  // does nothing.
  f.form.reset();
  f.ui.messages.clear();
  ReportUnhandledException(std::make_exception_ptr(std::runtime_error("after the frame")));
  EXPECT_TRUE(f.ui.messages.empty());
}
