/*
 * Runs bet texts of the form code|numbers through the count function of each lottery family and
 * compares the results with hand-worked counts. ExpectCounts does the looping for the count
 * tables, so a test there supplies just a family label, a function and its rows; text that is no
 * bet is expected to count 0 rather than raise an error. The remaining tests cover positional
 * splitting, number attributes and pairs found by their sum. Nothing is shared between tests, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/PickNumberRules.h"

namespace {

struct CountCase {
  std::string text;
  int64_t expected;
};

// Uses EXPECT so that one wrong row does not hide the rows after it. The label and text appear
// only when a row fails.
void ExpectCounts(const char* family, const std::function<int64_t(std::string_view)>& count,
                  const std::vector<CountCase>& cases) {
  for (const CountCase& t : cases) EXPECT_EQ(count(t.text), t.expected) << family << " " << t.text;
}

// R and Z rows are combinations: R5 over six numbers is C(6,5) = 6. Q rows with commas multiply
// the positions and leave out tuples that repeat a number: "01 02 03,03 04" is 3 * 2 less the pair
// 03,03, so 5, and two positions of all eleven numbers give 121 - 11 = 110. An empty position, or
// more or fewer positions than the code asks for, gives 0.
TEST(ElevenOfFiveCountTest, Lottery23009) {
  ExpectCounts("23009", TDlcFunc::CountBets,
               {
                   {"R5|01 02 03 04 05 06", 6},
                   {"R8|01 02 03 04 05 06 07 08 09", 9},
                   {"r5|01 02 03 04 05", 1},
                   {"Z3|01 02 03 04", 4},
                   {"Z2|01 02 03", 3},
                   {"Q2|01 02", 1},
                   {"Q3|01 02 03", 1},
                   {"Q2|01 02,03 04", 4},
                   // A draw never repeats a number: 01,01 and 02,02 are no bets.
                   {"Q2|01 02,01 02", 2},
                   {"Q2|01,01", 0},
                   {"Q2|01 02 03,03 04", 5},
                   {"Q3|01 02 03,01 02 03,01 02 03", 6},
                   {"Q3|01 02,01 02,01 02", 0},
                   {"Q3|01 02,02 03,01 03", 2},
                   {"Q4|01 02,01 02,03 04,03 04", 4},
                   {"Q5|01 02 03 04 05,01 02 03 04 05,01 02 03 04 05,01 02 03 04 05,"
                    "01 02 03 04 05",
                    120},
                   {"Q2|01 02 03 04 05 06 07 08 09 10 11,01 02 03 04 05 06 07 08 09 10 11", 110},
                   {"Q2|01 02,03 04,05", 0},
                   {"Q2|,01", 0},
                   {"Q2|01,", 0},
                   {"Q3|01,02,03", 1},
                   {"Q1|01 02 03", 3},
                   {"R|01", 0},               // code not two characters
                   {"01 02 03 04 05", 0},     // no code
                   {"R5|01 02 03 04 12", 0},  // 12 is not in the pool
                   {"R5|01 02 03 04 04", 0},
                   {"R0|01", 0},
                   {"R9|01 02 03 04 05 06 07 08 09", 0},
                   {"Z4|01 02 03 04", 0},
                   {"X5|01 02 03 04 05", 0},
                   {"Q2|01 12", 0},
               });
  // Counts the numbers behind the code even when they are too few for a bet: R5 needs five, yet
  // three are reported.
  EXPECT_EQ(TDlcFunc::NumberCount("R5|01 02 03"), 3);
  EXPECT_EQ(TDlcFunc::NumberCount("01 02"), 2);
}

// The same text "Q2|01 02" counts 1 for 23009, so the two families must not share this rule.
TEST(ElevenOfFiveCountTest, Lottery21406NeedsCommasForFrontBets) {
  ExpectCounts("21406", TElevenFunc::CountBets,
               {{"Q2|01 02", 0}, {"Q2|01,02", 1}, {"Q3|01 02 03", 0}, {"R5|01 02 03 04 05 06", 6}});
}

// The pool ends at 23, so R1|24 counts 0. In the Q3 row the last position forces 23, which leaves
// 22 for the second and 21 for the first: one tuple out of six. Four positions under Q4 are no bet
// here, though 23009 accepts them.
TEST(HeroCountTest, Lottery21407) {
  ExpectCounts("21407", THeroFunc::CountBets,
               {
                   {"RA|01 02 03 04 05 06 07 08 09 10 11", 11},
                   {"W2|01 02 03", 3},
                   {"Q1|01 02 03", 3},
                   {"Q2|01 02,23", 2},
                   {"Q2|01 23,01 23", 2},
                   {"Q3|21 22 23,22 23,23", 1},
                   {"Q4|01,02,03,04", 0},
                   {"R9|01 02 03 04 05 06 07 08 23", 1},
                   {"W5|01 02 03 04 05", 0},
                   {"X1|01", 0},
                   {"R1|24", 0},
               });
}

// Positional splits write exactly the tuples the count charges, each a bet of
// its own.
TEST(PositionalSplitTest, WritesOnlyTuplesOfDistinctNumbers) {
  struct Case {
    int32_t lottery;
    std::string text;
    // Expected output in order; its size is also the expected return value, so a row with no lines
    // expects 0, not -1.
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {23009, "Q2|01 02,01 02", {"Q2|01,02", "Q2|02,01"}},
      {23009, "Q2|01 02", {"Q2|01,02"}},  // the single front bet without commas
      {21406, "Q2|01 02", {}},
      {23009, "Q3|01 02,02 03,01 03", {"Q3|01,02,03", "Q3|02,03,01"}},
      {21407, "q2|22 23,23", {"q2|22,23"}},
      {21407, "Q2|01,01", {}},
      {23009, "R2|01 02", {}},
      {20406, "Q2|01,02", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    EXPECT_EQ(PositionalSingles(c.text, c.lottery, lines), static_cast<int64_t>(c.lines.size()))
        << c.text;
    EXPECT_EQ(lines, c.lines) << c.lottery << " " << c.text;
  }
  // Three numbers times two give six tuples, one more than the limit of 5. The refusal returns -1
  // with a message and must leave lines already in the list untouched.
  std::vector<std::string> lines = {"kept"};
  std::string error;
  EXPECT_EQ(PositionalSingles("Q2|01 02 03,04 05", 23009, lines, 5, &error), -1);
  EXPECT_EQ(lines, std::vector<std::string>{"kept"});
  EXPECT_FALSE(error.empty());
}

// The highest accepted numbers differ: 30 counts for 20406 while 31 does not, and 22 counts for
// 23105 while 23 does not.
TEST(AnyPickCountTest, Lotteries20406And23105) {
  ExpectCounts(
      "20406", TKl123Func::CountBets,
      {{"R3|01 02 03 30", 4}, {"RA|01 02 03 04 05 06 07 08 09 10", 1}, {"Q1|01", 0}, {"R1|31", 0}});
  ExpectCounts("23105", TJlcFunc::CountBets,
               {{"R5|01 02 03 04 22", 1}, {"R1|23", 0}, {"W1|01", 0}});
}

// XT charges one bet per number for 20810 but is no play for 20210. Numbered codes choose that
// many: X3 over four numbers is C(4,3) = 4, and X10, a three-character code, over eleven is 11.
TEST(CodedPicksCountTest, Lotteries20810AndKeno) {
  ExpectCounts("20810", TKlsfFunc::CountBets,
               {
                   {"XT|01 02", 2},
                   {"xt|21", 1},
                   {"X3|01 02 03 04", 4},
                   {"Y5|01 02 03 04 05 06", 6},
                   {"01 02 03 04 05 06 07 08 09 10 11", 11},
                   {"XQ|01 02", 0},
                   {"X0|01", 0},
                   {"X1|22", 0},
               });
  ExpectCounts("20210", TKenoFunc::CountBets,
               {
                   {"X5|01 02 03 04 05 06", 6},
                   {"X10|01 02 03 04 05 06 07 08 09 10 80", 11},
                   {"01 02 03 04 05 06 07 08 09 10 11", 11},
                   {"XT|01", 0},
                   {"X1|81", 0},
               });
}

// 00 is a playable number, so the range runs from 00 to 20, and a code in front does not change
// the count.
TEST(KuaiErCountTest, OneBetPerNumber) {
  ExpectCounts("22402", TK2Func::CountBets, {{"00 05 20", 3}, {"X1|05", 1}, {"21", 0}, {"", 0}});
  EXPECT_EQ(TK2Func::NumberCount("00 05 20"), 3);
}

// Text without a code chooses seven: eight numbers give C(8,7) = 8. Numbers before "$" are in
// every bet, so two of them leave five to choose from the other six: C(6,5) = 6.
TEST(ThirtySixCountTest, Lottery20703) {
  ExpectCounts("20703", TNyfc36Func::CountBets,
               {
                   {"01 02 03 04 05 06 07 08", 8},
                   {"01 02$03 04 05 06 07 08", 6},
                   {"01 02 03 04 05 06 07 08$09", 0},  // more bankers than picks
                   {"Y2|01 02 03", 3},
                   {"Y3|01 02 03 04", 4},
                   {"Y1|01 02", 2},
                   {"YS|01 02 03", 3},
                   {"Q1|01", 0},
                   {"01 02 03 04 05 06 37", 0},
               });
  EXPECT_EQ(TNyfc36Func::NumberCount("Y2|01 02 03"), 3);
  EXPECT_EQ(TNyfc36Func::NumberCount("01 02 03"), 3);
}

// The zodiac repeats every twelve numbers, which is why 1, 13 and 37 agree. It is still given for
// 37, while season and direction are empty there; 0 has none of the three.
TEST(ThirtySixCountTest, DerivedAttributes) {
  struct Case {
    int number;
    std::string zodiac, season, direction;
  };
  const Case cases[] = {
      {1, "鼠", "春", "东"},  {13, "鼠", "夏", "东"}, {19, "马", "秋", "西"},
      {20, "羊", "秋", "北"}, {36, "猪", "冬", "北"}, {18, "蛇", "夏", "南"},
      {0, "", "", ""},        {37, "鼠", "", ""},
  };
  for (const Case& t : cases) {
    EXPECT_EQ(TNyfc36Func::ZodiacName(t.number), t.zodiac) << t.number;
    EXPECT_EQ(TNyfc36Func::SeasonName(t.number), t.season) << t.number;
    EXPECT_EQ(TNyfc36Func::DirectionName(t.number), t.direction) << t.number;
  }
}

// With "+", five front and two back numbers are chosen and the zones multiplied; "01$02 03" behind
// it fixes 01 and leaves C(2,1) = 2. Without "+", two numbers are chosen from the smaller back
// range, so "01 02 03" is C(3,2) = 3 and 13 is refused.
TEST(SltCountTest, FrontAndBackZonesWithBankers) {
  ExpectCounts("23529", TSltFunc::CountBets,
               {
                   {"01 02 03 04 05 06+01 02", 6},
                   {"01 02 03", 3},
                   {"01$02 03 04 05 06+01 02", 5},
                   {"01 02 03 04 05+01$02 03", 2},
                   {"01 02 03 04 05+01 02 03", 3},
                   {"01 02 03 04 05+13 02", 0},
                   {"01 02 03 04 36+01 02", 0},
                   {"13 02", 0},
               });
}

TEST(PairSumTest, PairsOfThePoolWithTheChosenSums) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(PairSumSingles("3", "20406"), (Lines{"01 02"}));
  // The lines follow the listed sums, with the smaller number first in each pair. 59 is the
  // largest sum of two different numbers up to 30.
  EXPECT_EQ(PairSumSingles("5,59", "20406"), (Lines{"01 04", "02 03", "29 30"}));
  EXPECT_EQ(PairSumSingles("43", "23105"), (Lines{"21 22"}));
  // With numbers up to 22 the largest pair sum is 43, so 59 matches nothing and the result is
  // empty.
  EXPECT_EQ(PairSumSingles("59", "23105"), Lines{});
  EXPECT_EQ(PairSumSingles("x", "20406"), Lines{});
}

}  // namespace
