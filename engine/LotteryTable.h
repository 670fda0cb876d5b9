// Every per-lottery fact of the client in one table: one row per LotteryType
// with the service numbers, the draw page, the answer forms, the bet-file
// reader family, the play types sent, the syndicate page, the rules class and,
// for the quick lotteries, the built-in description. Every other layer asks
// this table instead of comparing lottery numbers.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/TLotInfoSet.h"

// ---------------------------------------------------------------- LotteryTypes
// Quick lotteries are named after their LotteryCode, the others after the
// name the lottery files give them; numbers known only from the service's
// records keep their number.
constexpr int32_t kLotSfc = 11;       // 胜负彩: 14-match win/draw/loss pool
constexpr int32_t kLotJqc = 12;       // 进球彩: 4-match goals pool without a service number
constexpr int32_t kLotBqc = 16;       // 6场半全场: 6-match half-time/full-time pool
constexpr int32_t kLotJq4 = 18;       // 4场进球彩: 4-match goals pool
constexpr int32_t kLotR9 = 19;        // 任选九场: pick 9 of the 14 matches, with bankers
constexpr int32_t kLotP3 = 33;        // 排列三: first three digits of the draw it shares with 35
constexpr int32_t kLotP5 = 35;        // 排列五
constexpr int32_t kLotBd = 41;        // 北京单场: single-match odds betting
constexpr int32_t kLotJc = 42;        // 竞彩足球: match odds betting
constexpr int32_t kLotSsq = 51;       // 双色球
constexpr int32_t kLot3D = 52;        // 福彩3D
constexpr int32_t kLotQxc = 10022;    // 七星彩
constexpr int32_t kLotTtcx3 = 10052;  // 天天彩选3
constexpr int32_t kLotSsl = 10202;    // "ssl" 时时乐
constexpr int32_t kLotSsc = 10401;    // "ssc" 重庆时时彩
constexpr int32_t kLotJxSsc = 13001;  // "jxssc" 江西时时彩
constexpr int32_t kLotKl8 = 20108;    // "kl8"
constexpr int32_t kLotKeno = 20210;   // "keno" 上海基诺彩
constexpr int32_t kLot20303 = 20303;  // service number 13
constexpr int32_t kLotKl123 = 20406;  // "kl123" 快乐123
constexpr int32_t kLotNyfc36 = 20703;  // 南粤风采36选7
constexpr int32_t kLotKlsf = 20810;    // "klsf" 广西快乐十分
constexpr int32_t kLot21304 = 21304;   // service number 14
constexpr int32_t kLotSw = 21406;      // "sw" 十一运夺金
constexpr int32_t kLotHero = 21407;    // "hero" 群英会
constexpr int32_t kLotK2 = 22402;      // "k2" 海南快2
constexpr int32_t kLotKlc = 23008;     // "klc"
constexpr int32_t kLotDlc = 23009;     // "dlc" 11选5
constexpr int32_t kLotJlc = 23105;     // "jlc" 即乐彩
constexpr int32_t kLot23502 = 23502;   // service number 19
constexpr int32_t kLot23525 = 23525;   // service number 7
constexpr int32_t kLot23526 = 23526;   // service number 18
constexpr int32_t kLot23528 = 23528;   // service number 8
constexpr int32_t kLotSlt = 23529;     // 35 front and 12 back numbers, with "生肖乐"

// ---------------------------------------------------------------- columns

// The rules class that counts and splits a lottery's bets. The first group
// serves pick-number lotteries (kind 1), the second digit-position ones.
enum class TLotRules : uint8_t {
  kPickNumber,  // zones of `picks` and `picks2` numbers (any other kind-1 lottery)
  kKeno,
  kKl123,
  kNyfc36,
  kKlsf,
  kEleven,
  kHero,
  kK2,
  kDlc,
  kJlc,
  kSlt,
  kDigit,           // positions of digits (any other kind-0 lottery)
  kNineOfFourteen,  // 9 of 14 matches, bankers before "$"
  kThreeDigit,      // the 3-digit family, called with the LotteryType
  kSsc,
  kJxSsc,
  kPool,   // football pools: positions of results, `poolPositions` when the file gives none
  kOdds,   // single-match odds betting
  kNewDc,  // match odds betting
};
constexpr bool IsPickNumberRules(TLotRules rules) { return rules <= TLotRules::kSlt; }

// The draw panel page of the main window.
enum class TDrawPage : uint8_t {
  kDigitDraw = 0,  // tabKjSsc: the quick lotteries' draw
  kOddsDraw = 1,   // tabKjOddZc
  kSlowDraw = 2,   // tabKjSlow: draw with sales, pool and prizes
};

// The page of the bet-entry window that shows a lottery's entry frame, in the
// window's page order. A page holds either pick-number frames (kind 1) or
// digit-position and football frames (kind 0); IsPickNumberPage tells which.
enum class TChipPage : uint8_t {
  kLtc = 0,  // generic pick-number frame(s): one zone, or the front/back pair
  kSzc = 1,  // generic digit-position frame
  kZc = 2,   // football pools
  kP3D = 3,  // the 3-digit lotteries
  kHero = 4,
  kOddZc = 5,  // single-match odds betting
  kSsl = 6,
  kSsc = 7,
  kDlc = 8,
  kSlt = 9,
  kKl123 = 10,
  kNewDc = 11,  // match odds betting
  kNyfc36 = 12,
  kJlc = 13,
  kJxSsc = 14,
  kByKind = 255,  // no frame of its own: the generic frame of its kind
};
inline constexpr int kChipPageCount = 15;
// True for the pages whose frames pick numbers (kind 1).
constexpr bool IsPickNumberPage(TChipPage page) {
  switch (page) {
    case TChipPage::kLtc:
    case TChipPage::kHero:
    case TChipPage::kDlc:
    case TChipPage::kSlt:
    case TChipPage::kKl123:
    case TChipPage::kNyfc36:
    case TChipPage::kJlc:
      return true;
    default:
      return false;
  }
}

// Which filter list the bet-file dialog offers and which readers it selects.
enum class TReaderFamily : uint8_t {
  kByKind,   // digit or pick-number readers by the lottery's kind
  kPools14,  // 14-match pools
  kGoals,    // goals pools
  kOdds,     // odds betting
};

// How an issue number is shown (IssueDisplayText).
enum class TIssueForm : uint8_t {
  kDecimal,
  kSixDigits,    // "%0.6d"
  kMatchWeek,    // "周" + weekday of the yyyymmdd issue + " %0.2d"
  kDayAndDraw,   // issue / 100, then issue % 100 in two digits
  kSscForm,      // ten digits: day and draw; otherwise the long form; first two dropped
  kLongForm,     // "20" + issue / 1000 in six digits + issue % 1000 in three, first two dropped
  kEightDigits,  // "%0.8d"
  kDayOrEight,   // above 2009090900 day and draw, otherwise "%0.8d"
  kHeroForm,     // characters 3 to 8 of issue / 100, "K0", the draw in two digits
  kDayDashDraw,  // issue / 1000 in six digits, "-", issue % 1000 in three
};

// The fixed prizes of one single bet by play (MaxPrizeOfBets).
enum class TPrizeTable : uint8_t {
  kNone,        // no fixed prize known: the ceiling is 5000000
  kThreeDigit,  // 3-digit lotteries; prizes 1..3 from the options file
  kSsc,         // 5-digit quick lottery; prizes 1..4 from the options file
  kJxSsc,       // 5-digit quick lottery; prizes 1..5 from the options file
  kKl123,
  kEleven,  // the 11-of-5 lotteries
  kHero,
  kJlc,
  kK2,         // 12 for the single "00" bet, else 30
  kP5,         // 100000
  kSsq,        // 200
  kFlat20000,  // 20000
};

// Yes/no facts, one bit each.
enum TLotFlag : uint32_t {
  kLotQuick = 1u << 0,           // high-frequency lottery (IsQuickLottery)
  kLotRowForm = 1u << 1,         // plans answered as plain rows; draws listed by 8231
  kLotSharedDraw = 1u << 2,      // one draw of its service number serves two lotteries
  kLotMatchIssues = 1u << 3,     // issues, plans and draw ranges in the single-match form
  kLotAppend = 1u << 4,          // "追加投注" (3 yuan a bet)
  kLotRandomDrawTick = 1u << 5,  // draw refreshed at a random countdown tick and on selection
  kLotCommaDigits = 1u << 6,     // bet files: blanks between digits separate positions
  kLotHashIsBlank = 1u << 7,     // bet files: "#" stands for a blank
  kLotBallCodeFirst = 1u << 8,   // draw code read from "ballcode" before "code"
  kLotSlashOptions = 1u << 9,    // score and half/full pools: "/" separates a match's options
  kLotImportAtOnce = 1u << 10,   // a bet file named on the command line is read without a question
  // No chase (追号) is sold: the main window offers the syndicate web button
  // instead of the chase button (the football pools and odds betting).
  kLotNoChase = 1u << 11,
  kLotChaseToYearEnd = 1u << 12,  // chase issues: the one on sale up to the year's last (8231)
  kLotDrawCode2 = 1u << 13,       // the entry frame's draw history takes the second code text
};

// The built-in description of a quick lottery; the file is not read for it.
struct TQuickBuiltIn {
  const char* name;
  int32_t kind, picks;
  int32_t picks2;               // -1: left as it was
  int32_t firstCode, lastCode;  // two-digit codes first..last; firstCode -1: none
  int32_t topPrize;             // yuan, one 2-yuan bet
};

// The results a customer may type for a football pool (the input dialog's
// check): how many comma-separated items, and the characters of an item.
struct TTypedPool {
  int32_t items;
  const char* chars;
};

// The three prize levels of the multiple calculator: captions and the prize
// of one bet at multiple 1 (yuan) put in when none is given.
struct TMultiCalcLevels {
  const char* captions[3];
  int32_t prizes[3];
};

// What the quick draw panel shows of a lottery's draw: its caption, how long it
// waits after the close of an issue before the balls start rolling, how many
// balls it lights, and whether the draw is read as two-digit numbers (the ball
// range then comes from the built-in description's codes).
struct TDigitDrawPanel {
  const char* caption = "重庆福彩 时时彩 开奖";
  int32_t waitMs = 10000;
  int32_t balls = 3;         // 5, or 3 (the middle ones: balls 2 to 4)
  bool numbers = false;      // two-digit numbers at every third character
  bool paddedThree = false;  // a three-number draw arrives without balls 1 and 5
};

// Members not given in a row keep these defaults, which are also the facts of
// a LotteryType the table has no row for.
struct TLotteryRow {
  int32_t id = 0;                     // LotteryType
  const char* code = nullptr;         // LotteryCode; nullptr: the decimal id
  int32_t sentNo = 0;                 // ServiceLotteryNo: the service number sent; 0: none
  int32_t recordNo = 0;               // the service number the service's records carry
  int32_t recordPlays[3] = {};        // plays of recordNo meaning this lottery; none: any other
  const char* defaultPlayType = "1";  // DefaultPlayType
  int32_t issuePlayType = 3;          // playtype of the main window's 8201 issue list
  TDrawPage drawPage = TDrawPage::kSlowDraw;
  TReaderFamily family = TReaderFamily::kByKind;
  TLotRules rules = TLotRules::kDigit;  // kPickNumber/kDigit: by the kind of the description
  int32_t poolPositions = 0;            // kPool: matches of a bet when the file gives none
  // Key of the syndicate-launch page; "": the button refuses; nullptr: no button.
  const char* syndicatePage = nullptr;
  TIssueForm issueForm = TIssueForm::kDecimal;
  TChipPage chipPage = TChipPage::kByKind;  // the bet-entry window's page
  TPrizeTable prizes = TPrizeTable::kNone;
  uint32_t flags = 0;                            // TLotFlag bits
  const TQuickBuiltIn* builtIn = nullptr;        // quick lotteries with a built-in description
  const TTypedPool* typedPool = nullptr;         // pools whose results are typed and checked
  const TMultiCalcLevels* calcLevels = nullptr;  // nullptr: the general levels
  const TDigitDrawPanel* digitDraw = nullptr;    // nullptr: the panel's defaults
  // The draw notice board's statistics: a drawn number is big when it exceeds
  // this (digits 5 to 9 are big by the default).
  int32_t boardBigAbove = 4;
};

// ---------------------------------------------------------------- lookups

std::span<const TLotteryRow> LotteryRows();
// The row of a LotteryType; nullptr for a lottery the client has no facts of.
const TLotteryRow* LotteryRow(int32_t lotteryType);
bool HasLotFlag(int32_t lotteryType, uint32_t flag);

// The service number sent for a LotteryType; 0 when there is none.
int32_t ServiceNoOf(int32_t lotteryType);
// Service number and play number of a record back to a LotteryType; 0 when
// unknown. Not the inverse of ServiceNoOf: both directions are the service's.
int32_t LotteryOfRecord(int32_t serviceNo, int32_t playNo);
// Whether a lottery sent under this service number has the flag (the answers
// of the service name the lottery by that number only).
bool ServiceNoHasFlag(int32_t serviceNo, uint32_t flag);

// Play types sent: the default one, and the one of the 8201 issue list.
std::string DefaultPlayTypeOf(int32_t lotteryType);
int32_t IssuePlayTypeOf(int32_t lotteryType);

TDrawPage DrawPageOf(int32_t lotteryType);
// The quick draw panel's facts of a lottery (the defaults when it has none).
const TDigitDrawPanel& DigitDrawPanelOf(int32_t lotteryType);
// The notice board's big threshold: a drawn number above it counts as big.
int32_t BoardBigAboveOf(int32_t lotteryType);
TReaderFamily ReaderFamilyOf(int32_t lotteryType);
TIssueForm IssueFormOf(int32_t lotteryType);
TPrizeTable PrizeTableOf(int32_t lotteryType);
// The typed-results check of a pool; nullptr when the lottery has none.
const TTypedPool* TypedPoolOf(int32_t lotteryType);
// The multiple calculator's levels of a lottery (the general ones when it has none).
const TMultiCalcLevels& MultiCalcLevelsOf(int32_t lotteryType);
// Key of the syndicate-launch page; nullptr when the main window offers none,
// empty when it offers the button but the site has no page.
const char* SyndicatePageOf(int32_t lotteryType);

// The rules that count a lottery: its own class when the description's kind
// agrees with it, otherwise the general rules of the kind.
TLotRules RulesOf(const TLotInfoSet& info);
// The lottery's own rules class whatever the kind (kDigit without a row).
TLotRules OwnRulesOf(int32_t lotteryType);
// The bet-entry page of a lottery: its own page when the description's kind
// agrees with it, otherwise the generic page of the kind.
TChipPage ChipPageOf(const TLotInfoSet& info);
// Football odds betting (its bets carry three "|" fields).
bool IsOddsLottery(int32_t lotteryType);
