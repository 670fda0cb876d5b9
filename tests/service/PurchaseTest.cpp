/*
 * Drives purchases through a running service with its own client protocol and checks what became
 * of the money and the plans. Each test sends 8101, built by Trade, then reads the result back
 * through Balance and through record queries such as 8204, 8214 or 8216, so an answer is not taken
 * on trust. The default buyer starts with 1000.00 yuan; other users get their money from AddUser
 * in units of 1/10000 yuan, while 8101 carries whole yuan. Tests on lottery 23 first move the
 * service's clock to a known point of an issue, since its issues are short.
 */
#include <atomic>
#include <thread>

#include "tests/service/Fixture.h"

namespace betsvc::testing {
namespace {

using PurchaseTest = ServiceFixture;

// The accepted row has to stay last: the refused rows expect an untouched 1000.00, and the
// purchase lowers it to 988.00 for whatever follows. Its amount is count x 2 yuan x multiple, 2 x
// 2 x 3 = 12.
TEST_F(PurchaseTest, ChecksCountAndAmountBeforeCharging) {
  std::string issue = OpenIssue(3);
  std::string odds = OpenIssue(25);
  const std::string two = "01 02 03 04 05 06+07;01 02 03 04 05 06+08";
  struct Case {
    const char* what;
    std::string lottype, expect;
    int64_t zhushu, beishu, allmoney;
    std::string bets;
    bool ok;
    const char* balanceAfter;
  };
  // Each refused row should break one rule and keep the others. In the first, 3 x 2 x 1 = 6 is
  // sound arithmetic, so the text holding only two bets must cause the refusal; in the second the
  // count is right, but 2 x 2 x 2 makes 8 and not 4.
  const Case cases[] = {
      {"count differs from zhushu", "3", issue, 3, 1, 6, two, false, "1000.00"},
      {"amount differs from count x 2 x multiple", "3", issue, 2, 2, 4, two, false, "1000.00"},
      {"text that is not a bet", "3", issue, 1, 1, 2, "a;;b", false, "1000.00"},
      {"odds text with an option twice (charged 2 before)", "25", odds, 2, 1, 4,
       "SPF|91214001=3/3,91214002=0|2*1", false, "1000.00"},
      {"unknown lottery", "999", issue, 2, 1, 4, two, false, "1000.00"},
      {"closed or unknown issue", "3", "2001001", 2, 1, 4, two, false, "1000.00"},
      {"zero multiple", "3", issue, 2, 0, 0, two, false, "1000.00"},
      {"amount overflowing", "3", issue, 2, 99999, 399996, two, false, "1000.00"},
      {"right count and amount", "3", issue, 2, 3, 12, two, true, "988.00"},
  };
  for (const Case& c : cases) {
    Reply r =
        client_->Send("8101", Trade(c.lottype, c.expect, c.zhushu, c.beishu, c.allmoney, c.bets));
    // Compares only accepted against refused, so the error code of a refusal is not pinned down
    // here.
    EXPECT_EQ(r.ErrCode() == "0000", c.ok) << c.what << ": " << r.ErrDesc();
    EXPECT_EQ(Balance(), c.balanceAfter) << c.what;
    if (c.ok) {
      // The plain route answers "P" + the plan number from `project`.
      std::string id = r.Attr("project", "id");
      // Stops the test here, because the id is spliced into the next request.
      ASSERT_FALSE(id.empty());
      Reply plan =
          client_->Send("8204", "<trade " + Cred() + " projectid=\"" + id + "\" lottype=\"3\" />");
      // The literals 12 and 3 belong to the single accepted row. A second accepted row would need
      // its own expected amount and multiple in Case.
      EXPECT_EQ(plan.Attr("info", "fileorcode"), c.bets);
      EXPECT_EQ(plan.Attr("info", "allmoney"), "12");
      EXPECT_EQ(plan.Attr("info", "beishu"), "3");
      EXPECT_EQ(plan.Attr("project", "id"), id);
    }
  }
}

// Bob holds 5 yuan: three bets cost 6 and are refused, two cost 4 and leave 1.00. The claimed
// counts match the texts, so the balance alone decides.
TEST_F(PurchaseTest, RefusesWhatTheBalanceCannotPayWithAReadableReason) {
  AddUser(service_->Conn(), "bob", "secret1", 5LL * 10000);
  Reply r = client_->Send("8101", Trade("3", OpenIssue(3), 3, 1, 6, "a;b;c", "iszh=\"0\"", "bob"));
  // A refusal is still a delivered answer: the outer code stays 0000 and the inner document read
  // by ErrCode carries the error.
  EXPECT_EQ(r.outerErrcode, "0000");
  EXPECT_NE(r.ErrCode(), "0000");
  EXPECT_NE(r.ErrDesc().find("余额不足"), std::string::npos) << r.ErrDesc();
  // The description travels as GBK inside the answer.
  EXPECT_TRUE(gbk::IsValid(gbk::FromUtf8(r.ErrDesc())));
  EXPECT_EQ(Balance("bob"), "5.00");
  // Buying for less afterwards shows that the refusal neither took money nor blocked the account.
  Reply fits = client_->Send("8101", Trade("3", OpenIssue(3), 2, 1, 4, "a;b", "iszh=\"0\"", "bob"));
  EXPECT_EQ(fits.ErrCode(), "0000");
  EXPECT_EQ(Balance("bob"), "1.00");
}

TEST_F(PurchaseTest, QuickIssueModeBuysEveryChosenIssue) {
  const LotteryDef& dlc = *FindLottery(23);
  Issue cur = OpenIssues(dlc, service_->Now(), 1).at(0);
  // The offset is counted from the real clock, so it must be worked out while no offset is set
  // yet. Sixty seconds past the start keeps the issue from changing halfway through the test.
  service_->SetClockOffset(cur.start + 60 - service_->Now());  // safely inside the issue
  // Quick issues are sold ahead as far as the issue list offers them.
  Issue beyond = OpenIssues(dlc, service_->Now(), kQuickIssuesOffered + 1).back();
  // Count, multiple and amount agree (1 x 2 x 1 = 2), which leaves the issue, one past the last
  // offered, as the reason to refuse.
  Reply notYet = client_->Send("8101", Trade("23", beyond.expect, 1, 1, 2, "R5|01 02 03 04 05"));
  EXPECT_NE(notYet.ErrCode(), "0000") << "an issue beyond those the issue list offers";
  Reply r = client_->Send("8101", Trade("23", cur.expect, 1, 2, 4, "R5|01 02 03 04 05"));
  EXPECT_EQ(r.ErrCode(), "0000") << r.ErrDesc();
  EXPECT_EQ(Balance(), "996.00");
  Reply rec = client_->Send(
      "8214", "<user " + Cred() + " lottype=\"23\" viewdate=\"7\" pageno=\"1\" state=\"2\" />");
  // One row only: the refused attempt must not appear among the records. The check also guards the
  // indexing of the first row below.
  ASSERT_EQ(rec.Rows().size(), 1u);
  EXPECT_EQ(std::string(rec.Rows()[0].attribute("expect").as_string()), cur.expect);
  EXPECT_STREQ(rec.Rows()[0].attribute("allmoney").as_string(), "4");
}

// The quick-issue mode of the client ticks issues ahead of their sale; each
// becomes a plan of its own, paid at once.
TEST_F(PurchaseTest, QuickIssuesAheadOfTheirSaleAreEachAPlan) {
  const LotteryDef& dlc = *FindLottery(23);
  Issue cur = OpenIssues(dlc, service_->Now(), 1).at(0);
  service_->SetClockOffset(cur.start + 60 - service_->Now());
  std::vector<Issue> three = OpenIssues(dlc, service_->Now(), 3);
  // Guards the three indexed reads that follow.
  ASSERT_EQ(three.size(), 3u);
  const std::string expects = three[0].expect + ";" + three[1].expect + ";" + three[2].expect;
  // One bet at multiple 2 costs 4 yuan an issue, so three issues need 12. Sending 4 must buy
  // nothing at all, not just the first issue.
  Reply wrongTotal = client_->Send("8101", Trade("23", expects, 1, 2, 4, "R5|01 02 03 04 05"));
  EXPECT_NE(wrongTotal.ErrCode(), "0000") << "the amount of one issue for three";
  EXPECT_EQ(Balance(), "1000.00");
  Reply r = client_->Send("8101", Trade("23", expects, 1, 2, 12, "R5|01 02 03 04 05"));
  ASSERT_EQ(r.ErrCode(), "0000") << r.ErrDesc();
  EXPECT_EQ(Balance(), "988.00");
  Reply rec = client_->Send(
      "8214", "<user " + Cred() + " lottype=\"23\" viewdate=\"7\" pageno=\"1\" state=\"2\" />");
  ASSERT_EQ(rec.Rows().size(), 3u);
  // Each plan carries its own share of 4 yuan, not the 12 of the whole request.
  for (const auto& row : rec.Rows()) EXPECT_STREQ(row.attribute("allmoney").as_string(), "4");
}

// Follows one chase through its life by moving the clock. The whole 24 yuan leaves the balance at
// the start, 4 and then 8 are spent as issues come on sale, and the 12 of the issue that was
// missed return at the end.
TEST_F(PurchaseTest, ChaseFreezesTheTotalAndSpendsItIssueByIssue) {
  const LotteryDef& dlc = *FindLottery(23);
  Issue cur = OpenIssues(dlc, service_->Now(), 1).at(0);
  // Kept for the later clock moves, because SetClockOffset replaces the offset instead of adding
  // to it.
  int64_t base = cur.start + 60 - service_->Now();
  service_->SetClockOffset(base);
  // Two bets, multiples 1, 2 and 3 over three issues: 2 x 2 x 6 = 24 yuan.
  std::string chase = "iszh=\"1\" beishuArray=\"1,2,3\"";
  Reply wrongTotal = client_->Send("8101", Trade("23", cur.expect, 2, 1, 20, "a;b", chase));
  EXPECT_NE(wrongTotal.ErrCode(), "0000");
  // The multiple field stays 1; the total follows beishuArray, whose multiples sum to 6.
  Reply r = client_->Send("8101", Trade("23", cur.expect, 2, 1, 24, "a;b", chase));
  ASSERT_EQ(r.ErrCode(), "0000") << r.ErrDesc();
  std::string id = r.Attr("project", "id");
  EXPECT_EQ(Balance(), "976.00");
  // Reads the id by reference and asks the service afresh on each call, so every clock move can be
  // followed by a new look at the same chase.
  auto detail = [&] {
    return client_->Send("8216", "<user " + Cred() + " lottype=\"23\" id=\"" + id + "\" />");
  };
  Reply d = detail();
  EXPECT_EQ(d.Attr("row", "tl_freezemoney"), "24.00");
  EXPECT_EQ(d.Attr("row", "tl_costmoney"), "4.00") << "the issue on sale is bought at once";
  EXPECT_EQ(d.Attr("row", "tl_finishcount"), "1");
  EXPECT_EQ(d.Attr("row", "tl_tracecount"), "3");
  EXPECT_EQ(d.Attr("row", "tl_beishustr"), "1,2,3");
  EXPECT_EQ(d.Attr("row", "tl_startexpect"), cur.expect);
  EXPECT_EQ(d.Attr("row", "tl_state"), "0");

  // No purchase is sent after this move. The chase itself must have bought the second issue by the
  // time the query answers: 4 yuan plus 2 bets x 2 yuan x multiple 2 makes 12.
  service_->SetClockOffset(base + dlc.periodMinutes * 60);  // the second issue is on sale
  d = detail();
  EXPECT_EQ(d.Attr("row", "tl_costmoney"), "12.00");
  EXPECT_EQ(d.Attr("row", "tl_finishcount"), "2");
  // The third issue closes before anyone buys it: its 12 yuan come back.
  service_->SetClockOffset(base + 10 * dlc.periodMinutes * 60);
  d = detail();
  EXPECT_EQ(d.Attr("row", "tl_costmoney"), "12.00");
  EXPECT_EQ(d.Attr("row", "tl_state"), "90");
  // 976 plus the 12 yuan unspent gives 988, which is also 1000 less the 12 spent.
  EXPECT_EQ(Balance(), "988.00");
  // Read from the table directly, to prove that the returned money has left the frozen column and
  // is not held in both places.
  auto frozen = service_->Conn().Prepare("SELECT frozen FROM users WHERE username='alice'");
  ASSERT_TRUE(frozen.Step());
  EXPECT_EQ(frozen.Int(0), 0);
  Reply list =
      client_->Send("8215", "<user " + Cred() + " lottype=\"23\" time=\"7\" pageno=\"1\" />");
  // A chase is listed once, however many issues it covers.
  ASSERT_EQ(list.Rows().size(), 1u);
  EXPECT_EQ(list.Attr("result", "allpage"), "1");
}

// 45 plans make pages of 20, 20 and 5. The bet texts b0 to b44 number the plans in buying order,
// so the text of a page's first row shows where that page begins.
TEST_F(PurchaseTest, RecordsArePagedWithTheirPageCount) {
  std::string issue = OpenIssue(3);
  for (int i = 0; i < 45; ++i) {
    ASSERT_EQ(client_->Send("8101", Trade("3", issue, 1, 1, 2, "b" + std::to_string(i))).ErrCode(),
              "0000");
  }
  auto page = [&](const std::string& no) {
    return client_->Send("8214", "<user " + Cred() + " lottype=\"3\" viewdate=\"7\" pageno=\"" +
                                     no + "\" state=\"2\" />");
  };
  struct Case {
    const char* pageno;
    size_t rows;
    const char* newest;
  };
  // Newest come first: page 2 starts after 20 plans, at b24, and page 3 at b4. Page numbers -1 and
  // 0 are answered with the first page.
  for (Case c : {Case{"-1", 20, "b44"}, Case{"0", 20, "b44"}, Case{"1", 20, "b44"},
                 Case{"2", 20, "b24"}, Case{"3", 5, "b4"}}) {
    Reply r = page(c.pageno);
    EXPECT_EQ(r.Attr("result", "allpage"), "3") << c.pageno;
    ASSERT_EQ(r.Rows().size(), c.rows) << c.pageno;
    // The bet text is taken from the plan query, using the project_id of the listed row.
    Reply plan = client_->Send("8204", "<trade " + Cred() + " projectid=\"" +
                                           r.Rows()[0].attribute("project_id").as_string() +
                                           "\" lottype=\"3\" />");
    EXPECT_EQ(plan.Attr("info", "fileorcode"), c.newest) << c.pageno;
  }
  // A page past the end is empty and does not repeat the last one.
  EXPECT_TRUE(page("4").Rows().empty());
  // Movements: the opening deposit and 45 purchases.
  Reply m = client_->Send("8213", "<user " + Cred() + " type=\"0\" viewdate=\"7\"  pageno=\"3\"/>");
  EXPECT_EQ(m.Attr("result", "allpage"), "3");
  // 46 movements at 20 a page leave 6 on the third.
  EXPECT_EQ(m.Rows().size(), 6u);
  // Another lottery's filter sees none of them.
  EXPECT_NE(client_
                ->Send("8214", "<user " + Cred() +
                                   " lottype=\"23\" viewdate=\"7\" pageno=\"1\" state=\"2\" />")
                .answer.find("查询无数据"),
            std::string::npos);
}

// Sends texts full of SQL, XML and format characters through two write paths, contact data and
// bets, and expects them back character for character.
TEST_F(PurchaseTest, HostileTextIsStoredAndReturnedUnchanged) {
  const std::string hostile[] = {
      "'; DROP TABLE users; --",
      "\" onload=\"x\" <b>&amp;</b> &lt; x",
      "%s%d%n 100% ' OR '1'='1",
      "北京市 \"海淀\" <区> & 'x'",
      // Tab and line breaks are not folded into blanks on the way.
      "a\tb\rc\nd",
      "一号楼\r\n二单元\t",
  };
  // Whole yuan, scaled by 10000 only in the final balance check.
  int64_t spent = 0;
  for (const std::string& v : hostile) {
    Reply up = client_->Send(
        "8002", protocol::commands::ChangeContactData("alice", "secret1", v, v, v, v, v));
    ASSERT_EQ(up.ErrCode(), "0000") << v;
    Reply back = client_->Send("8226", "<user " + Cred() + " />");
    // All five fields were given the same text, so the field name in the message tells which one
    // altered it.
    for (const char* a : {"ui_address", "ui_zipcode", "ui_phone", "ui_email", "ui_oicq"}) {
      EXPECT_EQ(back.Attr("row", a), v) << a;
    }
    // The service refuses a count that does not match the text, and these texts are not all
    // certain to count as one bet, so the count is computed.
    int64_t n = LineCounter(0, v);
    spent += 2 * n;
    Reply buy = client_->Send("8101", Trade("3", OpenIssue(3), n, 1, 2 * n, v));
    ASSERT_EQ(buy.ErrCode(), "0000") << v;
    Reply plan = client_->Send("8206", "<trade projectid=\"" + buy.Attr("project", "id") +
                                           "\" lottype=\"3\" playtype=\"1\" showtype=\"0\" " +
                                           Cred() + " />");
    EXPECT_EQ(plan.Attr("info", "fileorcode"), v);
  }
  // A hostile name neither logs in nor disturbs the table.
  EXPECT_EQ(Balance("alice' --"), "");
  EXPECT_EQ(Balance(), FixedPoint((1000 - spent) * 10000));
}

// Another customer with a valid login of her own and the right plan number must still not see the
// bets.
TEST_F(PurchaseTest, PlansArePrivateToTheirBuyer) {
  AddUser(service_->Conn(), "mallory", "secret1", 100LL * 10000);
  Reply buy = client_->Send("8101", Trade("3", OpenIssue(3), 1, 1, 2, "mine"));
  std::string id = buy.Attr("project", "id");
  Reply other = client_->Send(
      "8204", "<trade " + Cred("mallory") + " projectid=\"" + id + "\" lottype=\"3\" />");
  // Searches the whole answer for the bet text, so the test holds however the refusal is worded.
  EXPECT_EQ(other.answer.find("mine"), std::string::npos);
  Reply buyers =
      client_->Send("8205", "<trade projectid=\"" + id + "\" lottype=\"3\" pageno=\"0\" />");
  // This request carries no credentials, so the buyer's name comes masked after its first two
  // letters.
  EXPECT_EQ(buyers.Attr("row", "username"), "al***") << "no login on this connection";
}

// A hundred attempts at 2 yuan ask for 200 yuan of a balance of 100, so exactly half must succeed
// whatever the order of the threads.
TEST_F(PurchaseTest, ConcurrentBuyersNeverOverdrawAndTheLedgerAddsUp) {
  // 100 yuan pays for 50 two-yuan purchases; ten clients try 10 each.
  AddUser(service_->Conn(), "shared", "secret1", 100LL * 10000);
  std::string issue = OpenIssue(3);
  std::atomic<int> ok{0}, refused{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 10; ++t) {
    // The thread number is copied because the loop goes on changing it; the other captures are
    // references that stay valid until the joins below.
    threads.emplace_back([&, t] {
      // Each thread has a client of its own, so that requests can reach the service at the same
      // time.
      Client c(port_, kKey);
      for (int i = 0; i < 10; ++i) {
        Reply r = c.Send(
            "8101", Trade("3", issue, 1, 1, 2, "t" + std::to_string(t), "iszh=\"0\"", "shared"));
        (r.ErrCode() == "0000" ? ok : refused)++;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(ok.load(), 50);
  EXPECT_EQ(refused.load(), 50);
  EXPECT_EQ(Balance("shared"), "0.00");
  Db& db = service_->Conn();
  // Reads four figures in one row: the balance, the ledger's sum with inout 2 counted as money in
  // and the rest as money out, the number of plans, and the lowest balance the ledger recorded.
  auto st = db.Prepare(
      "SELECT (SELECT balance FROM users WHERE username='shared'), "
      "(SELECT COALESCE(SUM(CASE inout WHEN 2 THEN amount ELSE -amount END),0) FROM ledger l "
      "JOIN users u ON u.id=l.user_id WHERE u.username='shared'), "
      "(SELECT COUNT(*) FROM plans p JOIN users u ON u.id=p.user_id WHERE u.username='shared'), "
      "(SELECT MIN(l.balance_after) FROM ledger l JOIN users u ON u.id=l.user_id WHERE "
      "u.username='shared')");
  ASSERT_TRUE(st.Step());
  EXPECT_EQ(st.Int(0), 0);
  EXPECT_EQ(st.Int(1), st.Int(0)) << "deposits minus charges equal the balance";
  EXPECT_EQ(st.Int(2), 50);
  // The final balance alone could hide an overdraft that was later made good; the lowest
  // balance_after cannot.
  EXPECT_GE(st.Int(3), 0);
}

}  // namespace
}  // namespace betsvc::testing
