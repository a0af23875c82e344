#include "debugger/SignalTables.h"

SignalTables& SignalTables::Program()
{
  static SignalTables tables;
  return tables;
}

int SignalTables::IndexOfName(const QString& name) const
{
  return m_byName.value(name.toLower(), -1);
}

void SignalTables::AddName(const QString& name, int index)
{
  NameIndex.append(name + u'=' + QString::number(index));
  // The name part of a line ends at its first "=", so a name that holds one
  // is found by its part before it, as the line list's name lookup does.
  const QString key = name.section(u'=', 0, 0).toLower();
  if (!m_byName.contains(key))
    m_byName.insert(key, index);
}

void SignalTables::ClearNames()
{
  NameIndex.clear();
  m_byName.clear();
}

void SignalTables::Clear()
{
  Signals.clear();
  Drivers.clear();
  ClearNames();
}
