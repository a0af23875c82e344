// The test tool's analyse command, as a separate process.
#include "QvacTestSupport.h"

#include "debugger/SignalAnalyser.h"
#include "support/TestSupport.h"

using namespace qvactest;

namespace {

using Output = testsupport::ProcessOutput;

// Puts "analyse" before the given arguments, so a test lists just the file and the options.
Output vktool(const QStringList& args)
{
  return testsupport::runProcess(QStringLiteral(VKTOOL_PATH), QStringList{QStringLiteral("analyse")} + args, 60000);
}

// Names in Windows-1251 in the file, UTF-8 on the output.
DebugFileBuilder program()
{
  // The AND and the OR both take input 0 plain and inverted, so they give 0 and 1 whatever the
  // input is. Only the XOR depends on the inputs.
  DebugFileBuilder b;
  b.inputRegion(1, 0, 1).outputRegion(2, 16, 1);
  b.element(etXor, {I(0), I(1)}, {O(0)});
  b.element(etAnd, {I(0), I(0, true)}, {O(1)});
  b.element(etOr, {I(0), I(0, true)}, {O(2)});
  b.signal(I(0), "\xcf\xf3\xf1\xea").signal(I(1), "b");  // "Пуск"
  b.signal(O(0), "y").signal(O(1), "never").signal(O(2), "always").signal(makeOperand(3072, 0), "_null_in_");
  return b;
}

}  // namespace

// The whole text is compared, which fixes the order as well: inputs, outputs, then constants with
// their values. "_null_in_" is named in the file but must not be printed.
TEST(VktoolAnalyse, PrintsTheThreeListsOfTheWindow)
{
  testsupport::TempDir dir;
  const QString file = dir.file(QStringLiteral("Debuqvca.dat"));
  ASSERT_TRUE(testsupport::writeFile(file, program().build()));
  const Output r = vktool({file});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral("in Пуск\nin b\nout y\nout never\nout always\nconst never=0\nconst always=1\n"));
}

TEST(VktoolAnalyse, PrintsTheTruthTableEntryByEntry)
{
  testsupport::TempDir dir;
  const QString file = dir.file(QStringLiteral("Debuqvca.dat"));
  ASSERT_TRUE(testsupport::writeFile(file, program().build()));
  const Output r = vktool({file, QStringLiteral("--truth")});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QStringList lines = r.out.split(u'\n');
  ASSERT_EQ(lines.size(), SignalAnalyser::kTruthRows + 1);  // the last line ends too
  EXPECT_TRUE(lines.last().isEmpty());
  for (int j = 0; j < 8; ++j) {
    SCOPED_TRACE(j);
    // Bits 0 and 1 of the entry number are inputs 0 and 1. Entry 1 has XOR 1, AND 0 and OR 1, so 1
    // | 4 = 5; entry 3 has XOR 0, so 4. Entries 4 to 7 repeat 0 to 3, because no element reads a
    // third input.
    const int xorBit = ((j & 1) != ((j >> 1) & 1)) ? 1 : 0;
    EXPECT_EQ(lines[j].toInt(), xorBit | 4);
  }
}

TEST(VktoolAnalyse, RefusesAFileThatDoesNotLoad)
{
  testsupport::TempDir dir;
  const QString file = dir.file(QStringLiteral("Debuqvca.dat"));
  ASSERT_TRUE(testsupport::writeFile(file, QByteArray("short")));
  for (const QStringList& args : {QStringList{file}, QStringList{file, QStringLiteral("--truth")},
                                  QStringList{dir.file(QStringLiteral("none.dat"))}}) {
    SCOPED_TRACE(args.join(u' ').toStdString());
    const Output r = vktool(args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_FALSE(r.err.isEmpty());
  }
  // Loading this file would end with code 1, so code 2 for --fast shows that wrong usage is found
  // first.
  EXPECT_EQ(vktool({}).exitCode, 2);
  EXPECT_EQ(vktool({file, QStringLiteral("--fast")}).exitCode, 2);
}

// The Cyrillic name has to survive both the command line and the error output, and the usual file
// name must not stand in for it.
TEST(VktoolAnalyse, ARefusalNamesTheFileGiven)
{
  testsupport::TempDir dir;
  const QString shortFile = dir.file(QStringLiteral("короткий.dat"));
  ASSERT_TRUE(testsupport::writeFile(shortFile, QByteArray("short")));
  for (const QString& file : {shortFile, dir.file(QStringLiteral("none.dat"))}) {
    SCOPED_TRACE(file.toStdString());
    const Output r = vktool({file});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(file)) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("Debuqvca.dat"))) << r.err.toStdString();
  }
}
