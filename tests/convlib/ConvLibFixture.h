#pragma once

// Drives the conversion modules as the translator does: the list files are
// written into a temporary folder (blank and Cyrillic in its path), the
// modules are loaded through DynLib and called with Windows-1251 paths.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "platform/DynLib.h"
#include "support/TestSupport.h"

namespace convtest {

using GenerateFn = std::int32_t (*)(const char*, const char*, const char*, const char*, const char*, const char*,
                                    const char*, std::uint16_t, std::uint8_t);
using FlashFn = std::int32_t (*)(const char*);
using StmFn = std::int32_t (*)(const char*, const char*, std::int32_t*, std::uint8_t, const char*);

// A pin line as the scheme model writes it: "%" + name padded to 15, a blank,
// "in "/"out " and "inverse".
QString pin(const QString& name, bool output, bool invert = false);
inline QString in(const QString& name, bool invert = false)
{
  return pin(name, false, invert);
}
inline QString out(const QString& name, bool invert = false)
{
  return pin(name, true, invert);
}

constexpr std::uint16_t op(int byte, int bit, bool invert = false)
{
  return static_cast<std::uint16_t>(byte | (bit << 12) | (invert ? 0x8000 : 0));
}

// Little-endian bytes of words.
QByteArray wordBytes(const std::vector<std::uint16_t>& words);
std::uint16_t u16(const QByteArray& bytes, int offset);
std::uint32_t u32(const QByteArray& bytes, int offset);

class Project
{
public:
  Project();

  // The standard drivers: input driver IN0 (type DI = 1, 16 bits) and output
  // driver OUT0 (type DO = 2, 8 bits); signalList X1 X2 X3 on IN0 bits 0, 1, 9,
  // Y1 Y2 Y3 on OUT0 bits 0-2, internal _v1 _v2.
  void useStandardLists();

  // List file texts (UTF-8 here, written as Windows-1251 with CR LF).
  QStringList driverTypes, drivers, signalList, comments, elements;
  bool lfOnly = false;

  std::int32_t generate(std::uint16_t iterations = 1, std::uint8_t code = 0);
  QByteArray data() const;  // the output file
  QString log() const;      // the compile log, decoded
  QString dataPath() const { return m_dir.file(QStringLiteral("Debuqvca.dat")); }
  QString logPath() const { return m_dir.file(QStringLiteral("err.log")); }
  QString file(const QString& name) const { return m_dir.file(name); }

  // The element code of the output, after header and regions.
  QByteArray code() const;

  DynLib translate;
  DynLib stm;

private:
  void writeList(const QString& name, const QStringList& lines) const;
  testsupport::TempDir m_dir;
};

// A block of one element: header, pins, then an empty line.
QStringList block(const QString& header, const QStringList& lines);

}  // namespace convtest
