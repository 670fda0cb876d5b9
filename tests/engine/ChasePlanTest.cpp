// The chase arithmetic: the rows of the chase dialog, doubling, the multiple
// calculator's plan, and the issue number behind a shown issue text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ChasePlan.h"
#include "engine/LotteryTable.h"
#include "engine/TLotBuyBase.h"

namespace {

// Builds rows whose issues run from 2009101 upward, since n starts at 1 and is added to 100. Each
// row gets a non-empty issue on purpose: a row with an empty issue is left out of the sums, so a
// test that wants such a row has to clear the issue itself.
TArrTrace Rows(std::initializer_list<int32_t> multiples) {
  TArrTrace rows;
  int n = 1;
  for (int32_t m : multiples) {
    TTraceRec row;
    row.issue = "2009" + std::to_string(100 + n++);
    row.multiple = m;
    rows.push_back(row);
  }
  return rows;
}

std::vector<int32_t> Multiples(const TArrTrace& rows) {
  std::vector<int32_t> out;
  for (const TTraceRec& row : rows) out.push_back(row.multiple);
  return out;
}

// The two factors differ so that a mix-up between them shows. Row two has multiple 2, giving 3 * 2
// = 6 bets but a cost of 2 * 2 = 4, so cost comes from the per-issue money and not from the bets.
// Its cumulative cost is 2 + 4 = 6, its prize 2 * 10 = 20, and its yield (20 - 6) / 6 = 233.33%,
// measured against everything spent so far.
TEST(ChaseRows, CostCumulativePrizeAndYieldPerIssue) {
  TArrTrace rows = Rows({1, 2, 4});
  RecomputeTrace(rows, 3, 2, 10);
  struct Expected {
    int64_t bets, cost, cumulative, prize;
    const char* yield;
  };
  const Expected expected[] = {
      {3, 2, 2, 10, "400.00%"},
      {6, 4, 6, 20, "233.33%"},
      {12, 8, 14, 40, "185.71%"},
  };
  ASSERT_EQ(rows.size(), 3u);
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].bets, expected[i].bets);
    EXPECT_EQ(rows[i].cost, expected[i].cost);
    EXPECT_EQ(rows[i].cumulative, expected[i].cumulative);
    EXPECT_EQ(rows[i].prize, expected[i].prize);
    EXPECT_EQ(YieldText(rows[i].yield), expected[i].yield);
  }
  EXPECT_EQ(TraceTotal(rows), 14);
  EXPECT_EQ(TraceMultiples(rows), "1,2,4");
}

TEST(ChaseRows, RowsWithoutAnIssueAreNoPartOfTheSums) {
  TArrTrace rows = Rows({1, 5, 2});
  rows[1].issue.clear();
  RecomputeTrace(rows, 1, 2, 10);
  EXPECT_EQ(rows[1].cost, 0);
  EXPECT_EQ(rows[2].cumulative, 6);  // 2 + 4, the middle row left out
  EXPECT_EQ(TraceTotal(rows), 6);
}

TEST(ChaseRows, ANoCostListHasNoYieldInsteadOfADivisionByZero) {
  TArrTrace rows = Rows({1});
  // With a cost of 0 the cumulative cost, which is the divisor of the yield, is 0 as well.
  RecomputeTrace(rows, 0, 0, 10);
  EXPECT_EQ(rows[0].yield, 0);
}

// The yield is an integer in hundredths of a percent, so 25000 reads as 250.00%. The value -5 is
// the delicate one: its whole part, -5 / 100, is 0 in integer arithmetic and carries no sign, so
// the minus has to be written separately.
TEST(ChaseRows, YieldTextHasTwoDecimalsAndItsSign) {
  const std::pair<int64_t, const char*> cases[] = {
      {25000, "250.00%"},                      // the shown example
      {0, "0.00%"},       {-1000, "-10.00%"},  // a loss
      {-5, "-0.05%"},                          // a loss below one percent keeps its sign
      {7, "0.07%"},
  };
  for (const auto& [yield, text] : cases) EXPECT_EQ(YieldText(yield), text) << yield;
}

struct DoubleCase {
  const char* why;
  int64_t start;
  bool ok;
  std::vector<int32_t> after;
};

// A false result does not mean that the rows are untouched. Rows are written in order until the
// next multiple would pass the limit, and whatever was written before that stays.
TEST(ChaseRows, DoublingStopsBeforeAMultipleAbove1073741) {
  const DoubleCase cases[] = {
      {"1, 2, 4 …", 1, true, {1, 2, 4, 8}},
      {"from 1000000 the second row would be 2000000: only the first changes",
       1000000,
       false,
       {1000000, 7, 7, 7}},
      {"1073741 is the largest allowed multiple", 1073741, false, {1073741, 7, 7, 7}},
      {"a start above the limit changes nothing", 1073742, false, {7, 7, 7, 7}},
  };
  for (const DoubleCase& c : cases) {
    SCOPED_TRACE(c.why);
    // The 7 marks rows that were not written. No doubling series in the table contains it, so a 7
    // afterwards proves that the row was left alone.
    TArrTrace rows = Rows({7, 7, 7, 7});
    EXPECT_EQ(DoubleMultiples(rows, c.start), c.ok);
    EXPECT_EQ(Multiples(rows), c.after);
  }
}

TEST(ChaseRows, DoublingThreeHundredRowsNeverOverflows) {
  TArrTrace rows(300);
  for (auto& row : rows) row.issue = "1";
  EXPECT_FALSE(DoubleMultiples(rows, 1));
  // Row i gets 2^i when the start is 1. Row 20 therefore holds 1048576, the last power of two
  // within the limit, and the 279 rows after it keep their initial 0.
  EXPECT_EQ(rows[20].multiple, 1 << 20);
  EXPECT_EQ(rows[21].multiple, 0);  // 2^21 > 1073741: left as it was
}

std::vector<int64_t> PlanMultiplesOf(const TMultiCalcPlan& plan) {
  std::vector<int64_t> out;
  for (const TMultiCalcRow& row : plan.rows) out.push_back(row.multiple);
  return out;
}

TEST(MultiCalc, OneTargetKeepsTheMultipleWhileTheYieldStaysAbove) {
  TMultiCalcInput in;
  in.issues = 3;
  in.bets = 1;
  in.prize = 980;
  in.startMultiple = 1;
  in.target = 10;
  const TMultiCalcPlan plan = PlanMultiples(in);
  ASSERT_EQ(plan.rows.size(), 3u);
  EXPECT_FALSE(plan.unsuitable);
  const TMultiCalcRow& first = plan.rows[0];
  EXPECT_EQ(first.issue, 1);
  EXPECT_EQ(first.multiple, 1);
  EXPECT_EQ(first.cost, 2);
  EXPECT_EQ(first.total, 2);
  EXPECT_EQ(first.income, 980);
  EXPECT_EQ(first.profit, 978);
  // A bet costs 2 per multiple here, so the first issue has a profit of 980 - 2 = 978 on a total
  // of 2, which is 489 times the stake. Later totals grow while the income stays 980, and the
  // fraction left by the division is cut off, not rounded.
  EXPECT_EQ(first.yield, 4890000);  // 48900.00 %
  EXPECT_EQ(plan.rows[1].total, 4);
  EXPECT_EQ(plan.rows[2].yield, 1623333);  // 974 ÷ 6 = 162.3333…
  EXPECT_EQ(PlanMultiplesOf(plan), (std::vector<int64_t>{1, 1, 1}));
}

// Cost and income both grow with the multiple: 10 bets cost 20 and return 18, ten times that costs
// 200 and returns 180. No multiple can lift the first issue, so the plan is given up as a whole
// and no partial rows remain.
TEST(MultiCalc, APlanThatCannotReachItsTargetIsUnsuitable) {
  TMultiCalcInput in;
  in.issues = 3;
  in.bets = 10;
  in.prize = 18;  // every multiple yields -10.00 %
  in.target = 10;
  const TMultiCalcPlan plan = PlanMultiples(in);
  EXPECT_TRUE(plan.unsuitable);
  EXPECT_TRUE(plan.rows.empty());
}

// An empty plan has two meanings, and only the flag separates them: nothing was asked for here,
// while an unreachable target also sets unsuitable.
TEST(MultiCalc, NoIssuesNoRows) {
  TMultiCalcInput in;
  in.issues = 0;
  const TMultiCalcPlan plan = PlanMultiples(in);
  EXPECT_TRUE(plan.rows.empty());
  EXPECT_FALSE(plan.unsuitable);
}

TEST(MultiCalc, TheFirstKIssuesUseTheFirstTarget) {
  TMultiCalcInput in;
  in.issues = 3;
  in.bets = 1;
  in.prize = 20;
  in.oneTarget = false;
  in.topIssues = 2;
  in.target1 = 10;
  // Issue 2 yields 400 % at multiple 1: held to 500 % it would be raised.
  // Issue 3 needs multiple 3: (60 - 10) ÷ 10 = 500 %.
  in.target2 = 500;
  const TMultiCalcPlan plan = PlanMultiples(in);
  // At issue 3, multiple 2 gives a total of 8 and an income of 40, which is only 400%. Multiple 3
  // lands on the target exactly, so reaching the target is enough and it need not be exceeded.
  EXPECT_EQ(PlanMultiplesOf(plan), (std::vector<int64_t>{1, 1, 3}));
  EXPECT_EQ(plan.rows[2].yield, 50000);
}

TEST(MultiCalc, TheMultipleIsNeverLowered) {
  TMultiCalcInput in;
  in.issues = 2;
  in.bets = 1;
  in.prize = 980;
  in.startMultiple = 5;
  in.target = 10;
  // At issue 2 a multiple of 1 would already do: the total would be 10 + 2 = 12 against an income
  // of 980. The plan still keeps 5, because the search starts from the previous multiple.
  EXPECT_EQ(PlanMultiplesOf(PlanMultiples(in)), (std::vector<int64_t>{5, 5}));
}

struct IssueCase {
  const char* why;
  int32_t lottery;
  const char* text;
  int32_t number;
};

// Dashes go first, then the century, then the text is read as a number. "20091213-023" becomes
// 20091213023, loses its "20" and ends as 91213023, the leading zero vanishing in the conversion.
// Without that cut the value exceeds 2147483647 and gives 0, the same answer as for text that is
// no number.
TEST(IssueNumber, ShownIssueTextsBackToNumbers) {
  const IssueCase cases[] = {
      {"10401 drops the century of its long form", kLotSsc, "20091213-023", 91213023},
      {"13001 too", kLotJxSsc, "20091213-023", 91213023},
      {"another lottery keeps its digits", kLotDlc, "09121301", 9121301},
      {"only longer than 10 characters loses the \"20\"", kLotSsc, "2009121301", 2009121301},
      {"other lotteries never lose it", kLotDlc, "20091213023", 0},  // beyond 32 bits
      {"blanks around and dashes inside", kLotP3, " 2009-123 ", 2009123},
      {"not a number", kLotSsc, "abc", 0},
      {"empty", kLotSsc, "", 0},
      {"only dashes", kLotP3, "--", 0},
      {"a blank inside is not a number", kLotP3, "2009 123", 0},
  };
  for (const IssueCase& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(TLotBuyBase::IssueNumberOf(c.lottery, c.text), c.number);
  }
}

}  // namespace
