// The split of a bet text into single bets against its count, through the
// one split dispatch: the single lines, each counted again, add up to the
// text's count, and no line is a line that is no bet. Texts the split could
// not read as the count does are no bets. The rows are inputs the bet-text
// fuzz target found (their byte forms are kept in fuzz/corpus/fuzz_bettext/)
// and, next to some, the sound text of the same play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/LotInfoFile.h"
#include "engine/LotteryTable.h"
#include "engine/OpCounter.h"
#include "engine/TLotBuyBase.h"

namespace {

// As the client describes a lottery: the built-in table or the installation's
// file; one the file lacks keeps the kind of its rules.
TLotInfoSet Described(int32_t lotteryType) {
  TLotInfoSet info;
  if (!LotteryInfo(lotteryType, std::string(BETDESK_SOURCE_DIR) + "/data/lottypeinfo.dat", info)) {
    info.id = lotteryType;
    info.kind = IsPickNumberRules(OwnRulesOf(lotteryType)) ? 1 : 0;
  }
  return info;
}

struct SplitCase {
  int32_t lottery;
  const char* text;
  int64_t count;
  const char* why;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.why; }

const SplitCase kCases[] = {
    {kLotSlt, "01 02 03", 3, "the 12-number play (no \"+\") splits 2 at a time, not 5"},
    {kLotSlt, "01$02 03 04 05 06+01 02", 5, "every line holds the front banker"},
    {kLotSlt, "01$02 03", 2, "a banker of the 12-number play"},
    {kLotNyfc36, "01$02 03 04 05 06 07 08", 7, "the banker is in every line of seven"},
    {kLotR9, "3,1,#,#,#,#,#,#,#,#,#,#,#,#$#,#,3,1,0,3,1,0,3,1,#,#,#,#", 8,
     "nine-of-fourteen bankers: each line nine matches, the bankers in all"},
    {kLotR9, "3,1,#,#,#,#,#,#,#,#,#,#,#,#$3,#,3,1,0,3,1,0,3,1,#,#,#,#", 0,
     "a banker match chosen again among the others"},
    {kLotR9, "31,1,0,3,1,0,3,1,0,#,#,#,#,#", 2, "nine chosen, one with two results"},
    {kLotR9, "3,1,0,3,1,#,#,#,#,#,3,1,0,1$3,1,0,3,1,0,3,1,0,#,#,#,#,#", 1,
     "nine bankers: the others join no line and may repeat a banker"},
    {kLotJc, "SPF|91214001=3/1,91214002=0|2*3", 5,
     "a combined pass splits level by level: the single of the second match once"},
    {kLotJc, "SPF|1=3/1,2=3/1,3=3/1,4=3/1|4*11", 72, "4*11 is its 4-, 3- and 2-match passes"},
    {kLotJc, "JQS|912=,214002=0|2*3", 1, "a match that chooses nothing gives no lines"},
    {kLotJc, "SPF|,2=0|1*1", 1, "an empty match before a single"},
    {kLotJc, "JQS|9/214001=7,91214002=0|2*3", 0, "a match id holding \"/\""},
    {kLotJc, "BQC|1=3-3/1-1$3=3-0/0-3,$3=1-1,4=0-0/1-0/3-1|3*1", 0, "a second \"$\""},
    {kLotJxSsc, "R2|-,1,-,23,-", 2, "any-two positions splits by position"},
    {kLotJxSsc, "F9|123", 7, "group plays of three stay one line"},
    {kLotJxSsc, "Z3|1,2,34", 2, "the fixed-position group play stays one line"},
    {kLotJxSsc, "H3|2,2", 2, "a sum written twice is one sum and one line"},
    {kLotJxSsc, "T1D|-,-,-,-,1", 0, "only R reads as any-n positions"},
    {kLotJxSsc, "2F|---('2)3", 2, "a stray byte in a group is no choice of its own"},
    {kLotJxSsc, "5T|\x10~(0\xff" "5;zF6|;z41|)", 0,
     "one group among stray bytes is one position of five digits, not five positions"},
    {kLotJxSsc, "5D|(05641)", 0, "a group that is the whole text is one position"},
    {kLotJxSsc, "5D|1(23)456", 2, "a group among four single digits is one of five positions"},
    {kLotSsc, "2F|-\xff\xff\xff\xda--(12)3", 4, "stray bytes between positions are no position"},
    {kLot3D, "S|3,3", 10, "a repeated sum is split once"},
    {kLotSsl, "S|22,2222,2222,2222,2222,2222,2222,2222,2222,2222,2222,2222,2222,2222,2222,2222,"
              "2222,2222,2222,2222,2222,2222,2222,2222,2222,2222,2222,2222,2222,2222,2222,2222",
     21, "32 sums, one in the table: the split reads sums, not positions"},
    {kLotSsl, "H3|1,2"
              ",22,22,22,22,22,22,22,22,22,22,22,22,22,22,22,22,22,22,22,22,22,22,22,22"
              ",22,22,22,22,22,22,22,22,22,22,22,22,22,22,22,22,22,22,22,22,22,22,22,22"
              ",22,22,22,22,22,22,22,22,22,22,22,22,22,22,22",
     3, "65 values of a value play, three distinct: the split reads values, not positions"},
    {kLotBqc, "BF|01,00,11,00,21,22", 0, "a score tab on the half/full pool: \"2\" is no result"},
    {kLotBqc, "BQ|31/03,00,11,00,13,33", 2, "the half/full tab of its own pool"},
    {kLotJqc, "BQ|32,31,30,01", 0, "a half/full tab on a goals pool: \"2\" is no result"},
    {kLotJq4, "BQ|10", 0, "a half/full tab of one match on a goals pool"},
    {kLotP5, "1,4,x,99,13", 0, "a position \"x\" or \"99\" charges bets that do not exist"},
    {kLotP5, "1,4,5,69,13", 4, "distinct digits in every position"},
    {kLot23526, "H2|1,3,4,56,7", 2, "an H code is no sum play of a digit lottery: split by position"},
    {kLot20303, "BQ|31zA(01)", 2, "the pools' \"/\" options mean nothing to a digit lottery"},
    {kLot23525, "(0(0N6|(0", 0, "a group left open"},
    {kLotDlc, "Q2|01 01", 0, "a single front bet repeating a number"},
    {kLotDlc, "Q2|01 02", 1, "a single front bet of two numbers"},
};

class SplitAddsUpTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitAddsUpTest, SinglesAddUpToTheCount) {
  const SplitCase& c = GetParam();
  const TLotInfoSet info = Described(c.lottery);
  ASSERT_EQ(TLotBuyBase::CountBets(c.text, info), c.count) << c.why;
  for (bool compact : {false, true}) {
    std::vector<std::string> lines;
    std::string error;
    ASSERT_TRUE(TLotBuyBase::SplitSingles(c.text, info, lines, compact, {}, &error)) << error;
    int64_t sum = 0;
    for (const std::string& line : lines) {
      const int64_t bets = TLotBuyBase::CountBets(line, info);
      EXPECT_GT(bets, 0) << c.why << ": a line that is no bet: " << line;
      sum += bets;
    }
    EXPECT_EQ(sum, c.count) << c.why << (compact ? " (compact)" : " (comma form)");
  }
}

INSTANTIATE_TEST_SUITE_P(Found, SplitAddsUpTest, ::testing::ValuesIn(kCases));

// The operation counter: a count reads its text once, so ten times the text
// costs about ten times the steps, not a hundred.
TEST(OpCounterTest, CountingStaysLinearInTheText) {
  const TLotInfoSet info = Described(kLotJc);
  std::string shortText = "SPF|", longText = "SPF|";
  for (int i = 0; i < 20; ++i) shortText += (i ? "," : "") + std::to_string(100 + i) + "=3/1";
  for (int i = 0; i < 200; ++i) longText += (i ? "," : "") + std::to_string(1000 + i) + "=3/1";
  shortText += "|1*1";
  longText += "|1*1";
  engine_ops::Reset();
  TLotBuyBase::CountBets(shortText, info);
  const uint64_t shortSteps = engine_ops::Read();
  engine_ops::Reset();
  TLotBuyBase::CountBets(longText, info);
  const uint64_t longSteps = engine_ops::Read();
  EXPECT_GT(shortSteps, 0u);
  EXPECT_LT(longSteps, 20 * shortSteps) << shortSteps << " " << longSteps;
}

}  // namespace
