// vktool translate on a project file written by the project itself.
#include "TranslationFixture.h"

#include "app/DriversInfoTable.h"
#include "app/Project.h"
#include "model/LogicElements.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace translatortest;
using namespace Entitys;

namespace {

using Output = testsupport::ProcessOutput;

// Runs the built program as a separate process, so the hooks and the drivers table installed in
// this test process do not reach it. Whatever it needs must already be on disk.
Output vktool(const QStringList& args)
{
  return testsupport::runProcess(QStringLiteral(VKTOOL_PATH), args, 60000);
}

// A project file with one scheme (Y1 = X1 and X2) and the drivers table.
// extraBit adds a second signal on X1's bit.
QString writeProject(TranslationFixture& f, bool extraBit)
{
  DriversInfoTable table(f.master.info);
  SetProjectDriversTable(&table);
  TProject project;  // empties the master table: it is filled again below
  f.master.Fill();
  if (extraBit) {
    // Z1 gets bit 0 of IN1, which X1 already holds. The table is expected to accept this, so the
    // clash shows up only when the project is translated.
    EXPECT_GE(f.master.info.AddBit(QStringLiteral("Z1"), QStringLiteral("IN1"), 0, QString()), 0);
  }
  SchemeBuilder s = f.scheme(QStringLiteral("main.sch"));
  auto* a = s.add<TAndElement>(QStringLiteral("A1"), 1);
  a->SetInCount(2);
  s.wire(a->GetInput(0), QStringLiteral("X1"));
  // With extraBit the element reads both X1 and Z1, so both names of the shared bit are used in
  // the scheme.
  s.wire(a->GetInput(1), extraBit ? QStringLiteral("Z1") : QStringLiteral("X2"));
  s.wire(a->GetOutput(0), QStringLiteral("Y1"));
  s.save();
  const QString path = f.file(QStringLiteral("проект.qvp"));
  project.SetFileName(path);
  project.SetBitTable(f.file(QStringLiteral("bittblsv.btb")));
  project.AddFile(f.file(QStringLiteral("main.sch")), true);
  // A fatal assertion cannot be used in a function that returns a value. After a failure here the
  // code runs on and still reaches the reset below.
  EXPECT_TRUE(project.Save());
  // The table adapter is a local object, so the global pointer to it must be cleared before
  // returning.
  SetProjectDriversTable(nullptr);
  return path;
}

}  // namespace

// The log is expected on stdout and the message for the user on stderr, behind the prefix
// "message: ". The texts are compared character by character and must stay exactly as the program
// prints them.
TEST(VktoolTranslate, TranslatesTheProjectAndPrintsItsLog)
{
  TranslationFixture f;
  const QString path = writeProject(f, false);
  const Output r = vktool({QStringLiteral("translate"), path});
  EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
  EXPECT_TRUE(r.out.startsWith(QStringLiteral("Velkator version: ")));
  EXPECT_TRUE(r.out.endsWith(QStringLiteral("Tрансляция Ок\n")));
  EXPECT_TRUE(r.err.contains(QStringLiteral("message: Трансляция прошла успешно.")));
  EXPECT_TRUE(QFile::exists(f.file(QStringLiteral("qvca.dat"))));
  EXPECT_TRUE(QFile::exists(f.file(QStringLiteral("Debuqvca.dat"))));
}

// Errors in the project give exit code 1 while the log still goes to stdout, where it names both
// signals, the driver and the bit, counted from 0.
TEST(VktoolTranslate, ExitsWithOneWhenErrorsWereCounted)
{
  TranslationFixture f;
  const QString path = writeProject(f, true);
  const Output r = vktool({QStringLiteral("translate"), path});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.out.contains(QStringLiteral(" Два выхода X1 и Z1\n    занимают один 0-й бит в драйвере IN1")))
      << r.out.toStdString();
  // The doubled backslash stands for a literal backslash and the letter n: the program prints the
  // line break of the message in escaped form, keeping the message on one line.
  EXPECT_TRUE(r.err.contains(QStringLiteral("message: Обнаружены ошибки\\nПросмотреть результаты?")));
  // The temporary folder starts out without this file, so its absence shows that the failed run
  // did not leave one behind.
  EXPECT_FALSE(QFile::exists(f.file(QStringLiteral("qvca.dat"))));
}

// Exit code 2 stands for a wrong command line, here a missing argument, and 1 for a well-formed
// command whose file cannot be read.
TEST(VktoolTranslate, RefusesWhatItCannotRead)
{
  TranslationFixture f;
  EXPECT_EQ(vktool({QStringLiteral("translate")}).exitCode, 2);
  EXPECT_EQ(vktool({QStringLiteral("translate"), f.file(QStringLiteral("missing.qvp"))}).exitCode, 1);
}

namespace {

// "Value " + weight + " = " + reference for n pins, all reading ref.
QStringList values(int n, const QString& ref)
{
  QStringList lines;
  // For n = 3 and ref "1" the lines are "Value 1 = 1", "Value 2 = 1" and "Value 4 = 1". The weight
  // is filled in before ref is appended, so a percent sign in ref is not treated as a placeholder.
  for (int i = 0; i < n; ++i)
    lines << QStringLiteral("Value %1 = ").arg(1 << i) + ref;
  return lines;
}

// Puts the fixed frame of a case block around the given lines and ends it with an empty line. With
// an empty out list the closing bracket directly follows "Out[ ".
QStringList caseBlock(const QString& title, const QStringList& in, const QStringList& out, const QStringList& table)
{
  return QStringList{QStringLiteral("Case ") + title + QStringLiteral(" {"), QStringLiteral("In[ ")} + in +
         QStringList{QStringLiteral("]"), QStringLiteral("Out[ ")} + out + QStringList{QStringLiteral("]")} + table +
         QStringList{QStringLiteral("} end Case ") + title, QString()};
}

}  // namespace

// Switches on the text output in a copy of the sample project and compares the whole generated
// file. In the state machine's lines a mask bit of 1 marks an input that the jump ignores: In
// 00000001 with Mask 11111110 asks only for input bit 0 to be 1, while Mask 11111100 with In
// 00000000 asks for bits 0 and 1 both to be 0.
TEST(VktoolTranslate, WritesTheEquationsTextOfTheSampleWhenItsProjectAsks)
{
  testsupport::TempDir dir;
  testsupport::copySampleProject(dir.path());
  const QString project = dir.file(QStringLiteral("sample.qvp"));
  QByteArray settings = testsupport::readFile(project);
  // The replacement below does nothing if the setting is not found, so its presence is checked
  // first; otherwise the run would fail later with a less clear message.
  ASSERT_TRUE(settings.contains("ConvertToText=0"));
  settings.replace("ConvertToText=0", "ConvertToText=1");
  ASSERT_TRUE(testsupport::writeFile(project, settings));

  const Output r = vktool({QStringLiteral("translate"), project});
  ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral("Генерация текстового файла булевых уравнений.(qvca.txt)...\n"
                                            "Запись файла BoolFile -> ") +
                             dir.path() + QStringLiteral("/qvca.txt ...\n ОK\nЗапись файла ElementFile -> ")))
      << r.out.toStdString();

  const QString one = QStringLiteral("1");
  // The list is compared by position, so an element added to the sample shifts every line after
  // it. Blanks count too, including those at the end of a line.
  QStringList expected = {
      QStringLiteral("C_START = [ X0 ]"),
      QStringLiteral("Y0 = [ X1 ]"),
      QStringLiteral("Y1 = [ X2 ~ X1 ]"),
      QStringLiteral("Y2 = Trigger[ SET->X3   RES->X5 ]"),
      QStringLiteral("Y3 = Timer(100ms) [ START->X4   RST->X5 ]"),
      QStringLiteral("C_DONE = Counter=1[ CNT->C_START  RST->X6 ]"),
      QStringLiteral("Y4 = [ /X7 & 0 & 0 & 0 ]"),
      QStringLiteral("_varD8C10 = preCounter=1[ CNT->1   RST->1   DATA->1   SET->0 ]"),
  };
  // Only the first input is wired: mid(1) drops "Value 1 = 1" from the eight generated lines, and
  // "Value 1 = C_DONE" takes its place ahead of weights 2 to 128.
  expected += caseBlock(QStringLiteral("8 bit"), QStringList{QStringLiteral("Value 1 = C_DONE")} + values(8, one).mid(1),
                        {QStringLiteral("Value 1 = Y5")},
                        {QStringLiteral("Combination[ in=out "), QStringLiteral("0 <- default out "), QStringLiteral("]")});
  expected += caseBlock(QStringLiteral("16 bit"), values(16, one), {QStringLiteral("Value 1 = Y6")},
                        {QStringLiteral("Combination[ in=out "), QStringLiteral("0 <- default out "), QStringLiteral("]")});
  expected += caseBlock(QStringLiteral("Masked"), values(16, one), {},
                        {QStringLiteral("Number of combinations -> 0+0;"), QStringLiteral("Combination[ "),
                         QStringLiteral("In=0 <- default out "), QStringLiteral("]")});
  // This block has just the heading of its table, so the closing line of the case follows
  // "Combination[ " with no bracket in between.
  expected += caseBlock(QStringLiteral("diap"), values(16, one), {}, {QStringLiteral("Combination[ ")});
  // The jump names FLT1 and the last line of this group is the label it leads to, so the two have
  // to agree.
  expected += {
      QStringLiteral("if[ C_DONE=1 ] -> Goto( FLT1)"),
      QStringLiteral("Y7 = [( 1 & 1 ) | ( 1 & /1 )]"),
      QStringLiteral("1 = [( 1 & 1 ) | ( 1 & /1 )]"),
      QStringLiteral("1 = [( 1 & 1 ) | ( 1 & /1 )]"),
      // The filter FLT1 has no output wired: its label stands alone.
      QStringLiteral("GOTO Point[ FLT1 ]"),
  };
  // The state machine of the fourth scheme, from the lines its element wrote.
  expected += {
      QStringLiteral("Finite-state machine {"),
      QStringLiteral("In[ "),
      QStringLiteral("bit 0 = X6"),
      QStringLiteral("bit 1 = X7"),
      QStringLiteral("]"),
      QStringLiteral("Out[ "),
      QStringLiteral("bit 0 = Y8"),
      QStringLiteral("bit 1 = Y9"),
      QStringLiteral("]"),
      QStringLiteral("States = 3 Jumps = 3"),
      QStringLiteral("Init jamp -> In=[00000000] Mask =[11111111] Jupm to state [00000001]"),
      QStringLiteral("Reset jamp -> In=[00000000] Mask =[11111111] Jupm to state [00000000]"),
      QStringLiteral("State № 1 have 1  jamp."),
      QStringLiteral("Out= 00000000"),
      QStringLiteral("Jamp №1 -> In=[00000001] Mask =[11111110] Jupm to state [00000010]"),
      QStringLiteral("State № 2 have 1  jamp."),
      QStringLiteral("Out= 00000001"),
      QStringLiteral("Jamp №1 -> In=[00000010] Mask =[11111101] Jupm to state [00000011]"),
      QStringLiteral("State № 3 have 1  jamp."),
      QStringLiteral("Out= 00000010"),
      QStringLiteral("Jamp №1 -> In=[00000000] Mask =[11111100] Jupm to state [00000001]"),
      QString(),
      QStringLiteral("} end Finite-state machine"),
      QString(),
  };
  const QStringList text = TLogFile::BytesToList(testsupport::readFile(dir.file(QStringLiteral("qvca.txt"))));
  // Stops the test on a different line count, which keeps both indexes in the loop within range.
  ASSERT_EQ(text.size(), expected.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    // Adds the line index to a failure message. The comparison is not fatal, so one run reports
    // every line that differs.
    SCOPED_TRACE(i);
    EXPECT_EQ(text[i].toStdString(), expected[i].toStdString());
  }
}
