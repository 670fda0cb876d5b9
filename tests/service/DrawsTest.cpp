// The draws betsvc publishes, read with the client's own readers: quick draws
// at their draw time, slow draw records with sales, pool and prizes, the one
// draw two lotteries share, single-match results, and the test clock's speed.
#include <chrono>
#include <thread>

#include "engine/LotteryTable.h"
#include "protocol/Answers.h"
#include "protocol/Commands.h"
#include "tests/service/Fixture.h"

namespace betsvc::testing {
namespace {

using DrawsTest = ServiceFixture;

// Each test sets the service clock, sends a request through client_, and compares the parsed reply
// with what RecentDraws, DrawOf or MatchesOf give when called directly. The clock has to be set
// before Now() is read, because both the query and the expected issue are derived from it. It
// keeps running after SetClock, so the tests pick moments with some distance to the next draw. Ms
// dereferences the parse result unchecked, so it takes only valid time text.
int64_t Ms(const char* serviceTime) { return *ParseServiceTime(serviceTime) * 1000; }

// Takes seconds, not the milliseconds of Ms. The window opens just after midnight of the previous
// day: at 2027-03-01 10:12:30 it runs from 2027-02-28 00:00:01 to now, so it spans more than a day
// of draws.
std::string QuickQuery(int serviceNo, int64_t now) {
  return protocol::commands::IssuesInWindow(serviceNo, ServiceDateText(now - 86400) + " 00:00:01",
                                            ServiceTimeText(now));
}

TEST_F(DrawsTest, AClosedQuickIssueIsDrawnAtItsDrawTime) {
  const LotteryDef& ssc = *FindLottery(16);
  struct Case {
    const char* why;
    const char* at;
    const char* newestClose;
  };
  // 10:12 closes an issue; its draw is published a minute later.
  const Case cases[] = {
      {"closed, not drawn yet: the draw before is the newest", "2027-03-01 10:12:30",
       "2027-03-01 10:00:00"},
      {"after its draw time the closed issue is the newest draw", "2027-03-01 10:13:05",
       "2027-03-01 10:12:00"},
  };
  for (const Case& c : cases) {
    // At speed 1.0 the first case has 30 seconds left before the 10:13:00 draw; the request and
    // the later Now() must both fall inside them.
    service_->SetClock(Ms(c.at), 1.0);
    const Reply r = client_->Send("8231", QuickQuery(16, service_->Now()));
    ASSERT_TRUE(r.server.success) << c.why << ": " << r.ErrDesc();
    const TArrBaseIssue draws =
        protocol::ParseQuickDraws(r.Root(), 16, 120, false, protocol::TRecTime{});
    ASSERT_FALSE(draws.empty()) << c.why;
    const Issue newest = RecentDraws(ssc, service_->Now(), 1).at(0);
    // Pins the expected issue to a literal time, so the comparisons below cannot pass merely
    // because both sides picked the same wrong issue.
    EXPECT_EQ(ServiceTimeText(newest.end), c.newestClose) << c.why;
    EXPECT_EQ(std::to_string(draws[0].issue), newest.expect) << c.why;
    EXPECT_EQ(draws[0].code, DrawOf(newest).code) << c.why;
    EXPECT_EQ(draws[0].code2, DrawOf(newest).ballCode) << c.why;
    // Characters 11 to 15 of the close time are its hour and minute, "10:12" in the second case.
    EXPECT_EQ(protocol::NewestDrawCloseText(r.Root()), std::string(c.newestClose).substr(11, 5))
        << c.why;
  }
}

TEST_F(DrawsTest, SlowDrawRecordCarriesBothZonesSalesPoolAndPrizes) {
  service_->SetClock(Ms("2027-03-01 10:00:00"), 1.0);
  const LotteryDef& ssq = *FindLottery(3);
  const Issue drawn = RecentDraws(ssq, service_->Now(), 1).at(0);
  const Reply r =
      client_->Send("8236", protocol::commands::DrawResults(3, drawn.expect, drawn.expect));
  ASSERT_TRUE(r.server.success) << r.ErrDesc();
  protocol::TDrawInfoRec rec;
  protocol::ParseDrawInfo(r.Root(), kLotSsq, PrizeFormOf(kLotSsq), &rec, drawn.expect);
  // Six two-digit numbers and five separators make 17 characters.
  EXPECT_EQ(rec.code.size(), 17u) << "six red numbers: " << rec.code;
  EXPECT_EQ(rec.code2.size(), 2u) << "one blue number: " << rec.code2;
  EXPECT_EQ(rec.code + "+" + rec.code2, DrawOf(drawn).code);
  EXPECT_EQ(rec.sales, DrawOf(drawn).sales);
  EXPECT_EQ(rec.pool, DrawOf(drawn).pool);
  // Without this, two zeros would satisfy the sales comparison above.
  EXPECT_GT(rec.sales, 0);
  EXPECT_EQ(rec.prizeNames, "一等奖,二等奖,三等奖,四等奖,五等奖,六等奖");
}

TEST_F(DrawsTest, TheSharedDrawGivesEachLotteryItsOwnCode) {
  service_->SetClock(Ms("2027-03-01 10:00:00"), 1.0);
  // Draws come newest first, so at(2) is the oldest of three and the range up to newest holds
  // exactly three issues.
  const Issue drawn = RecentDraws(*FindLottery(5), service_->Now(), 3).at(2);
  const Issue newest = RecentDraws(*FindLottery(5), service_->Now(), 1).at(0);
  const Reply r =
      client_->Send("8236", protocol::commands::DrawResults(5, drawn.expect, newest.expect));
  ASSERT_TRUE(r.server.success) << r.ErrDesc();
  struct Case {
    int lot;
    size_t length;
  };
  for (const Case& c : {Case{kLotP3, 3}, Case{kLotP5, 5}}) {
    const TArrBaseIssue records =
        protocol::ParseIssueRecords("5", SharedDrawNameOf(c.lot), r.Root());
    ASSERT_EQ(records.size(), 3u) << c.lot;
    for (const TBaseIssueRec& rec : records) EXPECT_EQ(rec.code.size(), c.length) << c.lot;
    protocol::TDrawInfoRec one;
    const Reply single =
        client_->Send("8236", protocol::commands::DrawResults(5, newest.expect, newest.expect));
    protocol::ParseDrawInfo(single.Root(), c.lot, PrizeFormOf(c.lot), &one, newest.expect);
    // The shorter code is the front of the shared one: a draw of 12345 reads as 123 for kLotP3 and
    // in full for kLotP5.
    EXPECT_EQ(one.code, DrawOf(newest).code.substr(0, c.length)) << c.lot;
  }
}

TEST_F(DrawsTest, SingleMatchResultsNameTheirIssueAndMatch) {
  service_->SetClock(Ms("2027-03-01 10:00:00"), 1.0);
  const Issue week = RecentDraws(*FindLottery(25), service_->Now(), 2).at(1);
  const Reply r =
      client_->Send("8236", protocol::commands::DrawResults(25, week.expect, week.expect));
  ASSERT_TRUE(r.server.success) << r.ErrDesc();
  const TArrBaseIssue results = protocol::ParseMatchResults(r.Root(), 25, 100);
  ASSERT_EQ(results.size(), MatchesOf(week).size()) << "every match of a past week has its result";
  for (const TBaseIssueRec& rec : results) {
    // An issue value of 27031005, for instance, splits into issue 27031 and match 5.
    EXPECT_EQ(std::to_string(rec.issue / 1000), week.expect) << "the issue, then three digits";
    EXPECT_FALSE(rec.code.empty());
  }
  EXPECT_EQ(results.front().issue % 1000, MatchesOf(week).back().itemid) << "last match first";
}

TEST_F(DrawsTest, TheTestClockRunsAtItsSpeedFromItsStart) {
  const int64_t start = Ms("2027-03-01 10:00:00");
  // Taken before SetClock, and read again after passed, so real is never shorter than the time the
  // service clock ran.
  const auto realStart = std::chrono::steady_clock::now();
  service_->SetClock(start, 10000.0);
  EXPECT_GE(service_->NowMillis(), start);
  // Waits until a minute of service time has passed, however slow the machine.
  while (service_->NowMillis() < start + 60'000)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const int64_t passed = service_->NowMillis() - start;
  const int64_t real = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - realStart)
                           .count();
  EXPECT_GT(passed, real) << "service time runs faster than real time";
  // The added millisecond covers the fraction that duration_cast drops: 6.9 ms real counts as 6,
  // yet the clock may have moved 69,000 ms, which 10000 * 7 still allows.
  EXPECT_LE(passed, 10000 * (real + 1)) << "but no faster than its speed";
}

}  // namespace
}  // namespace betsvc::testing
