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
    EXPECT_GE(f.master.info.AddBit(QStringLiteral("Z1"), QStringLiteral("IN1"), 0, QString()), 0);
  }
  SchemeBuilder s = f.scheme(QStringLiteral("main.sch"));
  auto* a = s.add<TAndElement>(QStringLiteral("A1"), 1);
  a->SetInCount(2);
  s.wire(a->GetInput(0), QStringLiteral("X1"));
  s.wire(a->GetInput(1), extraBit ? QStringLiteral("Z1") : QStringLiteral("X2"));
  s.wire(a->GetOutput(0), QStringLiteral("Y1"));
  s.save();
  const QString path = f.file(QStringLiteral("проект.qvp"));
  project.SetFileName(path);
  project.SetBitTable(f.file(QStringLiteral("bittblsv.btb")));
  project.AddFile(f.file(QStringLiteral("main.sch")), true);
  EXPECT_TRUE(project.Save());
  SetProjectDriversTable(nullptr);
  return path;
}

}  // namespace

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

TEST(VktoolTranslate, ExitsWithOneWhenErrorsWereCounted)
{
  TranslationFixture f;
  const QString path = writeProject(f, true);
  const Output r = vktool({QStringLiteral("translate"), path});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.out.contains(QStringLiteral(" Два выхода X1 и Z1\n    занимают один 0-й бит в драйвере IN1")))
      << r.out.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("message: Обнаружены ошибки\\nПросмотреть результаты?")));
  EXPECT_FALSE(QFile::exists(f.file(QStringLiteral("qvca.dat"))));
}

TEST(VktoolTranslate, RefusesWhatItCannotRead)
{
  TranslationFixture f;
  EXPECT_EQ(vktool({QStringLiteral("translate")}).exitCode, 2);
  EXPECT_EQ(vktool({QStringLiteral("translate"), f.file(QStringLiteral("missing.qvp"))}).exitCode, 1);
}
