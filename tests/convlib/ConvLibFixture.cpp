/*
 * Writes the list files of a small project into a temporary folder, calls the translation module
 * on them and reads its results back. The lists are filled in memory first; generate() puts them
 * on disk and translates them, while generateInto() works on files already written. Both end in
 * call(), and data(), log() and code() read the disk afresh each time.
 */
#include "ConvLibFixture.h"

#include <gtest/gtest.h>

#include "platform/Cp1251.h"

namespace convtest {

// Low byte first whatever the host's byte order: op(3072, 0, true) is 0x8C00 and becomes 00 8C.
QByteArray wordBytes(const std::vector<std::uint16_t>& words)
{
  QByteArray bytes;
  for (std::uint16_t w : words) {
    bytes += char(w & 0xFF);
    bytes += char(w >> 8);
  }
  return bytes;
}

std::uint16_t u16(const QByteArray& bytes, int offset)
{
  return std::uint16_t(quint8(bytes.at(offset)) | (quint8(bytes.at(offset + 1)) << 8));
}

std::uint32_t u32(const QByteArray& bytes, int offset)
{
  return u16(bytes, offset) | (std::uint32_t(u16(bytes, offset + 2)) << 16);
}

Project::Project()
{
  EXPECT_TRUE(translate.load(QStringLiteral(VELKATOR_CONVLIB_DIR), QStringLiteral("Translate.dll")))
      << translate.errorString().toStdString();
  EXPECT_TRUE(stm.load(QStringLiteral(VELKATOR_CONVLIB_DIR), QStringLiteral("StmTranslate.dll")))
      << stm.errorString().toStdString();
}

void Project::useStandardLists()
{
  driverTypes = {QStringLiteral("DI 1"), QStringLiteral("DO 2")};
  drivers = {QStringLiteral("IN0 in DI 00001000 16 70000"), QStringLiteral("OUT0 out DO 00002000 8 0")};
  // X3 on bit 9 lies in the second byte of IN0, so its operand is op(1, 1). The outputs start at
  // byte 2, after the 16 input bits.
  signalList = {QStringLiteral("X1           IN0 0"),
                QStringLiteral("X2           IN0 1"),
                QStringLiteral("X3           IN0 9"),
                QStringLiteral("Y1           OUT0 0"),
                QStringLiteral("Y2           OUT0 1"),
                QStringLiteral("Y3           OUT0 2"),
                QStringLiteral("_v1"),
                QStringLiteral("_v2")};
  comments = {QStringLiteral("0;X1;IN0;Пуск"), QStringLiteral("1;X2;IN0;"), QStringLiteral("0;Y1;OUT0;Мотор")};
}

std::int32_t Project::generate(std::uint16_t iterations, std::uint8_t code)
{
  writeInto(m_dir.path());
  return call(dataPath(), false, iterations, code);
}

std::int32_t Project::generateInto(const QString& output, bool utf8Paths)
{
  return call(m_dir.file(output), utf8Paths, 1, 0);
}

std::int32_t Project::call(const QString& output, bool utf8Paths, std::uint16_t iterations, std::uint8_t code)
{
  auto fn = translate.resolve<GenerateFn>("_GenerateDatFile");
  EXPECT_NE(fn, nullptr);
  // A gtest ASSERT needs a function returning void, so the missing function is recorded above and
  // reported by a value that no test expects.
  if (!fn) return -1000;
  const auto arg = [utf8Paths](const QString& path) { return utf8Paths ? path.toUtf8() : Cp1251::encode(path); };
  const auto list = [&](const char* name) { return arg(m_dir.file(QString::fromLatin1(name))); };
  // The encoded paths are temporaries that live until this full expression ends, so the pointers
  // stay valid during the call.
  return fn(list("DriverType.txt").constData(), list("Driver.txt").constData(), list("Signal.txt").constData(),
            list("Comment.txt").constData(), list("Element.txt").constData(), arg(output).constData(),
            arg(logPath()).constData(), iterations, code);
}

QByteArray Project::data() const
{
  return testsupport::readFile(dataPath());
}

QString Project::log() const
{
  return Cp1251::decode(testsupport::readFile(logPath()));
}

QByteArray Project::code() const
{
  const QByteArray bytes = data();
  if (bytes.size() < 32) return {};
  const int regions = u16(bytes, 0) + u16(bytes, 2);
  // With one input and one output region the code starts at 32 + 16 * 2 = 64; its length in the
  // header counts bytes.
  return bytes.mid(32 + 16 * regions, u16(bytes, 4));
}

}  // namespace convtest
