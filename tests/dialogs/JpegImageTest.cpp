/*
 * Exercises JPEG decoding with pictures that Qt encodes in memory, with the six numbered generator
 * pictures, and with damaged or absent input. A round trip goes through encode() and then
 * JpegImage::decode, so the decoded image can be held against a known source. Failure shows as a
 * null image together with a non-empty error text.
 */
#include "dialogs/DialogResources.h"
#include "platform/JpegImage.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace {

QByteArray encode(const QImage& image, int quality = 90)
{
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", quality);
  return bytes;
}

TEST(JpegImage, DecodesEveryGeneratorPicture)
{
  for (int i = 1; i <= 6; ++i) {
    SCOPED_TRACE(i);
    const QImage picture = DialogPicture(i);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(400, 180));
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
  }
}

TEST(JpegImage, KeepsTheColoursOfAnEncodedPicture)
{
  QImage source(32, 16, QImage::Format_RGB32);
  source.fill(QColor(200, 30, 40));
  const QImage decoded = JpegImage::decode(encode(source));
  ASSERT_EQ(decoded.size(), source.size());
  const QColor c = decoded.pixelColor(10, 8);
  // JPEG is lossy, so the colour may drift a little: a red of 200 passes from 194 to 206.
  EXPECT_NEAR(c.red(), 200, 6);
  EXPECT_NEAR(c.green(), 30, 6);
  EXPECT_NEAR(c.blue(), 40, 6);
}

TEST(JpegImage, DecodesGreyPictures)
{
  QImage grey(8, 8, QImage::Format_Grayscale8);
  grey.fill(128);
  const QImage decoded = JpegImage::decode(encode(grey));
  ASSERT_FALSE(decoded.isNull());
  EXPECT_NEAR(decoded.pixelColor(3, 3).red(), 128, 4);
}

TEST(JpegImage, RefusesDamagedDataWithAReason)
{
  QImage source(64, 64, QImage::Format_RGB32);
  source.fill(Qt::white);
  const QByteArray good = encode(source);
  // The last case gives its length, 12, because it contains a zero byte that would otherwise end
  // the array early.
  const QByteArray cases[] = {QByteArray(), QByteArray("not a picture at all"), good.left(10),
                              QByteArray("\xFF\xD8\xFF\xC0\x00\x11\x08\xFF\xFF\xFF\xFF\x03", 12)};
  for (const QByteArray& bytes : cases) {
    SCOPED_TRACE(bytes.size());
    QString error;
    EXPECT_TRUE(JpegImage::decode(bytes, &error).isNull());
    EXPECT_FALSE(error.isEmpty());
  }
}

TEST(JpegImage, ToleratesATruncatedScan)
{
  QImage source(64, 64, QImage::Format_RGB32);
  source.fill(Qt::blue);
  const QByteArray good = encode(source);
  const QImage decoded = JpegImage::decode(good.left(good.size() * 2 / 3));
  // Both outcomes are allowed for a cut scan, but a picture that does come back must have the full
  // size.
  if (!decoded.isNull()) {
    EXPECT_EQ(decoded.size(), QSize(64, 64));
  }
}

TEST(JpegImage, LoadReportsAMissingFile)
{
  QString error;
  EXPECT_TRUE(JpegImage::load(QStringLiteral("/nonexistent/picture.jpg"), &error).isNull());
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
