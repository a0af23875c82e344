/*
 * Checks the two conversions that can follow a translation: wrapping the data file for flash in
 * place, and turning it into the STM form with its shorter records. The tests fill the lists, call
 * generate() and pass the resulting file to flash() or toStm(), then compare bytes, result codes
 * and the reported place of a fault. Since flash() overwrites its source, a test that also needs
 * the plain file has to read or convert it first.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "ConvLibFixture.h"
#include "platform/Cp1251.h"

using namespace convtest;

namespace {

// A program with a jump over two elements, a timer and a state machine.
void writeProgram(Project& p)
{
  p.useStandardLists();
  // The records take 14, 12, 16 and 10 bytes. A1, for example, has 3 header words, 2 inputs and 1
  // output, and the timer adds 2 preset words. The offsets and sizes in the tests below depend on
  // these elements and their order.
  p.elements =
      block(QStringLiteral("G1 ifgoto    B1    0"), {in(QStringLiteral("X1"))}) +
      block(QStringLiteral("A1 and"), {out(QStringLiteral("Y1")), in(QStringLiteral("X1")), in(QStringLiteral("X2"))}) +
      block(QStringLiteral("T1 timer 4"),
            {in(QStringLiteral("X1")), in(QStringLiteral("X2")), out(QStringLiteral("Y2"))}) +
      block(QStringLiteral("B1 or"), {out(QStringLiteral("Y3")), in(QStringLiteral("X2"))});
}

std::int32_t flash(Project& p, const QString& path)
{
  auto fn = p.translate.resolve<FlashFn>("_ConvertDatFile");
  EXPECT_NE(fn, nullptr);
  return fn ? fn(Cp1251::encode(path).constData()) : -1000;
}

std::int32_t toStm(Project& p, const QString& source, const QString& destination, std::int32_t& detail,
                   std::uint8_t version = 3)
{
  auto fn = p.stm.resolve<StmFn>("_ConvertQvcaToStm");
  EXPECT_NE(fn, nullptr);
  if (!fn) return -1000;
  // Cleared so that a place left by an earlier call cannot pass for the result of this one.
  detail = 0;
  return fn(Cp1251::encode(source).constData(), Cp1251::encode(destination).constData(), &detail, version,
            Cp1251::encode(p.logPath()).constData());
}

}  // namespace

TEST(FlashConversion, WrapsTheDataFileInPlace)
{
  Project p;
  writeProgram(p);
  ASSERT_EQ(p.generate(), 0);
  const QByteArray original = p.data();
  ASSERT_EQ(flash(p, p.dataPath()), 0);
  const QByteArray image = p.data();
  EXPECT_TRUE(image.startsWith("VKFL"));
  EXPECT_EQ(image.size() % 512, 0);
  EXPECT_EQ(u32(image, 8), std::uint32_t(original.size()));
  EXPECT_EQ(image.mid(16, original.size()), original);
  // Padding fills the rest of the last block: 600 bytes of data in a 1024-byte image would leave
  // 1024 - 16 - 600 = 408 bytes of FF.
  EXPECT_EQ(image.mid(16 + original.size()), QByteArray(image.size() - 16 - original.size(), '\xFF'));
}

TEST(FlashConversion, RefusesWhatIsNotADataFileAndLeavesItAsItWas)
{
  Project p;
  writeProgram(p);
  ASSERT_EQ(p.generate(), 0);
  ASSERT_EQ(flash(p, p.dataPath()), 0);
  const QByteArray once = p.data();
  EXPECT_EQ(flash(p, p.dataPath()), 3);  // already converted
  EXPECT_EQ(p.data(), once);

  const QString text = p.file(QStringLiteral("note.dat"));
  // The text is 39 bytes long, more than the 32 of a header, so its length alone does not rule it
  // out.
  ASSERT_TRUE(testsupport::writeFile(text, "not a data file at all, just some words"));
  EXPECT_EQ(flash(p, text), 3);
  EXPECT_EQ(flash(p, p.file(QStringLiteral("missing.dat"))), 2);
}

TEST(StmConversion, WritesHeaderDevicesAndShorterRecords)
{
  Project p;
  writeProgram(p);
  ASSERT_EQ(p.generate(5), 0);
  const QString bin = p.file(QStringLiteral("qvca.bin"));
  std::int32_t detail = -1;
  ASSERT_EQ(toStm(p, p.dataPath(), bin, detail), 0);
  EXPECT_EQ(detail, 0);
  const QByteArray b = testsupport::readFile(bin);
  ASSERT_GE(b.size(), 16 + 12 + 4);
  EXPECT_TRUE(b.startsWith("VKST"));
  EXPECT_EQ(quint8(b[4]), 1);  // format
  EXPECT_EQ(quint8(b[5]), 3);  // device version
  EXPECT_EQ(quint8(b[6]), 1);  // input devices
  EXPECT_EQ(quint8(b[7]), 1);  // output devices
  EXPECT_EQ(quint8(b[8]), 5);  // iterations
  EXPECT_EQ(quint8(b[9]), 1);  // timers
  EXPECT_EQ(u16(b, 12), 4);    // elements
  const QByteArray sourceCode = p.code();
  // Each of the four records has a header of 4 bytes instead of 6, so 52 bytes of code become 44.
  EXPECT_EQ(u16(b, 14), sourceCode.size() - 4 * 2);
  // Devices: key, first byte, byte count.
  EXPECT_EQ(b.mid(16, 12), wordBytes({1, 0, 2, 2, 2, 1}));
  // The jump: byte-sized header, then its words with the byte skip recounted
  // over the two shorter records it skips (12 + 16 - 2 * 2).
  EXPECT_EQ(b.mid(28, 12), QByteArray("\x10\x00\x04\x00", 4) + wordBytes({op(0, 0), 24, 0, 2}));
  EXPECT_TRUE(p.log().contains(QStringLiteral("STM: устройств ввода 1")));
}

TEST(StmConversion, AcceptsTheFlashFormOfTheDataFile)
{
  Project p;
  writeProgram(p);
  ASSERT_EQ(p.generate(), 0);
  const QString plain = p.file(QStringLiteral("plain.bin"));
  const QString wrapped = p.file(QStringLiteral("wrapped.bin"));
  std::int32_t detail = 0;
  ASSERT_EQ(toStm(p, p.dataPath(), plain, detail), 0);
  ASSERT_EQ(flash(p, p.dataPath()), 0);
  ASSERT_EQ(toStm(p, p.dataPath(), wrapped, detail), 0);
  EXPECT_EQ(testsupport::readFile(wrapped), testsupport::readFile(plain));
}

TEST(StmConversion, ReportsEachFaultWithItsCodeAndPlace)
{
  Project p;
  writeProgram(p);
  ASSERT_EQ(p.generate(), 0);
  const QByteArray good = p.data();
  // A header of 32 bytes and two regions of 16. The jump's 14 bytes come next, so A1 starts at 78
  // and its first operand at 84.
  const int codeStart = 32 + 32;
  const QString bin = p.file(QStringLiteral("qvca.bin"));
  const QString damaged = p.file(QStringLiteral("damaged.dat"));
  std::int32_t detail = 0;

  EXPECT_EQ(toStm(p, p.dataPath(), bin, detail, 8), -1);
  EXPECT_EQ(toStm(p, p.file(QStringLiteral("missing.dat")), bin, detail), -20);
  EXPECT_EQ(toStm(p, p.dataPath(), p.file(QStringLiteral("no folder/qvca.bin")), detail), -21);

  ASSERT_TRUE(testsupport::writeFile(damaged, good.left(good.size() / 2)));
  EXPECT_EQ(toStm(p, damaged, bin, detail), -3);

  // The second record (A1) turned into type 4, which the run-time cannot
  // evaluate: the place is the record's offset in the file.
  QByteArray typed = good;
  // This upsets the checksum as well, so the -7 below also shows that a bad record is reported
  // ahead of a bad sum.
  typed[codeStart + 14] = 4;
  ASSERT_TRUE(testsupport::writeFile(damaged, typed));
  EXPECT_EQ(toStm(p, damaged, bin, detail), -7);
  EXPECT_EQ(detail, codeStart + 14);

  // A changed operand leaves the layout intact but not the checksum.
  QByteArray changed = good;
  // The operand of X1 is 0; the flipped bit makes it byte 1, bit 0, which is still an input, so
  // the record remains well formed.
  changed[codeStart + 20] = char(changed[codeStart + 20] ^ 1);
  ASSERT_TRUE(testsupport::writeFile(damaged, changed));
  EXPECT_EQ(toStm(p, damaged, bin, detail), -3);
  EXPECT_EQ(detail, codeStart + u16(good, 4));
  // This holds only while no conversion above succeeds, because they share one destination.
  EXPECT_FALSE(QFile::exists(bin));
}

TEST(StmConversion, RefusesCountsThatDoNotFitItsByteFields)
{
  struct Case {
    const char* what;
    std::function<void(Project&)> setUp;
    int result;
  };
  const Case cases[] = {
      {"256 timers",
       [](Project& p) {
         // 256 is the first count a byte cannot hold. Each timer has just 2 inputs and 1 output,
         // so the timer count is the one that overflows.
         for (int i = 0; i < 256; ++i)
           p.elements += block(QStringLiteral("T%1 timer 1").arg(i),
                               {in(QStringLiteral("X1")), in(QStringLiteral("X2")), out(QStringLiteral("Y1"))});
       },
       -10},
      {"an element of 256 inputs",
       [](Project& p) {
         QStringList lines;
         for (int i = 0; i < 256; ++i) lines += in(QStringLiteral("X1"));
         p.elements = block(QStringLiteral("A1 and"), lines + QStringList{out(QStringLiteral("Y1"))});
       },
       -8},
      {"an element of 256 outputs",
       [](Project& p) {
         QStringList lines{in(QStringLiteral("X1"))};
         for (int i = 0; i < 256; ++i) lines += out(QStringLiteral("Y1"));
         p.elements = block(QStringLiteral("A1 and"), lines);
       },
       -9},
      {"256 input devices",
       [](Project& p) {
         // These join IN0 of the standard lists. At one byte each they end far below byte 3072,
         // where the internal signals begin, so the translation itself still succeeds.
         for (int i = 0; i < 256; ++i) p.drivers += QStringLiteral("D%1 in DI 00000000 8 0").arg(i);
       },
       -4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Project p;
    p.useStandardLists();
    c.setUp(p);
    // The data file keeps its counts in 16-bit words and accepts these programs; the refusal has
    // to come from the STM conversion.
    ASSERT_EQ(p.generate(), 0) << p.log().toStdString().substr(0, 500);
    std::int32_t detail = 0;
    EXPECT_EQ(toStm(p, p.dataPath(), p.file(QStringLiteral("qvca.bin")), detail), c.result);
  }
}
