// The 大小单双 trend grid of one digit position: the words of recent draws
// (大/小 or 单/双), oldest first, laid out as columns of runs so that a streak
// reads down a column. The two words that pay on the big/odd side are drawn
// in red.
#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QTableWidget;

namespace ui {

class TSscTrendGrid : public QWidget {
  Q_OBJECT
 public:
  // A run longer than this wraps into a new column.
  static constexpr int kRows = 5;

  TSscTrendGrid(const QString& caption, QWidget* parent = nullptr);

  // Clears the grid and lays out the words, oldest first: a word equal to the
  // one before goes one row down in the same column unless that column is
  // full, any other starts a new column at the top. Scrolls to the last used
  // column.
  void SetWords(const QStringList& oldestFirst);
  void Clear() { SetWords({}); }

  // The used columns and the text of a cell ("" when empty or outside).
  int UsedColumns() const { return used_; }
  QString Cell(int row, int column) const;
  QTableWidget* Table() const { return table_; }

 private:
  QLabel* caption_ = nullptr;
  QTableWidget* table_ = nullptr;
  int used_ = 0;
};

}  // namespace ui
