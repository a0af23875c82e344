#include "drivers/DriversGridModel.h"

void DriversGridModel::setHeaders(const QStringList& headers)
{
  beginResetModel();
  m_headers = headers;
  endResetModel();
}

void DriversGridModel::setRows(std::vector<QStringList> rows)
{
  beginResetModel();
  m_rows = std::move(rows);
  endResetModel();
}

QString DriversGridModel::text(int row, int column) const
{
  if (row < 0 || std::size_t(row) >= m_rows.size())
    return {};
  return m_rows[std::size_t(row)].value(column);
}

int DriversGridModel::rowCount(const QModelIndex& parent) const
{
  return parent.isValid() ? 0 : int(m_rows.size());
}

int DriversGridModel::columnCount(const QModelIndex& parent) const
{
  return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant DriversGridModel::data(const QModelIndex& index, int role) const
{
  if (role != Qt::DisplayRole || !index.isValid())
    return {};
  return text(index.row(), index.column());
}

QVariant DriversGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
  if (role != Qt::DisplayRole)
    return {};
  if (orientation == Qt::Horizontal)
    return m_headers.value(section);
  return section + 1;
}
