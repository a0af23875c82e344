/*
 * Passes the project's requests to whichever drivers table is current at that moment. Each access
 * goes through info(), which asks m_table again and falls back to one static table shared by the
 * process. Nothing is copied between the two, so records loaded into the fallback stay there once
 * the dialog's table appears.
 */
#include "app/DriversInfoTable.h"

#include "drivers/DriversInfo.h"
#include "drivers/PinDriver.h"
#include "platform/WinPath.h"

namespace {

TDriversInfo& processTable()
{
  static TDriversInfo info;
  return info;
}

}  // namespace

// The address of info is captured, so that table must outlive this object.
DriversInfoTable::DriversInfoTable(TDriversInfo& info, std::function<void()> refresh)
    : m_table([table = &info] { return table; }), m_refresh(std::move(refresh))
{
}

DriversInfoTable::DriversInfoTable(std::function<TDriversInfo*()> table, std::function<void()> refresh)
    : m_table(std::move(table)), m_refresh(std::move(refresh))
{
}

TDriversInfo& DriversInfoTable::info() const
{
  TDriversInfo* table = m_table ? m_table() : nullptr;
  return table ? *table : processTable();
}

QString DriversInfoTable::GetFileName() const
{
  return info().GetFileName();
}

void DriversInfoTable::SetFileName(const QString& path)
{
  info().SetFileName(path);
}

bool DriversInfoTable::LoadFromFile(const QString& path)
{
  return info().LoadFromFile(WinPath::toLocal(path));
}

bool DriversInfoTable::SaveToFile(const QString& path)
{
  return info().SaveToFile(WinPath::toLocal(path));
}

void DriversInfoTable::Clear()
{
  // The table has no emptying of its own: it takes over the image of an
  // empty table, which drops every record, the connector signals included.
  TDriversInfo& table = info();
  const TDriversInfo empty;
  if (!table.LoadFromBytes(empty.ToBytes(QByteArray()), QString()))
    qWarning("Could not empty the drivers table");
  // The file name and the modified mark are reset after the load, so the emptied table is tied to
  // no file and counts as unchanged.
  table.SetFileName(QString());
  table.SetModified(false);
}

void DriversInfoTable::RefreshGrids()
{
  if (m_refresh)
    m_refresh();
}

DriversInfoTable& DriversInfoTable::master()
{
  // Looked up through PinDriverDlg at each call, because this static object can outlive the dialog
  // and must not keep a pointer to its table.
  static DriversInfoTable table([]() -> TDriversInfo* { return PinDriverDlg ? PinDriverDlg->MasterInfo.get() : nullptr; },
                                [] {
                                  if (PinDriverDlg)
                                    PinDriverDlg->RefreshGrids();
                                });
  return table;
}
