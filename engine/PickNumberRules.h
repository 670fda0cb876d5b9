// Counting rules of the pick-number lotteries (kind 1): one class per lottery
// with its own plays, on top of the zone grammar of TLtcLotFunc.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/TLotFuncBase.h"

// 11-of-5 (23009): R1-R8 任选, Z2/Z3 组选, Q1-Q3 直选 by position.
class TDlcFunc : public TLtcLotFunc {
 public:
  static int64_t CountBets(std::string_view betText);
  static int64_t NumberCount(std::string_view betText);  // after "|"
};

// 21406: as 23009, but a single 前二/前三 bet must be written with commas.
class TElevenFunc : public TLtcLotFunc {
 public:
  static int64_t CountBets(std::string_view betText);
  static int64_t NumberCount(std::string_view betText);
};

// 21407, 01-23: Q1-Q3 顺, R1-R9 and RA 任, W1-W4 围.
class THeroFunc : public TLtcLotFunc {
 public:
  static int64_t CountBets(std::string_view betText);
  static int64_t NumberCount(std::string_view betText);
};

// 20406, 01-30: R1-R9 and RA.
class TKl123Func : public TLtcLotFunc {
 public:
  static int64_t CountBets(std::string_view betText);
  static int64_t NumberCount(std::string_view betText);
};

// 23105, 01-22: as 20406.
class TJlcFunc : public TLtcLotFunc {
 public:
  static int64_t CountBets(std::string_view betText);
  static int64_t NumberCount(std::string_view betText);
};

// 20810, 01-21: XT 好运特, X1-X5 直选, Y3-Y5 通选; without a code 10 numbers.
class TKlsfFunc : public TLtcLotFunc {
 public:
  static int64_t CountBets(std::string_view betText);
  static int64_t NumberCount(std::string_view betText);
};

// 20210 Keno, 01-80: X1-X10 选 k 型; without a code 10 numbers.
class TKenoFunc : public TLtcLotFunc {
 public:
  static int64_t CountBets(std::string_view betText);
  static int64_t NumberCount(std::string_view betText);
};

// 22402, 00-20: one bet per number.
class TK2Func : public TLtcLotFunc {
 public:
  static int64_t CountBets(std::string_view betText);
  static int64_t NumberCount(std::string_view betText);
};

// 20703, 36-number lottery: 7 of 01-36 with optional bankers, and the 好彩 plays.
class TNyfc36Func : public TLtcLotFunc {
 public:
  static int64_t CountBets(std::string_view betText);
  static int64_t NumberCount(std::string_view betText);
  // Derived attributes of a number and their names (index 0 = none).
  static int ZodiacIndex(int number);     // 1 ... 12
  static int SeasonIndex(int number);     // 1 ... 4, 0 outside 1-36
  static int DirectionIndex(int number);  // 1 ... 4, 0 outside 1-36
  static std::string ZodiacName(int number);
  static std::string SeasonName(int number);
  static std::string DirectionName(int number);
};

// 23529: 5 of 01-35 + 2 of 01-12 with bankers, and the 12-number 生肖乐 play.
class TSltFunc : public TLtcLotFunc {
 public:
  static int64_t CountBets(std::string_view betText);
};

// Pairs a < b whose sum is among the comma-separated sums, from 01-30 (01-22
// when lotteryText is "23105"), "%02d %02d" per line; empty for a bad sum.
std::vector<std::string> PairSumSingles(std::string_view sums, std::string_view lotteryText);

// How the single bets of one BetText of a pick-number lottery are written:
// positional plays (Q1-Q5 of 23009, 21406, 21407) one tuple of distinct
// numbers per line; any-k plays (R, Z, W, X, Y... codes) every picks-subset of
// their zone; other texts every subset of the lottery's picks.
struct TPickSplit {
  bool positional = false;
  int picks = 0;
};
TPickSplit PickSplitOf(std::string_view betText, int32_t lotteryType, int lotteryPicks);

// The single bets of a positional text of 23009, 21406 or 21407, one line
// "code|a,b,..." per tuple of distinct numbers; returns how many it wrote, 0
// for a text that is no such bet, -1 (nothing written, error set) when more
// than limit lines would be written.
int64_t PositionalSingles(std::string_view betText, int32_t lotteryType,
                          std::vector<std::string>& lines, int64_t limit = kDefaultSplitLimit,
                          std::string* error = nullptr);
