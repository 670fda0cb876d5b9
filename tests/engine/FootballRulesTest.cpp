// Football pool and odds rules: counts, expansions and display texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/FootballRules.h"
#include "engine/TLotBuyBase.h"

namespace {

struct CountCase {
  const char* text;
  int64_t count;
};

// ---------------------------------------------------------------------------
// Odds bets: counting

class OddsCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(OddsCountTest, CountsSingleBets) {
  EXPECT_EQ(TOddZcFunc::CountBets(GetParam().text, false), GetParam().count) << GetParam().text;
  // 42 shares the rules of 41.
  EXPECT_EQ(TNewDcFunc::CountBets(GetParam().text, true), GetParam().count) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Passes, OddsCountTest,
                         ::testing::Values(
                             // Two matches, 2 and 1 options.
                             CountCase{"SPF|91214001=3/1,91214002=0|2*1", 2},
                             CountCase{"SPF|91214001=3/1,91214002=0|单关", 3},
                             CountCase{"SPF|91214001=3/1,91214002=0|3*1", 0},
                             // Three matches with 2, 1, 1 options: e1 = 4, e2 = 5, e3 = 2.
                             CountCase{"SPF|91214001=3/1,91214002=0,91214003=1|2*1", 5},
                             CountCase{"SPF|91214001=3/1,91214002=0,91214003=1|3*4", 7},
                             CountCase{"SPF|91214001=3/1,91214002=0,91214003=1|3*7", 11},
                             CountCase{"SPF|91214001=3/1,91214002=0,91214003=1|3*3", 2},
                             // A combined pass needs exactly m matches.
                             CountCase{"SPF|91214001=3/1,91214002=0,91214003=1|2*3", 0},
                             CountCase{"SPF|91214001=3/1,91214002=0|2*3", 2 + 3},
                             // Four matches of 2 options: e2 = 24, e3 = 32, e4 = 16.
                             CountCase{"SPF|1=3/1,2=3/1,3=3/1,4=3/1|4*11", 16 + 32 + 24},
                             CountCase{"SPF|1=3/1,2=3/1,3=3/1,4=3/1|4*15", 16 + 32 + 24 + 8},
                             CountCase{"SPF|1=3/1,2=3/1,3=3/1,4=3/1|4*5", 16 + 32},
                             CountCase{"SPF|1=3/1,2=3/1,3=3/1,4=3/1|4*1", 16},
                             // Six matches of one option, 6*57: e6..e2 = 1 + 6 + 15 + 20 + 15.
                             CountCase{"SPF|1=3,2=3,3=3,4=3,5=3,6=3|6*57", 57},
                             CountCase{"SPF|1=3,2=3,3=3,4=3,5=3,6=3|6*63", 63},
                             // A plain 6-pass over 8 single-option matches: C(8, 6).
                             CountCase{"SPF|1=3,2=3,3=3,4=3,5=3,6=3,7=3,8=3|6*1", 28},
                             // Bankers: 1 x (3 + 1).
                             CountCase{"SPF|91214001=3$91214002=3/1,91214003=0|2*1", 3},
                             CountCase{"SPF|91214001=3$91214002=3/1,91214003=0|2*3", 0},
                             // Two banker options times the pairs of the others (2x1 + 2x1 + 1x1).
                             CountCase{"SPF|1=3/1$2=3/1,3=0,4=1|3*1", 2 * 5},
                             // As many bankers as the pass leaves nothing to choose.
                             CountCase{"SPF|1=3,2=1$3=0|2*1", 0}, CountCase{"SPF|1=3$|2*1", 0},
                             // An empty banker part is no banker.
                             CountCase{"SPF|$1=3,2=1/0|2*1", 2},
                             // A match without options counts nothing.
                             CountCase{"SPF|1=3,2=|2*1", 0}, CountCase{"SPF|1=3,2=|单关", 1},
                             CountCase{"SPF|1=3,,3=1|单关", 2},
                             // Spaces around the fields are trimmed.
                             CountCase{"SPF| 1=3/1 , 2=0 | 2*1 ", 2},
                             CountCase{"CBF|1=1:0/2:1/胜其它,2=0:0|2*1", 3}));

INSTANTIATE_TEST_SUITE_P(Malformed, OddsCountTest,
                         ::testing::Values(CountCase{"", 0}, CountCase{"SPF", 0},
                                           CountCase{"SPF|", 0}, CountCase{"SPF|1=3|", 0},
                                           CountCase{"SPF|1=3", 0}, CountCase{"SP|1=3|单关", 0},
                                           CountCase{"SPF||单关", 0}, CountCase{"SPF|1=3|*1", 0},
                                           CountCase{"SPF|1=3|x*1", 0}, CountCase{"SPF|1=3|1*x", 0},
                                           CountCase{"SPF|1=3|0*1", 0},
                                           CountCase{"SPF|1=3|-1*1", 0},
                                           CountCase{"SPF|1=3|1*0", 0}, CountCase{"SPF|1=3|11", 0},
                                           CountCase{"SPF|1=3|99999999999*1", 0},
                                           CountCase{"SPF|1=3,2=1|2*99999999999", 0}));

TEST(OddsCount, LargePassesUseTheSubsetBound) {
  // 6-passes over more than 25 matches count 0; up to 25 they are e6.
  auto text = [](int matches, const char* pass) {
    std::string s = "SPF|";
    for (int i = 0; i < matches; ++i) s += (i ? "," : "") + std::to_string(i + 1) + "=3";
    return s + "|" + pass;
  };
  EXPECT_EQ(TOddZcFunc::CountBets(text(25, "6*1"), false), 177100);  // C(25, 6)
  EXPECT_EQ(TOddZcFunc::CountBets(text(26, "6*1"), false), 0);
  EXPECT_EQ(TOddZcFunc::CountBets(text(26, "5*1"), false), 65780);  // C(26, 5)
  EXPECT_EQ(TOddZcFunc::CountBets(text(30, "30*1"), false), 1);
}

TEST(OddsCount, HugeCountsDoNotWrapAround) {
  // 2000 matches of all 31 scores each in a 5-pass: C(2000,5) * 31^5
  // overflows 64 bits; the text is refused rather than counted modulo 2^64.
  const char* scores[] = {"1:0", "2:0",    "2:1", "3:0", "3:1",    "3:2", "4:0",   "4:1",
                          "4:2", "5:0",    "5:1", "5:2", "胜其它", "0:1", "0:2",   "1:2",
                          "0:3", "1:3",    "2:3", "0:4", "1:4",    "2:4", "0:5",   "1:5",
                          "2:5", "负其它", "0:0", "1:1", "2:2",    "3:3", "平其它"};
  std::string options;
  for (const char* score : scores) options += (options.empty() ? "" : "/") + std::string(score);
  std::string s = "CBF|";
  for (int i = 0; i < 2000; ++i) s += (i ? "," : "") + std::to_string(i) + "=" + options;
  EXPECT_EQ(TOddZcFunc::CountBets(s + "|5*1", false), 0);
  EXPECT_EQ(TOddZcFunc::CountBets(s + "|2*1", false), int64_t{1999000} * 31 * 31);
}

// The closed-form pass counts against a walk over every set of matches.
TEST(OddsCount, PassCountsEqualTheSubsetWalk) {
  std::mt19937 gen(11);
  for (int round = 0; round < 300; ++round) {
    const int N = 1 + static_cast<int>(gen() % 9);
    std::vector<int> c(N);
    std::string sel;
    for (int i = 0; i < N; ++i) {
      c[i] = static_cast<int>(gen() % 4);  // 0 .. 3 options, 0 written "id="
      sel += (i ? "," : "") + std::to_string(i) + "=";
      for (int o = 0; o < c[i]; ++o) sel += o ? "/3" : "3";
    }
    std::vector<int64_t> e(N + 1, 0);  // e[j] by walking all subsets
    for (uint32_t mask = 0; mask < (1u << N); ++mask) {
      int64_t product = 1;
      for (int i = 0; i < N; ++i)
        if (mask & (1u << i)) product *= c[i];
      e[__builtin_popcount(mask)] += product;
    }
    for (int m = 1; m <= N; ++m) EXPECT_EQ(TOddZcFunc::CountPasses(sel, m, 1), e[m]) << sel;
    if (N == 4) {
      EXPECT_EQ(TOddZcFunc::CountPasses(sel, 4, 11), e[4] + e[3] + e[2]) << sel;
    }
    if (N == 6) {
      EXPECT_EQ(TOddZcFunc::CountPasses(sel, 6, 42), e[6] + e[5] + e[4] + e[3]) << sel;
    }
  }
}

// Texts of many matches with passes of about as many matches: counts beyond
// int64 come out 0 instead of wrapping, splits beyond the limit are refused
// before writing, and counts beyond 32 bits are exact.
TEST(OddsCount, LongTextsWithLongPasses) {
  auto matches = [](int n, const char* options) {
    std::string sel;
    for (int i = 0; i < n; ++i) sel += (i ? "," : "") + std::to_string(i) + "=" + options;
    return sel;
  };
  const std::string sel = matches(1000, "3/1");
  EXPECT_EQ(TOddZcFunc::CountBets("SPF|" + sel + "|500*1", false), 0);
  EXPECT_EQ(TOddZcFunc::CountBets("SPF|" + sel + "|999*1", false), 0);
  EXPECT_EQ(TOddZcFunc::CountBets("SPF|" + sel + "|1000*1", false), 0);  // 2^1000
  EXPECT_EQ(TOddZcFunc::CountBets("SPF|" + sel + "|1000*2", false), 0);
  // 2^62 still fits, 2^63 does not.
  EXPECT_EQ(TOddZcFunc::CountBets("SPF|" + matches(62, "3/1") + "|62*1", false), int64_t{1} << 62);
  EXPECT_EQ(TOddZcFunc::CountBets("SPF|" + matches(63, "3/1") + "|63*1", false), 0);
  std::vector<std::string> lines;
  std::string error;
  // 2*1 over a thousand matches of two options: 1,998,000 lines.
  for (const char* pass : {"|500*1", "|999*1", "|1000*1", "|2*1"})
    EXPECT_FALSE(
        TOddZcFunc::SplitToSingles("SPF|" + sel + pass, lines, true, kFootballSplitLimit, &error))
        << pass;
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(TOddZcFunc::SingleLineCount("SPF|" + sel + "|500*1"),
            std::numeric_limits<int64_t>::max());
  EXPECT_EQ(TOddZcFunc::SingleLineCount("SPF|" + sel + "|2*1"), 1998000);
  // One option per match, all but one chosen: C(n, n - 1) = n lines.
  const std::string ones = matches(1000, "3");
  EXPECT_EQ(TOddZcFunc::SingleLineCount("SPF|" + ones + "|999*1"), 1000);
  EXPECT_EQ(TOddZcFunc::SingleLineCount("SPF|" + ones + "|2*1"), 499500);
  EXPECT_EQ(TOddZcFunc::SingleLineCount("SPF|" + ones + "|4*1"), int64_t{41417124750});
  EXPECT_EQ(TOddZcFunc::CountBets("SPF|" + ones + "|4*1", false), int64_t{41417124750});
}

TEST(OddsCount, ArbitraryBytesNeverCrash) {
  std::mt19937 gen(7);
  const std::string alphabet = "SPF|=/,$*0123456789单关 \r\n\x01\xff";
  for (int i = 0; i < 20000; ++i) {
    std::string s;
    int len = static_cast<int>(gen() % 40);
    for (int j = 0; j < len; ++j) s += alphabet[gen() % alphabet.size()];
    int64_t count = TOddZcFunc::CountBets(s, false);
    EXPECT_GE(count, 0) << s;
    std::vector<std::string> lines;
    std::string error;
    TOddZcFunc::SplitToSingles(s, lines, true, 10000, &error);
    TOddZcFunc::LineOdds(s, {});
    TOddZcFunc::MatchIds(s);
    NineOfFourteenCount(s);
    PoolCodeInput(s);
    TOddZcFunc::ResultText(s);
    lines.clear();
    ExpandScorePools({"BF|" + s, s}, lines, true, 10000, &error);
  }
}

TEST(OddsCount, CodesCountEqualsAndSlashes) {
  EXPECT_EQ(TOddZcFunc::CountCodes("SPF|91214001=3/1,91214002=0|2*1"), 3);
  EXPECT_EQ(TOddZcFunc::CountCodes(""), 0);
}

TEST(OddsParts, SplitAndPass) {
  TOddsBetParts p;
  ASSERT_TRUE(TOddZcFunc::SplitOddsBet("SPF|  1=3,2=0 |3*4 ", p));
  EXPECT_EQ(p.play, "SPF");
  EXPECT_EQ(p.selections, "1=3,2=0");
  EXPECT_EQ(p.pass, "3*4");
  // The first "|" after the play must not open the rest.
  EXPECT_FALSE(TOddZcFunc::SplitOddsBet("SPF|  |3*4", p));
  EXPECT_FALSE(TOddZcFunc::SplitOddsBet("SPFX|1=3|3*4", p));

  struct PassCase {
    const char* pass;
    int m, n;
  };
  for (const PassCase& c : {PassCase{"单关", 1, 1}, PassCase{"4*11", 4, 11}, PassCase{"2*1", 2, 1},
                            PassCase{"*1", 0, 0}, PassCase{"21", 0, 0}, PassCase{"a*1", 0, 1},
                            PassCase{"3*b", 0, 0}, PassCase{"", 0, 0}}) {
    int m = -5, n = -5;
    TOddZcFunc::ParsePass(c.pass, m, n);
    EXPECT_EQ(m, c.m) << c.pass;
    EXPECT_EQ(n, c.n) << c.pass;
  }
}

TEST(OddsParts, PlayKindsBothWays) {
  const char* codes[] = {"SPF", "JQS", "SXP", "CBF", "BQC"};
  const char* names[] = {"胜平负", "进球数", "上下盘", "猜比分", "半全场"};
  for (int kind = 1; kind <= 5; ++kind) {
    EXPECT_EQ(TOddZcFunc::PlayKind(codes[kind - 1]), kind);
    EXPECT_EQ(TOddZcFunc::PlayKindCode(kind), codes[kind - 1]);
    EXPECT_EQ(TOddZcFunc::PlayKindName(kind), names[kind - 1]);
  }
  EXPECT_EQ(TOddZcFunc::PlayKind("spf"), 0);
  EXPECT_EQ(TOddZcFunc::PlayKindCode(0), "");
  EXPECT_EQ(TOddZcFunc::PlayKindName(6), "");
}

// ---------------------------------------------------------------------------
// Odds bets: expansion

using Lines = std::vector<std::string>;

TEST(OddsSplit, SinglesMultiplyOutOptionsFirstMatchSlowest) {
  Lines lines;
  ASSERT_TRUE(TOddZcFunc::SplitOddsSingles("SPF|91214001=3/1,91214002=0|2*1", lines));
  EXPECT_EQ(lines, (Lines{"SPF|91214001=3,91214002=0|2*1", "SPF|91214001=1,91214002=0|2*1"}));

  lines.clear();
  ASSERT_TRUE(TOddZcFunc::SplitOddsSingles("SPF|1=3/1,2=1/0$3=0|2*1", lines));
  EXPECT_EQ(lines, (Lines{"SPF|1=3,2=1$3=0|2*1", "SPF|1=3,2=0$3=0|2*1", "SPF|1=1,2=1$3=0|2*1",
                          "SPF|1=1,2=0$3=0|2*1"}));

  lines.clear();
  ASSERT_TRUE(TOddZcFunc::SplitOddsSingles("not an odds bet", lines));
  EXPECT_TRUE(lines.empty());
}

TEST(OddsSplit, PassesCombineMatchesWithBankersInFront) {
  struct Case {
    const char* text;
    Lines lines;
  };
  const Case cases[] = {
      {"SPF|1=3,2=1/0,3=0|2*1", {"SPF|1=3,2=1/0|2*1", "SPF|1=3,3=0|2*1", "SPF|2=1/0,3=0|2*1"}},
      {"SPF|1=3,2=1|2*1", {"SPF|1=3,2=1|2*1"}},
      {"SPF|1=3,2=1|单关", {"SPF|1=3|单关", "SPF|2=1|单关"}},
      {"SPF|1=3$2=1,3=0|2*1", {"SPF|1=3,2=1|2*1", "SPF|1=3,3=0|2*1"}},
      {"SPF|1=3$2=1,3=0|3*1", {"SPF|1=3,2=1,3=0|3*1"}},
      {"SPF|1=3$2=1,3=0|2*3", {}},
      {"SPF|1=3,2=1$3=0|2*1", {}},
      {"SPF|1=3,2=1|3*1", {}},
      {"SPF|1=3$|2*1", {}},
      {"SPF|1=3|0*1", {}},
  };
  for (const Case& c : cases) {
    Lines lines;
    ASSERT_TRUE(TOddZcFunc::SplitOddsPasses(c.text, lines)) << c.text;
    EXPECT_EQ(lines, c.lines) << c.text;
  }
}

TEST(OddsSplit, PassesFollowLexicographicSubsetOrder) {
  Lines lines;
  ASSERT_TRUE(TOddZcFunc::SplitOddsPasses("SPF|a=3,b=3,c=3,d=3|3*1", lines));
  EXPECT_EQ(lines, (Lines{"SPF|a=3,b=3,c=3|3*1", "SPF|a=3,b=3,d=3|3*1", "SPF|a=3,c=3,d=3|3*1",
                          "SPF|b=3,c=3,d=3|3*1"}));
}

// For single and plain passes every split line is one single bet, so the
// number of lines must equal the closed-form count.
TEST(OddsSplit, SingleLinesMatchTheCount) {
  const char* texts[] = {
      "SPF|91214001=3/1,91214002=0|单关",
      "SPF|91214001=3/1,91214002=0,91214003=1/0|2*1",
      "JQS|1=0/1/2,2=7,3=3/4,4=1,5=2/5|3*1",
      "CBF|1=1:0/2:1/胜其它,2=0:0/1:1,3=0:1,4=3:3/平其它|4*1",
      "BQC|1=3-3/1-1$2=3-0/0-3,3=1-1,4=0-0/1-0/3-1|3*1",
      "SPF|1=3/1/0,2=3/1/0$3=3/1/0,4=3,5=1/0,6=3/1|4*1",
      "SPF|1=3,2=3,3=3,4=3,5=3,6=3,7=3,8=3/1|6*1",
  };
  for (const char* text : texts) {
    Lines lines;
    ASSERT_TRUE(TOddZcFunc::SplitToSingles(text, lines)) << text;
    EXPECT_EQ(static_cast<int64_t>(lines.size()), TOddZcFunc::CountBets(text, false)) << text;
    EXPECT_EQ(static_cast<int64_t>(lines.size()), TOddZcFunc::SingleLineCount(text)) << text;
    for (const std::string& line : lines) EXPECT_EQ(TOddZcFunc::CountBets(line, false), 1) << line;
  }
}

TEST(OddsSplit, RefusesAboveTheLimitAndWritesNothing) {
  // 20 matches of 3 options in a 10-pass: C(20,10) * 3^10, far above a million.
  std::string s = "SPF|";
  for (int i = 0; i < 20; ++i) s += (i ? "," : "") + std::to_string(i) + "=3/1/0";
  s += "|10*1";
  Lines lines{"kept"};
  std::string error;
  EXPECT_FALSE(TOddZcFunc::SplitToSingles(s, lines, true, kFootballSplitLimit, &error));
  EXPECT_EQ(lines, Lines{"kept"});
  EXPECT_NE(error.find("1000000"), std::string::npos);

  error.clear();
  EXPECT_FALSE(TOddZcFunc::SplitOddsPasses(s, lines, 1000, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(TOddZcFunc::SplitOddsSingles(s, lines, 1000, &error));
  EXPECT_EQ(lines, Lines{"kept"});

  // Exactly at the limit is allowed.
  Lines few;
  EXPECT_TRUE(TOddZcFunc::SplitToSingles("SPF|1=3/1,2=1/0|2*1", few, true, 4, &error));
  EXPECT_EQ(few.size(), 4u);
  few.clear();
  EXPECT_FALSE(TOddZcFunc::SplitToSingles("SPF|1=3/1,2=1/0|2*1", few, true, 3, &error));
  EXPECT_TRUE(few.empty());
}

// Texts whose selections charge for outcomes that cannot happen: each is not
// a bet (counts 0 through the rules and the dispatch of 41 and 42) and has no
// lines in any split.
struct FaultCase {
  const char* text;
  const char* why;
};

class OddsFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(OddsFaultTest, CountsZeroAndSplitsIntoNothing) {
  const FaultCase& c = GetParam();
  EXPECT_EQ(TOddZcFunc::CountBets(c.text, false), 0) << c.why << ": " << c.text;
  for (int32_t lottery : {41, 42}) {
    TLotInfoSet info;
    info.id = lottery;
    EXPECT_EQ(TLotBuyBase::CountBets(c.text, info), 0) << c.why << ": " << lottery;
  }
  Lines lines;
  std::string error;
  EXPECT_TRUE(TOddZcFunc::SplitToSingles(c.text, lines, true, kFootballSplitLimit, &error));
  EXPECT_TRUE(TOddZcFunc::SplitOddsPasses(c.text, lines, kFootballSplitLimit, &error));
  EXPECT_TRUE(TOddZcFunc::SplitOddsSingles(c.text, lines, kFootballSplitLimit, &error));
  EXPECT_TRUE(lines.empty()) << c.why << ": " << c.text;
  EXPECT_EQ(TOddZcFunc::SingleLineCount(c.text), 0) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Selections, OddsFaultTest,
    ::testing::Values(
        FaultCase{"SPF|91214001=3/3,91214002=0|2*1", "an option repeated within a match"},
        FaultCase{"SPF|91214001=3/1/3|单关", "a repeat after another option"},
        FaultCase{"CBF|91214001=1:0/胜其它/1:0|单关", "a score repeated"},
        FaultCase{"BQC|91214001=3-3/ 3-3|单关", "a repeat written with a blank"},
        FaultCase{"SPF|91214001=3,91214001=1|2*1", "a match passed with itself"},
        FaultCase{"SPF|91214001=3, 91214001 =1/0|单关", "the same match with blanks around it"},
        FaultCase{"SPF|91214001=3$91214001=1,91214002=0|2*1", "a banker passed with itself"},
        FaultCase{"SPF|1=3,2=3,3=3,4=3,5=3,6=3,7=3,8=3,9=3,10=3,11=3,12=3,13=3,14=3,15=3,16=3,"
                  "17=3,18=3,8=1|2*1",
                  "a match repeated among many (the sorted check)"},
        FaultCase{"SPF|91214001=9,91214002=0|2*1", "=9 does not exist in SPF"},
        FaultCase{"JQS|91214001=8|单关", "JQS has 0 ... 7 goals"},
        FaultCase{"SXP|91214001=4|单关", "SXP has 3, 2, 1, 0"},
        FaultCase{"CBF|91214001=6:0|单关", "6:0 is not a score option"},
        FaultCase{"BQC|91214001=3-2|单关", "2 is not a result"},
        FaultCase{"SPF|91214001=3/,91214002=0|2*1", "an empty option"},
        FaultCase{"SPF|91214001=3=1|单关", "an option holding a second ="},
        FaultCase{"XYZ|91214001=3|单关", "an unknown play code"},
        FaultCase{"SPF|91214001,91214002=0|2*1", "a match without ="},
        FaultCase{"SPF|91214001=3$91214002,91214003=0|2*1", "an other match without ="},
        FaultCase{"SPF|91214001$91214002=3,91214003=0|2*1", "a banker without ="}));

// The same texts without their fault count as bets, so the rows above fail
// for the fault alone.
TEST(OddsFaults, TheCorrectedTextsAreBets) {
  const CountCase cases[] = {{"SPF|91214001=3/1,91214002=0|2*1", 2},
                             {"CBF|91214001=1:0/胜其它|单关", 2},
                             {"SPF|91214001=3,91214002=1|2*1", 1},
                             {"SPF|91214001=3$91214002=1,91214003=0|2*1", 2},
                             {"JQS|91214001=7|单关", 1},
                             {"SXP|91214001=0/1/2/3|单关", 4},
                             {"BQC|91214001=3-3/1-0|单关", 2},
                             {"SPF|91214001=3,91214002=0|2*1", 1},
                             {"SPF|91214001=3$91214002=1,91214003=0|2*1", 2}};
  for (const CountCase& c : cases)
    EXPECT_EQ(TOddZcFunc::CountBets(c.text, false), c.count) << c.text;
}

// A "1*n" pass is a one-match pass: every option is a bet, whatever n and
// however many matches there are, and the split writes one line a bet.
TEST(OddsPasses, OneMatchPassesCountEveryOption) {
  struct Case {
    const char* text;
    int64_t count;
    const char* why;
  };
  const Case cases[] = {
      {"SPF|1=3/1,2=0,3=1/0|1*3", 5, "three matches, 2 + 1 + 2 options"},
      {"SPF|1=3/1,2=0|1*2", 3, "two matches"},
      {"SPF|1=3/1/0|1*7", 3, "one match"},
      {"CBF|1=1:0/0:0,2=胜其它|1*1", 3, "1*1 is the single pass"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TOddZcFunc::CountBets(c.text, false), c.count) << c.why;
    Lines lines;
    ASSERT_TRUE(TOddZcFunc::SplitToSingles(c.text, lines)) << c.why;
    EXPECT_EQ(static_cast<int64_t>(lines.size()), c.count) << c.why;
    EXPECT_EQ(TOddZcFunc::SingleLineCount(c.text), c.count) << c.why;
  }
}

// Every combined pass n*k is made of the sub-passes of the sizes listed here
// (a "5*16" ticket is the 5-match pass, the five 4-match passes and the ten
// 3-match passes: 16 sub-passes). The count of such a bet is worked out by
// enumerating every set of matches of those sizes and multiplying their
// options, independently of the rules' symmetric sums.
TEST(OddsPasses, CombinedPassesAreTheirSubPasses) {
  struct Pass {
    int m, n;
    std::vector<int> sizes;
  };
  const Pass passes[] = {
      {2, 3, {2, 1}},           {3, 4, {3, 2}},           {3, 7, {3, 2, 1}},
      {4, 5, {4, 3}},           {4, 11, {4, 3, 2}},       {4, 15, {4, 3, 2, 1}},
      {5, 6, {5, 4}},           {5, 16, {5, 4, 3}},       {5, 26, {5, 4, 3, 2}},
      {5, 31, {5, 4, 3, 2, 1}}, {6, 7, {6, 5}},           {6, 22, {6, 5, 4}},
      {6, 42, {6, 5, 4, 3}},    {6, 57, {6, 5, 4, 3, 2}}, {6, 63, {6, 5, 4, 3, 2, 1}},
  };
  // Options of the six fixture matches, all different so that a level left
  // out or counted twice shows.
  const char* options[] = {"3/1", "0", "3/1/0", "1", "3/0", "3/1/0"};
  const int counts[] = {2, 1, 3, 1, 2, 3};
  for (const Pass& pass : passes) {
    // The sizes are the pass's own name: as many sub-passes as n says.
    int subPasses = 0;
    for (uint32_t set = 0; set < (1u << pass.m); ++set)
      for (int size : pass.sizes) subPasses += __builtin_popcount(set) == size;
    ASSERT_EQ(subPasses, pass.n) << pass.m << "*" << pass.n;

    int64_t expected = 0;
    for (uint32_t set = 0; set < (1u << pass.m); ++set) {
      const int size = __builtin_popcount(set);
      if (std::find(pass.sizes.begin(), pass.sizes.end(), size) == pass.sizes.end()) continue;
      int64_t product = 1;
      for (int i = 0; i < pass.m; ++i)
        if (set & (1u << i)) product *= counts[i];
      expected += product;
    }
    std::string text = "SPF|";
    for (int i = 0; i < pass.m; ++i)
      text += (i ? ",9121400" : "9121400") + std::to_string(i + 1) + "=" + options[i];
    text += "|" + std::to_string(pass.m) + "*" + std::to_string(pass.n);
    EXPECT_EQ(TOddZcFunc::CountBets(text, false), expected) << text;
  }
}

// ---------------------------------------------------------------------------
// Split bounds on bytes

// The bytes of lines as a split writes them: each line and its line break.
int64_t BytesOf(const Lines& lines) {
  int64_t bytes = 0;
  for (const std::string& line : lines) bytes += static_cast<int64_t>(line.size()) + 1;
  return bytes;
}

// A text of many matches and few choices: 10,000 matches of one option and
// 19 of two, all passed together, is 2^19 = 524,288 bets, well under the line
// limit, but each line repeats the 110 KB of matches: 58 GB of lines.
TEST(OddsSplitBytes, LongTextsAreRefusedForTheirBytesBeforeWriting) {
  std::string text = "SPF|";
  for (int i = 0; i < 10019; ++i)
    text += (i ? "," : "") + std::to_string(91214000 + i) + (i < 10000 ? "=3" : "=3/1");
  text += "|10019*1";
  ASSERT_GT(text.size(), 100000u);
  EXPECT_EQ(TOddZcFunc::CountBets(text, false), 524288);
  EXPECT_EQ(TOddZcFunc::SingleLineCount(text), 524288);
  EXPECT_GT(TOddZcFunc::SingleLineBytes(text), int64_t{57} * 1000 * 1000 * 1000);
  Lines lines{"kept"};
  std::string error;
  // The plain line limit carries the default byte bound.
  EXPECT_FALSE(TOddZcFunc::SplitToSingles(text, lines, true, kFootballSplitLimit, &error));
  EXPECT_NE(error.find("字节"), std::string::npos) << error;
  EXPECT_NE(error.find(std::to_string(kDefaultSplitBytes)), std::string::npos) << error;
  EXPECT_FALSE(TOddZcFunc::SplitToSingles(text, lines));
  EXPECT_FALSE(TOddZcFunc::SplitOddsSingles(text, lines));
  EXPECT_EQ(lines, Lines{"kept"});
  // Passed two at a time the lines are short again, and many: the line limit
  // speaks first.
  std::string pairs = text.substr(0, text.size() - 7) + "2*1";
  EXPECT_FALSE(TOddZcFunc::SplitOddsPasses(pairs, lines, kFootballSplitLimit, &error));
  EXPECT_EQ(error.find("字节"), std::string::npos) << error;
  EXPECT_EQ(lines, Lines{"kept"});
}

// The bytes are known before the split: a bound of exactly the written bytes
// lets it through, one byte less refuses it and writes nothing.
TEST(OddsSplitBytes, TheBoundIsExact) {
  using Split = bool (*)(std::string_view, Lines&, TSplitLimit, std::string*);
  const Split odds[] = {
      [](std::string_view t, Lines& l, TSplitLimit m, std::string* e) {
        return TOddZcFunc::SplitToSingles(t, l, true, m, e);
      },
      [](std::string_view t, Lines& l, TSplitLimit m, std::string* e) {
        return TOddZcFunc::SplitOddsPasses(t, l, m, e);
      },
      [](std::string_view t, Lines& l, TSplitLimit m, std::string* e) {
        return TOddZcFunc::SplitOddsSingles(t, l, m, e);
      },
  };
  const char* texts[] = {
      "SPF|91214001=3/1,91214002=0,91214003=1/0|2*1",
      "CBF|1=1:0/胜其它/0:0,2=平其它,3=3:3/负其它|2*1",
      "BQC|1=3-3/1-1$2=3-0/0-3,3=1-1,4=0-0/1-0/3-1|3*1",
      "SPF| 1 = 3 / 1 , 2=0 ,3=1|单关",
      "JQS|1=0/1/2/3/4/5/6/7,2=7|2*1",
      "SPF|1=3/1,2=0,3=1/0|1*3",
  };
  for (const char* text : texts) {
    for (const Split& split : odds) {
      Lines all;
      ASSERT_TRUE(split(text, all, TSplitLimit(kDefaultSplitLimit, INT64_MAX), nullptr)) << text;
      ASSERT_FALSE(all.empty()) << text;
      const int64_t bytes = BytesOf(all);
      Lines lines;
      EXPECT_TRUE(split(text, lines, TSplitLimit(kDefaultSplitLimit, bytes), nullptr)) << text;
      EXPECT_EQ(lines, all);
      lines.clear();
      std::string error;
      EXPECT_FALSE(split(text, lines, TSplitLimit(kDefaultSplitLimit, bytes - 1), &error)) << text;
      EXPECT_TRUE(lines.empty());
      EXPECT_NE(error.find(std::to_string(bytes)), std::string::npos) << error;
    }
    Lines singles;
    ASSERT_TRUE(TOddZcFunc::SplitToSingles(text, singles));
    EXPECT_EQ(TOddZcFunc::SingleLineBytes(text), BytesOf(singles)) << text;
  }
}

TEST(PoolSplitBytes, ScoreExpansionBoundIsExact) {
  for (bool commaForm : {true, false}) {
    const std::vector<std::string> source = {"BF|10/21,00,33/32/01,11", "1|3,1,0,3",
                                             "BQ|31/10,33,00,11,13,30/01"};
    Lines all;
    ASSERT_TRUE(ExpandScorePools(source, all, commaForm, TSplitLimit(100, INT64_MAX)));
    const int64_t bytes = BytesOf(all);
    Lines out;
    EXPECT_TRUE(ExpandScorePools(source, out, commaForm, TSplitLimit(100, bytes)));
    EXPECT_EQ(out, all);
    out.clear();
    std::string error;
    EXPECT_FALSE(ExpandScorePools(source, out, commaForm, TSplitLimit(100, bytes - 1), &error));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(error.empty());
  }
}

// ---------------------------------------------------------------------------
// Odds rows and prices

TOddSpRec Row(int32_t issue, int32_t itemid) {
  TOddSpRec r;
  r.issue = issue;
  r.itemid = itemid;
  return r;
}

TEST(OddsRows, LineOddsMultipliesRoundingHalvesToEven) {
  TArrOddSp rows;
  rows.push_back(Row(20091214, 1));
  rows[0].spf[0] = 15000;    // 1.5 for "3"
  rows[0].spf[1] = 32500;    // 3.25 for "1"
  rows[0].cbf[12] = 550000;  // 胜其它
  rows[0].bqc[8] = 41234;    // 0-0
  rows[0].jqs[7] = 123456;   // 7+
  rows.push_back(Row(20091214, 2));
  rows[1].spf[2] = 20001;  // 2.0001 for "0"
  rows[1].cbf[30] = 10001;
  rows[1].bqc[0] = 10000;
  rows[1].jqs[0] = 30000;
  rows.push_back(Row(20091215, 1));
  rows[2].spf[0] = 30000;

  struct Case {
    const char* text;
    int64_t odds;
  };
  const Case cases[] = {
      {"SPF|91214001=3|单关", 15000},
      // 1.5 x 2.0001 = 3.00015 -> 3.0002 (half rounds to even 30002).
      {"SPF|91214001=3,91214002=0|2*1", 30002},
      // 3.25 x 2.0001 = 6.500325 -> 6.5003.
      {"SPF|91214001=1,91214002=0|2*1", 65003},
      // The issue of a match comes from its id: 91215001 is another row.
      {"SPF|91214001=3,91215001=3|2*1", 45000},
      // Matches without a row or without a price are skipped.
      {"SPF|91214009=3,91214001=3|2*1", 15000},
      {"SPF|91214002=3,91214001=3|2*1", 15000},
      {"SPF|91214001=3$91214002=0|2*1", 30002},
      {"CBF|91214001=胜其它,91214002=平其它|2*1", 550055},
      {"BQC|91214001=0-0,91214002=3-3|2*1", 41234},
      {"JQS|91214001=7,91214002=0|2*1", 370368},
      {"SXP|91214001=3|单关", 0},
      {"XXX|91214001=3|单关", 0},
      {"SPF|91214001=3/1|单关", 0},
      {"SPF|abc=3|单关", 0},
      {"SPF|999999999999999=3|单关", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(TOddZcFunc::LineOdds(c.text, rows), c.odds) << c.text;
}

TEST(OddsRows, ResetAndFind) {
  TArrOddSp rows{Row(20091214, 1), Row(20091214, 2), Row(20091215, 2)};
  EXPECT_EQ(TOddZcFunc::FindOddsRow(rows, 2), 1);
  EXPECT_EQ(TOddZcFunc::FindOddsRow(rows, 20091215, 2), 2);
  EXPECT_EQ(TOddZcFunc::FindOddsRow(rows, 20091216, 2), -1);
  EXPECT_EQ(TOddZcFunc::FindOddsRow(rows, 3), -1);

  TOddSpRec r = Row(20091214, 7);
  r.cbf[30] = 5;
  TOddZcFunc::ResetOddsRow(r, 0);
  EXPECT_EQ(r.issue, 20091214);
  EXPECT_EQ(r.itemid, 0);
  EXPECT_EQ(r.cbf[30], 0);
  TOddZcFunc::ResetOddsRow(r, 3);
  EXPECT_EQ(r.spf[0], 3);
  EXPECT_EQ(r.bqc[8], 3);
  EXPECT_EQ(r.sxp[3], 3);
}

// ---------------------------------------------------------------------------
// Display texts

TEST(OddsDisplay, OddsTextAndColour) {
  struct Case {
    int64_t sp, previous;
    const char* text;
    TOddsColour colour;
  };
  const Case cases[] = {
      {15000, 0, "1.50", TOddsColour::Black},
      {123400, 0, "12.3", TOddsColour::Black},
      {1500000, 0, "150", TOddsColour::Black},
      {1505000, 0, "150", TOddsColour::Black},  // half to even
      {1515000, 0, "152", TOddsColour::Black},
      {99999, 0, "10.00", TOddsColour::Black},
      {0, 15000, "-", TOddsColour::Black},
      {-1, 0, "-", TOddsColour::Black},
      {15000, 14000, "1.50↑", TOddsColour::Red},
      {15000, 16000, "1.50↓", TOddsColour::Blue},
      {15000, 15000, "1.50", TOddsColour::Black},
      {0, 16000, "-", TOddsColour::Black},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TOddZcFunc::OddsText(c.sp, c.previous), c.text) << c.sp;
    TOddsShow show = TOddZcFunc::ShowOdds(c.sp, c.previous);
    EXPECT_EQ(show.text, c.text);
    EXPECT_EQ(show.colour, c.colour) << c.sp << " after " << c.previous;
  }
}

TEST(OddsDisplay, OptionTexts) {
  struct Case {
    int kind, option;
    const char* text;
  };
  const Case cases[] = {
      {1, 3, "3"},      {1, -1, ""},    {2, 6, "6"},    {2, 7, "7+"},      {2, 9, "7+"},
      {2, -1, ""},      {3, 3, "上单"}, {3, 2, "上双"}, {3, 1, "下单"},    {3, 0, "下双"},
      {3, -1, ""},      {3, 7, "7"},    {4, 21, "2:1"}, {4, 90, "胜其它"}, {4, 99, "平其它"},
      {4, 9, "负其它"}, {4, 0, "0:0"},  {4, -3, ""},    {5, 31, "3-1"},    {5, 0, "0-0"},
      {5, -1, ""},      {0, 3, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TOddZcFunc::OptionText(c.kind, c.option), c.text) << c.kind << " " << c.option;
}

TEST(OddsDisplay, WeekdayResultAndIds) {
  EXPECT_EQ(TOddZcFunc::MatchWeekday(20091214), "一");
  EXPECT_EQ(TOddZcFunc::MatchWeekday(20091213), "日");
  EXPECT_EQ(TOddZcFunc::MatchWeekday(20000229), "二");
  EXPECT_EQ(TOddZcFunc::MatchWeekday(20261219), "六");
  EXPECT_EQ(TOddZcFunc::MatchWeekday(20090229), "");
  EXPECT_EQ(TOddZcFunc::MatchWeekday(0), "");

  EXPECT_EQ(TOddZcFunc::ResultText("3,2,x,21,30"), "胜,进2球,2:1,胜-负");
  EXPECT_EQ(TOddZcFunc::ResultText("0,1,x,9,0"), "负,进1球,负其它,负-负");
  EXPECT_EQ(TOddZcFunc::ResultText("1,4,x,99,13"), "平,进4球,平其它,平-胜");
  EXPECT_EQ(TOddZcFunc::ResultText("3,5,x,90,33"), "胜,进5球,胜其它,胜-胜");
  EXPECT_EQ(TOddZcFunc::ResultText("3,2,x,21"), "");
  EXPECT_EQ(TOddZcFunc::ResultText("3,2,x,21,30,1"), "");

  EXPECT_EQ(TOddZcFunc::MatchIds("SPF|91214001=3$91214002=3/1,91214003=0|2*1"),
            (std::vector<std::string>{"91214001", "91214002", "91214003"}));
  EXPECT_TRUE(TOddZcFunc::MatchIds("no bars").empty());
}

// ---------------------------------------------------------------------------
// Football pools

TEST(Pools, NineOfFourteen) {
  const CountCase cases[] = {
      {"3,1,0,3,1,0,3,1,0,#,#,#,#,#", 1},
      {"3,1,0,3,1,0,3,1,#,#,#,#,#,#", 0},  // six "#"
      {"31,1,0,3,10,0,3,1,0,#,#,#,#,#", 4},
      {"3,1,0,3,1,0,3,1,0,3,1,0,3,1", 0},  // fourteen chosen
      // Nine chosen, but not of fourteen matches.
      {"3,1,0,3,1,0,3,1,0,#,#,#,#", 0},
      {"3,1,0,3,1,0,3,1,0,#,#,#,#,#,#", 0},
      {"3,1,0,3,1,0,3,1,0,3,#,#,#,#,#", 0},
      {"3,1,#,#,#,#,#,#,#,#,#,#,#$#,#,3,1,0,3,1,0,3,1,#,#,#,#", 0},
      {"3,1,#,#,#,#,#,#,#,#,#,#,#,#$#,#,3,1,0,3,1,0,3,1,#,#,#,#,3", 0},
      {"1|3,1,0,3,1,0,3,1,0,#,#,#,#,#", 1},
      // 2 bankers and 8 single others: C(8, 7).
      {"3,1,#,#,#,#,#,#,#,#,#,#,#,#$#,#,3,1,0,3,1,0,3,1,#,#,#,#", 8},
      // Banker options multiply; other options enter the symmetric sum:
      // others 2,1,1,1,1,1,1,1 choose 7 = 8 + 7 = 15; banker 2 x 1.
      {"31,1,#,#,#,#,#,#,#,#,#,#,#,#$#,#,30,1,0,3,1,0,3,1,#,#,#,#", 30},
      // Too few matches in all.
      {"3,1,#,#,#,#,#,#,#,#,#,#,#,#$#,#,3,1,0,3,1,0,#,#,#,#,#,#", 0},
      {"3,1,#,#,#,#,#,#,#,#,#,#,#,#$#,#,3,1,0,3,1,0,3,#,#,#,#,#", 1},
      // More "#" than positions.
      {"####$3,1,0,3,1,0,3,1,0,3,1,0,3,1", 0},
      // Nine bankers need nothing else; ten are more than the pool takes.
      {"3,1,0,3,1,0,3,1,0,#,#,#,#,#$#,#,#,#,#,#,#,#,#,3,1,#,#,#", 1},
      {"3,1,0,3,1,0,3,1,0,3,#,#,#,#$#,#,#,#,#,#,#,#,#,#,1,#,#,#", 0},
      {"", 0},
      {"$", 0},
  };
  for (const CountCase& c : cases) EXPECT_EQ(NineOfFourteenCount(c.text), c.count) << c.text;

  EXPECT_EQ(ChosenMatchCount("3,1,0,3,1,0,3,1,0,#,#,#,#,#"), 9);
  EXPECT_EQ(ChosenMatchCount("3,1,0,3,1,0,3,1,0,3,1,0,3,1"), 14);
}

// Pool lines whose positions hold something other than distinct options of
// the pool: each is not a bet through the dispatch of its lottery. The rows
// in pairs show the same line without the fault.
TEST(Pools, PositionsHoldDistinctOptionsOfThePool) {
  struct Case {
    int32_t lottery;
    const char* text;
    int64_t count;
    const char* why;
  };
  const Case cases[] = {
      {11, "33,1,0,3,1,0,3,1,0,3,1,0,3,1", 0, "a result twice in one match"},
      {11, "31,1,0,3,1,0,3,1,0,3,1,0,3,1", 2, "two different results"},
      {11, "34,1,0,3,1,0,3,1,0,3,1,0,3,1", 0, "4 is not a result"},
      {11, "3,1,0,3,1,0,3,1,0,3,1,0,3,X", 0, "a placeholder where a result belongs"},
      {11, "(33)1031031031031", 0, "a repeat inside a compact group"},
      {11, "(31)1031031031031", 2, "the compact group of two results"},
      {16, "3,1,0,3,1,0,3,1,0,3,1,4", 0, "half/full results are 3, 1, 0"},
      {16, "3,1,0,3,1,0,3,1,0,3,1,0", 1, "twelve results"},
      {12, "0,1,2,3,0,1,2,5", 0, "goal counts are 0 ... 3"},
      {12, "00,1,2,3,0,1,2,3", 0, "a goal count twice"},
      {12, "03,1,2,3,0,1,2,3", 2, "two goal counts"},
      {18, "BF|10/10,00,11,22", 0, "a score option twice"},
      {18, "BF|10/01,00,11,22", 2, "two score options"},
      {12, "BF|40,00,11,22", 0, "4 goals is beyond the score options"},
      {12, "BF|10,00,1,22", 0, "a score option of one digit"},
      {16, "BQ|32,31,30,11,10,01", 0, "2 is not a half/full result"},
      {16, "BQ|33/31,31,30,11,10,01", 2, "two half/full options"},
      {19, "33,1,0,3,1,0,3,1,0,#,#,#,#,#", 0, "a result twice in nine of fourteen"},
      {19, "3,1,0,3,1,0,3,1,9,#,#,#,#,#", 0, "9 is not a result"},
      {19, "3,1,0,3,1,0,3,1,0,#,#,#,3#,#", 0, "a result beside #"},
      {19, "33,1,#,#,#,#,#,#,#,#,#,#,#,#$#,#,3,1,0,3,1,0,3,1,#,#,#,#", 0, "a banker result twice"},
      {19, "3,1,#,#,#,#,#,#,#,#,#,#,#,#$#,#,3,1,0,3,1,0,3,11,#,#,#,#", 0, "an other result twice"},
      {19, "3,1,#,#,#,#,#,#,#,#,#,#,#,#$#,#,3,1,0,3,1,0,3,10,#,#,#,#", 15,
       "two bankers and 8 others of 1, 1, 1, 1, 1, 1, 1, 2 options: C(8, 7) + 7"},
      {19, "BF|10,00,11,22,33,01,#$#,#,#,#,#,#,#", 0, "the score tab is no line of this pool"},
  };
  for (const Case& c : cases) {
    TLotInfoSet info;
    info.id = c.lottery;
    EXPECT_EQ(TLotBuyBase::CountBets(c.text, info), c.count) << c.why << ": " << c.text;
  }
  // The score expansion writes no singles for such a line either.
  Lines out;
  ASSERT_TRUE(ExpandScorePools({"BF|10/10,00,11,22", "BQ|32,31,30,11,10,01"}, out, true));
  EXPECT_TRUE(out.empty());
}

TEST(Pools, CodeInput) {
  struct Case {
    const char* input;
    const char* out;
  };
  for (const Case& c :
       {Case{"3 1 0", "3,1,0"}, Case{"31,,0", "31,#,0"}, Case{"31 0,,3", "31,0,#,3"},
        Case{"3-1_0", "3,1,0"}, Case{" 310 ", "#,310,#"}, Case{"", "#"}})
    EXPECT_EQ(PoolCodeInput(c.input), c.out) << c.input;
}

TEST(Pools, ScoreExpansion) {
  Lines out;
  ASSERT_TRUE(ExpandScorePools({"BF|10/21,00", "1|3,1,0,3", "bq|31/10,33"}, out, true));
  EXPECT_EQ(out, (Lines{"1,0,0,0", "2,1,0,0", "1|3,1,0,3", "3,1,3,3", "1,0,3,3"}));

  out.clear();
  ASSERT_TRUE(ExpandScorePools({"BF|10/21,00/01"}, out, false));
  EXPECT_EQ(out, (Lines{"1000", "1001", "2100", "2101"}));

  // A match without a whole option, or with an option of three digits, is
  // not a bet: its line has no singles (no digit is quietly dropped).
  out.clear();
  ASSERT_TRUE(ExpandScorePools({"BF|10,", "BF|102,33", "BF|10,33"}, out, false));
  EXPECT_EQ(out, (Lines{"1033"}));

  // 8 matches of all 16 scores 0-3 : 0-3 each: 16^8 lines are refused.
  std::string big = "BF|";
  for (int p = 0; p < 8; ++p) {
    big += p ? "," : "";
    for (int o = 0; o < 16; ++o)
      big += std::string(o ? "/" : "") + std::to_string(o / 4) + std::to_string(o % 4);
  }
  out = {"kept"};
  std::string error;
  EXPECT_FALSE(ExpandScorePools({big}, out, true, kFootballSplitLimit, &error));
  EXPECT_EQ(out, Lines{"kept"});
  EXPECT_FALSE(error.empty());
}

}  // namespace
