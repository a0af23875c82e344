#include "TranslationFixture.h"

#include "platform/ScriptedUi.h"
#include "support/TestSupport.h"
#include "support/ZipWriter.h"
#include "translator/LogFile.h"
#include "translator/PackedDataFile.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray pattern(int size, char seed)
{
  QByteArray bytes(size, Qt::Uninitialized);
  for (int i = 0; i < size; ++i)
    bytes[i] = char(seed + i * 7);
  return bytes;
}

std::optional<PackedDataFile::ArchiveSpan> locate(QByteArray bytes)
{
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::ReadOnly))
    return std::nullopt;
  return PackedDataFile::locateArchive(buffer);
}

class PackedFile : public ::testing::Test
{
protected:
  QString file(const QString& name) const { return dir.file(name); }
  bool write(const QByteArray& data, const QByteArray& archive)
  {
    return testsupport::writeFile(file(QStringLiteral("qvca.dat")), data) &&
           testsupport::writeFile(file(QStringLiteral("sources.zip")), archive);
  }
  QString packed() const { return file(QStringLiteral("qvcaarc.dat")); }

  testsupport::TempDir dir;
  ScriptedUi ui;
};

}  // namespace

TEST_F(PackedFile, HoldsTheDataFileTenZerosTheArchiveAndItsLengthTwice)
{
  const QByteArray data = pattern(1024, 1);
  const QByteArray archive = pattern(3000, 2);
  ASSERT_TRUE(write(data, archive));
  QString error;
  ASSERT_TRUE(PackedDataFile::write(packed(), file(QStringLiteral("qvca.dat")), file(QStringLiteral("sources.zip")),
                                    &error))
      << error.toStdString();
  const QByteArray bytes = testsupport::readFile(packed());
  ASSERT_EQ(bytes.size(), 4042);
  EXPECT_EQ(bytes.left(1024), data);
  EXPECT_EQ(bytes.mid(1024, 10), QByteArray(10, '\0'));
  EXPECT_EQ(bytes.mid(1034, 3000), archive);
  EXPECT_EQ(bytes.right(8), QByteArray::fromHex("B80B0000B80B0000"));
  EXPECT_EQ(bytes, testsupport::packedDataFile(data, archive));

  // An empty archive: the data file, ten zeros, eight zeros.
  ASSERT_TRUE(write(data, QByteArray()));
  ASSERT_TRUE(PackedDataFile::write(packed(), file(QStringLiteral("qvca.dat")), file(QStringLiteral("sources.zip"))));
  EXPECT_EQ(testsupport::readFile(packed()), data + QByteArray(18, '\0'));
}

TEST_F(PackedFile, TheArchiveComesBackFromItsTrailer)
{
  const QByteArray archive = pattern(5000, 3);
  const QByteArray bytes = testsupport::packedDataFile(pattern(777, 4), archive);
  const auto span = locate(bytes);
  ASSERT_TRUE(span);
  EXPECT_EQ(span->offset, bytes.size() - 5008);
  EXPECT_EQ(span->length, 5000);
  EXPECT_EQ(bytes.mid(span->offset, span->length), archive);
  // No data file in front of the pad is still a packed file.
  EXPECT_TRUE(locate(testsupport::packedDataFile(QByteArray(), archive)));
}

TEST_F(PackedFile, RefusesTrailersThatDescribeNoArchiveInside)
{
  const QByteArray good = testsupport::packedDataFile(pattern(100, 5), pattern(50, 6));
  auto withTrailer = [&](const char* hex) {
    QByteArray bytes = good;
    bytes.chop(8);
    return bytes + QByteArray::fromHex(hex);
  };
  QByteArray padNotZero = good;
  padNotZero[105] = 'x';
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"lengths differ", withTrailer("3200000033000000")},
      {"length 0", withTrailer("0000000000000000")},
      {"longer than the file", withTrailer("FFFFFFFFFFFFFFFF")},
      {"no room for the pad", withTrailer("9B0000009B000000")},
      {"pad not zero", padNotZero},
      {"shorter than a trailer", QByteArray::fromHex("0100000001000000")},
      {"empty", QByteArray()},
  };
  ASSERT_TRUE(locate(good));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(locate(c.bytes));
  }
}

TEST_F(PackedFile, AFailedWriteKeepsThePreviousFile)
{
  ASSERT_TRUE(testsupport::writeFile(packed(), "previous"));
  ASSERT_TRUE(testsupport::writeFile(file(QStringLiteral("qvca.dat")), "data"));
  QString error;
  EXPECT_FALSE(PackedDataFile::write(packed(), file(QStringLiteral("qvca.dat")), file(QStringLiteral("gone.zip")),
                                     &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(testsupport::readFile(packed()), QByteArray("previous"));

  // An archive of 4 GiB would not fit its length field (a sparse file).
  QFile big(file(QStringLiteral("big.zip")));
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  ASSERT_TRUE(big.resize(PackedDataFile::kMaxArchiveSize + 1));
  big.close();
  EXPECT_FALSE(PackedDataFile::write(packed(), file(QStringLiteral("qvca.dat")), big.fileName(), &error));
  EXPECT_EQ(testsupport::readFile(packed()), QByteArray("previous"));
  QFile::remove(big.fileName());
}

TEST_F(PackedFile, TheTranslatorWritesItOnlyAfterARunWithoutErrors)
{
  translatortest::TestProject project(dir.path());
  TLogFile log;
  const QByteArray data = pattern(64, 7);
  const QByteArray archive = pattern(300, 8);
  ASSERT_TRUE(write(data, archive));

  log.ErrorCount = 1;
  log.AppendSourcesArchive(&project, file(QStringLiteral("sources.zip")));
  EXPECT_FALSE(QFile::exists(packed()));

  log.ErrorCount = 0;
  log.AppendSourcesArchive(&project, file(QStringLiteral("sources.zip")));
  EXPECT_EQ(testsupport::readFile(packed()), testsupport::packedDataFile(data, archive));
  EXPECT_TRUE(ui.messages.empty());

  // A missing archive: the last packed file stays, and the user hears of it
  // in a message and in the compile log.
  log.AppendSourcesArchive(&project, file(QStringLiteral("gone.zip")));
  EXPECT_EQ(testsupport::readFile(packed()), testsupport::packedDataFile(data, archive));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.lastText().startsWith(QStringLiteral("Не удалось записать файл "))) << ui.lastText().toStdString();
  EXPECT_EQ(log.Log.last(), ui.lastText());
  EXPECT_TRUE(TLogFile::BytesToList(testsupport::readFile(project.GetErrorFilePath())).join(u'\n').contains(
      QStringLiteral("Не удалось записать файл ")));

  // Without a data file nothing happens.
  ASSERT_TRUE(QFile::remove(file(QStringLiteral("qvca.dat"))));
  ASSERT_TRUE(QFile::remove(packed()));
  log.AppendSourcesArchive(&project, file(QStringLiteral("sources.zip")));
  EXPECT_FALSE(QFile::exists(packed()));
  EXPECT_EQ(ui.messages.size(), 1u);
}
