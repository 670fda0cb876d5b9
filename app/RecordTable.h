// An in-memory table of records with named columns, the model behind the record
// windows' grids. The rows of protocol's table readers are appended to it.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "protocol/Records.h"

namespace app {

class TRecordTable : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TRecordTable(QStringList columns, QObject* parent = nullptr);

  // Empties the table (the readers do this before appending a new answer).
  void Clear();
  // Appends a row; names not among the columns are ignored, missing ones are null.
  void AppendRow(const QVariantHash& values);
  QVariant Value(int row, const QString& column) const;
  int RowCount() const { return static_cast<int>(rows_.size()); }
  const QStringList& Columns() const { return columns_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  QStringList columns_;
  std::vector<QVariantList> rows_;
};

// Appends the rows of one of protocol's table readers: texts as QString,
// whole numbers as qint64, amounts as double, empty cells as null.
void AppendRows(TRecordTable* table, const protocol::TTableRows& rows);
// Empties the table first (the purchase and chase lists show one answer at a
// time, also when it has no records).
void ReplaceRows(TRecordTable* table, const protocol::TTableRows& rows);

}  // namespace app
