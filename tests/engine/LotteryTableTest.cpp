// The lottery table against the service's own tables: the numbers sent, the
// numbers of records, and the per-lottery facts the windows and readers use.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/Catalogue.h"
#include "engine/LotteryTable.h"
#include "engine/TLotBuyBase.h"

namespace {

// LotteryType -> the service number the client sends, exactly as the service
// lists it; 0 where the list has no entry.
TEST(LotteryTableTest, ServiceNumbersSent) {
  struct Case {
    int32_t lottery, sent;
    const char* reason;
  };
  const Case cases[] = {
      {11, 1, "14-match pool"},
      {19, 1, "pick-9 pool sends the number of the 14-match pool"},
      {16, 11, "half/full pool"},
      {18, 2, "goals pool"},
      {33, 5, "3-digit lottery of the shared draw"},
      {35, 5, "5-digit lottery of the shared draw"},
      {41, 25, "single-match pool"},
      {51, 3, ""},
      {52, 6, ""},
      {10022, 4, ""},
      {10202, 9, ""},
      {10401, 16, ""},
      {13001, 31, ""},
      {20303, 13, ""},
      {20406, 24, ""},
      {20703, 28, ""},
      {23009, 23, ""},
      {23105, 29, ""},
      {23525, 7, ""},
      {23526, 18, ""},
      {23528, 8, ""},
      {23529, 17, ""},
      {42, 0, "records name it 27, but the list sends nothing"},
      {21407, 0, "records name it 26, but the list sends nothing"},
      {22402, 0, "records name it 21, but the list sends nothing"},
      {20210, 0, "records name it 20, but the list sends nothing"},
      {20810, 0, "records name it 22, but the list sends nothing"},
      {20108, 0, "records name it 10, but the list sends nothing"},
      {21406, 0, "neither list knows it"},
      {12, 0, "goals pool without a service number"},
      {10052, 0, "3-digit lottery without a service number"},
      {999, 0, "a lottery the client does not know"},
      {0, 0, "no lottery"},
  };
  for (const Case& c : cases) EXPECT_EQ(ServiceNoOf(c.lottery), c.sent) << c.lottery << c.reason;
}

// Service number and play number of a record -> LotteryType, exactly as the
// service's record table gives it.
TEST(LotteryTableTest, RecordNumbersBack) {
  struct Case {
    int32_t service, play, lottery;
    const char* reason;
  };
  const Case cases[] = {
      {1, 5, 19, "pick-9 plays of the 14-match pool"},
      {1, 6, 19, ""},
      {1, 12, 19, "pick-9 with bankers"},
      {1, 1, 11, "any other play is the 14-match pool"},
      {1, 0, 11, "play 0 is no pick-9 play"},
      {2, 3, 18, ""},
      {3, 1, 51, ""},
      {4, 1, 10022, ""},
      {5, 7, 35, "5-digit plays of the shared draw"},
      {5, 8, 35, ""},
      {5, 1, 33, "any other play is the 3-digit lottery"},
      {6, 1, 52, ""},
      {7, 1, 23525, ""},
      {8, 1, 23528, ""},
      {9, 1, 10202, ""},
      {10, 1, 20108, ""},
      {11, 1, 16, "not 11: the half/full pool"},
      {13, 1, 20303, ""},
      {14, 1, 21304, "a record number never sent"},
      {16, 1, 10401, ""},
      {17, 1, 23529, ""},
      {18, 1, 23526, ""},
      {19, 1, 23502, "not 19: a record number never sent"},
      {20, 1, 20210, ""},
      {21, 1, 22402, ""},
      {22, 1, 20810, ""},
      {23, 1, 23009, ""},
      {24, 1, 20406, ""},
      {25, 1, 41, ""},
      {26, 1, 21407, ""},
      {27, 1, 42, ""},
      {28, 1, 20703, ""},
      {29, 1, 23105, ""},
      {31, 1, 13001, ""},
      {12, 1, 0, "gap in the service's numbers"},
      {15, 1, 0, "gap"},
      {30, 1, 0, "gap"},
      {0, 0, 0, "no number"},
      {32, 1, 0, "above the last number"},
      {-5, 1, 0, "negative"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LotteryOfRecord(c.service, c.play), c.lottery)
        << c.service << "/" << c.play << " " << c.reason;
    EXPECT_EQ(TWbw2Qlv::LotteryTypeOfServiceNo(c.service, c.play), c.lottery);
  }
}

TEST(LotteryTableTest, OneRowPerLottery) {
  std::set<int32_t> ids;
  for (const TLotteryRow& row : LotteryRows()) {
    EXPECT_TRUE(ids.insert(row.id).second) << "second row for " << row.id;
    EXPECT_EQ(LotteryRow(row.id), &row);
    // Only quick lotteries carry a built-in description.
    if (row.builtIn) {
      EXPECT_NE(row.flags & kLotQuick, 0u) << row.id;
    }
  }
  EXPECT_EQ(LotteryRow(999), nullptr);
}

TEST(LotteryTableTest, QuickLotteriesAreExactlyTheTwelve) {
  const std::set<int32_t> quick = {10202, 10401, 13001, 20108, 20210, 20406,
                                   20810, 21406, 21407, 22402, 23009, 23105};
  std::set<int32_t> flagged;
  for (const TLotteryRow& row : LotteryRows()) {
    if (row.flags & kLotQuick) flagged.insert(row.id);
  }
  EXPECT_EQ(flagged, quick);
  // All but 20108, whose description comes from the lottery file, are built in.
  for (int32_t id : quick) {
    EXPECT_EQ(LotteryRow(id)->builtIn != nullptr, id != kLotKl8) << id;
  }
}

TEST(LotteryTableTest, PlayTypesSent) {
  struct Case {
    int32_t lottery;
    const char* defaultPlay;
    int32_t issuePlay;
    const char* reason;
  };
  const Case cases[] = {
      {19, "5", 3, "pick-9 pool buys play 5"},
      {35, "7", 7, "5-digit lottery of the shared draw"},
      {33, "1", 1, "3-digit lottery of the shared draw asks issues of play 1"},
      {11, "1", 3, ""},
      {23009, "1", 3, "quick lottery"},
      {999, "1", 3, "unknown lottery"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DefaultPlayTypeOf(c.lottery), c.defaultPlay) << c.lottery << c.reason;
    EXPECT_EQ(IssuePlayTypeOf(c.lottery), c.issuePlay) << c.lottery << c.reason;
  }
}

TEST(LotteryTableTest, DrawPages) {
  for (int32_t id : {10401, 10202, 21406, 23009, 20406, 21407, 23105, 13001})
    EXPECT_EQ(DrawPageOf(id), TDrawPage::kDigitDraw) << id;
  for (int32_t id : {41, 42}) EXPECT_EQ(DrawPageOf(id), TDrawPage::kOddsDraw) << id;
  // Quick lotteries without the quick draw panel, slow ones and unknown ones.
  for (int32_t id : {20108, 20210, 20810, 22402, 51, 33, 11, 999})
    EXPECT_EQ(DrawPageOf(id), TDrawPage::kSlowDraw) << id;
}

TEST(LotteryTableTest, SyndicatePages) {
  struct Case {
    int32_t lottery;
    const char* page;  // nullptr: no syndicate button
  };
  const Case cases[] = {{11, "zchemai"}, {19, "r9hemai"}, {18, "jqhemai"}, {16, "bqchemai"},
                        {41, "bdhemai"}, {42, ""},        {12, nullptr},   {23009, nullptr}};
  for (const Case& c : cases) {
    const char* page = SyndicatePageOf(c.lottery);
    if (!c.page) {
      EXPECT_EQ(page, nullptr) << c.lottery;
    } else {
      ASSERT_NE(page, nullptr) << c.lottery;
      EXPECT_STREQ(page, c.page) << c.lottery;
    }
  }
}

TEST(LotteryTableTest, ReaderFamilies) {
  for (int32_t id : {11, 16, 19}) EXPECT_EQ(ReaderFamilyOf(id), TReaderFamily::kPools14) << id;
  for (int32_t id : {12, 18}) EXPECT_EQ(ReaderFamilyOf(id), TReaderFamily::kGoals) << id;
  for (int32_t id : {41, 42}) EXPECT_EQ(ReaderFamilyOf(id), TReaderFamily::kOdds) << id;
  for (int32_t id : {33, 23009, 51, 999}) EXPECT_EQ(ReaderFamilyOf(id), TReaderFamily::kByKind);
}

// Facts asked by service number: the answers name the lottery by it only.
TEST(LotteryTableTest, FactsOfServiceNumbers) {
  for (int32_t no : {9, 16, 23, 24, 29, 31}) EXPECT_TRUE(ServiceNoHasFlag(no, kLotRowForm)) << no;
  for (int32_t no : {1, 3, 5, 25, 26, 21, 0, -1})
    EXPECT_FALSE(ServiceNoHasFlag(no, kLotRowForm)) << no;
  EXPECT_TRUE(ServiceNoHasFlag(5, kLotSharedDraw));
  EXPECT_TRUE(ServiceNoHasFlag(25, kLotMatchIssues));
  EXPECT_FALSE(ServiceNoHasFlag(27, kLotMatchIssues));  // 42 is not sent as 27
  EXPECT_TRUE(ServiceNoHasFlag(23, kLotBallCodeFirst));
}

// The chase lists the issues to the year's end for exactly the lotteries sent
// under the service numbers 3, 4, 5, 6, 7, 8, 13, 17 and 18.
TEST(LotteryTableTest, ChaseToYearEndByServiceNumber) {
  const std::set<int32_t> yearEnd = {3, 4, 5, 6, 7, 8, 13, 17, 18};
  for (const TLotteryRow& row : LotteryRows()) {
    const bool expected = row.sentNo != 0 && yearEnd.count(row.sentNo) != 0;
    EXPECT_EQ(HasLotFlag(row.id, kLotChaseToYearEnd), expected) << row.id;
  }
}

// Typed pool results: 11 and 19 take 14 items, 16 takes 12, 18 takes 8 goal
// counts; the goals pool without a service number and the others have no check.
TEST(LotteryTableTest, TypedPoolChecks) {
  struct Case {
    int32_t lottery, items;
    const char* chars;  // nullptr: no check
  };
  const Case cases[] = {{11, 14, "#013"}, {19, 14, "#013"}, {16, 12, "#013"},
                        {18, 8, "#0123"}, {12, 0, nullptr}, {33, 0, nullptr}};
  for (const Case& c : cases) {
    const TTypedPool* p = TypedPoolOf(c.lottery);
    if (!c.chars) {
      EXPECT_EQ(p, nullptr) << c.lottery;
      continue;
    }
    ASSERT_NE(p, nullptr) << c.lottery;
    EXPECT_EQ(p->items, c.items) << c.lottery;
    EXPECT_STREQ(p->chars, c.chars) << c.lottery;
  }
}

// The multiple calculator's captions and default prizes; 52 and 10202 share
// the 3-digit captions but keep the general prizes, 33 has its own first prize.
TEST(LotteryTableTest, MultiCalcLevels) {
  struct Case {
    int32_t lottery;
    const char* first;
    int32_t p1, p2, p3;
  };
  const Case cases[] = {{33, "直选", 1000, 320, 160},  {52, "直选", 980, 320, 160},
                        {10202, "直选", 980, 320, 160}, {10401, "三星", 1000, 100, 10},
                        {13001, "三星", 1160, 116, 11}, {51, "四等奖", 200, 10, 5},
                        {23009, "等级A", 980, 320, 160}, {999, "等级A", 980, 320, 160}};
  for (const Case& c : cases) {
    const TMultiCalcLevels& l = MultiCalcLevelsOf(c.lottery);
    EXPECT_STREQ(l.captions[0], c.first) << c.lottery;
    EXPECT_EQ(l.prizes[0], c.p1) << c.lottery;
    EXPECT_EQ(l.prizes[1], c.p2) << c.lottery;
    EXPECT_EQ(l.prizes[2], c.p3) << c.lottery;
  }
  EXPECT_STREQ(MultiCalcLevelsOf(51).captions[2], "六等奖");
  EXPECT_STREQ(MultiCalcLevelsOf(10401).captions[1], "二星");
}

// A lottery's own rules hold only when the description's kind agrees; a
// description of the other kind gets the general rules of its kind.
TEST(LotteryTableTest, RulesFollowTheKind) {
  struct Case {
    int32_t lottery, kind;
    TLotRules rules;
    const char* reason;
  };
  const Case cases[] = {
      {23009, 1, TLotRules::kDlc, ""},
      {23529, 1, TLotRules::kSlt, "two-zone lottery of the file"},
      {23009, 0, TLotRules::kDigit, "a digit description of a pick-number lottery"},
      {19, 0, TLotRules::kNineOfFourteen, ""},
      {19, 1, TLotRules::kPickNumber, "a pick-number description of a pool"},
      {11, 0, TLotRules::kPool, ""},
      {10202, 0, TLotRules::kThreeDigit, ""},
      {41, 0, TLotRules::kOdds, ""},
      {42, 0, TLotRules::kNewDc, ""},
      {999, 1, TLotRules::kPickNumber, "unknown lottery of kind 1"},
      {999, 0, TLotRules::kDigit, "unknown lottery of kind 0"},
      {999, 2, TLotRules::kDigit, "any kind but 1 counts positions"},
  };
  for (const Case& c : cases) {
    TLotInfoSet info;
    info.id = c.lottery;
    info.kind = c.kind;
    EXPECT_EQ(RulesOf(info), c.rules) << c.lottery << "/" << c.kind << " " << c.reason;
  }
  EXPECT_TRUE(IsOddsLottery(41));
  EXPECT_TRUE(IsOddsLottery(42));
  EXPECT_FALSE(IsOddsLottery(11));
}

// The main window shows either the chase button or the syndicate web button:
// the lotteries without a chase are exactly those with the web button.
TEST(LotteryTableTest, NoChaseWhereTheSyndicateButtonStands) {
  for (const TLotteryRow& row : LotteryRows()) {
    EXPECT_EQ(HasLotFlag(row.id, kLotNoChase), SyndicatePageOf(row.id) != nullptr) << row.id;
  }
  EXPECT_TRUE(HasLotFlag(kLotBd, kLotNoChase));
  EXPECT_FALSE(HasLotFlag(kLotSsc, kLotNoChase));
  EXPECT_FALSE(HasLotFlag(999, kLotNoChase));  // a lottery without a row may be chased
}

}  // namespace

// The bet-entry page of every lottery with a frame of its own, and the generic
// page of its kind for the others and for a description of the other kind.
TEST(LotteryTableTest, ChipPagesFollowTheKind) {
  struct Case {
    int32_t lottery, kind;
    TChipPage page;
    const char* reason;
  };
  const Case cases[] = {
      {20406, 1, TChipPage::kKl123, ""},
      {20703, 1, TChipPage::kNyfc36, ""},
      {21407, 1, TChipPage::kHero, ""},
      {23009, 1, TChipPage::kDlc, ""},
      {23105, 1, TChipPage::kJlc, ""},
      {23529, 1, TChipPage::kSlt, ""},
      {51, 1, TChipPage::kLtc, "a pick-number lottery without a frame of its own"},
      {21406, 1, TChipPage::kLtc, "quick, but no frame of its own"},
      {11, 0, TChipPage::kZc, ""},
      {16, 0, TChipPage::kZc, ""},
      {18, 0, TChipPage::kZc, ""},
      {19, 0, TChipPage::kZc, ""},
      {12, 0, TChipPage::kSzc, "the 4-match goals pool without a service number has no pool page"},
      {33, 0, TChipPage::kP3D, ""},
      {52, 0, TChipPage::kP3D, ""},
      {41, 0, TChipPage::kOddZc, ""},
      {42, 0, TChipPage::kNewDc, ""},
      {10202, 0, TChipPage::kSsl, ""},
      {10401, 0, TChipPage::kSsc, ""},
      {13001, 0, TChipPage::kJxSsc, ""},
      {35, 0, TChipPage::kSzc, "a digit lottery without a frame of its own"},
      {23009, 0, TChipPage::kSzc, "a digit description of a pick-number lottery"},
      {10401, 1, TChipPage::kLtc, "a pick-number description of a digit lottery"},
      {999, 1, TChipPage::kLtc, "unknown lottery of kind 1"},
      {999, 0, TChipPage::kSzc, "unknown lottery of kind 0"},
  };
  for (const Case& c : cases) {
    TLotInfoSet info;
    info.id = c.lottery;
    info.kind = c.kind;
    EXPECT_EQ(ChipPageOf(info), c.page) << c.lottery << "/" << c.kind << " " << c.reason;
  }
  for (int32_t id : {20810, 21406, 21407, 23009}) EXPECT_TRUE(HasLotFlag(id, kLotDrawCode2)) << id;
  for (int32_t id : {10401, 23105, 51}) EXPECT_FALSE(HasLotFlag(id, kLotDrawCode2)) << id;
}
