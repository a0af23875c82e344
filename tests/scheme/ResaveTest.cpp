/*
 * Runs the command-line tool's resave command as a separate process and checks the files it
 * writes. Input files come either from a TScheme saved here or from bytes put together with the
 * fixtures. Results are compared byte for byte, or by loading both files and comparing their
 * descriptions. Damaged input and a wrong argument count are checked through the exit code.
 */
#include "SchemeFixtures.h"

#include "model/CaseElements.h"
#include "model/LogicElements.h"
#include "platform/ScriptedUi.h"
#include "scheme/Scheme.h"
#include "support/TestSupport.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace Entitys;
using namespace fixtures;

namespace {

// Returns the tool's exit code, or -1 if it could not be started or did not finish within 60
// seconds. The error text is filled in only when the process finished.
int resave(const QStringList& args, QString* errors = nullptr)
{
  QProcess process;
  process.start(QStringLiteral(VKTOOL_PATH), QStringList{QStringLiteral("resave")} + args);
  if (!process.waitForFinished(60000))
    return -1;
  if (errors)
    *errors = QString::fromUtf8(process.readAllStandardError());
  return process.exitCode();
}

// Element names, pins (name, direction, inversion, position) and links.
QStringList describe(TScheme& doc)
{
  // One line per element in list order, so two documents compare equal only if their elements also
  // come in the same order. Links are elements too and add their far end.
  QStringList out;
  for (TEntity* e : doc.EntityList()) {
    auto* element = dynamic_cast<TElement*>(e);
    if (!element)
      continue;
    QString line = element->Name + QLatin1Char('/') + element->Type + QStringLiteral("/%1,%2#%3").arg(element->GetX()).arg(element->GetY()).arg(element->Number);
    for (const TInOut* p : element->Pins)
      line += QStringLiteral(" %1:%2%3@%4,%5").arg(p->Name).arg(p->Direction).arg(p->Inverse ? "~" : "").arg(p->X).arg(p->Y);
    if (auto* link = dynamic_cast<TLink*>(element))
      line += QStringLiteral(" to %1,%2").arg(link->GetRight()).arg(link->GetBottom());
    out.append(line);
  }
  return out;
}

}  // namespace

TEST(Resave, AVersionSevenFileTheProgramWroteComesBackByteForByte)
{
  ScriptedUi ui;
  testsupport::TempDir dir;
  const QString path = dir.file(QStringLiteral("схема.qvs"));
  {
    TScheme doc(nullptr);
    doc.SetFileName(path);
    int y = 0;
    for (TElement* e : {static_cast<TElement*>(doc.Insert<TAndElement>()), static_cast<TElement*>(doc.Insert<TTimerElement>()),
                        static_cast<TElement*>(doc.Insert<TCaseMaskElement>(3)), static_cast<TElement*>(doc.Insert<TCounterElement>())}) {
      // The elements stand 300 apart, at y 300, 600, 900 and 1200.
      e->Place(100, y += 300, 0, 0);
      e->SetPinPitch(2);
    }
    TElement* first = doc.ElementList().first();
    // The link starts exactly on the first element's output pin, so the file also holds a
    // connection and not just loose records.
    doc.AddLink(first->GetOutput(0)->X, first->GetOutput(0)->Y, 400, first->GetOutput(0)->Y);
    ASSERT_TRUE(doc.SaveToFile());
  }
  {
    // Once through a load the file has the form the program keeps.
    TScheme doc(nullptr);
    doc.SetFileName(path);
    ASSERT_EQ(doc.LoadFromFile(), TScheme::LoadResult::Loaded);
    doc.SetModified(true);
    ASSERT_TRUE(doc.SaveToFile());
  }
  const QString out = dir.file(QStringLiteral("out.qvs"));
  ASSERT_EQ(resave({path, out}), 0);
  EXPECT_EQ(testsupport::readFile(out), testsupport::readFile(path));
  const QString again = dir.file(QStringLiteral("again.qvs"));
  // A second pass over the tool's own output must change nothing more.
  ASSERT_EQ(resave({out, again}), 0);
  EXPECT_EQ(testsupport::readFile(again), testsupport::readFile(out));
}

TEST(Resave, OlderVersionsAreWrittenAsSevenAndKeepEverything)
{
  ScriptedUi ui;
  testsupport::TempDir dir;
  const Element a{0, 100, 50, 70, 30, 2, 1, false, QStringLiteral("Элемент"), QStringLiteral("and"), 1, 1};
  for (int version = 3; version <= 6; ++version) {
    SCOPED_TRACE(version);
    // The 4 is the record count: the element, two links and the junction byte. No chain record is
    // written for these versions.
    QByteArray bytes = frame(version, 4);
    bytes += elementPart(a, {{130, 110, 1, false, QStringLiteral("Out")},
                             {40, 110, 0, true, QStringLiteral("In")},
                             {40, 120, 0, false, QStringLiteral("In")}});
    bytes += linkRecord(1, 130, 110, 200, 110, QString(), QString(), version < 6);
    bytes += linkRecord(2, 200, 110, 200, 150, QString(), QString(), version < 6);
    bytes += QByteArray(1, char(4));
    const QString in = dir.file(QStringLiteral("old%1.sch").arg(version));
    ASSERT_TRUE(testsupport::writeFile(in, bytes));
    const QString out = dir.file(QStringLiteral("new%1.qvs").arg(version));
    ASSERT_EQ(resave({in, out}), 0);
    const QByteArray written = testsupport::readFile(out);
    // The version number follows the 44-byte name field at the start of the file.
    EXPECT_EQ(written.mid(44, 4), i32(7));

    TScheme before(nullptr), after(nullptr);
    before.SetFileName(in);
    after.SetFileName(out);
    ASSERT_EQ(before.LoadFromFile(), TScheme::LoadResult::Loaded);
    ASSERT_EQ(after.LoadFromFile(), TScheme::LoadResult::Loaded);
    EXPECT_EQ(describe(after), describe(before));
    // The second link starts at (200, 110), where the first one ends, so both belong to one chain.
    ASSERT_EQ(after.Chains.size(), 1);
    EXPECT_EQ(after.Chains.first()->Links.size(), 2);
  }
}

TEST(Resave, RefusesDamagedFilesAndWrongUsage)
{
  testsupport::TempDir dir;
  const QString bad = dir.file(QStringLiteral("bad.qvs"));
  // The header promises three records and none follow.
  ASSERT_TRUE(testsupport::writeFile(bad, frame(7, 3)));
  QString errors;
  EXPECT_EQ(resave({bad, dir.file(QStringLiteral("x.qvs"))}, &errors), 1);
  EXPECT_TRUE(errors.contains(QStringLiteral("Файл разрушен!!")));
  // A refused input must not leave an output file behind.
  EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("x.qvs"))));
  // With the output path missing the tool answers 2, distinct from the 1 for a damaged file.
  EXPECT_EQ(resave({bad}), 2);
}
