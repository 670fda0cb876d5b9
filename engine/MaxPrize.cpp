// The fixed-prize ceiling of a bet list: the highest prize one single bet of
// the list can win, by the prize table of the lottery's row.
#include <algorithm>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "engine/LotteryTable.h"
#include "engine/TLotBuyBase.h"
#include "engine/TLotFuncBase.h"

namespace {

// Turns a lottery type and a list of bet lines separated by ";" into one prize figure. The
// lottery's table decides the route: some tables answer at once with a constant, the digit tables
// load up to five prizes that settings can override, and the pick-number tables select a constant
// array. The scan then takes the first two characters of each line as its play code, asks the
// matching helper for a prize and keeps the largest. It ends early once the best prize reaches the
// table's stop value, so that value must be set before the scan begins.
struct TCodePrize {
  std::string_view code;
  int32_t prize;
};

// Pick-number lotteries: a prize per play code, the start of the scan and the
// prize at which it can stop.
struct TCodePrizes {
  // A view that owns nothing, so it must point at arrays of static lifetime like the ones below.
  // It stays empty for the digit tables, which is how the scan tells the two kinds apart.
  std::span<const TCodePrize> rows;
  // start is also the floor of the result: a list whose codes match no row returns it unchanged.
  int32_t start, stop;
};

constexpr TCodePrize kKl123Prizes[] = {{"R1", 12},  {"R2", 170}, {"R3", 2765}, {"R4", 610},
                                       {"R5", 229}, {"R6", 131}, {"R7", 95},   {"R8", 85},
                                       {"R9", 57},  {"RA", 40}};
constexpr TCodePrize kElevenPrizes[] = {{"R1", 13},  {"R2", 6},   {"R3", 19},  {"R4", 78},
                                        {"R5", 540}, {"R6", 90},  {"R7", 26},  {"R8", 9},
                                        {"Z2", 65},  {"Z3", 195}, {"Q2", 130}, {"Q3", 1170}};
constexpr TCodePrize kHeroPrizes[] = {
    {"R1", 5},    {"R2", 30},    {"R3", 100}, {"R4", 1000}, {"R5", 10000}, {"R6", 6500},
    {"R7", 1800}, {"R8", 680},   {"R9", 300}, {"RA", 150},  {"W1", 25},    {"W2", 300},
    {"W3", 2000}, {"W4", 10000}, {"Q1", 26},  {"Q2", 590},  {"Q3", 12300}};
constexpr TCodePrize kJlcPrizes[] = {{"R1", 4},     {"R2", 23},   {"R3", 154},  {"R4", 1460},
                                     {"R5", 26000}, {"R6", 4390}, {"R7", 1250}, {"R8", 470},
                                     {"R9", 210},   {"RA", 100}};

// Negative, so it can never beat the running best and an unmatched line changes nothing.
constexpr int64_t kNoPrize = -1;  // the line's code is not in the table

// The match is exact and case-sensitive: "r1" does not find "R1".
int64_t CodePrize(const TCodePrizes& table, std::string_view code) {
  for (const TCodePrize& row : table.rows) {
    if (row.code == code) return row.prize;
  }
  return kNoPrize;
}

bool CodeIn(std::string_view code, std::initializer_list<std::string_view> codes) {
  for (std::string_view c : codes) {
    if (c == code) return true;
  }
  return false;
}

// The group play "6|" wins the pair prize when two of its three digits are
// equal, the prize of three different digits otherwise.
bool GroupHasPair(std::string_view line) {
  std::string digits;
  // The min keeps substr from throwing on a line shorter than the two-character code.
  for (char ch : line.substr(std::min<size_t>(2, line.size()))) {
    if (ch != ',') digits += ch;
    if (digits.size() == 3) break;
  }
  // With fewer than three digits there is no pair to find, so the caller uses p[3].
  if (digits.size() < 3) return false;
  return digits[0] == digits[1] || digits[1] == digits[2] || digits[0] == digits[2];
}

int64_t ThreeDigitPrize(std::string_view code, std::string_view line, const int64_t* p) {
  if (CodeIn(code, {"1|", "F1", "S|", "S1"})) return p[1];
  // By the default prizes "6|1,1,2" gives 320 and "6|1,2,3" gives 160.
  if (code == "6|") return GroupHasPair(line) ? p[2] : p[3];
  if (CodeIn(code, {"F3", "S3", "S9"})) return p[2];
  if (CodeIn(code, {"F6", "S6"})) return p[3];
  if (CodeIn(code, {"A|", "1D"})) return 10;
  if (CodeIn(code, {"B|", "2D"})) return 98;
  return kNoPrize;
}

int64_t SscPrize(std::string_view code, const int64_t* p) {
  if (code == "5D") return p[1];
  if (code == "3D") return p[2];
  if (CodeIn(code, {"2D", "H2"})) return p[3];
  if (code == "1D") return p[4];
  // A single bet of this play can win all four prizes together: by default 100000 + 1000 + 100 +
  // 10 = 101110.
  if (code == "5F") return p[1] + p[2] + p[3] + p[4];
  if (code == "3F") return p[2] + p[3] + p[4];
  if (code == "2F") return p[3] + p[4];
  if (CodeIn(code, {"F2", "Z2", "S2"})) return 50;
  if (code == "DD") return 4;
  if (code == "5T") return 20000;
  // Every other code ends here, even a one-character one, so this table never reports kNoPrize.
  return 1000;
}

int64_t JxSscPrize(std::string_view code, const int64_t* p) {
  if (code == "5D") return p[1];
  if (code == "4D") return p[2];
  if (code == "3D") return p[3];
  if (CodeIn(code, {"2D", "H2"})) return p[4];
  if (code == "1D") return p[5];
  // Here five prizes add up, by default 116000 + 10000 + 1160 + 116 + 11 = 127287.
  if (code == "5F") return p[1] + p[2] + p[3] + p[4] + p[5];
  if (code == "4F") return p[2] + p[3] + p[4] + p[5];
  if (code == "3F") return p[3] + p[4] + p[5];
  if (code == "2F") return p[4] + p[5];
  if (CodeIn(code, {"F2", "S2"})) return 116;
  if (code == "Z2") return 58;
  if (code == "F3") return 385;
  if (code == "F6") return 190;
  if (code == "R1") return 11;
  if (code == "R2") return 116;
  if (code == "R3") return 1160;
  if (code == "5T") return 20000;
  if (code == "DD") return 4;
  return kNoPrize;
}

}  // namespace

int32_t TLotBuyBase::MaxPrizeOfBets(int32_t lotteryType, std::string_view betList,
                                    const TBonusSetting& bonus) {
  const TPrizeTable table = PrizeTableOf(lotteryType);
  // Prizes 1..5 of the digit tables, from the options file where it has them;
  // 64 bits so that sums of large settings cannot overflow.
  int64_t p[6] = {};
  // Stores prize n in p[n]; the fallback stands when no bonus callback is given.
  auto setting = [&](int n, int32_t fallback) {
    p[n] = bonus ? bonus(lotteryType, n, fallback) : fallback;
  };
  TCodePrizes codes{{}, 0, 0};
  int64_t stop = 0;
  switch (table) {
    case TPrizeTable::kNone:
      return 5000000;
    case TPrizeTable::kP5:
      return 100000;
    case TPrizeTable::kSsq:
      return 200;
    case TPrizeTable::kFlat20000:
      return 20000;
    case TPrizeTable::kK2: {
      const std::string_view trimmed = TStrFunc::Trim(betList);
      // The conditional binds more loosely than ||, so either match gives 12 and any other text
      // gives 30.
      return trimmed == "00" || betList == "00;" ? 12 : 30;
    }
    case TPrizeTable::kThreeDigit:
      setting(1, lotteryType == kLotP3 ? 1000 : 980);
      setting(2, 320);
      setting(3, 160);
      // With the default settings no other play of this table pays more than p[1], so the scan can
      // end at the first line that reaches it.
      stop = p[1];
      break;
    case TPrizeTable::kSsc:
      setting(1, 100000);
      setting(2, 1000);
      setting(3, 100);
      setting(4, 10);
      stop = p[1];
      break;
    case TPrizeTable::kJxSsc:
      setting(1, 116000);
      setting(2, 10000);
      setting(3, 1160);
      setting(4, 116);
      setting(5, 11);
      stop = p[1];
      break;
    case TPrizeTable::kKl123:
      // R3 at 2765 is the only row that reaches 2440, so stopping there cannot miss a higher
      // prize.
      codes = {kKl123Prizes, 3, 2440};
      break;
    case TPrizeTable::kEleven:
      codes = {kElevenPrizes, 6, 1170};
      break;
    case TPrizeTable::kHero:
      codes = {kHeroPrizes, 5, 12300};
      break;
    case TPrizeTable::kJlc:
      codes = {kJlcPrizes, 3, 26000};
      break;
  }
  // The digit tables leave rows empty and keep the stop taken from p[1].
  if (!codes.rows.empty()) stop = codes.stop;
  int64_t best = codes.start;
  size_t start = 0;
  // If p[1] is set to zero or less, the digit tables skip the scan and the 980 below is returned.
  while (start <= betList.size() && best < stop) {
    size_t end = betList.find(';', start);
    if (end == std::string_view::npos) end = betList.size();
    const std::string_view line = betList.substr(start, end - start);
    // Advanced before the empty-line check, or the continue would loop forever. After the last
    // line it lies past the end of the list, which ends the loop.
    start = end + 1;
    if (line.empty()) continue;  // an empty line is no bet
    const std::string_view code = line.substr(0, 2);
    int64_t prize = kNoPrize;
    switch (table) {
      case TPrizeTable::kThreeDigit:
        prize = ThreeDigitPrize(code, line, p);
        break;
      case TPrizeTable::kSsc:
        prize = SscPrize(code, p);
        break;
      case TPrizeTable::kJxSsc:
        prize = JxSscPrize(code, p);
        break;
      // Only the pick-number tables get here, because the constant ones have already returned.
      default:
        prize = CodePrize(codes, code);
    }
    if (prize > best) best = prize;
  }
  // Reached when no line of a digit table gave a prize, such as an empty list; the pick-number
  // tables start above zero.
  if (best <= 0) return 980;
  // Clamped while still 64 bits wide, so a large sum becomes the int32_t maximum instead of
  // wrapping.
  return static_cast<int32_t>(std::min<int64_t>(best, std::numeric_limits<int32_t>::max()));
}
