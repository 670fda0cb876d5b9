#include "engine/TLotBuyBase.h"

#include <string>

#include "engine/DigitRules.h"
#include "engine/FootballRules.h"
#include "engine/PickNumberRules.h"
#include "engine/RulesDetail.h"
#include "engine/TLotFuncBase.h"

int64_t TLotBuyBase::CountBets(std::string_view betText, const TLotInfoSet& info) {
  if (TStrFunc::Trim(betText).empty()) return 0;
  if (info.kind == 1) {
    switch (info.id) {
      case 20210:
        return TKenoFunc::CountBets(betText);
      case 20406:
        return TKl123Func::CountBets(betText);
      case 20703:
        return TNyfc36Func::CountBets(betText);
      case 20810:
        return TKlsfFunc::CountBets(betText);
      case 21406:
        return TElevenFunc::CountBets(betText);
      case 21407:
        return THeroFunc::CountBets(betText);
      case 22402:
        return TK2Func::CountBets(betText);
      case 23009:
        return TDlcFunc::CountBets(betText);
      case 23105:
        return TJlcFunc::CountBets(betText);
      case 23529:
        return TSltFunc::CountBets(betText);
      default:
        return TLtcLotFunc::CountZoneBets(TLotFuncBase::SplitPlayView(betText).numbers, info.picks,
                                          info.picks2);
    }
  }
  switch (info.id) {
    case 19:
      return NineOfFourteenCount(betText);
    case 33:
    case 52:
    case 10052:
    case 10202:
      return TP3LotFunc::CountBets(betText, info.id);
    case 10401:
      return TSscFunc::CountBets(betText, false);
    case 13001:
      return TJxSscFunc::CountBets(betText, false);
    case 41:
      return TOddZcFunc::CountBets(betText, false);
    case 42:
      return TNewDcFunc::CountBets(betText, false);
    case 11:
      return PoolCount(betText, info.picks > 0 ? info.picks : 14);
    case 16:
      return PoolCount(betText, info.picks > 0 ? info.picks : 12);
    case 12:
    case 18:
      return PoolCount(betText, info.picks > 0 ? info.picks : 8);
    default: {
      int64_t count = TSzcLotFunc::CountBets(betText, false);
      if (count == 0 || info.picks <= 0) return count;
      // A lottery of `picks` positions takes texts of exactly that many.
      std::string_view numbers = TLotFuncBase::SplitPlayView(betText).numbers;
      return rules_detail::ScanPositions(numbers, {}).positions == info.picks ? count : 0;
    }
  }
}

int64_t TLotBuyBase::CountBetList(std::string_view texts, const TLotInfoSet& info) {
  int64_t total = 0;
  const char* data = texts.data();
  const size_t size = texts.size();
  size_t start = 0;
  // A plain byte loop: a search for any of three bytes costs more than the
  // counts of short texts.
  for (size_t i = 0; i <= size; ++i) {
    if (i < size && data[i] != ';' && data[i] != '\r' && data[i] != '\n') continue;
    int64_t count = CountBets(std::string_view(data + start, i - start), info);
    // A list whose total does not fit is refused like a single such count.
    if (__builtin_add_overflow(total, count, &total)) return 0;
    start = i + 1;
  }
  return total;
}

int64_t TLotBuyBase::SplitPickSingles(std::string_view betText, const TLotInfoSet& info,
                                      std::vector<std::string>& lines, TSplitLimit limit,
                                      std::string* error) {
  // A text that is not a bet has no single bets to write.
  if (CountBets(betText, info) == 0) return 0;
  TPickSplit split = PickSplitOf(betText, info.id, info.picks);
  // Positional tuples are a few numbers each: their lines bound them.
  if (split.positional) return PositionalSingles(betText, info.id, lines, limit.lines, error);
  return TLtcLotFunc::SplitListToSingles({std::string(TStrFunc::Trim(betText))}, split.picks, lines,
                                         info.picks2, limit, error);
}

int64_t TLotBuyBase::CountCodes(std::string_view betText, const TLotInfoSet& info) {
  if (info.kind == 1) {
    switch (info.id) {
      case 20210:
        return TKenoFunc::NumberCount(betText);
      case 20406:
        return TKl123Func::NumberCount(betText);
      case 20703:
        return TNyfc36Func::NumberCount(betText);
      case 20810:
        return TKlsfFunc::NumberCount(betText);
      case 21406:
        return TElevenFunc::NumberCount(betText);
      case 21407:
        return THeroFunc::NumberCount(betText);
      case 22402:
        return TK2Func::NumberCount(betText);
      case 23009:
        return TDlcFunc::NumberCount(betText);
      case 23105:
        return TJlcFunc::NumberCount(betText);
      default:
        return TLtcLotFunc::NumberCount(betText);
    }
  }
  switch (info.id) {
    case 33:
    case 52:
    case 10052:
    case 10202:
    case 10401:
    case 13001:
      return TP3LotFunc::CountCodes(betText);
    case 41:
    case 42:
      return TOddZcFunc::CountCodes(betText);
    default:
      return TSzcLotFunc::DigitCount(betText);
  }
}
