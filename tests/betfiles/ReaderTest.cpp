// Every layout reader against a small GBK file written from the layout's
// markers, separators and lengths; each file holds lines the reader must take
// and lines it must pass over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "betfiles/Readers.h"
#include "betfiles/TResultFormat.h"

using betfiles::TBetFileFamily;
using betfiles::TBetList;
using betfiles::TResultFormat;

namespace {

// Runs the layout readers on small fixture files and compares the two lists they fill, multiples
// and singles, with the expected ones. A row of kCases names the family, the filter index, the
// fixture and the lottery parameters; one parameterized test passes them to
// TResultFormat::ReadFamilyFile and compares both lists entry by entry. Further tests check that
// filter names and readers are equal in number, that lottery types map to the right family, and
// that an unreadable path is reported. Fixtures are found through BETDESK_SOURCE_DIR, so the
// working directory does not matter.
std::string Fixture(const std::string& name) {
  return std::string(BETDESK_SOURCE_DIR) + "/tests/betfiles/fixtures/" + name;
}

// One call of ReadFamilyFile with its expected outcome. Rows fill the fields by position, and
// several neighbours are plain integers, so a new field or a changed order has to be carried
// through every row. Parameters that a family does not use are written as 0.
struct ReaderCase {
  TBetFileFamily family;
  int filterIndex;
  std::string fixture;
  int lotteryType;          // digit files: 33 and 52 write "," between digits
  int positions;            // digit files: dscodenum
  // The longest text, in characters, that stays a single; a longer one is moved to the multiples.
  // Six two-digit numbers with separators take 6 * 2 + 5 = 17, seven take 20, and the form "01 02
  // 03 04 05 06 + 07" takes 17 + 3 + 2 = 22. That form therefore lands in multiples under the
  // limit 20 of filter 24 and in singles under the limit 22 of filter 25.
  std::size_t singleLimit;  // pick-number files
  std::vector<std::string> multiples;
  std::vector<std::string> singles;
};

// Shows a failing row as fixture and filter index, for example pools-qelvo.txt#2.
void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.fixture << "#" << c.filterIndex; }

constexpr auto kPools = TBetFileFamily::Pools14;
constexpr auto kGoals = TBetFileFamily::Goals;
constexpr auto kOdds = TBetFileFamily::Odds;
constexpr auto kDigit = TBetFileFamily::Digit;
constexpr auto kNumber = TBetFileFamily::PickNumber;

// Expected from pools-standard.txt under filters 0, 1, 13 and 15 alike. A bracketed group counts
// as one match: "3(10)031031031031" is 3, then (10), then twelve more, which makes fourteen. The
// same text stands first and last in the list, so a reader that removed repeats would fail.
const std::vector<std::string> kStandardPoolM = {"3(10)031031031031", "3103103103103(31)",
                                                 "31031031$031031", "3(10)031031031031"};
const std::vector<std::string> kStandardPoolS = {"[1]31031031031031", "31031031031031"};
// The moved singles follow the multiples found while reading, in their own order. Their limit is
// 17: "01 02 03 04 05 06 07" has 20 characters and moves. A leading label is not counted, because
// "[1]01 02 03 04 05 06" is also 20 characters long but stays a single, with 17 after the label.
const std::vector<std::string> kStandardNumberM = {
    "R5|01 02 03 04 05 06", "Q2|01,02", "Q3|01,02,03 04", "(01 02)03 04 05 06 07",
    // singles holding more numbers than one bet, moved after reading
    "01 02 03 04 05 06 07", "[2]01 02 03 04 05 06 07"};
const std::vector<std::string> kStandardNumberS = {"01 02 03 04 05 06", "[1]01 02 03 04 05 06"};
// Brackets alone do not make a multiple here. With five positions, "(12)(34)567" fills all five
// and is one, while "1(23)45" fills only four and is expected among the singles.
const std::vector<std::string> kStandardDigitM = {"(12)(34)567"};
const std::vector<std::string> kStandardDigitS = {"1(23)45", "3D|--123", "1|1,2,3,4,5",
                                                  "12345",   "1234567",  "[1]12345"};
// Shared by the layouts whose fixtures yield these same two bets. Each has exactly 17 characters,
// so with the limit 17 it also shows that the limit itself is still allowed.
const std::vector<std::string> kSixNumbers = {"01 02 03 04 05 06", "01 02 03 04 05 07"};

// The rows copy the lists above, so those must stay defined before this one to be filled in time.
// Fixture, filter index and lottery type together name a test and must not repeat. One fixture may
// serve several rows: digit-spaces.txt gives "12,3,4" and "1,2,3" for lottery 52 but "123" and
// "1234" for 10202. Expected texts are UTF-8 although the files are GBK. In GBK a second byte
// starts at 0x40, so it can equal "[" (0x5B) or "]" (0x5D); a bracket search on raw bytes would
// cut such labels in the wrong place.
const std::vector<ReaderCase> kCases = {
    // 14-match pools
    {kPools, 1, "pools-standard.txt", 11, 0, 0, kStandardPoolM, kStandardPoolS},
    {kPools, 0, "pools-standard.txt", 11, 0, 0, kStandardPoolM, kStandardPoolS},
    {kPools, 15, "pools-standard.txt", 11, 0, 0, kStandardPoolM, kStandardPoolS},
    {kPools, 2, "pools-qelvo.txt", 11, 0, 0, {"3(10)031031031031"}, {"31031031031031"}},
    {kPools,
     2,
     "pools-qelvo-unnamed.txt",
     11,
     0,
     0,
     {"3(10)031031031031"},
     {"31031031031031", "#1031031031031"}},
    {kPools,
     3,
     "pools-wanwan.txt",
     11,
     0,
     0,
     {"(31)1031031031031"},
     {"31031031031031", "3103103103103#"}},
    {kPools,
     4,
     "pools-touzhushi.txt",
     11,
     0,
     0,
     {"(31)10310310310#1", "(310)1031031031031"},
     {"31031031031031", "31031#31031031", "31031031031031"}},
    {kPools,
     5,
     "pools-expert.txt",
     11,
     0,
     0,
     {"310310310310(31)1", "3(10)031031031031"},
     {"31031031031031"}},
    {kPools, 6, "pools-baibo.txt", 11, 0, 0, {"3(10)031031031031"}, {"31031031031031"}},
    {kPools, 7, "pools-huohong.txt", 11, 0, 0, {"3(10)031031031031"}, {"31031031031031"}},
    {kPools,
     8,
     "pools-yuxue.txt",
     11,
     0,
     0,
     {"3(10)(10)(10)(10)(10)(10)(10)(10)(10)(10)(10)(10)(10)", "3103103103103(310)"},
     {"31031031031031"}},
    {kPools,
     9,
     "pools-suoshui-bazhu.txt",
     11,
     0,
     0,
     {"3(10)031031031031", "310310310310(31)(310)"},
     {"31031031031031"}},
    {kPools, 10, "pools-guolv-bazhu.txt", 11, 0, 0, {}, {"31031031031031", "31031031031030"}},
    {kPools, 11, "pools-jingda.txt", 11, 0, 0, {"3(10)031031031031"}, {"31031031031031"}},
    {kPools, 11, "pools-jingda-unnamed.txt", 11, 0, 0, {}, {"31031031031031", "31031031031030"}},
    {kPools,
     12,
     "pools-expert.txt",
     11,
     0,
     0,
     {"310310310310(31)1", "3(10)031031031031"},
     {"31031031031031"}},
    {kPools, 13, "pools-668.txt", 11, 0, 0, {"3(10)031031031031"}, {"31031031031031"}},
    // a 668 file without its title is a standard file
    {kPools, 13, "pools-standard.txt", 11, 0, 0, kStandardPoolM, kStandardPoolS},
    {kPools, 14, "pools-congming.txt", 11, 0, 0, {"3(10)031031031031"}, {"31031031031031"}},
    // goals pools
    {kGoals, 1, "goals-qelvo.txt", 12, 0, 0, {"0(12)230123"}, {"01230123"}},
    {kGoals, 1, "goals-standard.txt", 12, 0, 0, {"0(12)230123"}, {"01230123", "0123"}},
    {kGoals, 2, "goals-wanwan.txt", 12, 0, 0, {"0(12)230123"}, {"01230123"}},
    {kGoals, 3, "goals-bazhu.txt", 12, 0, 0, {"0(12)230123"}, {"01230123", "012301230123"}},
    {kGoals, 4, "goals-suoshui.txt", 12, 0, 0, {"0(12)230123"}, {"01230123"}},
    {kGoals, 5, "goals-huanle.txt", 12, 0, 0, {"0(12)230123"}, {"01230123"}},
    {kGoals, 5, "goals-huanle-untitled.txt", 12, 0, 0, {}, {"01230123", "01230120"}},
    {kGoals, 6, "goals-baibo.txt", 12, 0, 0, {"0(12)230123"}, {"01230123"}},
    {kGoals, 7, "goals-standard.txt", 12, 0, 0, {"0(12)230123"}, {"01230123"}},
    // odds bets
    {kOdds,
     1,
     "odds-standard.txt",
     42,
     0,
     0,
     {"SPF|91214001=3/1,91214002=0|2*1"},
     {"SPF|91214001=3,91214002=0|2*1", "JQS|91214001=2|单关"}},
    // pick-number lotteries
    {kNumber, 1, "number-standard.txt", 51, 0, 17, kStandardNumberM, kStandardNumberS},
    {kNumber, 28, "number-standard.txt", 51, 0, 17, kStandardNumberM, kStandardNumberS},
    {kNumber,
     2,
     "number-qelvo.txt",
     51,
     0,
     17,
     {},
     {"01 02 03 04 05 06", "01 02 03 04 05 07", "01 02 03 04 05 08"}},
    {kNumber, 2, "number-qelvo-unnamed.txt", 51, 0, 17, {}, kSixNumbers},
    {kNumber,
     3,
     "number-ssq-qelvo.txt",
     51,
     0,
     20,
     {},
     {"01 02 03 04 05 06+07", "01 02 03 04 05 06+08"}},
    {kNumber, 4, "number-jinyin-qelvo.txt", 51, 0, 17, {}, kSixNumbers},
    {kNumber, 5, "number-boao.txt", 51, 0, 17, {}, kSixNumbers},
    {kNumber, 6, "number-wheelstar.txt", 51, 0, 17, {}, kSixNumbers},
    {kNumber,
     7,
     "number-ssq-wanwan.txt",
     51,
     0,
     20,
     {},
     {"01 02 03 04 05 06 07", "01 02 03 04 05 08 16"}},
    {kNumber, 8, "number-standard.txt", 51, 0, 17, kStandardNumberM, kStandardNumberS},
    {kNumber, 9, "number-bocaishen.txt", 51, 0, 17, {}, kSixNumbers},
    {kNumber,
     10,
     "number-wheel-bonus-zone.txt",
     51,
     0,
     17,
     {},
     {"01 02 03 04 05 06", "01 02 03 04 05 08"}},
    {kNumber, 11, "number-lotto-wanwan.txt", 51, 0, 17, {}, kSixNumbers},
    {kNumber, 12, "number-yuxue.txt", 51, 0, 17, {}, {"01 02 03 04 05 06"}},
    {kNumber,
     13,
     "number-tianji.txt",
     51,
     0,
     17,
     {},
     {"01 02 03 04 05 06", "01 02 03 04 05 07", "01 02 03 04 05 08"}},
    {kNumber, 14, "number-yibo.txt", 51, 0, 17, {}, {"01 02 03 04 05 06", "01 02 03 04 05 16"}},
    {kNumber, 15, "number-chaoji.txt", 51, 0, 17, {}, kSixNumbers},
    {kNumber,
     16,
     "number-yangguang.txt",
     51,
     0,
     20,
     {},
     {"01 02 03 04 05 06 07", "01 02 03 04 05 06 16", "10 11 12 13 14 15 01"}},
    {kNumber, 17, "number-beijing.txt", 51, 0, 17, {}, {"01 02 03 04 05 06", "01 02 03 04 05 16"}},
    {kNumber, 18, "number-huohong.txt", 51, 0, 17, {}, kSixNumbers},
    {kNumber, 19, "number-sawang.txt", 51, 0, 17, {}, kSixNumbers},
    {kNumber, 20, "number-fucai-star.txt", 51, 0, 17, {}, kSixNumbers},
    {kNumber, 21, "number-jinzita.txt", 51, 0, 17, {}, kSixNumbers},
    {kNumber, 22, "number-boao.txt", 51, 0, 17, {}, kSixNumbers},
    {kNumber,
     23,
     "number-caishen.txt",
     51,
     0,
     17,
     {},
     {"01 02 03 04 05 06", "01 02 03 04 05 07", "02 03 04 05 06 07"}},
    // numbers that never stop rising give no bet length
    {kNumber, 23, "number-caishen-rising.txt", 51, 0, 17, {}, {}},
    {kNumber,
     23,
     "number-caishen-zones.txt",
     51,
     0,
     20,
     {},
     {"01 02 03 04 05 06+07", "01 02 03 04 05 06+08"}},
    // " + " makes these longer than one bet of the standard form
    {kNumber,
     24,
     "number-ssq-suoshui.txt",
     51,
     0,
     20,
     {"01 02 03 04 05 06 + 07", "01 02 03 04 05 08 + 09"},
     {}},
    {kNumber,
     25,
     "number-ssq-bazhu.txt",
     51,
     0,
     22,
     {},
     {"01 02 03 04 05 06 + 07", "01 02 03 04 05 08 + 09"}},
    {kNumber,
     26,
     "number-caizun.txt",
     51,
     0,
     22,
     {},
     {"01 02 03 04 05 06 + 07", "01 02 03 04 05 16 + 16"}},
    {kNumber,
     27,
     "number-separated.txt",
     51,
     0,
     17,
     {},
     {"01 02 03 04 05 06", "01 02 03 04 05 07", "01 02 03 04 05 08"}},
    // digit lotteries
    {kDigit, 1, "digit-standard.txt", 10401, 5, 0, kStandardDigitM, kStandardDigitS},
    {kDigit, 8, "digit-standard.txt", 10401, 5, 0, kStandardDigitM, kStandardDigitS},
    {kDigit, 12, "digit-standard.txt", 10401, 5, 0, kStandardDigitM, kStandardDigitS},
    {kDigit, 1, "digit-spaces.txt", 52, 3, 0, {"12,3,4"}, {"1,2,3"}},
    {kDigit, 1, "digit-spaces.txt", 10202, 3, 0, {}, {"123", "1234"}},
    {kDigit, 2, "digit-qxc-qelvo.txt", 10022, 7, 0, {}, {"1234567", "1234568"}},
    {kDigit, 3, "digit-3d-qelvo.txt", 52, 3, 0, {}, {"123", "456"}},
    {kDigit, 4, "digit-qelvo.txt", 33, 3, 0, {}, {"1,2,3", "4,5,6"}},
    {kDigit, 5, "digit-qxc-wanwan.txt", 10022, 5, 0, {"12345678"}, {"1234567"}},
    {kDigit, 6, "digit-boao.txt", 10202, 3, 0, {}, {"123", "456"}},
    {kDigit, 7, "digit-bocaishen.txt", 10401, 5, 0, {}, {"12345", "54321"}},
    {kDigit, 9, "digit-siwen.txt", 10202, 3, 0, {}, {"123", "456", "8901"}},
    {kDigit, 10, "digit-3d-bazhu.txt", 33, 3, 0, {}, {"123", "456"}},
    {kDigit, 11, "digit-3d-danxuan.txt", 10202, 3, 0, {}, {"123", "456", "789"}},
    // reading GBK: a second byte equal to "]" or "[" is no bracket
    {kPools,
     1,
     "edge-gbk-second-byte.txt",
     11,
     0,
     0,
     {},
     {"[第綸1注]31031031031031", "[蔥]31031031031030"}},
    // lines that are not GBK text are passed over, the rest is read
    {kPools, 1, "edge-not-gbk.txt", 11, 0, 0, {}, {"31031031031031", "31031031031033"}},
    {kPools, 1, "edge-no-final-break.txt", 11, 0, 0, {}, {"31031031031031", "31031031031030"}},
    {kPools, 1, "edge-cr-only.txt", 11, 0, 0, {}, {"31031031031031", "31031031031030"}},
    {kNumber, 1, "edge-empty.txt", 51, 0, 17, {}, {}},
};

class LayoutReader : public testing::TestWithParam<ReaderCase> {};

TEST_P(LayoutReader, TakesTheBetsOfItsLayout) {
  const ReaderCase& c = GetParam();
  TBetList multiples;
  TBetList singles;
  multiples.push_back("left over");  // the reader clears both lists
  singles.push_back("left over");
  // A failed read ends the test here, as comparing the lists would then only add noise. The filter
  // index stands between the two lists, followed by lottery type, positions and limit; the first
  // two of these are both int, so the compiler would not notice them swapped.
  ASSERT_TRUE(TResultFormat::ReadFamilyFile(c.family, Fixture(c.fixture), multiples, c.filterIndex,
                                            singles, c.lotteryType, c.positions, c.singleLimit));
  // Compared as whole vectors, so order, repeats and surplus entries count as well as content.
  EXPECT_EQ(multiples.ToVector(), c.multiples);
  EXPECT_EQ(singles.ToVector(), c.singles);
}

// Builds the test name from the three values that tell rows apart: pools-standard.txt with filter
// 1 and lottery 11 becomes pools_standard_1_11. The lottery type is needed because
// digit-spaces.txt is read twice with filter 1.
std::string CaseName(const testing::TestParamInfo<ReaderCase>& info) {
  std::string name = info.param.fixture.substr(0, info.param.fixture.rfind('.'));
  // GoogleTest takes only letters, digits and underscores in a name, so hyphens are replaced. The
  // cast matters because isalnum is undefined for negative char values.
  for (char& ch : name)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name + "_" + std::to_string(info.param.filterIndex) + "_" +
         std::to_string(info.param.lotteryType);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LayoutReader, testing::ValuesIn(kCases), CaseName);

// A filter index picks both a name and a reader, so a name added without its reader, or the
// reverse, must fail here. Only the counts are compared; whether the two run in the same order is
// left to the rows of kCases. Odds has one entry and is checked against that number.
TEST(LayoutReaders, EveryFilterEntryHasAReader) {
  EXPECT_EQ(TResultFormat::FilterList(kPools).size(), betfiles::PoolReaders().size());
  EXPECT_EQ(TResultFormat::FilterList(kGoals).size(), betfiles::GoalsReaders().size());
  EXPECT_EQ(TResultFormat::FilterList(kDigit).size(), betfiles::DigitReaders().size());
  EXPECT_EQ(TResultFormat::FilterList(kNumber).size(), betfiles::NumberReaders().size());
  EXPECT_EQ(TResultFormat::FilterList(kOdds).size(), 1u);
}

// The kind is 1 in the pick-number rows and 0 in the others. Neighbouring types can differ in
// family: 51 with kind 1 is a pick-number lottery, 52 with kind 0 a digit lottery.
TEST(LayoutReaders, LotteriesChooseTheirFamily) {
  struct Row {
    int lotteryType;
    int kind;
    TBetFileFamily family;
  };
  for (const Row& r : std::vector<Row>{{11, 0, kPools},
                                       {16, 0, kPools},
                                       {19, 0, kPools},
                                       {12, 0, kGoals},
                                       {18, 0, kGoals},
                                       {41, 0, kOdds},
                                       {42, 0, kOdds},
                                       {10401, 0, kDigit},
                                       {52, 0, kDigit},
                                       {23009, 1, kNumber},
                                       {51, 1, kNumber}})
    EXPECT_EQ(betfiles::BetFileFamily(r.lotteryType, r.kind), r.family) << r.lotteryType;
}

TEST(LayoutReaders, MissingFileIsReportedAndClearsTheLists) {
  TBetList multiples;
  TBetList singles;
  multiples.push_back("left over");
  singles.push_back("left over");
  // The lists are cleared even when the read fails, so a caller that overlooks the result does not
  // go on with the bets of an earlier file.
  EXPECT_FALSE(
      TResultFormat::ReadNumberFile(Fixture("no-such-file.txt"), multiples, 1, singles, 17));
  EXPECT_TRUE(multiples.empty());
  EXPECT_TRUE(singles.empty());
  // With an empty name the path is the fixtures directory itself: it exists but is no file, and
  // has to be refused like a missing one.
  EXPECT_FALSE(TResultFormat::ReadPoolFile(Fixture(""), multiples, 1, singles));
}

}  // namespace
