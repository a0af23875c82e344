/*
 * Keeps an INI file as a list of raw lines and answers reads by searching that list, so there is
 * no separate map to keep in step. Loading splits the bytes and tags the lines through parseLine;
 * a lookup goes from a section header to a key line by index, and valueOf cuts the value out of
 * the raw bytes only when it is asked for. Writes and erasures edit the same list and set
 * m_modified, which a successful save clears. An index into the list holds only until the next
 * insertion or erasure.
 */
#include "platform/IniFile.h"

#include "platform/AtomicFile.h"
#include "platform/Cp1251.h"

#include <QFile>

IniFile::IniFile(const QString& path) : m_path(path)
{
  QFile file(path);
  if (file.open(QIODevice::ReadOnly)) {
    m_existed = true;
    loadFromBytes(file.readAll());
  }
}

void IniFile::loadFromBytes(const QByteArray& bytes)
{
  m_lines.clear();
  qsizetype start = 0;
  // A line end at the very end of the data adds no empty line: for "a\n" start becomes 2, the
  // size, and the loop stops. A last line without an end is still kept.
  while (start < bytes.size()) {
    qsizetype end = bytes.indexOf('\n', start);
    if (end < 0)
      end = bytes.size();
    QByteArray raw = bytes.mid(start, end - start);
    if (raw.endsWith('\r'))
      raw.chop(1);
    m_lines.push_back(parseLine(raw));
    start = end + 1;
  }
  m_modified = false;
}

// Each line, the last one included, gets CRLF, so a file that was read with bare LF ends comes out
// with CRLF.
QByteArray IniFile::toBytes() const
{
  QByteArray out;
  for (const Line& line : m_lines) {
    out += line.raw;
    out += "\r\n";
  }
  return out;
}

IniFile::Line IniFile::parseLine(const QByteArray& raw)
{
  Line line;
  line.raw = raw;
  const QByteArray trimmed = raw.trimmed();
  if (trimmed.startsWith('[')) {
    const qsizetype close = trimmed.indexOf(']');
    line.isSection = true;
    // For "[Main] x" the bracket is at 5, so mid() takes 4 characters, "Main"; the rest of the
    // line lives on only in raw. Without a closing bracket the length -1 takes everything after
    // the opening one.
    line.section = Cp1251::decode(trimmed.mid(1, close < 0 ? -1 : close - 1)).trimmed();
    return line;
  }
  // Tested before the search for '=', so that "; a=b" is kept as text and never found as a key.
  if (trimmed.startsWith(';'))
    return line;
  // The first '=' divides the line: "a=b=c" has the key "a" and the value "b=c". A line such as
  // "=x" counts as a key line with an empty key, which the listing methods skip.
  const qsizetype eq = raw.indexOf('=');
  if (eq < 0)
    return line;
  line.isKey = true;
  line.key = Cp1251::decode(raw.left(eq)).trimmed();
  return line;
}

// Expects a key line; without an '=' the whole line would come back as the value.
QString IniFile::valueOf(const Line& line)
{
  const qsizetype eq = line.raw.indexOf('=');
  QString value = Cp1251::decode(line.raw.mid(eq + 1)).trimmed();
  // A value wrapped in one pair of matching quotes loses them, as the
  // profile functions do.
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
    value = value.mid(1, value.size() - 2);
  // The cut comes after the quotes are gone, so they do not count towards the limit.
  if (value.size() > kMaxValueLength)
    value.truncate(kMaxValueLength);
  return value;
}

int IniFile::findSection(const QString& section) const
{
  const QString wanted = section.trimmed();
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    if (m_lines[i].isSection && m_lines[i].section.compare(wanted, Qt::CaseInsensitive) == 0)
      return int(i);
  }
  return -1;
}

int IniFile::sectionEnd(int header) const
{
  std::size_t i = std::size_t(header) + 1;
  while (i < m_lines.size() && !m_lines[i].isSection)
    ++i;
  return int(i);
}

int IniFile::findKey(int header, const QString& key) const
{
  // Takes the -1 of findSection as it is, so callers can nest the two calls and test only the
  // final index.
  if (header < 0)
    return -1;
  const QString wanted = key.trimmed();
  const int end = sectionEnd(header);
  for (int i = header + 1; i < end; ++i) {
    if (m_lines[std::size_t(i)].isKey && m_lines[std::size_t(i)].key.compare(wanted, Qt::CaseInsensitive) == 0)
      return i;
  }
  return -1;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
  const int index = findKey(findSection(section), key);
  return index < 0 ? def : valueOf(m_lines[std::size_t(index)]);
}

// The sign is taken off before the prefix, so "-$10" gives -16. A sign or prefix with no digits
// after it gives an empty result.
std::optional<int> IniFile::parseInteger(const QString& text)
{
  QString s = text.trimmed();
  bool negative = false;
  if (s.startsWith(u'-') || s.startsWith(u'+')) {
    negative = s.front() == u'-';
    s.remove(0, 1);
  }
  int base = 10;
  if (s.startsWith(u'$')) {
    base = 16;
    s.remove(0, 1);
  } else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    base = 16;
    s.remove(0, 2);
  }
  if (s.isEmpty())
    return std::nullopt;
  qint64 value = 0;
  for (QChar c : s) {
    int digit = -1;
    if (c >= u'0' && c <= u'9')
      digit = c.unicode() - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f')
      digit = c.unicode() - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F')
      digit = c.unicode() - u'A' + 10;
    if (digit < 0)
      return std::nullopt;
    value = value * base + digit;
    // Tested after each digit: value is at most 0xFFFFFFFF before a step, so even times 16 it fits
    // 64 bits, however long the text is.
    if (value > 0xFFFFFFFFLL)
      return std::nullopt;
  }
  if (base == 10) {
    // The negative range reaches one further: "-2147483648" is accepted, "2147483648" is not.
    if (negative ? value > 0x80000000LL : value > 0x7FFFFFFFLL)
      return std::nullopt;
    return int(negative ? -value : value);
  }
  // Hexadecimal takes the full 32-bit pattern ("$FFFFFFFF" is -1).
  const auto bits = static_cast<quint32>(value);
  return negative ? -static_cast<int>(bits) : static_cast<int>(bits);
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const
{
  const int index = findKey(findSection(section), key);
  if (index < 0)
    return def;
  return parseInteger(valueOf(m_lines[std::size_t(index)])).value_or(def);
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const
{
  // Any number but 0 is true; a word such as "yes" does not parse and gives def.
  return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
  QByteArray raw = Cp1251::encode(key) + '=' + Cp1251::encode(value);
  // A line break inside the key or value would become a second line at the next load, so it turns
  // into a blank.
  raw.replace('\r', ' ').replace('\n', ' ');
  // Going through parseLine gives the new line the same tags it would get when loaded from disk.
  Line line = parseLine(raw);
  m_modified = true;
  int header = findSection(section);
  if (header < 0) {
    // A new section goes to the end, after a blank line when the file has text.
    if (!m_lines.empty() && !m_lines.back().raw.trimmed().isEmpty())
      m_lines.push_back(parseLine(QByteArray()));
    m_lines.push_back(parseLine('[' + Cp1251::encode(section) + ']'));
    m_lines.push_back(line);
    return;
  }
  const int index = findKey(header, key);
  if (index >= 0) {
    // The whole line is replaced in its old place, so the key also takes the spelling of this
    // call.
    m_lines[std::size_t(index)] = line;
    return;
  }
  // After the last non-blank line of the section.
  int at = sectionEnd(header);
  // With the header at 4, keys at 5 and 6, a blank at 7 and the next header at 8, at goes from 8
  // to 7 and the blank still separates the sections. The bound header + 1 keeps the key below its
  // header when the section is empty.
  while (at > header + 1 && m_lines[std::size_t(at - 1)].raw.trimmed().isEmpty())
    --at;
  m_lines.insert(m_lines.begin() + at, line);
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
  writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
  writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::sectionExists(const QString& section) const
{
  return findSection(section) >= 0;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
  return findKey(findSection(section), key) >= 0;
}

QStringList IniFile::readSection(const QString& section) const
{
  QStringList keys;
  const int header = findSection(section);
  if (header < 0)
    return keys;
  const int end = sectionEnd(header);
  for (int i = header + 1; i < end; ++i) {
    const Line& line = m_lines[std::size_t(i)];
    if (line.isKey && !line.key.isEmpty())
      keys << line.key;
  }
  return keys;
}

QStringList IniFile::readSectionValues(const QString& section) const
{
  QStringList values;
  const int header = findSection(section);
  if (header < 0)
    return values;
  const int end = sectionEnd(header);
  for (int i = header + 1; i < end; ++i) {
    const Line& line = m_lines[std::size_t(i)];
    // Built from the parsed parts, not from raw: Name = "a" is listed as Name=a.
    if (line.isKey && !line.key.isEmpty())
      values << line.key + u'=' + valueOf(line);
  }
  return values;
}

QStringList IniFile::readSections() const
{
  QStringList names;
  for (const Line& line : m_lines) {
    if (line.isSection)
      names << line.section;
  }
  return names;
}

void IniFile::eraseSection(const QString& section)
{
  int header;
  // Searches afresh on each turn because the erasure shifts the indexes; this also removes further
  // sections of the same name.
  while ((header = findSection(section)) >= 0) {
    const int end = sectionEnd(header);
    m_lines.erase(m_lines.begin() + header, m_lines.begin() + end);
    m_modified = true;
  }
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
  const int index = findKey(findSection(section), key);
  if (index >= 0) {
    m_lines.erase(m_lines.begin() + index);
    m_modified = true;
  }
}

bool IniFile::save(QString* error)
{
  return saveAs(m_path, error);
}

bool IniFile::saveAs(const QString& path, QString* error)
{
  QString message;
  if (!AtomicFile::write(path, toBytes(), &message)) {
    if (error)
      *error = message;
    return false;
  }
  // Path and flag change only after the write succeeded, so a failed save leaves the object
  // modified and still tied to its old file.
  m_path = path;
  m_modified = false;
  return true;
}
