#include "app/DriversInfoTable.h"

#include "drivers/DriversInfo.h"
#include "platform/WinPath.h"

DriversInfoTable::DriversInfoTable(TDriversInfo& info, std::function<void()> refresh)
    : m_info(info), m_refresh(std::move(refresh))
{
}

QString DriversInfoTable::GetFileName() const
{
  return m_info.GetFileName();
}

void DriversInfoTable::SetFileName(const QString& path)
{
  m_info.SetFileName(path);
}

bool DriversInfoTable::LoadFromFile(const QString& path)
{
  return m_info.LoadFromFile(WinPath::toLocal(path));
}

bool DriversInfoTable::SaveToFile(const QString& path)
{
  return m_info.SaveToFile(WinPath::toLocal(path));
}

void DriversInfoTable::Clear()
{
  // The table has no emptying of its own: it takes over the image of an
  // empty table, which drops every record, the connector signals included.
  const TDriversInfo empty;
  if (!m_info.LoadFromBytes(empty.ToBytes(QByteArray()), QString()))
    qWarning("Could not empty the drivers table");
  m_info.SetFileName(QString());
  m_info.SetModified(false);
}

void DriversInfoTable::RefreshGrids()
{
  if (m_refresh)
    m_refresh();
}

DriversInfoTable& DriversInfoTable::processTable()
{
  static TDriversInfo info;
  static DriversInfoTable table(info);
  return table;
}
