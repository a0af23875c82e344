/*
 * Follows a file name from the program's arguments to the frame: the file is picked out, its kind
 * is worked out from the name, and the frame hands it to a hook or answers with a message. The
 * first two steps are plain functions checked with tables. The others run in a frame whose hooks
 * record the paths they receive. Hooks must be set after the fixture is constructed, because its
 * constructor clears them.
 */
#include "AppTestSupport.h"

#include "app/CommandLine.h"

#include <QMdiArea>
#include <QToolBar>
#include <QDockWidget>

#include <gtest/gtest.h>

// The program's own path comes first and is skipped, and arguments after the file are ignored. A
// lone quote is both first and last character of its text, yet it is no pair and stays.
TEST(CommandLine, TakesTheFirstArgumentAndStripsQuotesOnlyWhenBothArePresent)
{
  const QString program = QStringLiteral("/opt/velkator/velkator");
  struct Case {
    QStringList args;
    QString file;
  } cases[] = {
      {{program}, QString()},
      {{program, QStringLiteral("/home/u/Мой проект/a.qvp")}, QStringLiteral("/home/u/Мой проект/a.qvp")},
      {{program, QStringLiteral("\"/home/u/a.qvp\"")}, QStringLiteral("/home/u/a.qvp")},
      {{program, QStringLiteral("\"/home/u/a.qvp")}, QStringLiteral("\"/home/u/a.qvp")},
      {{program, QStringLiteral("a.qvs"), QStringLiteral("b.qvp")}, QStringLiteral("a.qvs")},
      {{program, QStringLiteral("\"")}, QStringLiteral("\"")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.args.join(u' ')));
    EXPECT_EQ(CommandLineFile(c.args), c.file);
  }
}

// Only the part after the last slash or backslash counts, so a folder called old.qvp.d decides
// nothing. The dot belongs to the match: plain qvs is no scheme, while .fsmt matches through .fsm.
// A project excludes a scheme, as a.qvp.qvs shows, but the state-machine flag is independent and
// can join either of them.
TEST(CommandLine, RoutesByTheKindsTextAnywhereInTheFilesNameWhateverItsCase)
{
  struct Case {
    const char* file;
    bool project, scheme, fsm;
  } cases[] = {
      {"/p/a.qvp", true, false, false},      {"/p/a.prj", true, false, false},
      {"/p/A.QVP", true, false, false},      {"/p/x.qvp.bak", true, false, false},
      {"/p/sample.prj.old", true, false, false}, {"/p/a.qvp.qvs", true, false, false},
      {"/p/a.qvs", false, true, false},      {"/p/a.sch", false, true, false},
      {"/p/a.qvy", false, true, false},      {"/p/a.qvt", false, true, false},
      {"/p/A.QVS", false, true, false},      {"/p/a.qvs.old", false, true, false},
      {"/p/m.fsm", false, false, true},      {"/p/M.Fsm", false, false, true},
      {"/p/a.qvs.fsm", false, true, true},   {"/p/a.qvp.fsm", true, false, true},
      {"/p/m.fsmt", false, false, true},     {"/p/M.FSMT", false, false, true},
      {"/p/notes.txt", false, false, false}, {"/p/qvs", false, false, false},
      {"/p/old.qvp.d/notes.txt", false, false, false}, {"C:\\old.qvp\\m.fsm", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const CommandLineRoute route = RouteOf(QString::fromUtf8(c.file));
    EXPECT_EQ(route.project, c.project);
    EXPECT_EQ(route.scheme, c.scheme);
    EXPECT_EQ(route.fsm, c.fsm);
  }
}

TEST(CommandLine, AProjectFileGoesToTheProjectOpener)
{
  apptest::FrameFixture f;
  QStringList opened;
  frameHooks().openProject = [&](TMainForm&, const QString& path) { opened << path; };
  // The path passes through unquoting and routing together. Capitals do not hinder the match, and
  // the hook receives the path with its case and blanks intact.
  f.form->SetArguments({QStringLiteral("velkator"), QStringLiteral("\"/home/u/Станок 1/x.QVP\"")});
  f.form->FormShow();
  EXPECT_EQ(opened, QStringList{QStringLiteral("/home/u/Станок 1/x.QVP")});
  EXPECT_TRUE(f.ui.messages.empty());
}

TEST(CommandLine, ASchemeFileIsRefusedWithoutAProject)
{
  apptest::FrameFixture f;
  for (const char* name : {"/p/a.qvs", "/p/a.sch", "/p/s.qvy"}) {
    SCOPED_TRACE(name);
    // Cleared for each name, so that the comparison below proves exactly one message per refused
    // file.
    f.ui.messages.clear();
    f.form->OpenCommandLineFile(QString::fromUtf8(name));
    EXPECT_EQ(f.ui.texts(), QStringList{QStringLiteral("Нельзя открывать файл без открытого проекта !!! ")});
    EXPECT_TRUE(f.form->MdiArea->subWindowList().isEmpty());
    EXPECT_TRUE(f.form->ToolBar2->isHidden());
  }
}

// Unlike a scheme, a state machine needs no project: none is created and the project manager stays
// hidden.
TEST(CommandLine, AStateMachineFileOpensWithoutAProject)
{
  apptest::FrameFixture f;
  QStringList opened;
  frameHooks().openFsm = [&](TMainForm&, const QString& path) { opened << path; };
  f.form->OpenCommandLineFile(QStringLiteral("/p/m.fsm"));
  EXPECT_EQ(opened, QStringList{QStringLiteral("/p/m.fsm")});
  EXPECT_TRUE(f.ui.messages.empty());
  EXPECT_EQ(f.form->Project, nullptr);
  EXPECT_TRUE(f.form->ManagerWindow->isHidden());
}

// Both hooks are left empty here. Each attempt then yields one message ending with the path,
// instead of a call into an empty hook.
TEST(CommandLine, AKindThisBuildCannotOpenIsSaidPlainly)
{
  apptest::FrameFixture f;
  f.form->OpenCommandLineFile(QStringLiteral("/p/a.qvp"));
  f.form->OpenCommandLineFile(QStringLiteral("/p/m.fsm"));
  ASSERT_EQ(f.ui.messages.size(), 2u);
  EXPECT_TRUE(f.ui.messages[0].text.endsWith(QStringLiteral("/p/a.qvp")));
  EXPECT_TRUE(f.ui.messages[1].text.endsWith(QStringLiteral("/p/m.fsm")));
}

TEST(CommandLine, NoFileOrAnUnknownKindOpensNothing)
{
  apptest::FrameFixture f;
  // One counter serves all three hooks, since none of them may run, whether the argument is absent
  // or its kind is unknown.
  int calls = 0;
  frameHooks().openProject = [&](TMainForm&, const QString&) { ++calls; };
  frameHooks().openScheme = [&](TMainForm&, const QString&) { ++calls; };
  frameHooks().openFsm = [&](TMainForm&, const QString&) { ++calls; };
  f.form->SetArguments({QStringLiteral("velkator")});
  f.form->FormShow();
  f.form->OpenCommandLineFile(QStringLiteral("/p/notes.txt"));
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(f.ui.messages.empty());
  EXPECT_TRUE(f.form->ToolBar2->isHidden());
}
