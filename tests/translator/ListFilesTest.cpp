// The compile log and the list files of a small sample project, line by line.
#include "TranslationFixture.h"

#include "model/LogicElements.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace translatortest;
using namespace Entitys;

namespace {

QString pin(const QString& name, bool output, bool inverse = false)
{
  return u'%' + name.leftJustified(15) + u' ' + (output ? QStringLiteral("out ") : QStringLiteral("in ")) +
         (inverse ? QStringLiteral("inverse") : QString());
}

// A driver pin's signal line: its name in 12 characters, then its driver
// and bit.
QString signal(const QString& name, const QString& tail)
{
  return name.leftJustified(12) + tail;
}

// pump.sch: A1 = X1 and not X2, into the connector "run".
// motor.sch: T1, a timer of 100 ms started by "run" and reset by X3, drives Y1.
class SampleProject : public ::testing::Test, public TranslationFixture
{
protected:
  void SetUp() override
  {
    SchemeBuilder pump = scheme(QStringLiteral("pump.sch"));
    auto* a = pump.add<TAndElement>(QStringLiteral("A1"), 1);
    a->SetInCount(2);
    a->GetInput(1)->Inverse = true;
    pump.wire(a->GetInput(0), QStringLiteral("X1"));
    pump.wire(a->GetInput(1), QStringLiteral("X2"));
    pump.connector(a->GetOutput(0), QStringLiteral("run"));
    pump.save();
    SchemeBuilder motor = scheme(QStringLiteral("motor.sch"));
    auto* t = motor.add<TTimerElement>(QStringLiteral("T1"), 1);
    t->SetTime(100);
    motor.connector(t->GetInput(0), QStringLiteral("run"));
    motor.wire(t->GetInput(1), QStringLiteral("X3"));
    motor.wire(t->GetOutput(0), QStringLiteral("Y1"));
    motor.save();
  }
};

}  // namespace

TEST_F(SampleProject, ListFilesHoldWhatTheSchemesSay)
{
  translate();
  ASSERT_EQ(log.ErrorCount, 0) << log.Log.join(u'\n').toStdString();

  // The timer ends its block with an empty line of its own.
  EXPECT_EQ(listFile(QStringLiteral("Element.txt")),
            QStringList({QStringLiteral("A1 and"), pin(QStringLiteral("run"), true), pin(QStringLiteral("X1"), false),
                         pin(QStringLiteral("X2"), false, true), QString(), QStringLiteral("T1 timer 2"),
                         pin(QStringLiteral("run"), false), pin(QStringLiteral("X3"), false),
                         pin(QStringLiteral("Y1"), true), QString(), QString()}));
  EXPECT_EQ(listFile(QStringLiteral("Signal.txt")),
            QStringList({signal(QStringLiteral("X1"), QStringLiteral(" IN1 0")),
                         signal(QStringLiteral("X2"), QStringLiteral(" IN1 1")), signal(QStringLiteral("run"), QString()),
                         QStringLiteral("_null_in_"), QStringLiteral("_null_out_"),
                         signal(QStringLiteral("X3"), QStringLiteral(" IN1 2")),
                         signal(QStringLiteral("Y1"), QStringLiteral(" OUT1 0"))}));
  EXPECT_EQ(listFile(QStringLiteral("Driver.txt")),
            QStringList({QStringLiteral("IN1 in DIN 00000000 16 0"), QStringLiteral("OUT1 out DOUT 00000010 16 0")}));
  EXPECT_EQ(listFile(QStringLiteral("DriverType.txt")), QStringList({QStringLiteral("DIN 1"), QStringLiteral("DOUT 2")}));
  // In the order of the drivers table, then the connector and net lines.
  EXPECT_EQ(listFile(QStringLiteral("Comment.txt")),
            QStringList({QStringLiteral("0;X1;IN1;вход 1"), QStringLiteral("0;Y1;OUT1;"), QStringLiteral("1;X2;IN1;вход 2"),
                         QStringLiteral("2;X3;IN1;вход 3"), QStringLiteral("0;run;_VAR_Driver_;"),
                         QStringLiteral("0;_null_in_;_VAR_Driver_;"), QStringLiteral("0;_null_out_;_VAR_Driver_;")}));
  EXPECT_FALSE(QFile::exists(file(QStringLiteral("qvca.txt"))));

  const TTranslatorProject::Statistics& s = project.statistics;
  EXPECT_EQ(s.InputCount, 3);
  EXPECT_EQ(s.OutputCount, 1);
  EXPECT_EQ(s.TransitCount, 1);
  EXPECT_EQ(s.TemporaryCount, 2);
  EXPECT_EQ(s.ElementCount, 2);
  EXPECT_EQ(s.TimerCount, 1);
}

TEST_F(SampleProject, CompileLogFollowsThePhases)
{
  translate();
  const QStringList lines = listFile(QStringLiteral("err.log"));
  const QString folder = dir.path() + u'/';
  const QStringList head{
      QStringLiteral("Velkator version: "),
      QStringLiteral("Device: 0.0"),
      QString(),  // the time
      QStringLiteral("------------------------------------------------"),
      QString(),
      QStringLiteral("Чтение и обработка файлов проекта:"),
      QString(),
      QStringLiteral("Чтение файла ") + folder + QStringLiteral("pump.sch..."),
      QStringLiteral(" ОК"),
      QStringLiteral("Обработка файла ") + folder + QStringLiteral("pump.sch..."),
      QStringLiteral(" ОК"),
      QString(),
      QStringLiteral("Чтение файла ") + folder + QStringLiteral("motor.sch..."),
      QStringLiteral(" ОК"),
      QStringLiteral("Обработка файла ") + folder + QStringLiteral("motor.sch..."),
      QStringLiteral(" ОК"),
      QString(),
      QString(),
      QStringLiteral("Проверки сигналов:"),
      QStringLiteral("Проверка-1:"),
      QStringLiteral(" OK"),
      QStringLiteral("Проверка связей и переходных сигналов (переходов со схемы на схему)"),
      QStringLiteral(" OK"),
      QString(),
      QStringLiteral("Проверка-2:"),
      QStringLiteral(" OK"),
      QStringLiteral("Проверка связей и переходных сигналов (переходов со схемы на схему)"),
      QStringLiteral(" OK"),
      QString(),
      QString(),
      QStringLiteral("Запись временных файлов:"),
      QStringLiteral("Запись файла ElementFile -> ") + folder + QStringLiteral("Element.txt ..."),
      QStringLiteral(" ОK"),
      QStringLiteral("Запись файла SignalFile -> ") + folder + QStringLiteral("Signal.txt ..."),
      QStringLiteral(" ОK"),
      QStringLiteral("Запись файла DriverFile -> ") + folder + QStringLiteral("Driver.txt ..."),
      QStringLiteral(" ОK"),
      QStringLiteral("Запись файла DriverType -> ") + folder + QStringLiteral("DriverType.txt ..."),
      QStringLiteral(" ОK"),
      QStringLiteral("Запись файла CommentFile -> ") + folder + QStringLiteral("Comment.txt ..."),
      QStringLiteral(" ОK"),
      QString(),
      QString(),
      QStringLiteral("Трансляция временных файлов в файл ПЛК ..."),
      QStringLiteral("   DriverTypeFile -> ") + folder + QStringLiteral("DriverType.txt"),
      QStringLiteral("   DriverFile -> ") + folder + QStringLiteral("Driver.txt"),
      QStringLiteral("   SignalFile -> ") + folder + QStringLiteral("Signal.txt"),
      QStringLiteral("   CommentFile -> ") + folder + QStringLiteral("Comment.txt"),
      QStringLiteral("   ElementFile -> ") + folder + QStringLiteral("Element.txt"),
      QStringLiteral("   OutputFile -> ") + folder + QStringLiteral("qvca.dat"),
      QStringLiteral("   ErrorFile -> ") + folder + QStringLiteral("err.log"),
      QStringLiteral("   Iteration = 1"),
      QStringLiteral("   Code = 1"),
      QString(),
  };
  ASSERT_GT(lines.size(), head.size());
  for (int i = 0; i < head.size(); ++i) {
    SCOPED_TRACE(i);
    if (i == 2)
      EXPECT_TRUE(lines[i].startsWith(QStringLiteral("Time: ")));
    else
      EXPECT_EQ(lines[i], head[i]);
  }
  // The library's own lines, then the outcome.
  EXPECT_TRUE(lines[head.size()].startsWith(QStringLiteral("   Компиляция списков в ")));
  EXPECT_EQ(lines.last(), QStringLiteral("Tрансляция Ок"));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, QStringLiteral("Трансляция прошла успешно."));
  EXPECT_EQ(ui.messages[0].type, Ui::MsgType::Information);
  EXPECT_EQ(ui.messages[0].buttons, Ui::Yes);
  EXPECT_TRUE(QFile::exists(file(QStringLiteral("qvca.dat"))));
  EXPECT_TRUE(QFile::exists(file(QStringLiteral("Debuqvca.dat"))));
}

TEST_F(SampleProject, TwoRunsWriteTheSameFiles)
{
  translate();
  const QStringList elements = listFile(QStringLiteral("Element.txt"));
  const QStringList comments = listFile(QStringLiteral("Comment.txt"));
  const QByteArray data = debugData();
  translate();
  // The timer ends its block with an empty line of its own.
  EXPECT_EQ(listFile(QStringLiteral("Element.txt")), elements);
  EXPECT_EQ(listFile(QStringLiteral("Comment.txt")), comments);
  EXPECT_EQ(debugData(), data);
}
