// The single-scheme translation of an open window's document.
#include "TranslationFixture.h"

#include "model/LogicElements.h"
#include "settings/InitApp.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace translatortest;
using namespace Entitys;

namespace {

// Nothing here calls save(): the translation gets the builder's document straight from memory, as
// it would from an open window.
class SchemeTranslation : public ::testing::Test, public TranslationFixture
{
protected:
  // The base classes are constructed before the members, so scheme() can already be used to
  // initialise pump.
  SchemeTranslation() : pump(scheme(QStringLiteral("pump.sch"))) {}

  // A1 = X1 and X2 into Y1, numbered as given.
  void build(int first = 1, int second = 2)
  {
    // The link from A1 to B1 carries no signal name, so the translation has to invent one: it
    // appears as _var0 in the equations text. Equal values for first and second give the unordered
    // scheme.
    auto* a = pump.add<TAndElement>(QStringLiteral("A1"), first);
    a->SetInCount(2);
    pump.wire(a->GetInput(0), QStringLiteral("X1"));
    pump.wire(a->GetInput(1), QStringLiteral("X2"));
    auto* b = pump.add<TOrElement>(QStringLiteral("B1"), second);
    pump.join(a->GetOutput(0), b->GetInput(0));
    pump.wire(b->GetOutput(0), QStringLiteral("Y1"));
  }
  bool run(bool isExport = false)
  {
    const QString folder = dir.path() + u'/';
    // Both variants take the same arguments and return true on success, warnings included.
    return isExport ? log.TranslateSchemeExport(folder, logPath(), &pump.doc())
                    : log.TranslateScheme(folder, logPath(), &pump.doc());
  }
  QString logPath() const { return file(QStringLiteral("Debuerr.log")); }
  bool exists(const char* name) const { return QFile::exists(file(QString::fromUtf8(name))); }

  SchemeBuilder pump;
};

}  // namespace

TEST_F(SchemeTranslation, WritesTheSchemesOwnFilesAndDebugCopy)
{
  build();
  EXPECT_TRUE(run());
  // The scheme's name is put before each file name. The driver lists are not written for a single
  // scheme, and the project's own Element.txt must not appear.
  EXPECT_TRUE(exists("pumpElement.txt"));
  EXPECT_TRUE(exists("pumpSignal.txt"));
  EXPECT_TRUE(exists("pumpComment.txt"));
  EXPECT_FALSE(exists("pumpDriver.txt"));
  EXPECT_FALSE(exists("pumpDriverType.txt"));
  EXPECT_TRUE(exists("Debupumpqvca.dat"));
  // A run without errors or warnings removes its log at the end, which is also the last entry in
  // memory.
  EXPECT_FALSE(exists("Debuerr.log"));
  EXPECT_FALSE(exists("Element.txt"));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, QStringLiteral("Трансляция схемы pump прошла успешно."));
  EXPECT_EQ(ui.messages[0].type, Ui::MsgType::Information);
  EXPECT_EQ(log.Log.first(), QStringLiteral(" Проверка схемы pump..."));
  EXPECT_EQ(log.Log.last(), QStringLiteral("Удаление временных файлов..."));
  EXPECT_TRUE(log.Log.contains(QStringLiteral("Tрансляция Ок")));
  // The flag on the document and the element list in the log serve the run only. Both must be
  // reset, since the document stays open afterwards.
  EXPECT_FALSE(pump.doc().ExpandSymbols);
  EXPECT_FALSE(log.SchemeElementList);
}

TEST_F(SchemeTranslation, ExportVariantTranslatesTheSame)
{
  build();
  EXPECT_TRUE(run(true));
  EXPECT_TRUE(exists("Debupumpqvca.dat"));
}

TEST_F(SchemeTranslation, TwoRunsInARowWriteTheSameFiles)
{
  build();
  ASSERT_TRUE(run());
  // The bytes are kept from the first run. Anything it left behind in the document or in log that
  // reaches the output would make the second run differ.
  const QByteArray elements = testsupport::readFile(file(QStringLiteral("pumpElement.txt")));
  const QByteArray data = testsupport::readFile(file(QStringLiteral("Debupumpqvca.dat")));
  ASSERT_TRUE(run());
  EXPECT_EQ(testsupport::readFile(file(QStringLiteral("pumpElement.txt"))), elements);
  EXPECT_EQ(testsupport::readFile(file(QStringLiteral("Debupumpqvca.dat"))), data);
}

TEST_F(SchemeTranslation, DuplicateNumbersAnsweredNoStopTheRun)
{
  build(1, 1);
  // The first No refuses the renumbering, the second refuses to view the log.
  ui.answers = {Ui::mrNo, Ui::mrNo};
  EXPECT_FALSE(run());
  EXPECT_TRUE(log.Log.contains(QStringLiteral("В схеме несколько элементов с одинаковым порядком. Трансляция прервана.")));
  EXPECT_FALSE(exists("pumpElement.txt"));
  EXPECT_FALSE(exists("Debupumpqvca.dat"));
  EXPECT_TRUE(exists("Debuerr.log"));
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, QStringLiteral("Схема не упорядочена! Установить порядок обработки  по именам?"));
  EXPECT_EQ(ui.messages[1].text, QStringLiteral("Обнаружены ошибки\nПросмотреть результаты?"));
  // The early stop must reset the flag as well, not just the successful path.
  EXPECT_FALSE(pump.doc().ExpandSymbols);
}

TEST_F(SchemeTranslation, ErrorsOfTheElementWritersFailTheRun)
{
  build();
  // The order number 3 continues 1 and 2, so the order check passes and the failure comes from
  // writing the element.
  pump.add<TAndElement>(QStringLiteral("C1"), 3)->Type.clear();
  // An old debug copy is planted to show that a failed run removes it.
  ASSERT_TRUE(testsupport::writeFile(file(QStringLiteral("Debupumpqvca.dat")), "old"));
  EXPECT_FALSE(run());
  EXPECT_TRUE(log.Log.contains(QStringLiteral("Элемент C1не имеет типа.")));
  EXPECT_FALSE(exists("Debupumpqvca.dat"));
  EXPECT_TRUE(exists("Debuerr.log"));
}

TEST_F(SchemeTranslation, WarningsKeepTheLog)
{
  build();
  auto* c = pump.add<TOrElement>(QStringLiteral("C1"), 3);
  // A connector that is read but driven nowhere. In one scheme this cannot be more than a warning,
  // as its driver may stand in another, so the run still returns true.
  pump.connector(c->GetInput(0), QStringLiteral("fromElsewhere"));
  pump.wire(c->GetOutput(0), QStringLiteral("Y2"));
  EXPECT_TRUE(run());
  EXPECT_TRUE(log.Warnings);
  EXPECT_TRUE(log.Log.contains(QStringLiteral("   Сигнал fromElsewhere не является выходным ни на одной схеме")));
  // Unlike after a clean run, the log file stays.
  EXPECT_TRUE(exists("Debuerr.log"));
  EXPECT_EQ(ui.messages.back().text, QStringLiteral("Трансляция схемы pump прошла успешно."));
}

TEST_F(SchemeTranslation, EquationsTextFollowsTheSetting)
{
  build();
  TInitModule settings(nullptr, QString());
  // The global points at a local object, so it has to be null again before the test returns.
  InitModule = &settings;
  settings.GenerateTextLogic = true;
  EXPECT_TRUE(run());
  // A1's unnamed output becomes _var0, and B1 with its single input passes it on to Y1.
  EXPECT_EQ(listFile(QStringLiteral("pumpqvca.txt")), QStringList({QStringLiteral("_var0 = [ X1 & X2 ]"),
                                                                  QStringLiteral("Y1 = [ _var0 ]")}));
  const qsizetype at = log.Log.indexOf(QStringLiteral("Генерация текстового файла булевых уравнений.(qvca.txt)"));
  ASSERT_GE(at, 0);
  EXPECT_EQ(log.Log[at + 1], QStringLiteral("Запись временных файлов..."));

  // The export variant writes none.
  ASSERT_TRUE(QFile::remove(file(QStringLiteral("pumpqvca.txt"))));
  EXPECT_TRUE(run(true));
  EXPECT_FALSE(exists("pumpqvca.txt"));
  InitModule = nullptr;
}
