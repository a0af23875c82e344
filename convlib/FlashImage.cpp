/*
 * Wraps a data file's bytes in a checksummed header, pads them to whole blocks, and undoes this
 * after checking magic, version, length and CRC. convertToFlash runs the wrapping on a file in
 * place, once the content has parsed as a data file.
 */
#include "FlashImage.h"

#include <cstring>

#include "DataFile.h"
#include "Exports.h"
#include "FileIO.h"

namespace convlib {
namespace {

void appendU32(std::string& bytes, std::uint32_t value)
{
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string wrapFlash(std::string_view dataFile)
{
  std::string image(kFlashMagic, 4);
  image += static_cast<char>(1);  // format version, u16
  image += '\0';
  image.append(2, '\0');
  appendU32(image, static_cast<std::uint32_t>(dataFile.size()));
  appendU32(image, crc32(dataFile));
  image += dataFile;
  // A 1000-byte data file makes 1016 bytes with its header, so 8 bytes of 0xFF bring it to 1024;
  // an image already on a block boundary gets none.
  const size_t rest = image.size() % kFlashBlock;
  if (rest != 0) image.append(kFlashBlock - rest, '\xFF');
  return image;
}

bool looksLikeFlash(std::string_view bytes)
{
  return bytes.size() >= 4 && std::memcmp(bytes.data(), kFlashMagic, 4) == 0;
}

bool unwrapFlash(std::string_view bytes, std::string_view& dataFile)
{
  if (bytes.size() < size_t(kFlashHeaderSize) || !looksLikeFlash(bytes) || readU16(bytes, 4) != 1) return false;
  const size_t length = readU32(bytes, 8);
  if (length > bytes.size() - kFlashHeaderSize) return false;
  // A view into bytes, valid only as long as they are, and set even when the CRC then differs.
  dataFile = bytes.substr(kFlashHeaderSize, length);
  return crc32(dataFile) == readU32(bytes, 12);
}

std::int32_t convertToFlash(const char* dataFile)
{
  if (!dataFile || !*dataFile) return kFlashBadArgument;
  const auto path = resolvePath(dataFile, true);
  std::string bytes;
  if (!readWholeFile(path, bytes)) return kFlashUnreadable;
  // A file already in flash form is refused rather than wrapped twice.
  DataFile parsed;
  if (looksLikeFlash(bytes) || readDataFile(bytes, parsed).error != DataError::None) return kFlashNotDataFile;
  return writeFileAtomic(path, wrapFlash(bytes)) ? kFlashOk : kFlashUnwritable;
}

}  // namespace convlib
