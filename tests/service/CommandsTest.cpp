/*
 * Sends the service the commands the client uses and checks the replies in the form the client's
 * readers expect. Request bodies are mostly written out by hand, odd spacing included, while
 * expected issues and codes are computed with the catalogue's own functions at the service's
 * current time. A reply has two result codes: the outer one tells whether the envelope was
 * accepted, the inner one whether the command succeeded, so a refused command still has "0000"
 * outside. The account used is alice, whose balance starts at 1000.00.
 */
#include <algorithm>
#include <functional>

#include "tests/service/Fixture.h"

namespace betsvc::testing {
namespace {

using CommandsTest = ServiceFixture;

TEST_F(CommandsTest, LoginNeedsTheCodeOfTheSessionsPictureOnce) {
  // Each attempt uses up the session's code, so the order of steps matters: a picture is fetched
  // before every login that is meant to meet a live code.
  auto login = [&](const std::string& code, const std::string& pw = "secret1") {
    return client_->Send("8019", protocol::commands::Login("alice", pw, code));
  };
  // Call it only between fetching a picture and the next login, as it dereferences the session's
  // code and a login uses that code up.
  auto currentCode = [&] {
    auto sessions = service_->CaptchaSessions();
    EXPECT_EQ(sessions.size(), 1u) << "the pool's connections share one cookie session";
    return sessions.empty() ? std::string() : *service_->CaptchaOf(sessions[0]);
  };
  EXPECT_NE(login("1234").ErrCode(), "0000") << "no picture fetched, no code";
  std::string jpeg = client_->FetchImage();
  ASSERT_GE(jpeg.size(), 4u);
  // FF D8 FF is how a JPEG begins.
  EXPECT_EQ(jpeg.substr(0, 3), "\xFF\xD8\xFF");
  std::string code = currentCode();
  Reply ok = login(code);
  EXPECT_EQ(ok.outerErrcode, "0000");
  EXPECT_TRUE(ok.server.success) << ok.ErrDesc();
  EXPECT_NE(login(code).ErrCode(), "0000") << "a code is good for one login only";

  client_->FetchImage();
  code = currentCode();
  // Picks a guess that is sure to differ from the real code, even when that happens to be "0000".
  std::string wrong = code == "0000" ? "1111" : "0000";
  EXPECT_NE(login(wrong).ErrCode(), "0000");
  EXPECT_NE(login(code).ErrCode(), "0000") << "a wrong guess uses the code up";

  client_->FetchImage();
  // The code is right this time, so only the password can be the reason for the refusal. The outer
  // code stays "0000" because the envelope was good.
  Reply badPw = login(currentCode(), "nope");
  EXPECT_EQ(badPw.outerErrcode, "0000");
  EXPECT_NE(badPw.ErrCode(), "0000");
}

TEST_F(CommandsTest, EveryQueryIsAnsweredInTheShapeItsReaderReads) {
  std::string slow = OpenIssue(3), bd = OpenIssue(25), quick = OpenIssue(23);
  // Newest first: recent[0] is the latest draw and recent[4] the oldest, which the range query
  // below uses as its end and start. The size is asserted here because the request bodies index up
  // to 4.
  auto recent = RecentDraws(*FindLottery(23), service_->Now(), 5);
  ASSERT_EQ(recent.size(), 5u);
  auto slowDrawn = RecentDraws(*FindLottery(5), service_->Now(), 2);
  std::string today = ServiceDateText(service_->Now());
  struct Case {
    const char* sid;
    std::string body;
    // An ASSERT inside a check leaves only that check; the loop then goes on with the next case.
    std::function<void(const Reply&)> check;
  };
  const Case cases[] = {
      {"8247", "<Req sid=\"8247\" memo=\" \"> </Req>",
       [&](const Reply& r) {
         EXPECT_EQ(r.Attr("time", "time").size(), 19u);
         EXPECT_EQ(r.Attr("time", "longtime").size(), 13u);
         // A missing attribute reads as an empty string, whose first character is the terminator,
         // so it fails here without reading out of bounds.
         EXPECT_EQ(r.Root().attribute("timestamp").as_string()[0], '1');
       }},
      {"8201", "<trade lottype=\"3\" playtype=\"3\" expect=\"\" gettype=\"1\" />",
       [&](const Reply& r) {
         auto rows = r.Rows();
         ASSERT_FALSE(rows.empty());
         EXPECT_EQ(std::string(rows[0].attribute("expect").as_string()), slow);
         EXPECT_STREQ(rows[0].attribute("allowbuy").as_string(), "1");
         EXPECT_EQ(std::string(rows[0].attribute("buyendtime").as_string()).size(), 19u);
         EXPECT_FALSE(std::string(rows[0].attribute("upfileendtime").as_string()).empty());
       }},
      {"8201", "<trade lottype=\"25\" playtype=\"3\" expect=\"\" gettype=\"1\" />",
       [&](const Reply& r) {
         // The same command names its fields by lottery: here the issue is in lotissue and its
         // close in endtime, where the slow lottery above uses expect and buyendtime.
         EXPECT_EQ(std::string(r.Rows().at(0).attribute("lotissue").as_string()), bd);
         EXPECT_FALSE(r.Rows().at(0).attribute("endtime").empty());
       }},
      {"8201", "<trade lottype=\"23\" playtype=\"3\" expect=\"\" gettype=\"1\" />",
       [&](const Reply& r) {
         // Quick issues are the root's own children, the on-sale one among them.
         bool found = false;
         for (auto c : r.Root().children()) {
           EXPECT_STREQ(c.attribute("lotid").as_string(), "23");
           // Every row carries "0", the issue on sale included, so a reader cannot take "0" to
           // mean closed.
           EXPECT_STREQ(c.attribute("issale").as_string(), "0");
           EXPECT_FALSE(std::string(c.attribute("guanfangendtime").as_string()).empty());
           found |= quick == c.attribute("expect").as_string();
         }
         EXPECT_TRUE(found);
       }},
      {"8201", "<trade lottype=\"23\" gettype=\"3\" />",
       [&](const Reply& r) {
         auto first = r.Root().first_child();
         EXPECT_STREQ(first.name(), "expect");
         EXPECT_EQ(std::string(first.attribute("expect").as_string()), quick);
       }},
      {"8201", "<trade lottype=\"5\"  gettype=\"0\" />",
       [&](const Reply& r) {
         ASSERT_FALSE(slowDrawn.empty());
         // With gettype 0 the first row is the latest drawn issue, not the one on sale.
         EXPECT_EQ(r.Rows().at(0).attribute("expect").as_string(), slowDrawn[0].expect);
       }},
      {"8231",
       "<Query lottype=\"23\" startdate=\"" + today + " 00:00:00\" enddate=\"" +
           ServiceTimeText(service_->Now()) + "\" type=\"1\" flag=\"1\"/> ",
       [&](const Reply& r) {
         auto rows = r.Rows();
         ASSERT_FALSE(rows.empty());
         // Newest draw first, with its code.
         EXPECT_EQ(std::string(rows[0].attribute("lotissue").as_string()), recent[0].expect);
         EXPECT_EQ(std::string(rows[0].attribute("ballcode").as_string()),
                   DrawOf(recent[0]).ballCode);
       }},
      {"8236",
       "<Query lottype=\"23\"  startexpect=\"" + recent[4].expect + "\" endexpect=\"" +
           recent[0].expect + "\" />",
       [&](const Reply& r) {
         auto infos = r.Rows("info");
         // Both ends of the range are included: from recent[4] to recent[0] makes five issues,
         // again newest first.
         ASSERT_EQ(infos.size(), 5u);
         EXPECT_STREQ(infos[0].attribute("isopen").as_string(), "1");
         EXPECT_EQ(std::string(infos[0].attribute("code").as_string()), DrawOf(recent[0]).code);
       }},
      {"8236",
       "<Query lottype=\"5\"  startexpect=\"" + slowDrawn[0].expect + "\" endexpect=\"" +
           slowDrawn[0].expect + "\" />",
       [&](const Reply& r) {
         // One draw, two games: the three-digit code first, the five-digit second.
         auto infos = r.Rows("info");
         ASSERT_EQ(infos.size(), 2u);
         EXPECT_EQ(std::string(infos[0].attribute("code").as_string()).size(), 3u);
         EXPECT_EQ(std::string(infos[1].attribute("code").as_string()).size(), 5u);
         // Wrapped in std::string so that the text is compared and not two pointers.
         EXPECT_EQ(infos[0].children("prize").begin()->attribute("name").as_string(),
                   std::string("一等奖"));
       }},
      {"8209", "<trade lottype=\"25\" expect=\"" + bd + "\" newplay=\"\" />",
       [&](const Reply& r) {
         auto m = r.Rows("match");
         ASSERT_EQ(m.size(), 10u);
         for (const char* a : {"itemid", "hostteam", "visitteam", "matchtime", "matchname",
                               "lotendtime", "lotlose", "bet3", "bet1", "bet0"}) {
           EXPECT_FALSE(m[0].attribute(a).empty()) << a;
         }
       }},
      {"8235", "<Query lottype=\"25\" expect=\"" + bd + "\" playtype=\"cbf\" />",
       [&](const Reply& r) {
         auto m = r.Rows("match");
         ASSERT_EQ(m.size(), 10u) << "one element per match, in match order";
         // Match numbers start at 1, so the element at index 3 is match 4.
         EXPECT_STREQ(m[3].attribute("itemid").as_string(), "4");
         EXPECT_FALSE(m[0].attribute("spcbf90").empty());
       }},
      {"8229", "<Query softID=\"721\"/>",
       [&](const Reply& r) { EXPECT_EQ(r.ErrDesc(), "查询无数据"); }},
      {"8226", "<user " + Cred() + " />",
       [&](const Reply& r) { EXPECT_FALSE(r.Rows().at(0).attribute("ui_address").empty()); }},
      {"8230", "<Query " + Cred() + " date=\"" + today + "\" />",
       [&](const Reply& r) { EXPECT_NE(r.answer.find("money=\"￥0.00\""), std::string::npos); }},
      {"9009", "<userinfo " + Cred() + " />", [](const Reply&) {}},
      {"8213", "<user " + Cred() + " type=\"0\" viewdate=\"7\"  pageno=\"1\"/>",
       [&](const Reply& r) {
         EXPECT_EQ(r.Attr("result", "allpage"), "1");
         auto row = r.Rows().at(0);
         // The account has one entry before anything is bought: the 1000.00 it starts with.
         EXPECT_STREQ(row.attribute("up_inout").as_string(), "2");
         EXPECT_STREQ(row.attribute("up_haspay").as_string(), "1000.00");
       }},
      {"8214", "<user " + Cred() + " lottype=\"3\" viewdate=\"7\" pageno=\"1\" state=\"2\" />",
       [&](const Reply& r) { EXPECT_NE(r.answer.find("查询无数据"), std::string::npos); }},
      {"8215", "<user " + Cred() + " lottype=\"23\" time=\"7\" pageno=\"1\" />",
       [&](const Reply& r) { EXPECT_NE(r.answer.find("查询无数据"), std::string::npos); }},
      {"8219", "<user " + Cred() + " pageno=\"1\" />",
       [&](const Reply& r) { EXPECT_NE(r.answer.find("查询无数据"), std::string::npos); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sid) + " " + c.body);
    Reply r = client_->Send(c.sid, c.body);
    // The envelope is checked first, then the command's own code, and only then the content; a
    // failure of either code ends the whole test. Finding nothing is no error: the cases that
    // expect "查询无数据" must still pass with "0000".
    ASSERT_EQ(r.outerErrcode, "0000");
    ASSERT_EQ(r.ErrCode(), "0000") << r.ErrDesc();
    EXPECT_FALSE(std::string(r.Root().attribute("timestamp").as_string()).empty());
    c.check(r);
  }
}

TEST_F(CommandsTest, AccountCommandsRefuseWrongCredentials) {
  for (const char* sid :
       {"8224", "8226", "8230", "8213", "8214", "8215", "8216", "8219", "8204", "9009"}) {
    // One body serves every command: id and projectid are there for those that need them, so that
    // the wrong password is what gets refused.
    Reply r =
        client_->Send(sid, "<user " + Cred("alice", "wrong") + " id=\"1\" projectid=\"1\" />");
    EXPECT_EQ(r.outerErrcode, "0000") << sid;
    EXPECT_NE(r.ErrCode(), "0000") << sid;
    // A refusal must not give the balance away either.
    EXPECT_EQ(r.answer.find("1000.00"), std::string::npos) << sid;
  }
}

TEST_F(CommandsTest, ChangesPasswordAndContactData) {
  Reply tooShort =
      client_->Send("8002", "<user action=\"1\" " + Cred() + " newpassword=\"12345\" />");
  EXPECT_NE(tooShort.ErrCode(), "0000");
  // The new password is six characters, long enough, so the refusal can only come from the wrong
  // old one. Both refused attempts come before the change, while the old password is still valid.
  Reply wrongOld = client_->Send(
      "8002", "<user action=\"1\" " + Cred("alice", "bad") + " newpassword=\"123456\" />");
  EXPECT_EQ(wrongOld.ErrDesc(), "密码错误");
  Reply ok = client_->Send("8002", "<user action=\"1\" " + Cred() + " newpassword=\"n3wpass\" />");
  EXPECT_NE(ok.answer.find("修改成功"), std::string::npos) << ok.answer;
  EXPECT_EQ(Balance(), "") << "the old password stops working at once";
  EXPECT_EQ(Balance("alice"), "");
  // The new password opens the same account, its money untouched.
  Reply bal = client_->Send("8224", "<user " + Cred("alice", "n3wpass") + " />");
  EXPECT_NE(bal.answer.find("1000.00"), std::string::npos);
}

}  // namespace
}  // namespace betsvc::testing

namespace betsvc::testing {
namespace {

TEST_F(CommandsTest, IssueWindowGivesPastDrawsOrTheScheduleToCome) {
  const LotteryDef& dlc = *FindLottery(23);
  int64_t now = service_->Now();
  std::string cur = OpenIssues(dlc, now, 1).at(0).expect;
  // Both pairs must give the same schedule: for a window that runs into the future, type and flag
  // make no difference.
  for (auto [type, flag] : {std::pair{1, 1}, std::pair{0, 0}}) {
    // The chase dialog's schedule: the next seven days, in time order.
    std::vector<std::string> schedule;
    ASSERT_TRUE(client_->Pooler().QueryIssueList(
        23, ServiceTimeText(now), ServiceTimeText(now + 7 * 86400), type, flag, schedule));
    // More than 600 issues in seven days is over 85 a day, so the list was not cut to one day or
    // one page.
    ASSERT_GT(schedule.size(), 600u);
    EXPECT_EQ(schedule[0], cur);
    // Comparing as text gives time order because the numbers all have the same length, date first
    // and then the issue of the day, as in 2026121401.
    EXPECT_TRUE(std::is_sorted(schedule.begin(), schedule.end()));
  }
  // The draw list of the day so far: drawn issues only, newest first.
  std::vector<std::string> drawn;
  // Type and flag are 1 and 1 as in the first pair above; only the window differs, ending now
  // instead of in seven days, and that alone turns the answer from schedule to draws.
  ASSERT_TRUE(client_->Pooler().QueryIssueList(23, ServiceTimeText(now - 86400),
                                               ServiceTimeText(now), 1, 1, drawn));
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn[0], RecentDraws(dlc, now, 1).at(0).expect);
  // Ascending when read backwards means newest first.
  EXPECT_TRUE(std::is_sorted(drawn.rbegin(), drawn.rend()));
}

}  // namespace
}  // namespace betsvc::testing
