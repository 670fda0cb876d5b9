// The answer readers on small answers: the money and purchase readings, the
// plain-route reduction, answer times, the issue list and its sale deadlines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/LotteryTable.h"
#include "protocol/Answers.h"

namespace protocol {
namespace {

// A pugi node is a handle into its document and owns nothing, so the document must outlive every
// use of the node.
pugi::xml_node Root(const TAnswerDoc& doc) { return AnswerRoot(doc); }

// Builds the expected times in the machine's own time zone, so comparisons hold wherever the tests
// run. std::tm counts years from 1900 and months from 0: December 2026 is 126 and 11.
TRecTime Local(int y, int mo, int d, int h, int mi, int s) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  // -1 lets mktime work out whether daylight saving time applies; a fixed 0 could shift summer
  // dates by an hour.
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

// Text and number are checked on the same answer: the text keeps its separators, while the number
// counts ten-thousandths, so "1,234.56" becomes 12345600.
TEST(MoneyAnswer, AmountIsTheMoneyAttributeAfterItsMarker) {
  struct Case {
    const char* why;
    std::string answer;
    std::string text;
    int64_t amount;
  };
  // A dollar amount wins over a yuan amount on either side of it, so the order of elements does
  // not decide. Without a marker the attribute is no amount at all, even if it holds a plain
  // number such as 12.00.
  const Case cases[] = {
      {"yuan amount with thousands separators",
       R"(<Resp errcode="0000"><a money="￥1,234.56"/></Resp>)", "1,234.56", 12345600},
      {"dollar amount", R"(<Resp><a money="$88.5"/></Resp>)", "88.5", 885000},
      {"dollar replaces a yuan amount before it",
       R"(<Resp><a money="￥1.00"/><b money="$2.25"/></Resp>)", "2.25", 22500},
      {"dollar replaces a yuan amount after it",
       R"(<Resp><a money="$3.50"/><b money="￥9.99"/></Resp>)", "3.50", 35000},
      {"amount not on the root's first child",
       R"(<Resp><user name="x"/><user><row money="￥7.25"/></user></Resp>)", "7.25", 72500},
      {"more attributes and elements after the amount",
       R"(<Resp><a money="￥7" day="2026-12-14"/><b/></Resp>)", "7", 70000},
      {"no marker", R"(<Resp errcode="0000"><a money="12.00"/></Resp>)", "", 0},
      {"marker without amount", R"(<Resp><a money="$"/></Resp>)", "", 0},
      {"the service's own layout", "<Resp errcode=\"0000\"><row money=\"￥20.50\"  /></Resp>",
       "20.50", 205000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const TAnswerDoc doc = ParseAnswer(c.answer);
    EXPECT_EQ(MoneyAmountText(Root(doc)), c.text);
    EXPECT_EQ(MoneyAmount(Root(doc)), c.amount);
  }
  // A null node is accepted and reads as no amount.
  EXPECT_EQ(MoneyAmountText(pugi::xml_node()), "");
}

TEST(MoneyAnswer, AmountTextReading) {
  // The first row also fixes the rounding: 1,000,000.00005 is 10000000000.5 ten-thousandths and
  // must give 10000000001, so the half is not cut off. Blanks around the number are ignored and a
  // minus sign is kept.
  const std::pair<const char*, int64_t> cases[] = {
      {"\"1,000,000.00005", 10000000001},  // separators and the first quote go
      {"12.5\"", 125000},                  // only the first quote goes
      {"\"12.5\"", 0},                     // a second quote spoils the number
      {"abc", 0},
      {"", 0},
      {" 3.25 ", 32500},
      {"-1.5", -15000},
      {"1e300", 0},  // no 64-bit count of ten-thousandths holds it: not an amount
  };
  for (const auto& [text, amount] : cases) EXPECT_EQ(ParseMoneyAmount(text), amount) << text;
}

TEST(PurchaseAnswer, ProjectIdOnErrcodeZeroElseErrdesc) {
  // The code is compared as a number, so "0000" and "0" both mean success and give "P" plus the
  // id, at whatever depth the project element lies. With another code the description wins, even
  // if a project id is present.
  const std::pair<std::string, std::string> cases[] = {
      {R"(<Resp errcode="0000" errdesc=""><project id="8812"/></Resp>)", "P8812"},
      {R"(<Resp errcode="0" errdesc="ok"><r><project id="5"/></r></Resp>)", "P5"},
      {R"(<Resp errcode="0001" errdesc="余额不足"><project id="9"/></Resp>)", "余额不足"},
      {R"(<Resp errcode="-3" errdesc="期号已截止"/>)", "期号已截止"},
      // A padded code is still the number it shows: a refusal, not a purchase.
      {R"(<Resp errcode=" 1002 " errdesc="余额不足"><project id="9"/></Resp>)", "余额不足"},
      {R"(<Resp errcode="x"><project id="5"/></Resp>)", "P5"},  // non-numbers read as 0
  };
  // The temporary document lives until the end of the full expression, so the node from Root() is
  // still valid inside the call.
  for (const auto& [answer, text] : cases)
    EXPECT_EQ(PurchaseAnswerText(Root(ParseAnswer(answer))), text) << answer;
  // This overload takes the answer text itself and does its own parsing.
  EXPECT_EQ(PurchaseAnswerText(std::string_view(R"(<Resp errcode="0"><project id="1"/></Resp>)")),
            "P1");
  EXPECT_THROW(ParseAnswer("<Resp"), AnswerError);
  // The same failure must also be caught as the wider ProtocolError, so that callers who handle
  // only that type still see it.
  EXPECT_THROW(ParseAnswer("<Resp"), ProtocolError);
}

TEST(ReduceReply, OneReadingPerCommand) {
  struct Case {
    const char* code;
    std::string answer;
    std::string expected;
  };
  // The command code picks the reading, not the shape of the answer: 8224 and 8230 give the money
  // text, 8101 the purchase text, 8247 the time attribute. The 8214 row gives "0" although a
  // description is there, the 8225 row shows that a missing description reads as empty, and 8201
  // passes the answer through unchanged.
  const Case cases[] = {
      {"8224", R"(<Resp errcode="0000"><user><row money="￥1,234.50"/></user></Resp>)", "1,234.50"},
      {"8230", R"(<Resp errcode="0000"><a><row money="$7.00"/><row money="￥9.00"/></a></Resp>)",
       "7.00"},
      {"8101", R"(<Resp errcode="0000"><project id="8812"/></Resp>)", "P8812"},
      {"8247", R"(<Resp errcode="0000"><time time="2026-12-14 10:00:00"/></Resp>)",
       "2026-12-14 10:00:00"},
      {"8214", R"(<Resp errcode="0000" errdesc="查询无数据"/>)", "0"},
      {"8002", R"(<Resp errcode="9" errdesc="原密码错误"/>)", "原密码错误"},
      {"8225", R"(<Resp errcode="0001"/>)", ""},
      {"8201", "<Resp/>", "<Resp/>"},
  };
  for (const auto& c : cases) {
    const TAnswerDoc doc = ParseAnswer(c.answer);
    // The raw text goes in beside the parsed root because some commands return it as it came; both
    // must stem from the same answer.
    EXPECT_EQ(ReduceReply(c.code, c.answer, Root(doc)), c.expected) << c.code;
  }
}

TEST(AnswerTime, FormsOfTheServiceAndBadTexts) {
  struct Case {
    const char* why;
    const char* text;
    std::optional<TRecTime> expected;
  };
  // Either separator is accepted, but a date must not mix them. Seconds, or the whole time of day,
  // may be missing and count as zero. Day and hour are checked against the calendar and the clock:
  // 29 February passes in 2024 and fails in 2026, and hour 24 is not taken as the next midnight.
  const Case cases[] = {
      {"full form", "2026-12-14 09:08:07", Local(2026, 12, 14, 9, 8, 7)},
      {"one-digit hour", "2026-12-14 9:08:07", Local(2026, 12, 14, 9, 8, 7)},
      {"no seconds", "2026-12-14 09:08", Local(2026, 12, 14, 9, 8, 0)},
      {"slashes", "2026/12/14 09:08:07", Local(2026, 12, 14, 9, 8, 7)},
      {"date only", "2026-12-14", Local(2026, 12, 14, 0, 0, 0)},
      {"blanks around", " 2026-12-14 09:08:07 ", Local(2026, 12, 14, 9, 8, 7)},
      {"leap day", "2024-02-29 00:00:00", Local(2024, 2, 29, 0, 0, 0)},
      {"no such day", "2026-02-29 00:00:00", std::nullopt},
      {"no such hour", "2026-12-14 24:00:00", std::nullopt},
      {"mixed separators", "2026-12/14 09:08:07", std::nullopt},
      {"trailing junk", "2026-12-14 09:08:07x", std::nullopt},
      {"empty", "", std::nullopt},
      {"a word", "yesterday", std::nullopt},
      // The clock holds nanoseconds in 64 bits: these years overflowed it.
      {"beyond the clock's last year", "9999-12-31 23:59:59", std::nullopt},
      {"before the clock's first year", "0001-01-01 00:00:00", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseAnswerTime(c.text), c.expected) << c.why;
  // Here a bad text becomes a fixed date instead of an empty result. 1900 is inside the clock's
  // range, which for 64-bit nanoseconds around 1970 runs roughly from 1677 to 2262.
  EXPECT_EQ(AnswerTimeOr1900("bad"), Local(1900, 1, 1, 0, 0, 0));
  // Writing uses the full form with padded fields: hour 9 comes out as "09".
  EXPECT_EQ(FormatAnswerTime(Local(2026, 12, 14, 9, 8, 7)), "2026-12-14 09:08:07");
}

TEST(IssueList, RecordsPerIssueWithTheirDeadlineTexts) {
  const TAnswerDoc slow = ParseAnswer(
      "<Resp errcode=\"0000\"><list>"
      "<row expect=\"2026144\" allowbuy=\"1\" buyendtime=\"2026-12-15 19:30:00\" "
      "upfileendtime=\"2026-12-15 18:00:00\"/>"
      "<row expect=\"2026145\" allowbuy=\"0\" buyendtime=\"x\" upfileendtime=\"y\"/>"
      "</list></Resp>");
  // false selects the form with expect, buyendtime and upfileendtime. The second row has allowbuy
  // 0 and is dropped, so its unreadable times do no harm.
  const TArrSlowIssue issues = ParseIssueList(Root(slow), false);
  // ASSERT rather than EXPECT, because the lines below index the first record and must not run on
  // an empty list.
  ASSERT_EQ(issues.size(), 1u);  // the closed issue is dropped
  EXPECT_EQ(issues[0].issueNo, "2026144");
  // The row has two times for twelve keys: buyendtime fills the ten from EndTime to WanCy, and
  // upfileendtime fills DsUp and DsWanUp.
  EXPECT_EQ(issues[0].Line(),
            "2026144=EndTime=2026-12-15 19:30:00;DsDg=2026-12-15 19:30:00;"
            "FsDg=2026-12-15 19:30:00;DsWanDg=2026-12-15 19:30:00;DsHmFq=2026-12-15 19:30:00;"
            "FsHmFq=2026-12-15 19:30:00;DsHmCy=2026-12-15 19:30:00;FsHmCy=2026-12-15 19:30:00;"
            "WanFq=2026-12-15 19:30:00;WanCy=2026-12-15 19:30:00;DsUp=2026-12-15 18:00:00;"
            "DsWanUp=2026-12-15 18:00:00");
  // Reads the generated text back, one deadline from each of the two source times, so writer and
  // reader must agree on the key names.
  const SaleDeadlines d = ParseSaleDeadlines(issues[0].deadlinesText);
  EXPECT_EQ(d.DsDg, Local(2026, 12, 15, 19, 30, 0));
  EXPECT_EQ(d.DsWanUp, Local(2026, 12, 15, 18, 0, 0));

  const TAnswerDoc match = ParseAnswer(
      "<Resp><l><row lotissue=\"261214\" endtime=\"2026-12-14 20:00:00\"/>"
      "<row lotissue=\"261215\" allowbuy=\"0\" endtime=\"2026-12-15 20:00:00\"/></l></Resp>");
  // true selects the match form, which takes the number from lotissue and its deadlines from the
  // single endtime.
  const TArrSlowIssue m = ParseIssueList(Root(match), true);
  ASSERT_EQ(m.size(), 2u);  // the match form keeps every row
  const SaleDeadlines md = ParseSaleDeadlines(m[0].deadlinesText);
  // Three deadlines are sampled through member pointers. DsWanUp is among them because here it
  // comes from endtime too, with no upload time of its own.
  for (auto member : {&SaleDeadlines::EndTime, &SaleDeadlines::WanCy, &SaleDeadlines::DsWanUp})
    EXPECT_EQ(md.*member, Local(2026, 12, 14, 20, 0, 0));
  // The bare text "0" parses without an error and simply holds no issues.
  EXPECT_TRUE(ParseIssueList(Root(ParseAnswer("0")), false).empty());
}

TEST(SaleDeadlinesText, TwelveKeysMissingKeysAndBadDates) {
  // The twelve times are all different, so a value stored under the wrong key cannot go unnoticed.
  const std::string all =
      "EndTime=2026-12-15 20:00:00;DsDg=2026-12-15 19:00:00;FsDg=2026-12-15 19:01:00;"
      "DsWanDg=2026-12-15 18:00:00;DsHmFq=2026-12-15 17:00:00;FsHmFq=2026-12-15 17:01:00;"
      "DsHmCy=2026-12-15 19:30:00;FsHmCy=2026-12-15 19:31:00;WanFq=2026-12-15 16:00:00;"
      "WanCy=2026-12-15 16:30:00;DsUp=2026-12-15 15:00:00;DsWanUp=2026-12-15 14:00:00";
  SaleDeadlines twelve;
  twelve.EndTime = Local(2026, 12, 15, 20, 0, 0);
  twelve.DsDg = Local(2026, 12, 15, 19, 0, 0);
  twelve.FsDg = Local(2026, 12, 15, 19, 1, 0);
  twelve.DsWanDg = Local(2026, 12, 15, 18, 0, 0);
  twelve.DsHmFq = Local(2026, 12, 15, 17, 0, 0);
  twelve.FsHmFq = Local(2026, 12, 15, 17, 1, 0);
  twelve.DsHmCy = Local(2026, 12, 15, 19, 30, 0);
  twelve.FsHmCy = Local(2026, 12, 15, 19, 31, 0);
  twelve.WanFq = Local(2026, 12, 15, 16, 0, 0);
  twelve.WanCy = Local(2026, 12, 15, 16, 30, 0);
  twelve.DsUp = Local(2026, 12, 15, 15, 0, 0);
  twelve.DsWanUp = Local(2026, 12, 15, 14, 0, 0);

  // The expected records are copies of the full one with a single deadline emptied, so a bad or
  // missing key must leave the other eleven as they were.
  SaleDeadlines noDsDg = twelve;
  noDsDg.DsDg.reset();
  SaleDeadlines badWanDg = twelve;
  badWanDg.DsWanDg.reset();
  SaleDeadlines onlyEnd;
  onlyEnd.EndTime = twelve.EndTime;
  SaleDeadlines placeholder;
  placeholder.EndTime = Local(1900, 1, 1, 0, 0, 0);

  struct Case {
    const char* why;
    std::string text;
    SaleDeadlines expected;
  };
  std::string withoutDsDg = all;
  // The erased length includes the closing semicolon, so the text stays well formed and only the
  // key is missing.
  withoutDsDg.erase(withoutDsDg.find("DsDg="), std::string("DsDg=2026-12-15 19:00:00;").size());
  std::string badDate = all;
  // 18:00:00 occurs once, under DsWanDg. 19 is the length of a date-time, so month 13 and day 40
  // take its place without moving the rest.
  badDate.replace(badDate.find("2026-12-15 18:00:00"), 19, "2026-13-40 18:00:00");
  const Case cases[] = {
      {"each of the twelve keys into its own deadline", all, twelve},
      {"keys in another order", "DsWanUp=2026-12-15 14:00:00;" + all, twelve},
      {"a missing key leaves its deadline empty", withoutDsDg, noDsDg},
      {"a bad date leaves its deadline empty", badDate, badWanDg},
      {"an unknown key and a pair without '=' are passed over",
       "Foo=2026-12-15 01:00:00;EndTime=2026-12-15 20:00:00;junk", onlyEnd},
      {"the empty text", "", SaleDeadlines{}},
      {"the 1900 placeholder is a date-time like any other", "EndTime=1900-01-01 00:00:00",
       placeholder},
  };
  // Whole records are compared, so a deadline that a text does not name must be empty, not just
  // unchecked.
  for (const auto& c : cases) EXPECT_EQ(ParseSaleDeadlines(c.text), c.expected) << c.why;
}

// The result is a time whose local reading equals the Beijing wall clock, eight hours ahead of
// UTC, whatever zone the machine is in. The trailing 123 of the first text does not count:
// 1797213600 are the seconds.
TEST(ServerTime, UnixSecondsAsBeijingWallClock) {
  // 2026-12-14 02:00:00 UTC is 10:00:00 in Beijing.
  EXPECT_EQ(ServerTimeOfSeconds("1797213600123"), Local(2026, 12, 14, 10, 0, 0));
  // Zero is treated as no time, not as the start of 1970.
  EXPECT_EQ(ServerTimeOfSeconds("0"), std::nullopt);
  EXPECT_EQ(ServerTimeOfSeconds("abc"), std::nullopt);
  EXPECT_EQ(ServerTimeOfSeconds(""), std::nullopt);
  // Ten nines of seconds lie beyond the last time the clock can hold.
  EXPECT_EQ(ServerTimeOfSeconds("9999999999"), std::nullopt);
}

// The draws of a time window (8231): newest first as listed, cut at the
// limit, the ball form as the code only where the lottery reads it first.
TEST(QuickDraws, RecordsOfTheXmlChildrenUpToTheLimit) {
  // The three rows go from complete to sparse: the first has every attribute, the second a bad end
  // time and an empty ball form, the third hardly more than a code.
  const std::string answer =
      "<Resp><xml>"
      "<row lotissue=\"261214050\" starttime=\"2026-12-14 09:50:00\" "
      "endtime=\"2026-12-14 10:00:00\" updatetime=\"2026-12-14 10:00:30\" "
      "basecode=\"12345\" ballcode=\"1,2,3,4,5\"/>"
      "<row lotissue=\"261214049\" endtime=\"bad\" basecode=\"67890\" ballcode=\"\"/>"
      "<row lotissue=\"x\" basecode=\"00000\"/>"
      "</xml></Resp>";
  const TAnswerDoc doc = ParseAnswer(answer);
  // The fallback time is passed in, so rows without a readable time have a value that can be
  // predicted.
  const TRecTime now = Local(2026, 12, 14, 12, 0, 0);
  const TArrBaseIssue all = ParseQuickDraws(Root(doc), 16, 100, false, now);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].lottery, 16);
  EXPECT_EQ(all[0].issue, 261214050);
  EXPECT_EQ(all[0].code, "12345") << "basecode is the code";
  EXPECT_EQ(all[0].code2, "1,2,3,4,5");
  EXPECT_EQ(all[0].endTime, Local(2026, 12, 14, 10, 0, 0));
  EXPECT_EQ(all[0].updateTime, Local(2026, 12, 14, 10, 0, 30));
  EXPECT_EQ(all[1].endTime, now) << "not a time: now";
  EXPECT_EQ(all[1].startTime, now) << "missing: now";
  EXPECT_EQ(all[1].code2, "67890") << "no ball form: the code again";
  EXPECT_EQ(all[2].issue, 0) << "not a number";

  // The limit keeps rows from the front, so the third one is left out.
  const TArrBaseIssue two = ParseQuickDraws(Root(doc), 16, 2, false, now);
  ASSERT_EQ(two.size(), 2u) << "the first children up to the limit";
  EXPECT_EQ(two[1].code, "67890");

  // 23009 (service number 23) reads its draw from the ball form.
  const TArrBaseIssue dlc = ParseQuickDraws(Root(doc), 23, 1, HasLotFlag(kLotDlc, kLotBallCodeFirst), now);
  ASSERT_EQ(dlc.size(), 1u);
  // With the flag set, code comes from ballcode; the same row gave "12345" above.
  EXPECT_EQ(dlc[0].code, "1,2,3,4,5");
  EXPECT_TRUE(ParseQuickDraws(Root(ParseAnswer("<Resp/>")), 16, 100, false, now).empty());
}

// Amounts, odds and counts too large for the record's field read as 0 (like
// a text that is not a number) or make the answer malformed, never as a value
// wrapped into the field or left to an undefined conversion.
TEST(RecordAmounts, ValuesBeyondTheirFields) {
  const std::string info = "<info addtime=\"2026-12-14 09:05:00\" allmoney=\"%\"/>";
  // Each call fills a fresh record, so no value from an earlier case can hide a field that was not
  // set.
  auto plan = [](const std::string& inner) {
    TChipProjInfo p;
    const TAnswerDoc doc = ParseAnswer("<Resp><project id=\"9\">" + inner + "</project></Resp>");
    ParseProject(AnswerRoot(doc), &p, 1, "", "fz");
    return p;
  };
  auto chase = [](const std::string& attrs) {
    TTraceProjInfo t;
    const TAnswerDoc doc =
        ParseAnswer("<Resp><rows><row tl_id=\"3\" " + attrs + "/></rows></Resp>");
    ParseChaseDetail(AnswerRoot(doc), 0, &t);
    return t;
  };
  // Puts the value in place of the '%' in a copy, leaving the template intact for the next case.
  auto withMoney = [&](const char* value) {
    std::string s = info;
    s.replace(s.find('%'), 1, value);
    return s;
  };
  // got is 64 bits wide so that 32-bit and 64-bit fields fit one table. The parsing happens while
  // the table is built, before the first comparison.
  struct Case {
    const char* why;
    int64_t got;
    int64_t expected;
  };
  // Plan money is cut to whole yuan, not rounded: 2147483647.9 still fits as 2147483647, while
  // 2147483648 is one too many and reads as 0. The taxed prize loses a fifth in its row: 2000
  // becomes 1600, or 16000000 ten-thousandths. One tl_allmoney feeds both the 32-bit money and the
  // 64-bit allMoney.
  const Case cases[] = {
      {"plan money beyond 32 bits", plan(withMoney("1e40")).money, 0},
      {"plan money at the top of 32 bits keeps its whole yuan",
       plan(withMoney("2147483647.9")).money, 2147483647},
      {"plan money one past 32 bits", plan(withMoney("2147483648")).money, 0},
      {"prize beyond 64 bits of ten-thousandths", plan("<open gmoney=\"1e300\"/>").bonus, 0},
      {"taxed prize beyond 64 bits", plan("<open gmoney=\"1e300\"/>").bonusAfterTax, 0},
      {"taxed prize that fits", plan("<open gmoney=\"2000\"/>").bonusAfterTax, 16000000},
      {"chase money beyond 32 bits", chase("tl_allmoney=\"1e300\"").money, 0},
      {"chase total beyond 64 bits", chase("tl_allmoney=\"1e300\"").allMoney, 0},
      {"chase prize after tax beyond 64 bits", chase("tl_getmoney=\"-1e300\"").prizeAfterTax, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.why;

  TArrOddSp odds;
  const TAnswerDoc sp =
      ParseAnswer("<Resp><odds><match itemid=\"1\" sp3=\"1e300\" sp1=\"1.5\"/></odds></Resp>");
  ParseOddsList(1, "spf", &odds, AnswerRoot(sp), "match");
  ASSERT_EQ(odds.size(), 1u);
  // sp3 goes to index 0 and sp1 to index 1. An odd that does not fit becomes 0 by itself; the
  // match and its other odds stay.
  EXPECT_EQ(odds[0].spf[0], 0) << "odds beyond 64 bits";
  EXPECT_EQ(odds[0].spf[1], 15000);

  // Shareholder counts that add up beyond 32 bits are no plan the service sold.
  TChipProjInfo p;
  // Each count fits 32 bits alone, but 2147483647 + 1 does not. Unlike a single oversized amount,
  // the sum rejects the whole answer instead of reading as 0.
  const TAnswerDoc many = ParseAnswer(
      "<Resp><project id=\"9\"><buy><has bnum=\"2147483647\"/><has bnum=\"1\"/></buy>"
      "</project></Resp>");
  EXPECT_THROW(ParseProject(AnswerRoot(many), &p, 1, "", "fz"), AnswerError);
}

}  // namespace
}  // namespace protocol
