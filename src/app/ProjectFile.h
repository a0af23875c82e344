#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

class IniFile;

// The project file: an INI text file (Windows-1251, CRLF) with the sections
// [Project], [Files] and [DopFiles]. Key names, sections and defaults live
// here, shared by the project, its tests and the fuzz target.
namespace ProjectFile {

inline const QString kSectionProject = QStringLiteral("Project");
inline const QString kSectionFiles = QStringLiteral("Files");
inline const QString kSectionDopFiles = QStringLiteral("DopFiles");

inline const QString kName = QStringLiteral("Name");
inline const QString kPathQvca = QStringLiteral("PathQvca");
inline const QString kErrorFile = QStringLiteral("ErrorFile");
inline const QString kNumIterations = QStringLiteral("NumIterations");
inline const QString kConvert = QStringLiteral("Convert");
inline const QString kModifyTime = QStringLiteral("ModifyTime");
inline const QString kCreateTime = QStringLiteral("CreateTime");
inline const QString kCreateArchieve = QStringLiteral("CreateArchieve");
inline const QString kLastSavePC = QStringLiteral("LastSavePC");
inline const QString kLastSaveUser = QStringLiteral("LastSaveUser");
inline const QString kConvertToText = QStringLiteral("ConvertToText");
// The fifth letter of both device keys is the Cyrillic "с" (U+0441): the
// stored files carry the byte 0xF1 there, and a Latin "c" is another key.
inline const QString kDeviceType = QStringLiteral("Devi\u0441eType");
inline const QString kDeviceVersion = QStringLiteral("Devi\u0441eVersion");
inline const QString kBitTable = QStringLiteral("BitTable");

inline const QString kDefaultName = QStringLiteral("Без имени");
inline constexpr int kDefaultNumIterations = 16;
inline constexpr int kDefaultConvert = 1;
inline constexpr int kDefaultCreateArchieve = 1;
inline constexpr int kDefaultDeviceType = 0;
inline constexpr int kDefaultDeviceVersion = 0;

// A larger file is not a project file: the lists of a real project take a few
// kilobytes.
inline constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

// What a project file holds, as read; the project takes it over as a whole.
struct Data {
  QString Name;
  int NumIterations = kDefaultNumIterations;
  int Convert = kDefaultConvert;
  int CreateArchieve = kDefaultCreateArchieve;
  bool ConvertToText = false;
  int DeviceType = kDefaultDeviceType;
  int DeviceVersion = kDefaultDeviceVersion;
  QString BitTable;  // as stored; the caller's default when the key is absent
  QDateTime ModifyTime;
  QDateTime CreateTime;
  QStringList Files;
  QStringList DopFiles;
};

enum class ReadError { None, TooLarge, Binary, NotAProject };

struct ReadResult {
  std::optional<Data> data;
  ReadError error = ReadError::None;
};

// Reads a project file image. A value that is not a number reads as its
// default, as does a missing one; a date-time that cannot be read sets both
// times to now. A file that holds NUL bytes, has no [Project] section or is
// larger than kMaxFileSize is refused. Never throws.
ReadResult read(const QByteArray& bytes, const QString& defaultBitTable, const QDateTime& now);

// Date-time text as the project file stores it, and back (empty when the
// text is no date-time this program or its older versions write).
QString dateTimeText(const QDateTime& time);
std::optional<QDateTime> parseDateTime(const QString& text);

}  // namespace ProjectFile
