// The sortable report list: rows of texts under column headers; a click on a
// header sorts by that column's kind (whole numbers, decimals, or text without
// regard to case), a second click reverses, and the header's arrow shows the
// direction. Rows that compare equal keep the order they were added in. Each
// row carries a data value (its number in the caller's records), so that a
// sorted list still tells which record a row shows.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <QTreeView>
#include <vector>

namespace app {

enum class TSortKind { Text = 0, Whole = 1, Decimal = 2 };

class TYanListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  void SetColumns(const QStringList& headers);
  void SetColumnKind(int column, TSortKind kind);
  TSortKind ColumnKind(int column) const;
  // Font colour of a column's cells (invalid: the view's own).
  void SetColumnColour(int column, const QColor& colour);
  // Alignment of a column's cells (numbers read best on the right).
  void SetColumnAlignment(int column, Qt::Alignment alignment);

  // Replaces every row; row i gets data value i. The current sort is kept.
  void SetRows(const std::vector<QStringList>& rows);
  // Appends a row with the given data value.
  void AddRow(const QStringList& cells, int data);
  void Clear();
  QString Cell(int row, int column) const;
  int RowData(int row) const;

  // Sorts the rows by the column; ties keep the order the rows were added in.
  void SortBy(int column, Qt::SortOrder order);
  int SortedColumn() const { return sortColumn_; }
  Qt::SortOrder SortOrder() const { return sortOrder_; }
  // The compare of two cell texts by kind: <0, 0, >0. A number that does not
  // read makes the two equal; an empty text reads as 0; decimals compare in
  // ten-thousandths, and a trailing "%" is part of how a rate is shown.
  static int Compare(TSortKind kind, const QString& a, const QString& b);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  struct Row {
    QStringList cells;
    int data = 0;
    qint64 seq = 0;  // order of adding: the tie-break
  };
  void Resort();

  QStringList headers_;
  std::vector<TSortKind> kinds_;
  std::vector<QColor> colours_;
  std::vector<Qt::Alignment> alignments_;
  std::vector<Row> rows_;
  qint64 nextSeq_ = 0;
  int sortColumn_ = -1;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

class TYanListView : public QTreeView {
  Q_OBJECT

 public:
  explicit TYanListView(QWidget* parent = nullptr);

  TYanListModel* ListModel() const { return model_; }
  // A header click: the sorted column again reverses, another column sorts
  // ascending; the arrow moves to the sorted column.
  void ColumnClick(int column);
  // The data values of the selected rows, in the order shown.
  std::vector<int> SelectedData() const;
  // The data value of the row with the focus; -1 when none.
  int FocusedData() const;

 private:
  TYanListModel* model_;
};

}  // namespace app
