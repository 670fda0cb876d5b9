#include "engine/DrawStats.h"

#include <gtest/gtest.h>

using namespace drawstats;

// Two draws, 12345 the newer: in the first position 1 came up in the newest
// draw, 6 one draw ago, and 2 never (all two draws).
TEST(DrawStatsTest, OmissionsCountTheDrawsSinceTheLatestOccurrence) {
  const TDraws draws = {DigitsOf("12345", 5), DigitsOf("67890", 5)};
  const std::vector<int> miss = Omissions(PositionColumn(draws, 0), 0, 9);
  EXPECT_EQ(miss[1], 0);
  EXPECT_EQ(miss[6], 1);
  EXPECT_EQ(miss[2], 2);
  EXPECT_EQ(Omissions({}, 1, 3), (std::vector<int>{0, 0, 0}));
}

TEST(DrawStatsTest, HitsAndLongestGaps) {
  // newest first: 3 | 1 | 2 | 1 | 3
  const TDraws draws = {{3}, {1}, {2}, {1}, {3}};
  EXPECT_EQ(HitCounts(draws, 1, 4), (std::vector<int>{2, 1, 2, 0}));
  // 1: gaps 1 (newest), 1, 1 → 1; 2: 2 before, 2 after → 2; 3: 3 between;
  // 4: never, the whole five.
  EXPECT_EQ(MaxOmissions(draws, 1, 4), (std::vector<int>{1, 2, 3, 5}));
  EXPECT_EQ(Omissions(draws, 1, 4), (std::vector<int>{1, 2, 0, 5}));
}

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
  EXPECT_TRUE(DigitsOf("1234", 5).empty());
  EXPECT_TRUE(DigitsOf("12a45", 5).empty());
  EXPECT_EQ(PositionColumn({{1, 2}, {3}}, 1), (TDraws{{2}, {}}));
}
