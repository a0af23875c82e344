// The table file: an INI file in Windows-1251 with an identification section
// and one section each for types, drivers, bits and connector signals.
// Version 4 is written; versions 3 and 4 are read and merged.
#include "drivers/DriversInfo.h"

#include "platform/AtomicFile.h"
#include "platform/Cp1251.h"
#include "platform/IniFile.h"
#include "platform/Ui.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <vector>

namespace {

const QString kIdentKey = QStringLiteral("Ident");
const QString kVersionKey = QStringLiteral("Version");
const QString kReadTypeKey = QStringLiteral("Read Driver Type");
const QString kIdentText = QStringLiteral("Таблица драйверов и битов");
const QString kSeparatorInName =
    QStringLiteral("Файл таблицы драйверов не прочитан: имя типа или драйвера содержит запятую.");

// One key line of a section, in file order. Every line is kept with its own
// value, so keys that repeat or differ only in letter case are separate
// records and none of them takes another's value.
struct Entry {
  QString key;
  QString value;
};

std::vector<Entry> SectionEntries(const IniFile& ini, const QString& section)
{
  std::vector<Entry> entries;
  const QStringList lines = ini.readSectionValues(section);
  entries.reserve(std::size_t(lines.size()));
  for (const QString& line : lines) {
    const qsizetype eq = line.indexOf(u'=');
    entries.push_back({line.left(eq), line.mid(eq + 1)});
  }
  return entries;
}

// The fields of a value: each taken up to the next separator; when no
// separator is left the field is empty and the rest stays for the last one.
class Fields
{
public:
  Fields(const QString& value, QChar separator) : m_rest(value), m_separator(separator) {}
  bool hasSeparator() const { return m_rest.contains(m_separator); }
  QString next()
  {
    const qsizetype at = m_rest.indexOf(m_separator);
    if (at < 0)
      return {};
    QString field = m_rest.left(at);
    m_rest.remove(0, at + 1);
    return field;
  }
  int nextInt(int def) { return toInt(next(), def); }
  const QString& rest() const { return m_rest; }
  int restInt(int def) const { return toInt(m_rest, def); }

  static int toInt(const QString& text, int def) { return IniFile::parseInteger(text).value_or(def); }

private:
  QString m_rest;
  QChar m_separator;
};

QString FirstField(const QString& value, QChar separator, bool wholeWithoutSeparator)
{
  const qsizetype at = value.indexOf(separator);
  if (at < 0)
    return wholeWithoutSeparator ? value : QString();
  return value.left(at);
}

bool WritableKey(const QString& key)
{
  return !key.isEmpty() && TDriversInfo::NameRefusal(key, false).isEmpty();
}

// The reader trims a value and drops one pair of enclosing quotes; a value
// that would lose blanks or quotes that way is written inside a pair of
// quotes, so that it reads back as it was.
QString ProtectedValue(const QString& value)
{
  const bool quoted = value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
                      value.back() == value.front();
  if (quoted || value.trimmed() != value)
    return u'"' + value + u'"';
  return value;
}

QByteArray KeyLine(const QString& key, const QString& value)
{
  QByteArray line = Cp1251::encode(key) + '=' + Cp1251::encode(ProtectedValue(value));
  line.replace('\r', ' ').replace('\n', ' ');
  return line + "\r\n";
}

}  // namespace

// A key survives the INI layout only when the reader gives it back as
// written. The editors refuse these names where they are typed, with the
// same words, so that the writer never has to leave a record out.
QString TDriversInfo::NameRefusal(const QString& name, bool asField)
{
  if (asField && HoldsSeparator(name))
    return QStringLiteral("Имя не может содержать запятую: в файле таблицы драйверов она разделяет поля записи.");
  if (name.contains(u'='))
    return QStringLiteral("Имя не может содержать знак \"=\": в файле таблицы драйверов он отделяет имя записи от "
                          "её значения.");
  if (name.contains(u'\r') || name.contains(u'\n'))
    return QStringLiteral("Имя не может содержать перевод строки: в файле таблицы драйверов запись занимает одну "
                          "строку.");
  if (name.trimmed() != name)
    return QStringLiteral("Имя не может начинаться или кончаться пробелом: файл таблицы драйверов их не сохраняет.");
  if (name.startsWith(u'[') || name.startsWith(u';'))
    return QStringLiteral("Имя не может начинаться с \"[\" или \";\": в файле таблицы драйверов так начинаются "
                          "заголовки разделов и комментарии.");
  return QString();
}

bool TDriversInfo::CheckIdent(const IniFile& ini) const
{
  if (ini.readString(Section(0), kIdentKey, QString()) != kIdentText) {
    Ui::messageDlg(Message(11), Ui::MsgType::Error, Ui::Yes);
    return false;
  }
  const int version = ini.readInteger(Section(0), kVersionKey, -1);
  if (version != 3 && version != 4) {
    Ui::messageDlg(Message(10), Ui::MsgType::Error, Ui::Yes);
    return false;
  }
  return true;
}

bool TDriversInfo::LoadFromFile(QString name)
{
  const QFileInfo info(name);
  if (!info.exists() || !info.isFile()) {
    Ui::messageDlg(Message(12), Ui::MsgType::Error, Ui::Yes);
    return false;
  }
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) {
    Ui::messageDlg(Message(12) + u'\n' + name + u'\n' + file.errorString(), Ui::MsgType::Error, Ui::Yes);
    return false;
  }
  return LoadFromBytes(file.readAll(), name);
}

bool TDriversInfo::LoadFromBytes(const QByteArray& bytes, const QString& name)
{
  IniFile ini;
  ini.loadFromBytes(bytes);
  if (!CheckIdent(ini))
    return false;
  // Read into a fresh table and take its records only when the whole file
  // fitted: a refused file leaves this table, and its file name, untouched.
  TDriversInfo fresh;
  fresh.m_sectionNames = m_sectionNames;
  fresh.m_messages = m_messages;
  QStringList refusal;
  const int version = ini.readInteger(Section(0), kVersionKey, -1);
  const bool read = version == 3 ? fresh.ReadVersion3(ini, refusal) : fresh.ReadVersion4(ini, refusal);
  if (!read) {
    Ui::messageDlg(refusal.value(0) + u'\n' + name + u'\n' + refusal.value(1), Ui::MsgType::Error, Ui::Yes);
    return false;
  }
  std::swap(m_t, fresh.m_t);
  m_fileName = name;
  return true;
}

namespace {

// How many records a section holds against what the table can take; fills
// refusal with the reason when they do not fit.
bool Fits(std::size_t count, int capacity, const QString& section, QStringList& refusal)
{
  if (count <= std::size_t(capacity))
    return true;
  refusal = QStringList{TDriversInfo::DefaultMessages().value(14),
                        QStringLiteral("Раздел [%1]: %2 записей, допустимо не более %3. Таблица не загружена.")
                            .arg(section, QString::number(count), QString::number(capacity))};
  return false;
}

// A type or driver name that holds the separator was written by a version
// that did not refuse it: the records naming it were split at the wrong
// place when written, so reading on would bind them to the wrong owners.
bool NamesFree(const std::vector<Entry>& entries, const QString& section, QStringList& refusal)
{
  for (const Entry& e : entries) {
    if (TDriversInfo::HoldsSeparator(e.key)) {
      refusal = QStringList{kSeparatorInName,
                            QStringLiteral("Раздел [") + section + QStringLiteral("], запись \"") + e.key + u'"'};
      return false;
    }
  }
  return true;
}

}  // namespace

bool TDriversInfo::ReadVersion4(const IniFile& ini, QStringList& refusal)
{
  const auto types = SectionEntries(ini, Section(1));
  const auto drivers = SectionEntries(ini, Section(2));
  const auto bits = SectionEntries(ini, Section(3));
  const auto varBits = SectionEntries(ini, Section(4));
  if (!Fits(types.size(), MaxTypes, Section(1), refusal) || !Fits(drivers.size(), MaxDrivers, Section(2), refusal) ||
      !Fits(bits.size(), MaxBits, Section(3), refusal) || !Fits(varBits.size(), MaxVarBits, Section(4), refusal) ||
      !NamesFree(types, Section(1), refusal) || !NamesFree(drivers, Section(2), refusal))
    return false;

  for (std::size_t i = 0; i < types.size(); ++i) {
    const int position = int(i);
    Fields f(types[i].value, m_separator);
    _drvtype& t = m_t->types[i];
    t = {position, types[i].key, position, false};
    if (f.hasSeparator()) {
      t.Number = f.nextInt(position);
      t.ReadOnly = f.restInt(0) != 0;
    }
  }
  m_t->typeCount = int(types.size());

  for (std::size_t i = 0; i < drivers.size(); ++i) {
    Fields f(drivers[i].value, m_separator);
    _drv& d = m_t->drivers[i];
    d.Index = int(i);
    d.Name = drivers[i].key;
    d.TypeIndex = IndexOfType(f.next());
    d.Direction = f.nextInt(0);
    d.Address = f.nextInt(0);
    d.BitCount = f.nextInt(0);
    d.Interrupt = f.restInt(0);
  }
  m_t->driverCount = int(drivers.size());

  for (std::size_t i = 0; i < bits.size(); ++i) {
    Fields f(bits[i].value, m_separator);
    _bit& b = m_t->bits[i];
    b.Index = int(i);
    b.Name = bits[i].key;
    b.DriverIndex = IndexOfDriver(f.next());
    b.BitNumber = f.nextInt(0);
    b.Comment = f.rest();
  }
  m_t->bitCount = int(bits.size());

  m_t->varBitCount = 0;
  for (const Entry& e : varBits)
    m_t->varBits[std::size_t(m_t->varBitCount++)] = {0, e.key, 0, e.value, 0};
  return true;
}

bool TDriversInfo::ReadVersion3(const IniFile& ini, QStringList& refusal)
{
  const auto types = SectionEntries(ini, Section(1));
  const auto drivers = SectionEntries(ini, Section(2));
  const auto bits = SectionEntries(ini, Section(3));
  std::vector<Entry> varBits;
  for (const Entry& e : SectionEntries(ini, Section(4))) {
    if (!e.value.isEmpty())
      varBits.push_back(e);
  }
  if (!Fits(types.size(), MaxTypes, Section(1), refusal) || !Fits(drivers.size(), MaxDrivers, Section(2), refusal) ||
      !Fits(bits.size(), MaxBits, Section(3), refusal) || !Fits(varBits.size(), MaxVarBits, Section(4), refusal))
    return false;

  // The file's own indexes name the records; they are mapped to positions
  // below so that every index stays unique after the load.
  QHash<int, int> typeAt;
  for (std::size_t i = 0; i < types.size(); ++i) {
    const int position = int(i);
    const int fileIndex = Fields::toInt(types[i].key, position);
    Fields f(types[i].value, m_separator);
    _drvtype& t = m_t->types[i];
    t = {position, types[i].value, position, false};
    if (f.hasSeparator()) {
      t.Name = f.next();
      t.Number = f.nextInt(position);
      t.ReadOnly = f.restInt(0) != 0;
    }
    typeAt.insert(fileIndex, typeAt.value(fileIndex, position));
  }
  m_t->typeCount = int(types.size());

  QHash<int, int> driverAt;
  for (std::size_t i = 0; i < drivers.size(); ++i) {
    const int position = int(i);
    const int fileIndex = Fields::toInt(drivers[i].key, position);
    Fields f(drivers[i].value, m_separator);
    _drv& d = m_t->drivers[i];
    d.Index = position;
    d.Name = f.next();
    d.TypeIndex = typeAt.value(f.nextInt(-1), -1);
    d.Direction = f.nextInt(0);
    d.Address = f.nextInt(0);
    d.BitCount = f.nextInt(0);
    d.Interrupt = f.restInt(0);
    driverAt.insert(fileIndex, driverAt.value(fileIndex, position));
  }
  m_t->driverCount = int(drivers.size());

  for (std::size_t i = 0; i < bits.size(); ++i) {
    Fields f(bits[i].value, m_separator);
    _bit& b = m_t->bits[i];
    b.Index = int(i);
    b.Name = f.next();
    b.DriverIndex = driverAt.value(f.nextInt(-1), -1);
    b.BitNumber = f.nextInt(0);
    b.Comment = f.rest();
  }
  m_t->bitCount = int(bits.size());

  m_t->varBitCount = 0;
  for (const Entry& e : varBits)
    m_t->varBits[std::size_t(m_t->varBitCount++)] = {0, e.value, 0, QString(), 0};
  return true;
}

bool TDriversInfo::ImportFromFile(QString name, bool types, bool drivers, bool bits, bool varBits)
{
  IniFile ini(name);
  if (!CheckIdent(ini))
    return false;
  int refused = 0;
  if (ini.readInteger(Section(0), kVersionKey, -1) == 3) {
    MergeVersion3(ini, types, drivers, bits, varBits, refused);
  } else {
    // Drivers name their types and bits their drivers; checked before the
    // first record is added, so a refused file adds none.
    QStringList refusal;
    if (((types || drivers) && !NamesFree(SectionEntries(ini, Section(1)), Section(1), refusal)) ||
        ((drivers || bits) && !NamesFree(SectionEntries(ini, Section(2)), Section(2), refusal))) {
      Ui::messageDlg(refusal.value(0) + u'\n' + name + u'\n' + refusal.value(1), Ui::MsgType::Error, Ui::Yes);
      return false;
    }
    MergeVersion4(ini, types, drivers, bits, varBits, refused);
  }
  if (refused > 0) {
    Ui::messageDlg(Message(14) + u'\n' + name + u'\n' +
                       QStringLiteral("Не поместились в таблицу записей: %1").arg(refused),
                   Ui::MsgType::Error, Ui::Yes);
    return false;
  }
  return true;
}

// Every merged record goes through the adding operations, whose refusals
// (name or number taken, no owner) skip the record quietly; a record that no
// longer fits is counted in refused instead of being written past the table.
void TDriversInfo::MergeVersion4(const IniFile& ini, bool types, bool drivers, bool bits, bool varBits,
                                 int& refused)
{
  if (types) {
    for (const Entry& e : SectionEntries(ini, Section(1))) {
      Fields f(e.value, m_separator);
      const int number = f.nextInt(0);
      const bool readOnly = f.restInt(0) != 0;
      if (m_t->typeCount >= MaxTypes) {
        bool taken = false;
        for (int i = 0; i < m_t->typeCount; ++i)
          taken = taken || m_t->types[std::size_t(i)].Number == number;
        refused += taken ? 0 : 1;
        continue;
      }
      AddType(e.key, number, readOnly);
    }
  }
  if (drivers) {
    for (const Entry& e : SectionEntries(ini, Section(2))) {
      if (m_t->driverCount >= MaxDrivers) {
        refused += PositionOfDriver(e.key) < 0 ? 1 : 0;
        continue;
      }
      Fields f(e.value, m_separator);
      const QString typeName = f.next();
      const int direction = f.nextInt(0);
      const int address = f.nextInt(0);
      const int bitCount = f.nextInt(0);
      AddDriver(e.key, typeName, direction, address, bitCount, f.restInt(0));
    }
  }
  if (bits) {
    for (const Entry& e : SectionEntries(ini, Section(3))) {
      if (m_t->bitCount >= MaxBits) {
        refused += PositionOfBit(e.key) < 0 ? 1 : 0;
        continue;
      }
      Fields f(e.value, m_separator);
      const QString driverName = f.next();
      const int bitNumber = f.nextInt(0);
      AddBit(e.key, driverName, bitNumber, f.rest());
    }
  }
  if (varBits) {
    for (const Entry& e : SectionEntries(ini, Section(4))) {
      if (m_t->varBitCount >= MaxVarBits) {
        ++refused;
        continue;
      }
      AddVarBit(e.key, e.value);
    }
  }
}

void TDriversInfo::MergeVersion3(const IniFile& ini, bool types, bool drivers, bool bits, bool varBits,
                                 int& refused)
{
  if (types) {
    for (const Entry& e : SectionEntries(ini, Section(1))) {
      Fields f(e.value, m_separator);
      const QString name = f.next();
      const int number = f.nextInt(0);
      const bool readOnly = f.restInt(0) != 0;
      if (m_t->typeCount >= MaxTypes) {
        ++refused;
        continue;
      }
      AddType(name, number, readOnly);
    }
  }
  if (drivers) {
    for (const Entry& e : SectionEntries(ini, Section(2))) {
      Fields f(e.value, m_separator);
      const QString name = f.next();
      const int typeIndex = f.nextInt(-1);
      const QString typeName =
          FirstField(ini.readString(Section(1), QString::number(typeIndex), QString()), m_separator, true);
      const int direction = f.nextInt(0);
      const int address = f.nextInt(0);
      const int bitCount = f.nextInt(0);
      if (m_t->driverCount >= MaxDrivers) {
        refused += PositionOfDriver(name) < 0 ? 1 : 0;
        continue;
      }
      AddDriver(name, typeName, direction, address, bitCount, f.restInt(0));
    }
  }
  if (bits) {
    for (const Entry& e : SectionEntries(ini, Section(3))) {
      Fields f(e.value, m_separator);
      const QString name = f.next();
      const int driverIndex = f.nextInt(-1);
      const QString driverName =
          FirstField(ini.readString(Section(2), QString::number(driverIndex), QString()), m_separator, false);
      const int bitNumber = f.nextInt(0);
      if (m_t->bitCount >= MaxBits) {
        refused += PositionOfBit(name) < 0 ? 1 : 0;
        continue;
      }
      AddBit(name, driverName, bitNumber, f.rest());
    }
  }
  if (varBits) {
    for (const Entry& e : SectionEntries(ini, Section(4))) {
      if (e.value.isEmpty())
        continue;
      if (m_t->varBitCount >= MaxVarBits) {
        ++refused;
        continue;
      }
      AddVarBit(e.value, QString());
    }
  }
}

QByteArray TDriversInfo::ToBytes(const QByteArray& existing, QStringList* unwritable) const
{
  IniFile ini;
  ini.loadFromBytes(existing);
  const bool readType = ini.readBool(Section(0), kReadTypeKey, true);
  ini.writeString(Section(0), kIdentKey, kIdentText);
  ini.writeInteger(Section(0), kVersionKey, 4);
  ini.writeBool(Section(0), kReadTypeKey, readType);
  for (int s = 1; s <= 4; ++s)
    ini.eraseSection(Section(s));
  QByteArray out = ini.toBytes();

  // The four sections are appended whole, one line per record in table
  // order, so that records whose keys the INI layout would merge (names that
  // differ only in letter case) are all kept. A record is left out, and
  // listed, when its key cannot be written or a name it holds as a field
  // carries the separator and would split the record in the wrong place.
  struct Line {
    QString key;
    QString value;
    bool fieldsSafe = true;
  };
  auto section = [&](int item, const std::vector<Line>& lines) {
    if (lines.empty())
      return;
    if (!out.isEmpty() && !out.endsWith("\r\n\r\n"))
      out += "\r\n";
    out += '[' + Cp1251::encode(Section(item)) + "]\r\n";
    for (const Line& e : lines) {
      if (!WritableKey(e.key) || !e.fieldsSafe) {
        if (unwritable)
          *unwritable << e.key;
        continue;
      }
      out += KeyLine(e.key, e.value);
    }
  };
  const QString separator(m_separator);
  std::vector<Line> lines;
  // The names: StoredName::Field::TableType, StoredName::Field::TableDriver
  // and StoredName::Field::TableSignal (the signals and the connectors').
  for (int i = 0; i < m_t->typeCount; ++i) {
    const _drvtype& t = m_t->types[std::size_t(i)];
    lines.push_back(
        {t.Name, QString::number(t.Number) + separator + (t.ReadOnly ? u'1' : u'0'), !HoldsSeparator(t.Name)});
  }
  section(1, lines);
  lines.clear();
  for (int i = 0; i < m_t->driverCount; ++i) {
    const _drv& d = m_t->drivers[std::size_t(i)];
    const QString typeName = GetTypeName(d.TypeIndex);
    // Joined, not formatted: a "%1" in a name must stay text.
    const QString value = QStringList{typeName, QString::number(d.Direction), QString::number(d.Address),
                                      QString::number(d.BitCount), QString::number(d.Interrupt)}
                              .join(separator);
    lines.push_back({d.Name, value, !HoldsSeparator(d.Name) && !HoldsSeparator(typeName)});
  }
  section(2, lines);
  lines.clear();
  for (int i = 0; i < m_t->bitCount; ++i) {
    const _bit& b = m_t->bits[std::size_t(i)];
    const QString driverName = GetDriverName(b.DriverIndex);
    lines.push_back({b.Name, driverName + separator + QString::number(b.BitNumber) + separator + b.Comment,
                     !HoldsSeparator(driverName)});
  }
  section(3, lines);
  lines.clear();
  for (int i = 0; i < m_t->varBitCount; ++i)
    lines.push_back({m_t->varBits[std::size_t(i)].Name, m_t->varBits[std::size_t(i)].Comment});
  section(4, lines);
  return out;
}

bool TDriversInfo::SaveToFile(QString name)
{
  QByteArray existing;
  QFile file(name);
  if (file.exists()) {
    if (!file.open(QIODevice::ReadOnly)) {
      Ui::messageDlg(QStringLiteral("Не удалось прочитать файл таблицы драйверов ") + name + u'\n' +
                         file.errorString(),
                     Ui::MsgType::Error, Ui::Ok);
      return false;
    }
    existing = file.readAll();
    file.close();
  }
  // A file that is there and is not a table file is never written over.
  if (!existing.trimmed().isEmpty()) {
    IniFile ini;
    ini.loadFromBytes(existing);
    const int version = ini.readInteger(Section(0), kVersionKey, -1);
    const bool ident = ini.readString(Section(0), kIdentKey, QString()) == kIdentText;
    if (!ident || (version != 3 && version != 4)) {
      Ui::messageDlg((ident ? Message(10) : Message(11)) + u'\n' + name + u'\n' +
                         QStringLiteral("Файл не перезаписан."),
                     Ui::MsgType::Error, Ui::Ok);
      return false;
    }
  }
  QStringList unwritable;
  const QByteArray bytes = ToBytes(existing, &unwritable);
  QString error;
  if (!AtomicFile::write(name, bytes, &error)) {
    Ui::messageDlg(QStringLiteral("Не удалось записать файл таблицы драйверов ") + name + u'\n' + error,
                   Ui::MsgType::Error, Ui::Ok);
    return false;
  }
  if (!unwritable.isEmpty()) {
    // The rest of the table is on disk; these records are not, so the table
    // stays modified.
    Ui::messageDlg(QStringLiteral("Не записаны в файл %1 записи с недопустимыми именами:\n").arg(name) +
                       unwritable.join(QStringLiteral("\n")),
                   Ui::MsgType::Error, Ui::Ok);
    return false;
  }
  m_modified = false;
  return true;
}
