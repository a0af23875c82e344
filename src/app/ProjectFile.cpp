/*
 * Turns the bytes of a project file into a filled Data, or into an error that comes without data.
 * Size and NUL bytes are checked before the INI parser sees the input, then the project section
 * must exist, and after that no value can make the read fail. Both date-time functions draw on one
 * format table, so text written by dateTimeText is read back by parseDateTime to the whole second.
 */
#include "app/ProjectFile.h"

#include "platform/IniFile.h"

#include <QLocale>

namespace ProjectFile {

namespace {

// The format written, first: the short date and long time of the Russian
// regional settings that the stored files were made with.
const char* const kFormats[] = {
  "dd.MM.yyyy H:mm:ss",
  "d.M.yyyy H:mm:ss",
  "d.M.yy H:mm:ss",
  "d.M.yyyy H:mm",
  "M/d/yyyy h:mm:ss AP",
  "yyyy-MM-dd HH:mm:ss",
};

}  // namespace

QString dateTimeText(const QDateTime& time)
{
  return QLocale::c().toString(time, QString::fromLatin1(kFormats[0]));
}

std::optional<QDateTime> parseDateTime(const QString& text)
{
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty())
    return std::nullopt;
  // The first format that fits the whole text wins, so the order matters. "5.3.2020 9:07" has no
  // seconds, fails the first three and is taken by the fourth.
  for (const char* format : kFormats) {
    const QDateTime time = QLocale::c().toDateTime(trimmed, QString::fromLatin1(format));
    if (time.isValid())
      return time;
  }
  // This last attempt depends on the regional settings of the machine, so the same text may be
  // read on one computer and refused on another.
  const QDateTime time = QLocale::system().toDateTime(trimmed, QLocale::ShortFormat);
  if (time.isValid())
    return time;
  return std::nullopt;
}

ReadResult read(const QByteArray& bytes, const QString& defaultBitTable, const QDateTime& now)
{
  ReadResult result;
  if (bytes.size() > kMaxFileSize) {
    result.error = ReadError::TooLarge;
    return result;
  }
  if (bytes.contains('\0')) {
    result.error = ReadError::Binary;
    return result;
  }
  IniFile ini;
  ini.loadFromBytes(bytes);
  if (!ini.sectionExists(kSectionProject)) {
    result.error = ReadError::NotAProject;
    return result;
  }

  Data data;
  // The default for a missing key is now as text, which parses, so a file with only ModifyTime
  // keeps it and gets now, cut to whole seconds, as CreateTime.
  const auto modify = parseDateTime(ini.readString(kSectionProject, kModifyTime, dateTimeText(now)));
  const auto create = parseDateTime(ini.readString(kSectionProject, kCreateTime, dateTimeText(now)));
  if (modify && create) {
    data.ModifyTime = *modify;
    data.CreateTime = *create;
  } else {
    data.ModifyTime = now;
    data.CreateTime = now;
  }
  data.Name = ini.readString(kSectionProject, kName, kDefaultName);
  data.NumIterations = ini.readInteger(kSectionProject, kNumIterations, kDefaultNumIterations);
  data.Convert = ini.readInteger(kSectionProject, kConvert, kDefaultConvert);
  data.CreateArchieve = ini.readInteger(kSectionProject, kCreateArchieve, kDefaultCreateArchieve);
  data.BitTable = ini.readString(kSectionProject, kBitTable, defaultBitTable);
  data.ConvertToText = ini.readBool(kSectionProject, kConvertToText, false);
  data.DeviceType = ini.readInteger(kSectionProject, kDeviceType, kDefaultDeviceType);
  data.DeviceVersion = ini.readInteger(kSectionProject, kDeviceVersion, kDefaultDeviceVersion);
  data.Files = ini.readSection(kSectionFiles);
  data.DopFiles = ini.readSection(kSectionDopFiles);
  // Set only here, after every refusal has returned: data is present exactly when error is None.
  result.data = std::move(data);
  return result;
}

}  // namespace ProjectFile
