/*
 * Checks how three lists, for devices, CNC versions and PLC timings, are loaded from text files in
 * a folder. A missing file is created from the built-in list, a valid one replaces that list, and
 * a damaged one is reported and kept while the built-in list is used. load() has to run first; the
 * lists and timer bases are then asked for. A scripted UI collects the messages, so silence can be
 * checked as well.
 */
#include "app/DeviceLists.h"
#include "platform/Cp1251.h"
#include "platform/ScriptedUi.h"
#include "support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

using testsupport::readFile;
using testsupport::writeFile;

TEST(DeviceLists, WithoutFilesTheBuiltInListsAreWrittenAndUsed)
{
  testsupport::TempDir dir;
  ScriptedUi ui;
  DeviceLists lists;
  lists.load(dir.path());
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(readFile(dir.file(QStringLiteral("QVdevise.txt"))), QByteArray("QV4x\r\nORK PLC\r\n"));
  EXPECT_EQ(readFile(dir.file(QStringLiteral("QV4version.txt"))), QByteArray("v3.xx\r\nv4.xx\r\n"));
  const QByteArray timings = readFile(dir.file(QStringLiteral("STMversion.txt")));
  // The last entry ends in CR LF too, so eight line ends match eight timings.
  EXPECT_EQ(timings.count("\r\n"), 8);
  EXPECT_EQ(lists.list(DeviceLists::PlcTimings).size(), 8);
  EXPECT_EQ(lists.pathOf(DeviceLists::Devices), dir.file(QStringLiteral("QVdevise.txt")));
}

TEST(DeviceLists, FilesReplaceTheBuiltInEntries)
{
  testsupport::TempDir dir;
  ScriptedUi ui;
  // The name in Cyrillic is stored in code page 1251, which is the encoding the loader has to
  // read.
  ASSERT_TRUE(writeFile(dir.file(QStringLiteral("QVdevise.txt")), Cp1251::encode(QStringLiteral("QV4x\r\nORK PLC\r\nСтенд\r\n"))));
  ASSERT_TRUE(writeFile(dir.file(QStringLiteral("QV4version.txt")), "v3.xx\r\n\r\nv5"));  // an empty line is an entry
  // Bare line feeds are accepted as line ends, although the lists are written with CR LF.
  ASSERT_TRUE(writeFile(dir.file(QStringLiteral("STMversion.txt")), "4\n8\n"));
  DeviceLists lists;
  lists.load(dir.path());
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(lists.list(DeviceLists::Devices),
            (QStringList{QStringLiteral("QV4x"), QStringLiteral("ORK PLC"), QStringLiteral("Стенд")}));
  EXPECT_EQ(lists.list(DeviceLists::CncVersions), (QStringList{QStringLiteral("v3.xx"), QString(), QStringLiteral("v5")}));
  // The second argument is a zero-based index into the timings: with 4 and 8 loaded, index 1 gives
  // 8. Only device 1 uses the list here; devices 0 and 2 get 50 even for an index that the list
  // holds.
  EXPECT_EQ(lists.timerBase(1, 1), 8);
  EXPECT_EQ(lists.timerBase(1, 2), 50);  // past the list
  EXPECT_EQ(lists.timerBase(0, 1), 50);
  EXPECT_EQ(lists.timerBase(2, 0), 50);
}

TEST(DeviceLists, ADamagedFileKeepsTheBuiltInListAndIsReported)
{
  struct Case {
    const char* file;
    QByteArray bytes;
    const char* why;
  };
  // Timings must be numbers within a range, so 0 and 999999 are refused, and the message counts
  // lines from 1. An empty line is an error among timings, though it is a valid entry among
  // versions. The other cases cover binary content, control characters, an empty file and one
  // above the size limit.
  const Case cases[] = {
    {"STMversion.txt", "2\r\n3\r\nбыстро\r\n", "строка 3"},
    {"STMversion.txt", "2\r\n\r\n5\r\n", "строка 2"},
    {"STMversion.txt", "0\r\n", "строка 1"},
    {"STMversion.txt", "999999\r\n", "строка 1"},
    {"QVdevise.txt", QByteArray("QV4x\r\n") + QByteArray(3, '\0'), "не текстовый"},
    {"QV4version.txt", "v3\x01\r\n", "управляющие"},
    {"QVdevise.txt", "", "ни одной строки"},
    {"QVdevise.txt", QByteArray(DeviceLists::kMaxFileSize + 10, 'x'), "слишком велик"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    testsupport::TempDir dir;
    ScriptedUi ui;
    ASSERT_TRUE(writeFile(dir.file(QString::fromLatin1(c.file)), c.bytes));
    DeviceLists lists;
    lists.load(dir.path());
    // The other two files are merely missing and get created silently, so the single message
    // belongs to the damaged one.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].type, Ui::MsgType::Error);
    EXPECT_TRUE(ui.lastText().contains(QString::fromUtf8(c.why))) << ui.lastText().toStdString();
    EXPECT_TRUE(ui.lastText().contains(QStringLiteral("Используется встроенный список.")));
    // All lists are compared, which also shows that one bad file does not disturb its neighbours.
    for (int k = 0; k < DeviceLists::kKinds; ++k)
      EXPECT_EQ(lists.list(DeviceLists::Kind(k)), DeviceLists::builtIn(DeviceLists::Kind(k)));
    // The damaged file is left as it was.
    EXPECT_EQ(readFile(dir.file(QString::fromLatin1(c.file))), c.bytes);
  }
}

TEST(DeviceLists, AFolderThatCannotBeWrittenIsReported)
{
  testsupport::TempDir dir;
  ScriptedUi ui;
  // A file where the folder should be: nothing can be written into it.
  const QString notAFolder = dir.file(QStringLiteral("blocked"));
  ASSERT_TRUE(writeFile(notAFolder, "x"));
  DeviceLists lists;
  lists.load(notAFolder);
  // One message for each list: a failed write does not stop the loading of the next one, and the
  // built-in entries remain usable.
  EXPECT_EQ(ui.messages.size(), 3u);
  EXPECT_TRUE(ui.lastText().startsWith(QStringLiteral("Не удалось записать файл")));
  EXPECT_EQ(lists.list(DeviceLists::Devices), DeviceLists::builtIn(DeviceLists::Devices));
}
