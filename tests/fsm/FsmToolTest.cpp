// The test tool on state-machine files: `vktool fsm-text` prints a machine's
// lines or its check's message, `vktool resave` writes a machine again.
#include "FsmFixtures.h"

#include "fsm/fsmScheme.h"
#include "platform/ScriptedUi.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace fsmfixtures;

namespace {

testsupport::ProcessOutput Vktool(const QStringList& args)
{
  return testsupport::runProcess(QStringLiteral(VKTOOL_PATH), args, 120000);
}

TEST(FsmTool, PrintsTheLinesOrTheCheckMessage)
{
  testsupport::TempDir dir;
  ScriptedUi ui;
  TFSMScheme doc;
  Machine m = BuildMachine(doc);
  doc.SetFileName(dir.file("m.fsm"));
  ASSERT_TRUE(doc.SaveToFile());
  ASSERT_TRUE(doc.IsValid());
  QStringList lines;
  doc.WriteTranslatorText(lines);
  testsupport::ProcessOutput r = Vktool({"fsm-text", doc.FileName});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, lines.join('\n') + '\n');

  doc.Delete(m.initial);
  ASSERT_TRUE(doc.SaveToFile());
  r = Vktool({"fsm-text", doc.FileName});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err.trimmed(), QStringLiteral("где первый переход?"));

  ASSERT_TRUE(testsupport::writeFile(doc.FileName, QByteArray(100, 'x')));
  r = Vktool({"fsm-text", doc.FileName});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err.trimmed(), QStringLiteral("Файл разрушен!!"));
  EXPECT_EQ(Vktool({"fsm-text"}).exitCode, 2);
}

TEST(FsmTool, ResavesAMachineItWroteByteForByte)
{
  testsupport::TempDir dir;
  ScriptedUi ui;
  TFSMScheme doc;
  BuildMachine(doc);
  const QString first = dir.file("m.fsm"), second = dir.file("again.fsm"), third = dir.file("third.fsm");
  doc.SetFileName(first);
  ASSERT_TRUE(doc.SaveToFile());
  // The first reading binds the ends again; from then on the bytes stay.
  ASSERT_EQ(Vktool({"resave", first, second}).exitCode, 0);
  const testsupport::ProcessOutput r = Vktool({"resave", second, third});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "resaved 2 states, 3 transitions\n");
  EXPECT_EQ(testsupport::readFile(third), testsupport::readFile(second));

  ASSERT_TRUE(testsupport::writeFile(first, FileBuilder(2, 0).bytes()));
  const testsupport::ProcessOutput old = Vktool({"resave", first, second});
  EXPECT_EQ(old.exitCode, 1);
  EXPECT_EQ(old.err.trimmed(), QStringLiteral("Предыдущие версии файлов не поддерживаются"));
}

TEST(FsmTool, ResavesASchemeWithAStateMachineElement)
{
  testsupport::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(testsupport::copySampleProject(dir.path()));
  // The first resave may put junction records behind the others; from then
  // on the scheme, its element included, comes back byte for byte.
  const QString scheme = dir.file(QStringLiteral("Автомат.qvs"));
  const testsupport::ProcessOutput r = Vktool({"resave", scheme, dir.file("again.qvs")});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "resaved 1 elements, 4 chains\n");
  ASSERT_EQ(Vktool({"resave", dir.file("again.qvs"), dir.file("third.qvs")}).exitCode, 0);
  EXPECT_EQ(testsupport::readFile(dir.file("third.qvs")), testsupport::readFile(dir.file("again.qvs")));
}

}  // namespace
