/*
 * Calculates lottery issues, draws, matches and odds from a fixed table of schedules instead of
 * reading stored data. Times are Unix seconds; calendar work is done on day numbers counted from
 * 1970-01-01 in the service's zone. MakeIssue builds an issue from a day and a slot, IssuesBetween
 * lists issues by closing time, and FindIssue goes back from issue text to the issue. Draws,
 * matches, results and odds come from hashes of the service number, the issue text and a salt, so
 * repeated calls with the same arguments agree without anything being saved.
 */
#include "service/Catalog.h"

#include <algorithm>
#include <cstdio>

#include "engine/LotteryTable.h"

namespace betsvc {

namespace {

// Bit n stands for weekday n as Weekday returns it, with Sunday as bit 0. Tuesday, Thursday and
// Sunday together make 4 + 16 + 1 = 21. Friday's bit, 32, occurs only inside kAll.
constexpr unsigned kSun = 1, kMon = 2, kTue = 4, kWed = 8, kThu = 16, kSat = 64, kAll = 127;

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // January and February count as the last months of the year before, which puts the leap day at
  // the end of the shifted year. 1 March therefore has doy 0.
  y -= m <= 2;
  // The calendar repeats every 400 years, or 146097 days. The adjustment makes the division round
  // down for negative years.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
  int y;
  unsigned m, d;
};

// Undoes DaysFromCivil with the same March-based year. For day 0, doe is 135080, yoe 369 and doy
// 306, which gives mp 10 and so 1 January; the year moves up from 1969 to 1970 because the month
// is at most 2.
Civil CivilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<int>(y + (m <= 2)), m, d};
}

// C++ division rounds towards zero; this rounds down, so one second before the epoch belongs to
// day -1 and not to day 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Shifts the time into the service's zone before cutting it into days. DayStart goes the other way
// and gives the Unix time of that day's midnight.
int64_t ServiceDay(int64_t unixSeconds) { return FloorDiv(unixSeconds + kServiceZone, 86400); }
int64_t DayStart(int64_t day) { return day * 86400 - kServiceZone; }
// Day 0 was a Thursday, and (0 + 11) % 7 gives 4. Adding 11 rather than 4 keeps the sum positive
// for days before 1970.
int Weekday(int64_t day) { return static_cast<int>(((day % 7) + 11) % 7); }  // 0 = Sunday

// The format must take exactly one long long argument.
std::string Fmt(const char* f, long long a) {
  char buf[32];
  std::snprintf(buf, sizeof buf, f, a);
  return buf;
}

std::string DateDigits(int64_t day, bool fourDigitYear) {
  Civil c = CivilFromDays(day);
  char buf[16];
  if (fourDigitYear) {
    std::snprintf(buf, sizeof buf, "%04d%02u%02u", c.y, c.m, c.d);
  } else {
    std::snprintf(buf, sizeof buf, "%02d%02u%02u", c.y % 100, c.m, c.d);
  }
  return buf;
}

std::optional<int64_t> DayOfDigits(const std::string& s) {  // yyyymmdd
  if (s.size() != 8 || !std::all_of(s.begin(), s.end(), ::isdigit)) return std::nullopt;
  int y = std::stoi(s.substr(0, 4));
  unsigned m = static_cast<unsigned>(std::stoi(s.substr(4, 2)));
  unsigned d = static_cast<unsigned>(std::stoi(s.substr(6, 2)));
  if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
  int64_t day = DaysFromCivil(y, m, d);
  // Converting back catches days the month does not have: 20230230 comes back as 2 March and is
  // refused.
  Civil back = CivilFromDays(day);
  if (back.m != m || back.d != d) return std::nullopt;
  return day;
}

// The SplitMix64 step. The arithmetic is unsigned and is meant to wrap.
uint64_t Mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

// The salt separates values drawn for the same issue: 0 for the draw, the match number for odds,
// from 1000 for matches and from 5000 for results. Changing this hash or Mix would change the
// results of past issues too.
uint64_t Seed(int serviceNo, const std::string& text, uint64_t salt = 0) {
  uint64_t h = 1469598103934665603ull ^ static_cast<uint64_t>(serviceNo);
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return Mix(h ^ Mix(salt));
}

// Needs a period above zero, so callers check lot.quick first. A period of 15 minutes gives 96
// issues a day.
int PerDay(const LotteryDef& lot) { return 1440 / lot.periodMinutes; }

bool IsSlotDay(const LotteryDef& lot, int64_t day) {
  return lot.quick || (lot.weekdays >> Weekday(day)) & 1u;
}

// The number of draw days of the lottery from 1 January up to `day`.
int SeqInYear(const LotteryDef& lot, int64_t day) {
  Civil c = CivilFromDays(day);
  int n = 0;
  // The day itself is counted, so the first draw day of a year has number 1.
  for (int64_t d = DaysFromCivil(c.y, 1, 1); d <= day; ++d) n += IsSlotDay(lot, d);
  return n;
}

// Only the forms with a slot number use k. Slot 7 on 6 May 2024 is "240506007" in kDate6Seq3 and
// "2024050607" in kDate8Seq2.
std::string ExpectOf(const LotteryDef& lot, int64_t day, int k) {
  switch (lot.form) {
    case IssueForm::kDate8Seq2:
      return DateDigits(day, true) + Fmt("%02lld", k);
    case IssueForm::kDate6Seq3:
      return DateDigits(day, false) + Fmt("%03lld", k);
    case IssueForm::kDate6Seq2:
      return DateDigits(day, false) + Fmt("%02lld", k);
    case IssueForm::kYearSeq3:
      return Fmt("%04lld", CivilFromDays(day).y) + Fmt("%03lld", SeqInYear(lot, day));
    case IssueForm::kYearShortSeq3:
      return Fmt("%02lld", CivilFromDays(day).y % 100) + Fmt("%03lld", SeqInYear(lot, day));
    case IssueForm::kMonday6:
      // The issue closes on a Sunday but is named after the Monday six days earlier; FindIssue
      // adds the six days back.
      return DateDigits(day - 6, false);
    case IssueForm::kDate8:
      return DateDigits(day, true);
  }
  return {};
}

int64_t SlowClose(const LotteryDef& lot, int64_t day) {
  return DayStart(day) + lot.closeMinute * 60;
}

Issue MakeIssue(const LotteryDef& lot, int64_t day, int k) {
  Issue is;
  // The issue keeps a pointer to lot, so lot must outlive it. The entries of Lotteries() do.
  is.lot = &lot;
  is.expect = ExpectOf(lot, day, k);
  if (lot.quick) {
    // Slots run back to back from midnight and k starts at 1, so slot 2 of a 15-minute lottery
    // runs from 00:15 to 00:30.
    is.start = DayStart(day) + static_cast<int64_t>(k - 1) * lot.periodMinutes * 60;
    is.end = is.start + lot.periodMinutes * 60;
    is.official = is.end + 60;
    is.upload = is.end;
  } else {
    is.end = SlowClose(lot, day);
    // Sale opens when the previous draw day's issue closes. The search goes back eight days at
    // most, which is enough for a weekly lottery, whose previous day is seven days back.
    int64_t prev = day - 1;
    while (!IsSlotDay(lot, prev) && prev > day - 8) --prev;
    is.start = SlowClose(lot, prev);
    is.official = is.end + 30 * 60;
    is.upload = is.end - 60 * 60;
  }
  return is;
}

// MatchesOf picks from these tables by hash with the fixed sizes 20 and 4, so a change in length
// must be made there too. Reordering the names changes the matches of existing issues.
const char* kTeams[] = {"北京国安",   "上海申花",   "山东泰山", "广州队",     "河南队",
                        "天津津门虎", "成都蓉城",   "武汉三镇", "长春亚泰",   "浙江队",
                        "沧州雄狮",   "大连人",     "阿森纳",   "切尔西",     "利物浦",
                        "曼城",       "拜仁慕尼黑", "多特蒙德", "皇家马德里", "巴塞罗那"};
const char* kLeagues[] = {"中超", "英超", "德甲", "西甲"};

}  // namespace

std::string ServiceTimeText(int64_t t) {
  int64_t local = t + kServiceZone;
  Civil c = CivilFromDays(FloorDiv(local, 86400));
  // The floored division keeps s between 0 and 86399, also for times before 1970.
  int64_t s = local - FloorDiv(local, 86400) * 86400;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02d:%02d:%02d", c.y, c.m, c.d,
                static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60),
                static_cast<int>(s % 60));
  return buf;
}

std::string ServiceDateText(int64_t t) { return ServiceTimeText(t).substr(0, 10); }

std::optional<int64_t> ParseServiceTime(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  int n = std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
  // Three fields are a date alone, which means midnight; six are a full time. A time cut off after
  // the hour or the minute is refused.
  if (n != 3 && n != 6) return std::nullopt;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
      s > 59) {
    return std::nullopt;
  }
  return DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 + h * 3600 +
         mi * 60 + s - kServiceZone;
}

namespace {

// A lottery betsvc sells, with its schedule. The service number it is sold
// under and whether it is quick are the client's facts of the lottery: the
// number the client sends for it or, where the client sends none, the number
// the service's records carry.
LotteryDef Sold(int32_t lotteryType, const char* name, IssueForm form, int periodMinutes,
                unsigned weekdays, int closeMinute, CodeForm code, int picks, int maxNo,
                int picks2 = 0, int max2 = 0) {
  int32_t serviceNo = ServiceNoOf(lotteryType);
  if (serviceNo == 0) {
    const TLotteryRow* row = LotteryRow(lotteryType);
    serviceNo = row ? row->recordNo : 0;
  }
  return LotteryDef{serviceNo, lotteryType,   name,     HasLotFlag(lotteryType, kLotQuick),
                    form,      periodMinutes, weekdays, closeMinute,
                    code,      picks,         maxNo,    picks2,
                    max2};
}

}  // namespace

// Built on the first call and not changed afterwards, so the pointers that FindLottery and
// MakeIssue take into it stay valid.
const std::vector<LotteryDef>& Lotteries() {
  using F = IssueForm;
  using C = CodeForm;
  constexpr int kEvening = 20 * 60;
  // The period is 0 for lotteries scheduled by weekdays and a closing minute. picks is the number
  // of digits, numbers or matches in a draw, and the last pair describes a second zone: 6 of 33
  // plus 1 of 16, for example.
  static const std::vector<LotteryDef> kSold = {
      Sold(kLotSsl, "时时乐", F::kDate8Seq2, 30, 0, 0, C::kDigits, 3, 9),
      Sold(kLotSsc, "重庆时时彩", F::kDate6Seq3, 12, 0, 0, C::kDigits, 5, 9),
      Sold(kLotDlc, "11选5", F::kDate8Seq2, 15, 0, 0, C::kNumbers, 5, 11),
      Sold(kLotKl123, "快乐123", F::kDate6Seq2, 30, 0, 0, C::kNumbers, 3, 30),
      Sold(kLotJlc, "即乐彩", F::kDate8Seq2, 20, 0, 0, C::kNumbers, 5, 22),
      Sold(kLotJxSsc, "江西时时彩", F::kDate6Seq3, 15, 0, 0, C::kDigits, 5, 9),
      Sold(kLotSsq, "双色球", F::kYearSeq3, 0, kTue | kThu | kSun, kEvening, C::kNumbers, 6, 33, 1,
           16),
      // One five-digit draw serves the 3-digit and the 5-digit lottery.
      Sold(kLotP3, "排列三", F::kYearSeq3, 0, kAll, kEvening, C::kDigits, 5, 9),
      Sold(kLot3D, "福彩3D", F::kYearSeq3, 0, kAll, kEvening, C::kDigits, 3, 9),
      Sold(kLotSlt, "超级大乐透", F::kYearSeq3, 0, kMon | kWed | kSat, kEvening, C::kNumbers, 5, 35,
           2, 12),
      Sold(kLotSfc, "胜负彩", F::kYearShortSeq3, 0, kSat, kEvening, C::kMatches, 14, 0),
      Sold(kLotBqc, "六场半全场", F::kYearShortSeq3, 0, kSat, kEvening, C::kMatches, 6, 0),
      Sold(kLotJq4, "四场进球", F::kYearShortSeq3, 0, kSat, kEvening, C::kMatches, 4, 0),
      Sold(kLotBd, "北京单场", F::kMonday6, 0, kSun, 23 * 60, C::kMatches, 10, 0),
      Sold(kLotJc, "竞彩足球", F::kDate8, 0, kAll, 23 * 60 + 30, C::kMatches, 8, 0),
  };
  return kSold;
}

const LotteryDef* FindLottery(int serviceNo) {
  for (const auto& l : Lotteries()) {
    if (l.serviceNo == serviceNo) return &l;
  }
  return nullptr;
}

const LotteryDef* FindLotteryByType(int lotteryType) {
  // A lottery sent under another lottery's number (19 as 1, 35 as 5) is sold
  // as that lottery.
  if (const int32_t sent = ServiceNoOf(lotteryType)) return FindLottery(sent);
  // Reached only when no number is sent for the type. A sent number that is not sold has already
  // returned null above.
  for (const auto& l : Lotteries()) {
    if (l.lotteryType == lotteryType) return &l;
  }
  return nullptr;
}

// Gives 0 when the text is empty, not a number or too large. Leading zeros are lost, so the number
// cannot be turned back into issue text.
int64_t Issue::Number() const {
  try {
    return std::stoll(expect);
  } catch (...) {
    return 0;
  }
}

std::vector<Issue> IssuesBetween(const LotteryDef& lot, int64_t from, int64_t to, size_t cap) {
  std::vector<Issue> out;
  // The last slot of a quick day closes at midnight, which already belongs to the next day, so the
  // search has to start a day early. The result is in order of closing time.
  for (int64_t day = ServiceDay(from) - 1; day <= ServiceDay(to) + 1 && out.size() < cap; ++day) {
    if (!IsSlotDay(lot, day)) continue;
    int slots = lot.quick ? PerDay(lot) : 1;
    for (int k = 1; k <= slots && out.size() < cap; ++k) {
      // The closing time is worked out before MakeIssue so that slots outside the range cost no
      // text building. Both ends of the range are included.
      int64_t end = lot.quick ? DayStart(day) + static_cast<int64_t>(k) * lot.periodMinutes * 60
                              : SlowClose(lot, day);
      if (end < from || end > to) continue;
      out.push_back(MakeIssue(lot, day, k));
    }
  }
  return out;
}

// Splits the text by the fixed length of the lottery's form into a day and a slot, builds the
// issue from them and accepts it only if it carries the same text.
std::optional<Issue> FindIssue(const LotteryDef& lot, const std::string& expect) {
  if (expect.empty() || !std::all_of(expect.begin(), expect.end(), ::isdigit)) return std::nullopt;
  std::optional<int64_t> day;
  int k = 1;
  auto seq = [&](size_t n) { return std::stoi(expect.substr(expect.size() - n)); };
  switch (lot.form) {
    case IssueForm::kDate8Seq2:
      if (expect.size() != 10) return std::nullopt;
      day = DayOfDigits(expect.substr(0, 8));
      k = seq(2);
      break;
    case IssueForm::kDate6Seq3:
      if (expect.size() != 9) return std::nullopt;
      // Two-digit years are read as 20xx.
      day = DayOfDigits("20" + expect.substr(0, 6));
      k = seq(3);
      break;
    case IssueForm::kDate6Seq2:
      if (expect.size() != 8) return std::nullopt;
      day = DayOfDigits("20" + expect.substr(0, 6));
      k = seq(2);
      break;
    case IssueForm::kYearSeq3:
    case IssueForm::kYearShortSeq3: {
      size_t yl = lot.form == IssueForm::kYearSeq3 ? 4 : 2;
      if (expect.size() != yl + 3) return std::nullopt;
      int y = std::stoi(expect.substr(0, yl)) + (yl == 2 ? 2000 : 0);
      int n = seq(3);
      int count = 0;
      // Walks the year to its n-th draw day. Number 0, or one past the last draw, leaves day empty
      // and is refused below.
      for (int64_t d = DaysFromCivil(y, 1, 1); d < DaysFromCivil(y + 1, 1, 1); ++d) {
        if (IsSlotDay(lot, d) && ++count == n) {
          day = d;
          break;
        }
      }
      break;
    }
    case IssueForm::kMonday6:
      if (expect.size() != 6) return std::nullopt;
      day = DayOfDigits("20" + expect);
      if (day) *day += 6;
      break;
    case IssueForm::kDate8:
      if (expect.size() != 8) return std::nullopt;
      day = DayOfDigits(expect);
      break;
  }
  // Also refuses well-formed dates without a draw, such as a kMonday6 date that is not a Monday,
  // since six days later is then no Sunday.
  if (!day || !IsSlotDay(lot, *day)) return std::nullopt;
  if (lot.quick && (k < 1 || k > PerDay(lot))) return std::nullopt;
  Issue is = MakeIssue(lot, *day, lot.quick ? k : 1);
  if (is.expect != expect) return std::nullopt;
  return is;
}

std::vector<Issue> OpenIssues(const LotteryDef& lot, int64_t now, size_t count) {
  int64_t span =
      lot.quick ? static_cast<int64_t>(count + 2) * lot.periodMinutes * 60 + 86400 : 70 * 86400;
  // Starting at now + 1 leaves out an issue that closes at this very second. The slow span of 70
  // days holds ten weekly draws, so fewer than count may come back.
  std::vector<Issue> all = IssuesBetween(lot, now + 1, now + span, count);
  return all;
}

bool SoldNow(const Issue& issue, int64_t now) {
  if (issue.OnSale(now)) return true;
  // A quick issue can be bought before its start if it is among the next kQuickIssuesOffered; a
  // slow one only while it is on sale.
  if (!issue.lot || !issue.lot->quick || now >= issue.start) return false;
  for (const Issue& offered : OpenIssues(*issue.lot, now, kQuickIssuesOffered))
    if (offered.expect == issue.expect) return true;
  return false;
}

std::vector<Issue> RecentDraws(const LotteryDef& lot, int64_t now, size_t count) {
  int64_t span =
      lot.quick ? static_cast<int64_t>(count + 2) * lot.periodMinutes * 60 + 86400 : 150 * 86400;
  // The list runs from old to new and a small cap would cut off the newest, so the cap is large
  // and count is applied while walking backwards.
  std::vector<Issue> all = IssuesBetween(lot, now - span, now, 100000);
  std::vector<Issue> out;
  for (auto it = all.rbegin(); it != all.rend() && out.size() < count; ++it) {
    if (it->Drawn(now)) out.push_back(*it);
  }
  return out;
}

// Takes no clock and answers for future issues as well, so the caller checks Drawn first, as
// RecentDraws does.
Draw DrawOf(const Issue& issue) {
  const LotteryDef& lot = *issue.lot;
  uint64_t h = Seed(lot.serviceNo, issue.expect);
  Draw d;
  // Each call moves the hash on, so the order of calls is part of the result: an extra call early
  // on would change the later digits, the sales and the pool.
  auto next = [&h]() { return h = Mix(h); };
  if (lot.code == CodeForm::kDigits) {
    for (int i = 0; i < lot.picks; ++i) {
      char c = static_cast<char>('0' + next() % 10);
      d.code += c;
      if (i) d.ballCode += ',';
      d.ballCode += c;
    }
  } else if (lot.code == CodeForm::kNumbers) {
    auto zone = [&](int picks, int maxNo) {
      std::vector<int> pool;
      for (int n = 1; n <= maxNo; ++n) pool.push_back(n);
      std::vector<int> got;
      for (int i = 0; i < picks; ++i) {
        // Each number taken leaves the pool, so none repeats. picks must not exceed maxNo, or the
        // pool would run empty and the modulo would divide by zero.
        size_t j = next() % pool.size();
        got.push_back(pool[j]);
        pool.erase(pool.begin() + static_cast<long>(j));
      }
      std::sort(got.begin(), got.end());
      std::string s;
      for (int n : got) {
        if (!s.empty()) s += ' ';
        s += Fmt("%02lld", n);
      }
      return s;
    };
    d.code = zone(lot.picks, lot.maxNo);
    if (lot.picks2 > 0) {
      d.code += '+';
      d.code += zone(lot.picks2, lot.max2);
    }
    d.ballCode = d.code;
  } else {
    for (const Match& m : MatchesOf(issue)) {
      // A week after the official time is later than two hours past the last kickoff in each form,
      // so the draw always has final results.
      MatchResult r = ResultOf(issue, m, issue.official + 7 * 86400);
      d.code += r.spf == "-1" ? "*" : r.spf;
    }
    d.ballCode = d.code;
  }
  d.sales = static_cast<int64_t>(next() % 90000000) + 10000000;
  d.pool = static_cast<int64_t>(next() % 500000000);
  return d;
}

std::vector<Match> MatchesOf(const Issue& issue) {
  const LotteryDef& lot = *issue.lot;
  std::vector<Match> out;
  if (lot.code != CodeForm::kMatches) return out;
  int64_t first;
  int64_t step;
  if (lot.form == IssueForm::kMonday6) {
    first = issue.end - 6 * 86400 - 11 * 3600;  // Monday 12:00
    step = 15 * 3600;
  } else if (lot.form == IssueForm::kDate8) {
    first = issue.end - 11 * 3600 - 30 * 60;  // 12:00 of the match day
    // Eight matches 75 minutes apart put the last kickoff at 20:45, before the issue closes at
    // 23:30.
    step = 75 * 60;
  } else {
    first = issue.end + 60 * 60;  // the pools close before their matches kick off
    step = 30 * 60;
  }
  for (int i = 0; i < lot.picks; ++i) {
    uint64_t h = Seed(lot.serviceNo, issue.expect, static_cast<uint64_t>(i) + 1000);
    Match m;
    m.itemid = i + 1;
    size_t a = h % 20, b = (h >> 8) % 19;
    // b is drawn from 19 values and stepped over a, so a team never plays itself: a = 5 and b = 5
    // gives b = 6.
    if (b >= a) ++b;
    m.home = kTeams[a];
    m.away = kTeams[b];
    m.league = kLeagues[(h >> 16) % 4];
    m.kickoff = first + i * step;
    m.saleEnd = m.kickoff - 10 * 60;
    m.handicap = static_cast<int>((h >> 20) % 3) - 1;
    // Odds are in ten-thousandths, as FixedPoint prints them, so this one runs from 1.2 to just
    // under 4.2.
    m.odds3 = 12000 + static_cast<int64_t>((h >> 24) % 30000);
    m.odds1 = 25000 + static_cast<int64_t>((h >> 32) % 15000);
    m.odds0 = 15000 + static_cast<int64_t>((h >> 40) % 40000);
    out.push_back(m);
  }
  return out;
}

MatchResult ResultOf(const Issue& issue, const Match& m, int64_t now) {
  // A match counts as finished two hours after kickoff; until then each field is "-1".
  if (now < m.kickoff + 2 * 3600) return {"-1", "-1", "-1", "-1", "-1"};
  uint64_t h = Seed(issue.lot->serviceNo, issue.expect, static_cast<uint64_t>(m.itemid) + 5000);
  int hg = static_cast<int>(h % 5), ag = static_cast<int>((h >> 8) % 4);
  int hh = hg / 2, ha = ag / 2;
  auto res = [](int x, int y) { return x > y ? '3' : x == y ? '1' : '0'; };
  MatchResult r;
  r.spf = std::string(1, res(hg, ag));
  r.jqs = std::to_string(std::min(hg + ag, 7));
  int total = hg + ag;
  // Combines two facts: 2 for three goals or more, plus 1 for an odd total. A 3:2 match has five
  // goals and gives 3; its half-time score is taken as 1:1, so bqc is "13".
  r.sxp = std::to_string((total >= 3 ? 2 : 0) + (total % 2 == 1 ? 1 : 0));
  r.cbf = std::to_string(hg) + std::to_string(ag);
  r.bqc = std::string(1, res(hh, ha)) + res(hg, ag);
  return r;
}

std::vector<std::pair<std::string, int64_t>> OddsOf(const Issue& issue, const Match& m,
                                                    const std::string& play) {
  std::vector<std::string> names;
  if (play == "spf") {
    // These odds come from the match itself, raised by 0.05. The other plays hash each option's
    // name, and an unknown play returns an empty list.
    return {{"sp3", m.odds3 + 500}, {"sp1", m.odds1 + 500}, {"sp0", m.odds0 + 500}};
  } else if (play == "jqs") {
    for (int i = 0; i <= 7; ++i) names.push_back("jqs" + std::to_string(i));
  } else if (play == "sxp") {
    names = {"sxp3", "sxp2", "sxp1", "sxp0"};
  } else if (play == "cbf") {
    for (const char* s :
         {"10", "20", "21", "30", "31", "32", "40", "41", "42", "90", "00", "11", "22",
          "33", "99", "01", "02", "12", "03", "13", "23", "04", "14", "24", "09"}) {
      names.push_back(std::string("spcbf") + s);
    }
  } else if (play == "bqc") {
    for (const char* s : {"33", "31", "30", "13", "11", "10", "03", "01", "00"}) {
      names.push_back(std::string("spbqc") + s);
    }
  }
  std::vector<std::pair<std::string, int64_t>> out;
  for (const auto& n : names) {
    uint64_t h = Seed(issue.lot->serviceNo, issue.expect + n, static_cast<uint64_t>(m.itemid));
    out.emplace_back(n, 15000 + static_cast<int64_t>(h % 400000));
  }
  return out;
}

// value is in ten-thousandths. Extra digits are cut off, not rounded: 12345 with two decimals
// gives "1.23". More than four decimals are treated as four.
std::string FixedPoint(int64_t value, int decimals) {
  bool neg = value < 0;
  // The sign is handled apart because dividing would lose it for small amounts: -500 has a whole
  // part of 0 but must print as "-0.05".
  uint64_t v = neg ? static_cast<uint64_t>(-value) : static_cast<uint64_t>(value);
  uint64_t whole = v / 10000, frac = v % 10000;
  std::string out;
  if (neg) out += '-';
  out += std::to_string(whole);
  if (decimals > 0) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04llu", static_cast<unsigned long long>(frac));
    out += '.';
    out += std::string(buf, static_cast<size_t>(std::min(decimals, 4)));
  }
  return out;
}

}  // namespace betsvc
