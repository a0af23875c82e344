/*
 * Flattens a drivers table into run-time records, resolving each driver's type index to a position
 * first.
 */
#include "debugger/MasterDrivers.h"

#include "drivers/DriversInfo.h"

QVector<MasterDriver> MasterDriversOf(const TDriversInfo& table)
{
  QVector<MasterDriver> drivers;
  const int count = table.GetDriverCount();
  drivers.reserve(count);
  for (int i = 0; i < count; ++i) {
    const _drv driver = table.GetDriver(i);
    const int type = table.PositionOfTypeIndex(driver.TypeIndex);
    if (type < 0)
      continue;
    // Any nonzero Direction counts as 1, an output.
    drivers.append({driver.Name, table.GetType(type).Number, driver.Direction == 0 ? 0 : 1});
  }
  return drivers;
}
