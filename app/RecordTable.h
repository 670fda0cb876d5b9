// An in-memory table of records with named columns, the model behind the record
// windows' grids. The data module's table readers append rows to it.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>
#include <vector>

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

}  // namespace app
