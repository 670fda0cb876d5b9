/*
 * Serves the bet entries to a table view and keeps the row count the view was told, shown_, in
 * step with chips_. Add and Append report new rows as one insertion, while Remove and Replace
 * reset the view. shown_ changes only between the begin and end calls, as Qt's model contract
 * asks.
 */
#include "ui/entry/ChipListModel.h"

#include <climits>

#include "engine/TLotBuyBase.h"

namespace ui {

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }
// A view counts rows in int: a longer list shows its first INT_MAX entries.
int Rows(size_t n) { return n > size_t(INT_MAX) ? INT_MAX : int(n); }
}  // namespace

TChipListModel::TChipListModel(QObject* parent) : QAbstractTableModel(parent) {}

// The table is flat: a valid parent is a cell, and cells have no children.
int TChipListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shown_;
}

int TChipListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 3;
}

QVariant TChipListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= shown_ || role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case 1:
      return index.row() + 1;
    case 2:
      return QString::fromStdString(
          TLotBuyBase::BetDisplayText(chips_[size_t(index.row())].betText, lottery_));
    default:
      return {};
  }
}

QVariant TChipListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case 1:
      return U("序号");
    case 2:
      return U("投注号码");
    default:
      return QString();
  }
}

void TChipListModel::SetLottery(int lotteryType) {
  if (lottery_ == lotteryType) return;
  lottery_ = lotteryType;
  // Only column 2 depends on the lottery; the row numbers stay valid.
  if (shown_ > 0) emit dataChanged(index(0, 2), index(shown_ - 1, 2));
}

void TChipListModel::Add(const std::function<bool(TArrChip&)>& edit) {
  const int before = shown_;
  // The view only reads rows below shown_, which an append leaves as they are.
  const bool emptiedFirst = edit(chips_);
  // From 3 entries to 5, rows 3 and 4 are announced. An equal count, as when the list is already
  // past INT_MAX, announces nothing.
  const int after = Rows(chips_.size());
  if (emptiedFirst || after < before) {
    beginResetModel();
    shown_ = after;
    endResetModel();
  } else if (after > before) {
    beginInsertRows(QModelIndex(), before, after - 1);
    shown_ = after;
    endInsertRows();
  }
}

void TChipListModel::Append(TArrChip&& more) {
  if (more.empty()) return;
  Add([&more](TArrChip& chips) {
    if (chips.empty()) {
      chips = std::move(more);
    } else {
      chips.Append(more);
    }
    return false;
  });
  // Leaves the caller's list empty on both paths, since the appending one only reads it.
  more = TArrChip();
}

int TChipListModel::Remove(std::vector<int> rows) {
  if (rows.empty()) return -1;
  // The rows may lie scattered, so one reset stands in for a removal notice per range.
  beginResetModel();
  const int select = DeleteChips(chips_, std::move(rows));
  shown_ = Rows(chips_.size());
  endResetModel();
  return select;
}

void TChipListModel::Replace(TArrChip chips) {
  beginResetModel();
  chips_ = std::move(chips);
  shown_ = Rows(chips_.size());
  endResetModel();
}

void TChipListModel::Clear() { Replace(TArrChip()); }

}  // namespace ui
