// The catalogue of lotteries and plays, the display forms, the state texts and
// the dispatch that picks a lottery's rules for counting bets.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Combination.h"
#include "engine/TLotInfoSet.h"

class TLotBuyBase {
 public:
  // ---- catalogue
  static std::string LotteryName(int32_t lotteryType);  // "未知彩票" when unknown
  static std::string LotteryCodeOf(int32_t lotteryType);
  static int32_t LotteryTypeOfServiceNo(int32_t serviceNo, int32_t playNo);
  static bool IsQuickLottery(int32_t lotteryType);
  // Fills the built-in members of the eleven quick lotteries with a table
  // (other members are left as they were); false, untouched, for other ids.
  static bool QuickLotteryInfo(int32_t lotteryType, TLotInfoSet& info);
  static TLotInfoSet QuickLotteryInfo(int32_t lotteryType);

  // ---- fixed prizes
  // Prize n (1..5) of a lottery as the options file sets it, else fallback.
  using TBonusSetting = std::function<int32_t(int32_t lotteryType, int n, int32_t fallback)>;
  // The highest fixed prize, in yuan, one single bet of the list (texts joined
  // by ";") can win; without a setting source the built-in prizes hold.
  static int32_t MaxPrizeOfBets(int32_t lotteryType, std::string_view betList,
                                const TBonusSetting& bonus = {});

  // ---- play names
  static std::string PlayName(std::string_view playCode, int32_t lotteryType);
  static std::string PlayCodeOfName(std::string_view name);
  static std::string PlayNameOfBet(std::string_view betText, int32_t lotteryType);

  // ---- display forms
  static std::string BetDisplayText(std::string_view betText, int32_t lotteryType);
  static std::string IssueDisplayText(int32_t lotteryType, int32_t issue);
  // The issue number of a shown issue text ("20091213-023" of 10401 is
  // 91213023); never fails: unreadable text is 0.
  static int32_t IssueNumberOf(int32_t lotteryType, std::string_view text);
  // Weekday word of a yyyymmdd date, Sunday "日" first; empty for no date.
  static std::string MatchWeekday(int32_t yyyymmdd);

  // ---- state texts
  static std::string OrderStateText(int32_t code);
  static std::string ChaseStateText(int32_t code);
  // State of a syndicate scheme from the flags and shares of its record.
  static std::string SyndicateStateText(int32_t cancelFlag, int32_t finishFlag, int64_t sharesSold,
                                        int64_t totalShares);

  // ---- dispatch by LotteryType
  // Single bets of one BetText; 0 when it is not a bet.
  static int64_t CountBets(std::string_view betText, const TLotInfoSet& info);
  // Sum of the counts of texts joined by ";" or line breaks. A sum beyond int64
  // counts 0, like any single count that does not fit.
  static int64_t CountBetList(std::string_view texts, const TLotInfoSet& info);
  // The single bets of one BetText of a pick-number lottery, one line each
  // (positional plays by distinct tuples, any-k plays by their k, others by
  // the lottery's picks); nothing for a text that counts 0. Returns how many
  // lines it wrote, -1 (nothing written, error set) above limit.
  static int64_t SplitPickSingles(std::string_view betText, const TLotInfoSet& info,
                                  std::vector<std::string>& lines, TSplitLimit limit,
                                  std::string* error = nullptr);
  // The single bets of one BetText by the lottery's split operation, appended
  // to lines: pick-number singles, odds passes and singles, the 3-digit and
  // 5-digit plays, score and half/full pools, other digit texts by position
  // (comma form unless compact). Nothing for a text that counts 0. False
  // (nothing written, error set) when the lines would pass the limit.
  static bool SplitSingles(std::string_view betText, const TLotInfoSet& info,
                           std::vector<std::string>& lines, bool compact, TSplitLimit limit,
                           std::string* error = nullptr);
  // Numbers the text holds (the code count of the entry window).
  static int64_t CountCodes(std::string_view betText, const TLotInfoSet& info);
};
