/*
 * Keeps report rows as texts, sorts them by column kind and shows them as a flat list in a tree
 * view. A header click goes to ColumnClick, which settles the direction and has the model reorder
 * its own rows; no proxy model is involved, so a view row number is also an index into rows_.
 * Since sorting moves rows, callers identify them by the data value each row carries. The columns
 * should be set first, as rows are cut or padded to the header count.
 */
#include "app/TYanListView.h"

#include <QBrush>
#include <QHeaderView>
#include <algorithm>
#include <cmath>
#include <optional>

namespace app {

void TYanListModel::SetColumns(const QStringList& headers) {
  beginResetModel();
  headers_ = headers;
  // Kinds, colours and alignments fall back to their defaults and the sort is forgotten, so the
  // per-column setters have to be called after this one.
  kinds_.assign(headers.size(), TSortKind::Text);
  colours_.assign(headers.size(), QColor());
  alignments_.assign(headers.size(), Qt::AlignLeft | Qt::AlignVCenter);
  for (Row& r : rows_) r.cells.resize(headers.size());
  sortColumn_ = -1;
  endResetModel();
}

void TYanListModel::SetColumnKind(int column, TSortKind kind) {
  if (column >= 0 && column < int(kinds_.size())) kinds_[column] = kind;
}

TSortKind TYanListModel::ColumnKind(int column) const {
  return column >= 0 && column < int(kinds_.size()) ? kinds_[column] : TSortKind::Text;
}

void TYanListModel::SetColumnColour(int column, const QColor& colour) {
  if (column >= 0 && column < int(colours_.size())) colours_[column] = colour;
}

void TYanListModel::SetColumnAlignment(int column, Qt::Alignment alignment) {
  if (column >= 0 && column < int(alignments_.size())) alignments_[column] = alignment;
}

void TYanListModel::SetRows(const std::vector<QStringList>& rows) {
  beginResetModel();
  rows_.clear();
  nextSeq_ = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    Row r{rows[i], int(i), nextSeq_++};
    // Short rows are padded with empty cells and long ones cut, so that each row has one cell per
    // header.
    r.cells.resize(headers_.size());
    rows_.push_back(std::move(r));
  }
  endResetModel();
  if (sortColumn_ >= 0) Resort();
}

void TYanListModel::AddRow(const QStringList& cells, int data) {
  beginInsertRows({}, int(rows_.size()), int(rows_.size()));
  Row r{cells, data, nextSeq_++};
  r.cells.resize(headers_.size());
  rows_.push_back(std::move(r));
  endInsertRows();
  // Each added row sorts the whole list again while a sort is active; SetRows sorts once for a
  // whole batch.
  if (sortColumn_ >= 0) Resort();
}

void TYanListModel::Clear() {
  beginResetModel();
  rows_.clear();
  // The order numbers can restart because no row is left to compare with. The columns and the
  // chosen sort stay.
  nextSeq_ = 0;
  endResetModel();
}

QString TYanListModel::Cell(int row, int column) const {
  if (row < 0 || row >= int(rows_.size()) || column < 0 || column >= rows_[row].cells.size())
    return QString();
  return rows_[row].cells[column];
}

int TYanListModel::RowData(int row) const {
  return row >= 0 && row < int(rows_.size()) ? rows_[row].data : -1;
}

namespace {

// The number a cell shows: "" reads as 0; nullopt when it is no number.
std::optional<double> ReadNumber(TSortKind kind, QString text) {
  text = text.trimmed();
  // One "%" is dropped for decimals alone; in a whole-number column "12%" does not read as a
  // number.
  if (kind == TSortKind::Decimal && text.endsWith('%')) text.chop(1);
  if (text.isEmpty()) return 0.0;
  bool ok = false;
  if (kind == TSortKind::Whole) {
    const qlonglong v = text.toLongLong(&ok);
    return ok ? std::optional<double>(double(v)) : std::nullopt;
  }
  const double v = text.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  // Decimals compare in ten-thousandths, rounded.
  return std::round(v * 10000.0);
}

}  // namespace

// The kind decides the order: as Text "10" comes before "9", as Whole 9 comes before 10.
int TYanListModel::Compare(TSortKind kind, const QString& a, const QString& b) {
  if (kind == TSortKind::Text) return QString::compare(a, b, Qt::CaseInsensitive);
  const auto x = ReadNumber(kind, a), y = ReadNumber(kind, b);
  if (!x || !y) return 0;
  return *x < *y ? -1 : (*x > *y ? 1 : 0);
}

void TYanListModel::SortBy(int column, Qt::SortOrder order) {
  if (column < 0 || column >= int(headers_.size())) return;
  sortColumn_ = column;
  sortOrder_ = order;
  Resort();
}

void TYanListModel::Resort() {
  emit layoutAboutToBeChanged();
  const TSortKind kind = ColumnKind(sortColumn_);
  const int c = sortColumn_;
  const bool descending = sortOrder_ == Qt::DescendingOrder;
  // std::sort does not keep equal elements in place, so the unique seq settles ties. Only the
  // compare result is negated for a descending sort.
  std::sort(rows_.begin(), rows_.end(), [&](const Row& x, const Row& y) {
    int r = Compare(kind, x.cells.value(c), y.cells.value(c));
    if (descending) r = -r;
    // Equal rows stay in the order they were added, in either direction.
    return r != 0 ? r < 0 : x.seq < y.seq;
  });
  emit layoutChanged();
}

// A valid parent means a row is being asked for children; 0 keeps the tree view flat.
int TYanListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

int TYanListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(headers_.size());
}

QVariant TYanListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= int(rows_.size())) return {};
  if (role == Qt::DisplayRole) return rows_[index.row()].cells.value(index.column());
  // A column without a valid colour falls through to the empty result, which leaves the colour to
  // the view.
  if (role == Qt::ForegroundRole && index.column() < int(colours_.size()) &&
      colours_[index.column()].isValid())
    return QBrush(colours_[index.column()]);
  if (role == Qt::TextAlignmentRole && index.column() < int(alignments_.size()))
    return QVariant(alignments_[index.column()]);
  if (role == Qt::UserRole) return rows_[index.row()].data;
  return {};
}

QVariant TYanListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return headers_.value(section);
  return {};
}

TYanListView::TYanListView(QWidget* parent) : QTreeView(parent), model_(new TYanListModel(this)) {
  setModel(model_);
  setRootIsDecorated(false);
  // Lets the view take one row's height for the whole list instead of measuring each row.
  setUniformRowHeights(true);
  setItemsExpandable(false);
  setAllColumnsShowFocus(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // sectionClicked is emitted for clickable sections only, and the sort hangs on that signal. The
  // arrow stays hidden until the first click, since the rows start in the order they were added.
  header()->setSectionsClickable(true);
  header()->setSortIndicatorShown(false);
  connect(header(), &QHeaderView::sectionClicked, this, &TYanListView::ColumnClick);
}

void TYanListView::ColumnClick(int column) {
  // Worked out before SortBy, which overwrites the remembered column and direction. Clicking
  // column 2 twice gives ascending, then descending; column 3 after that starts ascending.
  Qt::SortOrder order = Qt::AscendingOrder;
  if (column == model_->SortedColumn())
    order = model_->SortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  model_->SortBy(column, order);
  header()->setSortIndicatorShown(true);
  header()->setSortIndicator(column, order);
}

std::vector<int> TYanListView::SelectedData() const {
  std::vector<int> rows;
  for (const QModelIndex& i : selectionModel()->selectedRows()) rows.push_back(i.row());
  // The selection model does not promise row order. If row 4 with data 7 and row 1 with data 9 are
  // selected, the result is 9, 7.
  std::sort(rows.begin(), rows.end());
  std::vector<int> data;
  for (int r : rows) data.push_back(model_->RowData(r));
  return data;
}

int TYanListView::FocusedData() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? model_->RowData(i.row()) : -1;
}

}  // namespace app
