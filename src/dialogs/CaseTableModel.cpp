/*
 * Holds the table rows and reports changes to attached views through the Qt model signals. The
 * constructor, setRows and removeRowAt together keep at least one row present, and the setters
 * ignore row numbers out of range.
 */
#include "dialogs/CaseTableModel.h"

CaseTableModel::CaseTableModel(QObject* parent) : QAbstractTableModel(parent), m_rows(1) {}

int CaseTableModel::rowCount(const QModelIndex& parent) const
{
  return parent.isValid() ? 0 : int(m_rows.size());
}

int CaseTableModel::columnCount(const QModelIndex& parent) const
{
  return parent.isValid() ? 0 : 2;
}

QVariant CaseTableModel::data(const QModelIndex& index, int role) const
{
  if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::EditRole))
    return QVariant();
  const CaseRow& r = m_rows[std::size_t(index.row())];
  return QString::number(index.column() == 0 ? r.value : r.output);
}

void CaseTableModel::setRows(CaseRows rows)
{
  beginResetModel();
  m_rows = std::move(rows);
  // Must happen inside the reset, so that views never see an empty table.
  if (m_rows.empty())
    m_rows.push_back(CaseRow{});
  endResetModel();
}

// An unchanged value returns early, so no signal is sent for it.
void CaseTableModel::setValue(int r, qint32 v)
{
  if (r < 0 || r >= rowCount() || m_rows[std::size_t(r)].value == v)
    return;
  m_rows[std::size_t(r)].value = v;
  emit dataChanged(index(r, 0), index(r, 0));
}

void CaseTableModel::setOutput(int r, qint32 v)
{
  if (r < 0 || r >= rowCount() || m_rows[std::size_t(r)].output == v)
    return;
  m_rows[std::size_t(r)].output = v;
  emit dataChanged(index(r, 1), index(r, 1));
}

// Sends no dataChanged, since neither column shows the mask.
void CaseTableModel::setMask(int r, quint16 mask)
{
  if (r >= 0 && r < rowCount())
    m_rows[std::size_t(r)].mask = mask;
}

void CaseTableModel::appendRow(const CaseRow& row)
{
  // Qt wants the new row's future index, which is the row count before the push.
  beginInsertRows(QModelIndex(), rowCount(), rowCount());
  m_rows.push_back(row);
  endInsertRows();
}

void CaseTableModel::removeRowAt(int r)
{
  if (rowCount() < 2 || r < 0 || r >= rowCount())
    return;
  beginRemoveRows(QModelIndex(), r, r);
  m_rows.erase(m_rows.begin() + r);
  endRemoveRows();
}
