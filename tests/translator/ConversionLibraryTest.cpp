/*
 * Runs the translator's library calls against a real module folder, an empty one and substitutes,
 * then checks the log lines, error counts, message boxes and files they leave. A ModuleFolder
 * guard sets where ConversionLibrary looks for modules, a Lists object writes a small project's
 * list files to a temporary folder, and callProjectLibrary or callSchemeLibrary works on those
 * paths. The module folder is set through a static function, so a guard must be alive before a
 * library is loaded. ScriptedUi is created before the calls so that their message boxes can be
 * inspected afterwards.
 */
#include "translator/ConversionLibrary.h"

#include "platform/ScriptedUi.h"
#include "support/ListFiles.h"
#include "support/TestSupport.h"
#include "translator/LogFile.h"
#include "translator/TranslationSteps.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace TranslationSteps;

namespace {

// Points the translator at a folder of modules for the test's lifetime.
class ModuleFolder
{
public:
  // The setting outlives this object unless the destructor resets it. Keep the guard in a named
  // local: an unnamed temporary would reset the folder at the end of its own statement.
  explicit ModuleFolder(const QString& folder) { ConversionLibrary::SetModuleFolder(folder); }
  // Sets an empty name rather than the folder that was in force before, so guards must not be
  // nested: once an inner one ends, the outer one's folder is gone too.
  ~ModuleFolder() { ConversionLibrary::SetModuleFolder(QString()); }
};

// Valid list files of a tiny program (an AND of two inputs) in a folder.
class Lists : public testsupport::ListFiles
{
public:
  // The paths are set first because save() needs both them and the five lists.
  Lists()
  {
    paths = listPaths(dir.path() + u'/', QString());
    driverTypes = testsupport::lines({"DIN 1", "DOUT 2"});
    // The lists refer to one another by name: DIN and DOUT are declared in the driver types above,
    // and the signals below name the drivers IN1 and OUT1. Renaming one entry means changing the
    // others.
    drivers = testsupport::lines({"IN1 in DIN 00000000 8 0", "OUT1 out DOUT 00000010 8 0"});
    signalList =
        testsupport::lines({"X1          IN1 0", "X2          IN1 1", "Y1          OUT1 0", "_null_in_", "_null_out_"});
    comments = testsupport::lines({"0;X1;IN1;", "1;X2;IN1;", "0;Y1;OUT1;"});
    elements = testsupport::block(QStringLiteral("A1 and"), {testsupport::in(QStringLiteral("X1")),
                                                            testsupport::in(QStringLiteral("X2")),
                                                            testsupport::out(QStringLiteral("Y1"))});
    // Must follow the filling of the five lists. A test that changes a list afterwards has to call
    // save() again, or the translator still reads the valid program written here.
    save();
    // These are just names; no data file or debug copy is created here, so a test can tell whether
    // the call made one.
    output.dataFile = dir.file(QStringLiteral("qvca.dat"));
    output.debugFile = dir.file(QStringLiteral("Debuqvca.dat"));
    output.logPath = dir.file(QStringLiteral("err.log"));
    output.iterations = 1;
    output.code = 1;
  }
  // Writes the lists where the translator names them.
  void save() const
  {
    write(paths.driverTypeFile, paths.driverFile, paths.signalFile, paths.commentFile, paths.elementFile);
  }

  testsupport::TempDir dir;
  ListPaths paths;
  ProjectOutput output;
};

// In the order the lines are logged: entry i is compared with log line i + 1, because the test
// puts a header at index 0.
const QStringList kAnnouncement{QStringLiteral("   DriverTypeFile -> "), QStringLiteral("   DriverFile -> "),
                                QStringLiteral("   SignalFile -> "),     QStringLiteral("   CommentFile -> "),
                                QStringLiteral("   ElementFile -> "),    QStringLiteral("   OutputFile -> "),
                                QStringLiteral("   ErrorFile -> "),      QStringLiteral("   Iteration = "),
                                QStringLiteral("   Code = ")};

}  // namespace

// A new library object is made for each spelling, so no name can pass on the strength of an
// earlier load.
TEST(ConversionLibrary, ModulesAnswerWhateverTheLetterCase)
{
  const ModuleFolder folder(QStringLiteral(VELKATOR_CONVLIB_DIR));
  for (const char* name : {"Translate.dll", "translate.dll", "TRANSLATE.DLL"}) {
    SCOPED_TRACE(name);
    ConversionLibrary lib;
    ASSERT_TRUE(lib.Load(QString::fromLatin1(name))) << lib.ErrorString().toStdString();
    EXPECT_TRUE(lib.Resolve<ConversionLibrary::GenerateFn>("_GenerateDatFile"));
    EXPECT_TRUE(lib.Resolve<ConversionLibrary::ConvertFn>("_ConvertDatFile"));
  }
  // The conversion for the PLC is in a module of its own, so it needs a second library object.
  ConversionLibrary stm;
  ASSERT_TRUE(stm.Load(QString::fromLatin1(ConversionLibrary::kStmTranslate)));
  EXPECT_TRUE(stm.Resolve<ConversionLibrary::StmFn>("_ConvertQvcaToStm"));
}

TEST(ConversionLibrary, PathsGoAsWindows1251UnlessItCannotSpellThem)
{
  // The six Cyrillic letters become one byte each, EF F0 EE E5 EA F2; the Latin parts keep their
  // codes.
  EXPECT_EQ(ConversionLibrary::PathArgument(QStringLiteral("/tmp/проект/qvca.dat")),
            QByteArray("/tmp/\xEF\xF0\xEE\xE5\xEA\xF2/qvca.dat"));
  EXPECT_EQ(ConversionLibrary::PathArgument(QStringLiteral("C:\\work\\qvca.dat")), QByteArray("C:/work/qvca.dat"));
  // Windows-1251 has no codes for these two characters, so the whole path goes as UTF-8, not just
  // the part that does not fit.
  EXPECT_EQ(ConversionLibrary::PathArgument(QStringLiteral("/tmp/数据/qvca.dat")),
            QStringLiteral("/tmp/数据/qvca.dat").toUtf8());
}

TEST(ConversionLibrary, ProjectCallWritesTheDataFileAndAFreshDebugCopy)
{
  const ModuleFolder folder(QStringLiteral(VELKATOR_CONVLIB_DIR));
  ScriptedUi ui;
  Lists lists;
  // With an old copy in place, the check below proves that the call replaced the file and not
  // merely that one exists.
  ASSERT_TRUE(testsupport::writeFile(lists.output.debugFile, "old debug copy"));
  TLogFile log;
  // The call must append to the log, not clear it: this line stays at index 0 and the announcement
  // starts at 1.
  log.AddLine(QStringLiteral("header"));
  callProjectLibrary(log, lists.paths, lists.output);

  EXPECT_EQ(log.ErrorCount, 0);
  // Index 11 is the highest used below: one header, nine announcement lines, an empty line and the
  // compilation line make 12.
  ASSERT_GE(log.Log.size(), 12);
  EXPECT_EQ(log.Log[0], QStringLiteral("header"));
  for (int i = 0; i < kAnnouncement.size(); ++i)
    EXPECT_TRUE(log.Log[i + 1].startsWith(kAnnouncement[i])) << i;
  EXPECT_EQ(log.Log[6], QStringLiteral("   OutputFile -> ") + lists.output.dataFile);
  EXPECT_EQ(log.Log[8], QStringLiteral("   Iteration = 1"));
  // "\n" inside the entry: the file holds a line end there, read back as a line.
  EXPECT_EQ(log.Log[9], QStringLiteral("   Code = 1"));
  EXPECT_EQ(log.Log[10], QString());
  EXPECT_TRUE(log.Log[11].startsWith(QStringLiteral("   Компиляция списков в ")));
  EXPECT_EQ(log.Log.last(), QStringLiteral("Tрансляция Ок"));
  EXPECT_FALSE(testsupport::readFile(lists.output.dataFile).isEmpty());
  const QByteArray debug = testsupport::readFile(lists.output.debugFile);
  EXPECT_NE(debug, QByteArray("old debug copy"));
  // The same program; only the code byte, the table's encoding and the
  // checksum may differ.
  EXPECT_EQ(debug.size(), testsupport::readFile(lists.output.dataFile).size());
  EXPECT_TRUE(ui.messages.empty());
}

TEST(ConversionLibrary, FlashDriveConversionFollowsWhenAsked)
{
  const ModuleFolder folder(QStringLiteral(VELKATOR_CONVLIB_DIR));
  ScriptedUi ui;
  Lists lists;
  lists.output.convert = true;
  TLogFile log;
  callProjectLibrary(log, lists.paths, lists.output);
  EXPECT_EQ(log.ErrorCount, 0);
  EXPECT_EQ(log.Log.mid(log.Log.size() - 2),
            QStringList({QStringLiteral("Tрансляция Ок"), QStringLiteral("Конвертация для флеш-драйв Ок")}));
  // The conversion leaves its result in the data file itself, under the same name.
  EXPECT_TRUE(testsupport::readFile(lists.output.dataFile).startsWith("VKFL"));
}

TEST(ConversionLibrary, FailedGenerationCountsOneErrorAndKeepsTheOldDebugCopy)
{
  const ModuleFolder folder(QStringLiteral(VELKATOR_CONVLIB_DIR));
  ScriptedUi ui;
  Lists lists;
  lists.elements = testsupport::block(QStringLiteral("A1 nosuchkind"), {testsupport::in(QStringLiteral("X1"))});
  lists.save();
  ASSERT_TRUE(testsupport::writeFile(lists.output.debugFile, "old debug copy"));
  TLogFile log;
  callProjectLibrary(log, lists.paths, lists.output);
  // One failed generation adds one to the count, however many lines beginning with "Ошибка: " it
  // logs.
  EXPECT_EQ(log.ErrorCount, 1);
  EXPECT_EQ(log.Log.last(), QStringLiteral("Ошибка трансляции!!!"));
  EXPECT_TRUE(log.Log.filter(QStringLiteral("Ошибка: ")).size() >= 1);
  // A failed generation stops before the debug copy is touched, unlike a failed copy after a good
  // generation, which removes the old one.
  EXPECT_EQ(testsupport::readFile(lists.output.debugFile), QByteArray("old debug copy"));
  EXPECT_FALSE(QFile::exists(lists.output.dataFile));
}

TEST(ConversionLibrary, MissingLibraryOrFunctionIsAnErrorOfTheTranslation)
{
  testsupport::TempDir modules;
  // A module that lacks the generation function: the PLC module under the
  // name of the translation module.
  testsupport::TempDir wrongModule;
  ASSERT_TRUE(QFile::copy(QStringLiteral(VELKATOR_STM_MODULE), wrongModule.file(QStringLiteral("Translate.so"))));
  const struct {
    QString folder;
    QString dialog;
  } cases[] = {
      {modules.path(), QStringLiteral("Не могу загрузить\n библиотеку трансляции")},
      {wrongModule.path(), QStringLiteral("Не могу загрузить\n процедуру трансляции")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dialog.toStdString());
    // Made inside the loop so that the folder of one case is reset before the next case sets its
    // own.
    const ModuleFolder folder(c.folder);
    ScriptedUi ui;
    Lists lists;
    TLogFile log;
    callProjectLibrary(log, lists.paths, lists.output);
    EXPECT_EQ(log.ErrorCount, 1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, c.dialog);
    EXPECT_EQ(ui.messages[0].type, Ui::MsgType::Error);
    EXPECT_EQ(ui.messages[0].buttons, Ui::Yes);
    EXPECT_TRUE(log.Log.last().startsWith(QStringLiteral("Не могу загрузить ")));

    // The same log and ui are used again, so this call's message box is the last one, not the
    // first.
    EXPECT_EQ(callSchemeLibrary(log, lists.paths, lists.output.debugFile, lists.output.logPath, false), 1);
    EXPECT_EQ(ui.messages.back().text, c.dialog);
  }
}

TEST(ConversionLibrary, FailedDebugCopyAndMissingFlashConversionAreCounted)
{
  const ModuleFolder folder(QStringLiteral(VELKATOR_FAKE_TRANSLATE_DIR));
  ScriptedUi ui;
  Lists lists;
  lists.output.convert = true;
  ASSERT_TRUE(testsupport::writeFile(lists.output.debugFile, "old debug copy"));
  TLogFile log;
  callProjectLibrary(log, lists.paths, lists.output);
  // One error for the debug copy and one for the missing flash conversion: the first does not keep
  // the second step from being tried.
  EXPECT_EQ(log.ErrorCount, 2);
  const QStringList tail = log.Log.mid(log.Log.size() - 3);
  EXPECT_EQ(tail[0], QStringLiteral("Tрансляция Ок"));
  EXPECT_EQ(tail[1], QStringLiteral("Ошибка создания отладочного файла ") + lists.output.debugFile);
  EXPECT_TRUE(tail[2].startsWith(QStringLiteral("Не могу загрузить процедуру конвертации для флеш-драйв")));
  // The debug copy of the earlier run is gone: it would pass for this one's.
  EXPECT_FALSE(QFile::exists(lists.output.debugFile));
  // These two failures go to the log alone, while a missing generation function also opens a
  // message box.
  EXPECT_TRUE(ui.messages.empty());
}

TEST(ConversionLibrary, SchemeCallReportsInItsOwnWords)
{
  const ModuleFolder folder(QStringLiteral(VELKATOR_CONVLIB_DIR));
  ScriptedUi ui;
  Lists lists;
  TLogFile log;
  // The scheme call hands its error count back as the result and leaves log.ErrorCount as it was,
  // so the caller has to use the returned value.
  EXPECT_EQ(callSchemeLibrary(log, lists.paths, lists.output.debugFile, lists.output.logPath, false), 0);
  EXPECT_EQ(log.Log.last(), QStringLiteral("Tрансляция Ок"));
  EXPECT_TRUE(QFile::exists(lists.output.debugFile));
  EXPECT_EQ(log.ErrorCount, 0);

  lists.elements = testsupport::block(QStringLiteral("A1 nosuchkind"), {});
  lists.save();
  for (const bool isExport : {false, true}) {
    EXPECT_EQ(callSchemeLibrary(log, lists.paths, lists.output.debugFile, lists.output.logPath, isExport), 1);
    // The two wordings differ by the leading space, which is there when isExport is false.
    EXPECT_EQ(log.Log.last(), isExport ? QStringLiteral("Ошибка трансляции!!!") : QStringLiteral(" Ошибка трансляции!!!"));
  }
  // Still zero after two failed calls.
  EXPECT_EQ(log.ErrorCount, 0);
}
