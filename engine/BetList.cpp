#include "engine/BetList.h"

#include <algorithm>
#include <limits>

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

}  // namespace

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
  if (lottery == kLotJqc || lottery == kLotBqc || lottery == kLotJq4) {
    std::vector<std::string> singles;
    std::string error;
    if (!ExpandScorePools(lines, singles, true, kFootballSplitLimit, &error)) {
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
    TChipRec rec;
    rec.betText = line;
    rec.betCount = static_cast<int32_t>(bets);
    rec.money = static_cast<int32_t>(money);
    if (nineOfFourteen) {
      rec.noBanker = !HasBanker(line);
      // Banker bets and plain bets are never bought together. The kind of an
      // entry is read from its text, so that entries added without the flag
      // (random bets) are judged rightly too.
      const bool mixed = std::any_of(list.begin(), list.end(), [&](const TChipRec& entry) {
        return HasBanker(entry.betText) == rec.noBanker;
      });
      if (mixed) {
        list.clear();
        result.cleared = true;
      }
    }
    list.push_back(std::move(rec));
    ++result.added;
  }
  return result;
}

void AddRandomBets(TArrChip& list, const std::vector<std::string>& texts) {
  for (const std::string& text : texts) {
    if (text.empty()) break;  // the frame had no random bet to give
    TChipRec rec;
    rec.betText = text;
    rec.betCount = 1;
    rec.money = 2;
    list.push_back(std::move(rec));
  }
}

int DeleteChips(TArrChip& list, std::vector<int> rows) {
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  rows.erase(
      std::remove_if(rows.begin(), rows.end(),
                     [&](int row) { return row < 0 || row >= static_cast<int>(list.size()); }),
      rows.end());
  if (rows.empty()) return list.empty() ? -1 : 0;
  // Back to front, so that the indices still to remove stay valid.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) list.erase(list.begin() + *it);
  if (list.empty()) return -1;
  return std::min(rows.front(), static_cast<int>(list.size()) - 1);
}

std::string JoinBetTexts(const TArrChip& list) {
  std::string out;
  for (const TChipRec& rec : list) {
    if (!out.empty()) out += ';';
    out += rec.betText;
  }
  return out;
}

TChipTotals ChipTotals(const TArrChip& list, int64_t multiple, int64_t issueCount,
                       bool append23529) {
  TChipTotals totals;
  int64_t money = 0;
  for (const TChipRec& rec : list) {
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
  for (const TChipRec& rec : list) bets = AddSat(bets, rec.betCount);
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
  return std::any_of(list.begin(), list.end(), [](const TChipRec& rec) {
    return rec.betText.find('+') == std::string::npos;
  });
}
