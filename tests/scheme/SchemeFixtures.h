/*
 * Builds the parts of a scheme file as byte arrays: a header, then element, pin, link and chain
 * records that a caller joins by concatenation. Counts are written as given and are not compared
 * with the records that follow, so the caller has to keep them in step. The printers at the end
 * let GoogleTest show Qt strings in failure messages.
 */
#pragma once

#include "platform/RecordIO.h"
#include "scheme/SchemeFormat.h"

#include <QByteArray>
#include <QString>

#include <functional>

// Scheme files built byte by byte from the documented layouts.
namespace fixtures {

// With a short string taking one length byte plus its capacity, the fields add up to 128 bytes: 41
// + 3 + 12 + 10 + 22 + 8 + 32.
inline QByteArray frame(int version, int count, const QString& name = QStringLiteral("test.qvs"), int minX = 0,
                        int minY = 0)
{
  QByteArray bytes;
  RecordWriter w(bytes);
  w.writeShortString(name, 40);
  w.writeZeros(3);
  w.writeI32(version);
  w.writeI32(count);
  w.writeU32(0x71190625);
  // Length 10 takes in the literal's closing null after its nine letters.
  w.writeBytes(QByteArray("Marvesund", 10));
  w.writeZeros(22);
  w.writeI32(minX);
  w.writeI32(minY);
  w.writeZeros(32);
  return bytes;
}

struct Pin {
  int x, y;
  quint8 direction;
  bool inverse;
  QString name;
};

inline QByteArray pinRecord(const Pin& p)
{
  QByteArray bytes;
  RecordWriter w(bytes);
  w.writeI32(0);
  w.writeI32(p.x);
  w.writeI32(p.y);
  w.writeU8(p.direction);
  w.writeU8(p.inverse ? 1 : 0);
  w.writeZeros(6);
  w.writeShortString(p.name, 80);
  w.writeZeros(43);
  return bytes;
}

struct Element {
  int id = 0, top = 0, left = 0, width = 70, height = 20, inCount = 0, outCount = 0;
  bool mirrored = false;
  QString name, type;
  int number = 0, pitch = 1;
};

inline QByteArray elementRecord(const Element& e)
{
  QByteArray bytes;
  RecordWriter w(bytes);
  for (int v : {e.id, e.top, e.left, e.width, e.height, e.inCount, e.outCount})
    w.writeI32(v);
  w.writeU8(0);
  w.writeU8(e.mirrored ? 1 : 0);
  w.writeShortString(e.name, 80);
  w.writeShortString(e.type, 80);
  w.writeI32(e.number);
  w.writeI32(e.pitch);
  w.writeZeros(32);
  return bytes;
}

// Byte 3, the element record, the pin records.
inline QByteArray elementPart(const Element& e, const std::vector<Pin>& pins)
{
  // The pin counts come from e, not from pins, so inCount and outCount have to be set to match the
  // vector.
  QByteArray bytes = QByteArray(1, char(3)) + elementRecord(e);
  for (const Pin& p : pins)
    bytes += pinRecord(p);
  return bytes;
}

inline QByteArray linkRecord(int id, int x1, int y1, int x2, int y2, const QString& name, const QString& chain,
                             bool shortForm = false)
{
  QByteArray bytes;
  RecordWriter w(bytes);
  w.writeU8(0);
  for (int v : {id, x1, y1, x2, y2})
    w.writeI32(v);
  if (shortForm) {
    // After the leading byte the short form holds 76 bytes. The five integers fill 20, so 56 zeros
    // follow, and name and chain are ignored.
    w.writeZeros(76 - 20);
    return bytes;
  }
  w.writeZeros(16);
  w.writeShortString(name, 80);
  w.writeShortString(chain, 80);
  w.writeZeros(42);
  return bytes;
}

inline QByteArray chainRecord(const QString& name, int number)
{
  QByteArray bytes;
  RecordWriter w(bytes);
  w.writeU8(20);
  w.writeShortString(name, 80);
  w.writeZeros(3);
  w.writeI32(number);
  return bytes;
}

inline QByteArray i32(qint32 v)
{
  QByteArray bytes;
  RecordWriter(bytes).writeI32(v);
  return bytes;
}

}  // namespace fixtures

#include <QStringList>
#include <ostream>

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
  *os << '"' << s.toStdString() << '"';
}
// Global like the Qt types it prints, because GoogleTest finds PrintTo through argument-dependent
// lookup.
inline void PrintTo(const QStringList& list, std::ostream* os)
{
  *os << "\n";
  for (const QString& s : list)
    *os << "  \"" << s.toStdString() << "\"\n";
}
