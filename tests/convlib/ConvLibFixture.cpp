#include "ConvLibFixture.h"

#include <gtest/gtest.h>

#include "platform/Cp1251.h"

namespace convtest {

QString pin(const QString& name, bool output, bool invert)
{
  QString line = QStringLiteral("%") + name.leftJustified(15, QLatin1Char(' ')) +
                 (output ? QStringLiteral(" out ") : QStringLiteral(" in "));
  if (invert) line += QStringLiteral("inverse");
  return line;
}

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

QStringList block(const QString& header, const QStringList& lines)
{
  QStringList all{header};
  all += lines;
  all += QString();
  return all;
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

void Project::writeList(const QString& name, const QStringList& lines) const
{
  QByteArray bytes;
  for (const QString& line : lines) bytes += Cp1251::encode(line) + (lfOnly ? "\n" : "\r\n");
  ASSERT_TRUE(testsupport::writeFile(m_dir.file(name), bytes));
}

std::int32_t Project::generate(std::uint16_t iterations, std::uint8_t code)
{
  writeList(QStringLiteral("DriverType.txt"), driverTypes);
  writeList(QStringLiteral("Driver.txt"), drivers);
  writeList(QStringLiteral("Signal.txt"), signalList);
  writeList(QStringLiteral("Comment.txt"), comments);
  writeList(QStringLiteral("Element.txt"), elements);
  auto fn = translate.resolve<GenerateFn>("_GenerateDatFile");
  EXPECT_NE(fn, nullptr);
  if (!fn) return -1000;
  auto arg = [this](const char* name) { return Cp1251::encode(m_dir.file(QString::fromLatin1(name))); };
  return fn(arg("DriverType.txt").constData(), arg("Driver.txt").constData(), arg("Signal.txt").constData(),
            arg("Comment.txt").constData(), arg("Element.txt").constData(), arg("Debuqvca.dat").constData(),
            arg("err.log").constData(), iterations, code);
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
  return bytes.mid(32 + 16 * regions, u16(bytes, 4));
}

}  // namespace convtest
