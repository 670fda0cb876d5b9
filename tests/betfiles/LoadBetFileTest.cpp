// LoadBetFile: the reader of the lottery's family, then every line checked
// and rewritten by the lottery's rules.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "TempDir.h"
#include "betfiles/LoadBetFile.h"
#include "common/GbkCodec.h"
#include "engine/LotInfoFile.h"
#include "engine/LotteryTable.h"

using betfiles::LoadBetFile;
using betfiles::TImportControl;

namespace {

// Checks the whole path from a bet file on disk to the joined bet string. Lottery fetches the
// lottery's rules from the data file, GbkFile writes the lines in GBK, and LoadBetFile reads them
// with the chosen filter, applies the prefix and returns the valid bets joined by ";" with none at
// the end. The bet rules are rows of kCases run by one parameterized test; a missing file,
// progress and cancelling have tests of their own.
TLotInfoSet Lottery(int lotteryType) {
  TLotInfoSet info;
  EXPECT_TRUE(
      LotteryInfo(lotteryType, std::string(BETDESK_SOURCE_DIR) + "/data/lottypeinfo.dat", info))
      << lotteryType;
  return info;
}

// Cases are written in UTF-8 and converted here because the reader expects GBK. Each line gets CR
// LF, two bytes that the progress test counts.
std::string GbkFile(const TempDir& dir, const std::vector<std::string>& utf8Lines) {
  std::string text;
  for (const std::string& line : utf8Lines) text += gbk::FromUtf8(line) + "\r\n";
  return dir.File("bets.txt", text);
}

struct LoadCase {
  const char* what;
  int lotteryType;
  std::string prefix;
  int filterIndex;
  std::vector<std::string> lines;
  std::string result;
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of LoadCase.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.what; }

// A dropped line shows only by its absence from result. Output order is not file order: multiples
// precede singles, and in the 10401 case with prefix 5D| the bare 12345 is first in the file but
// last in the output. Repeats stay, as 5D|1,2,3,4,5 appears twice there. In the first case
// fourteen places give 13 commas and a banker line with $ gives 13 + 13 = 26, while the
// thirteen-place line has 12 and is dropped.
const std::vector<LoadCase> kCases = {
    {"pick 9 of 14: a line needs 13 or 26 commas",
     19,
     "",
     1,
     {"3,1,0,3,1,0,3,1,0,#,#,#,#,#", "3,1,0,3,1,0,3,1,#,#,#,#,#",
      "3,1,0,3,1,#,#,#,#,#,3,1,0,1$3,1,0,3,1,0,3,1,0,#,#,#,#,#"},
     // the banker line is a multiple and comes first
     "3,1,0,3,1,#,#,#,#,#,3,1,0,1$3,1,0,3,1,0,3,1,0,#,#,#,#,#;3,1,0,3,1,0,3,1,0,#,#,#,#,#"},
    {"group prefix: a triple is a direct bet",
     52,
     "6|",
     1,
     {"1,1,1", "1 2 3", "123"},
     "1|1,1,1;6|1,2,3;6|1,2,3"},
    {"named plays become PlayCodes",
     52,
     "1|",
     1,
     {"直选|1,2,3", "组选|1 2 3", "组三包号|123", "1|1,#,3"},
     "1|1,2,3;6|1,2,3;F3|123"},
    {"digit lines in compact form are written in comma form",
     10401,
     "",
     1,
     {"3D|--123", "5D|12345", "4D|-1234"},
     "3D|-,-,1,2,3;5D|1,2,3,4,5"},
    {"lines come out in the order of the reader's final lists",
     10401,
     "5D|",
     1,
     {"12345", "5星|12345", "5星|23456", "5星|34567", "5D|(15)3456", "(12)(34)567"},
     "5D|12,34,5,6,7;5D|1,2,3,4,5;5D|2,3,4,5,6;5D|3,4,5,6,7;5D|15,3,4,5,6;5D|1,2,3,4,5"},
    {"the label of a 14-match line is not a match",
     11,
     "",
     1,
     {"[1]3-1-0-3-1-0-3-1-0-3-1-0-3-1", "3(10)031031031031"},
     "3,10,0,3,1,0,3,1,0,3,1,0,3,1;3,1,0,3,1,0,3,1,0,3,1,0,3,1"},
    {"half/full pool: '#' between half and full time reads as a space",
     16,
     "",
     1,
     {"3#31#10#03#11#00#0", "331100311003"},
     "3,3,1,1,0,0,3,1,1,0,0,0;3,3,1,1,0,0,3,1,1,0,0,3"},
    {"two zones: the number after the first zone starts the second",
     51,
     "",
     1,
     {"01 02 03 04 05 06 07", "01,02,03,04,05,06,08", "01 02 03 04 05 06 07 08"},
     // a multiple without "+" cannot tell its zones apart and is dropped
     "01 02 03 04 05 06+07;01 02 03 04 05 06+08"},
    {"two zones already marked keep their numbers",
     51,
     "",
     1,
     {"01 02 03 04 05 06+07", "01 02 03 04 05 06 07"},
     "01 02 03 04 05 06+07"},
    {"pick-number numbers must be two-digit zones",
     51,
     "",
     1,
     {"01 02 03 04 05 6+07", "01 02 03 04 05+07", "01 02 03 04 05 06+07 08"},
     "01 02 03 04 05 06+07 08"},
    {"pick-number lines with PlayCode are counted by their play",
     23009,
     "",
     1,
     {"R5|01 02 03 04 05", "R2|01 02", "Q2|01 02,03 04", "R5|01 02 03 04 0x", "R5|01 02",
      "01 02 03 04 05"},
     "R5|01 02 03 04 05;R2|01 02;Q2|01 02,03 04"},
    {"quick 2: only X and Y lines", 22402, "", 1, {"X1|05", "05", "Y2|01 02"}, "X1|05;Y2|01 02"},
    {"odds bets stand as they are",
     42,
     "",
     1,
     {"SPF|91214001=3/1,91214002=0|2*1", "SPF|91214001=3,91214002=0|3*1",
      "SPF|91214001=3,91214002=0|2*1"},
     "SPF|91214001=3/1,91214002=0|2*1;SPF|91214001=3,91214002=0|2*1"},
    {"odds lines that charge for impossible outcomes are dropped (an option twice)",
     41,
     "",
     1,
     {"SPF|91214001=3/3,91214002=0|2*1", "SPF|91214001=3,91214002=0|2*1"},
     "SPF|91214001=3,91214002=0|2*1"},
    {"a line holding \";\" is dropped: joined, it would read back as other bets",
     kLot3D,
     "",
     1,
     {"1|1,2,3", ";1|4,5,6", "x;1|4,5,6"},
     "1|1,2,3"},
};

class Load : public testing::TestWithParam<LoadCase> {};

TEST_P(Load, KeepsTheValidBets) {
  const LoadCase& c = GetParam();
  TempDir dir;
  const std::string file = GbkFile(dir, c.lines);
  EXPECT_EQ(LoadBetFile(Lottery(c.lotteryType), file, c.prefix, c.filterIndex), c.result) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, Load, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LoadCase>& info) {
                           // Types such as 51 and 52 occur in several rows, so the index keeps the
                           // names unique, as GoogleTest demands; the first row is L19_0.
                           return "L" + std::to_string(info.param.lotteryType) + "_" +
                                  std::to_string(info.index);
                         });

TEST(LoadBetFile, MissingFileGivesNothing) {
  TempDir dir;
  EXPECT_EQ(LoadBetFile(Lottery(23009), dir.Path("missing.txt"), "", 1), "");
}

TEST(LoadBetFile, ReportsProgressAndStopsWhenCancelled) {
  TempDir dir;
  // Each line is 17 bytes plus CR LF, so 19 in the file, and 17 plus ";" in the result. That makes
  // 950 bytes read and 50 * 18 - 1 = 899 characters returned, since the last bet has no separator.
  std::vector<std::string> lines(50, "R5|01 02 03 04 05");
  const std::string file = GbkFile(dir, lines);
  std::atomic<bool> cancel{false};
  std::uint64_t read = 0;
  TImportControl control;
  control.cancel = &cancel;
  control.progress = [&](std::uint64_t done, std::uint64_t total) {
    EXPECT_EQ(total, 50u * 19);
    read = done;
  };
  EXPECT_EQ(LoadBetFile(Lottery(23009), file, "", 1, control).size(), 50 * 18 - 1);
  EXPECT_EQ(read, 50u * 19);

  // The flag goes up once 380 bytes, twenty lines, are done. Bets already read are given up: a
  // cancelled load returns the empty string, just as a missing file does.
  control.progress = [&](std::uint64_t done, std::uint64_t) {
    if (done >= 20 * 19) cancel = true;
  };
  EXPECT_EQ(LoadBetFile(Lottery(23009), file, "", 1, control), "");
}

}  // namespace
