#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// An INI file with the profile-string semantics the stored files expect:
// section and key names match without regard to letter case (the first match
// wins), integers read in decimal or with a "0x"/"$" prefix in hexadecimal,
// the caller's default for a missing or malformed value, "1"/"0" booleans,
// values cut at 2047 characters, and a write that replaces one key and keeps
// every other line of the file as it was. Windows-1251 and CRLF on disk.
//
// The file is read once by the constructor (a missing or unreadable file is an
// empty one); writes change the copy in memory until save() puts it on disk
// atomically.
class IniFile
{
public:
  static constexpr int kMaxValueLength = 2047;

  IniFile() = default;
  explicit IniFile(const QString& path);

  const QString& fileName() const noexcept { return m_path; }
  bool existed() const noexcept { return m_existed; }

  void loadFromBytes(const QByteArray& bytes);
  QByteArray toBytes() const;

  QString readString(const QString& section, const QString& key, const QString& def) const;
  int readInteger(const QString& section, const QString& key, int def) const;
  bool readBool(const QString& section, const QString& key, bool def) const;

  void writeString(const QString& section, const QString& key, const QString& value);
  void writeInteger(const QString& section, const QString& key, int value);
  void writeBool(const QString& section, const QString& key, bool value);

  bool sectionExists(const QString& section) const;
  bool valueExists(const QString& section, const QString& key) const;
  QStringList readSection(const QString& section) const;        // keys in file order
  QStringList readSectionValues(const QString& section) const;  // "key=value" lines
  QStringList readSections() const;
  void eraseSection(const QString& section);
  void deleteKey(const QString& section, const QString& key);

  bool isModified() const noexcept { return m_modified; }

  // Writes the file through a temporary beside it; the old file stays intact
  // on failure. Returns false and fills error when the write failed.
  [[nodiscard]] bool save(QString* error = nullptr);
  [[nodiscard]] bool saveAs(const QString& path, QString* error = nullptr);

  // Profile-string integer parse: optional blanks and sign, decimal, or hex
  // after "0x"/"0X"/"$"; nothing may follow. Empty when it is not a number
  // that fits 32 bits.
  static std::optional<int> parseInteger(const QString& text);

private:
  struct Line {
    QByteArray raw;   // the line as it stands in the file, without its end
    QString section;  // for a section header: the name; else empty
    QString key;      // for a key line: the trimmed key; else empty
    bool isSection = false;
    bool isKey = false;
  };

  int findSection(const QString& section) const;            // index of header or -1
  int sectionEnd(int header) const;                         // index past its last line
  int findKey(int header, const QString& key) const;        // index of key line or -1
  static Line parseLine(const QByteArray& raw);
  static QString valueOf(const Line& line);

  QString m_path;
  std::vector<Line> m_lines;
  bool m_existed = false;
  bool m_modified = false;
};
