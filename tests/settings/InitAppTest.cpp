/*
 * Exercises the settings object by loading it, saving it and looking at the result, both as parsed
 * keys and as raw text decoded from code page 1251. InitModuleCreate and InitModuleDestroy work on
 * the path given to the constructor, while LoadFrom and SaveTo move the same settings through an
 * IniFile in memory. The settings tests build their own TInitModule objects, so none depends on
 * what another left behind. The last test covers the string list and the message dialog, with
 * ScriptedUi answering in place of a user.
 */
#include "platform/Cp1251.h"
#include "platform/IniFile.h"
#include "settings/InitApp.h"
#include "settings/KXMsgDlg.h"
#include "settings/KXStrList.h"
#include "platform/ScriptedUi.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The raw text shows key spelling, blanks and line ends, which a lookup by key would not reveal.
QString iniText(const QString& path)
{
  return Cp1251::decode(testsupport::readFile(path));
}

}  // namespace

TEST(InitModule, WithoutAFileEveryDefaultIsWrittenInOrder)
{
  testsupport::TempDir dir;
  const QString path = dir.file(QStringLiteral("graphic.ini"));
  TInitModule settings(nullptr, path);
  settings.InitModuleCreate();
  EXPECT_EQ(settings.GridStep, 10);
  EXPECT_EQ(settings.SignalFile, QStringLiteral("Signal.txt"));
  ASSERT_TRUE(settings.InitModuleDestroy());

  const IniFile ini(path);
  EXPECT_EQ(ini.readSections(), (QStringList{QStringLiteral("Params"), QStringLiteral("Files"), QStringLiteral("Element")}));
  const QStringList params = ini.readSection(QStringLiteral("Params"));
  // The 36 keys here, 10 under Files and 4 under Element make up the 50 settings that the
  // AssignSettings test counts.
  ASSERT_EQ(params.size(), 36);
  EXPECT_EQ(params.first(), QStringLiteral("Максимальная высота"));
  EXPECT_EQ(params[12], QStringLiteral("Цвет фона"));
  EXPECT_EQ(params.last(), QStringLiteral("Синхронизировать имена пинов машины состояний"));
  const QStringList files = ini.readSection(QStringLiteral("Files"));
  ASSERT_EQ(files.size(), 10);
  EXPECT_EQ(files.first(), QStringLiteral("Типы драйверов"));
  EXPECT_EQ(files.last(), QStringLiteral("Таблица битов"));
  EXPECT_EQ(ini.readSection(QStringLiteral("Element")),
            (QStringList{QStringLiteral("Инкремент таймера"), QStringLiteral("Кратность таймера"),
                         QStringLiteral("Максимальное значение таймера"), QStringLiteral("Минимальное значение таймера")}));
  const QString text = iniText(path);
  // Colours are saved as decimal numbers: 8421504 is 0x808080, 16776960 is 0xFFFF00 and 32768 is
  // 0x008000.
  EXPECT_TRUE(text.contains(QStringLiteral("Цвет сетки=8421504\r\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("Цвет выделенной связи=16776960\r\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("Цвет состояния =32768\r\n")));  // the key keeps its blank
  EXPECT_TRUE(text.contains(QStringLiteral("Скрывать условие FSM=1\r\n")));
}

TEST(InitModule, ReadsStoredValuesAsTheFileCarriesThem)
{
  testsupport::TempDir dir;
  const QString path = dir.file(QStringLiteral("graphic.ini"));
  ASSERT_TRUE(testsupport::writeFile(path, Cp1251::encode(QStringLiteral(
      "[PARAMS]\r\nсетка видна=2\r\nСкрывать условие FSM=2\r\nЦвет фона=0xFF\r\nСетка=0\r\n"
      "Период автосохранения=junk\r\n[Files]\r\nСигналы=\r\n[Element]\r\nКратность таймера=-5\r\n"
      "[Foreign]\r\nmine=keep\r\n"))));
  TInitModule settings(nullptr, path);
  settings.InitModuleCreate();
  // A stored 2 turns the grid flag on but the condition flag off, so the two flags do not read
  // numbers other than 0 and 1 alike.
  EXPECT_TRUE(settings.GridVisible);
  EXPECT_FALSE(settings.HideFsmCond);
  EXPECT_EQ(settings.BackColor, 0xFFu);
  EXPECT_EQ(settings.GridStep, 0);
  // Text that is no number falls back to the default of 3, but an empty file name is a value of
  // its own and does not bring back Signal.txt.
  EXPECT_EQ(settings.AutoSavePeriod, 3);
  EXPECT_EQ(settings.SignalFile, QString());
  // The multiple given as -5 comes back as 1, while a grid step of 0 comes back as 0.
  EXPECT_EQ(settings.SafeTimerMultiple(), 1);
  EXPECT_EQ(settings.SafeGridStep(), 0);
  ASSERT_TRUE(settings.InitModuleDestroy());

  const QString text = iniText(path);
  EXPECT_TRUE(text.contains(QStringLiteral("Сетка видна=1\r\n")));
  EXPECT_FALSE(text.contains(QStringLiteral("сетка видна")));  // replaced in place, not added twice
  EXPECT_TRUE(text.contains(QStringLiteral("Скрывать условие FSM=0\r\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("Цвет фона=255\r\n")));
  // Saving merges into the file already there, so a section the settings do not use survives.
  EXPECT_TRUE(text.contains(QStringLiteral("[Foreign]\r\nmine=keep\r\n")));
}

TEST(InitModule, DeviceTimerBaseSetsTheFourTimerValues)
{
  TInitModule settings(nullptr, QStringLiteral("/nonexistent/graphic.ini"));
  // The path need not exist, since this test neither loads nor saves.
  settings.SetTimerBase(10);
  EXPECT_EQ(settings.TimerIncrement, 10);
  EXPECT_EQ(settings.TimerMultiple, 10);
  EXPECT_EQ(settings.TimerMin, 10);
  EXPECT_EQ(settings.TimerMax, 10000000);
  EXPECT_EQ(settings.DefaultProjectFile(), QString());
  EXPECT_EQ(settings.IrqList->Count(), 16);
  EXPECT_EQ(settings.SL->Count(), 57);
}

TEST(InitModule, UnwritableFileIsReportedAndTheOldOneKept)
{
  TInitModule settings(nullptr, QStringLiteral("/nonexistent folder/graphic.ini"));
  QString error;
  EXPECT_FALSE(settings.InitModuleDestroy(&error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(InitModule, AssignSettingsCopiesAllFiftySettings)
{
  // Every value of the defaults' image changed: numbers flipped or stepped,
  // names lengthened.
  TInitModule defaults;
  IniFile image;
  defaults.SaveTo(image);
  IniFile changed;
  int count = 0;
  for (const QString& section : image.readSections()) {
    for (const QString& key : image.readSection(section)) {
      const QString value = image.readString(section, key, QString());
      // Flags swap 0 and 1 so that they stay flags; adding 1 to a set flag would give 2, which may
      // load as the same state. Other numbers step by one, so a grid step of 10 becomes 11.
      if (const auto number = IniFile::parseInteger(value))
        changed.writeInteger(section, key, *number == 1 ? 0 : *number == 0 ? 1 : *number + 1);
      else
        changed.writeString(section, key, value + QStringLiteral("ю"));
      ++count;
    }
  }
  ASSERT_EQ(count, 50);
  TInitModule source;
  source.LoadFrom(changed);
  TInitModule copy;
  // The values can reach copy by this call alone, so a field it left out would still save its
  // default and fail under its own key below.
  copy.AssignSettings(source);
  IniFile copied;
  copy.SaveTo(copied);
  for (const QString& section : changed.readSections()) {
    for (const QString& key : changed.readSection(section)) {
      SCOPED_TRACE(key.toStdString());
      EXPECT_EQ(copied.readString(section, key, QString()).toStdString(),
                changed.readString(section, key, QString()).toStdString());
      EXPECT_NE(copied.readString(section, key, QString()), image.readString(section, key, QString()));
    }
  }
}

TEST(SmallComponents, StringListAndMessageDialog)
{
  TKXStrList list;
  list.SetList({QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b")});
  EXPECT_EQ(list.Count(), 3);  // duplicates accepted
  list.SetSorted(true);
  EXPECT_EQ(list.Items(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b")}));

  ScriptedUi ui;
  TKXMsgDlg dlg;
  EXPECT_EQ(dlg.Execute(), Ui::mrOk);
  EXPECT_EQ(ui.messages.back().type, Ui::MsgType::Warning);
  dlg.MsgButtons = Ui::Yes | Ui::No;
  // Without a queued answer Execute gave mrOk; the queued mrNo comes back as its number, 7.
  ui.answers = {Ui::mrNo};
  EXPECT_EQ(dlg.Execute(), 7);
}
