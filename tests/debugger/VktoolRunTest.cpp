// The test tool's run command, as a separate process.
#include "QvacTestSupport.h"

#include "support/TestSupport.h"

using namespace qvactest;

namespace {

using Output = testsupport::ProcessOutput;

Output vktool(const QStringList& args)
{
  return testsupport::runProcess(QStringLiteral(VKTOOL_PATH), QStringList{QStringLiteral("run")} + args, 30000);
}

class VktoolRun : public ::testing::Test
{
protected:
  // Runs before each test, in that test's own directory, so a test may overwrite the file without
  // disturbing the others.
  void SetUp() override
  {
    // A timer with preset 2 started by byte 0 bit 0, its output at 16.0.
    DebugFileBuilder b;
    b.timers(1).timer(makeOperand(0, 0), makeOperand(0, 1), 2, 0, {makeOperand(16, 0)});
    ASSERT_TRUE(testsupport::writeFile(file, b.build()));
  }

  // Must stay above file, whose initializer calls dir.file(); members are built in the order they
  // are declared.
  testsupport::TempDir dir;
  QString file = dir.file(QStringLiteral("Debuqvca.dat"));
};

TEST_F(VktoolRun, PrintsTheWatchedBitsAfterEachCycle)
{
  struct Case {
    const char* tickEvery;
    const char* lines;
  };
  for (const Case& c : {Case{"2", "11\n11\n11\n01\n01\n01\n"}, Case{"1", "11\n11\n01\n01\n01\n01\n"},
                        Case{"0", "11\n11\n11\n11\n11\n11\n"}}) {
    SCOPED_TRACE(c.tickEvery);
    const Output r = vktool({file, "--cycles", "6", "--tick-every", c.tickEvery, "--force", "0.0=1", "--watch",
                             "16.0", "--watch", "0.0"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(), c.lines);
  }
}

// Nothing forces 0.0 here, so the timer does not start and the single line is 0.
TEST_F(VktoolRun, RunsOneCycleByDefault)
{
  const Output r = vktool({file, "--watch", "16.0"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, QStringLiteral("0\n"));
}

// Both refusals exit with 1, so only the load result in the error text tells a damaged file (1)
// from a missing one (7).
TEST_F(VktoolRun, RefusedFileGivesItsResultAndMessage)
{
  DebugFileBuilder b;
  b.element(etTrigger, ins(3), outs(1));
  ASSERT_TRUE(testsupport::writeFile(file, b.build()));
  Output r = vktool({file});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.out.isEmpty());
  EXPECT_TRUE(r.err.startsWith(QStringLiteral("load result 1: Ошибка файла данных отладчика"))) << r.err.toStdString();

  r = vktool({dir.file(QStringLiteral("missing.dat"))});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.startsWith(QStringLiteral("load result 7:"))) << r.err.toStdString();
}

// The fixture's file loads, so code 2 can come only from the arguments: no file, a missing or
// negative count, bit 8, value 2, byte 4096, an unknown option, or a second file.
TEST_F(VktoolRun, WrongUsageExitsWithTwo)
{
  for (const QStringList& args : {QStringList{}, QStringList{file, "--cycles"}, QStringList{file, "--cycles", "-1"},
                                  QStringList{file, "--force", "0.8=1"}, QStringList{file, "--force", "0.0=2"},
                                  QStringList{file, "--watch", "4096.0"}, QStringList{file, "--bogus"},
                                  QStringList{file, file}}) {
    SCOPED_TRACE(args.join(u' ').toStdString());
    EXPECT_EQ(vktool(args).exitCode, 2);
  }
}

}  // namespace
