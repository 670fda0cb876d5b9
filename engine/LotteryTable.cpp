/*
 * Answers the per-lottery questions of the client from constant rows. A lookup by LotteryType goes
 * through one of two byte indexes to LotteryRow, and RowOrDefault puts a default row in place of a
 * missing one, so the one-line accessors need no null check. Lookups by service number scan the
 * rows instead, since several lotteries can share a number. RulesOf and ChipPageOf also weigh the
 * kind in the caller's description against the row. The rows and indexes are built at compile
 * time, so the lookups depend on no start-up or call order.
 */
#include "engine/LotteryTable.h"

#include <algorithm>
#include <array>

namespace {

using R = TLotRules;
using P = TDrawPage;
using F = TReaderFamily;
using I = TIssueForm;
using Z = TPrizeTable;
using C = TChipPage;

// The quick draw panel: caption, wait before rolling (ms), balls lit, numbers.
constexpr TDigitDrawPanel kSslDraw{.caption = "上海风采 时时乐 开奖"};
// Members left out keep the defaults of TDigitDrawPanel: this panel has the default caption and a
// wait of 10000 ms, and only the ball count changes from 3 to 5.
constexpr TDigitDrawPanel kSscDraw{.balls = 5};
constexpr TDigitDrawPanel kJxSscDraw{.caption = "江西福彩 时时彩 开奖", .balls = 5};
// The ball count stays at the default 3, which goes with paddedThree: the draw arrives without
// balls 1 and 5.
constexpr TDigitDrawPanel kKl123Draw{
    .caption = "重庆体彩 快乐123 开奖", .waitMs = 60000, .numbers = true, .paddedThree = true};
constexpr TDigitDrawPanel kSwDraw{
    .caption = "体彩 十一运夺金 开奖", .waitMs = 120000, .balls = 5, .numbers = true};
constexpr TDigitDrawPanel kHeroDraw{
    .caption = "齐鲁风采 群英会 开奖", .waitMs = 30000, .balls = 5, .numbers = true};
constexpr TDigitDrawPanel kDlcDraw{
    .caption = "体彩 11选5 开奖", .waitMs = 120000, .balls = 5, .numbers = true};
constexpr TDigitDrawPanel kJlcDraw{
    .caption = "湖南体彩 即乐彩 开奖", .waitMs = 120000, .balls = 5, .numbers = true};

// The built-in descriptions of the quick lotteries: name, kind, picks, picks2,
// codes first..last and the top prize of one bet.
constexpr TQuickBuiltIn kSslInfo{"时时乐", 0, 3, -1, -1, -1, 980};
// The values are positional and must follow the member order of TQuickBuiltIn. Here they mean kind
// 0, 5 picks, picks2 left as it was, no code list (both codes -1) and a top prize of 100000 yuan.
constexpr TQuickBuiltIn kSscInfo{"重庆时时彩", 0, 5, -1, -1, -1, 100000};
constexpr TQuickBuiltIn kJxSscInfo{"江西时时彩", 0, 5, -1, -1, -1, 116000};
constexpr TQuickBuiltIn kKenoInfo{"上海基诺彩", 1, 10, -1, 1, 80, 200000};
constexpr TQuickBuiltIn kKl123Info{"快乐123", 1, 3, -1, 1, 30, 2440};
constexpr TQuickBuiltIn kKlsfInfo{"广西快乐十分", 1, 5, -1, 1, 21, 20000};
constexpr TQuickBuiltIn kSwInfo{"十一运夺金", 1, 5, -1, 1, 11, 1170};
constexpr TQuickBuiltIn kHeroInfo{"群英会", 1, 5, -1, 1, 23, 12300};
// Here picks2 is 0 and not -1, so it counts as a given value. The codes start at 0, so 0 to 20
// makes 21 codes.
constexpr TQuickBuiltIn kK2Info{"海南快2", 1, 1, 0, 0, 20, 30};
constexpr TQuickBuiltIn kDlcInfo{"11选5", 1, 5, -1, 1, 11, 1170};
constexpr TQuickBuiltIn kJlcInfo{"即乐彩", 1, 5, -1, 1, 22, 26000};

// Some quick lotteries, such as kl8 and keno, carry kLotQuick alone; testing for one of these bits
// therefore does not answer for the other.
constexpr uint32_t kQuickRows = kLotQuick | kLotRowForm;
constexpr uint32_t kYearEnd = kLotChaseToYearEnd;

// Typed pool results: 14 or 12 matches of 3/1/0, 8 goal counts of 0 to 3.
constexpr TTypedPool kPool14Typed{14, "#013"};
constexpr TTypedPool kPool12Typed{12, "#013"};
constexpr TTypedPool kGoals8Typed{8, "#0123"};

// The multiple calculator's levels.
constexpr TMultiCalcLevels kGeneralLevels{{"等级A", "等级B", "等级C"}, {980, 320, 160}};
// Differs from kThreeDigitLevels only in the first prize, 1000 against 980 yuan.
constexpr TMultiCalcLevels kP3Levels{{"直选", "组三", "组六"}, {1000, 320, 160}};
constexpr TMultiCalcLevels kThreeDigitLevels{{"直选", "组三", "组六"}, {980, 320, 160}};
constexpr TMultiCalcLevels kSscLevels{{"三星", "二星", "一星"}, {1000, 100, 10}};
constexpr TMultiCalcLevels kJxSscLevels{{"三星", "二星", "一星"}, {1160, 116, 11}};
constexpr TMultiCalcLevels kSsqLevels{{"四等奖", "五等奖", "六等奖"}, {200, 10, 5}};

// One row per LotteryType. sentNo is the number the client sends; recordNo and
// recordPlays are how the service's records name the lottery. The two differ
// on purpose (11 and 19 both send 1; several lotteries send nothing).
// clang-format off
constexpr TLotteryRow kRows[] = {
    // ---- football pools
    {.id = kLotSfc, .sentNo = 1, .recordNo = 1, .family = F::kPools14, .rules = R::kPool,
     .poolPositions = 14, .syndicatePage = "zchemai", .chipPage = C::kZc, .flags = kLotNoChase,
     .typedPool = &kPool14Typed},
    {.id = kLotJqc, .family = F::kGoals, .rules = R::kPool, .poolPositions = 8,
     .flags = kLotSlashOptions},
    {.id = kLotBqc, .sentNo = 11, .recordNo = 11, .family = F::kPools14, .rules = R::kPool,
     .poolPositions = 12, .syndicatePage = "bqchemai", .chipPage = C::kZc,
     .flags = kLotHashIsBlank | kLotSlashOptions | kLotNoChase, .typedPool = &kPool12Typed},
    {.id = kLotJq4, .sentNo = 2, .recordNo = 2, .family = F::kGoals, .rules = R::kPool,
     .poolPositions = 8, .syndicatePage = "jqhemai", .chipPage = C::kZc,
     .flags = kLotSlashOptions | kLotNoChase, .typedPool = &kGoals8Typed},
    {.id = kLotR9, .sentNo = 1, .recordNo = 1, .recordPlays = {5, 6, 12}, .defaultPlayType = "5",
     .family = F::kPools14, .rules = R::kNineOfFourteen, .syndicatePage = "r9hemai",
     .chipPage = C::kZc, .flags = kLotNoChase, .typedPool = &kPool14Typed},
    // ---- football odds betting
    {.id = kLotBd, .sentNo = 25, .recordNo = 25, .drawPage = P::kOddsDraw, .family = F::kOdds,
     .rules = R::kOdds, .syndicatePage = "bdhemai", .issueForm = I::kSixDigits,
     .chipPage = C::kOddZc, .flags = kLotMatchIssues | kLotNoChase},
    {.id = kLotJc, .recordNo = 27, .drawPage = P::kOddsDraw, .family = F::kOdds,
     .rules = R::kNewDc, .syndicatePage = "", .issueForm = I::kMatchWeek,
     .chipPage = C::kNewDc, .flags = kLotNoChase},
    // ---- slow digit lotteries
    {.id = kLotP3, .sentNo = 5, .recordNo = 5, .issuePlayType = 1, .rules = R::kThreeDigit,
     .chipPage = C::kP3D, .prizes = Z::kThreeDigit,
     .flags = kLotSharedDraw | kLotCommaDigits | kYearEnd, .calcLevels = &kP3Levels},
    {.id = kLotP5, .sentNo = 5, .recordNo = 5, .recordPlays = {7, 8}, .defaultPlayType = "7",
     .issuePlayType = 7, .prizes = Z::kP5, .flags = kLotSharedDraw | kYearEnd},
    {.id = kLot3D, .sentNo = 6, .recordNo = 6, .rules = R::kThreeDigit, .chipPage = C::kP3D,
     .prizes = Z::kThreeDigit, .flags = kLotCommaDigits | kYearEnd,
     .calcLevels = &kThreeDigitLevels},
    {.id = kLotQxc, .sentNo = 4, .recordNo = 4, .flags = kYearEnd},
    {.id = kLotTtcx3, .rules = R::kThreeDigit},
    // ---- slow pick-number lotteries
    {.id = kLotSsq, .sentNo = 3, .recordNo = 3, .rules = R::kPickNumber, .prizes = Z::kSsq,
     .flags = kYearEnd, .calcLevels = &kSsqLevels},
    {.id = kLotNyfc36, .sentNo = 28, .recordNo = 28, .rules = R::kNyfc36, .chipPage = C::kNyfc36},
    {.id = kLotSlt, .sentNo = 17, .recordNo = 17, .rules = R::kSlt, .chipPage = C::kSlt,
     .flags = kLotAppend | kYearEnd},
    {.id = kLotKlc, .code = "klc", .rules = R::kPickNumber, .boardBigAbove = 40},
    // ---- known from the service's numbers only; rules by their description
    {.id = kLot20303, .sentNo = 13, .recordNo = 13, .flags = kYearEnd},
    {.id = kLot21304, .recordNo = 14},
    {.id = kLot23502, .recordNo = 19},
    {.id = kLot23525, .sentNo = 7, .recordNo = 7, .flags = kYearEnd},
    {.id = kLot23526, .sentNo = 18, .recordNo = 18, .flags = kYearEnd},
    {.id = kLot23528, .sentNo = 8, .recordNo = 8, .flags = kYearEnd},
    // ---- quick lotteries
    {.id = kLotSsl, .code = "ssl", .sentNo = 9, .recordNo = 9, .drawPage = P::kDigitDraw,
     .rules = R::kThreeDigit, .issueForm = I::kDayAndDraw, .chipPage = C::kSsl,
     .prizes = Z::kThreeDigit, .flags = kQuickRows | kLotImportAtOnce, .builtIn = &kSslInfo,
     .calcLevels = &kThreeDigitLevels, .digitDraw = &kSslDraw},
    {.id = kLotSsc, .code = "ssc", .sentNo = 16, .recordNo = 16, .drawPage = P::kDigitDraw,
     .rules = R::kSsc, .issueForm = I::kSscForm, .chipPage = C::kSsc, .prizes = Z::kSsc,
     .flags = kQuickRows, .builtIn = &kSscInfo, .calcLevels = &kSscLevels,
     .digitDraw = &kSscDraw},
    {.id = kLotJxSsc, .code = "jxssc", .sentNo = 31, .recordNo = 31, .drawPage = P::kDigitDraw,
     .rules = R::kJxSsc, .issueForm = I::kLongForm, .chipPage = C::kJxSsc, .prizes = Z::kJxSsc,
     .flags = kQuickRows, .builtIn = &kJxSscInfo, .calcLevels = &kJxSscLevels,
     .digitDraw = &kJxSscDraw},
    {.id = kLotKl8, .code = "kl8", .recordNo = 10, .rules = R::kPickNumber, .flags = kLotQuick,
     .boardBigAbove = 40},
    {.id = kLotKeno, .code = "keno", .recordNo = 20, .rules = R::kKeno, .prizes = Z::kFlat20000,
     .flags = kLotQuick, .builtIn = &kKenoInfo, .boardBigAbove = 40},
    {.id = kLotKl123, .code = "kl123", .sentNo = 24, .recordNo = 24, .drawPage = P::kDigitDraw,
     .rules = R::kKl123, .issueForm = I::kEightDigits, .chipPage = C::kKl123, .prizes = Z::kKl123, .flags = kQuickRows,
     .builtIn = &kKl123Info, .digitDraw = &kKl123Draw, .boardBigAbove = 15},
    {.id = kLotKlsf, .code = "klsf", .recordNo = 22, .rules = R::kKlsf,
     .issueForm = I::kDayAndDraw, .prizes = Z::kFlat20000, .flags = kLotDrawCode2 | kLotQuick,
     .builtIn = &kKlsfInfo, .boardBigAbove = 10},
    {.id = kLotSw, .code = "sw", .drawPage = P::kDigitDraw, .rules = R::kEleven,
     .issueForm = I::kDayOrEight, .prizes = Z::kEleven, .flags = kLotDrawCode2 | kLotQuick, .builtIn = &kSwInfo,
     .digitDraw = &kSwDraw, .boardBigAbove = 5},
    {.id = kLotHero, .code = "hero", .recordNo = 26, .drawPage = P::kDigitDraw, .rules = R::kHero,
     .issueForm = I::kHeroForm, .chipPage = C::kHero, .prizes = Z::kHero, .flags = kLotDrawCode2 | kLotQuick, .builtIn = &kHeroInfo,
     .digitDraw = &kHeroDraw},
    {.id = kLotK2, .code = "k2", .recordNo = 21, .rules = R::kK2, .issueForm = I::kDayDashDraw,
     .prizes = Z::kK2, .flags = kLotQuick | kLotRandomDrawTick, .builtIn = &kK2Info,
     .boardBigAbove = 10},
    {.id = kLotDlc, .code = "dlc", .sentNo = 23, .recordNo = 23, .drawPage = P::kDigitDraw,
     .rules = R::kDlc, .issueForm = I::kDayOrEight, .chipPage = C::kDlc, .prizes = Z::kEleven,
     .flags = kLotDrawCode2 | kQuickRows | kLotBallCodeFirst, .builtIn = &kDlcInfo, .digitDraw = &kDlcDraw,
     .boardBigAbove = 5},
    {.id = kLotJlc, .code = "jlc", .sentNo = 29, .recordNo = 29, .drawPage = P::kDigitDraw,
     .rules = R::kJlc, .issueForm = I::kDayOrEight, .chipPage = C::kJlc, .prizes = Z::kJlc, .flags = kQuickRows,
     .builtIn = &kJlcInfo, .digitDraw = &kJlcDraw, .boardBigAbove = 11},
};
// clang-format on

static_assert(std::size(kRows) < 255, "row numbers + 1 are bytes");

// Row number + 1 by LotteryType, 0 for none, so that the lookup that every
// count of a bet makes is one load. LotteryTypes are either small numbers
// (pools, odds and the old slow lotteries) or five-digit numbers from 10000.
constexpr int32_t kSmallIds = 64;
// kLargeEnd is exclusive. The large index takes one byte per number, 14000 in all, and an id from
// 24000 up needs a higher end here.
constexpr int32_t kLargeFirst = 10000, kLargeEnd = 24000;

// Must accept exactly the ranges that LotteryRow tests before it reads an index.
constexpr bool IdFits(int32_t id) {
  return (id >= 0 && id < kSmallIds) || (id >= kLargeFirst && id < kLargeEnd);
}
// Without this check a row with an id such as 100 would compile, land in neither index and never
// be found by LotteryRow.
static_assert(std::all_of(std::begin(kRows), std::end(kRows),
                          [](const TLotteryRow& row) { return IdFits(row.id); }),
              "every LotteryType of the table has a place in the index");

// Storing i + 1 keeps 0 free for "no row": kLotSfc (11) is the first row, so entry 11 holds 1.
// Each id may have only one row, because a later duplicate would overwrite the entry of the
// earlier one.
constexpr auto kSmallIndex = [] {
  std::array<uint8_t, kSmallIds> index{};
  for (size_t i = 0; i < std::size(kRows); ++i)
    if (kRows[i].id < kSmallIds) index[kRows[i].id] = static_cast<uint8_t>(i + 1);
  return index;
}();

// Same scheme with the offset taken off: kLotQxc (10022) is the eleventh row, so entry 22 holds
// 11.
constexpr auto kLargeIndex = [] {
  std::array<uint8_t, kLargeEnd - kLargeFirst> index{};
  for (size_t i = 0; i < std::size(kRows); ++i)
    if (kRows[i].id >= kLargeFirst) index[kRows[i].id - kLargeFirst] = static_cast<uint8_t>(i + 1);
  return index;
}();

// The facts of a LotteryType without a row.
constexpr TLotteryRow kNoRow{};

// Both possible results are static constants, so the reference stays valid after the call.
const TLotteryRow& RowOrDefault(int32_t lotteryType) {
  const TLotteryRow* row = LotteryRow(lotteryType);
  return row ? *row : kNoRow;
}

// Unused places of recordPlays are 0, for example {7, 8, 0} for kLotP5. The test of playNo against
// 0 stops a record without a play number from matching such a place.
bool NamesPlay(const TLotteryRow& row, int32_t playNo) {
  return std::find(std::begin(row.recordPlays), std::end(row.recordPlays), playNo) !=
             std::end(row.recordPlays) &&
         playNo != 0;
}

// A row that names no plays takes whatever plays of its service number no other row claims.
bool AnyPlay(const TLotteryRow& row) {
  return std::all_of(std::begin(row.recordPlays), std::end(row.recordPlays),
                     [](int32_t play) { return play == 0; });
}

}  // namespace

// Gives the rows in table order, including those without any service number.
std::span<const TLotteryRow> LotteryRows() { return kRows; }

// The range tests come before the array reads, so negative ids and ids in the gap from 64 to 9999
// end as nullptr. For 33 the small index holds 8, which leads to kRows[7].
const TLotteryRow* LotteryRow(int32_t lotteryType) {
  uint8_t at = 0;
  if (lotteryType >= 0 && lotteryType < kSmallIds) {
    at = kSmallIndex[lotteryType];
  } else if (lotteryType >= kLargeFirst && lotteryType < kLargeEnd) {
    at = kLargeIndex[lotteryType - kLargeFirst];
  }
  return at ? &kRows[at - 1] : nullptr;
}

// With several bits in flag, one match is enough: kLotQuick | kLotRowForm is true for kl8 although
// its row has only kLotQuick.
bool HasLotFlag(int32_t lotteryType, uint32_t flag) {
  return (RowOrDefault(lotteryType).flags & flag) != 0;
}

// A result of 0 covers both a lottery without a row and a listed one that sends nothing, such as
// kl8; LotteryRow tells them apart.
int32_t ServiceNoOf(int32_t lotteryType) { return RowOrDefault(lotteryType).sentNo; }

// A row that names the play wins at once; the first row open to any play is only remembered until
// the scan ends. Service number 5 with play 7 passes kLotP3, which is remembered, and returns
// kLotP5, while play 1 falls back to kLotP3. The result therefore does not depend on which of the
// two rows stands first.
int32_t LotteryOfRecord(int32_t serviceNo, int32_t playNo) {
  // Rows without a record number hold 0, so a 0 let through here would match them, kLotJqc first.
  if (serviceNo <= 0) return 0;
  const TLotteryRow* anyPlay = nullptr;
  for (const TLotteryRow& row : kRows) {
    if (row.recordNo != serviceNo) continue;
    if (NamesPlay(row, playNo)) return row.id;
    if (AnyPlay(row) && !anyPlay) anyPlay = &row;
  }
  return anyPlay ? anyPlay->id : 0;
}

// Compares sentNo, not recordNo, so 10, which kl8 has only as a record number, finds nothing. One
// lottery with the flag is enough: 5 has kLotCommaDigits through kLotP3 although kLotP5 lacks it.
bool ServiceNoHasFlag(int32_t serviceNo, uint32_t flag) {
  if (serviceNo <= 0) return false;
  return std::any_of(std::begin(kRows), std::end(kRows), [&](const TLotteryRow& row) {
    return row.sentNo == serviceNo && (row.flags & flag) != 0;
  });
}

// The string is built from a C string, so defaultPlayType must not be nullptr in any row.
std::string DefaultPlayTypeOf(int32_t lotteryType) {
  return RowOrDefault(lotteryType).defaultPlayType;
}

int32_t IssuePlayTypeOf(int32_t lotteryType) { return RowOrDefault(lotteryType).issuePlayType; }

TDrawPage DrawPageOf(int32_t lotteryType) { return RowOrDefault(lotteryType).drawPage; }

// The fallback is static because a reference to it is returned.
const TDigitDrawPanel& DigitDrawPanelOf(int32_t lotteryType) {
  static constexpr TDigitDrawPanel kDefault{};
  const TDigitDrawPanel* panel = RowOrDefault(lotteryType).digitDraw;
  return panel ? *panel : kDefault;
}

// The threshold itself is not big: with 15 for kl123, 15 is small and 16 is big.
int32_t BoardBigAboveOf(int32_t lotteryType) { return RowOrDefault(lotteryType).boardBigAbove; }

TReaderFamily ReaderFamilyOf(int32_t lotteryType) { return RowOrDefault(lotteryType).family; }

TIssueForm IssueFormOf(int32_t lotteryType) { return RowOrDefault(lotteryType).issueForm; }

TPrizeTable PrizeTableOf(int32_t lotteryType) { return RowOrDefault(lotteryType).prizes; }

// The three cases in the table: kLotJqc gives nullptr, kLotJc gives "" and kLotBd gives "bdhemai".
// Test for nullptr before making a string of the result.
const char* SyndicatePageOf(int32_t lotteryType) { return RowOrDefault(lotteryType).syndicatePage; }

const TTypedPool* TypedPoolOf(int32_t lotteryType) { return RowOrDefault(lotteryType).typedPool; }

// kLotP3 gets its own 1000, 320, 160, while kLotP5 has no levels in its row and gets the general
// 980, 320, 160.
const TMultiCalcLevels& MultiCalcLevelsOf(int32_t lotteryType) {
  const TMultiCalcLevels* levels = RowOrDefault(lotteryType).calcLevels;
  return levels ? *levels : kGeneralLevels;
}

// Any kind other than 1 counts as digit-position, which includes pools and odds. A row without
// rules holds kDigit, so kLot20303 becomes kPickNumber when its description says kind 1 and stays
// kDigit otherwise. The comparison rests on the order of TLotRules: a new pick-number class must
// stand no later than kSlt, or IsPickNumberRules must change with it.
TLotRules RulesOf(const TLotInfoSet& info) {
  const bool pickNumber = info.kind == 1;
  const TLotRules own = RowOrDefault(info.id).rules;
  if (IsPickNumberRules(own) == pickNumber) return own;
  return pickNumber ? TLotRules::kPickNumber : TLotRules::kDigit;
}

// Takes no description, so it can differ from RulesOf: kLot20303 gives kDigit here even when its
// description is of kind 1.
TLotRules OwnRulesOf(int32_t lotteryType) { return RowOrDefault(lotteryType).rules; }

TChipPage ChipPageOf(const TLotInfoSet& info) {
  const bool pickNumber = info.kind == 1;
  const TChipPage own = RowOrDefault(info.id).chipPage;
  // kByKind has to be excluded first. IsPickNumberPage is false for it, so for a kind 0 lottery
  // the second test alone would hold and return 255, which is no page, instead of kSzc.
  if (own != TChipPage::kByKind && IsPickNumberPage(own) == pickNumber) return own;
  return pickNumber ? TChipPage::kLtc : TChipPage::kSzc;
}

// Goes by the row's rules and not by a description's kind, so kLotBd and kLotJc are odds lotteries
// whatever the lottery file says.
bool IsOddsLottery(int32_t lotteryType) {
  const TLotRules rules = RowOrDefault(lotteryType).rules;
  return rules == TLotRules::kOdds || rules == TLotRules::kNewDc;
}
