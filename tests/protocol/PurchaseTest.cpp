// The purchase element of the three dialogs, the single-match element, the
// syndicate launch form and reply, and how a purchase answer is read.
#include <gtest/gtest.h>

#include <string>

#include "engine/BetList.h"
#include "engine/LotteryTable.h"
#include "protocol/Answers.h"
#include "protocol/Codec.h"
#include "protocol/Commands.h"
#include "protocol/Purchase.h"

namespace protocol {
namespace {

// Sets just the fields these tests need; whatever else TLotBuyInfo holds keeps its default.
// issueCount stays 1 even when the issue text joins several issues, so the two-issue purchase
// below carries a count of 1 as well.
TLotBuyInfo Buy(int32_t lottery, std::string betText, int32_t bets, std::string issue,
                int32_t multiple, int32_t money) {
  TLotBuyInfo buy;
  buy.lottery = lottery;
  buy.betText = std::move(betText);
  buy.betCount = bets;
  buy.issue = std::move(issue);
  buy.issueCount = 1;
  buy.multiple = multiple;
  buy.totalMoney = money;
  return buy;
}

// The element with the values that differ between the cases filled in; the
// rest of it is the same for every purchase.
std::string Element(const std::string& lottype, const std::string& playtype,
                    const std::string& expect, int bets, const std::string& beishu, int allmoney,
                    int basemoney, int number, const std::string& bets_text, int min, int isadd,
                    int iszh, const std::string& array, const std::string& cancel) {
  // One number fills both buyNumber and allNumber, so each expected element describes a purchase
  // whose buyer takes all of its shares.
  const std::string n = std::to_string(number);
  // The password stands here in its escaped form, with the & and the quote of kPassword turned
  // into entities. The tests compare the whole string, so the order of the attributes and the
  // space before the closing bracket count as much as the values.
  return R"(<trade username="demo" password="p&amp;w&quot;" lottype=")" + lottype +
         R"(" playtype=")" + playtype + R"(" expect=")" + expect +
         R"(" ishm="0" touzhufs="0" source="1" zhushu=")" + std::to_string(bets) + R"(" beishu=")" +
         beishu + R"(" allmoney=")" + std::to_string(allmoney) + R"(" basemoney=")" +
         std::to_string(basemoney) +
         R"(" pubtime="0" onlyjoin="0" isbaodi="0" baodiNumber="0" buyNumber=")" + n +
         R"(" allNumber=")" + n +
         R"(" title="客户端合买代购" content="客户端合买代购" isupload="1" fileorcode=")" +
         bets_text + R"(" bonuspush="0" royaltyrate="0" minzhushu=")" + std::to_string(min) +
         R"(" qjzhushu=")" + std::to_string(min) + R"(" isadd=")" + std::to_string(isadd) +
         R"(" iszh=")" + std::to_string(iszh) + R"(" beishuArray=")" + array +
         R"(" autoCancel="0" cancelMoney=")" + cancel + R"(" />)";
}

constexpr char kUser[] = "demo";
constexpr char kPassword[] = "p&w\"";  // escaped in the element, never cut short

// 75 bets at 2 yuan with a multiple of 2 make the 300 in allmoney. The share count follows the
// bets, 75, and not the money, and basemoney stays 0 on this form.
TEST(PurchaseBody, StandardPurchaseOfThreeEntries) {
  const TLotBuyInfo buy = Buy(kLotP3, "1|1,2,3;6|4,5,6;S|12", 75, "2009123", 2, 300);
  EXPECT_EQ(
      PurchaseBody(TPurchaseForm::Standard, buy, kUser, kPassword, false),
      Element("5", "1", "2009123", 75, "2", 300, 0, 75, "1|1,2,3;6|4,5,6;S|12", 1, 0, 0, "", "0"));
}

// Both texts pick nine of fourteen matches and go out under lottype 1. The part before "$" holds
// one banker and the part after it the other eight picks, and that alone moves playtype from 5 to
// 12.
TEST(PurchaseBody, NineOfFourteenBankersAreTheirOwnPlay) {
  const std::string banker = "3,#,#,#,#,#,#,#,#,#,#,#,#,#$#,1,0,3,1,0,3,1,0,#,#,#,#,#";
  const std::string plain = "3,1,0,3,1,0,3,1,0,#,#,#,#,#";
  EXPECT_EQ(PurchaseBody(TPurchaseForm::Standard, Buy(kLotR9, banker, 1, "09001", 1, 2), kUser,
                         kPassword, false),
            Element("1", "12", "09001", 1, "1", 2, 0, 1, banker, 1, 0, 0, "", "0"));
  EXPECT_EQ(PurchaseBody(TPurchaseForm::Standard, Buy(kLotR9, plain, 1, "09001", 1, 2), kUser,
                         kPassword, false),
            Element("1", "5", "09001", 1, "1", 2, 0, 1, plain, 1, 0, 0, "", "0"));
}

TEST(PurchaseBody, QuickIssueColumn) {
  // Several quick issues travel joined by ";", each bought with the multiple.
  const TLotBuyInfo ssc = Buy(kLotSsc, "1D|-,-,-,-,1", 1, "91213023;91213024", 3, 12);
  // Two issues times a multiple of 3 times 2 yuan give 12. The joined issue text must reach expect
  // unchanged.
  EXPECT_EQ(
      PurchaseBody(TPurchaseForm::QuickIssue, ssc, kUser, kPassword, false),
      Element("16", "1", "91213023;91213024", 1, "3", 12, 2, 1, "1D|-,-,-,-,1", 1, 0, 0, "", "0"));
  // 13001 is bought as one share of one.
  const TLotBuyInfo jx = Buy(kLotJxSsc, "2D|-,-,-,1,12", 2, "91213023", 1, 4);
  // Here zhushu is 2 while both share numbers are 1, so the shares do not follow the bets as they
  // do in the 75-bet purchase. basemoney is still 2 although the bets cost 4: it is the price of
  // one bet, not of the purchase.
  EXPECT_EQ(PurchaseBody(TPurchaseForm::QuickIssue, jx, kUser, kPassword, false),
            Element("31", "1", "91213023", 2, "1", 4, 2, 1, "2D|-,-,-,1,12", 1, 0, 0, "", "0"));
}

TEST(PurchaseBody, AppendCountsOnlyWhereTheLotteryHasIt) {
  const TLotBuyInfo slt = Buy(kLotSlt, "01 02 03 04 05+01 02", 1, "09100", 2, 6);
  // With the flag honoured, one bet at 3 yuan and a multiple of 2 cost 6, and isadd becomes 1.
  EXPECT_EQ(PurchaseBody(TPurchaseForm::Standard, slt, kUser, kPassword, true),
            Element("17", "1", "09100", 1, "2", 6, 0, 1, "01 02 03 04 05+01 02", 1, 1, 0, "", "0"));
  // A quick lottery has no 追加投注: a stray flag must not price it at 3 yuan.
  const TLotBuyInfo ssc = Buy(kLotSsc, "1D|-,-,-,-,1", 1, "91213023", 1, 2);
  // Comparing the two bodies with each other, not with a literal, shows that the flag changes
  // nothing anywhere in the element.
  EXPECT_EQ(PurchaseBody(TPurchaseForm::QuickIssue, ssc, kUser, kPassword, true),
            PurchaseBody(TPurchaseForm::QuickIssue, ssc, kUser, kPassword, false));
}

// In a chase the issue and the money come from TChaseValues. The purchase itself carries "ignored"
// as its issue and the price of a single round as its total, so a body built from the wrong source
// would not match.
TEST(PurchaseBody, ChaseColumn) {
  TChaseValues chase;
  chase.expect = "09100";
  chase.multiples = {1, 2, 4};
  chase.total = 21;
  chase.cancelMoney = "1000";
  // 23529 with 追加投注: beishu is the sum of the multiples, 3 yuan a bet.
  const TLotBuyInfo slt = Buy(kLotSlt, "01 02 03 04 05+01 02", 1, "ignored", 1, 3);
  // The multiples 1, 2 and 4 add up to 7, and 7 rounds' worth of one bet at 3 yuan is 21. A chase
  // also sets iszh to 1 and both minimum counts to 0, where the other forms send 1.
  EXPECT_EQ(PurchaseBody(TPurchaseForm::Chase, slt, kUser, kPassword, true, chase),
            Element("17", "1", "09100", 1, "7", 21, 3, 1, "01 02 03 04 05+01 02", 0, 1, 1, "1,2,4",
                    "1000"));
  // 35 chases under its own play.
  chase.total = 14;
  chase.cancelMoney = "0";
  const TLotBuyInfo p5 = Buy(kLotP5, "1,2,3,4,5", 1, "ignored", 1, 2);
  // The same multiples at 2 yuan give 14, but this lottery sends beishu as 1 instead of the sum 7
  // and basemoney as 0. The multiples themselves are then found only in beishuArray.
  EXPECT_EQ(PurchaseBody(TPurchaseForm::Chase, p5, kUser, kPassword, false, chase),
            Element("5", "7", "09100", 1, "1", 14, 0, 1, "1,2,3,4,5", 0, 0, 1, "1,2,4", "0"));
}

// An unknown lottery number, 99 here, does not throw: the element is still built, with playtype 1
// and a lottype that is present but empty.
TEST(PurchaseBody, ALotteryWithoutServiceNumberSendsAnEmptyLottype) {
  const std::string body =
      PurchaseBody(TPurchaseForm::Standard, Buy(99, "1", 1, "1", 1, 2), kUser, kPassword, false);
  EXPECT_NE(body.find(R"(lottype="" playtype="1")"), std::string::npos) << body;
}

TEST(PurchaseBody, AChaseTotalBeyond32BitsIsRefusedNotWrapped) {
  TChaseValues chase;
  chase.expect = "09100";
  chase.multiples = {1, 1};
  chase.total = int64_t{1} << 32;  // would read as 0 yuan in 32 bits
  EXPECT_THROW(PurchaseBody(TPurchaseForm::Chase, Buy(kLotP3, "1|1,2,3", 1, "", 1, 2), kUser,
                            kPassword, false, chase),
               ProtocolError);
}

// XML 1.0 has no way to write the control character 1, not even as a character reference, so
// escaping cannot help as it does for the password. The text has to be refused before anything is
// built from it.
TEST(PurchaseBody, TextsThatCannotTravelAreRefused) {
  EXPECT_THROW(PurchaseBody(TPurchaseForm::Standard, Buy(kLotP3, "1|1,2,3\x01", 1, "1", 1, 2),
                            kUser, kPassword, false),
               FieldValueError);
}

TEST(SingleMatch, BetTextRewriting) {
  // The "other score" words become 90 for a win, 99 for a draw and 09 for a loss. CBF loses its
  // colons, so 1:0 turns into 10, and BQC loses its dashes, so 3-1 turns into 31. The single-pass
  // word becomes 1*1 under each play shown, while a pass already written as 2*1 stays.
  const std::pair<const char*, const char*> cases[] = {
      {"3*1|单关", "3*1|1*1"},
      {"CBF|1=胜其它/1:0,2=平其它|2*1", "CBF|1=90/10,2=99|2*1"},  // and every ":" goes
      {"SXP|1=上单/下双|单关", "SXP|1=3/0|1*1"},
      {"BQC|1=3-1/1-0|单关", "BQC|1=31/10|1*1"},
      {"SPF|1=3-1:0|单关", "SPF|1=3-1:0|1*1"},  // neither CBF nor BQC: both kept
      {"CBF|1=负其它|单关", "CBF|1=09|1*1"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(BdBetText(in), out) << in;
}

// bd_changshu is what stands before the first "*" of the bet text, 3 for "3*1|1*1". The money
// checks as 4 bets times 2 yuan times a multiple of 2, which is 16, and both code attributes carry
// the rewritten text.
TEST(SingleMatch, ElementWithThePassCount) {
  TLotBuyInfo buy = Buy(kLotBd, "3*1|单关", 4, "091214", 2, 16);
  EXPECT_EQ(
      BdPurchaseBody(buy, kUser, kPassword),
      R"(<trade username="demo" password="p&amp;w&quot;" actiontype="1" expect="091214" lottype="25" playtype="1" fileorcode="3*1|1*1" fileorcodebak="3*1|1*1" bd_changshu="3" zhushu="4" singlePrice="2" beishu="2" allPay="16" allnum="4" buynum="4" title="北单单式代购" content="北单客户端单式代购" baodi="0" baodinum="0" showid="0" royaltyid="0" scalenum="0" minzhushu="4" />)");
  buy.betText = "SPF|1=3|x";  // no "*": no pass count
  EXPECT_NE(BdPurchaseBody(buy, kUser, kPassword).find(R"(bd_changshu="")"), std::string::npos);
}

TEST(Launch, MemoAndForm) {
  // The ampersand becomes a space in both modes, because in the form it would start a new field.
  // The flag decides only about line breaks: when it is set, the pair \r\n becomes a single @_@
  // mark.
  EXPECT_EQ(EscapeMemo("a&b\r\nc", true), "a b@_@c");
  EXPECT_EQ(EscapeMemo("a&b\r\nc", false), "a b\r\nc");
  const TLotBuyInfo buy = Buy(kLotP3, "1|1,2,3", 1, "2009123", 2, 4);
  TLaunchValues launch;
  launch.shares = 4;
  launch.own = 1;
  launch.guaranteed = 1;
  launch.secret = true;
  launch.memo = "x&y\r\nz";
  // The form is compared as one string, so the order of its fields is fixed too. The memo arrives
  // already cleaned, although the launch values hold it raw.
  EXPECT_EQ(LaunchForm(buy, launch),
            "act=hm&issue=2009123&chipmul=2&chipmoney=4&share=4&ower=1&lock=1&secrecy=1"
            "&userchip=1|1,2,3&pmemo=x y@_@z");
  // quick and cancelWhenClosed are switched on together, so this shows what the pair adds:
  // failaction=1 between secrecy and userchip. Turning secret off still sends the field, as 0.
  launch.quick = true;
  launch.cancelWhenClosed = true;
  launch.secret = false;
  EXPECT_EQ(LaunchForm(buy, launch),
            "act=hm&issue=2009123&chipmul=2&chipmoney=4&share=4&ower=1&lock=1&secrecy=0"
            "&failaction=1&userchip=1|1,2,3&pmemo=x y@_@z");
}

// An empty reply yields type 0 and the default failure text, so a caller has a message to show
// even when the service said nothing.
TEST(Launch, ReplyKeysAndDefaults) {
  const TBuyResultInfo empty = ParseLaunchReply("");
  EXPECT_EQ(empty.ResultType, 0);
  EXPECT_EQ(empty.ResultMsg, "对不起，本次代购失败（服务器忙，请稍后重试）！");

  // RealMoney counts ten-thousandths of a yuan, so 20.5 becomes 205000. An errmsg that is present
  // but empty stays empty; the default text stands in only when the key is missing.
  const TBuyResultInfo ok = ParseLaunchReply("result=99;projid=123;money=20.5;errmsg=");
  EXPECT_EQ(ok.ResultType, 99);
  EXPECT_EQ(ok.OptID, 123);
  EXPECT_EQ(ok.RealMoney, 205000);
  EXPECT_EQ(ok.ResultMsg, "");

  // A value that is not a number counts as missing.
  const TBuyResultInfo bad = ParseLaunchReply("result=abc;projid=12x;money=x;errmsg=满员");
  // 12x must not be read as 12: a number followed by other characters leaves OptID at 0.
  EXPECT_EQ(bad.ResultType, 0);
  EXPECT_EQ(bad.OptID, 0);
  EXPECT_EQ(bad.RealMoney, 0);
  EXPECT_EQ(bad.ResultMsg, "满员");

  // 1.23456 is 12345.6 ten-thousandths, which is rounded to 12346 and not cut to 12345.
  EXPECT_EQ(ParseLaunchReply("money=1.23456").RealMoney, 12346);
  EXPECT_EQ(ParseLaunchReply("nothing").ResultMsg, empty.ResultMsg);
}

// In the cases below schemeNo is filled only for a bought purchase and message only for the other
// kinds.
struct OutcomeCase {
  const char* why;
  std::string text;
  bool chase;
  TPurchaseOutcome::Kind kind;
  std::string schemeNo, message;
};

// A leading P alone does not prove a purchase. "P123" gives scheme 123, "Password wrong" is the
// service's own message, and a bare "P" is reported as unknown, since neither success nor refusal
// can be read from it.
TEST(Outcome, PurchaseTextsRead) {
  using K = TPurchaseOutcome;
  const OutcomeCase cases[] = {
      {"a scheme number", "P123", false, K::Bought, "123", ""},
      {"the chase drops the first double quote", "\"P123", true, K::Bought, "123", ""},
      {"a purchase does not", "\"P123", false, K::Refused, "", "\"P123"},
      {"the service's message", "对不起，您的帐户余额不足！", false, K::Refused, "",
       "对不起，您的帐户余额不足！"},
      {"a message that happens to begin with P", "Password wrong", false, K::Refused, "",
       "Password wrong"},
      {"no error and no plan: not known to be bought", "P", false, K::Unknown, "", kUnknownOutcome},
  };
  for (const OutcomeCase& c : cases) {
    SCOPED_TRACE(c.why);
    const TPurchaseOutcome o = PurchaseOutcomeOf(c.text, c.chase);
    EXPECT_EQ(o.kind, c.kind);
    EXPECT_EQ(o.schemeNo, c.schemeNo);
    EXPECT_EQ(o.message, c.message);
  }
}

// The three answers are a success without a plan, a plan with an error code that is no number, and
// a wrong root element. Each must come out as Unknown and not as Refused, because a refusal would
// say that nothing was bought.
TEST(Outcome, AnUnreadableAnswerIsNeverABoughtPurchase) {
  // An answer without error and without a plan reduces to "P" alone.
  for (const char* answer :
       {R"(<Resp errcode="0"/>)", R"(<Resp errcode="x"><project/></Resp>)", R"(<Other/>)"}) {
    EXPECT_EQ(PurchaseOutcomeOf(PurchaseAnswerText(std::string_view(answer)), false).kind,
              TPurchaseOutcome::Unknown)
        << answer;
  }
}

}  // namespace
}  // namespace protocol
