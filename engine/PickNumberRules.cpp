#include "engine/PickNumberRules.h"

#include <bit>

#include "engine/LotteryTable.h"
#include "engine/RulesDetail.h"

using rules_detail::MulChecked;
using rules_detail::ParseZone;
using rules_detail::TZoneInfo;

namespace {

// The engine's character helpers under short names.
constexpr auto Upper = TStrFunc::Upper;
constexpr auto IsDigit = TStrFunc::IsDigit;

// Numbers of a zone of the pool low ... high; -1 when the zone is not a list of
// distinct two-digit numbers of the pool (such a text is not a bet).
int64_t ZoneSize(std::string_view zone, int low, int high) {
  TZoneInfo info;
  return ParseZone(zone, low, high, false, info) ? info.count : -1;
}

int64_t Choose(std::string_view zone, int low, int high, int64_t k) {
  int64_t n = ZoneSize(zone, low, high);
  return n < 0 ? 0 : Binomial(n, k);
}

// The numbers after the first "|", or the whole text.
std::string_view AfterBar(std::string_view text) {
  size_t bar = text.find('|');
  return bar == std::string_view::npos ? text : text.substr(bar + 1);
}

// The most positions of a positional play (Q1-Q5 of the 11-of-5 lotteries).
constexpr int64_t kMaxPositions = 5;

// The numbers of each of exactly k comma-separated positions as bit masks of
// the pool (at most 64 numbers); false when a position is not a zone of the
// pool.
bool PositionMasks(std::string_view numbers, int64_t k, int low, int high,
                   uint64_t (&masks)[kMaxPositions]) {
  if (k < 1 || k > kMaxPositions || high - low >= 64) return false;
  if (numbers.empty() || numbers.front() == ',' || numbers.back() == ',') return false;
  if (TStrFunc::CountChar(numbers, ',') + 1 != k) return false;
  int64_t index = 0;
  return rules_detail::ForEachItem(numbers, ',', [&](std::string_view position) {
    if (ZoneSize(position, low, high) <= 0) return false;
    uint64_t mask = 0;
    // A valid zone is two-digit numbers between single separators.
    for (size_t i = 0; i + 1 < position.size(); ++i) {
      if (!IsDigit(position[i]) || !IsDigit(position[i + 1])) continue;
      mask |= uint64_t{1} << ((position[i] - '0') * 10 + (position[i + 1] - '0') - low);
      ++i;
    }
    masks[index++] = mask;
    return true;
  });
}

// Tuples of pairwise distinct numbers, one from each position: a draw never
// repeats a number, so a tuple like 01,01 is no bet. Inclusion-exclusion over
// the partitions of the positions into blocks that hold the same number: each
// block of size b weighs (-1)^(b-1) (b-1)! times the numbers common to it.
int64_t DistinctTuples(const uint64_t* masks, int64_t k) {
  int64_t total = 0;
  uint64_t blocks[kMaxPositions];
  int64_t sizes[kMaxPositions];
  auto walk = [&](auto&& self, int64_t position, int64_t used) -> void {
    if (position == k) {
      int64_t term = 1;
      for (int64_t b = 0; b < used; ++b) {
        term *= std::popcount(blocks[b]);
        for (int64_t f = 1; f < sizes[b]; ++f) term *= -f;
      }
      total += term;
      return;
    }
    for (int64_t b = 0; b < used; ++b) {
      uint64_t saved = blocks[b];
      blocks[b] &= masks[position];
      ++sizes[b];
      self(self, position + 1, used);
      --sizes[b];
      blocks[b] = saved;
    }
    blocks[used] = masks[position];
    sizes[used] = 1;
    self(self, position + 1, used + 1);
  };
  walk(walk, 0, 0);
  return total;
}

// 直选 by position: exactly k comma-separated positions, each a zone of the
// pool; the count is the number of tuples of distinct numbers.
int64_t PositionalCount(std::string_view numbers, int64_t k, int low, int high) {
  uint64_t masks[kMaxPositions];
  if (!PositionMasks(numbers, k, low, high, masks)) return 0;
  return DistinctTuples(masks, k);
}

// A single 前二/前三 bet written without commas: "01 02" or "01 02 03", its
// numbers distinct (a draw never repeats a number, so "01 01" is no bet).
bool IsSingleFront(std::string_view numbers, int64_t k, int low, int high) {
  if (k != 2 && k != 3) return false;
  if (numbers.size() != static_cast<size_t>(k) * 3 - 1) return false;
  return ZoneSize(numbers, low, high) == k;
}

// The 11-of-5 count of 23009 and 21406; singleFront allows the comma-less
// single 前二/前三 bet of 23009.
int64_t ElevenCount(std::string_view betText, bool singleFront) {
  TPlayView play = TLotFuncBase::SplitPlayView(betText);
  if (play.code.size() != 2 || !IsDigit(play.code[1])) return 0;
  char c0 = Upper(play.code[0]);
  int64_t k = play.code[1] - '0';
  if (c0 == 'Q') {
    if (k < 1 || k > 5) return 0;
    if (singleFront && IsSingleFront(play.numbers, k, 1, 11)) return 1;
    return PositionalCount(play.numbers, k, 1, 11);
  }
  if ((c0 == 'R' && k >= 1 && k <= 8) || (c0 == 'Z' && (k == 2 || k == 3))) {
    return Choose(play.numbers, 1, 11, k);
  }
  return 0;
}

// R1-R9 and RA (任选十) of the pool.
int64_t AnyPickCount(std::string_view code, std::string_view numbers, int high) {
  if (code.size() != 2 || Upper(code[0]) != 'R') return 0;
  char c1 = Upper(code[1]);
  if (c1 == 'A') return Choose(numbers, 1, high, 10);
  if (c1 >= '1' && c1 <= '9') return Choose(numbers, 1, high, c1 - '0');
  return 0;
}

// The k of 20810 and Keno: the number between the first character and "|"
// ("X5|" -> 5); without such a code every bet takes 10 numbers. -1 when the
// code holds no number.
int64_t CodedPicks(std::string_view text, bool luckyT) {
  size_t bar = text.find('|');
  if (bar == std::string_view::npos || bar == 0) return 10;
  if (luckyT && bar >= 2 && (text[1] == 'T' || text[1] == 't')) return 1;
  int64_t k = 0;
  if (!TStrFunc::ParseInt(text.substr(1, bar - 1), k)) return -1;
  return k;
}

int64_t PicksCount(std::string_view betText, bool luckyT, int high) {
  std::string_view text = TStrFunc::Trim(betText);
  int64_t k = CodedPicks(text, luckyT);
  if (k <= 0) return 0;
  return Choose(AfterBar(text), 1, high, k);
}

}  // namespace

namespace {

// Appends "code|a,b,..." for every tuple of distinct numbers of the positions,
// first position slowest and each position ascending.
void PositionalLines(std::string_view code, const uint64_t* masks, int64_t k, int low,
                     std::vector<std::string>& lines) {
  std::string line(code);
  line += '|';
  const size_t base = line.size();
  auto walk = [&](auto&& self, int64_t position, uint64_t used) -> void {
    engine_ops::Count(static_cast<uint64_t>(k) + 1);
    if (position == k) {
      lines.push_back(line);
      return;
    }
    uint64_t left = masks[position] & ~used;
    while (left != 0) {
      int bit = std::countr_zero(left);
      left &= left - 1;
      int number = low + bit;
      // Each earlier position left "nn" and, after the first, a comma.
      line.resize(position == 0 ? base : base + static_cast<size_t>(position) * 3 - 1);
      if (position > 0) line += ',';
      line += static_cast<char>('0' + number / 10);
      line += static_cast<char>('0' + number % 10);
      self(self, position + 1, used | (uint64_t{1} << bit));
    }
  };
  walk(walk, 0, 0);
}

}  // namespace

TPickSplit PickSplitOf(std::string_view betText, int32_t lotteryType, int lotteryPicks) {
  TPickSplit split;
  split.picks = lotteryPicks;
  TPlayView play = TLotFuncBase::SplitPlayView(betText, {});
  char c0 = play.code.empty() ? '\0' : Upper(play.code[0]);
  char c1 = play.code.size() == 2 ? Upper(play.code[1]) : '\0';
  int digit = IsDigit(c1) ? c1 - '0' : -1;
  const TLotRules rules = OwnRulesOf(lotteryType);
  switch (rules) {
    case TLotRules::kDlc:
    case TLotRules::kEleven:
    case TLotRules::kHero:
      if (c0 == 'Q' && digit >= 1) {
        split.positional = true;
        split.picks = digit;
      } else if ((c0 == 'R' || c0 == 'Z' || c0 == 'W') && digit >= 1) {
        split.picks = digit;
      } else if (rules == TLotRules::kHero && c0 == 'R' && c1 == 'A') {
        split.picks = 10;
      }
      break;
    case TLotRules::kKl123:
    case TLotRules::kJlc:
      if (c0 == 'R' && digit >= 1) split.picks = digit;
      if (c0 == 'R' && c1 == 'A') split.picks = 10;
      break;
    case TLotRules::kKlsf:
    case TLotRules::kKeno: {
      int64_t k = CodedPicks(TStrFunc::Trim(betText), rules == TLotRules::kKlsf);
      if (k > 0 && k <= 80) split.picks = static_cast<int>(k);
      break;
    }
    case TLotRules::kK2:
      split.picks = 1;
      break;
    case TLotRules::kSlt:
      // A text without "+" is the 12-number play: 2 of the back numbers.
      if (play.numbers.find('+') == std::string_view::npos) split.picks = 2;
      break;
    case TLotRules::kNyfc36:
      if (c0 == 'Y' && (digit == 2 || digit == 3)) split.picks = digit;
      if (c0 == 'Y' && (c1 == '1' || c1 == 'S' || c1 == 'J' || c1 == 'F')) split.picks = 1;
      break;
    default:
      break;
  }
  return split;
}

int64_t PositionalSingles(std::string_view betText, int32_t lotteryType,
                          std::vector<std::string>& lines, int64_t limit, std::string* error) {
  const TLotRules rules = OwnRulesOf(lotteryType);
  if (rules != TLotRules::kDlc && rules != TLotRules::kEleven && rules != TLotRules::kHero)
    return 0;
  const int high = rules == TLotRules::kHero ? 23 : 11;
  TPlayView play = TLotFuncBase::SplitPlayView(betText);
  if (play.code.size() != 2 || Upper(play.code[0]) != 'Q' || !IsDigit(play.code[1])) return 0;
  int64_t k = play.code[1] - '0';
  std::string numbers(play.numbers);
  // 23009 also takes a single 前二/前三 bet without commas.
  if (rules == TLotRules::kDlc && IsSingleFront(numbers, k, 1, high)) {
    for (char& ch : numbers) ch = ch == ' ' ? ',' : ch;
  }
  uint64_t masks[kMaxPositions];
  if (!PositionMasks(numbers, k, 1, high, masks)) return 0;
  int64_t count = DistinctTuples(masks, k);
  if (count > limit) {
    if (error) *error = SplitLimitText(count, limit);
    return -1;
  }
  size_t before = lines.size();
  PositionalLines(play.code, masks, k, 1, lines);
  return static_cast<int64_t>(lines.size() - before);
}

int64_t TDlcFunc::CountBets(std::string_view betText) { return ElevenCount(betText, true); }
int64_t TDlcFunc::NumberCount(std::string_view betText) {
  return TLotFuncBase::NumberCount(AfterBar(betText));
}

int64_t TElevenFunc::CountBets(std::string_view betText) { return ElevenCount(betText, false); }
int64_t TElevenFunc::NumberCount(std::string_view betText) {
  return TLotFuncBase::NumberCount(AfterBar(betText));
}

int64_t THeroFunc::CountBets(std::string_view betText) {
  TPlayView play = SplitPlayView(betText);
  if (play.code.size() != 2) return 0;
  char c0 = Upper(play.code[0]), c1 = Upper(play.code[1]);
  if (c0 == 'R') return AnyPickCount(play.code, play.numbers, 23);
  if (c0 == 'Q' && c1 >= '1' && c1 <= '3') return PositionalCount(play.numbers, c1 - '0', 1, 23);
  if (c0 == 'W' && c1 >= '1' && c1 <= '4') return Choose(play.numbers, 1, 23, c1 - '0');
  return 0;
}
int64_t THeroFunc::NumberCount(std::string_view betText) {
  return TLotFuncBase::NumberCount(AfterBar(betText));
}

int64_t TKl123Func::CountBets(std::string_view betText) {
  TPlayView play = SplitPlayView(betText);
  return AnyPickCount(play.code, play.numbers, 30);
}
int64_t TKl123Func::NumberCount(std::string_view betText) {
  return TLotFuncBase::NumberCount(AfterBar(betText));
}

int64_t TJlcFunc::CountBets(std::string_view betText) {
  TPlayView play = SplitPlayView(betText);
  return AnyPickCount(play.code, play.numbers, 22);
}
int64_t TJlcFunc::NumberCount(std::string_view betText) {
  return TLotFuncBase::NumberCount(AfterBar(betText));
}

int64_t TKlsfFunc::CountBets(std::string_view betText) { return PicksCount(betText, true, 21); }
int64_t TKlsfFunc::NumberCount(std::string_view betText) {
  return TLotFuncBase::NumberCount(AfterBar(betText));
}

int64_t TKenoFunc::CountBets(std::string_view betText) { return PicksCount(betText, false, 80); }
int64_t TKenoFunc::NumberCount(std::string_view betText) {
  return TLotFuncBase::NumberCount(AfterBar(betText));
}

// A PlayCode in front of the numbers is not itself a number: X1|05 is one bet.
int64_t TK2Func::CountBets(std::string_view betText) {
  return std::max<int64_t>(ZoneSize(AfterBar(TStrFunc::Trim(betText)), 0, 20), 0);
}
int64_t TK2Func::NumberCount(std::string_view betText) {
  return TLotFuncBase::NumberCount(betText);
}

int64_t TNyfc36Func::CountBets(std::string_view betText) {
  std::string_view text = TStrFunc::Trim(betText);
  size_t bar = text.find('|');
  if (bar == std::string_view::npos) {
    TZoneInfo info;
    if (!ParseZone(text, 1, 36, true, info)) return 0;
    return info.hasBankers ? Binomial(info.count, 7, info.bankers) : Binomial(info.count, 7);
  }
  std::string_view code = text.substr(0, bar);
  if (code.size() != 2 || Upper(code[0]) != 'Y') return 0;
  char c1 = Upper(code[1]);
  int64_t m = ZoneSize(text.substr(bar + 1), 1, 36);
  if (m < 0) return 0;
  if (c1 == '2') return Binomial(m, 2);
  if (c1 == '3') return Binomial(m, 3);
  if (c1 == '1' || c1 == 'S' || c1 == 'J' || c1 == 'F') return m;
  return 0;
}

int64_t TNyfc36Func::NumberCount(std::string_view betText) {
  std::string_view text = TStrFunc::Trim(betText);
  int64_t count = (static_cast<int64_t>(text.size()) + 1) / 3;
  if (text.size() >= 3 && text[2] == '|') --count;
  return count;
}

int TNyfc36Func::ZodiacIndex(int number) { return number < 1 ? 0 : (number - 1) % 12 + 1; }

int TNyfc36Func::SeasonIndex(int number) {
  if (number < 1 || number > 36) return 0;
  return (number - 1) / 9 + 1;
}

int TNyfc36Func::DirectionIndex(int number) {
  if (number < 1 || number > 36) return 0;
  bool odd = number % 2 != 0;
  if (number <= 18) return odd ? 1 : 2;
  return odd ? 3 : 4;
}

std::string TNyfc36Func::ZodiacName(int number) {
  static const char* const kNames[] = {"鼠", "牛", "虎", "兔", "龙", "蛇",
                                       "马", "羊", "猴", "鸡", "狗", "猪"};
  int index = ZodiacIndex(number);
  return index == 0 ? std::string() : kNames[index - 1];
}

std::string TNyfc36Func::SeasonName(int number) {
  static const char* const kNames[] = {"春", "夏", "秋", "冬"};
  int index = SeasonIndex(number);
  return index == 0 ? std::string() : kNames[index - 1];
}

std::string TNyfc36Func::DirectionName(int number) {
  static const char* const kNames[] = {"东", "南", "西", "北"};
  int index = DirectionIndex(number);
  return index == 0 ? std::string() : kNames[index - 1];
}

int64_t TSltFunc::CountBets(std::string_view betText) {
  TPlayView play = SplitPlayView(betText);
  auto zoneCount = [](std::string_view zone, int high, int64_t picks) -> int64_t {
    TZoneInfo info;
    if (!ParseZone(zone, 1, high, true, info)) return 0;
    return info.hasBankers ? Binomial(info.count, picks, info.bankers)
                           : Binomial(info.count, picks);
  };
  std::string_view front, back;
  if (!rules_detail::SplitZonesView(play.numbers, '+', front, back)) return 0;
  if (play.numbers.find('+') == std::string_view::npos) return zoneCount(front, 12, 2);
  int64_t count = 0;
  if (!MulChecked(zoneCount(front, 35, 5), zoneCount(back, 12, 2), count)) return 0;
  return count;
}

std::vector<std::string> PairSumSingles(std::string_view sums, std::string_view lotteryText) {
  std::vector<std::string> lines;
  bool set[256];
  if (!rules_detail::ParseSumSet(sums, set)) return lines;
  static const std::string kJlcText = std::to_string(kLotJlc);
  int top = lotteryText == kJlcText ? 22 : 30;
  for (int a = 1; a <= top; ++a) {
    for (int b = a + 1; b <= top; ++b) {
      if (!set[a + b]) continue;
      char line[8];
      line[0] = static_cast<char>('0' + a / 10);
      line[1] = static_cast<char>('0' + a % 10);
      line[2] = ' ';
      line[3] = static_cast<char>('0' + b / 10);
      line[4] = static_cast<char>('0' + b % 10);
      lines.emplace_back(line, 5);
    }
  }
  return lines;
}
