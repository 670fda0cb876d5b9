// The common frame of the pick-number lotteries with plays: a first page of
// plays over the number grid (with the hit and omission charts beside it),
// and a second page of positional plays (positions under the earlier-position
// rule) or of the pair-sum play (sums expanded into their pairs). Each
// lottery's frame is this frame with its table of plays.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>
#include <vector>

#include "ui/entry/TfraChipBase.h"

class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace ui {

class TNumGrid;
class TPickPositions;
class TPickSums;
class TStatChart;

// One play of a page: caption of its radio button, PlayCode, numbers of one
// single bet (positions of a positional play), and what the hint says besides
// the play's top prize, which the engine's prize table gives.
struct TPickPlay {
  const char* caption;
  const char* code;
  int k;
  const char* extra;
};

enum class TPickSecondPage { kPositions, kSums };

// What makes one lottery's frame.
struct TPickFrameDef {
  int32_t lotteryType;
  const char* firstTitle;
  std::span<const TPickPlay> firstPlays;  // the first is chosen at start
  const char* secondTitle;
  std::span<const TPickPlay> secondPlays;  // the first is chosen at start
  TPickSecondPage second;
  int gridColumns;  // number buttons in a row
  int clickLimit;   // most numbers chosen by clicks; 0: the pool, not checked
  int drawLength;   // draw codes of another length are not counted
  // The sum page's random pick draws a sum in lo … hi (its label must be
  // enabled); the page offers every sum of two different numbers.
  int randomSumLo = 0, randomSumHi = 0;
  // The LotteryType whose pool the pair expansion takes; 0: the 30-number one.
  int32_t sumLottery = 0;
};

class TfraPickPlayChip : public TfraChipBase {
  Q_OBJECT
 public:
  TfraPickPlayChip(const TPickFrameDef& def, QWidget* parent = nullptr);

  void Init(const QString& text) override;
  // The numbers of the text are chosen on the first page; the second page
  // and the chosen play are left as they are.
  int SetBetText(const QString& text) override;
  QString GetBetText() override;
  // The PlayCode of the chosen play of the shown page.
  QString GetImportPrefix() override;
  void MarkNumbers(const QString& text, bool flag) override;
  void SelectAll() override;
  void ClearAll() override;
  void RandomSelect() override;
  QString RandomBets(int64_t seed) override;
  void SetDrawHistory(int lotteryType, const QStringList& lines) override;

  // ---- what the tests and the host read
  int PoolSize() const { return static_cast<int>(pool_.size()); }
  bool OnSecondPage() const;
  void ShowPage(int page);  // 0 or 1
  // The chosen play of the shown page; null when none is.
  const TPickPlay* ChosenPlay() const;
  // The selection without its PlayCode, as the input dialog is prefilled.
  QString SelectionText() const;
  QString HintText() const;
  TNumGrid* Grid() const { return grid_; }
  TPickPositions* Positions() const { return positions_; }
  TPickSums* Sums() const { return sums_; }
  TStatChart* CountChart() const { return chartCount_; }
  TStatChart* MissChart() const { return chartMiss_; }

 protected:
  // The row of the number grid: a frame adds its own pieces after the grid.
  QHBoxLayout* NumberArea() const { return numberArea_; }
  const TPickFrameDef& Def() const { return def_; }

 private:
  QWidget* BuildFirstPage();
  QWidget* BuildSecondPage();
  QWidget* BuildStats();
  // The radio buttons of a page's plays, named namePrefix + PlayCode.
  QWidget* BuildPlays(std::span<const TPickPlay> plays, const char* namePrefix, QButtonGroup* group,
                      int perRow);
  void PlayChanged();
  // The hint of the chosen play of page 0 or 1, with the play's top prize.
  QString HintOf(int page) const;
  const TPickPlay* PlayOf(int page) const;
  void InputBalls();
  void RandomPositions();
  void RandomSum();
  QString PoolCodes() const;

  TPickFrameDef def_;
  QStringList pool_;  // the captions "01" …
  QTabWidget* pgcPlay_ = nullptr;
  QButtonGroup* firstGroup_ = nullptr;
  QButtonGroup* secondGroup_ = nullptr;
  QLabel* lblHint1_ = nullptr;
  QLabel* lblHint2_ = nullptr;
  QHBoxLayout* numberArea_ = nullptr;
  TNumGrid* grid_ = nullptr;
  QLineEdit* edtBallInput_ = nullptr;
  TPickPositions* positions_ = nullptr;
  TPickSums* sums_ = nullptr;
  TStatChart* chartCount_ = nullptr;
  TStatChart* chartMiss_ = nullptr;
};

}  // namespace ui
