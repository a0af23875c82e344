/*
 * Holds the watch list as text lines with a set of case-folded names beside it. Add, RemoveAt and
 * Clear change both together, so Add and IndexOfName can settle an absent name from the set alone.
 * ParseFileBytes leaves the list alone and fills a vector of entries, a form that Assign takes to
 * replace the lines.
 */
#include "debugger/DebugWatchList.h"

#include "platform/Cp1251.h"

#include <QSet>

DebugWatchList& DebugWatchList::Program()
{
  static DebugWatchList list;
  return list;
}

DebugWatchList::Entry DebugWatchList::At(int i) const
{
  // The name ends at the first "=", the same cut Key makes, so a line gives back the key it was
  // added under.
  const QString& line = m_lines.at(i);
  const qsizetype eq = line.indexOf(u'=');
  Entry entry;
  entry.name = eq < 0 ? line : line.left(eq);
  entry.direction = eq < 0 ? 0 : line.mid(eq + 1).trimmed().toInt();
  return entry;
}

int DebugWatchList::IndexOfName(const QString& name) const
{
  const QString key = Key(name);
  if (!m_names.contains(key)) return -1;
  for (int i = 0; i < m_lines.size(); ++i) {
    if (Key(At(i).name) == key) return i;
  }
  return -1;
}

bool DebugWatchList::Add(const QString& name, int direction)
{
  if (m_names.contains(Key(name))) return false;
  m_names.insert(Key(name));
  m_lines.append(name + u'=' + QString::number(direction));
  return true;
}

void DebugWatchList::RemoveAt(int i)
{
  if (i < 0 || i >= m_lines.size()) return;
  // The key is derived from the line, so it has to be removed before the line is.
  m_names.remove(Key(At(i).name));
  m_lines.removeAt(i);
}

void DebugWatchList::Assign(const QVector<Entry>& entries)
{
  Clear();
  for (const Entry& entry : entries) Add(entry.name, entry.direction);
}

QByteArray DebugWatchList::ToFileBytes() const
{
  QByteArray bytes;
  for (const QString& line : m_lines) bytes += Cp1251::encode(line) + "\r\n";
  return bytes;
}

bool DebugWatchList::ParseFileBytes(QByteArrayView bytes, QVector<Entry>& entries, QString& error)
{
  entries.clear();
  QSet<QString> seen;
  const QList<QByteArray> lines = bytes.toByteArray().split('\n');
  for (int i = 0; i < lines.size(); ++i) {
    QByteArray raw = lines[i];
    if (raw.endsWith('\r')) raw.chop(1);
    if (raw.trimmed().isEmpty()) continue;
    const QString line = Cp1251::decode(raw);
    // Splitting at the last "=" leaves an extra one in the name, so "a=b=1" is refused.
    const qsizetype eq = line.lastIndexOf(u'=');
    const QString name = eq < 0 ? QString() : line.left(eq).trimmed();
    const QString value = eq < 0 ? QString() : line.mid(eq + 1).trimmed();
    if (name.isEmpty() || name.contains(u'=') || raw.contains('\0') ||
        (value != QLatin1String("0") && value != QLatin1String("1"))) {
      entries.clear();
      // i counts blank lines too, so the number matches the line in the file.
      error = QStringLiteral("Строка %1 не является строкой списка сигналов: \"%2\"").arg(i + 1).arg(line.left(80));
      return false;
    }
    if (seen.contains(Key(name))) continue;
    seen.insert(Key(name));
    entries.append({name, value.toInt()});
  }
  error.clear();
  return true;
}
