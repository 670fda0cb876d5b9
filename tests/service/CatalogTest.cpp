/*
 * Pins down betsvc's catalogue, the computed side of the service: its clock text, issue schedule,
 * draws, matches and results, and the table of what it sells. The tests call the functions
 * directly, with no server, and start from one fixed Monday, so that every expected issue number
 * can be worked out by hand. Issues come from IssuesBetween, are looked up again with FindIssue,
 * and are then handed to DrawOf or MatchesOf; the same issue must give the same answer each time,
 * since records refer to issues by number alone.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/LotteryTable.h"
#include "service/Catalog.h"

namespace betsvc {
namespace {

const int64_t kMonday = 1797177600;  // 2026-12-14 00:00 at UTC+8, a Monday

TEST(ServiceTime, IsChinaStandardTimeBothWays) {
  EXPECT_EQ(ServiceTimeText(0), "1970-01-01 08:00:00");
  EXPECT_EQ(ServiceTimeText(kMonday - 1), "2026-12-13 23:59:59");
  EXPECT_EQ(ParseServiceTime("2026-12-14 00:00:00"), kMonday);
  EXPECT_EQ(ParseServiceTime("2026-12-14"), kMonday);
  for (const char* bad : {"", "2026-13-01 00:00:00", "2026-12-14 25:00:00", "yesterday"}) {
    EXPECT_FALSE(ParseServiceTime(bad).has_value()) << bad;
  }
}

TEST(Schedule, IssueNumbersHaveTheFormTheClientDisplays) {
  struct Case {
    int serviceNo;
    const char* firstOfDay;  // first issue closing on 2026-12-14
  };
  for (Case c : {Case{16, "261214001"}, Case{31, "261214001"}, Case{23, "2026121401"},
                 Case{9, "2026121401"}, Case{24, "26121401"}, Case{29, "2026121401"}}) {
    // Starts a second after midnight, so that an issue closing at midnight itself, the last of the
    // day before, cannot come first in the list.
    auto issues = IssuesBetween(*FindLottery(c.serviceNo), kMonday + 1, kMonday + 86400, 500);
    ASSERT_FALSE(issues.empty());
    EXPECT_EQ(issues.front().expect, c.firstOfDay) << c.serviceNo;
  }
  // Slow lotteries count their draw days in the year; 41 is named after its Monday.
  auto week = IssuesBetween(*FindLottery(25), kMonday, kMonday + 7 * 86400, 5);
  ASSERT_EQ(week.size(), 1u);
  EXPECT_EQ(week[0].expect, "261214");
  auto daily = IssuesBetween(*FindLottery(6), kMonday, kMonday + 86400, 5);
  ASSERT_EQ(daily.size(), 1u);
  // 14 December is day 334 + 14 = 348 of 2026; a lottery drawn daily has had as many draws.
  EXPECT_EQ(daily[0].expect, "2026348");
}

TEST(Schedule, EveryIssueIsFoundAgainByItsNumberAndIssuesFollowEachOther) {
  for (const LotteryDef& lot : Lotteries()) {
    // Forty days around the Monday reach 3 January 2027, so numbers must stay unique and growing
    // across the change of year too.
    auto issues = IssuesBetween(lot, kMonday - 20 * 86400, kMonday + 20 * 86400, 100000);
    ASSERT_GT(issues.size(), 1u) << lot.serviceNo;
    std::set<std::string> seen;
    for (size_t i = 0; i < issues.size(); ++i) {
      const Issue& is = issues[i];
      EXPECT_TRUE(seen.insert(is.expect).second) << lot.serviceNo << " " << is.expect;
      auto again = FindIssue(lot, is.expect);
      ASSERT_TRUE(again.has_value()) << lot.serviceNo << " " << is.expect;
      EXPECT_EQ(again->end, is.end);
      EXPECT_LT(is.start, is.end);
      EXPECT_LE(is.end, is.official);
      if (i > 0) {
        // Sale moves straight from one issue to the next, and numbers only grow.
        EXPECT_EQ(is.start, issues[i - 1].end) << lot.serviceNo << " " << is.expect;
        EXPECT_GT(is.Number(), issues[i - 1].Number()) << lot.serviceNo << " " << is.expect;
      }
    }
  }
}

TEST(Schedule, MalformedIssueNumbersAreNotFound) {
  const LotteryDef& dlc = *FindLottery(23);
  // In turn: empty, issue 00, an issue past the day's last, month 13, a letter inside, a quote as
  // in SQL, and two digits too many.
  for (const char* bad :
       {"", "2026121400", "2026121497", "2026133101", "20261214x1", "' OR 1=1", "202612140001"}) {
    EXPECT_FALSE(FindIssue(dlc, bad).has_value()) << bad;
  }
  EXPECT_FALSE(FindIssue(*FindLottery(25), "261215").has_value());  // not a Monday
}

TEST(Draws, CodesHaveTheLotteryForm) {
  for (const LotteryDef& lot : Lotteries()) {
    for (const Issue& is : IssuesBetween(lot, kMonday, kMonday + 3 * 86400, 20)) {
      Draw d = DrawOf(is);
      if (lot.code == CodeForm::kDigits) {
        EXPECT_EQ(d.code.size(), static_cast<size_t>(lot.picks));
        EXPECT_EQ(d.code.find_first_not_of("0123456789"), std::string::npos);
      } else if (lot.code == CodeForm::kNumbers) {
        // "01 02 03 04 05" with "+" before the second zone, ascending, in range.
        std::string main = d.code.substr(0, d.code.find('+'));
        // Each number takes two digits and a space, except the last: "01 02 03 04 05" has 14
        // characters, and (14 + 1) / 3 = 5.
        EXPECT_EQ((main.size() + 1) / 3, static_cast<size_t>(lot.picks)) << d.code;
        // Starting from 0 makes the first number at least 1, and the strict comparison below also
        // rules out repeats.
        int prev = 0;
        for (size_t i = 0; i < main.size(); i += 3) {
          int n = std::stoi(main.substr(i, 2));
          EXPECT_GT(n, prev) << d.code;
          EXPECT_LE(n, lot.maxNo) << d.code;
          prev = n;
        }
        EXPECT_EQ(d.code.find('+') != std::string::npos, lot.picks2 > 0) << d.code;
      }
      EXPECT_EQ(DrawOf(is).code, d.code) << "a draw never changes";
    }
  }
}

TEST(Matches, ResultsAppearOnlyAfterTheMatch) {
  const LotteryDef& bd = *FindLottery(25);
  // at(0) throws when the week has no issue, which fails the test instead of reading past the end.
  Issue is = IssuesBetween(bd, kMonday, kMonday + 7 * 86400, 1).at(0);
  auto matches = MatchesOf(is);
  ASSERT_EQ(matches.size(), 10u);
  for (const Match& m : matches) {
    EXPECT_NE(m.home, m.away);
    EXPECT_LT(m.saleEnd, m.kickoff);
    // "-1" stands for no result yet; kickoff itself still counts as too early, three hours later
    // does not.
    EXPECT_EQ(ResultOf(is, m, m.kickoff).spf, "-1");
    MatchResult r = ResultOf(is, m, m.kickoff + 3 * 3600);
    EXPECT_NE(r.spf, "-1");
    EXPECT_EQ(r.cbf.size(), 2u);
    EXPECT_EQ(r.bqc.size(), 2u);
  }
  EXPECT_EQ(OddsOf(is, matches[0], "cbf").size(), 25u);
  EXPECT_EQ(OddsOf(is, matches[0], "bqc").size(), 9u);
  EXPECT_EQ(OddsOf(is, matches[0], "jqs").size(), 8u);
}

TEST(FixedPointText, TwoDecimals) {
  // Amounts are in 1/10000: 1234.5678 is cut to 1234.56, not rounded to 1234.57.
  EXPECT_EQ(FixedPoint(12345678), "1234.56");
  EXPECT_EQ(FixedPoint(0), "0.00");
  EXPECT_EQ(FixedPoint(-20000), "-2.00");
}

// What betsvc sells is found under the number the client sends, and its
// records map back to the lottery it was sold as.
TEST(SoldLotteries, NumbersComeFromTheClientTable) {
  struct Case {
    int lotteryType, serviceNo;
    const char* reason;
  };
  const Case cases[] = {
      {23009, 23, "quick lottery"},
      {41, 25, "single-match pool"},
      {19, 1, "the pick-9 pool is sent and sold as the 14-match pool"},
      {35, 5, "the 5-digit lottery is sent and sold as the shared draw"},
      {42, 27, "the client sends no number: sold under its record number"},
  };
  for (const Case& c : cases) {
    const LotteryDef* lot = FindLotteryByType(c.lotteryType);
    ASSERT_NE(lot, nullptr) << c.lotteryType << " " << c.reason;
    EXPECT_EQ(lot->serviceNo, c.serviceNo) << c.lotteryType << " " << c.reason;
  }
  EXPECT_EQ(FindLotteryByType(10022), nullptr);  // a number the service has but does not sell
  EXPECT_EQ(FindLotteryByType(999), nullptr);
  for (const LotteryDef& lot : Lotteries()) {
    EXPECT_EQ(LotteryOfRecord(lot.serviceNo, 1), lot.lotteryType) << lot.serviceNo;
    // The service keeps its own quick flag; it must agree with the client's table for each lottery
    // sold.
    EXPECT_EQ(lot.quick, HasLotFlag(lot.lotteryType, kLotQuick)) << lot.serviceNo;
  }
}

}  // namespace
}  // namespace betsvc
