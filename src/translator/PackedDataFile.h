#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

class QIODevice;

// The packed data file: the controller's data file with a zip archive of the
// project's sources behind it, so that the sources travel with the data file
// and can be taken out again. Layout, n the data file's size and L the
// archive's:
//   0          n   the data file, byte for byte
//   n         10   zero bytes
//   n + 10     L   the archive, byte for byte
//   n + 10 + L 4   L, unsigned 32-bit little-endian
//   n + 14 + L 4   L again
namespace PackedDataFile {

inline constexpr char16_t kFileName[] = u"qvcaarc.dat";
inline constexpr qint64 kPadSize = 10;
inline constexpr qint64 kLengthSize = 4;
inline constexpr qint64 kTrailerSize = 2 * kLengthSize;
inline constexpr qint64 kOverhead = kPadSize + kTrailerSize;
// The largest archive the length field holds.
inline constexpr qint64 kMaxArchiveSize = 0xFFFFFFFFLL;

// Where the archive lies inside a packed file, in bytes.
struct ArchiveSpan {
  qint64 offset = 0;
  qint64 length = 0;
};

// Reads the trailer of the open file: the archive's place when the two
// lengths agree, are not 0, leave room for the data file's pad and that pad
// is zero; nothing otherwise. Reads only the trailer and the pad; the read
// position is left anywhere.
std::optional<ArchiveSpan> locateArchive(QIODevice& file);

// Writes packedPath from the data file and the archive through a temporary
// file that replaces packedPath only when every byte is written: the previous
// packed file stays as it was on any failure. An archive of 4 GiB or more is
// refused, since its length would not fit the trailer. False with the reason
// in error.
[[nodiscard]] bool write(const QString& packedPath, const QString& dataPath, const QString& archivePath,
                         QString* error = nullptr);

}  // namespace PackedDataFile
