// The fixed-prize ceiling of a bet list by the prize table of each lottery.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/TLotBuyBase.h"

namespace {

TEST(MaxPrizeTest, BuiltInPrizes) {
  struct Case {
    int32_t lottery;
    const char* bets;
    int32_t prize;
    const char* reason;
  };
  const Case cases[] = {
      {10401, "5F|1,2,3,4,5", 101110, "five-star multiple wins all four prizes"},
      {10401, "DD|12", 4, ""},
      {10401, "ZZ|1", 1000, "any other code of the 5-digit lottery"},
      {10401, "DD|12;5D|1,2,3,4,5", 100000, "the highest line of the list"},
      {13001, "R2|1,2", 116, ""},
      {13001, "ZZ|1", 980, "a code outside the table leaves nothing: the fallback"},
      {22402, "00", 12, "the single special number"},
      {22402, " 00 ", 12, "the list is trimmed"},
      {22402, "00;", 12, ""},
      {22402, "00;01", 30, ""},
      {51, "", 200, ""},
      {35, "1|1,2,3,4,5", 100000, ""},
      {20210, "R5|01 02 03 04 05", 20000, ""},
      {33, "6|1,1,2", 320, "group bet with a pair"},
      {33, "6|1,2,3", 160, "group bet of three different digits"},
      {33, "1|1,2,3", 1000, "direct prize of 33"},
      {52, "1|1,2,3", 980, "direct prize of the other 3-digit lotteries"},
      {10202, "A|1", 10, ""},
      {20406, "", 3, "the scan starts at 3"},
      {20406, "R3|01 02 03", 2765, ""},
      {23009, "R5|01 02 03 04 05;Q3|01,02,03", 1170, ""},
      {21406, "R2|01 02", 6, "start value above the line's prize"},
      {21407, "W4|01 02 03 04", 10000, ""},
      {23105, "RA|01", 100, ""},
      {999, "1|1", 5000000, "a lottery without a prize table"},
      {11, "3,1,0", 5000000, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TLotBuyBase::MaxPrizeOfBets(c.lottery, c.bets), c.prize)
        << c.lottery << " " << c.bets << " " << c.reason;
  }
}

TEST(MaxPrizeTest, PrizesOfTheOptionsFile) {
  // Prize n of 10401 set to n * 1000; the rest keep their defaults.
  const TLotBuyBase::TBonusSetting settings = [](int32_t lottery, int n, int32_t fallback) {
    return lottery == 10401 ? n * 1000 : fallback;
  };
  EXPECT_EQ(TLotBuyBase::MaxPrizeOfBets(10401, "5F|1,2,3,4,5", settings), 10000);
  EXPECT_EQ(TLotBuyBase::MaxPrizeOfBets(13001, "5D|1,2,3,4,5", settings), 116000);
  // Settings too large for a sum of prizes give the highest ceiling, not a
  // wrapped negative one that would refuse every bet.
  const TLotBuyBase::TBonusSetting huge = [](int32_t, int, int32_t) {
    return std::numeric_limits<int32_t>::max();
  };
  EXPECT_EQ(TLotBuyBase::MaxPrizeOfBets(13001, "5F|1,2,3,4,5", huge),
            std::numeric_limits<int32_t>::max());
}

}  // namespace
