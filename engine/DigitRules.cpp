#include "engine/DigitRules.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "engine/LotteryTable.h"
#include "engine/RulesDetail.h"

using rules_detail::MulChecked;
using rules_detail::MulSaturated;

namespace {

// The engine's character helpers under short names.
constexpr auto Upper = TStrFunc::Upper;
constexpr auto IsDigit = TStrFunc::IsDigit;

// Code character i upper-cased, or 0 past the end.
char CodeAt(std::string_view code, size_t i) { return i < code.size() ? Upper(code[i]) : '\0'; }

struct TSumTables {
  std::array<int64_t, 28> direct{};  // table 1
  std::array<int64_t, 19> pairs{};   // table 2
  std::array<int64_t, 28> three{};   // table 3
  std::array<int64_t, 28> six{};     // table 6
};

// The tables are derived by counting, so they cannot drift from their meaning.
constexpr TSumTables MakeSumTables() {
  TSumTables t;
  for (int a = 0; a <= 9; ++a) {
    for (int b = 0; b <= 9; ++b) {
      for (int c = 0; c <= 9; ++c) t.direct[a + b + c]++;
      if (a <= b) t.pairs[a + b]++;
    }
  }
  for (int a = 0; a <= 9; ++a) {
    for (int b = 0; b <= 9; ++b) {
      if (a != b) t.three[2 * a + b]++;
      for (int c = b + 1; c <= 9; ++c) {
        if (a < b) t.six[a + b + c]++;
      }
    }
  }
  return t;
}

constexpr TSumTables kSumTables = MakeSumTables();

// Sum of a table over the chosen sums; a sum written twice is one choice, as
// the sum expansions read it (charging it twice would charge bets that do not
// exist). A value that is not a number makes it 0.
int64_t SumPlayCount(std::string_view sums, int table, int32_t lotteryType) {
  bool chosen[256];
  if (!rules_detail::ParseSumSet(sums, chosen)) return 0;
  int64_t total = 0;
  for (int sum = 0; sum <= 27; ++sum) {
    if (chosen[sum]) total += SumTableValue(table, sum, lotteryType);
  }
  return total;
}

// Number of distinct digits of a 包号 string; -1 unless it is digits only,
// each at most once (a repeated digit would charge bets that do not exist).
int64_t DistinctDigits(std::string_view numbers) {
  numbers = TStrFunc::Trim(numbers);
  bool seen[10] = {};
  engine_ops::Count(numbers.size());
  for (char ch : numbers) {
    if (!IsDigit(ch) || seen[ch - '0']) return -1;
    seen[ch - '0'] = true;
  }
  return static_cast<int64_t>(numbers.size());
}

// 大小单双 of the tens and units: one code character (1 小, 2 大, 4 双, 5 单)
// per choice, two characters for one bet or four for the two choices of each
// position. Any other text is not a bet.
int64_t BigSmallCount(std::string_view numbers) {
  numbers = TStrFunc::Trim(numbers);
  engine_ops::Count(numbers.size());
  for (char ch : numbers) {
    if (ch != '1' && ch != '2' && ch != '4' && ch != '5') return 0;
  }
  if (numbers.size() == 2) return 1;
  if (numbers.size() == 4) return 4;
  return 0;
}

int64_t Times(int64_t count, int64_t factor) {
  int64_t out = 0;
  return MulChecked(count, factor, out) ? out : 0;
}

// The digit-position count of a play with a fixed number of positions, each a
// run of distinct digits; 0 for any other text.
int64_t FixedPositionCount(std::string_view numbers, int64_t positions) {
  rules_detail::TPositionScan scan = rules_detail::ScanPositions(numbers, {});
  return scan.positions == positions && scan.digitsOnly ? scan.product : 0;
}

// Number of 2-digit numbers 00-99 with digit sum in the set; -1 for a bad sum.
int64_t DirectPairCount(std::string_view sums) {
  bool set[256];
  if (!rules_detail::ParseSumSet(sums, set)) return -1;
  int64_t count = 0;
  for (int n = 0; n < 100; ++n) count += set[n / 10 + n % 10] ? 1 : 0;
  return count;
}

}  // namespace

int64_t SumTableValue(int table, int64_t sum, int32_t lotteryType) {
  if (sum < 0) return 0;
  switch (table) {
    case 1:
      return sum <= 27 ? kSumTables.direct[sum] : 0;
    case 2:
      return sum <= 18 ? kSumTables.pairs[sum] : 0;
    case 3:
      return sum <= 27 ? kSumTables.three[sum] : 0;
    case 6:
      return sum <= 27 ? kSumTables.six[sum] : 0;
    case 9:
      if (sum > 27) return 0;
      return kSumTables.three[sum] + kSumTables.six[sum] +
             (lotteryType == kLot3D && sum % 3 == 0 ? 1 : 0);
    default:
      return 0;
  }
}

int ArrangementCount(std::string_view digits) {
  if (digits.size() != 3 && digits.size() != 4) return 0;
  int counts[256] = {};
  for (char ch : digits) counts[static_cast<unsigned char>(ch)]++;
  int factorial[5] = {1, 1, 2, 6, 24};
  int arrangements = factorial[digits.size()];
  for (int c : counts) arrangements /= factorial[c];
  return arrangements;
}

// ---------------------------------------------------------------- TP3LotFunc

int64_t TP3LotFunc::CountBets(std::string_view betText, int32_t lotteryType) {
  TPlayView play = SplitPlayView(betText);
  char c0 = CodeAt(play.code, 0), c1 = CodeAt(play.code, 1);
  if (c0 == 'F') {
    int64_t n = DistinctDigits(play.numbers);
    if (n < 0 || play.code.size() != 2) return 0;
    if (c1 == '1') return n * n * n;
    if (c1 == '3') return 2 * Binomial(n, 2);
    if (c1 == '6') return Binomial(n, 3);
    return 0;
  }
  if (c0 == 'H') {
    // One bet per chosen value: each must be a number, and one written twice
    // is still one choice.
    bool chosen[256];
    if (!rules_detail::ParseSumSet(play.numbers, chosen)) return 0;
    return std::count(std::begin(chosen), std::end(chosen), true);
  }
  if (c0 == 'S') {
    if (play.code.size() > 2) return 0;
    int table = play.code.size() == 1 ? 1 : c1 - '0';
    return SumPlayCount(play.numbers, table, lotteryType);
  }
  if (betText.find('#') != std::string_view::npos) return 0;
  bool oneD = TStrFunc::SameCode(play.code, "A") || TStrFunc::SameCode(play.code, "1D");
  bool twoD = TStrFunc::SameCode(play.code, "B") || TStrFunc::SameCode(play.code, "2D");
  if (!oneD && !twoD) return FixedPositionCount(play.numbers, 3);
  // Three positions, each distinct digits or, for 1D and 2D, unplayed.
  rules_detail::TPositionScan scan = rules_detail::ScanPositions(play.numbers, "-X");
  if (scan.positions != 3 || !scan.digitsOnly) return 0;
  return scan.unplayed == (oneD ? 2 : 1) ? scan.product : 0;
}

int64_t TP3LotFunc::CountCodes(std::string_view betText) {
  TPlayView play = SplitPlayView(betText);
  char c0 = CodeAt(play.code, 0);
  if (c0 == 'H' || c0 == 'S') {
    if (TStrFunc::Trim(play.numbers).empty()) return 0;
    return TStrFunc::CountChar(play.numbers, ',') + 1;
  }
  return TStrFunc::CountDigits(play.numbers);
}

bool TP3LotFunc::SplitToSingles(std::string_view betText, int32_t lotteryType,
                                std::vector<std::string>& lines, bool commaForm, TSplitLimit limit,
                                std::string* error) {
  if (CountBets(betText, lotteryType) == 0) return true;
  // Sum and value plays split into a line a value. The general split would
  // first count the values as digit positions, whose product overflows (and
  // so counts 0) past about sixty values of two digits.
  TPlayParts play = SplitPlay(betText);
  const char c0 = CodeAt(play.playCode, 0);
  if (c0 == 'H' || c0 == 'S')
    return rules_detail::SumLines(play.playCode + "|", play.numbers, lines, limit, error);
  return TSzcLotFunc::SplitToSingles(betText, lines, commaForm, limit, error);
}

bool TP3LotFunc::GroupSingles(std::string_view betText, int groupType, std::string_view prefix,
                              std::vector<std::string>& lines, TSplitLimit limit,
                              std::string* error) {
  TPlayView play = SplitPlayView(betText);
  std::vector<std::string> singles;
  if (!ExpandCompact(ToCompactForm(play.numbers), singles, limit, error)) return false;
  std::unordered_set<std::string> kept;
  for (const std::string& single : singles) {
    engine_ops::Count(single.size() * single.size());
    std::string key = single;
    std::sort(key.begin(), key.end());
    if (key.empty() || key.front() == key.back()) continue;
    if (groupType != 0 && ArrangementCount(single) != groupType) continue;
    if (!kept.insert(std::move(key)).second) continue;
    lines.push_back(std::string(prefix) + ToCommaForm(single));
  }
  return true;
}

std::vector<std::string> TP3LotFunc::SumSingles(int32_t lotteryType, std::string_view sums,
                                                std::string_view prefix, int groupType) {
  std::vector<std::string> lines;
  bool set[256];
  if (!rules_detail::ParseSumSet(sums, set)) return lines;
  bool written[1000] = {};
  for (int n = 0; n < 1000; ++n) {
    int a = n / 100, b = n / 10 % 10, c = n % 10;
    if (!set[a + b + c]) continue;
    std::string digits{static_cast<char>('0' + a), static_cast<char>('0' + b),
                       static_cast<char>('0' + c)};
    if (groupType >= 0) {
      std::string key = digits;
      std::sort(key.begin(), key.end());
      int sorted = (key[0] - '0') * 100 + (key[1] - '0') * 10 + (key[2] - '0');
      if (written[sorted]) continue;
      if (groupType != 0 && groupType != 9 && ArrangementCount(digits) != groupType) continue;
      if (a == b && b == c && !(lotteryType == kLot3D && groupType == 9)) continue;
      written[sorted] = true;
    }
    lines.push_back(std::string(prefix) + digits);
  }
  return lines;
}

std::vector<std::string> TP3LotFunc::DirectSumSingles(std::string_view sums, int digits) {
  std::vector<std::string> lines;
  bool set[256];
  if ((digits != 2 && digits != 3) || !rules_detail::ParseSumSet(sums, set)) return lines;
  int top = digits == 2 ? 100 : 1000;
  for (int n = 0; n < top; ++n) {
    int sum = n / 100 + n / 10 % 10 + n % 10;
    if (!set[sum]) continue;
    std::string text = std::to_string(n);
    lines.push_back(std::string(static_cast<size_t>(digits) - text.size(), '0') + text);
  }
  return lines;
}

std::vector<std::string> TP3LotFunc::GroupSumPairs(std::string_view sums) {
  std::vector<std::string> lines;
  bool set[256];
  if (!rules_detail::ParseSumSet(sums, set)) return lines;
  for (int a = 0; a <= 9; ++a) {
    for (int b = a; b <= 9; ++b) {
      if (set[a + b]) lines.push_back({static_cast<char>('0' + a), static_cast<char>('0' + b)});
    }
  }
  return lines;
}

// ---------------------------------------------------------------- 10401

int64_t TSscFunc::CountBets(std::string_view betText, bool allowEmpty) {
  TPlayView play = SplitPlayView(betText);
  if (TStrFunc::SameCode(play.code, "DD")) return BigSmallCount(play.numbers);
  if (TStrFunc::SameCode(play.code, "F2")) {
    int64_t n = DistinctDigits(play.numbers);
    return n < 0 ? 0 : Binomial(n, 2);
  }
  if (TStrFunc::SameCode(play.code, "Z2")) {
    if (!allowEmpty && betText.find('#') != std::string_view::npos) return 0;
    return FixedPositionCount(play.numbers, 2);  // tens and units
  }
  if (TStrFunc::SameCode(play.code, "S2")) return SumPlayCount(play.numbers, 2, kLotSsc);
  char c0 = CodeAt(play.code, 0);
  if (c0 != '1' && c0 != '2' && c0 != '3' && c0 != '5') return 0;
  int played = c0 - '0';
  rules_detail::TPositionScan scan = rules_detail::ScanPositions(play.numbers, "-#X");
  if (scan.positions != 5 || !scan.digitsOnly || scan.unplayed != 5 - played) return 0;
  // 复选 nF pays the nD bet and the lower ones: 2, 3 lines, and 4 for 5F
  // (there is no 4D line in 10401).
  int64_t lines = 1;
  if (CodeAt(play.code, 1) == 'F') lines = played == 5 ? 4 : played;
  return Times(scan.product, lines);
}

namespace {

bool IsUnplayed(char ch) { return ch == '-' || ch == 'X' || ch == '#'; }

// Lines of one 复选 single: nD, then each lower level with the leftmost
// played position dropped; skipFour leaves out the 4D line.
void FanOut(std::string single, int played, bool skipFour, bool commaForm,
            std::vector<std::string>& lines) {
  auto write = [&](int level) {
    std::string text = commaForm ? TLotFuncBase::ToCommaForm(single) : single;
    lines.push_back(std::string(1, static_cast<char>('0' + level)) + "D|" + text);
  };
  write(played);
  engine_ops::Count(static_cast<uint64_t>(played) * single.size());
  for (int level = played - 1; level >= 1; --level) {
    auto it = std::find_if(single.begin(), single.end(), [](char ch) { return !IsUnplayed(ch); });
    if (it != single.end()) *it = '-';
    if (!(skipFour && level == 4)) write(level);
  }
}

bool SplitFiveDigit(std::string_view betText, std::vector<std::string>& lines, bool commaForm,
                    TSplitLimit limit, std::string* error, bool jiangxi) {
  TPlayParts play = TLotFuncBase::SplitPlay(betText);
  const std::string& code = play.playCode;
  // Plays whose count is not by position stay one line: the Jiangxi rules also have the
  // group plays of three (Z3, F3, F6, F9).
  const bool whole = code == "DD" || code == "Z2" || code == "F2" ||
                     (jiangxi && (code == "Z3" || code == "F3" || code == "F6" || code == "F9"));
  if (whole) {
    if (!WithinSplitLimit(1, static_cast<int64_t>(betText.size()) + 1, limit, error)) return false;
    lines.emplace_back(betText);
    return true;
  }
  if (code == "S2" || code == "H2" || (jiangxi && code == "H3"))
    return rules_detail::SumLines(code + "|", play.numbers, lines, limit, error);
  char c0 = code.empty() ? '\0' : code[0];
  // The Jiangxi rules also play four positions and any n positions (Rn).
  bool known = c0 == '1' || c0 == '2' || c0 == '3' || c0 == '5' ||
               (jiangxi && (c0 == '4' || c0 == 'R'));
  if (!known) return true;
  // A text that is not a bet (wrong positions, unplayed in the wrong places)
  // yields no lines rather than lines nobody can buy.
  int64_t bets =
      jiangxi ? TJxSscFunc::CountBets(betText, false) : TSscFunc::CountBets(betText, false);
  if (bets == 0) return true;
  int played = c0 - '0';
  bool multi = code.size() > 1 && code[1] == 'F';
  int64_t perSingle = !multi ? 1 : (!jiangxi && played == 5 ? 4 : played);
  std::string compact = TLotFuncBase::ToCompactForm(play.numbers);
  int64_t wanted = MulSaturated(TSzcLotFunc::CompactSingleCount(compact), perSingle);
  // Every line is the code (or "nD") with "|" and one five-position single,
  // in comma form at most nine characters, and a line break.
  const int64_t lineBytes = std::max<int64_t>(static_cast<int64_t>(code.size()), 2) + 1 + 9 + 1;
  if (!WithinSplitLimit(wanted, MulSaturated(wanted, lineBytes), limit, error)) return false;
  std::vector<std::string> singles;
  if (!TSzcLotFunc::ExpandCompact(compact, singles, limit, error)) return false;
  lines.reserve(lines.size() + static_cast<size_t>(wanted));
  for (std::string& single : singles) {
    engine_ops::Count(single.size());
    if (multi) {
      FanOut(std::move(single), played, !jiangxi, commaForm, lines);
    } else {
      lines.push_back(code + "|" + (commaForm ? TLotFuncBase::ToCommaForm(single) : single));
    }
  }
  return true;
}

}  // namespace

bool TSscFunc::SplitToSingles(std::string_view betText, std::vector<std::string>& lines,
                              bool commaForm, TSplitLimit limit, std::string* error) {
  return SplitFiveDigit(betText, lines, commaForm, limit, error, false);
}

// ---------------------------------------------------------------- 13001

int64_t TJxSscFunc::CountBets(std::string_view betText, bool allowEmpty) {
  TPlayView play = SplitPlayView(betText);
  const std::string_view code = play.code;
  if (TStrFunc::SameCode(code, "DD")) return BigSmallCount(play.numbers);
  bool f2 = TStrFunc::SameCode(code, "F2"), f3 = TStrFunc::SameCode(code, "F3");
  bool f6 = TStrFunc::SameCode(code, "F6"), f9 = TStrFunc::SameCode(code, "F9");
  if (f2 || f3 || f6 || f9) {
    int64_t n = DistinctDigits(play.numbers);
    if (n < 0) return 0;
    if (f2) return Binomial(n, 2) + n;
    int64_t groupThree = 2 * Binomial(n, 2), groupSix = Binomial(n, 3);
    return f3 ? groupThree : f6 ? groupSix : groupThree + groupSix;
  }
  bool z2 = TStrFunc::SameCode(code, "Z2");
  if (z2 || TStrFunc::SameCode(code, "Z3")) {
    if (!allowEmpty && betText.find('#') != std::string_view::npos) return 0;
    return FixedPositionCount(play.numbers, z2 ? 2 : 3);
  }
  if (TStrFunc::SameCode(code, "S2")) return SumPlayCount(play.numbers, 2, kLotJxSsc);
  if (TStrFunc::SameCode(code, "H2")) return std::max<int64_t>(DirectPairCount(play.numbers), 0);
  if (TStrFunc::SameCode(code, "H3")) return SumPlayCount(play.numbers, 3, kLotJxSsc);
  char c0 = CodeAt(code, 0), c1 = CodeAt(code, 1);
  rules_detail::TCommaText text(play.numbers);
  text.Replace("X", '-');
  std::string_view comma = text.View();
  int64_t dashes = TStrFunc::CountChar(comma, '-');
  // Five positions, each "-" or distinct digits: an empty "#" position is a
  // selection left incomplete, not a bet.
  rules_detail::TPositionScan scan = rules_detail::ScanCommaPositions(comma, "-");
  if (scan.positions != 5 || !scan.digitsOnly) return 0;
  if (c0 >= '1' && c0 <= '5') {
    int played = c0 - '0';
    // The played positions of nD are the last n: the text opens with one "-,"
    // per unplayed position and has no other "-".
    for (int i = 0; i < 5 - played; ++i) {
      size_t at = static_cast<size_t>(i) * 2;
      if (comma.size() < at + 2 || comma[at] != '-' || comma[at + 1] != ',') return 0;
    }
    if (dashes != 5 - played) return 0;
    return Times(scan.product, c1 == 'F' ? played : 1);
  }
  // 任选 n: any n positions played ("R2|-,1,-,2,-"); no other code reads so.
  if (c0 == 'R' && code.size() == 2 && c1 >= '1' && c1 <= '5') {
    if (dashes != 5 - (c1 - '0')) return 0;
    return scan.product;
  }
  return 0;
}

bool TJxSscFunc::SplitToSingles(std::string_view betText, std::vector<std::string>& lines,
                                bool commaForm, TSplitLimit limit, std::string* error) {
  return SplitFiveDigit(betText, lines, commaForm, limit, error, true);
}
