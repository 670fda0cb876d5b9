// Counting and splitting rules of the digit-position lotteries: the 3-digit
// family (33, 52, 10052, 10202), the 5-digit lotteries 10401 and 13001, and
// the sum and group expansions the digit entry frames use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/TLotFuncBase.h"

// Sum-value tables: how many numbers of a kind have digit sum s. table is 1
// (3-digit direct), 2 (2-digit group pairs), 3 (group three), 6 (group six) or
// 9 (group: 3 + 6, plus the triple for lottery 52). A sum outside the table's
// range, or an unknown table, gives 0.
int64_t SumTableValue(int table, int64_t sum, int32_t lotteryType = 0);

// Distinct arrangements of a 3- or 4-digit string (1, 3, 6 / 1, 4, 6, 12, 24);
// 0 for any other length.
int ArrangementCount(std::string_view digits);

// 3-digit lotteries, counted with their LotteryType (the group table of 52
// includes the triples).
class TP3LotFunc : public TSzcLotFunc {
 public:
  static int64_t CountBets(std::string_view betText, int32_t lotteryType);
  // Code count of the whole digit family: values of "H"/"S" plays, else digits.
  static int64_t CountCodes(std::string_view betText);
  // The digit split of a BetText of the lottery; no lines for a text the
  // lottery counts 0.
  using TSzcLotFunc::SplitToSingles;
  static bool SplitToSingles(std::string_view betText, int32_t lotteryType,
                             std::vector<std::string>& lines, bool commaForm,
                             TSplitLimit limit = {}, std::string* error = nullptr);

  // Single numbers of a BetText (comma form) with prefix in front; a single is
  // dropped when it repeats the digits of one kept, when all its digits are
  // equal, or when groupType is not 0 and its arrangement count differs.
  // Refuses (false) beyond limit.
  static bool GroupSingles(std::string_view betText, int groupType, std::string_view prefix,
                           std::vector<std::string>& lines, TSplitLimit limit = {},
                           std::string* error = nullptr);
  // Numbers 000-999 whose digit sum is among the comma-separated sums: direct
  // (groupType < 0) or one per group (0, 3, 6, 9). Empty when a sum is not a
  // number.
  static std::vector<std::string> SumSingles(int32_t lotteryType, std::string_view sums,
                                             std::string_view prefix, int groupType);
  // Numbers 0-99 (digits 2) or 0-999 (digits 3), zero-padded, whose digit sum
  // is among the sums; empty for any other digit count or a bad sum.
  static std::vector<std::string> DirectSumSingles(std::string_view sums, int digits);
  // Pairs "ab", a <= b, whose sum is among the sums.
  static std::vector<std::string> GroupSumPairs(std::string_view sums);
};

// 10202: counted by the 3-digit family.
class TSslFunc : public TP3LotFunc {};

// 10401, five positions.
class TSscFunc : public TP3LotFunc {
 public:
  static int64_t CountBets(std::string_view betText, bool allowEmpty);
  // Single bets with their play codes; 复选 nF singles fan out into the nD ...
  // 1D lines (without the 4D line). Refuses (false) beyond limit.
  static bool SplitToSingles(std::string_view betText, std::vector<std::string>& lines,
                             bool commaForm, TSplitLimit limit = {}, std::string* error = nullptr);
};

// 13001, five positions; the played positions of nD are the last n.
class TJxSscFunc : public TP3LotFunc {
 public:
  static int64_t CountBets(std::string_view betText, bool allowEmpty);
  // As 10401, but nF singles give every line from nD down to 1D.
  static bool SplitToSingles(std::string_view betText, std::vector<std::string>& lines,
                             bool commaForm, TSplitLimit limit = {}, std::string* error = nullptr);
};
