/*
 * Pins down the rules for digit plays in three families: the two five-digit rule sets and the
 * three-digit one. A bet text is an optional play code, a bar and the chosen digits; the counting
 * functions price it by formula, and the splitting functions write it out as single bets. Both
 * sides must agree on what a valid bet is, so a text that counts 0 has to split into no lines. The
 * sum tables link the two, because their entries equal the number of lines that a sum expands to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/DigitRules.h"

namespace {

using Lines = std::vector<std::string>;

struct CountCase {
  std::string text;
  int64_t expected;
};

// Table 1 counts ordered digit triples for a sum, table 2 unordered pairs, table 3 triples with
// exactly one pair, and table 6 triples of distinct digits.
TEST(SumTablesTest, MatchTheirPublishedValues) {
  const std::vector<int64_t> direct = {1,  3,  6,  10, 15, 21, 28, 36, 45, 55, 63, 69, 73, 75,
                                       75, 73, 69, 63, 55, 45, 36, 28, 21, 15, 10, 6,  3,  1};
  const std::vector<int64_t> pairs = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1};
  const std::vector<int64_t> three = {0, 1, 2, 1, 3, 3, 3, 4, 5, 4, 5, 5, 4, 5,
                                      5, 4, 5, 5, 4, 5, 4, 3, 3, 3, 1, 2, 1, 0};
  const std::vector<int64_t> six = {0,  0,  0, 1, 1, 2, 3, 4, 5, 7, 8, 9, 10, 10,
                                    10, 10, 9, 8, 7, 5, 4, 3, 2, 1, 1, 0, 0,  0};
  for (int s = 0; s < 28; ++s) {
    EXPECT_EQ(SumTableValue(1, s), direct[s]) << s;
    EXPECT_EQ(SumTableValue(3, s), three[s]) << s;
    EXPECT_EQ(SumTableValue(6, s), six[s]) << s;
    EXPECT_EQ(SumTableValue(9, s, 33), three[s] + six[s]) << s;
    // Lottery 52 also counts the triple of three equal digits, which exists only when the sum is a
    // multiple of 3. Sum 3 gives one pair group (003), one distinct group (012) and the triple
    // 111, so 3 instead of 2.
    EXPECT_EQ(SumTableValue(9, s, 52), three[s] + six[s] + (s % 3 == 0 ? 1 : 0)) << s;
  }
  for (int s = 0; s < 19; ++s) EXPECT_EQ(SumTableValue(2, s), pairs[s]) << s;
  // A sum outside its table and an unknown table number both give 0, so callers can pass a parsed
  // sum without a range check of their own.
  EXPECT_EQ(SumTableValue(2, 19), 0);
  EXPECT_EQ(SumTableValue(1, 28), 0);
  EXPECT_EQ(SumTableValue(1, -1), 0);
  EXPECT_EQ(SumTableValue(4, 5), 0);
}

// The count is the factorial of the length divided by the factorial of each digit's repetitions:
// "1123" gives 24 / 2 = 12 and "1122" gives 24 / (2 * 2) = 6. Lengths other than 3 and 4 give 0.
TEST(ArrangementCountTest, ByDigitMultiplicity) {
  const CountCase cases[] = {{"111", 1},   {"112", 3},  {"121", 3},  {"123", 6},
                             {"1111", 1},  {"1112", 4}, {"1122", 6}, {"1123", 12},
                             {"1234", 24}, {"12", 0},   {"12345", 0}};
  for (const CountCase& t : cases) EXPECT_EQ(ArrangementCount(t.text), t.expected) << t.text;
}

// D plays multiply the sizes of the played positions, so "--(12)(34)(56)" is 2 * 2 * 2 = 8. F
// plays also multiply by the number of shorter plays they contain: "5F" counts four, with five,
// three, two and one positions, and "2F|---(12)3" is 2 singles times 2 plays. In S2 a sum given
// twice is counted once, and a single unreadable sum voids the whole bet.
TEST(SscCountTest, FiveDigitPlays) {
  const CountCase cases[] = {
      {"DD|12", 1},
      {"DD|1245", 4},
      {"DD|", 0},  // nothing chosen is no bet
      {"DD|124", 0},
      {"DD|39", 0},
      {"F2|1234", 6},
      {"F2|1123", 0},  // a repeated digit is not a group of distinct digits
      {"Z2|12,34", 4},
      {"S2|0,18", 2},
      {"S2|9", 5},
      {"S2|x", 0},
      {"S2|9,9", 5},
      {"3D|--123", 1},
      {"3D|--(12)(34)(56)", 8},
      {"3D|-123-", 1},  // which positions are played is not checked
      {"3D|1-123", 0},
      {"3D|##123", 1},
      {"1D|----5", 1},
      {"5D|12345", 1},
      {"5D|(12)2345", 2},
      {"5F|12345", 4},
      {"3F|--123", 3},
      {"2F|---(12)3", 4},
      {"4D|-1234", 0},
      {"5T|12345", 1},
      {"5T|-2345", 0},
      {"12345", 0},  // without a code it is a one-position bet
      {"----5", 1},
      {"H2|3", 0},
      {"XX|12345", 0},
      // five positions, each unplayed or distinct digits; anything else is no bet
      {"3D|--12", 0},
      {"3D|--1234", 0},
      {"5D|1234", 0},
      {"5T|1,2,3,4,5,6", 0},
      {"3D|--1(22)3", 0},
      {"3D|-,-,1,a,3", 0},
      {"5D|*2345", 0},
      {"Z2|1", 0},
      {"Z2|1,2,3", 0},
  };
  for (const CountCase& t : cases)
    EXPECT_EQ(TSscFunc::CountBets(t.text, false), t.expected) << t.text;
}

// Several codes mean something else here. F2 includes the equal pairs, so four digits give 6 + 4 =
// 10 instead of 6, and F9 adds the pair groups to the distinct ones, 6 + 1 = 7 for three digits.
// H2 counts ordered pairs, so the sum 9 gives 10 where S2 gives 5. The four-position play exists,
// which raises "5F" to five lines, and D plays must have their unplayed positions in front.
TEST(JxSscCountTest, DifferencesFromTheFiveDigitRules) {
  const CountCase cases[] = {
      {"DD|1245", 4},
      {"F2|1234", 10},
      {"F3|123", 6},
      {"F6|1234", 4},
      {"F9|123", 7},
      {"Z3|1,2,34", 2},
      {"S2|0,18", 2},
      {"H2|0,18", 2},
      {"H2|1,1", 2},  // a repeated sum is one sum
      {"H2|9", 10},
      {"H3|1", 1},
      {"H3|2,2", 2},
      {"3D|-,-,1,2,3", 1},
      {"3D|--123", 1},
      {"3D|1,2,3,-,-", 0},
      {"3D|XX123", 1},
      {"3D|-1-23", 0},
      {"4D|-1234", 1},
      {"5F|12345", 5},
      {"3F|--123", 3},
      {"R2|-,1,-,2,-", 1},
      {"R2|1,-,-,2,-", 1},
      {"R2|-,1,2,3,-", 0},
      {"R3|-,12,-,3,4", 2},
      {"Q9|12345", 0},
      // an empty position is an incomplete selection, not a bet
      {"5D|1,#,3,4,5", 0},
      {"3D|-,-,#,2,3", 0},
      {"R2|-,1,-,#,-", 0},
      {"3D|-,-,1,2", 0},
      {"3D|-,-,1,2,3,4", 0},
      {"3D|-,-,1,22,3", 0},
      {"Z2|1,2,3", 0},
      {"Z3|1,2", 0},
  };
  for (const CountCase& t : cases)
    EXPECT_EQ(TJxSscFunc::CountBets(t.text, false), t.expected) << t.text;
}

// The lottery is part of each case because the same text can be priced differently: "S9|0" is 0
// for 33 and 1 for 52, where the triple 000 counts as a group.
struct P3Case {
  std::string text;
  int32_t lottery;
  int64_t expected;
};

TEST(ThreeDigitCountTest, FamilyPlays) {
  const P3Case cases[] = {
      {"F1|123", 33, 27},
      {"F3|123", 33, 6},
      {"F6|1234", 33, 4},
      {"F6|1123", 33, 0},
      {"F9|123", 33, 0},
      {"H|1,2,3", 33, 3},
      {"H|", 33, 0},
      {"HS|1,1,2", 52, 2},
      {"HS|1,a", 33, 0},
      {"S|0,27", 33, 2},
      {"S|13", 33, 75},
      {"S1|13", 10202, 75},
      {"S3|1", 33, 1},
      {"S6|6", 33, 3},
      {"S9|0", 33, 0},
      {"S9|0", 52, 1},
      {"S9|3", 52, 3},
      {"S4|3", 33, 0},
      {"S|x", 33, 0},
      {"S|13,13", 33, 75},
      {"S3|1,1,2", 52, 3},
      {"1D|1XX", 33, 1},
      {"1D|1--", 33, 1},
      {"A|(12)--", 10052, 2},
      {"1D|12X", 33, 0},
      {"2D|12X", 33, 1},
      {"B|1--", 33, 0},
      {"1|123", 33, 1},
      {"123", 33, 1},
      {"(12)(34)5", 10202, 4},
      {"6|123", 52, 1},
      {"1|1#3", 33, 0},
      // three positions of distinct digits (or unplayed in 1D and 2D)
      {"1|12", 33, 0},
      {"1|1234", 33, 0},
      {"2D|1-", 33, 0},
      {"1|1,22,3", 52, 0},
      {"1D|1,-,-,-", 10202, 0},
      {"TX|1X3", 33, 0},
  };
  for (const P3Case& t : cases) {
    EXPECT_EQ(TP3LotFunc::CountBets(t.text, t.lottery), t.expected) << t.text << " " << t.lottery;
  }
}

// Codes are the items the player marked, not the bets they make. For sums each comma-separated
// value is one code, so "1,5,27" is 3, while for positions every digit is one, so "1,23,456" is 6.
TEST(ThreeDigitCountTest, CodeCount) {
  EXPECT_EQ(TP3LotFunc::CountCodes("S|1,5,27"), 3);
  EXPECT_EQ(TP3LotFunc::CountCodes("H2|"), 0);
  EXPECT_EQ(TP3LotFunc::CountCodes("3D|--(12)3"), 3);
  EXPECT_EQ(TP3LotFunc::CountCodes("1,23,456"), 6);
}

struct SplitCase {
  std::string text;
  bool commaForm;
  Lines expected;
};

// An F play is written as its longest play first, then the shorter ones with the front positions
// replaced by dashes. Each line carries the code of the play it belongs to, so it can be counted
// again on its own.
TEST(SscSplitTest, SinglesCarryTheirPlayCode) {
  const SplitCase cases[] = {
      {"5F|12345", false, {"5D|12345", "3D|--345", "2D|---45", "1D|----5"}},
      {"3F|--123", false, {"3D|--123", "2D|---23", "1D|----3"}},
      {"3D|--1(23)4", false, {"3D|--124", "3D|--134"}},
      {"3D|--1(23)4", true, {"3D|-,-,1,2,4", "3D|-,-,1,3,4"}},
      {"DD|1245", false, {"DD|1245"}},
      {"S2|1,17", false, {"S2|1", "S2|17"}},
      {"4D|-1234", false, {}},
      {"XX|1", false, {}},
      {"3D|--12", false, {}},  // four positions are no bet, so no lines
  };
  for (const SplitCase& t : cases) {
    Lines lines;
    // The result is true even for texts that are no bet. An invalid text shows as an empty list,
    // and false is kept for an expansion that passes the limit.
    EXPECT_TRUE(TSscFunc::SplitToSingles(t.text, lines, t.commaForm)) << t.text;
    EXPECT_EQ(lines, t.expected) << t.text;
  }
}

// The 3-digit split writes the lines of a bet of the lottery and nothing for
// a text the lottery counts 0.
TEST(ThreeDigitSplitTest, TextsThatCountZeroGiveNoLines) {
  struct Case {
    std::string text;
    int32_t lottery;
    Lines expected;
  };
  // Even with the comma form requested, play "1" of lottery 33 is written as bare digits without
  // its code, while the 2D lines of 10052 keep both code and commas.
  const Case cases[] = {
      {"1|1(23)4", 33, {"124", "134"}},
      {"2D|-(12)3", 10052, {"2D|-,1,3", "2D|-,2,3"}},
      {"1|12", 33, {}},
      {"1|1234", 33, {}},
      {"1|1,22,3", 52, {}},
      {"1D|1,-,-,-", 10202, {}},
      {"1|1#3", 33, {}},
      {"S9|0", 33, {}},
      {"TX|1X3", 33, {}},
  };
  for (const Case& t : cases) {
    Lines lines;
    EXPECT_TRUE(TP3LotFunc::SplitToSingles(t.text, t.lottery, lines, true)) << t.text;
    EXPECT_EQ(lines, t.expected) << t.lottery << " " << t.text;
  }
}

TEST(JxSscSplitTest, MultiStarSinglesIncludeTheFourStarLine) {
  Lines lines;
  EXPECT_TRUE(TJxSscFunc::SplitToSingles("5F|12345", lines, false));
  EXPECT_EQ(lines, (Lines{"5D|12345", "4D|-2345", "3D|--345", "2D|---45", "1D|----5"}));
  lines.clear();
  EXPECT_TRUE(TJxSscFunc::SplitToSingles("4D|-1(23)45", lines, false));
  EXPECT_EQ(lines, (Lines{"4D|-1245", "4D|-1345"}));
  lines.clear();
  EXPECT_TRUE(TJxSscFunc::SplitToSingles("5F|1,#,3,4,5", lines, false));
  EXPECT_TRUE(lines.empty());  // an incomplete selection yields nothing
}

TEST(SscSplitTest, MultiStarLimitCountsEveryFannedLine) {
  Lines lines;
  std::string error;
  // 2 singles of 4 lines each: 8 lines do not fit in 7
  EXPECT_FALSE(TSscFunc::SplitToSingles("5F|(12)2345", lines, false, 7, &error));
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(TSscFunc::SplitToSingles("5F|(12)2345", lines, false, 8, &error));
  EXPECT_EQ(lines.size(), 8u);
}

TEST(GroupExpansionTest, GroupSinglesKeepsOneSinglePerGroup) {
  Lines lines;
  // Of the eight products, 111 is dropped, and 211 and 213 repeat the digits of 121 and 123. The
  // first spelling met is the one that stays, which is why 1,2,1 appears and not 1,1,2.
  EXPECT_TRUE(TP3LotFunc::GroupSingles("(12)(12)(13)", 0, "6|", lines));
  // 111 is a triple, 121 repeats 112, 211 too; 113 ... kept once each
  EXPECT_EQ(lines, (Lines{"6|1,1,3", "6|1,2,1", "6|1,2,3", "6|2,2,1", "6|2,2,3"}));
  lines.clear();
  // The type filters the same groups: 6 keeps distinct digits and 3 keeps those with a pair, so
  // the two lists together make up the five lines of type 0.
  EXPECT_TRUE(TP3LotFunc::GroupSingles("(12)(12)(13)", 6, "6|", lines));
  EXPECT_EQ(lines, (Lines{"6|1,2,3"}));
  lines.clear();
  EXPECT_TRUE(TP3LotFunc::GroupSingles("(12)(12)(13)", 3, "6|", lines));
  EXPECT_EQ(lines, (Lines{"6|1,1,3", "6|1,2,1", "6|2,2,1", "6|2,2,3"}));
}

// The last argument selects the lines: 3 for pair groups, 6 for distinct groups, -1 for every
// ordered triple, and 9 for both kinds of group. With 9 the triples 000 and 111 join in for
// lottery 52 only, while 0 leaves them out even there.
TEST(GroupExpansionTest, SumSinglesByGroupType) {
  EXPECT_EQ(TP3LotFunc::SumSingles(33, "1", "", 3), (Lines{"001"}));
  EXPECT_EQ(TP3LotFunc::SumSingles(33, "1", "", 6), Lines{});
  EXPECT_EQ(TP3LotFunc::SumSingles(33, "1", "1|", -1), (Lines{"1|001", "1|010", "1|100"}));
  EXPECT_EQ(TP3LotFunc::SumSingles(33, "0,3", "", 9), (Lines{"003", "012"}));
  EXPECT_EQ(TP3LotFunc::SumSingles(52, "0,3", "", 9), (Lines{"000", "003", "012", "111"}));
  EXPECT_EQ(TP3LotFunc::SumSingles(52, "0,3", "", 0), (Lines{"003", "012"}));
  // One unreadable sum empties the whole result; the valid 1 beside it is not expanded alone.
  EXPECT_EQ(TP3LotFunc::SumSingles(33, "1,a", "", -1), Lines{});
  // the lines agree with the sum tables that price them
  for (int s = 0; s <= 27; ++s) {
    std::string sum = std::to_string(s);
    EXPECT_EQ(static_cast<int64_t>(TP3LotFunc::SumSingles(33, sum, "", -1).size()),
              SumTableValue(1, s));
    EXPECT_EQ(static_cast<int64_t>(TP3LotFunc::SumSingles(33, sum, "", 3).size()),
              SumTableValue(3, s));
    EXPECT_EQ(static_cast<int64_t>(TP3LotFunc::SumSingles(33, sum, "", 6).size()),
              SumTableValue(6, s));
    EXPECT_EQ(static_cast<int64_t>(TP3LotFunc::SumSingles(52, sum, "", 9).size()),
              SumTableValue(9, s, 52));
  }
}

TEST(GroupExpansionTest, DirectSumsAndGroupPairs) {
  EXPECT_EQ(TP3LotFunc::DirectSumSingles("1", 2), (Lines{"01", "10"}));
  EXPECT_EQ(TP3LotFunc::DirectSumSingles("1", 3), (Lines{"001", "010", "100"}));
  // Only two and three digits are supported, and any other width gives no lines.
  EXPECT_EQ(TP3LotFunc::DirectSumSingles("1", 4), Lines{});
  EXPECT_EQ(TP3LotFunc::GroupSumPairs("2"), (Lines{"02", "11"}));
  EXPECT_EQ(TP3LotFunc::GroupSumPairs("0,18"), (Lines{"00", "99"}));
  EXPECT_EQ(TP3LotFunc::GroupSumPairs("x"), Lines{});
  // the 13001 H2 count is the line count of the direct two-digit sums
  for (const std::string sums : {"0", "9", "3,17", "18,1,1"}) {
    EXPECT_EQ(TJxSscFunc::CountBets("H2|" + sums, false),
              static_cast<int64_t>(TP3LotFunc::DirectSumSingles(sums, 2).size()))
        << sums;
  }
}

}  // namespace
