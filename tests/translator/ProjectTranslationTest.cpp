// The project translation's own decisions: iterations, order checks, errors
// that stop the run, the end-of-run dialogs.
#include "TranslationFixture.h"

#include "model/LogicElements.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace translatortest;
using namespace Entitys;

namespace {

// The schemes are built with SchemeBuilder, translate() runs the project, and the tests then read
// what it left in log, ui, project and the folder's files. The fixture object is new for each
// test, so only tests that loop over cases have to clear anything by hand.
class ProjectTranslation : public ::testing::Test, public TranslationFixture
{
protected:
  // One scheme: an AND per number given, each from X1 to Y1 … Yn.
  void andScheme(const QString& name, const std::vector<int>& numbers)
  {
    // The numbers are the elements' processing order, so a gap, a duplicate or a zero passed here
    // makes an unordered scheme on purpose. Names and outputs count separately from 1: {1, 3}
    // gives A1 with order 1 driving Y1, and A2 with order 3 driving Y2.
    SchemeBuilder s = scheme(name);
    int k = 0;
    for (int number : numbers) {
      auto* a = s.add<TAndElement>(QStringLiteral("A%1").arg(++k), number);
      s.wire(a->GetInput(0), QStringLiteral("X1"));
      s.wire(a->GetOutput(0), QStringLiteral("Y%1").arg(k));
    }
    s.save();
  }
  QStringList texts() const { return ui.texts(); }
};

}  // namespace

TEST_F(ProjectTranslation, IterationsOutsideOneToThirtyTwoAreRefused)
{
  // The shown value is what the log prints, after narrowing to 16 bits: 65537 is 65536 + 1, so it
  // comes out as 1 and is accepted. 0 and 33 are the nearest values outside the range, 1 and 32
  // its ends.
  const struct {
    int iterations;
    bool accepted;
    int shown;
  } cases[] = {{0, false, 0}, {33, false, 33}, {1, true, 1}, {32, true, 32}, {65537, true, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iterations);
    project.iterations = c.iterations;
    // The messages pile up over the runs, and the refused cases count exactly one box. The log
    // needs no clearing: ErrorCount is 1 for two refused cases in a row and 0 after them, so each
    // run starts counting afresh.
    ui.messages.clear();
    translate();
    if (c.accepted) {
      EXPECT_EQ(log.ErrorCount, 0);
      EXPECT_TRUE(log.Log.contains(QStringLiteral("   Iteration = ") + QString::number(c.shown)));
    } else {
      EXPECT_EQ(log.ErrorCount, 1);
      // The refusal is the last entry, so nothing ran after it: no scheme was read and no list
      // file step was logged.
      EXPECT_EQ(log.Log.last(), QStringLiteral("Недопустимое количество итераций: ") + QString::number(c.shown));
      EXPECT_EQ(log.Log.size(), 5);
      EXPECT_FALSE(QFile::exists(file(QStringLiteral("qvca.dat"))));
      // An ASSERT rather than an EXPECT, because the next lines index messages[0].
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].text, QStringLiteral("Обнаружены ошибки\nПросмотреть результаты?"));
      EXPECT_EQ(ui.messages[0].type, Ui::MsgType::Error);
    }
  }
}

TEST_F(ProjectTranslation, ProjectWithoutSchemesStillCompiles)
{
  translate();
  EXPECT_EQ(log.ErrorCount, 0);
  // The log as read back from its file: the line ends inside the entries
  // are lines of their own.
  const qsizetype reading = log.Log.indexOf(QStringLiteral("Чтение и обработка файлов проекта:"));
  // Stops the test when the heading is missing: indexOf would give -1, and the mid below would
  // then compare lines from the start of the log.
  ASSERT_EQ(reading, 5);
  // With no scheme to read, only two empty lines stand between the reading heading and the signal
  // checks.
  EXPECT_EQ(log.Log.mid(reading + 1, 3), QStringList({QString(), QString(), QStringLiteral("Проверки сигналов:")}));
  // The first letter of this entry is a Latin T, unlike the Cyrillic one in the success box, so a
  // retyped text would not match.
  EXPECT_EQ(log.Log.last(), QStringLiteral("Tрансляция Ок"));
  EXPECT_TRUE(QFile::exists(file(QStringLiteral("Debuqvca.dat"))));
}

TEST_F(ProjectTranslation, SameDriverPinsAndConnectorsInTwoSchemesGiveOneLine)
{
  // The scheme's first letter goes into the element name, giving A_a and A_b, so only the signals
  // X1 and con are shared between the two schemes.
  for (const QString& name : {QStringLiteral("a.sch"), QStringLiteral("b.sch")}) {
    SchemeBuilder s = scheme(name);
    auto* a = s.add<TAndElement>(QStringLiteral("A_") + name.left(1), 1);
    s.wire(a->GetInput(0), QStringLiteral("X1"));
    s.connector(a->GetOutput(0), QStringLiteral("con"));
    s.save();
  }
  translate();
  // The semicolons around the name match it as a whole field, so a signal such as X11 would not be
  // counted.
  EXPECT_EQ(log.CommentList.filter(QStringLiteral(";X1;")).size(), 1);
  EXPECT_EQ(log.CommentList.filter(QStringLiteral(";con;")).size(), 1);
  // The connector is counted once for the project, but X1 once per scheme: 1 + 1 = 2. The single
  // comment line above therefore says nothing about InputCount.
  EXPECT_EQ(project.statistics.TransitCount, 1);
  EXPECT_EQ(project.statistics.InputCount, 2);
  // Driven in both schemes and read nowhere: reported, a warning only.
  EXPECT_TRUE(log.Warnings);
  EXPECT_TRUE(log.Log.contains(QStringLiteral("   Сигнал con является выходным более чем для одного элемента!")));
  EXPECT_EQ(log.ErrorCount, 0);
  // No answer is scripted here and the log gets opened, so this question is the last box. When it
  // is answered with No, as in the unordered scheme test, the success box follows it.
  EXPECT_EQ(ui.messages.back().text, QStringLiteral("Обнаружены предупреждения\nПросмотреть результаты?"));
  EXPECT_EQ(opened, QStringList({file(QStringLiteral("err.log"))}));
}

TEST_F(ProjectTranslation, DriverPinsMetAgainAreCountedEachTimeAndWrittenOnce)
{
  // X1 twice in one scheme and once in the other; Y1 (an output driver's
  // signal) read in both.
  for (const QString& name : {QStringLiteral("a.sch"), QStringLiteral("b.sch")}) {
    SchemeBuilder s = scheme(name);
    auto* a = s.add<TAndElement>(QStringLiteral("A_") + name.left(1), 1);
    // The second input has to exist before GetInput(1) can be wired.
    a->SetInCount(2);
    s.wire(a->GetInput(0), QStringLiteral("X1"));
    // Y1 hangs on an input pin here but belongs to an output driver. The statistics go by the
    // driver's direction, so it adds to OutputCount, not to InputCount.
    s.wire(a->GetInput(1), QStringLiteral("Y1"));
    if (name.startsWith(u'a')) {
      auto* b = s.add<TOrElement>(QStringLiteral("B_a"), 2);
      s.wire(b->GetInput(0), QStringLiteral("X1"));
    }
    s.save();
  }
  translate();
  // X1 is met twice in a.sch and once in b.sch, 2 + 1 = 3; Y1 is met once in each, 1 + 1 = 2.
  EXPECT_EQ(project.statistics.InputCount, 3);
  EXPECT_EQ(project.statistics.OutputCount, 2);
  // The fields are bit, signal, driver and comment. Comparing the whole filtered list checks the
  // text and the absence of a second line at once.
  EXPECT_EQ(log.CommentList.filter(QStringLiteral(";X1;")), QStringList({QStringLiteral("0;X1;IN1;вход 1")}));
  EXPECT_EQ(log.CommentList.filter(QStringLiteral(";Y1;")), QStringList({QStringLiteral("0;Y1;OUT1;")}));
  EXPECT_EQ(listFile(QStringLiteral("Signal.txt")).filter(QStringLiteral("X1")).size(), 1);
}

TEST_F(ProjectTranslation, UnorderedSchemeIsRenumberedOrGoesOnOrStops)
{
  // The answer is the one given to the renumbering question. A gap may be kept with No and costs a
  // warning, while duplicates and zeros left as they are stop the run with an error.
  const struct {
    const char* what;
    std::vector<int> numbers;
    int answer;
    int errors;
    const char* line;
  } cases[] = {
      {"gap, renumbered", {1, 3}, Ui::mrYes, 0, " не упорядочена! Порядок обработки установлен по именам."},
      {"gap, kept", {1, 3}, Ui::mrNo, 0, " не упорядочена! Продолжаем... "},
      {"duplicates", {1, 1}, Ui::mrNo, 1, " несколько элементов с одинаковым порядком. Трансляция прервана."},
      {"zero", {0, 1}, Ui::mrNo, 1, " обнаружены элементы с порядком 0. Трансляция прервана."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case builds order.sch anew, so the list must be emptied or the scheme would stand in
    // the project more than once.
    project.files.clear();
    // The two gap cases succeed and write this file. Left in place, it would spoil the check that
    // the stopped cases write none.
    QFile::remove(file(QStringLiteral("Element.txt")));
    andScheme(QStringLiteral("order.sch"), c.numbers);
    ui.messages.clear();
    // The first answer goes to the renumbering question. The second declines to view the results,
    // which lets the success box appear as the last one in the gap cases.
    ui.answers = {c.answer, Ui::mrNo};
    translate();
    EXPECT_EQ(log.ErrorCount, c.errors);
    EXPECT_TRUE(log.Warnings || c.errors);
    const QString path = file(QStringLiteral("order.sch"));
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages[0].text,
              QStringLiteral("Схема ") + path + QStringLiteral(" не упорядочена! Установить порядок обработки  по именам?"));
    EXPECT_EQ(ui.messages[0].buttons, Ui::Yes | Ui::No);
    const QString line = QString::fromUtf8(c.line);
    EXPECT_EQ(log.Log.filter(line).size(), 1) << log.Log.join(u'\n').toStdString();
    // The order set by names is the scheme's from now on: its file keeps it.
    TScheme saved(nullptr);
    // A second TScheme is loaded from disk, so the check sees what was saved and not a document in
    // memory.
    saved.SetFileName(path);
    ASSERT_EQ(saved.LoadFromFile(), TScheme::LoadResult::Loaded);
    // CheckOrder gives 0 for an ordered scheme. Only the case answered with Yes may have it; after
    // No the file must still hold the numbers it was built with.
    EXPECT_EQ(saved.CheckOrder(0) == 0, c.answer == Ui::mrYes);
    if (c.errors) {
      EXPECT_EQ(log.Log.last(), QStringLiteral(" ERROR"));
      EXPECT_FALSE(QFile::exists(file(QStringLiteral("Element.txt"))));
      EXPECT_EQ(ui.messages.back().text, QStringLiteral("Обнаружены ошибки\nПросмотреть результаты?"));
    } else {
      EXPECT_TRUE(texts().contains(QStringLiteral("Обнаружены предупреждения\nПросмотреть результаты?")));
      EXPECT_EQ(ui.messages.back().text, QStringLiteral("Трансляция прошла успешно."));
    }
  }
}

TEST_F(ProjectTranslation, ElementThatCannotDescribeItselfStopsAfterItsScheme)
{
  // The faulty scheme has to come first: the test shows that the one after it is never reached.
  SchemeBuilder bad = scheme(QStringLiteral("bad.sch"));
  auto* e = bad.add<TAndElement>(QStringLiteral("A1"), 1);
  // An empty type makes the element's description fail, although its order number is fine and the
  // order check passes.
  e->Type.clear();
  bad.save();
  andScheme(QStringLiteral("good.sch"), {1});
  // Data from an earlier run is planted so that the check at the end proves a removal, not just
  // that nothing was written.
  ASSERT_TRUE(testsupport::writeFile(file(QStringLiteral("qvca.dat")), "old"));
  translate();
  EXPECT_EQ(log.ErrorCount, 1);
  EXPECT_TRUE(log.Log.contains(QStringLiteral("Элемент A1не имеет типа.")));
  EXPECT_EQ(log.Log.last(), QStringLiteral(" ERROR"));
  EXPECT_TRUE(log.Log.filter(QStringLiteral("good.sch")).isEmpty());
  EXPECT_FALSE(QFile::exists(file(QStringLiteral("qvca.dat"))));
}

TEST_F(ProjectTranslation, SharedBitIsAnErrorWithoutCommentFileOrLibraryCall)
{
  // X1 already sits on bit 0 of IN1. The table takes Z1 on the same bit without complaint, so the
  // clash only comes out during the translation.
  ASSERT_GE(master.info.AddBit(QStringLiteral("Z1"), QStringLiteral("IN1"), 0, QString()), 0);
  SchemeBuilder s = scheme(QStringLiteral("bits.sch"));
  auto* a = s.add<TAndElement>(QStringLiteral("A1"), 1);
  a->SetInCount(2);
  s.wire(a->GetInput(0), QStringLiteral("X1"));
  s.wire(a->GetInput(1), QStringLiteral("Z1"));
  s.wire(a->GetOutput(0), QStringLiteral("Y1"));
  s.save();
  translate();
  EXPECT_EQ(log.ErrorCount, 1);
  // These four lists are written before the driver bits are checked, so they exist even though the
  // run fails. The comment list comes after the check.
  for (const char* name : {"Element.txt", "Signal.txt", "Driver.txt", "DriverType.txt"})
    EXPECT_TRUE(QFile::exists(file(QString::fromLatin1(name)))) << name;
  EXPECT_FALSE(QFile::exists(file(QStringLiteral("Comment.txt"))));
  EXPECT_FALSE(QFile::exists(file(QStringLiteral("Debuqvca.dat"))));
  EXPECT_TRUE(log.Log.filter(QStringLiteral("   DriverTypeFile -> ")).isEmpty());
}

TEST_F(ProjectTranslation, SuccessOffersTheUploadOnlyWhenAsked)
{
  // A host that offers the upload and counts how often it is asked for. Both progress getters
  // return null, so the translation has to run without any progress display.
  class Host final : public TTranslatorHost
  {
  public:
    QString VersionText() const override { return QStringLiteral("3.0.0.1"); }
    bool FtpSelected() const override { return true; }
    void UploadDataFile() override { ++uploads; }
    TTranslatorProgress* TranslationProgress() override { return nullptr; }
    TTranslatorProgress* CheckProgress() override { return nullptr; }
    bool ProjectConvertToText() const override { return false; }
    void SetStatusText(int, const QString&) override {}
    int uploads = 0;
  } host;
  // The host lives on this test's stack, so the previous one is kept here and put back at the end.
  TTranslatorHost* previous = SetTranslatorHost(&host);
  andScheme(QStringLiteral("main.sch"), {1});
  // The first argument is the code shown in the log, the second asks for the success box.
  translate(2, true);
  EXPECT_EQ(log.Log[0], QStringLiteral("Velkator version: 3.0.0.1"));
  EXPECT_TRUE(log.Log.contains(QStringLiteral("   Code = 2")));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, QStringLiteral("Трансляция прошла успешно.\n\nЗагрузить в ЧПУ?"));
  // No answer is scripted, so the box is accepted by default and the upload runs once.
  EXPECT_EQ(host.uploads, 1);

  ui.messages.clear();
  // Without the success box there is no question to accept, so the count stays at 1 although the
  // host still has FTP selected.
  translate(2, false);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(host.uploads, 1);
  SetTranslatorHost(previous);
}

TEST_F(ProjectTranslation, MissingSchemeFileIsAnError)
{
  // Only the name enters the project; no builder saves a file for it.
  project.files.append(QStringLiteral("gone.sch"));
  translate();
  EXPECT_EQ(log.ErrorCount, 1);
  EXPECT_EQ(log.Log.last(), QStringLiteral(" ERROR"));
}

TEST_F(ProjectTranslation, EquationsTextComesFirstAmongTheListFiles)
{
  andScheme(QStringLiteral("one.sch"), {1, 2});
  project.toText = true;
  translate();
  ASSERT_EQ(log.ErrorCount, 0) << log.Log.join(u'\n').toStdString();
  const QString folder = dir.path() + u'/';
  // The log as read back from its file after the library's call.
  const qsizetype at = log.Log.indexOf(QStringLiteral("Запись временных файлов:"));
  ASSERT_GE(at, 0);
  // Five entries follow the heading. The equations text is generated and saved before Element.txt,
  // each save closing with its own result line.
  EXPECT_EQ(log.Log.mid(at + 1, 5),
            QStringList({QStringLiteral("Генерация текстового файла булевых уравнений.(qvca.txt)..."),
                         QStringLiteral("Запись файла BoolFile -> ") + folder + QStringLiteral("qvca.txt ..."),
                         QStringLiteral(" ОK"),
                         QStringLiteral("Запись файла ElementFile -> ") + folder + QStringLiteral("Element.txt ..."),
                         QStringLiteral(" ОK")}));
  // An AND with a single input is written as that input alone in brackets, one line per element in
  // processing order.
  EXPECT_EQ(listFile(QStringLiteral("qvca.txt")), QStringList({QStringLiteral("Y1 = [ X1 ]"), QStringLiteral("Y2 = [ X1 ]")}));
  // The list of equations does not outlive the run.
  EXPECT_FALSE(log.BoolList);
}

TEST_F(ProjectTranslation, EquationsTextThatCannotBeWrittenIsAWarningOnly)
{
  andScheme(QStringLiteral("one.sch"), {1});
  project.toText = true;
  // A folder in the text's place: the save fails, whatever stood there before.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("qvca.txt")));
  // Declines to view the warnings, so that the success box follows.
  ui.answers.push_back(Ui::mrNo);
  translate();
  EXPECT_EQ(log.ErrorCount, 0);
  EXPECT_TRUE(log.Warnings);
  const qsizetype at = log.Log.indexOf(QStringLiteral("Запись файла BoolFile -> ") + dir.path() + QStringLiteral("/qvca.txt ..."));
  ASSERT_GE(at, 0);
  // Only the beginning is compared, because the reason after the colon comes from the system. The
  // error takes the place of the result line, and the next entry shows the run going on to
  // Element.txt.
  EXPECT_TRUE(log.Log[at + 1].startsWith(QStringLiteral("Ошибка записи файла ") + dir.path() + QStringLiteral("/qvca.txt: ")));
  EXPECT_TRUE(log.Log[at + 2].startsWith(QStringLiteral("Запись файла ElementFile -> ")));
  EXPECT_EQ(texts(), QStringList({QStringLiteral("Обнаружены предупреждения\nПросмотреть результаты?"),
                                  QStringLiteral("Трансляция прошла успешно.")}));
  EXPECT_TRUE(QFile::exists(file(QStringLiteral("qvca.dat"))));
}
