/*
 * Turns the archiver's key and value lines into entries and judges whether they may be extracted.
 * parse gathers fields until an empty line and hands the block to fillEntry, which weighs the
 * Folder field and both styles of attributes to settle what the entry is. vet then walks the
 * finished list and returns the first objection it meets, leaving names to isSafeRelativePath.
 * Nothing is kept between calls, and one bad block makes parse give up the whole listing.
 */
#include "platform/ZipListing.h"

#include <QStringList>

#include <limits>

namespace ZipListing {

namespace {

// The type letter of a Unix mode string in the attributes ("-rw-r--r--",
// "drwxr-xr-x", "lrwxrwxrwx"); 0 when the attributes carry none.
char unixType(const QString& attributes)
{
  const QStringList parts = attributes.split(u' ', Qt::SkipEmptyParts);
  for (const QString& part : parts) {
    // The second character tells a mode string from another ten-character word: in "drwxr-xr-x" it
    // is "r", so "d" is returned.
    if (part.size() == 10 && QStringLiteral("rwx-").contains(part[1]))
      return char(part[0].toLatin1());
  }
  return 0;
}

// The Windows attribute letters come first ("D" for a folder, "A" ...).
bool windowsFolder(const QString& attributes)
{
  const QStringList parts = attributes.split(u' ', Qt::SkipEmptyParts);
  // Only the first word counts, and it must be shorter than a ten-character mode string: "DA"
  // passes.
  return !parts.isEmpty() && parts[0].size() < 10 && parts[0].contains(u'D');
}

bool fillEntry(const QList<std::pair<QString, QString>>& fields, Entry& entry)
{
  bool hasPath = false;
  QString size;
  QString attributes;
  for (const auto& [key, value] : fields) {
    if (key == QLatin1String("Path")) {
      entry.path = value;
      hasPath = true;
    } else if (key == QLatin1String("Size")) {
      size = value;
    } else if (key == QLatin1String("Folder")) {
      entry.folder = entry.folder || value == QLatin1String("+");
    } else if (key == QLatin1String("Attributes")) {
      attributes = value;
    } else if (key == QLatin1String("Encrypted")) {
      entry.encrypted = value == QLatin1String("+");
    }
  }
  if (!hasPath)
    return false;
  const char type = unixType(attributes);
  entry.folder = entry.folder || type == 'd' || windowsFolder(attributes);
  entry.link = type == 'l';
  entry.special = type == 'c' || type == 'b' || type == 'p' || type == 's';
  if (size.isEmpty()) {
    // Folders carry no size; a file must.
    return entry.folder;
  }
  bool ok = false;
  entry.size = size.toLongLong(&ok);
  // A number too large for qint64 leaves ok false. Negative sizes are refused too, which the
  // overflow test in vet relies on.
  return ok && entry.size >= 0;
}

bool isControl(QChar c)
{
  return c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control;
}

}  // namespace

std::optional<QList<Entry>> parse(const QByteArray& listing)
{
  QList<Entry> entries;
  QList<std::pair<QString, QString>> fields;
  auto closeBlock = [&]() {
    // Repeated empty lines find no fields here and add no entry.
    if (fields.isEmpty())
      return true;
    Entry entry;
    if (!fillEntry(fields, entry))
      return false;
    entries.append(entry);
    fields.clear();
    return true;
  };
  const QList<QByteArray> lines = listing.split('\n');
  for (QByteArray line : lines) {
    if (line.endsWith('\r'))
      line.chop(1);
    if (line.isEmpty()) {
      if (!closeBlock())
        return std::nullopt;
      continue;
    }
    // "Key = value"; a field without a value ends in " = " or " =".
    qsizetype eq = line.indexOf(" = ");
    // For "Size =" eq becomes 4, and the value, taken from position 7, lies past the end and is
    // empty.
    if (eq < 0 && line.endsWith(" ="))
      eq = line.size() - 2;
    if (eq < 0)
      continue;  // not a field: a notice of the archiver
    const QString key = QString::fromUtf8(line.left(eq));
    const QString value = QString::fromUtf8(line.mid(eq + 3));
    fields.append({key, value});
  }
  // The last block may lack an empty line after it; if it had one, fields is already empty and
  // nothing is added twice.
  if (!closeBlock())
    return std::nullopt;
  return entries;
}

bool isSafeRelativePath(const QString& path)
{
  if (path.isEmpty() || path.startsWith(u'/'))
    return false;
  for (const QChar c : path) {
    if (c == u'\\' || isControl(c))
      return false;
  }
  const QStringList parts = path.split(u'/');
  for (const QString& part : parts) {
    // The split keeps empty parts, so "a//b" and "a/" are refused here.
    if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
      return false;
  }
  return true;
}

QString vet(const QList<Entry>& entries, qint64 freeBytes, int maxEntries)
{
  if (entries.size() > maxEntries)
    return QStringLiteral("В архиве больше %1 файлов.").arg(maxEntries);
  qint64 total = 0;
  for (const Entry& entry : entries) {
    if (entry.encrypted)
      return QStringLiteral("Файл %1 в архиве зашифрован.").arg(entry.path);
    if (entry.link || entry.special)
      return QStringLiteral("%1 в архиве - не обычный файл.").arg(entry.path);
    if (!isSafeRelativePath(entry.path))
      return QStringLiteral("Недопустимое имя в архиве: %1").arg(entry.path);
    // Compares with the room left before adding, because a signed sum must not overflow; the total
    // then stays at the maximum.
    if (entry.size > std::numeric_limits<qint64>::max() - total)
      total = std::numeric_limits<qint64>::max();
    else
      total += entry.size;
  }
  if (total > freeBytes)
    return QStringLiteral("Недостаточно места на диске: нужно %1 байт, свободно %2.").arg(total).arg(freeBytes);
  return QString();
}

}  // namespace ZipListing
