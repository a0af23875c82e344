/*
 * Reads and writes fixed-layout records byte by byte, independent of the machine's own byte order.
 * The reader checks the bytes left before it moves, so a read that throws leaves the position
 * where it was; the writer only appends. Both hold references to the caller's byte array, which
 * must outlive them.
 */
#include "platform/RecordIO.h"

#include "platform/StoredName.h"

#include "platform/Cp1251.h"
#include "platform/FormatError.h"

void RecordReader::require(qint64 count) const
{
  // Compared with the bytes left, not as position plus count, so a huge count cannot overflow the
  // sum.
  if (count < 0 || count > bytesLeft())
    throw FormatError(QStringLiteral("record past the end of the data (need %1 bytes at %2, %3 left)")
                          .arg(count).arg(m_pos).arg(bytesLeft()), m_pos);
}

void RecordReader::seek(qint64 pos)
{
  // The position just past the last byte is allowed; atEnd() is then true.
  if (pos < 0 || pos > size())
    throw FormatError(QStringLiteral("offset %1 outside the data").arg(pos), m_pos);
  m_pos = pos;
}

void RecordReader::skip(qint64 count)
{
  require(count);
  m_pos += count;
}

quint8 RecordReader::readU8()
{
  require(1);
  return static_cast<quint8>(m_bytes[m_pos++]);
}

quint16 RecordReader::readU16()
{
  require(2);
  const auto* p = reinterpret_cast<const unsigned char*>(m_bytes.constData() + m_pos);
  m_pos += 2;
  return static_cast<quint16>(p[0] | (p[1] << 8));
}

quint32 RecordReader::readU32()
{
  require(4);
  const auto* p = reinterpret_cast<const unsigned char*>(m_bytes.constData() + m_pos);
  m_pos += 4;
  // Each byte is widened before the shift, since a byte of 0x80 or more shifted by 24 does not fit
  // a signed int.
  return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

QByteArray RecordReader::readBytes(qint64 count)
{
  require(count);
  QByteArray out = m_bytes.mid(m_pos, count);
  m_pos += count;
  return out;
}

QString RecordReader::readShortString(int capacity)
{
  require(qint64(capacity) + 1);
  int length = static_cast<quint8>(m_bytes[m_pos]);
  if (length > capacity)
    length = capacity;
  const QString text = Cp1251::decode(QByteArrayView(m_bytes.constData() + m_pos + 1, length));
  // Moves over the whole field whatever the length: with capacity 10 and a length byte of 3, three
  // characters are decoded and 11 bytes passed.
  m_pos += capacity + 1;
  return text;
}

void RecordWriter::writeU16(quint16 v)
{
  m_out.append(char(v & 0xFF));
  m_out.append(char(v >> 8));
}

void RecordWriter::writeU32(quint32 v)
{
  for (int i = 0; i < 4; ++i)
    m_out.append(char((v >> (8 * i)) & 0xFF));
}

void RecordWriter::writeShortString(const QString& text, int capacity)
{
  QByteArray bytes = Cp1251::encode(text.left(capacity));
  // Written before the padding, so the length counts the text alone. One byte holds it, so
  // capacity must not exceed 255.
  writeU8(static_cast<quint8>(bytes.size()));
  bytes.resize(capacity, '\0');
  m_out.append(bytes);
}

void RecordWriter::writeName(StoredName::Field field, const QString& name)
{
  writeShortString(name, StoredName::rule(field).capacity);
}

void RecordWriter::padTo(qint64 position)
{
  if (position > m_out.size())
    m_out.append(QByteArray(position - m_out.size(), '\0'));
}
