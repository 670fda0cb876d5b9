#include "engine/TLotBuyBase.h"

#include <string>

#include "engine/DigitRules.h"
#include "engine/FootballRules.h"
#include "engine/LotteryTable.h"
#include "engine/PickNumberRules.h"
#include "engine/RulesDetail.h"
#include "engine/TLotFuncBase.h"

namespace {

// The count of one BetText by the rules class the table gives the lottery.
int64_t CountByRules(TLotRules rules, std::string_view betText, const TLotInfoSet& info) {
  if (TStrFunc::Trim(betText).empty()) return 0;
  switch (rules) {
    case TLotRules::kKeno:
      return TKenoFunc::CountBets(betText);
    case TLotRules::kKl123:
      return TKl123Func::CountBets(betText);
    case TLotRules::kNyfc36:
      return TNyfc36Func::CountBets(betText);
    case TLotRules::kKlsf:
      return TKlsfFunc::CountBets(betText);
    case TLotRules::kEleven:
      return TElevenFunc::CountBets(betText);
    case TLotRules::kHero:
      return THeroFunc::CountBets(betText);
    case TLotRules::kK2:
      return TK2Func::CountBets(betText);
    case TLotRules::kDlc:
      return TDlcFunc::CountBets(betText);
    case TLotRules::kJlc:
      return TJlcFunc::CountBets(betText);
    case TLotRules::kSlt:
      return TSltFunc::CountBets(betText);
    case TLotRules::kPickNumber:
      return TLtcLotFunc::CountZoneBets(TLotFuncBase::SplitPlayView(betText).numbers, info.picks,
                                        info.picks2);
    case TLotRules::kNineOfFourteen:
      return NineOfFourteenCount(betText);
    case TLotRules::kThreeDigit:
      return TP3LotFunc::CountBets(betText, info.id);
    case TLotRules::kSsc:
      return TSscFunc::CountBets(betText, false);
    case TLotRules::kJxSsc:
      return TJxSscFunc::CountBets(betText, false);
    case TLotRules::kOdds:
      return TOddZcFunc::CountBets(betText, false);
    case TLotRules::kNewDc:
      return TNewDcFunc::CountBets(betText, false);
    case TLotRules::kPool: {
      const TLotteryRow* row = LotteryRow(info.id);
      return PoolCount(betText, info.picks > 0 ? info.picks : row ? row->poolPositions : 0);
    }
    case TLotRules::kDigit:
      break;
  }
  // Positions of digits whatever the PlayCode (the "/" options of the pools'
  // score tabs mean nothing here); an unchosen "#" is no bet.
  if (betText.find('#') != std::string_view::npos) return 0;
  std::string_view numbers = TLotFuncBase::SplitPlayView(betText).numbers;
  const rules_detail::TPositionScan scan = rules_detail::ScanPositions(numbers, {});
  // Every position a run of distinct digits: "99" or "x" would charge bets
  // that do not exist (their singles repeat or are no numbers at all).
  if (scan.product == 0 || !scan.digitsOnly) return 0;
  // A lottery of `picks` positions takes texts of exactly that many.
  return info.picks <= 0 || scan.positions == info.picks ? scan.product : 0;
}

}  // namespace

int64_t TLotBuyBase::CountBets(std::string_view betText, const TLotInfoSet& info) {
  return CountByRules(RulesOf(info), betText, info);
}

int64_t TLotBuyBase::CountBetList(std::string_view texts, const TLotInfoSet& info) {
  const TLotRules rules = RulesOf(info);  // one look into the table for the whole list
  int64_t total = 0;
  const char* data = texts.data();
  const size_t size = texts.size();
  size_t start = 0;
  engine_ops::Count(size + 1);
  // A plain byte loop: a search for any of three bytes costs more than the
  // counts of short texts.
  for (size_t i = 0; i <= size; ++i) {
    if (i < size && data[i] != ';' && data[i] != '\r' && data[i] != '\n') continue;
    int64_t count = CountByRules(rules, std::string_view(data + start, i - start), info);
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

bool TLotBuyBase::SplitSingles(std::string_view betText, const TLotInfoSet& info,
                               std::vector<std::string>& lines, bool compact, TSplitLimit limit,
                               std::string* error) {
  // A text that counts 0 is not a bet: it has no single bets to write.
  if (CountBets(betText, info) == 0) return true;
  if (info.kind == 1) return SplitPickSingles(betText, info, lines, limit, error) >= 0;
  switch (RulesOf(info)) {
    case TLotRules::kOdds:
    case TLotRules::kNewDc:
      return TOddZcFunc::SplitToSingles(betText, lines, !compact, limit, error);
    case TLotRules::kSsc:
      return TSscFunc::SplitToSingles(betText, lines, !compact, limit, error);
    case TLotRules::kJxSsc:
      return TJxSscFunc::SplitToSingles(betText, lines, !compact, limit, error);
    case TLotRules::kThreeDigit:
      return TP3LotFunc::SplitToSingles(betText, info.id, lines, !compact, limit, error);
    case TLotRules::kNineOfFourteen:
      return NineOfFourteenSingles(betText, lines, !compact, limit, error);
    case TLotRules::kPool:
      // Score and half/full lines list their options with "/".
      if (HasLotFlag(info.id, kLotSlashOptions)) {
        const std::string_view code = TLotFuncBase::SplitPlayView(betText).code;
        if (TStrFunc::SameCode(code, "BF") || TStrFunc::SameCode(code, "BQ"))
          return ExpandScorePools({std::string(betText)}, lines, !compact, limit, error);
      }
      break;
    default:
      break;
  }
  return TSzcLotFunc::SplitPositions(betText, lines, !compact, limit, error);
}

int64_t TLotBuyBase::CountCodes(std::string_view betText, const TLotInfoSet& info) {
  switch (RulesOf(info)) {
    case TLotRules::kKeno:
      return TKenoFunc::NumberCount(betText);
    case TLotRules::kKl123:
      return TKl123Func::NumberCount(betText);
    case TLotRules::kNyfc36:
      return TNyfc36Func::NumberCount(betText);
    case TLotRules::kKlsf:
      return TKlsfFunc::NumberCount(betText);
    case TLotRules::kEleven:
      return TElevenFunc::NumberCount(betText);
    case TLotRules::kHero:
      return THeroFunc::NumberCount(betText);
    case TLotRules::kK2:
      return TK2Func::NumberCount(betText);
    case TLotRules::kDlc:
      return TDlcFunc::NumberCount(betText);
    case TLotRules::kJlc:
      return TJlcFunc::NumberCount(betText);
    case TLotRules::kSlt:  // the two-zone lottery counts its numbers the general way
    case TLotRules::kPickNumber:
      return TLtcLotFunc::NumberCount(betText);
    case TLotRules::kThreeDigit:
    case TLotRules::kSsc:
    case TLotRules::kJxSsc:
      return TP3LotFunc::CountCodes(betText);
    case TLotRules::kOdds:
    case TLotRules::kNewDc:
      return TOddZcFunc::CountCodes(betText);
    case TLotRules::kNineOfFourteen:
    case TLotRules::kPool:
    case TLotRules::kDigit:
      break;
  }
  return TSzcLotFunc::DigitCount(betText);
}
