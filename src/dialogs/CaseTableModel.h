#pragma once

#include "dialogs/CaseGenerators.h"

#include <QAbstractTableModel>

// The working copy of a correspondence table, shown by the grid `Tabl` of
// the case-table dialogs: column 0 the input value (or range start), column 1
// the output value (or range end), as decimal text. Each row carries its
// own input mask, so masks move with their rows whatever their number. The
// table never has fewer than one row.
class CaseTableModel : public QAbstractTableModel
{
  Q_OBJECT

public:
  explicit CaseTableModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  const CaseRows& rows() const { return m_rows; }
  const CaseRow& row(int r) const { return m_rows[std::size_t(r)]; }
  // Replaces every row; an empty set leaves one row (0, 0).
  void setRows(CaseRows rows);
  void setValue(int r, qint32 v);
  void setOutput(int r, qint32 v);
  void setMask(int r, quint16 mask);
  void appendRow(const CaseRow& row);
  // Removes row r, the rows after it moving up with their masks; a table of
  // one row stays as it is.
  void removeRowAt(int r);

private:
  CaseRows m_rows;
};
