// The lotteries the service sells, their issue schedules and their draws.
// Schedules are a pure function of the clock, so every issue and every draw
// is the same on every run without being stored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace betsvc {

// Service time is China standard time: every time text the service writes is
// UTC+8 wall-clock time, and "timestamp"/"longtime" are Unix milliseconds.
constexpr int64_t kServiceZone = 8 * 3600;
std::string ServiceTimeText(int64_t unixSeconds);                  // yyyy-mm-dd hh:mm:ss
std::optional<int64_t> ParseServiceTime(const std::string& text);  // inverse; date alone = 00:00:00
std::string ServiceDateText(int64_t unixSeconds);                  // yyyy-mm-dd

enum class IssueForm {
  kDate8Seq2,
  kDate6Seq3,
  kDate6Seq2,
  kYearSeq3,
  kYearShortSeq3,
  kMonday6,
  kDate8
};
enum class CodeForm { kDigits, kNumbers, kMatches };

struct LotteryDef {
  int serviceNo;    // the number it is sold under, from the client's lottery table
  int lotteryType;  // the client's number for the default play
  const char* name;
  bool quick;  // from the client's lottery table
  IssueForm form;
  int periodMinutes;  // quick: minutes per issue; the day holds 1440 / period issues
  unsigned weekdays;  // slow: draw days, bit 0 = Sunday
  int closeMinute;    // slow: close of sale, minutes after midnight
  CodeForm code;
  int picks;   // digits, numbers or matches of a draw
  int maxNo;   // highest number of the first zone
  int picks2;  // numbers of the second zone
  int max2;
};

const std::vector<LotteryDef>& Lotteries();
const LotteryDef* FindLottery(int serviceNo);
// The lottery sold under the number the client sends for a LotteryType (41 is
// sent as 25, and so on); a lottery the client sends no number for by its own
// LotteryType.
const LotteryDef* FindLotteryByType(int lotteryType);

struct Issue {
  const LotteryDef* lot = nullptr;
  std::string expect;
  int64_t start = 0;     // start of sale (Unix seconds)
  int64_t end = 0;       // close of sale
  int64_t official = 0;  // official close; the draw is published then
  int64_t upload = 0;    // close of bet-file uploads (slow lotteries)
  int64_t Number() const;
  bool OnSale(int64_t now) const { return now >= start && now < end; }
  bool Drawn(int64_t now) const { return now >= official; }
};

// All issues whose close of sale lies in [from, to], in time order.
std::vector<Issue> IssuesBetween(const LotteryDef& lot, int64_t from, int64_t to, size_t cap);
std::optional<Issue> FindIssue(const LotteryDef& lot, const std::string& expect);
// The issue on sale at `now` followed by the next ones.
std::vector<Issue> OpenIssues(const LotteryDef& lot, int64_t now, size_t count);
// The quick issues the issue list offers: the one on sale and the next ones,
// which a purchase may buy ahead of their sale.
inline constexpr size_t kQuickIssuesOffered = 30;
// True when a purchase (not a chase) may buy the issue now: it is on sale, or
// it is a quick issue among those the issue list offers.
bool SoldNow(const Issue& issue, int64_t now);
// Drawn issues, newest first.
std::vector<Issue> RecentDraws(const LotteryDef& lot, int64_t now, size_t count);

struct Draw {
  std::string code;      // "12345", "01 02 03 04 05", "01 02 03 04 05 06+07"
  std::string ballCode;  // second form: "1,2,3,4,5" or the zone form
  int64_t sales = 0;
  int64_t pool = 0;
};
Draw DrawOf(const Issue& issue);

struct Match {
  int itemid = 0;
  std::string home, away, league;
  int64_t kickoff = 0, saleEnd = 0;
  int handicap = 0;
  int64_t odds3 = 0, odds1 = 0, odds0 = 0;  // x10000
};
std::vector<Match> MatchesOf(const Issue& issue);
// Results when the match is over: rzspf, rzjqs, rzsxp, rzcbf, rzbqc; "-1" before.
struct MatchResult {
  std::string spf, jqs, sxp, cbf, bqc;
};
MatchResult ResultOf(const Issue& issue, const Match& m, int64_t now);
// Reference odds (x10000) of one play, in the attribute order the client reads.
std::vector<std::pair<std::string, int64_t>> OddsOf(const Issue& issue, const Match& m,
                                                    const std::string& play);

std::string FixedPoint(int64_t value, int decimals = 2);  // x10000 value as decimal text

}  // namespace betsvc
