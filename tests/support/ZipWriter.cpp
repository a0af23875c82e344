/*
 * Builds a ZIP archive in memory, with entries stored uncompressed and a fixed time stamp, so
 * equal input gives equal bytes. Entries are collected first; bytes() then writes each local
 * header with its data while filling the central directory alongside, and appends that directory
 * and the end record. A separate function joins such an archive to other data.
 */
#include "ZipWriter.h"

#include <QtEndian>

#include <array>

namespace testsupport {

namespace {

// Keeps the low 16 bits only, so name lengths and the entry count must stay below 65536.
void put16(QByteArray& out, quint32 value)
{
  char bytes[2];
  qToLittleEndian<quint16>(quint16(value), bytes);
  out.append(bytes, 2);
}

void put32(QByteArray& out, quint32 value)
{
  char bytes[4];
  qToLittleEndian<quint32>(value, bytes);
  out.append(bytes, 4);
}

constexpr quint32 kTime = (12 << 11) | (30 << 5);            // 12:30:00
// Years count from 1980: 44 << 9 is 22528, and with month 1 (32) and day 2 that makes 22562.
constexpr quint32 kDate = ((2024 - 1980) << 9) | (1 << 5) | 2;  // 2024-01-02
constexpr quint32 kUtf8Names = 0x0800;

}  // namespace

quint32 ZipWriter::crc32(const QByteArray& data)
{
  // Built on the first call and shared by later ones.
  static const std::array<quint32, 256> table = [] {
    std::array<quint32, 256> t{};
    for (quint32 i = 0; i < 256; ++i) {
      quint32 c = i;
      for (int k = 0; k < 8; ++k)
        c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  quint32 crc = 0xFFFFFFFFu;
  for (const char byte : data)
    crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

void ZipWriter::add(const QByteArray& name, const QByteArray& data, quint32 unixMode, qint64 claimedSize)
{
  m_entries.append({name, data, unixMode, claimedSize});
}

QByteArray ZipWriter::bytes() const
{
  QByteArray out;
  QByteArray central;
  for (const Entry& e : m_entries) {
    const quint32 offset = quint32(out.size());
    const quint32 crc = crc32(e.data);
    const quint32 size = quint32(e.data.size());
    // A negative claimedSize lists the real size. Otherwise five bytes with a claim of 1000 get 5
    // as stored size and 1000 as unpacked size, in both headers.
    const quint32 listed = e.claimedSize < 0 ? size : quint32(e.claimedSize);
    put32(out, 0x04034b50);
    put16(out, 10);
    put16(out, kUtf8Names);
    put16(out, 0);  // stored
    put16(out, kTime);
    put16(out, kDate);
    put32(out, crc);
    put32(out, size);
    put32(out, listed);
    put16(out, quint32(e.name.size()));
    put16(out, 0);
    out += e.name;
    out += e.data;

    put32(central, 0x02014b50);
    put16(central, (3 << 8) | 20);  // made on Unix
    put16(central, 10);
    put16(central, kUtf8Names);
    put16(central, 0);
    put16(central, kTime);
    put16(central, kDate);
    put32(central, crc);
    put32(central, size);
    put32(central, listed);
    put16(central, quint32(e.name.size()));
    put16(central, 0);
    put16(central, 0);
    put16(central, 0);
    put16(central, 0);
    // The Unix mode fills the upper half: 040755 is a folder and gives 0x41ED0010, while 0100644
    // leaves the folder bit clear.
    const quint32 dosFolder = (e.mode & 0170000) == 040000 ? 0x10 : 0;
    put32(central, (e.mode << 16) | dosFolder);
    put32(central, offset);
    central += e.name;
  }
  // Taken before the directory is appended, as the end record must point to its start.
  const quint32 centralOffset = quint32(out.size());
  out += central;
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  put16(out, quint32(m_entries.size()));
  put16(out, quint32(m_entries.size()));
  put32(out, quint32(central.size()));
  put32(out, centralOffset);
  put16(out, 0);
  return out;
}

QByteArray packedDataFile(const QByteArray& data, const QByteArray& archive)
{
  QByteArray out = data;
  out += QByteArray(10, '\0');
  out += archive;
  // The length stands twice at the end: 100 data bytes and a 50-byte archive make 168 bytes, the
  // archive starting at 110.
  put32(out, quint32(archive.size()));
  put32(out, quint32(archive.size()));
  return out;
}

}  // namespace testsupport
