#pragma once

#include "app/Project.h"

#include <functional>

class TDriversInfo;

// The project's view of a drivers table (TDriversInfo): the master table of
// the pin/driver dialog once that dialog installs it, or else a table of the
// process's own (tools and start-up without the dialog). Borrows the table.
class DriversInfoTable final : public ProjectDriversTable
{
public:
  // refresh shows the table again in the dialog that owns it; may be empty.
  explicit DriversInfoTable(TDriversInfo& info, std::function<void()> refresh = {});

  QString GetFileName() const override;
  void SetFileName(const QString& path) override;
  bool LoadFromFile(const QString& path) override;
  bool SaveToFile(const QString& path) override;
  void Clear() override;
  void RefreshGrids() override;

  // The table used while no other is installed.
  static DriversInfoTable& processTable();

private:
  TDriversInfo& m_info;
  std::function<void()> m_refresh;
};
