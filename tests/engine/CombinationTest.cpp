/*
 * Checks the binomial counts and the subset enumerator built around them. An enumerator is given
 * its size, labels and optional bounds first, then Enumerate fills its results, and WriteTo turns
 * the stored numbers into text through the labels. Enumerate has to succeed before WriteTo has
 * anything to print. The modes differ in which combinations they keep, so each test compares
 * complete, ordered lists of lines.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/Combination.h"

namespace {

// The third value counts numbers that are already fixed, which shrinks both the pool and the
// picks. For {10, 5, 2} that leaves 3 to choose from 8, so the expected count is 56.
struct BinomialCase {
  int64_t a, b, c, expected;
};

class BinomialTest : public testing::TestWithParam<BinomialCase> {};

TEST_P(BinomialTest, CountsCompletionsOfTheSelection) {
  const BinomialCase& t = GetParam();
  EXPECT_EQ(Binomial(t.a, t.b, t.c), t.expected) << t.a << "," << t.b << "," << t.c;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BinomialTest,
    testing::Values(BinomialCase{11, 5, 0, 462}, BinomialCase{14, 9, 0, 2002},
                    BinomialCase{33, 6, 0, 1107568}, BinomialCase{10, 5, 2, 56},
                    BinomialCase{4, 5, 0, 0}, BinomialCase{5, 5, 0, 1}, BinomialCase{7, 0, 0, 1},
                    BinomialCase{80, 10, 0, 1646492110120},
                    // more bankers than picks is not a selection at all
                    BinomialCase{10, 3, 4, 0}, BinomialCase{-1, 0, 0, 0},
                    // the largest exact 64-bit value on the way must not be cut
                    BinomialCase{68, 34, 0, 0}, BinomialCase{66, 33, 0, 7219428434016265740LL},
                    // beyond int64: refused, never wrapped
                    BinomialCase{200, 100, 0, 0}, BinomialCase{4000000000LL, 5, 0, 0}));

// Binomial answers 0 both for an impossible selection and for a count that does not fit. The
// saturated form keeps the two apart: 5 out of 4 is still 0, but an overflow becomes the largest
// int64, so a comparison with a limit comes out as too many.
TEST(BinomialSaturatedTest, ReportsOverflowAsTheLargestCount) {
  EXPECT_EQ(BinomialSaturated(200, 100), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(BinomialSaturated(11, 5), 462);
  EXPECT_EQ(BinomialSaturated(4, 5), 0);
}

std::vector<std::string> Enumerated(uint8_t n, uint8_t k, const std::string& labels) {
  TCombination combination(n, 0, k);
  combination.SetLabels(labels);
  EXPECT_TRUE(combination.Enumerate());
  std::vector<std::string> lines;
  int32_t written = combination.WriteTo(lines);
  EXPECT_EQ(written, static_cast<int32_t>(lines.size()));
  return lines;
}

TEST(TCombinationTest, ListsSubsetsInAscendingOrderThroughLabels) {
  // The labels start with a line break because the piece before it takes slot 0, while the numbers
  // count from 1. Without it each number would print its neighbour's label.
  EXPECT_EQ(Enumerated(4, 2, "\r\n01\r\n02\r\n03\r\n04"),
            (std::vector<std::string>{"01 02", "01 03", "01 04", "02 03", "02 04", "03 04"}));
  EXPECT_EQ(Enumerated(3, 3, "\r\n07\r\n08\r\n09\r\n"), (std::vector<std::string>{"07 08 09"}));
}

TEST(TCombinationTest, SetLabelsTellsWhetherThereAreMoreLabelsThanNumbers) {
  TCombination combination(2, 0, 1);
  // The empty piece in slot 0 counts too: "\r\na\r\nb" has three pieces for two numbers and gives
  // true, while "\r\na" has two and gives false.
  EXPECT_TRUE(combination.SetLabels("\r\na\r\nb"));
  EXPECT_FALSE(combination.SetLabels("\r\na"));
}

TEST(TCombinationTest, AppendsSuffixAndTrimsEmptyLabels) {
  TCombination combination(3, 0, 2);
  combination.SetLabels("\n\nB\nC");
  combination.suffix = "+01";
  ASSERT_TRUE(combination.Enumerate());
  std::vector<std::string> lines{"kept"};
  EXPECT_EQ(combination.WriteTo(lines), 3);
  // Number 1 has an empty label here, so the subset {1, 2} prints as "B+01" without a leading
  // blank. WriteTo appends behind "kept" and returns just the 3 lines it added.
  EXPECT_EQ(lines, (std::vector<std::string>{"kept", "B+01", "C+01", "B C+01"}));
}

TEST(TCombinationTest, RefusesAnEnumerationBeyondTheLimit) {
  TCombination combination(40, 0, 20);
  // 20 out of 40 is 137846528820 combinations, far above the limit of 1000, and a refusal leaves
  // no partial results behind.
  EXPECT_FALSE(combination.Enumerate(TCombination::kPlain, 1000));
  EXPECT_EQ(combination.resultCount, 0);
  EXPECT_TRUE(combination.results.empty());
}

TEST(TCombinationTest, BankerModesKeepOnlyCombinationsWithinTheBounds) {
  TCombination single(5, 2, 3);
  single.bankers = {1, 2};
  single.bankerMin = 2;
  single.bankerMax = 2;
  single.SetLabels("\n1\n2\n3\n4\n5");
  ASSERT_TRUE(single.Enumerate(TCombination::kBankers));
  std::vector<std::string> lines;
  single.WriteTo(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"1 2 3", "1 2 4", "1 2 5"}));

  TCombination sets(5, 0, 2);
  // The first set demands exactly one of 1 and 2, the second forbids 5. That leaves one of {1, 2}
  // paired with one of {3, 4}, which makes four lines.
  sets.bankerSets = {TDanSet{2, {1, 2}, 1, 1}, TDanSet{1, {5}, 0, 0}};
  sets.SetLabels("\n1\n2\n3\n4\n5");
  ASSERT_TRUE(sets.Enumerate(TCombination::kBankerSets));
  lines.clear();
  sets.WriteTo(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"1 3", "1 4", "2 3", "2 4"}));
}

TEST(TCombinationTest, PositionalModeHonoursBoundsAndRepeats) {
  TCombination ranged(4, 0, 2);
  ranged.lowBound = {1, 3};
  // The bounds apply per position: the first number runs from 1 to 2, the second from 3 to 4.
  ranged.highBound = {2, 4};
  ranged.SetLabels("\n1\n2\n3\n4");
  ASSERT_TRUE(ranged.Enumerate(TCombination::kPositional));
  std::vector<std::string> lines;
  ranged.WriteTo(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"1 3", "1 4", "2 3", "2 4"}));

  TCombination repeat(2, 0, 2);
  repeat.allowRepeat = true;
  repeat.SetLabels("\n1\n2");
  ASSERT_TRUE(repeat.Enumerate(TCombination::kPositional));
  lines.clear();
  repeat.WriteTo(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"1 1", "1 2", "2 1", "2 2"}));
}

}  // namespace
