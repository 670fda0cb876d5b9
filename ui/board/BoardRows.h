// What the draw notice board shows and writes, without the window: the day's
// query times, the issue range of the day, one list row per draw with its sum,
// odd:even and big:small ratios, and the text export of the rows.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/TLotInfoSet.h"

namespace ui::board {

// The list's columns; the first is hidden and never exported.
enum TBoardColumn {
  kColHidden = 0,
  kColNo,        // 序号
  kColIssue,     // 彩票期号
  kColCode,      // 开奖结果
  kColTime,      // 开奖时间
  kColSum,       // 和值
  kColOddEven,   // 奇偶比
  kColBigSmall,  // 大小比
  kColumnCount
};
QStringList BoardHeaders();

// The time window of the day's issue list ("yyyy-MM-dd HH:mm:ss"): a past or
// future day whole; today from midnight up to now, so that a board left open
// still finds the draws made since it was opened.
std::pair<std::string, std::string> DayWindow(const QDate& day, const QDateTime& now);

// The issue range of an issue list ("a;b;…"): the first and the last
// non-empty entries as numbers, the smaller first; none when the list holds
// no number.
std::optional<std::pair<int64_t, int64_t>> IssueRange(std::string_view listText);

// The statistics of one draw code of a lottery. Pick-number lotteries: two-digit
// numbers, with the extra ones after "+" counted too; the code is shown as it
// came. Digit lotteries: a run of digits, shown in comma form.
struct TBoardStats {
  int64_t count = 0;  // numbers (or digits) in the draw
  int64_t sum = 0;
  int64_t odd = 0;
  int64_t big = 0;  // above the lottery's board threshold
  QString shown;    // the 开奖结果 text
};
TBoardStats BoardStatsOf(int32_t lotteryType, std::string_view code);

// The cells of the row of draws[i] (all columns, the hidden one empty); the
// draw time is shown on the queried day.
QStringList BoardRow(int32_t lotteryType, const TBaseIssueRec& draw, int index, const QDate& day);

// The text export: one line per row, each visible column followed by a tab
// (so every line ends in a tab), lines ended by CR LF, in GBK.
QByteArray BoardText(const std::vector<QStringList>& rows);

}  // namespace ui::board
