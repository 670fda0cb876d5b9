// Pieces the pick-number frames share beyond the number grid: the "录入"
// dialog for a typed bet, the hit and omission charts of recent draws on their
// two tabs, the draw code of an "issue=code" line and the captions of a range
// of two-digit numbers.
#pragma once

#include <QString>
#include <QStringList>
#include <QTabWidget>
#include <optional>

#include "engine/DrawStats.h"

class QPushButton;

namespace ui {

class TStatChart;

// Asks for one bet in the input dialog ("输入投注"), prefilled with the
// frame's current numbers; the answer normalised as the dialog reads it, or
// nothing when the customer cancelled.
std::optional<QString> AskTypedBet(QWidget* parent, const QString& initial);

// The value after "=" of a recent-draw line, trimmed.
QString DrawCodeOf(const QString& line);

// "01" … for lo … hi: the captions of number buttons and chart bars.
QStringList NumberCaptions(int lo, int hi);

// A small push button of a frame's button row.
QPushButton* SmallButton(const QString& caption, const char* name, QWidget* parent);

// The two charts of recent draws, each on its tab: " 出号" holds chartCount +
// suffix (in how many draws each value came up), " 遗漏" chartMiss + suffix
// (draws since it last did).
class TStatTabs : public QTabWidget {
  Q_OBJECT
 public:
  TStatTabs(const QString& suffix, QWidget* parent = nullptr);
  // Values lo … hi of the draws (newest first), one bar per label.
  void SetDraws(const QStringList& labels, const drawstats::TDraws& draws, int lo, int hi);
  TStatChart* CountChart() const { return count_; }
  TStatChart* MissChart() const { return miss_; }

 private:
  TStatChart* count_ = nullptr;
  TStatChart* miss_ = nullptr;
};

}  // namespace ui
