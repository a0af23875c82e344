#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <QStringList>

// The debugger's stored watch list: lines "name=0" (input) or "name=1"
// (output). It survives reloads of the debug data file (the debugger's check
// lists are rebuilt from it) and is what a ".dblist" file holds. One instance
// lives as long as the program (Program()); tests may make their own.
class DebugWatchList
{
public:
  static DebugWatchList& Program();

  struct Entry {
    QString name;
    int direction = 0;  // 0 input, 1 output
  };

  const QStringList& Lines() const { return m_lines; }
  bool IsEmpty() const { return m_lines.isEmpty(); }
  int Count() const { return int(m_lines.size()); }
  Entry At(int i) const;

  // Index of the first line whose name is name, letter case aside; -1.
  int IndexOfName(const QString& name) const;
  // Appends "name=direction" unless a line of that name is there; returns
  // whether it did.
  bool Add(const QString& name, int direction);
  void RemoveAt(int i);
  void Clear()
  {
    m_lines.clear();
    m_names.clear();
  }
  void Assign(const QVector<Entry>& entries);

  // The ".dblist" bytes: Windows-1251, one line per signal, CR LF.
  QByteArray ToFileBytes() const;
  // Reads ".dblist" bytes. Every line must be a name, "=" and 0 or 1 (blank
  // lines are skipped, a repeated name keeps its first line); a file that is
  // not such a list is refused as a whole with the number of the first bad
  // line in error.
  [[nodiscard]] static bool ParseFileBytes(QByteArrayView bytes, QVector<Entry>& entries, QString& error);

  // The largest ".dblist" file the debugger reads.
  static constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

private:
  // The lookup key of a name: its part before any "=" (as a line reads
  // back), letter case aside.
  static QString Key(const QString& name) { return name.section(u'=', 0, 0).toCaseFolded(); }

  QStringList m_lines;
  QSet<QString> m_names;  // the case-folded names of the lines, so that an add does not walk the list
};
