#include "debugger/SignalTables.h"

SignalTables& SignalTables::Program()
{
  static SignalTables tables;
  return tables;
}

int SignalTables::IndexOfName(const QString& name) const
{
  if (!m_byNameValid) {
    // Built on the first lookup after a load: most loads are never looked
    // up by name before the next one replaces them.
    m_byName.clear();
    m_byName.reserve(m_lineIndex.size());
    for (qsizetype i = 0; i < NameIndex.size(); ++i) {
      const QString& line = NameIndex[i];
      // The name part of a line ends at its first "=", so a name that holds
      // one is found by its part before it, as the line list's lookup does.
      const QString key = line.left(line.indexOf(u'=')).toLower();
      if (!m_byName.contains(key))
        m_byName.insert(key, m_lineIndex[i]);
    }
    m_byNameValid = true;
  }
  return m_byName.value(name.toLower(), -1);
}

void SignalTables::AddName(const QString& name, int index)
{
  QString line;
  line.reserve(name.size() + 8);
  line += name;
  line += u'=';
  line += QString::number(index);
  NameIndex.append(line);
  m_lineIndex.append(index);
  m_byNameValid = false;
}

void SignalTables::ClearNames(int expected)
{
  NameIndex.clear();
  m_lineIndex.clear();
  m_byNameValid = false;
  NameIndex.reserve(expected);
  m_lineIndex.reserve(expected);
}

void SignalTables::Clear()
{
  Signals.clear();
  Drivers.clear();
  ClearNames();
}
