#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

// A read-only table of texts for the grids of the pin and driver dialog:
// rebuilt whole by each refresh, so that thousands of rows cost one reset.
class DriversGridModel final : public QAbstractTableModel
{
  Q_OBJECT

public:
  explicit DriversGridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  void setHeaders(const QStringList& headers);
  void setRows(std::vector<QStringList> rows);
  QString text(int row, int column) const;
  const std::vector<QStringList>& rows() const noexcept { return m_rows; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
  QStringList m_headers;
  std::vector<QStringList> m_rows;
};
