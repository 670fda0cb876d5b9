/*
 * Checks the entry points that choose the counting rules from a lottery record, then compares
 * those rules with the code that writes out single bets, and finally reads lottery records from a
 * file. A record holds the kind and the pick counts, and the same bet text can be worth different
 * amounts under different records. The random tests use fixed seeds, so a failure comes back on
 * the next run. The comparison with split lines is the strongest check here, because counting uses
 * formulas while splitting builds each line.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "common/GbkCodec.h"
#include "engine/DigitRules.h"
#include "engine/LotInfoFile.h"
#include "engine/PickNumberRules.h"
#include "engine/TLotBuyBase.h"

namespace {

// Starts from the built-in record and replaces the kind and both pick counts only when a kind of 0
// or more is passed. The default of -1 thus leaves a quick lottery's own values in place, while
// other lotteries need theirs supplied by the test.
TLotInfoSet Lottery(int32_t id, int32_t kind = -1, int32_t picks = 0, int32_t picks2 = 0) {
  TLotInfoSet info = TLotBuyBase::QuickLotteryInfo(id);
  // The id is set again because the dispatch goes by it, and the built-in lookup is also called
  // for ids it may not know.
  info.id = id;
  if (kind >= 0) {
    info.kind = kind;
    info.picks = picks;
    info.picks2 = picks2;
  }
  return info;
}

struct DispatchCase {
  TLotInfoSet info;
  std::string text;
  int64_t bets, codes;
};

// The two results are independent: a text can have codes and still be no bet, as "Q2|01 02" shows
// with 2 codes and 0 bets. With two zones the counts multiply: 7 numbers for 6 picks and 2 for 1
// give 7 * 2 = 14 bets from 9 codes. In match lists each match multiplies by its number of
// options, so thirteen single options and one "31" make 2 bets, and a list with one match too few
// or too many makes none.
TEST(DispatchTest, EachLotteryCountsWithItsRules) {
  const DispatchCase cases[] = {
      {Lottery(23009), "R5|01 02 03 04 05 06", 6, 6},
      {Lottery(21406), "Q2|01 02", 0, 2},
      {Lottery(21407), "W2|01 02 03", 3, 3},
      {Lottery(20406), "R3|01 02 03 04", 4, 4},
      {Lottery(23105), "R1|01 22", 2, 2},
      {Lottery(20810), "XT|01 02", 2, 2},
      {Lottery(20210), "X5|01 02 03 04 05 06", 6, 6},
      {Lottery(22402), "00 05", 2, 2},
      {Lottery(20703, 1, 7, 0), "Y2|01 02 03", 3, 3},
      {Lottery(23529, 1, 5, 2), "01 02 03 04 05 06+01 02", 6, 8},
      {Lottery(51, 1, 6, 1), "01 02 03 04 05 06 07+01 02", 14, 9},
      {Lottery(51, 1, 6, 1), "R6|01 02 03 04 05 06+01", 1, 8},
      {Lottery(10401), "3D|--(12)(34)(56)", 8, 6},
      {Lottery(10401), "S2|0,18", 2, 2},
      {Lottery(13001), "F9|123", 7, 3},
      {Lottery(10202), "S|13", 75, 1},
      {Lottery(52, 0, 3, 0), "S9|0", 1, 1},
      {Lottery(33, 0, 3, 0), "S9|0", 0, 1},
      {Lottery(10052, 0, 3, 0), "F1|123", 27, 3},
      {Lottery(11, 0, 14, 0), "3,1,0,3,1,0,3,1,0,3,1,0,3,31", 2, 15},
      {Lottery(11, 0, 14, 0), "3,1,#,3", 0, 3},
      {Lottery(16, 0, 12, 0), "BQ|33/31,11,10,01,00,33", 2, 14},
      {Lottery(16, 0, 12, 0), "BQ|33/31,11", 0, 6},  // two matches of six
      {Lottery(16, 0, 12, 0), "3,3,1,1,0,0,3,1,1,0,0,3", 1, 12},
      {Lottery(16, 0, 12, 0), "3,1,0,3,1,0,3,1,0,3,1,0,3,1", 0, 14},
      {Lottery(16, 0, 12, 0), "BQ|33/3,11,10,01,00,33", 0, 13},  // an option of one digit
      {Lottery(11, 0, 14, 0), "3,1,0,3,1,0,3,1,0,3,1,0,3", 0, 13},
      {Lottery(11, 0, 14, 0), "3,1,0,3,1,0,3,1,0,3,1,0,3,1,0", 0, 15},
      {Lottery(11, 0, 14, 0), "3103103103103(10)", 2, 15},
      {Lottery(12, 0, 8, 0), "1,0,2,1,0,0,3,3", 1, 8},
      {Lottery(12, 0, 8, 0), "1,0,2,1", 0, 4},
      {Lottery(12, 0, 8, 0), "BF|10/21,00,11,23", 2, 10},
      {Lottery(12, 0, 8, 0), "BF|10/21,00", 0, 6},
      {Lottery(18, 0, 8, 0), "01,0,2,1,0,0,3,3", 2, 9},
      {Lottery(18, 0, 8, 0), "3,1,0,3,1,0,3,1,0,3,1,0,3,1", 0, 14},
      {Lottery(18, 0, 0, 0), "1,0,2,1,0,0,3,3", 1, 8},  // no record: four matches
      {Lottery(18, 0, 0, 0), "1,0,2,1,0,0,3,3,1,0", 0, 10},
      {Lottery(19, 0, 14, 0), "3,1,0,3,1,0,3,1,0,3,#,#,#,#,#", 0, 10},
      {Lottery(19, 0, 14, 0), "3,1,0,3,1,0,3,1,0,#,#,#,#,#", 1, 9},
      {Lottery(41, 0, 0, 0), "SPF|91214001=3/1,91214002=0|2*1", 2, 3},
      {Lottery(42, 0, 0, 0), "SPF|91214001=3/1,91214002=0|单关", 3, 3},
      {Lottery(7777, 0, 7, 0), "1,2,3,4,5,6,78", 2, 8},
      {Lottery(35, 0, 5, 0), "1(23)456", 2, 6},
      {Lottery(35, 0, 5, 0), "1,2,3,4", 0, 4},  // five positions, not four
      {Lottery(10022, 0, 7, 0), "6|1,2,3,4,5,6,7,8", 0, 8},
      {Lottery(23009), "", 0, 0},
      {Lottery(10401), "   ", 0, 0},
  };
  for (const DispatchCase& t : cases) {
    EXPECT_EQ(TLotBuyBase::CountBets(t.text, t.info), t.bets) << t.info.id << " " << t.text;
    EXPECT_EQ(TLotBuyBase::CountCodes(t.text, t.info), t.codes) << t.info.id << " " << t.text;
  }
}

// Semicolons and line breaks both separate bets, and empty pieces add nothing. The first list is 6
// + 4 = 10, and the second adds one for "R1|01". A line that is no bet adds 0 and does not spoil
// the lines around it.
TEST(DispatchTest, BetListSumsEveryLine) {
  TLotInfoSet dlc = Lottery(23009);
  EXPECT_EQ(TLotBuyBase::CountBetList("R5|01 02 03 04 05 06;Z3|01 02 03 04", dlc), 10);
  EXPECT_EQ(TLotBuyBase::CountBetList("R5|01 02 03 04 05 06\r\nZ3|01 02 03 04\n;;R1|01", dlc), 11);
  EXPECT_EQ(TLotBuyBase::CountBetList("R5|01 02 03 04 05 06;not a bet", dlc), 6);
  EXPECT_EQ(TLotBuyBase::CountBetList("", dlc), 0);
}

TEST(DispatchTest, BetListWhoseSumOverflowsCountsZero) {
  TLotInfoSet info = Lottery(7777, 0, 18, 0);
  std::string line;
  // Eighteen positions of ten digits each give 10^18 bets, which still fits an int64. The
  // std::string on the right is needed because two plain literals cannot be added.
  for (int i = 0; i < 18; ++i) line += (i ? "," : "") + std::string("0123456789");
  ASSERT_EQ(TLotBuyBase::CountBets(line, info), 1000000000000000000LL);
  std::string list;
  // Ten such lines would be 10^19, above the int64 maximum of about 9.22 * 10^18. The sum is
  // therefore refused as a whole and reported as 0, not as a wrapped or partial total.
  for (int i = 0; i < 10; ++i) list += line + ";";
  EXPECT_EQ(TLotBuyBase::CountBetList(list, info), 0);
}

// Random and hostile bytes: every rules path must give some count and return.
TEST(RobustnessTest, AnyBytesCountWithoutCrashing) {
  const int32_t ids[] = {10202, 10401, 13001, 20210, 20406, 20703, 20810, 21406,
                         21407, 22402, 23009, 23105, 23529, 51,    33,    52,
                         10052, 11,    16,    19,    41,    42,    7777};
  std::vector<TLotInfoSet> lotteries;
  for (int32_t id : ids) {
    TLotInfoSet info = Lottery(id);
    // Lotteries outside the quick table get a made-up record, because with a kind and pick counts
    // of zero the loop would not get deep into their rules.
    if (!TLotBuyBase::IsQuickLottery(id)) {
      info.kind = (id == 20703 || id == 23529 || id == 51) ? 1 : 0;
      info.picks = id == 51 ? 6 : 5;
      info.picks2 = id == 51 ? 1 : 0;
    }
    lotteries.push_back(info);
  }
  std::vector<std::string> texts = {
      "S|99999999999999999999999",
      "X99999999999999999999|01",
      "X-1|01",
      "R5|",
      "|",
      "||||",
      "(((((",
      ")))))",
      "1(2",
      "1)2(3",
      "$$$",
      "01$02$03",
      "+++",
      "Q2|,",
      ",",
      "F1|0123456789012",
      "5F|(0123456789)(0123456789)(0123456789)",
      std::string(1, '\0'),
      std::string("R5|01\0 02", 9),
      "DD|\xff\xfe",
      "SPF|=|*",
      "SPF|1=3|99999999999*99999999999",
  };
  // A fixed seed keeps the 400 generated texts the same on every run, so a failing one can be
  // found again.
  std::mt19937 random(20091214);
  const std::string alphabet = "0123456789 ,|()-#X*$+/;=RQZFSDHXYT\r\n";
  // Even rounds draw from characters that occur in bets and so often get past the first parsing
  // steps. Odd rounds draw any byte, including zero bytes and values above 127, which are negative
  // where char is signed.
  for (int i = 0; i < 400; ++i) {
    std::string text;
    int length = static_cast<int>(random() % 40);
    for (int j = 0; j < length; ++j) {
      text += i % 2 ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
    }
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    for (const TLotInfoSet& info : lotteries) {
      // A negative count would be the sign of an overflow, so zero is the lowest result accepted,
      // whatever the text.
      EXPECT_GE(TLotBuyBase::CountBets(text, info), 0) << info.id;
      EXPECT_GE(TLotBuyBase::CountBetList(text, info), 0) << info.id;
      EXPECT_GE(TLotBuyBase::CountCodes(text, info), 0) << info.id;
      // The display text and the play name have no expected value here; the calls only have to
      // return.
      TLotBuyBase::BetDisplayText(text, info.id);
      TLotBuyBase::PlayNameOfBet(text, info.id);
    }
    // Five splitters share this vector and each is given a limit of 10000. Even if all of them add
    // to it, the total stays at 50000, below the bound tested at the end.
    std::vector<std::string> lines;
    TSscFunc::SplitToSingles(text, lines, true, 10000);
    TJxSscFunc::SplitToSingles(text, lines, false, 10000);
    TSzcLotFunc::SplitToSingles(text, lines, true, 10000);
    TLtcLotFunc::SplitListToSingles({text}, 3, lines, 1, 10000);
    TP3LotFunc::GroupSingles(text, 3, "6|", lines, 10000);
    TP3LotFunc::SumSingles(52, text, "", 9);
    TLotBuyBase::PlayCodeOfName(text);
    EXPECT_LE(lines.size(), 60000u);
  }
}

// ---------------------------------------------------------------- cross-check

// For plays whose split writes one line per single bet, the closed-form count
// and the number of split lines must agree.
class CrossCheckTest : public testing::Test {
 protected:
  // The test framework builds a new fixture for each test, so every test starts from the same seed
  // and does not depend on which tests ran before it.
  std::mt19937 random{42};

  // Taking the front of a shuffled string guarantees distinct digits. That matters because a
  // repeated digit makes a position invalid, and the comparison would then only show that 0 equals
  // 0. A single digit stays bare, and two or three go into brackets.
  std::string DigitGroup() {
    std::string digits = "0123456789";
    std::shuffle(digits.begin(), digits.end(), random);
    size_t size = 1 + random() % 3;
    return size == 1 ? digits.substr(0, 1) : "(" + digits.substr(0, size) + ")";
  }

  // Five positions with `played` played ones; leadingDashes puts the unplayed
  // ones first, otherwise they go anywhere.
  std::string FivePositions(int played, bool leadingDashes) {
    std::vector<bool> isPlayed(5, false);
    // The played positions are marked at the end, so three played ones give "--ddd". The optional
    // shuffle then spreads them.
    for (int i = 5 - played; i < 5; ++i) isPlayed[i] = true;
    if (!leadingDashes) std::shuffle(isPlayed.begin(), isPlayed.end(), random);
    std::string text;
    for (bool p : isPlayed) text += p ? DigitGroup() : "-";
    return text;
  }

  // Draws distinct numbers from the range and sorts them, giving text such as "03 07 11". A count
  // above the size of the range is capped to it.
  std::string Zone(int low, int high, int count) {
    std::vector<int> pool;
    for (int n = low; n <= high; ++n) pool.push_back(n);
    std::shuffle(pool.begin(), pool.end(), random);
    pool.resize(static_cast<size_t>(std::min<int>(count, static_cast<int>(pool.size()))));
    std::sort(pool.begin(), pool.end());
    std::string zone;
    for (int n : pool) {
      if (!zone.empty()) zone += ' ';
      // Two digits are written for each number, so 7 becomes "07". This holds only below 100, and
      // the ranges used here end at 80.
      zone += static_cast<char>('0' + n / 10);
      zone += static_cast<char>('0' + n % 10);
    }
    return zone;
  }
};

TEST_F(CrossCheckTest, FiveDigitPlays) {
  for (int round = 0; round < 40; ++round) {
    // Four is left out because these rules have no four-position play and count it as 0.
    for (int played : {1, 2, 3, 5}) {
      for (const char* kind : {"D", "F"}) {
        std::string text = std::to_string(played) + kind + "|" + FivePositions(played, false);
        std::vector<std::string> lines;
        // The comma form alternates with the round, since the way a line is written must not
        // change how many lines there are. The unplayed positions may stand anywhere here, as
        // these rules do not check which ones are played.
        ASSERT_TRUE(TSscFunc::SplitToSingles(text, lines, round % 2 == 0));
        EXPECT_EQ(static_cast<int64_t>(lines.size()), TSscFunc::CountBets(text, false)) << text;
      }
    }
    for (int played = 1; played <= 5; ++played) {
      for (const char* kind : {"D", "F"}) {
        // These rules reject a dash behind a played position, so the dashes have to lead, or most
        // samples would count 0.
        std::string text = std::to_string(played) + kind + "|" + FivePositions(played, true);
        std::vector<std::string> lines;
        ASSERT_TRUE(TJxSscFunc::SplitToSingles(text, lines, round % 2 == 0));
        EXPECT_EQ(static_cast<int64_t>(lines.size()), TJxSscFunc::CountBets(text, false)) << text;
      }
    }
  }
}

TEST_F(CrossCheckTest, ThreeDigitAndPositionalPlays) {
  for (int round = 0; round < 60; ++round) {
    std::string three = DigitGroup() + DigitGroup() + DigitGroup();
    std::string oneD = DigitGroup() + "--";
    std::string twoD = "-" + DigitGroup() + DigitGroup();
    std::string seven;
    for (int i = 0; i < 7; ++i) seven += DigitGroup();
    struct Sample {
      std::string text;
      int32_t lottery;
    };
    // Each lottery gets a text its own rules accept: 10202 plays its single position in front, and
    // 10052 leaves the front one open. The seven-position sample is changed to the comma form
    // first and goes through a different class, which is why the loop branches on its id.
    const Sample samples[] = {{three, 33},
                              {"1|" + three, 52},
                              {"1D|" + oneD, 10202},
                              {"2D|" + twoD, 10052},
                              {TLotFuncBase::ToCommaForm(seven), 7777}};
    for (const Sample& s : samples) {
      std::vector<std::string> lines;
      int64_t count;
      if (s.lottery == 7777) {
        ASSERT_TRUE(TSzcLotFunc::SplitToSingles(s.text, lines, false));
        count = TSzcLotFunc::CountBets(s.text, false);
      } else {
        ASSERT_TRUE(TP3LotFunc::SplitToSingles(s.text, s.lottery, lines, false));
        count = TP3LotFunc::CountBets(s.text, s.lottery);
      }
      EXPECT_EQ(static_cast<int64_t>(lines.size()), count) << s.text;
    }
  }
}

TEST_F(CrossCheckTest, PickNumberPlays) {
  struct Play {
    int32_t lottery;
    std::string code;  // empty: numbers only
    int low, high, picks, maxNumbers;
    // Zero means that one set of numbers is drawn and the bets are its subsets. Any other value
    // asks for that many comma-separated sets, one for each position.
    int positions = 0;  // a positional play: picks positions of up to maxNumbers
  };
  const Play plays[] = {
      {23009, "R2", 1, 11, 2, 11},
      {23009, "R5", 1, 11, 5, 11},
      {23009, "R8", 1, 11, 8, 11},
      {23009, "Z3", 1, 11, 3, 11},
      {21406, "R7", 1, 11, 7, 11},
      {21407, "R9", 1, 23, 9, 12},
      {21407, "W4", 1, 23, 4, 12},
      {21407, "RA", 1, 23, 10, 13},
      {20406, "R3", 1, 30, 3, 12},
      {23105, "R4", 1, 22, 4, 12},
      {20810, "X3", 1, 21, 3, 12},
      {20810, "", 1, 21, 10, 13},
      {20210, "X6", 1, 80, 6, 12},
      {20210, "", 1, 80, 10, 13},
      {20703, "", 1, 36, 7, 11},
      {20703, "Y2", 1, 36, 2, 12},
      {20703, "Y3", 1, 36, 3, 12},
      {22402, "", 0, 20, 1, 21},
      // Positions drawn from a few numbers, so that they overlap.
      {23009, "Q2", 1, 4, 2, 3, 2},
      {23009, "Q3", 1, 5, 3, 4, 3},
      {23009, "Q5", 1, 6, 5, 4, 5},
      {21406, "Q3", 1, 4, 3, 3, 3},
      {21407, "Q2", 20, 23, 2, 4, 2},
      {21407, "Q3", 1, 5, 3, 5, 3},
  };
  for (int round = 0; round < 10; ++round) {
    for (const Play& p : plays) {
      std::string text = p.code.empty() ? "" : p.code + "|";
      for (int i = 0; i < std::max(p.positions, 1); ++i) {
        // A subset play needs at least as many numbers as it picks, or it would be no bet. A
        // position needs only one. For "R5" the size is 5 plus a random 0 to 6, which gives 5 to
        // 11 numbers.
        int fewest = p.positions > 0 ? 1 : p.picks;
        int size = fewest + static_cast<int>(random() % (p.maxNumbers - fewest + 1));
        text += (i > 0 ? "," : "") + Zone(p.low, p.high, size);
      }
      // The dispatch with the lottery's own record: the play decides its k.
      TLotInfoSet info = TLotBuyBase::IsQuickLottery(p.lottery) ? Lottery(p.lottery)
                                                                : Lottery(p.lottery, 1, p.picks, 0);
      std::vector<std::string> lines;
      // A negative result would mean that the split failed. The check comes first, because
      // comparing the number of lines makes sense only after a complete split.
      ASSERT_GE(TLotBuyBase::SplitPickSingles(text, info, lines, kDefaultSplitLimit), 0);
      EXPECT_EQ(static_cast<int64_t>(lines.size()), TLotBuyBase::CountBets(text, info))
          << p.lottery << " " << text;
      // Equal totals could hide lines that are wrong in themselves. Feeding each line back into
      // the counter proves that it is a valid bet worth exactly one.
      for (const std::string& line : lines)
        EXPECT_EQ(TLotBuyBase::CountBets(line, info), 1) << line;
    }
    // two zones: a generic lottery and 23529
    for (auto [lottery, picks, picks2, high2] : {std::tuple{51, 6, 1, 16}, {23529, 5, 2, 12}}) {
      // Both zones start at their pick count, so neither can be too small. The first has up to 3
      // extra numbers and the second up to 2: 8 and 2 numbers for lottery 51 make 28 * 2 = 56
      // lines.
      std::string numbers = Zone(1, 33, picks + static_cast<int>(random() % 4)) + "+" +
                            Zone(1, high2, picks2 + static_cast<int>(random() % 3));
      std::vector<std::string> lines;
      ASSERT_GE(TLtcLotFunc::SplitToSingles(numbers, picks, lines, picks2), 0);
      TLotInfoSet info = Lottery(lottery, 1, picks, picks2);
      EXPECT_EQ(static_cast<int64_t>(lines.size()), TLotBuyBase::CountBets(numbers, info))
          << lottery << " " << numbers;
    }
  }
}

// ---------------------------------------------------------------- lottery file

class LotInfoFileTest : public testing::Test {
 protected:
  // mkdtemp replaces the X characters in the string it is given, so it needs a writable buffer,
  // and afterwards the pattern holds the real path. Each test thus has a directory of its own and
  // cannot meet another test's file.
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "lotinfoXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The literals in this source are UTF-8 while the file is stored as GBK, so the text is
  // converted on the way out, and the names read back must be UTF-8 again. A second call in the
  // same test replaces the first file, as both use the same path.
  std::string Write(const std::string& utf8Xml) {
    std::string path = (dir_ / "lottypeinfo.dat").string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the caller gets the path.
    std::ofstream(path, std::ios::binary) << gbk::FromUtf8(utf8Xml);
    return path;
  }

  std::filesystem::path dir_;
};

TEST_F(LotInfoFileTest, ReadsTheRowOfTheLottery) {
  std::string path = Write(
      "<?xml version=\"1.0\" encoding=\"GBK\"?>\n<rows>"
      "<row lotid=\"52\" lotname=\"福彩3D\" lottype=\"0\" dscodenum=\"3\"/>"
      "<row lotid=\"51\" lotname=\"双色球\" lottype=\"1\" dscodenum=\"6\" dscodenum2=\"1\""
      " poscount=\"2\" postitle=\"红球,蓝球\" codestr=\"01 02 03,01 02\" loturl=\"u\""
      " lotpublisher=\"2\" defaultdschip=\"01 02 03 04 05 06+01\" defaultkjchip=\"k\""
      " resultid=\"\" wantseqshot=\"1\" havespeccode=\"1\" combchiptype=\"3\"/></rows>");
  TLotInfoSet info;
  // Preset to a value other than 0, to prove that a successful load resets fields the file does
  // not provide and does not merely fill in what it finds.
  info.TopPrize = 7;
  // The wanted row is the second one, so a reader that took the first row without comparing ids
  // would fail.
  ASSERT_TRUE(LoadLotInfoFile(path, 51, info));
  EXPECT_EQ(info.id, 51);
  EXPECT_EQ(info.name, "双色球");
  EXPECT_EQ(info.kind, 1);
  EXPECT_EQ(info.picks, 6);
  EXPECT_EQ(info.picks2, 1);
  EXPECT_EQ(info.zones, 2);
  EXPECT_EQ(info.zoneTitles, "红球,蓝球");
  EXPECT_EQ(info.codes, "01 02 03,01 02");
  EXPECT_EQ(info.url, "u");
  EXPECT_EQ(info.publisher, 2);
  EXPECT_EQ(info.defaultSingle, "01 02 03 04 05 06+01");
  EXPECT_EQ(info.defaultDraw, "k");
  // An attribute that is present but empty reads as 0, just like one that is absent.
  EXPECT_EQ(info.resultId, 0);
  EXPECT_EQ(info.wantSeqShot, 1);
  EXPECT_EQ(info.hasSpecCode, 1);
  EXPECT_EQ(info.combChipType, 3);
  EXPECT_EQ(info.TopPrize, 0);  // never in the file

  // A fresh record is used, so values left from the first load cannot pass for the defaults of the
  // attributes this row lacks.
  TLotInfoSet digits;
  ASSERT_TRUE(LoadLotInfoFile(path, 52, digits));
  EXPECT_EQ(digits.name, "福彩3D");
  EXPECT_EQ(digits.picks2, 0);
  EXPECT_TRUE(digits.codes.empty());
}

// The three failures are a file that does not exist, a file without the wanted id, and XML that
// breaks off inside the row. The last one has the right id in it, so the document must parse as a
// whole before a row is used. The name set at the start shows that no failure touches the caller's
// record.
TEST_F(LotInfoFileTest, MissingFileRowOrBrokenXmlIsFalseAndLeavesTheRecord) {
  TLotInfoSet info;
  info.name = "kept";
  EXPECT_FALSE(LoadLotInfoFile((dir_ / "absent.dat").string(), 51, info));
  std::string path = Write("<rows><row lotid=\"52\"/></rows>");
  EXPECT_FALSE(LoadLotInfoFile(path, 51, info));
  path = Write("<rows><row lotid=\"51\"");
  EXPECT_FALSE(LoadLotInfoFile(path, 51, info));
  EXPECT_EQ(info.name, "kept");
}

// For 23009 the built-in name wins although the file has a row with that id. 20108 falls through
// to the file because the table does not contain it, and 51 is in neither place, so the lookup
// fails.
TEST_F(LotInfoFileTest, QuickLotteriesComeFromTheBuiltInTable) {
  std::string path = Write(
      "<rows><row lotid=\"23009\" lotname=\"file\"/>"
      "<row lotid=\"20108\" lotname=\"快乐8\" lottype=\"1\"/></rows>");
  TLotInfoSet info;
  ASSERT_TRUE(LotteryInfo(23009, path, info));
  EXPECT_EQ(info.name, "11选5");
  ASSERT_TRUE(LotteryInfo(20108, path, info));  // quick, but not in the built-in table
  EXPECT_EQ(info.name, "快乐8");
  EXPECT_FALSE(LotteryInfo(51, path, info));
}

}  // namespace
