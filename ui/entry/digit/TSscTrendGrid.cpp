/*
 * Draws a list of words as columns of runs in a small read-only table. The constructor fixes the
 * size of the view, and SetWords replaces the whole content at each call, so no state carries over
 * from one list to the next. The table owns the cells, and used_ remembers how many columns hold
 * words, since the table itself may have more.
 */
#include "ui/entry/digit/TSscTrendGrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/entry/TfraChipBase.h"

namespace ui {

namespace {
// Columns shown even before any draw, so that an empty grid has its size.
constexpr int kMinColumns = 15;
constexpr int kCell = 18;
// Font colour of the words on the big and odd side.
constexpr uint32_t kRedWord = 0x3333DD;
}  // namespace

TSscTrendGrid::TSscTrendGrid(const QString& caption, QWidget* parent) : QWidget(parent) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(1);
  caption_ = new QLabel(caption, this);
  v->addWidget(caption_);
  table_ = new QTableWidget(kRows, kMinColumns, this);
  table_->horizontalHeader()->hide();
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setMinimumSectionSize(kCell);
  table_->horizontalHeader()->setDefaultSectionSize(kCell);
  table_->verticalHeader()->setMinimumSectionSize(kCell - 2);
  table_->verticalHeader()->setDefaultSectionSize(kCell - 2);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->setFocusPolicy(Qt::NoFocus);
  table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Whole columns only, so that the first one shown is never cut.
  table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
  table_->horizontalScrollBar()->setFixedHeight(10);
  // Five rows of 16 pixels make 80; the other 14 hold the scroll bar of 10 and the frame.
  table_->setFixedHeight(kRows * (kCell - 2) + 14);
  // Whole columns fit the view: scrolled to the end, no column is cut.
  table_->setFixedWidth(kMinColumns * kCell + 2 * table_->frameWidth());
  QFont f = table_->font();
  // A font sized in pixels reports -1 points; the lower limit of 6 covers that case too.
  f.setPointSizeF(std::max(6.0, f.pointSizeF() - 1));
  table_->setFont(f);
  v->addWidget(table_);
}

void TSscTrendGrid::SetWords(const QStringList& oldestFirst) {
  table_->clearContents();
  used_ = 0;
  int column = -1, row = 0;
  QString previous;
  // The places are worked out first, because the column count must be set before items can go in.
  // 大大小 gives (0,0), (1,0), (0,1); a sixth 大 in a row goes to (0,1).
  std::vector<std::pair<int, int>> cells;
  cells.reserve(static_cast<size_t>(oldestFirst.size()));
  for (const QString& word : oldestFirst) {
    // The test on column makes the first word open column 0 even if it is empty and so equals
    // previous.
    if (column >= 0 && word == previous && row + 1 < kRows) {
      ++row;
    } else {
      ++column;
      row = 0;
    }
    previous = word;
    cells.emplace_back(row, column);
  }
  used_ = column + 1;
  table_->setColumnCount(std::max(kMinColumns, used_));
  const QColor red = FromBgr(kRedWord);
  for (size_t i = 0; i < cells.size(); ++i) {
    const QString& word = oldestFirst[static_cast<qsizetype>(i)];
    auto* item = new QTableWidgetItem(word);
    item->setTextAlignment(Qt::AlignCenter);
    if (word == QString::fromUtf8("大") || word == QString::fromUtf8("单"))
      item->setForeground(red);
    table_->setItem(cells[i].first, cells[i].second, item);
  }
  // Each used column starts at row 0, so this item exists.
  if (used_ > 0) table_->scrollToItem(table_->item(0, used_ - 1), QAbstractItemView::PositionAtCenter);
  table_->horizontalScrollBar()->setValue(used_ > 0 ? table_->horizontalScrollBar()->maximum() : 0);
}

QString TSscTrendGrid::Cell(int row, int column) const {
  // item() is null for an empty cell and for one outside the table.
  const QTableWidgetItem* item = table_->item(row, column);
  return item ? item->text() : QString();
}

}  // namespace ui
