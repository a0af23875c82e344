#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace testsupport {

// Writes a zip archive of stored (uncompressed) entries whose names are
// taken byte for byte, so that tests can build archives no archiver would
// make: names with "..", a leading "/", "\", control characters, or sizes
// the central directory claims but the data does not hold.
class ZipWriter
{
public:
  // unixMode: the entry's mode bits as a Unix host records them (0100644 a
  // plain file, 040755 a folder, 0120777 a link whose data is its target).
  // claimedSize, when not negative, is the unpacked size the headers claim.
  void add(const QByteArray& name, const QByteArray& data, quint32 unixMode = 0100644, qint64 claimedSize = -1);
  QByteArray bytes() const;

  static quint32 crc32(const QByteArray& data);

private:
  struct Entry {
    QByteArray name;
    QByteArray data;
    quint32 mode;
    qint64 claimedSize;
  };
  QList<Entry> m_entries;
};

// A packed data file: data, ten zero bytes, the archive, its length twice.
QByteArray packedDataFile(const QByteArray& data, const QByteArray& archive);

}  // namespace testsupport
