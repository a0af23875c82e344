#pragma once

#include "app/Project.h"

#include <functional>

class TDriversInfo;

// The project's view of a drivers table (TDriversInfo): the master table of
// the pin/driver dialog while that dialog exists, or else a table of the
// process's own (tools, and start-up before the dialog). Borrows the table.
class DriversInfoTable final : public ProjectDriversTable
{
public:
  // refresh shows the table again in the dialog that owns it; may be empty.
  explicit DriversInfoTable(TDriversInfo& info, std::function<void()> refresh = {});
  // The table that table() answers at each call; the process's own table
  // while it answers nullptr.
  DriversInfoTable(std::function<TDriversInfo*()> table, std::function<void()> refresh);

  QString GetFileName() const override;
  void SetFileName(const QString& path) override;
  bool LoadFromFile(const QString& path) override;
  bool SaveToFile(const QString& path) override;
  void Clear() override;
  void RefreshGrids() override;

  // The master table of the pin/driver dialog (PinDriverDlg->MasterInfo).
  static DriversInfoTable& master();

private:
  TDriversInfo& info() const;

  std::function<TDriversInfo*()> m_table;
  std::function<void()> m_refresh;
};
