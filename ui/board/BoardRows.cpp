/*
 * Turns issue lists and draw codes into the cells a draw board lists, and those cells into export
 * text. BoardRow gets its totals from BoardStatsOf and adds the issue and time texts, while
 * BoardText works on finished cells and knows nothing of draws. No state is kept between calls.
 * The order of TBoardColumn ties the headers, the rows and the export together, so a new column
 * has to be added to all of them.
 */
#include "ui/board/BoardRows.h"

#include <QStringEncoder>
#include <algorithm>
#include <charconv>

#include "app/TDmLot.h"
#include "engine/LotteryTable.h"
#include "engine/TLotBuyBase.h"
#include "engine/TLotFuncBase.h"

namespace ui::board {

namespace {

// Adds instead of assigning, so that both zones of a pick-number code end up in one total; count
// and shown are left to the caller.
void Add(TBoardStats& to, const TNumberStats& s) {
  to.sum += s.sum;
  to.odd += s.odd;
  to.big += s.big;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

QStringList BoardHeaders() {
  return {QString(),
          QString::fromUtf8("序号"),
          QString::fromUtf8("彩票期号"),
          QString::fromUtf8("开奖结果"),
          QString::fromUtf8("开奖时间"),
          QString::fromUtf8("和值"),
          QString::fromUtf8("奇偶比"),
          QString::fromUtf8("大小比")};
}

std::pair<std::string, std::string> DayWindow(const QDate& day, const QDateTime& now) {
  const QString d = day.toString("yyyy-MM-dd");
  const QString end = day == now.date() ? now.toString("yyyy-MM-dd HH:mm:ss") : d + " 23:59:59";
  return {(d + " 00:00:00").toStdString(), end.toStdString()};
}

std::optional<std::pair<int64_t, int64_t>> IssueRange(std::string_view listText) {
  std::vector<int64_t> numbers;
  size_t start = 0;
  // With "<=" the empty piece after a final ";" is still visited and skipped; the loop ends once
  // start is one past the size.
  while (start <= listText.size()) {
    size_t end = listText.find(';', start);
    if (end == std::string_view::npos) end = listText.size();
    const std::string_view item = Trimmed(listText.substr(start, end - start));
    int64_t v = 0;
    const auto [ptr, ec] = std::from_chars(item.data(), item.data() + item.size(), v);
    // An item counts only when the parse used all of it, so "12a" and a number too large for
    // int64_t are passed over.
    if (!item.empty() && ec == std::errc() && ptr == item.data() + item.size())
      numbers.push_back(v);
    start = end + 1;
  }
  if (numbers.empty()) return std::nullopt;
  // Only the two ends are compared, so the list has to be in order, rising or falling:
  // "103;102;101" gives 101 to 103.
  const int64_t a = numbers.front(), b = numbers.back();
  return std::pair{std::min(a, b), std::max(a, b)};
}

TBoardStats BoardStatsOf(int32_t lotteryType, std::string_view code) {
  TBoardStats out;
  const int threshold = BoardBigAboveOf(lotteryType);
  code = Trimmed(code);
  if (IsPickNumberRules(OwnRulesOf(lotteryType))) {
    // Two-digit numbers; a second area of extra numbers follows "+".
    const size_t plus = code.find('+');
    for (std::string_view zone :
         {code.substr(0, plus),
          plus == std::string_view::npos ? std::string_view() : code.substr(plus + 1)}) {
      zone = Trimmed(zone);
      if (zone.empty()) continue;
      out.count += TLotFuncBase::NumberCount(zone);
      Add(out, TLotFuncBase::NumberStats(zone, threshold));
    }
    out.shown = QString::fromStdString(std::string(code));
    return out;
  }
  // Every byte left after trimming counts as one digit: "358" gives count 3, sum 16 and odd 2.
  out.count = static_cast<int64_t>(code.size());
  Add(out, TLotFuncBase::DigitStats(code, threshold));
  out.shown = QString::fromStdString(TLotFuncBase::ToCommaForm(code));
  return out;
}

QStringList BoardRow(int32_t lotteryType, const TBaseIssueRec& draw, int index, const QDate& day) {
  const TBoardStats s = BoardStatsOf(lotteryType, draw.code);
  QStringList cells(kColumnCount);
  cells[kColNo] = QString::number(index + 1);
  cells[kColIssue] = QString::fromStdString(TLotBuyBase::IssueDisplayText(lotteryType, draw.issue));
  cells[kColCode] = s.shown;
  cells[kColTime] =
      day.toString("yyyy-MM-dd ") + app::FromTimePoint(draw.endTime).toString("HH:mm");
  cells[kColSum] = QString::number(s.sum);
  // Even is whatever is not odd, so count must cover the same numbers as the totals: count 3 with
  // odd 2 shows "2:1".
  cells[kColOddEven] = QString("%1:%2").arg(s.odd).arg(s.count - s.odd);
  cells[kColBigSmall] = QString("%1:%2").arg(s.big).arg(s.count - s.big);
  return cells;
}

QByteArray BoardText(const std::vector<QStringList>& rows) {
  QString text;
  for (const QStringList& row : rows) {
    // value() yields an empty text for a missing cell, so a short row keeps its tabs and columns.
    for (int c = kColNo; c < kColumnCount; ++c) text += row.value(c) + '\t';
    text += "\r\n";
  }
  QStringEncoder gbk("GBK");
  return gbk(text);
}

}  // namespace ui::board
