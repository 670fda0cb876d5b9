/*
 * Compares the texts and numbers the client derives from a lottery type with tables of expected
 * results: play names and codes, bet and issue texts, state texts, service numbers and built-in
 * lottery records. These lookups depend on their arguments alone, so their tests need no
 * preparation. LotteryName differs: it reads a name list that SetLotteryNames installs for the
 * whole process. The tests for it therefore share a fixture that removes the list after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Catalogue.h"
#include "engine/TLotBuyBase.h"

namespace {

// The lottery is part of the key because one code has several names: "Q2" is 顺二 for 21407 but
// 选前二直选 for 23009.
struct PlayNameCase {
  std::string code;
  int32_t lottery;
  std::string expected;
};

// A code without a name comes back unchanged, as "ZZ" does; "dd" does too, since only the capital
// form is known. The number in codes such as "X10" may have two digits and goes into the name,
// here 选10型.
TEST(PlayNameTest, NamesDependOnTheLottery) {
  const PlayNameCase cases[] = {
      {"1", 23009, "直选"},
      {"6", 33, "组选"},
      {"Q2", 21407, "顺二"},
      {"Q2", 23009, "选前二直选"},
      {"Q3", 21407, "顺三"},
      {"Z2", 21406, "选前二组选"},
      {"Z2", 10401, "二星组选"},
      {"3D", 10401, "3星"},
      {"3D", 13001, "3星"},
      {"3D", 10202, "3D"},
      {"A", 33, "1D"},
      {"R5", 21407, "任五"},
      {"R5", 23009, "任选5"},
      {"RA", 21407, "任十"},
      {"RA", 20406, "任选十"},
      {"X3", 22402, "单选3"},
      {"X3", 20810, "直选3"},
      {"X3", 20210, "选3型"},
      {"X10", 20210, "选10型"},
      {"Y3", 20810, "通选3"},
      {"Y3", 20210, "好运3"},
      {"Y1", 20703, "好彩1数字"},
      {"YS", 20703, "好彩1生肖"},
      {"Y2", 20703, "好彩2"},
      {"TX", 20703, "通选"},
      {"HS", 20703, "和数选"},
      {"5F", 10401, "复选5星"},
      {"S", 33, "和值直选"},
      {"S1", 33, "和值直选"},
      {"S9", 52, "和值组选"},
      {"XT", 20810, "好运特"},
      {"SPF", 42, "胜平负"},
      {"BQC", 42, "半全场"},
      {"dd", 10401, "dd"},  // comparisons are case-sensitive
      {"ZZ", 1, "ZZ"},
  };
  for (const PlayNameCase& t : cases) {
    EXPECT_EQ(TLotBuyBase::PlayName(t.code, t.lottery), t.expected) << t.code << " " << t.lottery;
  }
}

// Not an exact reverse of PlayName: several names lead to one code, as 组三复式 and 组三包号 both give
// "F3", and "A" is turned into "1D". A name that is not known is returned as it is; 好运3 gives
// "Y3", but 好运6 falls outside the known names and stays.
TEST(PlayNameTest, CodesOfNamesAndAliases) {
  struct Case {
    std::string name, code;
  };
  const Case cases[] = {
      {"组三复式", "F3"}, {"组三包号", "F3"}, {"好彩1数字", "Y1"},  {"好彩1生肖", "YS"},
      {"任五", "R5"},     {"任选十", "RA"},   {"任选5", "R5"},      {"1星", "1D"},
      {"A", "1D"},        {"复选3星", "3F"},  {"单选2", "X2"},      {"直选5", "X5"},
      {"选10型", "X10"},  {"通选4", "Y4"},    {"好运3", "Y3"},      {"好彩5", "Y5"},
      {"通选", "TX"},     {"二星包点", "S2"}, {"直选好运特", "XT"}, {"未知玩法", "未知玩法"},
      {"好运6", "好运6"},
  };
  for (const Case& t : cases) EXPECT_EQ(TLotBuyBase::PlayCodeOfName(t.name), t.code) << t.name;
}

// The code is the text before the bar. If the bar is missing or nothing stands before it, the name
// is empty, not the unknown code handed back as PlayName does.
TEST(PlayNameTest, PlayNameOfBetNeedsACodeBeforeTheBar) {
  EXPECT_EQ(TLotBuyBase::PlayNameOfBet("R5|01 02 03 04 05", 21407), "任五");
  EXPECT_EQ(TLotBuyBase::PlayNameOfBet("|01", 23009), "");
  EXPECT_EQ(TLotBuyBase::PlayNameOfBet("01 02", 23009), "");
}

TEST(DisplayTest, BetDisplayText) {
  struct Case {
    std::string text;
    int32_t lottery;
    std::string expected;
  };
  // In a DD bet the digits are codes, not numbers: 1 and 5 read 小 and 单, 2 and 4 read 大 and 双. For
  // 22402 the number 00 is shown as a dot while the rest, including an "X1|" in front, stays as
  // typed. A text without a code, such as "123", gets no bracketed name.
  const Case cases[] = {
      {"DD|15", 10401, "[大小单双]小单"},
      {"DD|24", 10401, "[大小单双]大双"},
      {"R5|01 02 03 04 05", 23009, "[任选5]01 02 03 04 05"},
      {"00 05 20", 22402, "● 05 20"},
      {"X1|00", 22402, "X1|●"},
      {"123", 33, "123"},
  };
  for (const Case& t : cases) {
    EXPECT_EQ(TLotBuyBase::BetDisplayText(t.text, t.lottery), t.expected) << t.text;
  }
}

TEST(DisplayTest, IssueDisplayText) {
  struct Case {
    int32_t lottery, issue;
    std::string expected;
  };
  // Issue numbers arrive as integers, so leading zeros are lost and must be put back: 91214001
  // becomes "091214001" for 10401, and 123 becomes "000123" for 41. For 21407 the year loses its
  // century and the two-digit draw 01 is widened to "K001". Lottery 42 holds a date, shown as
  // weekday and day. Zero and negative issues show "-".
  const Case cases[] = {
      {10401, 2009121401, "09121401"},
      {10401, 91214001, "091214001"},
      {13001, 91214001, "091214001"},
      {21407, 2009121401, "091214K001"},
      {22402, 91214001, "091214-001"},
      {23009, 0, "-"},
      {33, -5, "-"},
      {41, 123, "000123"},
      {42, 20091214, "周一 14"},
      {42, 20091213, "周日 13"},
      {10202, 2009121405, "2009121405"},
      {20810, 905, "905"},
      {20406, 1214001, "01214001"},
      {23009, 2009121401, "2009121401"},
      {23009, 9121401, "09121401"},
      {51, 2009001, "2009001"},
  };
  for (const Case& t : cases) {
    EXPECT_EQ(TLotBuyBase::IssueDisplayText(t.lottery, t.issue), t.expected)
        << t.lottery << " " << t.issue;
  }
}

// Returns only the last character of the weekday, without the 周 that the issue text puts before
// it. 20091332 has month 13 and day 32, so it yields an empty text and not the weekday of some
// later date.
TEST(DisplayTest, MatchWeekdayIsEmptyForNoDate) {
  EXPECT_EQ(TLotBuyBase::MatchWeekday(20091219), "六");
  EXPECT_EQ(TLotBuyBase::MatchWeekday(20091332), "");
  EXPECT_EQ(TLotBuyBase::MatchWeekday(0), "");
}

TEST(StateTextTest, KnownAndUnknownCodes) {
  EXPECT_EQ(TLotBuyBase::OrderStateText(12), "已出票");
  EXPECT_EQ(TLotBuyBase::OrderStateText(99), "完成结算");
  EXPECT_EQ(TLotBuyBase::OrderStateText(3), "未知状态");
  EXPECT_EQ(TLotBuyBase::ChaseStateText(72), "中奖撤单");
  EXPECT_EQ(TLotBuyBase::ChaseStateText(1), "未知状态");
  // The arguments are tested in order: the first flag gives 取消 even when the second is set too,
  // and the second gives 完成 whatever the amounts. Only with both at 0 do the last two count: 9 of
  // 10 is 未满, 10 of 10 is 满员.
  EXPECT_EQ(TLotBuyBase::SyndicateStateText(1, 1, 0, 10), "取消");
  EXPECT_EQ(TLotBuyBase::SyndicateStateText(0, 1, 0, 10), "完成");
  EXPECT_EQ(TLotBuyBase::SyndicateStateText(0, 0, 9, 10), "未满");
  EXPECT_EQ(TLotBuyBase::SyndicateStateText(0, 0, 10, 10), "满员");
}

TEST(CatalogueTest, ServiceNumbersBackToLotteryTypes) {
  struct Case {
    int32_t service, play, expected;
  };
  // Some services cover several lotteries, and the play number then decides: service 5 gives 35
  // for play 7 and 33 for play 1. Numbers without a lottery, among them 0, -1 and 32, give 0.
  const Case cases[] = {
      {1, 5, 19},     {1, 12, 19},    {1, 1, 11},  {5, 7, 35}, {5, 1, 33},
      {16, 0, 10401}, {31, 3, 13001}, {27, 1, 42}, {12, 1, 0}, {15, 1, 0},
      {30, 1, 0},     {0, 0, 0},      {32, 1, 0},  {-1, 0, 0}, {4, 9, 10022},
  };
  for (const Case& t : cases) {
    EXPECT_EQ(TLotBuyBase::LotteryTypeOfServiceNo(t.service, t.play), t.expected)
        << t.service << "/" << t.play;
    // The same mapping is also offered by TWbw2Qlv; running both over one table keeps them from
    // drifting apart.
    EXPECT_EQ(TWbw2Qlv::LotteryTypeOfServiceNo(t.service, t.play), t.expected);
  }
}

TEST(CatalogueTest, QuickLotteriesAndTheirBuiltInRecords) {
  EXPECT_TRUE(TLotBuyBase::IsQuickLottery(20108));
  EXPECT_TRUE(TLotBuyBase::IsQuickLottery(23105));
  // The range of the number does not tell: 23008 lies between quick lotteries and is not one.
  EXPECT_FALSE(TLotBuyBase::IsQuickLottery(23008));
  EXPECT_FALSE(TLotBuyBase::IsQuickLottery(51));

  TLotInfoSet keno;
  // Set beforehand to show that the record is filled in place and not replaced as a whole.
  keno.url = "kept";
  ASSERT_TRUE(TLotBuyBase::QuickLotteryInfo(20210, keno));
  EXPECT_EQ(keno.name, "上海基诺彩");
  EXPECT_EQ(keno.kind, 1);
  EXPECT_EQ(keno.picks, 10);
  EXPECT_EQ(keno.TopPrize, 200000);
  EXPECT_EQ(keno.codes.substr(0, 8), "01 02 03");
  // 80 numbers of two digits, each followed by a blank except the last: 239 characters.
  EXPECT_EQ(keno.codes.size(), 80u * 3 - 1);
  EXPECT_EQ(keno.url, "kept");  // members the table does not give stay as they were

  TLotInfoSet k2 = TLotBuyBase::QuickLotteryInfo(22402);
  EXPECT_EQ(k2.codes.substr(0, 5), "00 01");
  // This pool runs from 00 to 20, which is 21 numbers and 62 characters.
  EXPECT_EQ(k2.codes.size(), 21u * 3 - 1);
  EXPECT_EQ(k2.picks, 1);

  TLotInfoSet ssc = TLotBuyBase::QuickLotteryInfo(10401);
  EXPECT_EQ(ssc.kind, 0);
  EXPECT_EQ(ssc.picks, 5);
  // A digit lottery's built-in record gives its positions in picks but leaves the codes empty.
  EXPECT_TRUE(ssc.codes.empty());

  TLotInfoSet untouched;
  // Being a quick lottery does not imply a built-in record: 20108 is one, yet the call returns
  // false and must leave the record as it was.
  EXPECT_FALSE(TLotBuyBase::QuickLotteryInfo(20108, untouched));  // its record comes from the file
  EXPECT_EQ(untouched, TLotInfoSet{});
}

// Only some lotteries have a letter code; for 51 the result is the number itself as text.
TEST(CatalogueTest, LotteryCodes) {
  EXPECT_EQ(TLotBuyBase::LotteryCodeOf(23009), "dlc");
  EXPECT_EQ(TLotBuyBase::LotteryCodeOf(23008), "klc");
  EXPECT_EQ(TLotBuyBase::LotteryCodeOf(51), "51");
}

// TearDown also runs after a failed test, so the names installed by one test do not reach the
// next.
class LotteryNameTest : public testing::Test {
 protected:
  void TearDown() override { SetLotteryNames(nullptr); }
};

TEST_F(LotteryNameTest, OfferedListFirstThenLotDatThenUnknown) {
  // The offered lines come first and the map from lot.dat second. 51 is in both and takes the
  // offered name, with its blanks trimmed; 52 is only in the map; 99 is in neither and gets the
  // unknown text. The line without "=" is skipped and does not stop the one after it.
  SetLotteryNames(std::make_shared<TLotteryNameList>(
      std::vector<std::string>{"51= 双色球 ", "bad line", "23009=11选5"},
      std::map<int32_t, std::string>{{51, "旧名"}, {52, "福彩3D"}}));
  EXPECT_EQ(TLotBuyBase::LotteryName(51), "双色球");
  EXPECT_EQ(TLotBuyBase::LotteryName(52), "福彩3D");
  EXPECT_EQ(TLotBuyBase::LotteryName(99), "未知彩票");
}

TEST_F(LotteryNameTest, WithoutANameListEveryLotteryIsUnknown) {
  // Null is an accepted value and means that no list is installed; the lookup then answers with
  // the unknown text.
  SetLotteryNames(nullptr);
  EXPECT_EQ(TLotBuyBase::LotteryName(51), "未知彩票");
}

}  // namespace
