// The customer's bet list: its entries, the rules by which a selection or a
// typed text becomes entries (counted by the engine, priced, checked against
// the fixed prize), the totals the main window shows and the checks made
// before a purchase opens. Pure: the client's windows and betcli share it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/TLotBuyBase.h"
#include "engine/TLotInfoSet.h"

// One bet-list entry.
struct TChipRec {
  std::string betText;    // one BetText
  int32_t betCount = 0;   // single bets it stands for
  int32_t money = 0;      // price at multiple 1, whole yuan
  bool noBanker = false;  // LotteryType 19 only: the BetText has no "$"

  bool operator==(const TChipRec&) const = default;
};

using TArrChip = std::vector<TChipRec>;

// The refusals of the bet list and of the purchase opening, as shown.
namespace chiptext {
inline constexpr char kEmptySelection[] = "对不起，投注结果为空，请检查投注复式是否正确！";
inline constexpr char kIncomplete[] = "对不起，请选择完整的投注复式！";
inline constexpr char kOverFixedPrize[] = "对不起，投注金额超过固定奖金！";
inline constexpr char kF2TooMany[] = "投注号码超过6个,超过固定奖金!";
inline constexpr char kSscOver300[] = "对不起，时时彩一次提交不能超过300条投注！";
inline constexpr char kNoBets[] = "对不起，请选择您要购买的投注号码！";
inline constexpr char kMultipleBelow1[] = "对不起，投注倍数不能小于1！";
inline constexpr char kAppendNeedsPlus[] = "生肖乐投注不允许追加投注，要取消追加投注继续提交吗？";
// A line, or a purchase, whose bets or amount do not fit the 32-bit members of
// the entry and of the purchase record (the service's own wording).
inline constexpr char kAmountTooLarge[] = "对不起，投注金额过大！";
}  // namespace chiptext

// What adding did.
struct TChipAddResult {
  int added = 0;         // entries appended (lines added before a refusal stay)
  bool cleared = false;  // LotteryType 19: the list was emptied first
  // The refusal that ended the adding ("" when none); the caller shows it only
  // when the customer asked (a program request adds silently).
  std::string message;
};

// Adds the lines of `text` (separated by line breaks) to `list` by the bet-list
// rules: 13001's "F2" limit, the single-bet expansion of 12, 16 and 18, the
// count of every line, the "F" lines of one bet, the fixed-prize check of the
// quick lotteries and of 33 and 52, and 19's never-mixed bankers. An empty
// text adds nothing and gives kEmptySelection. `bonus` is the options file's
// prize source (MaxPrizeOfBets).
TChipAddResult AddBetText(TArrChip& list, const TLotInfoSet& info, std::string_view text,
                          const TLotBuyBase::TBonusSetting& bonus = {});

// Random bets: every text becomes an entry of 1 bet and 2 yuan (the caller
// counts them when it wants them checked).
void AddRandomBets(TArrChip& list, const std::vector<std::string>& texts);

// Removes the given rows (any order, duplicates allowed), keeping the order of
// the rest; returns the row to select afterwards: the lowest removed index, or
// the last row when that is past the end; -1 when the list is empty. Rows
// outside the list are ignored; when nothing is removed the answer is 0 (-1
// for an empty list).
int DeleteChips(TArrChip& list, std::vector<int> rows);

// The request's bet text: the BetTexts in list order joined by ";".
std::string JoinBetTexts(const TArrChip& list);

// The totals the main window shows.
struct TChipTotals {
  int64_t bets = 0;   // sum of the entries' bet counts
  int64_t money = 0;  // yuan: sum of money × multiple × issues (issues below 1 count 1),
                      // × 1.5 rounded for 23529 with 追加投注
};
TChipTotals ChipTotals(const TArrChip& list, int64_t multiple, int64_t issueCount,
                       bool append23529);

// The opening checks of a purchase that need nothing but the list: 10401 and
// 13001 lists of more than 300 entries (kSscOver300), no bets (kNoBets), a
// multiple below 1 (kMultipleBelow1). "" when the purchase may go on.
std::string CheckPurchaseOpening(int32_t lotteryType, const TArrChip& list, int64_t multiple);

// "" when the totals and the multiple fit the 32-bit members of the purchase
// record (TLotBuyInfo), else kAmountTooLarge: such a purchase is refused
// rather than sent with wrapped amounts.
std::string CheckTotalsFit(const TChipTotals& totals, int64_t multiple);

// True when some entry of 23529 has no "+" (追加投注 is then not allowed).
bool AppendNotAllowed(const TArrChip& list);
