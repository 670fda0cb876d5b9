/*
 * Holds rows of variants under a fixed list of column names and serves them to Qt views. Each row
 * is stored in column order, so names are resolved on append and in Value, while data reads by
 * position. Changes to the rows are wrapped in the model's begin and end calls, which keeps
 * attached views in step. AppendRows turns protocol rows into maps from name to value and feeds
 * them through AppendRow.
 */
#include "app/RecordTable.h"

namespace app {

TRecordTable::TRecordTable(QStringList columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {}

void TRecordTable::Clear() {
  beginResetModel();
  rows_.clear();
  endResetModel();
}

void TRecordTable::AppendRow(const QVariantHash& values) {
  QVariantList row;
  row.reserve(columns_.size());
  for (const QString& c : columns_) row << values.value(c);
  const int at = RowCount();
  // The new row's index is the count before insertion: with 3 rows present, first and last are
  // both 3.
  beginInsertRows(QModelIndex(), at, at);
  rows_.push_back(std::move(row));
  endInsertRows();
}

QVariant TRecordTable::Value(int row, const QString& column) const {
  const int c = columns_.indexOf(column);
  if (row < 0 || row >= RowCount() || c < 0) return QVariant();
  return rows_[row][c];
}

int TRecordTable::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells have no children in a flat table.
  return parent.isValid() ? 0 : RowCount();
}

int TRecordTable::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant TRecordTable::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return QVariant();
  return rows_[index.row()][index.column()];
}

QVariant TRecordTable::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return QVariant();
  return section < columns_.size() ? QVariant(columns_[section]) : QVariant();
}

void AppendRows(TRecordTable* table, const protocol::TTableRows& rows) {
  for (const protocol::TTableRow& row : rows) {
    QVariantHash values;
    for (const auto& [name, cell] : row.cells) {
      // Stays null when the cell holds none of the three types tested below.
      QVariant v;
      if (const auto* text = std::get_if<std::string>(&cell))
        v = QString::fromStdString(*text);
      else if (const auto* number = std::get_if<int64_t>(&cell))
        v = qint64(*number);
      else if (const auto* amount = std::get_if<double>(&cell))
        v = *amount;
      values.insert(QString::fromStdString(name), v);
    }
    table->AppendRow(values);
  }
}

void ReplaceRows(TRecordTable* table, const protocol::TTableRows& rows) {
  table->Clear();
  AppendRows(table, rows);
}

}  // namespace app
