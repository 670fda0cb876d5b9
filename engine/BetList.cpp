#include "engine/BetList.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "engine/FootballRules.h"
#include "engine/LotteryTable.h"
#include "engine/TLotFuncBase.h"

namespace {

constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

// The lines of a selection: split at line breaks, trimmed; blank lines are no
// part of the selection (a trailing line break must not end the adding).
std::vector<std::string> SelectionLines(std::string_view text) {
  std::vector<std::string> lines;
  for (std::string_view line : TStrFunc::Split(text, '\n')) {
    line = TStrFunc::Trim(line);
    if (!line.empty()) lines.emplace_back(line);
  }
  return lines;
}

bool HasBanker(std::string_view betText) { return betText.find('$') != std::string_view::npos; }

// The lotteries whose lines are checked against their fixed prize: the quick
// lotteries and the two slow 3-digit lotteries.
bool ChecksFixedPrize(int32_t lotteryType) {
  return TLotBuyBase::IsQuickLottery(lotteryType) || lotteryType == kLotP3 || lotteryType == kLot3D;
}

// a × b, saturating at INT64_MAX for the non-negative values the totals use.
int64_t MulSat(int64_t a, int64_t b) {
  int64_t r = 0;
  if (__builtin_mul_overflow(a, b, &r)) return std::numeric_limits<int64_t>::max();
  return r;
}

int64_t AddSat(int64_t a, int64_t b) {
  int64_t r = 0;
  if (__builtin_add_overflow(a, b, &r)) return std::numeric_limits<int64_t>::max();
  return r;
}

// The single bets of pool lines: score and half/full lines by their "/"
// options, the others by the digit positions; the bound holds for all lines
// together.
bool PoolSingles(const std::vector<std::string>& lines, std::vector<std::string>& out,
                 std::string& error) {
  const TSplitLimit limit(kFootballSplitLimit);
  int64_t bytes = 0;
  for (const std::string& line : lines) {
    const size_t before = out.size();
    const TSplitLimit left(limit.lines - static_cast<int64_t>(before), limit.bytes - bytes);
    const std::string_view code = TLotFuncBase::SplitPlayView(line).code;
    const bool pairs = TStrFunc::SameCode(code, "BF") || TStrFunc::SameCode(code, "BQ");
    const bool ok = pairs ? ExpandScorePools({line}, out, true, left, &error)
                          : TSzcLotFunc::SplitToSingles(line, out, true, left, &error);
    if (!ok) return false;
    for (size_t i = before; i < out.size(); ++i) bytes += static_cast<int64_t>(out[i].size()) + 1;
  }
  return true;
}

}  // namespace

TArrChip::TArrChip(std::initializer_list<TChipRec> entries) {
  reserve(entries.size());
  for (const TChipRec& e : entries) push_back(e);
}

TArrChip::TArrChip(size_t count, const TChipRec& entry) {
  reserve(count, count * entry.betText.size());
  for (size_t i = 0; i < count; ++i) push_back(entry);
}

TChipView TArrChip::operator[](size_t i) const {
  const Rec& r = recs_[i];
  const size_t start = r.start;
  return TChipView{std::string_view(text_).substr(start, EndOf(i) - start), r.betCount, r.money,
                   r.noBanker != 0};
}

TChipView TArrChip::at(size_t i) const {
  if (i >= recs_.size()) throw std::out_of_range("TArrChip::at");
  return (*this)[i];
}

void TArrChip::Append(std::string_view betText, int32_t betCount, int32_t money, bool noBanker) {
  Rec r{};
  r.start = text_.size();
  r.noBanker = noBanker ? 1 : 0;
  r.betCount = betCount;
  r.money = money;
  recs_.push_back(r);
  text_.append(betText);
}

void TArrChip::Append(const TArrChip& more) {
  if (&more == this) {
    const TArrChip copy = more;
    Append(copy);
    return;
  }
  const size_t base = text_.size();
  recs_.reserve(recs_.size() + more.recs_.size());
  for (Rec r : more.recs_) {
    r.start = r.start + base;
    recs_.push_back(r);
  }
  text_.append(more.text_);
}

void TArrChip::reserve(size_t entries, size_t textBytes) {
  recs_.reserve(entries);
  if (textBytes > 0) text_.reserve(textBytes);
}

void TArrChip::clear() {
  recs_.clear();
  text_.clear();
}

void TArrChip::EraseSorted(const std::vector<int>& rows) {
  size_t next = 0;  // index into rows
  size_t keptRecs = 0, keptText = 0;
  for (size_t i = 0; i < recs_.size(); ++i) {
    const size_t start = recs_[i].start, end = EndOf(i);
    if (next < rows.size() && static_cast<size_t>(rows[next]) == i) {
      ++next;
      continue;
    }
    // Texts only move towards the front, so a copy never overwrites a text
    // still to be read.
    if (keptText != start) std::memmove(text_.data() + keptText, text_.data() + start, end - start);
    Rec r = recs_[i];
    r.start = keptText;
    recs_[keptRecs++] = r;
    keptText += end - start;
  }
  recs_.resize(keptRecs);
  text_.resize(keptText);
}

bool TArrChip::operator==(const TArrChip& other) const {
  if (size() != other.size()) return false;
  for (size_t i = 0; i < size(); ++i)
    if (!((*this)[i] == other[i])) return false;
  return true;
}

TChipAddResult AddBetText(TArrChip& list, const TLotInfoSet& info, std::string_view text,
                          const TLotBuyBase::TBonusSetting& bonus) {
  TChipAddResult result;
  const int32_t lottery = info.id;
  std::vector<std::string> lines = SelectionLines(text);
  if (lines.empty()) {
    result.message = chiptext::kEmptySelection;
    return result;
  }
  // The two-star group play of 13001 with more than six digits wins less
  // than it costs.
  const std::string_view trimmed = TStrFunc::Trim(text);
  if (lottery == kLotJxSsc && trimmed.substr(0, 2) == "F2" && trimmed.size() > 9) {
    result.message = chiptext::kF2TooMany;
    return result;
  }
  // The goal and half/full pools are bought as single bets.
  if (HasLotFlag(lottery, kLotSlashOptions)) {
    std::vector<std::string> singles;
    std::string error;
    if (!PoolSingles(lines, singles, error)) {
      result.message = error;
      return result;
    }
    lines.swap(singles);
  }
  const bool nineOfFourteen = OwnRulesOf(lottery) == TLotRules::kNineOfFourteen;
  for (const std::string& line : lines) {
    const int64_t bets = TLotBuyBase::CountBets(line, info);
    if (bets <= 0 || (TStrFunc::Upper(line[0]) == 'F' && bets <= 1)) {
      result.message = chiptext::kIncomplete;
      return result;
    }
    // The entry keeps 32-bit members: a line that cannot be priced in them is
    // refused rather than wrapped into a wrong charge.
    if (bets > kInt32Max / 2) {
      result.message = chiptext::kAmountTooLarge;
      return result;
    }
    const int64_t money = bets * 2;
    if (ChecksFixedPrize(lottery)) {
      const int32_t prize = TLotBuyBase::MaxPrizeOfBets(lottery, line, bonus);
      if (prize > 0 && prize < money) {
        result.message = chiptext::kOverFixedPrize;
        return result;
      }
    }
    const bool noBanker = nineOfFourteen && !HasBanker(line);
    if (nineOfFourteen) {
      // Banker bets and plain bets are never bought together. The kind of an
      // entry is read from its text, so that entries added without the flag
      // (random bets) are judged rightly too.
      const bool mixed = std::any_of(list.begin(), list.end(), [&](const TChipView& entry) {
        return HasBanker(entry.betText) == noBanker;
      });
      if (mixed) {
        list.clear();
        result.cleared = true;
      }
    }
    list.Append(line, static_cast<int32_t>(bets), static_cast<int32_t>(money), noBanker);
    ++result.added;
  }
  return result;
}

TChipAddResult AddRandomBets(TArrChip& list, const TLotInfoSet& info,
                             const std::vector<std::string>& texts,
                             const TLotBuyBase::TBonusSetting& bonus) {
  TChipAddResult total;
  for (const std::string& text : texts) {
    if (text.empty()) break;  // the frame had no random bet to give
    const TChipAddResult one = AddBetText(list, info, text, bonus);
    total.added += one.added;
    total.cleared = total.cleared || one.cleared;
    if (!one.message.empty()) {
      total.message = one.message;
      break;
    }
  }
  return total;
}

int DeleteChips(TArrChip& list, std::vector<int> rows) {
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  rows.erase(
      std::remove_if(rows.begin(), rows.end(),
                     [&](int row) { return row < 0 || row >= static_cast<int>(list.size()); }),
      rows.end());
  if (rows.empty()) return list.empty() ? -1 : 0;
  list.EraseSorted(rows);
  if (list.empty()) return -1;
  return std::min(rows.front(), static_cast<int>(list.size()) - 1);
}

std::string JoinBetTexts(const TArrChip& list) {
  std::string out;
  out.reserve(list.TextBytes() + list.size());
  for (const TChipView rec : list) {
    if (!out.empty()) out += ';';
    out += rec.betText;
  }
  return out;
}

TChipTotals ChipTotals(const TArrChip& list, int64_t multiple, int64_t issueCount,
                       bool append23529) {
  TChipTotals totals;
  int64_t money = 0;
  for (const TChipView rec : list) {
    totals.bets = AddSat(totals.bets, rec.betCount);
    money = AddSat(money, rec.money);
  }
  const int64_t issues = issueCount < 1 ? 1 : issueCount;
  money = MulSat(MulSat(money, std::max<int64_t>(multiple, 0)), issues);
  if (append23529) {
    // 3 yuan a bet instead of 2: × 1.5, rounded half to even.
    const int64_t tripled = MulSat(money, 3);
    int64_t half = tripled / 2;
    if (tripled % 2 != 0 && half % 2 != 0) ++half;
    money = tripled == std::numeric_limits<int64_t>::max() ? tripled : half;
  }
  totals.money = money;
  return totals;
}

std::string CheckPurchaseOpening(int32_t lotteryType, const TArrChip& list, int64_t multiple) {
  if ((lotteryType == kLotSsc || lotteryType == kLotJxSsc) && list.size() > 300)
    return chiptext::kSscOver300;
  int64_t bets = 0;
  for (const TChipView rec : list) bets = AddSat(bets, rec.betCount);
  if (bets <= 0) return chiptext::kNoBets;
  if (multiple < 1) return chiptext::kMultipleBelow1;
  return {};
}

std::string CheckTotalsFit(const TChipTotals& totals, int64_t multiple) {
  if (totals.bets > kInt32Max || totals.money > kInt32Max || multiple > kInt32Max)
    return chiptext::kAmountTooLarge;
  return {};
}

bool AppendNotAllowed(const TArrChip& list) {
  return std::any_of(list.begin(), list.end(), [](const TChipView& rec) {
    return rec.betText.find('+') == std::string_view::npos;
  });
}
