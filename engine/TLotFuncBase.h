// The rules framework: BetText grammar, the shared text helpers, the
// digit-position base rules (TSzcLotFunc) and the pick-number base rules
// (TLtcLotFunc). Rules classes hold no data; every operation is static.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Combination.h"
#include "engine/OpCounter.h"

// The engine's text helpers: every rules file, the bet-file readers and the
// command-line tools use these, so that trimming, code comparison and number
// reading mean the same thing everywhere. The character tests are inline: the
// count paths call them millions of times a second.
class TStrFunc {
 public:
  // Control characters and the space (bytes <= 0x20) are blank.
  static bool IsBlank(char ch) { return static_cast<unsigned char>(ch) <= ' '; }
  static bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
  // ASCII upper case; other bytes unchanged.
  static char Upper(char ch) {
    return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
  }
  // Strips blanks from both ends. Always inlined: the count paths trim every
  // item of every text.
  [[gnu::always_inline]] static std::string_view Trim(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    // No step counted: the blanks passed over belong to a text the loop that
    // cut it out has counted, and the count paths trim every item.
    // Built directly: begin and end lie inside the text, no bounds check.
    return std::string_view(text.data() + begin, end - begin);
  }
  static int64_t CountChar(std::string_view text, char ch) {
    int64_t count = 0;
    engine_ops::Count(text.size());
    for (char c : text) count += c == ch;
    return count;
  }
  // Number of characters '0' ... '9'.
  static int64_t CountDigits(std::string_view text);
  // True for a non-empty run of '0' ... '9'.
  static bool IsDigits(std::string_view text);
  static std::string UpperAscii(std::string_view text);
  // ASCII case-insensitive equality (PlayCodes are compared upper-cased).
  static bool SameCode(std::string_view code, std::string_view upperCode) {
    if (code.size() != upperCode.size()) return false;
    for (size_t i = 0; i < code.size(); ++i) {
      if (Upper(code[i]) != upperCode[i]) return false;
    }
    return true;
  }
  // Strict decimal integer after trimming (optional sign); false when the text
  // is not a number or does not fit in int64.
  static bool ParseInt(std::string_view text, int64_t& out);
  // Splits at every separator, keeping empty items (an empty text is one
  // empty item).
  static std::vector<std::string_view> Split(std::string_view text, char separator);
};

// A BetText cut into its PlayCode and its numbers.
struct TPlayParts {
  std::string playCode;
  std::string numbers;
};

// The same cut without copies: code is NOT upper-cased, compare it with
// TStrFunc::SameCode. Used by the count paths.
struct TPlayView {
  std::string_view code;
  std::string_view numbers;
};

// Sum, number of odd values and number of values above the threshold.
struct TNumberStats {
  int64_t sum = 0;
  int64_t odd = 0;
  int64_t big = 0;
};

class TLotFuncBase {
 public:
  // The code of a BetText written without "|": plain direct selection.
  static constexpr std::string_view kDefaultPlay = "1";

  // Compact digit-position text to comma form: 1(23)4 -> 1,23,4; a text that
  // already holds "," comes back unchanged.
  static std::string ToCommaForm(std::string_view text);
  // Comma form to compact form: 1,23,,4 -> 1(23)#4; text without "," unchanged.
  static std::string ToCompactForm(std::string_view text);

  // Trims the text; before the first "|" is the PlayCode (upper-cased), after
  // it the numbers; without "|" the code is defaultCode and the numbers the text.
  static TPlayParts SplitPlay(std::string_view betText,
                              std::string_view defaultCode = kDefaultPlay);
  static TPlayView SplitPlayView(std::string_view betText,
                                 std::string_view defaultCode = kDefaultPlay);

  // Pick-number zones: two-digit numbers separated by single spaces.
  static int64_t NumberCount(std::string_view zone);                  // (trimmed length + 1) div 3
  static std::string NumberAt(std::string_view zone, int64_t index);  // 1-based
  // Trims, cuts at the first separator, trims both parts; false for empty text.
  static bool SplitZones(std::string_view text, char separator, std::string& first,
                         std::string& second);
  static std::string JoinZones(std::string_view first, std::string_view second);
  // 0 well formed; 2 fewer than minCount numbers (tested first); 1 bad format;
  // 3 a number above highest (checked when highest > 0).
  static int CheckZone(std::string_view zone, int minCount, int highest);
  // CheckZone of each zone: the first zone's verdict unless it is 0, then the
  // second's (only when secondZoneFlag > 0).
  static int CheckBet(std::string_view numbers, int picks, int highest2, int highest1,
                      int secondZoneFlag, int picks2);
  // Every number 0 ... 80 present, once, ascending, two digits, space separated.
  static std::string SortNumbers(std::string_view zone);
  // Drops every non-digit and cuts the digits into space-separated pairs.
  static std::string DigitsToNumbers(std::string_view text);
  // DigitsToNumbers of both sides of "+", joined by "+".
  static std::string DigitsToZoneNumbers(std::string_view text);
  // k numbers of the zone drawn without replacement, sorted.
  static std::string RandomSubset(std::string_view zone, int k, int64_t seed);
  // count numbers drawn uniformly from 1 ... range, sorted (duplicates collapse).
  static std::string RandomNumbers(int range, int count, int64_t seed);
  // ("小" or "大", "单" or "双") of a number against the threshold.
  static std::pair<std::string, std::string> BigSmallOddEven(int number, int threshold);
  // Statistics of a digit string, and of a zone of two-digit numbers.
  static TNumberStats DigitStats(std::string_view digits, int threshold);
  static TNumberStats NumberStats(std::string_view zone, int threshold);
};

// Digit-position lotteries and the football pools.
class TSzcLotFunc : public TLotFuncBase {
 public:
  // The base digit-position count: product over the comma-form positions of
  // their trimmed length ("/"-separated options for BF and BQ). A "#" makes the
  // count 0 unless allowEmpty. Overflow of int64 counts 0.
  static int64_t CountBets(std::string_view betText, bool allowEmpty);
  // The product part alone, on numbers already cut from their PlayCode.
  static int64_t PositionCount(std::string_view numbers, bool optionsBySlash = false);
  // Number of digits in the numbers of a BetText (code count of kind-0 lotteries).
  static int64_t DigitCount(std::string_view betText);

  // Appends the single bets of one BetText to lines: "F" codes one line,
  // "H"/"S" codes one line per value, others the expansion of the compact form.
  // Refuses (false, nothing written, error set) when the lines would pass the
  // limit's lines or bytes.
  static bool SplitToSingles(std::string_view betText, std::vector<std::string>& lines,
                             bool commaForm, TSplitLimit limit = {}, std::string* error = nullptr);
  // The expansion by position alone, whatever the PlayCode: one line per
  // choice of one character in every position. For the lotteries whose count
  // reads positions only (the general digit lotteries and the pools), where
  // an "F", "H" or "S" code means nothing.
  static bool SplitPositions(std::string_view betText, std::vector<std::string>& lines,
                             bool commaForm, TSplitLimit limit = {}, std::string* error = nullptr);

  // Expands a compact digit text into its single numbers, leftmost group
  // slowest; false (nothing written) beyond the limit's lines or bytes.
  static bool ExpandCompact(std::string_view compact, std::vector<std::string>& singles,
                            TSplitLimit limit = {}, std::string* error = nullptr);
  // How many singles ExpandCompact writes (saturates at INT64_MAX).
  static int64_t CompactSingleCount(std::string_view compact);
};

// Pick-number lotteries.
class TLtcLotFunc : public TLotFuncBase {
 public:
  // Binomial(first zone, picks) times Binomial(second zone, picks2) when
  // picks2 > 0. A zone that is not a list of distinct two-digit numbers counts 0.
  static int64_t CountZoneBets(std::string_view numbers, int picks, int picks2);

  // Appends the single bets of the numbers (first zone k-subsets, each with
  // every second-zone line) and returns their number; -1 and nothing written
  // when the lines would pass the limit's lines or bytes.
  static int64_t SplitToSingles(std::string_view numbers, int picks,
                                std::vector<std::string>& lines, int picks2, TSplitLimit limit = {},
                                std::string* error = nullptr);
  // SplitToSingles of every source line, keeping each line's "code|" prefix;
  // -1 and nothing written when the total would pass the limit.
  static int64_t SplitListToSingles(const std::vector<std::string>& source, int picks,
                                    std::vector<std::string>& lines, int picks2,
                                    TSplitLimit limit = {}, std::string* error = nullptr);
};

// The error text of a split refused for its number of lines.
std::string SplitLimitText(int64_t wanted, int64_t limit);
// The error text of a split refused for its bytes.
std::string SplitBytesText(int64_t wanted, int64_t limit);
// Whether a split of `lines` lines and `bytes` bytes (each line with its line
// break) fits the limit; when it does not, error (if given) says which bound
// it passes. Every split checks this before it writes anything.
bool WithinSplitLimit(int64_t lines, int64_t bytes, const TSplitLimit& limit, std::string* error);
