#pragma once

#include <QByteArray>
#include <QString>

namespace StoredName {
enum class Field : int;  // platform/StoredName.h
}

// Fixed binary records: little-endian integers and short strings (a length
// byte, then a fixed number of Windows-1251 characters, zero-padded).

// Reads from a byte array; every read is bounded by the bytes left and throws
// FormatError past the end. A short string's length byte is clamped to its
// capacity.
class RecordReader
{
public:
  explicit RecordReader(const QByteArray& bytes, qint64 start = 0) : m_bytes(bytes), m_pos(start) {}

  qint64 pos() const noexcept { return m_pos; }
  qint64 size() const noexcept { return m_bytes.size(); }
  qint64 bytesLeft() const noexcept { return m_bytes.size() - m_pos; }
  bool atEnd() const noexcept { return m_pos >= m_bytes.size(); }
  void seek(qint64 pos);
  void skip(qint64 count);
  void require(qint64 count) const;  // throws unless count bytes are left

  quint8 readU8();
  qint8 readI8() { return static_cast<qint8>(readU8()); }
  quint16 readU16();
  qint16 readI16() { return static_cast<qint16>(readU16()); }
  quint32 readU32();
  qint32 readI32() { return static_cast<qint32>(readU32()); }
  bool readBool() { return readU8() != 0; }
  QByteArray readBytes(qint64 count);
  // Length byte plus capacity characters (capacity + 1 bytes in all).
  QString readShortString(int capacity);

private:
  const QByteArray& m_bytes;
  qint64 m_pos;
};

// Appends to a byte array.
class RecordWriter
{
public:
  explicit RecordWriter(QByteArray& out) : m_out(out) {}

  qint64 pos() const noexcept { return m_out.size(); }
  void writeU8(quint8 v) { m_out.append(char(v)); }
  void writeI8(qint8 v) { writeU8(static_cast<quint8>(v)); }
  void writeU16(quint16 v);
  void writeI16(qint16 v) { writeU16(static_cast<quint16>(v)); }
  void writeU32(quint32 v);
  void writeI32(qint32 v) { writeU32(static_cast<quint32>(v)); }
  void writeBool(bool v) { writeU8(v ? 1 : 0); }
  void writeBytes(const QByteArray& bytes) { m_out.append(bytes); }
  void writeZeros(qint64 count) { m_out.append(QByteArray(count, '\0')); }
  // Cut to capacity characters, zero-padded: capacity + 1 bytes in all.
  void writeShortString(const QString& text, int capacity);
  // A name in its field (StoredName): the field's capacity, as a short string.
  void writeName(StoredName::Field field, const QString& name);
  // Zero-fills up to the given absolute position (no-op when already past).
  void padTo(qint64 position);

private:
  QByteArray& m_out;
};
