// The readers of the main window's draws: the quick draw list, its newest
// close, and the single-match results the football worker reads.
#include <gtest/gtest.h>

#include <string>

#include "protocol/Answers.h"

namespace protocol {
namespace {

// The extra text is pasted in as ready-made attributes without escaping, so callers must pass
// well-formed name and value pairs.
std::string Row(int issue, const std::string& extra) {
  return "<row lotissue=\"" + std::to_string(issue) + "\" " + extra + "/>";
}

// The 150 rows run from issue 1100 down to 951. With a limit of 120 the last one kept is 1100 -
// 119 = 981, so the cut falls at the end of the list and the order stays as received.
TEST(QuickDraws, KeepsTheFirstRowsInOrderWithTheLotterysCode) {
  std::string a = R"(<Resp errcode="0000"><xml>)";
  for (int i = 0; i < 150; ++i)
    a += Row(100 - i + 1000, "endtime=\"2026-12-14 10:0" + std::to_string(i % 10) +
                                 ":00\" basecode=\"12345\" ballcode=\"1,2,3,4,5\"");
  a += "</xml></Resp>";
  const TAnswerDoc doc = ParseAnswer(a);
  const TArrBaseIssue rows = ParseQuickDraws(AnswerRoot(doc), 16, 120, false, TRecTime{});
  // ASSERT stops the test here on a wrong size, because front() and back() on an empty list would
  // be undefined behaviour.
  ASSERT_EQ(rows.size(), 120u) << "a longer list keeps its first rows only";
  EXPECT_EQ(rows.front().issue, 1100) << "the first row is the newest draw";
  EXPECT_EQ(rows.back().issue, 981);
  EXPECT_EQ(rows.front().lottery, 16) << "records carry the service number";
  EXPECT_EQ(rows.front().code, "12345") << "basecode is the code of most lotteries";
  EXPECT_EQ(rows.front().code2, "1,2,3,4,5");
}

TEST(QuickDraws, CodesAndTimesOfOneRow) {
  // A fixed moment about a month after the close times in the rows, so a parsed time cannot equal
  // the fallback by chance.
  const TRecTime now = std::chrono::system_clock::from_time_t(1'800'000'000);
  struct Case {
    const char* why;
    std::string row;
    bool ballCodeFirst;
    std::string code, code2;
    bool endIsNow;
  };
  // The second code is the ballcode, or the basecode when the ballcode is empty or absent. The
  // flag decides which of the two becomes the first code.
  const Case cases[] = {
      {"ballcode first: the code is the ballcode",
       R"(basecode="01 02" ballcode="01 02 03" endtime="2026-12-14 10:00:00")", true, "01 02 03",
       "01 02 03", false},
      {"an empty ballcode leaves the code as the second code",
       R"(basecode="123" ballcode="" endtime="2026-12-14 10:00:00")", false, "123", "123", false},
      {"a close time that is not one reads as now", R"(basecode="123" endtime="soon")", false,
       "123", "123", true},
      {"a missing close time reads as now", R"(basecode="9")", false, "9", "9", true},
  };
  for (const Case& c : cases) {
    const TAnswerDoc doc = ParseAnswer("<Resp><xml>" + Row(7, c.row) + "</xml></Resp>");
    const TArrBaseIssue rows = ParseQuickDraws(AnswerRoot(doc), 23, 100, c.ballCodeFirst, now);
    ASSERT_EQ(rows.size(), 1u) << c.why;
    EXPECT_EQ(rows[0].code, c.code) << c.why;
    EXPECT_EQ(rows[0].code2, c.code2) << c.why;
    // Comparing with the expected flag checks both directions: a bad time must become now, and a
    // good one must not.
    EXPECT_EQ(rows[0].endTime == now, c.endIsNow) << c.why;
  }
}

TEST(QuickDraws, NewestCloseIsTheHourAndMinuteOfTheFirstRowWithOne) {
  struct Case {
    const char* why;
    std::string rows;
    std::string text;
  };
  // The answer is cut down to hours and minutes: 2026-12-14 10:24:00 gives 10:24. An empty endtime
  // and an absent one both count as having no close time.
  const Case cases[] = {
      {"first row",
       Row(2, R"(endtime="2026-12-14 10:24:00")") + Row(1, R"(endtime="2026-12-14 10:12:00")"),
       "10:24"},
      {"rows without a close time are passed over",
       Row(2, R"(endtime="")") + Row(1, R"(endtime="2026-12-14 09:48:00")"), "09:48"},
      {"no row with a close time", Row(2, ""), ""},
  };
  for (const Case& c : cases) {
    const TAnswerDoc doc = ParseAnswer("<Resp><xml>" + c.rows + "</xml></Resp>");
    EXPECT_EQ(NewestDrawCloseText(AnswerRoot(doc)), c.text) << c.why;
  }
}

// Values go in unescaped and in the order spf, jqs, sxp, cbf, bqc, which is also the order of the
// parts in the result text.
std::string Match(const char* issue, const char* item, const char* spf, const char* jqs,
                  const char* sxp, const char* cbf, const char* bqc) {
  return std::string("<info issue=\"") + issue + "\" itemid=\"" + item +
         "\" lotendtime=\"2026-12-14 22:00:00\" rzspf=\"" + spf + "\" rzjqs=\"" + jqs +
         "\" rzsxp=\"" + sxp + "\" rzcbf=\"" + cbf + "\" rzbqc=\"" + bqc + "\"/>";
}

TEST(MatchResults, ResultTextOfTheFiveResults) {
  struct Case {
    const char* why;
    const char *spf, *jqs, *sxp, *cbf, *bqc;
    std::string text;
  };
  // Each part is derived from its own attribute with no cross-check: the first case pairs two
  // goals with a 2:1 score. For spf, 3, 1 and 0 give 胜, 平 and 负; bqc uses the same digits twice,
  // so 31 gives 胜-平. One-digit scores have their own readings: 0 is 0:0, 1 is 1:1 and 3 is 0:3.
  // Both -1 and blank mean no result, and that part disappears together with its comma.
  const Case cases[] = {
      {"every result of a home win", "3", "2", "1", "21", "31", "胜,进2球,下+单,2:1,胜-平"},
      {"a draw 0:0 in the short score form", "1", "0", "2", "0", "11", "平,进0球,上+双,0:0,平-平"},
      {"the short score forms 1 and 3", "0", "3", "0", "3", "0", "负,进3球,下+双,0:3,负-负"},
      {"a 1:1 in the short form, half/full 03", "1", "2", "3", "1", "03",
       "平,进2球,上+单,1:1,负-胜"},
      {"results not known yet are left out and the last comma goes", "3", "-1", "", "-1", "", "胜"},
      {"blanks around the values", " 3 ", " 1 ", "", " 10 ", "", "胜,进1球,1:0"},
      {"all five not played", "-1", "-1", "-1", "-1", "-1", ""},
      {"all five empty", "", " ", "", "", "", ""},
  };
  for (const Case& c : cases) {
    const TAnswerDoc doc = ParseAnswer(
        "<Resp><xml>" + Match("1", "1", c.spf, c.jqs, c.sxp, c.cbf, c.bqc) + "</xml></Resp>");
    // The node is handed over directly, so a match without results yields empty text here; leaving
    // out its record is up to ParseMatchResults, tested below.
    const pugi::xml_node info = AnswerRoot(doc).child("xml").child("info");
    EXPECT_EQ(MatchResultText(info), c.text) << c.why;
  }
}

TEST(MatchResults, LastMatchFirstUnplayedSkippedAtMostTheRoomLeft) {
  // Matches 002 and 004 have no results, one marked with -1 and the other with empty values, and
  // they sit between played ones so that skipping and reversing are tested together.
  std::string a = "<Resp><xml>";
  a += Match("261214", "001", "3", "1", "1", "10", "33");
  a += Match("261214", "002", "-1", "-1", "-1", "-1", "-1");
  a += Match("261214", "003", "0", "0", "0", "0", "00");
  a += Match("261214", "004", "", "", "", "", "");
  a += Match("261214", "005", "1", "2", "2", "11", "11");
  a += "</xml></Resp>";
  const TAnswerDoc doc = ParseAnswer(a);
  TArrBaseIssue all = ParseMatchResults(AnswerRoot(doc), 25, 7);
  ASSERT_EQ(all.size(), 3u) << "the two matches without results make no record";
  EXPECT_EQ(all[0].issue, 261214005) << "issue text and item id make one number, last match first";
  EXPECT_EQ(all[1].issue, 261214003);
  EXPECT_EQ(all[2].issue, 261214001);
  EXPECT_EQ(all[0].lottery, 25);
  EXPECT_EQ(all[0].code, "平,进2球,上+双,1:1,平-平");

  // The limit counts records, not matches looked at: 004 is skipped without using up room, so the
  // two records are 005 and 003.
  const TArrBaseIssue two = ParseMatchResults(AnswerRoot(doc), 25, 2);
  ASSERT_EQ(two.size(), 2u) << "no more records than the room left";
  EXPECT_EQ(two[1].issue, 261214003);
  EXPECT_TRUE(ParseMatchResults(AnswerRoot(doc), 25, 0).empty());
}

}  // namespace
}  // namespace protocol
