// The bet list as the main window's list view shows it: rows are drawn from
// the entries on demand (an empty column, the row number and the BetText in
// display form), so a list of a million entries costs no widget or item per
// row. The model owns the entries; every change goes through it so the view
// hears of it once.
#pragma once

#include <QAbstractTableModel>
#include <functional>
#include <vector>

#include "engine/BetList.h"

namespace ui {

class TChipListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TChipListModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  const TArrChip& Chips() const { return chips_; }
  // The lottery whose display form the rows use.
  void SetLottery(int lotteryType);

  // Runs an edit that appends entries, or empties the list first and then
  // appends (it returns true then); the view hears of the new rows once.
  void Add(const std::function<bool(TArrChip&)>& edit);
  // Appends entries read elsewhere: one move of the vector when the list is
  // empty, one insertion of the rows for the view.
  void Append(TArrChip&& more);
  // Removes rows (any order); returns the row to select afterwards, -1 for none.
  int Remove(std::vector<int> rows);
  void Replace(TArrChip chips);
  void Clear();

 private:
  TArrChip chips_;
  int shown_ = 0;  // rows the view knows of
  int lottery_ = 0;
};

}  // namespace ui
