#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Decodes JPEG pictures through libjpeg into RGB32 images: the pictures the
// case-table dialog shows. Damaged or hostile bytes give a null image and the
// reason, never a crash or an unbounded allocation.
class JpegImage
{
public:
  // Pictures larger than this on either side are refused before any pixel
  // memory is taken.
  static constexpr int kMaxSide = 8192;

  // A null image when the bytes are not a decodable JPEG; *error then says why.
  [[nodiscard]] static QImage decode(const QByteArray& bytes, QString* error = nullptr);
  // Reads the file (or Qt resource, ":/...") and decodes it.
  [[nodiscard]] static QImage load(const QString& path, QString* error = nullptr);
};
