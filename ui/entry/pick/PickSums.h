// The sum page of the pick-number frames: one label per sum of two different
// numbers of the pool (lblCode<sum>), and the read-only memo memoSumChip with
// the number pairs the chosen sums stand for.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <string>
#include <vector>

class QPlainTextEdit;

namespace ui {

class TSelLabel;

class TPickSums : public QWidget {
  Q_OBJECT
 public:
  // Sums lo … hi; lotteryText is handed to the pair expansion (it picks the
  // pool of the pairs).
  TPickSums(int lo, int hi, std::string lotteryText, const QColor& selected, const QColor& plain,
            QWidget* parent = nullptr);

  int Lo() const { return lo_; }
  int Hi() const { return hi_; }
  TSelLabel* Label(int sum) const;
  // The chosen sums (visible, enabled labels), ascending.
  std::vector<int> Chosen() const;
  // The pairs of the chosen sums, "01 02" each, as the memo shows them.
  const QStringList& Pairs() const { return pairs_; }
  QString MemoText() const;
  // Chooses exactly these sums (no signal beyond the memo's refresh).
  void SetChosen(const std::vector<int>& sums);
  void SelectAll();
  void ClearAll();

 signals:
  void changed();

 private:
  // Expands the chosen sums into their pairs and shows them.
  void Refresh();

  int lo_, hi_;
  std::string lotteryText_;
  std::vector<TSelLabel*> labels_;
  QPlainTextEdit* memo_ = nullptr;
  QStringList pairs_;
};

}  // namespace ui
