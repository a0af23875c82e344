#include "platform/JpegImage.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

// libjpeg reports fatal errors through error_exit, which must not return:
// it jumps back to the decoder with the message kept.
struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

extern "C" void onFatalError(j_common_ptr info)
{
  auto* err = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, err->message);
  std::longjmp(err->jump, 1);
}

// Warnings (corrupt data that libjpeg can step over) are not shown anywhere.
extern "C" void onMessage(j_common_ptr, int) {}

// Everything after the header: the caller has set up the error jump, and no
// object with a destructor lives in this frame.
bool decodePixels(jpeg_decompress_struct& info, QImage& image, char* reason)
{
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    std::snprintf(reason, JMSG_LENGTH_MAX, "no picture in the data");
    return false;
  }
  if (info.image_width == 0 || info.image_height == 0 || info.image_width > JpegImage::kMaxSide ||
      info.image_height > JpegImage::kMaxSide) {
    std::snprintf(reason, JMSG_LENGTH_MAX, "picture of %ux%u pixels is out of bounds", info.image_width,
                  info.image_height);
    return false;
  }
  if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
    std::snprintf(reason, JMSG_LENGTH_MAX, "CMYK pictures are not supported");
    return false;
  }
  // BGRX in memory is QImage::Format_RGB32 on a little-endian machine.
  info.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
  jpeg_start_decompress(&info);
  image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
  if (image.isNull()) {
    std::snprintf(reason, JMSG_LENGTH_MAX, "out of memory");
    jpeg_abort_decompress(&info);
    return false;
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = image.scanLine(int(info.output_scanline));
    if (jpeg_read_scanlines(&info, &row, 1) != 1)
      break;  // suspended on missing data: the rest stays as libjpeg filled it
  }
  jpeg_finish_decompress(&info);
  return true;
}

}  // namespace

QImage JpegImage::decode(const QByteArray& bytes, QString* error)
{
  QImage image;
  jpeg_decompress_struct info;
  ErrorManager err;
  err.message[0] = '\0';
  info.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = onFatalError;
  err.pub.emit_message = onMessage;
  bool ok = false;
  if (bytes.isEmpty()) {
    std::snprintf(err.message, sizeof err.message, "no data");
  } else if (setjmp(err.jump) == 0) {
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    ok = decodePixels(info, image, err.message);
    jpeg_destroy_decompress(&info);
  } else {
    jpeg_destroy_decompress(&info);
  }
  if (!ok) {
    if (error)
      *error = QString::fromLatin1(err.message);
    return QImage();
  }
  return image;
}

QImage JpegImage::load(const QString& path, QString* error)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error)
      *error = file.errorString();
    return QImage();
  }
  return decode(file.readAll(), error);
}
