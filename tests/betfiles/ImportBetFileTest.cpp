// ImportBetFile: a bet file read into bet-list entries, every line rewritten
// by the lottery's bet-list rules and counted.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "TempDir.h"
#include "betfiles/ImportBetFile.h"
#include "common/GbkCodec.h"
#include "engine/LotInfoFile.h"
#include "engine/TLotBuyBase.h"

using betfiles::ImportBetFile;
using betfiles::TImportControl;

namespace {

// A failed lookup is recorded but does not stop the test, since ASSERT_TRUE cannot be used in a
// function that returns a value; the caller then goes on with whatever info holds.
TLotInfoSet Lottery(int lotteryType) {
  TLotInfoSet info;
  EXPECT_TRUE(
      LotteryInfo(lotteryType, std::string(BETDESK_SOURCE_DIR) + "/data/lottypeinfo.dat", info))
      << lotteryType;
  return info;
}

// The file name is fixed, so a second call with the same directory replaces the first file; import
// the first one before making the next.
std::string GbkFile(const TempDir& dir, const std::vector<std::string>& utf8Lines) {
  std::string text;
  for (const std::string& line : utf8Lines) text += gbk::FromUtf8(line) + "\r\n";
  return dir.File("bets.txt", text);
}

std::vector<std::string> Texts(const TArrChip& list) {
  std::vector<std::string> out;
  for (const TChipRec& rec : list) out.push_back(rec.betText);
  return out;
}

struct LineCase {
  const char* why;
  int lottery;
  // May come with or without its closing "|": for lottery 10202 and the line "111", both "6" and
  // "6|" end in the entry "1|1,1,1".
  const char* prefix;
  const char* line;
  const char* entry;  // "" when the line is dropped
};

TEST(ImportBetFile, EachLineIsRewrittenByTheLotteryRules) {
  const LineCase cases[] = {
      {"33: a line without code gets the frame's prefix", 33, "1", "123", "1|123"},
      {"33: blanks between digits separate positions", 33, "1|", "1 2 3", "1|1,2,3"},
      {"33: a line with its own code keeps it", 33, "1", "6|112", "6|112"},
      {"33: a group-six pack of three digits is skipped", 33, "F6", "123", ""},
      {"33: of four digits it is taken", 33, "F6", "1234", "F6|1234"},
      {"52 follows the same rules", 52, "F6|", "123", ""},
      {"52: blanks separate positions", 52, "1", "4 5 6", "1|4,5,6"},
      {"23105: a line without code gets the prefix", 23105, "R5", "01 02 03 04 05",
       "R5|01 02 03 04 05"},
      {"41: the arrow of another tool is the \"=\" of the bet text", 41, "",
       "SPF|91214001→3/1,91214002→0|2*1", "SPF|91214001=3/1,91214002=0|2*1"},
      {"10401: a bare three-digit line is a 3-star bet", 10401, "1D", "123", "3D|-,-,1,2,3"},
      {"13001 too", 13001, "1D", "456", "3D|-,-,4,5,6"},
      {"10401: a Chinese play name becomes its PlayCode, numbers in comma form", 10401, "1D",
       "3星|--123", "3D|-,-,1,2,3"},
      {"10401: the last of several codes counts", 10401, "1D", "1D|3D|--123", "3D|-,-,1,2,3"},
      {"10401: a 5-star line of four positions is dropped", 10401, "1D", "5D|1234", ""},
      {"10401: a code that is not a position play keeps its numbers", 10401, "1D", "DD|12",
       "DD|12"},
      {"10401 with the big/small prefix: the two characters are no positions", 10401, "DD|",
       "25", "DD|25"},
      {"13001 too", 13001, "DD", "41", "DD|41"},
      {"10401 with the 5-star prefix: compact positions in comma form", 10401, "5D|", "1(23)456",
       "5D|1,23,4,5,6"},
      {"10401 with the 5-star prefix: four positions are dropped", 10401, "5F|", "1234", ""},
      {"10202 with the group prefix: a triple is a direct bet", 10202, "6|", "111", "1|1,1,1"},
      {"the prefix gets its \"|\" when it has none", 10202, "6", "111", "1|1,1,1"},
      {"10202 with the group prefix: a pair stays a group bet", 10202, "6|", "112", "6|1,1,2"},
      {"11: the label of the tool is no part of the bet", 11, "", "[1]3-1-0-3-1-0-3-1-0-3-1-0-3-1",
       "3,1,0,3,1,0,3,1,0,3,1,0,3,1"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.why);
    TempDir dir;
    const TLotInfoSet info = Lottery(c.lottery);
    const TArrChip list = ImportBetFile(info, GbkFile(dir, {c.line}), 1, c.prefix);
    // A dropped line leaves the list empty, so there is no first entry for the checks below.
    if (std::string(c.entry).empty()) {
      EXPECT_EQ(Texts(list), std::vector<std::string>{});
      continue;
    }
    // ASSERT ends the test here unless the list has exactly this one entry, as list[0] is read
    // next.
    ASSERT_EQ(Texts(list), std::vector<std::string>{c.entry});
    // Bets are counted on the rewritten text, not on the line of the file: "1(23)456" becomes
    // "5D|1,23,4,5,6", where one position has two choices, which gives 2 bets and a money value of
    // 4.
    const int64_t bets = TLotBuyBase::CountBets(c.entry, info);
    EXPECT_EQ(list[0].betCount, bets);
    EXPECT_EQ(list[0].money, bets * 2);
  }
}

TEST(ImportBetFile, SingleBetsComeBeforeMultiBets) {
  TempDir dir;
  const TArrChip list =
      ImportBetFile(Lottery(10401), GbkFile(dir, {"(12)(34)(56)(78)(90)", "12345"}), 1, "5D");
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"5D|1,2,3,4,5", "5D|12,34,56,78,90"}));
  ASSERT_EQ(list.size(), 2u);
  // Two digits in each of five positions give 2 x 2 x 2 x 2 x 2 = 32 bets, and at 2 each the money
  // is 64.
  EXPECT_EQ(list[1].betCount, 32);
  EXPECT_EQ(list[1].money, 64);

  // More multi-bets than singles: the singles still lead, the order of each
  // kind is kept.
  const TArrChip more = ImportBetFile(
      Lottery(10401),
      GbkFile(dir,
              {"(12)(34)(56)(78)(90)", "12345", "(12)(34)(56)(78)(91)", "(12)(34)(56)(78)(92)"}),
      1, "5D");
  EXPECT_EQ(Texts(more), (std::vector<std::string>{"5D|1,2,3,4,5", "5D|12,34,56,78,90",
                                                   "5D|12,34,56,78,91", "5D|12,34,56,78,92"}));
}

TEST(ImportBetFile, TwoZoneMultiBetsWithoutPlusAreCutAfterTheFirstZone) {
  TempDir dir;
  // 23529: five front numbers; a multi-bet line without "+" gets one after
  // the fifth number.
  TArrChip list = ImportBetFile(Lottery(23529), GbkFile(dir, {"01 02 03 04 05 06 07 08"}), 1, "");
  ASSERT_EQ(Texts(list), std::vector<std::string>{"01 02 03 04 05+06 07 08"});
  // With the first zone just full, the three numbers after the plus alone make the 3 bets.
  EXPECT_EQ(list[0].betCount, 3);

  // When the first multi-bet line has its "+", none is touched.
  list = ImportBetFile(Lottery(23529),
                       GbkFile(dir, {"01 02 03 04 05 06+01 02", "01 02 03 04 05 06 07 08"}), 1, "");
  // The second line has the same eight numbers that were cut above; here the plus in the line
  // before it keeps them as they stand, so the first multi-bet line decides for the whole file.
  EXPECT_EQ(Texts(list),
            (std::vector<std::string>{"01 02 03 04 05 06+01 02", "01 02 03 04 05 06 07 08"}));
}

TEST(ImportBetFile, AMissingFileAddsNothing) {
  TempDir dir;
  // The caller gets an empty list, the same result as for a file whose lines are all dropped, so
  // the list alone does not tell the two apart.
  EXPECT_TRUE(ImportBetFile(Lottery(33), dir.Path("none.txt"), 1, "1").empty());
}

TEST(ImportBetFile, ALargeFileCanBeCancelledAndThenAddsNothing) {
  TempDir dir;
  std::string text;
  // Values run from 100 to 999 and start over after 900 lines, so i = 900 writes 100 again. The
  // full count below thus shows that repeated lines are kept.
  for (int i = 0; i < 200000; ++i) text += std::to_string(100 + i % 900) + "\r\n";
  const std::string file = dir.File("large.txt", text);
  const TLotInfoSet info = Lottery(33);

  std::atomic<bool> cancel{false};
  uint64_t lastDone = 0, lastTotal = 0;
  TImportControl control;
  // The control holds the address of the flag, so cancel has to outlive both imports that use it.
  control.cancel = &cancel;
  control.progress = [&](uint64_t done, uint64_t total) {
    lastDone = done;
    lastTotal = total;
  };
  const TArrChip all = ImportBetFile(info, file, 1, "1", control);
  EXPECT_EQ(all.size(), 200000u);
  EXPECT_EQ(lastDone, lastTotal);  // the bar ends full

  // Cancelled from the progress callback, as the client's cancel button does
  // it from another thread.
  int calls = 0;
  // The first import left the flag false, so this run starts uncancelled and is stopped in its
  // second progress call; the result must then be empty, not the part read so far.
  control.progress = [&](uint64_t, uint64_t) {
    if (++calls == 2) cancel = true;
  };
  EXPECT_TRUE(ImportBetFile(info, file, 1, "1", control).empty());
}

}  // namespace
