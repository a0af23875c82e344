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
#include "support/ListFiles.h"
#include "support/TestSupport.h"

namespace convtest {

using GenerateFn = std::int32_t (*)(const char*, const char*, const char*, const char*, const char*, const char*,
                                    const char*, std::uint16_t, std::uint8_t);
using FlashFn = std::int32_t (*)(const char*);
using StmFn = std::int32_t (*)(const char*, const char*, std::int32_t*, std::uint8_t, const char*);

using testsupport::block;
using testsupport::in;
using testsupport::out;
using testsupport::pin;

constexpr std::uint16_t op(int byte, int bit, bool invert = false)
{
  return static_cast<std::uint16_t>(byte | (bit << 12) | (invert ? 0x8000 : 0));
}

// Little-endian bytes of words.
QByteArray wordBytes(const std::vector<std::uint16_t>& words);
std::uint16_t u16(const QByteArray& bytes, int offset);
std::uint32_t u32(const QByteArray& bytes, int offset);

// Signals of the standard lists, and the reserved name that reads 0.
inline const QString X1 = QStringLiteral("X1");
inline const QString X2 = QStringLiteral("X2");
inline const QString X3 = QStringLiteral("X3");
inline const QString Y1 = QStringLiteral("Y1");
inline const QString Y2 = QStringLiteral("Y2");
inline const QString Y3 = QStringLiteral("Y3");
inline const QString V1 = QStringLiteral("_v1");
inline const QString NullIn = QStringLiteral("_null_in_");

// The list files (written on generate()) and the modules.
class Project : public testsupport::ListFiles
{
public:
  Project();

  // The standard drivers: input driver IN0 (type DI = 1, 16 bits) and output
  // driver OUT0 (type DO = 2, 8 bits); signalList X1 X2 X3 on IN0 bits 0, 1, 9,
  // Y1 Y2 Y3 on OUT0 bits 0-2, internal _v1 _v2.
  void useStandardLists();

  // Writes the lists and translates them into dataPath().
  std::int32_t generate(std::uint16_t iterations = 1, std::uint8_t code = 0);
  // Translates the lists as they stand into output (a name in the folder),
  // every path passed in UTF-8 instead of Windows-1251 when asked.
  std::int32_t generateInto(const QString& output, bool utf8Paths = false);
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
  std::int32_t call(const QString& output, bool utf8Paths, std::uint16_t iterations, std::uint8_t code);
  testsupport::TempDir m_dir;
};

}  // namespace convtest
