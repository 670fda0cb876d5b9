/*
 * Shows a grid of sums and, below it, the number pairs that the chosen sums stand for. The click
 * handler, SetChosen() and SelectAll() each end in Refresh(), which rebuilds pairs_ and the memo
 * from Chosen(). Only a click also emits changed().
 */
#include "ui/entry/pick/PickSums.h"

#include <QGridLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/PickNumberRules.h"
#include "ui/entry/ChipWidgets.h"

namespace ui {

namespace {
constexpr int kSumsPerRow = 20;
}

// A hi below lo is raised to lo, so there is at least one label and sum - lo_ stays a valid index.
TPickSums::TPickSums(int lo, int hi, std::string lotteryText, const QColor& selected,
                     const QColor& plain, QWidget* parent)
    : QWidget(parent), lo_(lo), hi_(std::max(lo, hi)), lotteryText_(std::move(lotteryText)) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(3);
  auto* grid = new QGridLayout;
  grid->setSpacing(1);
  for (int s = lo_; s <= hi_; ++s) {
    auto* l = new TSelLabel(QString::number(s), selected, plain, this);
    l->setObjectName(QString("lblCode%1").arg(s));
    l->setFixedSize(26, 22);
    connect(l, &TSelLabel::toggled, this, [this] {
      Refresh();
      emit changed();
    });
    // Rows count from lo_, not from 0: with lo_ = 3, sum 22 ends the first row and sum 23 starts
    // the second.
    grid->addWidget(l, (s - lo_) / kSumsPerRow, (s - lo_) % kSumsPerRow);
    labels_.push_back(l);
  }
  grid->setColumnStretch(kSumsPerRow, 1);
  v->addLayout(grid);
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName("memoSumChip");
  memo_->setReadOnly(true);
  memo_->setFixedHeight(44);
  v->addWidget(memo_);
}

TSelLabel* TPickSums::Label(int sum) const {
  if (sum < lo_ || sum > hi_) return nullptr;
  return labels_[static_cast<size_t>(sum - lo_)];
}

std::vector<int> TPickSums::Chosen() const {
  std::vector<int> out;
  for (int s = lo_; s <= hi_; ++s) {
    const TSelLabel* l = Label(s);
    // A label hidden from outside does not count even if chosen. isHidden() reports only the
    // label's own state, so the choices still count while the whole panel is out of view.
    if (!l->isHidden() && l->Chosen()) out.push_back(s);
  }
  return out;
}

QString TPickSums::MemoText() const { return memo_->toPlainText(); }

// Walks the labels instead of the argument, so sums outside the range are ignored and duplicates
// make no difference.
void TPickSums::SetChosen(const std::vector<int>& sums) {
  for (int s = lo_; s <= hi_; ++s)
    Label(s)->SetChosen(std::find(sums.begin(), sums.end(), s) != sums.end());
  Refresh();
}

void TPickSums::SelectAll() {
  // Hidden labels are chosen too, but Chosen() leaves them out of the result.
  for (TSelLabel* l : labels_) l->SetChosen(true);
  Refresh();
}

void TPickSums::ClearAll() { SetChosen({}); }

void TPickSums::Refresh() {
  QStringList sums;
  for (int s : Chosen()) sums << QString::number(s);
  pairs_.clear();
  // With no sum chosen the pair search is skipped and the memo is emptied.
  if (!sums.isEmpty()) {
    for (const std::string& pair : PairSumSingles(sums.join(',').toStdString(), lotteryText_))
      pairs_ << QString::fromStdString(pair);
  }
  memo_->setPlainText(pairs_.join(';'));
}

}  // namespace ui
