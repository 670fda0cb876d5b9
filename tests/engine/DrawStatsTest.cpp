/*
 * Pins the draw statistics to small figures worked out by hand. A lottery description is turned
 * into a form of zones, the form splits a result code into values per zone, and one zone's column
 * across the draws can then be fed to the counting functions. Draw lists run newest first, and the
 * counting functions return one figure per value of the inclusive range they are given, so index i
 * belongs to the value lo + i. Bad input is expected to come back as an empty result, not as an
 * error.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/DrawStats.h"
#include "engine/LotteryTable.h"
#include "engine/TLotBuyBase.h"

using namespace drawstats;

// Two draws, 12345 the newer: in the first position 1 came up in the newest
// draw, 6 one draw ago, and 2 never (all two draws).
TEST(DrawStatsTest, OmissionsCountTheDrawsSinceTheLatestOccurrence) {
  const TDraws draws = {DigitsOf("12345", 5), DigitsOf("67890", 5)};
  // Column 0 is {1}, {6}. With a lower bound of 0 the index equals the value, so miss[6] is the
  // figure for 6.
  const std::vector<int> miss = Omissions(PositionColumn(draws, 0), 0, 9);
  EXPECT_EQ(miss[1], 0);
  EXPECT_EQ(miss[6], 1);
  EXPECT_EQ(miss[2], 2);
  // Without draws the result still has a slot per value, and the figures are 0.
  EXPECT_EQ(Omissions({}, 1, 3), (std::vector<int>{0, 0, 0}));
}

// The range 1 to 4 includes 4, which is in no draw, so the never-seen case is checked beside the
// others. Index 0 is the value 1.
TEST(DrawStatsTest, HitsAndLongestGaps) {
  // newest first: 3 | 1 | 2 | 1 | 3
  const TDraws draws = {{3}, {1}, {2}, {1}, {3}};
  EXPECT_EQ(HitCounts(draws, 1, 4), (std::vector<int>{2, 1, 2, 0}));
  // 1: gaps 1 (newest), 1, 1 → 1; 2: 2 before, 2 after → 2; 3: 3 between;
  // 4: never, the whole five.
  EXPECT_EQ(MaxOmissions(draws, 1, 4), (std::vector<int>{1, 2, 3, 5}));
  // Only the gap before the latest hit counts here: 3 is in the newest draw, so its figure is 0
  // although its longest gap is 3.
  EXPECT_EQ(Omissions(draws, 1, 4), (std::vector<int>{1, 2, 0, 5}));
}

// A malformed code is dropped whole: "01 02 0" gives no numbers, not the 1 and 2 that could be
// read before the cut.
TEST(DrawStatsTest, CodesOfOtherFormsGiveNothing) {
  struct Case {
    const char* code;
    std::vector<int> numbers;
    const char* why;
  } cases[] = {
      {"01 02 03 04 05", {1, 2, 3, 4, 5}, "five numbers"},
      {"01 02 03 04 05 06+07", {1, 2, 3, 4, 5, 6, 7}, "a second zone after +"},
      {"1 2 3", {}, "single digits"},
      {"01 02 0", {}, "a cut number"},
      {"010203", {}, "no separators"},
      {"", {}, "nothing"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumbersOf(c.code), c.numbers) << c.why;
  // Too few digits for the wanted five; the next code has the right length but holds a letter.
  EXPECT_TRUE(DigitsOf("1234", 5).empty());
  EXPECT_TRUE(DigitsOf("12a45", 5).empty());
  // A draw too short for the position leaves an empty row instead of vanishing, so row i still
  // belongs to draw i.
  EXPECT_EQ(PositionColumn({{1, 2}, {3}}, 1), (TDraws{{2}, {}}));
}

// The trend grid's figures on the fixture above (oldest first 3 1 2 1 3):
// every draw's running gap per value, counted from the oldest draw.
TEST(DrawStatsTest, RunningOmissionsCountFromTheOldestDraw) {
  const TDraws draws = {{3}, {1}, {2}, {1}, {3}};
  const std::vector<std::vector<int>> rows = RunningOmissions(draws, 1, 4);
  const std::vector<std::vector<int>> want = {
      {1, 2, 0, 5},  // newest (3): the current omissions
      {0, 1, 3, 4},  // 1
      {1, 0, 2, 3},  // 2
      {0, 2, 1, 2},  // 1: 2 not yet seen, two draws so far
      {1, 1, 0, 1},  // oldest (3): one draw without 1, 2 and 4
  };
  EXPECT_EQ(rows, want);
  // The newest row and the largest figure of each column are the figures the
  // grid's footer shows from the other functions: both ways agree.
  EXPECT_EQ(rows.front(), Omissions(draws, 1, 4));
  // One slot for each value from 1 to 4, filled below with the column's maximum over the rows.
  std::vector<int> longest(4, 0);
  for (const auto& row : rows)
    for (size_t i = 0; i < row.size(); ++i) longest[i] = std::max(longest[i], row[i]);
  EXPECT_EQ(longest, MaxOmissions(draws, 1, 4));
  // No draws means no rows at all, unlike Omissions, which returns a row of zeros.
  EXPECT_TRUE(RunningOmissions({}, 1, 4).empty());
}

// The figure is (draws - hits) / (hits + 1) in whole numbers. The extra run keeps the divisor
// above zero for a value that never came up: 4 gives (5 - 0) / 1 = 5.
TEST(DrawStatsTest, AverageOmissionSplitsTheMissesIntoHitsPlusOneRuns) {
  const TDraws draws = {{3}, {1}, {2}, {1}, {3}};
  // hits 2 1 2 0 of five draws: 3÷3, 4÷2, 3÷3, 5÷1.
  EXPECT_EQ(AverageOmissions(draws, 1, 4), (std::vector<int>{1, 2, 1, 5}));
  // Rounded down: two hits of nine draws leave 7 misses in 3 runs, 2⅓ → 2.
  const TDraws nine = {{1}, {2}, {2}, {2}, {2}, {1}, {2}, {2}, {2}};
  EXPECT_EQ(AverageOmissions(nine, 1, 1), (std::vector<int>{2}));
  EXPECT_EQ(AverageOmissions({}, 1, 2), (std::vector<int>{0, 0}));
}

// The span is the largest value minus the smallest, whatever their order: 7, 0, 7 gives 7 - 0 = 7,
// while the sum counts the repeated 7 twice.
TEST(DrawStatsTest, SumAndSpan) {
  struct Case {
    TDrawValues draw;
    int sum, span;
    const char* why;
  } cases[] = {
      {{1, 2, 3, 4, 5}, 15, 4, "five digits"},
      {{7, 0, 7}, 14, 7, "unsorted, repeated values"},
      {{9}, 9, 0, "one value has no span"},
      {{}, 0, 0, "no values"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SumOf(c.draw), c.sum) << c.why;
    EXPECT_EQ(SpanOf(c.draw), c.span) << c.why;
  }
}

namespace {

// The description rows of the lottery file for a two-zone and a digit lottery.
TLotInfoSet TwoZoneInfo() {
  // In codes a comma separates the zones and blanks separate the numbers in a zone, which is where
  // the expected ranges 1 to 33 and 1 to 16 come from. The two picks fields say how many numbers
  // each zone draws.
  TLotInfoSet info;
  info.id = kLotSsq;
  info.kind = 1;
  info.picks = 6;
  info.picks2 = 1;
  info.zoneTitles = "[红球号码],[蓝球号码]";
  info.codes =
      "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 "
      "30 31 32 33,01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16";
  return info;
}

// Fourteen comma-separated groups of digits look much like one zone per position, which makes this
// a useful counterexample for DrawFormOf.
TLotInfoSet FootballInfo() {
  TLotInfoSet info;
  info.id = kLotSfc;
  info.kind = 0;
  info.picks = 14;
  info.codes = "310,310,310,310,310,310,310,310,310,310,310,310,310,310";
  return info;
}

}  // namespace

TEST(DrawStatsTest, DrawFormComesFromTheDescription) {
  const TDrawForm ssc = DrawFormOf(TLotBuyBase::QuickLotteryInfo(kLotSsc));
  // ASSERT stops the test on a wrong zone count; EXPECT would carry on and index past the end of
  // zones below.
  ASSERT_EQ(ssc.zones.size(), 5u) << "built-in five-digit lottery: one zone per position";
  EXPECT_TRUE(ssc.positional);
  EXPECT_EQ(ssc.zones[0].title, "万位") << "positions named from the right";
  EXPECT_EQ(ssc.zones[4].title, "个位");
  EXPECT_EQ(ssc.zones[2].lo, 0);
  EXPECT_EQ(ssc.zones[2].hi, 9);
  EXPECT_EQ(ssc.zones[2].picks, 1u);

  const TDrawForm ssq = DrawFormOf(TwoZoneInfo());
  ASSERT_EQ(ssq.zones.size(), 2u) << "front and back zone";
  EXPECT_FALSE(ssq.positional);
  EXPECT_EQ(ssq.zones[0].title, "红球号码") << "brackets of the file's titles dropped";
  EXPECT_EQ(ssq.zones[0].hi, 33);
  EXPECT_EQ(ssq.zones[0].picks, 6u);
  EXPECT_EQ(ssq.zones[1].lo, 1);
  EXPECT_EQ(ssq.zones[1].hi, 16);
  EXPECT_EQ(ssq.zones[1].picks, 1u);

  const TDrawForm dlc = DrawFormOf(TLotBuyBase::QuickLotteryInfo(kLotDlc));
  ASSERT_EQ(dlc.zones.size(), 1u) << "built-in 11-of-5: one zone, no titles given";
  EXPECT_EQ(dlc.zones[0].title, "号码");
  EXPECT_EQ(dlc.zones[0].lo, 1);
  EXPECT_EQ(dlc.zones[0].hi, 11);
  EXPECT_EQ(dlc.zones[0].picks, 5u);

  // The pool's results are digits too, but they are no draw of numbers.
  EXPECT_TRUE(DrawFormOf(FootballInfo()).zones.empty());
}

TEST(DrawStatsTest, ZoneValuesOfCodesInEachForm) {
  // The forms are kept in locals because the case table stores pointers to them.
  const TDrawForm ssq = DrawFormOf(TwoZoneInfo());
  const TDrawForm ssc = DrawFormOf(TLotBuyBase::QuickLotteryInfo(kLotSsc));
  const TDrawForm dlc = DrawFormOf(TLotBuyBase::QuickLotteryInfo(kLotDlc));
  using Z = std::vector<TDrawValues>;
  struct Case {
    const TDrawForm* form;
    const char* code;
    Z zones;
    const char* why;
  } cases[] = {
      {&ssq, "03 09 14 22 27 31+07", Z{{3, 9, 14, 22, 27, 31}, {7}}, "two zones after +"},
      {&ssq, "03 09 14 22 27 31 07", Z{{3, 9, 14, 22, 27, 31}, {7}}, "zones one after the other"},
      {&ssq, "03 09 14 22 27 34+07", Z{}, "34 is outside the front zone"},
      {&ssq, "03 09 14 22 27 31+17", Z{}, "17 is outside the back zone"},
      {&ssq, "03 09 14 22 27+07", Z{}, "a front number short"},
      {&ssq, "03 09 14 22 27 31+07 08", Z{}, "a back number too many"},
      {&ssc, "90817", Z{{9}, {0}, {8}, {1}, {7}}, "one digit per position"},
      {&ssc, "9081", Z{}, "a position short"},
      {&ssc, "9,0,8,1,7", Z{}, "the ball form is not the code"},
      {&dlc, "01 05 07 10 11", Z{{1, 5, 7, 10, 11}}, "one zone"},
      {&dlc, "01 05 07 10 11+03", Z{{1, 5, 7, 10, 11}}, "a special number is not drawn"},
      {&dlc, "01 05 07 10 12", Z{}, "12 is outside the zone"},
  };
  // One bad number voids the whole code: with 17 in the back zone the six valid front numbers are
  // not returned either. Without a plus sign the picks decide the cut, so the first six numbers go
  // to the front zone and the seventh to the back.
  for (const Case& c : cases) EXPECT_EQ(ZoneValuesOf(c.code, *c.form), c.zones) << c.why;
  EXPECT_TRUE(ZoneValuesOf("12345", DrawFormOf(FootballInfo())).empty()) << "no form, no values";
}

TEST(DrawStatsTest, SumAndSpanTakeEveryPositionOrTheFrontZone) {
  const TDrawForm ssq = DrawFormOf(TwoZoneInfo());
  const TDrawForm ssc = DrawFormOf(TLotBuyBase::QuickLotteryInfo(kLotSsc));
  // The form decides what is summed: a positional form joins the values of all its positions, any
  // other gives its first zone.
  const auto red = MainValuesOf(ZoneValuesOf("03 09 14 22 27 31+07", ssq), ssq);
  EXPECT_EQ(red, (TDrawValues{3, 9, 14, 22, 27, 31})) << "the blue ball is no part of the sum";
  EXPECT_EQ(MainValuesOf(ZoneValuesOf("90817", ssc), ssc), (TDrawValues{9, 0, 8, 1, 7}));
  // The second draw has no zones, just as ZoneValuesOf returns for a code it rejects.
  const std::vector<std::vector<TDrawValues>> draws = {ZoneValuesOf("03 09 14 22 27 31+07", ssq),
                                                       {}};
  // That draw keeps an empty row in the column, so the rows stay in step with the draws.
  EXPECT_EQ(ZoneColumn(draws, 1), (TDraws{{7}, {}}));
}
