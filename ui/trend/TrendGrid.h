// The number distribution grid of the trend window (号码分布): one row per
// draw, oldest at the top, with its issue and code, then for each position or
// zone one column per possible value. A drawn value is a coloured ball, any
// other cell the value's running omission in grey; four rows at the foot give
// each value's hits, current, maximum and average omission.
#pragma once

#include <QTableWidget>

namespace ui {

class TTrendDraws;

class TTrendGrid : public QTableWidget {
  Q_OBJECT
 public:
  // A ball cell carries its colour under this role; other cells carry none.
  static constexpr int kBallRole = Qt::UserRole + 1;
  // The rows at the foot, in their order.
  enum TFootRow { kHits, kCurrent, kMaximum, kAverage, kFootRows };

  explicit TTrendGrid(QWidget* parent = nullptr);

  // Rebuilds the grid from the draws (empty when the lottery is not charted).
  void Show(const TTrendDraws& draws);

  // Where things are, for the window's callers: the row of a draw by its
  // place newest first (0 the newest), a foot row, the column of a value of a
  // zone; -1 when there is none.
  int RowOfDraw(int newestFirst) const;
  int FootRow(TFootRow row) const;
  int ColumnOf(size_t zone, int value) const;

 private:
  int draws_ = 0;
  std::vector<int> zoneFirst_;  // first column of each zone
  std::vector<int> zoneLo_;
  std::vector<int> zoneHi_;
};

}  // namespace ui
