/*
 * Reads, counts and expands bet texts, from single characters up to finished lists of single bets.
 * A text is cut at its first "|" into play code and numbers, and the numbers are read either as
 * digit positions, in comma or bracket form, or as zones of two-digit numbers. Counts multiply
 * position sizes or binomials and give 0 for a text that is no bet. The splits work out lines and
 * bytes, hold them against the TSplitLimit and only then append to the caller's list, so the size
 * formulas and the writers must change together. Results depend on the arguments alone, except for
 * the random pickers, which also read the clock.
 */
#include "engine/TLotFuncBase.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

#include "engine/RulesDetail.h"

using rules_detail::AddSaturated;
using rules_detail::kInt64Max;
using rules_detail::MulChecked;
using rules_detail::MulSaturated;

namespace {

// The random pickers seed from the wall clock as days since 1899-12-30 (the
// client's date-time scale) so two pickers started together still differ by
// their seed argument.
uint64_t ClockSeed(int64_t seed) {
  using namespace std::chrono;
  // 25569 is the number of days from 1899-12-30 to 1970-01-01, which moves the system clock's
  // epoch onto the day scale.
  double days =
      duration<double>(system_clock::now().time_since_epoch()).count() / 86400.0 + 25569.0;
  // The clock part steps once per millionth of a day, 0.0864 s; two calls within one step differ
  // by the seed argument alone. A negative seed wraps in the unsigned sum, which is well defined.
  return static_cast<uint64_t>(std::llround(days * 1000000.0)) + static_cast<uint64_t>(seed);
}

}  // namespace

// ---------------------------------------------------------------- detail

namespace rules_detail {

// Reads a zone of two-digit numbers parted by single spaces, each within low to high and none
// repeated. A blank zone is valid and counts 0. After a false return info may hold the part read
// so far, so its counts mean something on success only.
bool ParseZone(std::string_view zone, int low, int high, bool allowBankers, TZoneInfo& info) {
  info = TZoneInfo{};
  zone = TStrFunc::Trim(zone);
  if (zone.empty()) return true;
  // n numbers with their separators take 3n - 1 characters: "01 02 03" has 8, and 8 + 1 divides by
  // 3. This also guarantees that zone[i + 1] exists in the loop below.
  if ((zone.size() + 1) % 3 != 0) return false;
  // One bit per value: two words cover 0 to 127, enough for every two-digit number.
  uint64_t seen[2] = {0, 0};
  for (size_t i = 0; i < zone.size(); i += 3) {
    engine_ops::Count();
    char a = zone[i], b = zone[i + 1];
    if (!TStrFunc::IsDigit(a) || !TStrFunc::IsDigit(b)) return false;
    int value = (a - '0') * 10 + (b - '0');
    if (value < low || value > high) return false;
    uint64_t bit = uint64_t{1} << (value % 64);
    if (seen[value / 64] & bit) return false;
    seen[value / 64] |= bit;
    ++info.count;
    if (i + 2 < zone.size()) {
      char sep = zone[i + 2];
      // The "$" stands in place of the space after the last banker: "01 02$03 04" gives bankers 2
      // and count 4. A second "$" falls through to the next test and fails the zone.
      if (sep == '$' && allowBankers && !info.hasBankers) {
        info.hasBankers = true;
        info.bankers = info.count;
      } else if (sep != ' ') {
        return false;
      }
    }
  }
  return true;
}

// Marks the listed sums in set, which is cleared first. A number outside 0 to 255 is passed over,
// while an item that is no number makes the result false, with the sums before it already marked.
bool ParseSumSet(std::string_view sums, bool (&set)[256]) {
  std::fill(std::begin(set), std::end(set), false);
  return ForEachItem(sums, ',', [&set](std::string_view item) {
    int64_t value = 0;
    if (!TStrFunc::ParseInt(item, value)) return false;
    if (value >= 0 && value <= 255) set[value] = true;
    return true;
  });
}

// Writes one line per distinct sum, in the order given: prefix "H|" with "3,5,3" gives "H|3" and
// "H|5", 8 bytes with their line breaks. Lines gather in a local list first, so that a refusal
// leaves the caller's list untouched.
bool SumLines(std::string_view prefix, std::string_view sums, std::vector<std::string>& lines,
              const TSplitLimit& limit, std::string* error) {
  bool seen[256] = {};
  std::vector<std::string> out;
  int64_t bytes = 0;
  const bool numbers = ForEachItem(sums, ',', [&](std::string_view item) {
    int64_t value = 0;
    if (!TStrFunc::ParseInt(item, value)) return false;
    // The range test must come before seen[value], which has 256 entries.
    if (value < 0 || value > 255 || seen[value]) return true;
    seen[value] = true;
    out.push_back(std::string(prefix) + std::to_string(value));
    bytes += static_cast<int64_t>(out.back().size()) + 1;
    return true;
  });
  // An item that is no number means there is nothing to split: true with no lines, not an error.
  if (!numbers) return true;
  if (!WithinSplitLimit(static_cast<int64_t>(out.size()), bytes, limit, error)) return false;
  for (std::string& line : out) lines.push_back(std::move(line));
  return true;
}

// Writes the comma form into out and returns its length; out needs room for two characters per
// input character. "1(23)4" is written as "1,23,4," and then loses the final comma. Characters
// that are neither position characters nor brackets are dropped.
size_t CommaFormInto(std::string_view compact, char* out, bool* balanced) {
  size_t size = 0;
  bool inGroup = false, paired = true;
  engine_ops::Count(compact.size());
  for (char ch : compact) {
    if (rules_detail::IsPositionChar(ch)) {
      out[size++] = ch;
      if (!inGroup) out[size++] = ',';
    } else if (ch == '(') {
      // A bracket out of pairs does not stop the conversion; it is reported through balanced
      // alone, for callers that want to refuse such a text.
      if (inGroup) paired = false;
      inGroup = true;
    } else if (ch == ')') {
      if (!inGroup) paired = false;
      inGroup = false;
      // The comma is written even after an empty group, so "1()2" becomes "1,,2" and its empty
      // position makes the count 0.
      out[size++] = ',';
    }
  }
  if (balanced) *balanced = paired && !inGroup;
  // The last character goes, whatever it is: a text that ends in an open
  // group loses its last choice, as the client always converted it.
  return size > 1 ? size - 1 : size;
}

TCommaText::TCommaText(std::string_view numbers) {
  bool hasComma = numbers.find(',') != std::string_view::npos;
  engine_ops::Count(numbers.size());
  // The comma form of a compact text is at most twice as long.
  size_t bound = hasComma ? numbers.size() : numbers.size() * 2;
  // A text whose bound fits local_ needs no allocation, which matters for long lists of short
  // bets.
  if (bound > sizeof local_) {
    heap_.resize(bound);
    data_ = heap_.data();
  }
  // A text with a comma is taken to be in comma form already and copied as it stands; its
  // brackets, if any, are not examined.
  if (hasComma) {
    std::memcpy(data_, numbers.data(), numbers.size());
    size_ = numbers.size();
  } else {
    // A group left open or brackets out of pairs say no positions a count
    // could read the same way as the split's expansion: no positions at all.
    bool balanced = true;
    size_ = CommaFormInto(numbers, data_, &balanced);
    if (!balanced) size_ = 0;
  }
}

// Multiplies the number of choices per position: "12,3" gives 2 * 1 = 2. With optionsBySlash a
// position holds one option more than it has slashes, so "10/21,00" also gives 2. An empty
// position ends the walk and makes the result 0.
int64_t CommaProduct(std::string_view comma, bool optionsBySlash) {
  int64_t product = 1;
  bool counted = ForEachItem(comma, ',', [&](std::string_view position) {
    position = TStrFunc::Trim(position);
    if (position.empty()) return false;
    int64_t factor = optionsBySlash ? TStrFunc::CountChar(position, '/') + 1
                                    : static_cast<int64_t>(position.size());
    // A count beyond int64 is refused as not a bet.
    return MulChecked(product, factor, product);
  });
  return counted ? product : 0;
}

// The comma text lives in this call alone; the scan it returns holds counts and flags, no views
// into it.
TPositionScan ScanPositions(std::string_view numbers, std::string_view unplayed) {
  TCommaText text(numbers);
  return ScanCommaPositions(text.View(), unplayed);
}

// Gathers in one walk what the rules need to know about a positional text. For "12,3,#" with "#"
// as unplayed it finds 3 positions, 1 of them unplayed, digitsOnly kept and a product of 2 * 1 * 1
// = 2.
TPositionScan ScanCommaPositions(std::string_view comma, std::string_view unplayed) {
  TPositionScan scan;
  int64_t product = 1;
  bool empty = false, overflow = false;
  // The position being read: its size, its digits so far, whether it is still
  // a run of distinct digits, and its last character.
  size_t size = 0;
  // Bit d is set once digit d has been seen in this position, which is how "11" is recognised as a
  // repeat.
  unsigned digits = 0;
  bool clean = true;
  char last = '\0';
  // The characters are counted by the item walk below.
  auto add = [&](char ch) {
    ++size;
    last = ch;
    unsigned bit = TStrFunc::IsDigit(ch) ? 1u << (ch - '0') : 0;
    if (bit == 0 || (digits & bit)) clean = false;
    digits |= bit;
  };
  auto end = [&] {
    ++scan.positions;
    if (size == 0) empty = true;
    // Just a position of exactly one unplayed character is excused from the digit test. It still
    // multiplies the product by 1, so callers that refuse unplayed positions must look at
    // scan.unplayed.
    if (size == 1 && unplayed.find(last) != std::string_view::npos) {
      ++scan.unplayed;
    } else if (!clean) {
      scan.digitsOnly = false;
    }
    // The overflow flag stays set once raised, so whatever later positions do to product, the scan
    // ends with 0.
    if (!MulChecked(product, static_cast<int64_t>(size), product)) overflow = true;
    size = 0;
    digits = 0;
    clean = true;
    last = '\0';
  };
  ForEachItem(comma, ',', [&](std::string_view item) {
    for (char ch : TStrFunc::Trim(item)) add(ch);
    end();
    return true;
  });
  scan.product = empty || overflow ? 0 : product;
  return scan;
}

// Cuts at the first separator and trims both halves: "01 02 + 03" gives "01 02" and "03". Without
// a separator everything is the first zone. False is returned for a blank text alone; "+03" is
// true with an empty first zone. The results are views and need the caller's text to stay alive.
bool SplitZonesView(std::string_view text, char separator, std::string_view& first,
                    std::string_view& second) {
  text = TStrFunc::Trim(text);
  first = second = {};
  if (text.empty()) return false;
  size_t cut = text.find(separator);
  if (cut == std::string_view::npos) {
    first = text;
  } else {
    first = TStrFunc::Trim(text.substr(0, cut));
    second = TStrFunc::Trim(text.substr(cut + 1));
  }
  return true;
}

}  // namespace rules_detail

// ---------------------------------------------------------------- TStrFunc

int64_t TStrFunc::CountDigits(std::string_view text) {
  engine_ops::Count(text.size());
  return static_cast<int64_t>(std::count_if(text.begin(), text.end(), TStrFunc::IsDigit));
}

// An empty text is not digits, although all_of by itself would say true for it.
bool TStrFunc::IsDigits(std::string_view text) {
  engine_ops::Count(text.size());
  return !text.empty() && std::all_of(text.begin(), text.end(), TStrFunc::IsDigit);
}

std::string TStrFunc::UpperAscii(std::string_view text) {
  std::string out(text);
  engine_ops::Count(text.size());
  for (char& ch : out) ch = TStrFunc::Upper(ch);
  return out;
}

// Reads a trimmed decimal number with at most one sign. out is written on success alone, so a
// caller's value survives a failure. A lone sign, any other character or an overflow is false.
bool TStrFunc::ParseInt(std::string_view text, int64_t& out) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  int64_t value = 0;
  engine_ops::Count(text.size());
  for (char ch : text) {
    if (!IsDigit(ch) || __builtin_mul_overflow(value, 10, &value) ||
        __builtin_add_overflow(value, ch - '0', &value))
      return false;
  }
  // The magnitude is at most 9223372036854775807, so the negation cannot overflow; the one int64
  // below that range is refused by the loop.
  out = negative ? -value : value;
  return true;
}

// The items are views into text and must not outlive it.
std::vector<std::string_view> TStrFunc::Split(std::string_view text, char separator) {
  std::vector<std::string_view> items;
  rules_detail::ForEachItem(text, separator,
                            [&items](std::string_view item) { items.push_back(item); });
  return items;
}

// ---------------------------------------------------------------- TLotFuncBase

std::string TLotFuncBase::ToCommaForm(std::string_view text) {
  engine_ops::Count(text.size());
  // A text with a comma comes back unchanged, so applying the conversion twice does no harm.
  if (text.find(',') != std::string_view::npos) return std::string(text);
  // Two characters per input character is the most CommaFormInto writes; the string is then cut to
  // the length used.
  std::string out(text.size() * 2, '\0');
  out.resize(rules_detail::CommaFormInto(text, out.data()));
  return out;
}

// Turns "1,23,,4" into "1(23)#4": several choices get brackets and an empty position becomes "#".
// A text without a comma counts as compact already, so "12" stays two positions of one digit, not
// one position of two choices.
std::string TLotFuncBase::ToCompactForm(std::string_view text) {
  engine_ops::Count(text.size());
  if (text.find(',') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  for (std::string_view item : TStrFunc::Split(text, ',')) {
    item = TStrFunc::Trim(item);
    if (item.empty()) {
      out += '#';
    } else if (item.size() > 1) {
      out += '(';
      out += item;
      out += ')';
    } else {
      out += item;
    }
  }
  return out;
}

// Cuts at the first "|", so later bars stay in the numbers: "H|5" gives code "H" and numbers "5".
// Without a bar the code is defaultCode and the whole trimmed text is numbers. Both parts are
// views into betText or defaultCode.
TPlayView TLotFuncBase::SplitPlayView(std::string_view betText, std::string_view defaultCode) {
  std::string_view text = TStrFunc::Trim(betText);
  size_t bar = text.find('|');
  engine_ops::Count(bar == std::string_view::npos ? text.size() : bar);
  if (bar == std::string_view::npos) return {defaultCode, text};
  return {text.substr(0, bar), text.substr(bar + 1)};
}

// The owning form of SplitPlayView. The code is in upper case here, so callers can compare its
// letters directly.
TPlayParts TLotFuncBase::SplitPlay(std::string_view betText, std::string_view defaultCode) {
  TPlayView view = SplitPlayView(betText, defaultCode);
  return {TStrFunc::UpperAscii(view.code), std::string(view.numbers)};
}

// Derived from the length alone: "01 02 03" gives (8 + 1) / 3 = 3 and an empty zone 0. The
// characters are not looked at; CheckZone or ParseZone must do that.
int64_t TLotFuncBase::NumberCount(std::string_view zone) {
  return (static_cast<int64_t>(TStrFunc::Trim(zone).size()) + 1) / 3;
}

// The index counts from 1: number 2 of "01 02 03" starts at character 3. An index outside the zone
// gives an empty string. The zone is not trimmed here, so a leading space would shift every
// number.
std::string TLotFuncBase::NumberAt(std::string_view zone, int64_t index) {
  // Bounding the index before it is multiplied by 3 keeps a huge value from wrapping into the
  // zone.
  if (index < 1 || static_cast<uint64_t>(index - 1) >= zone.size() / 3 + 1) return {};
  size_t start = static_cast<size_t>(index - 1) * 3;
  if (start >= zone.size()) return {};
  return std::string(zone.substr(start, 2));
}

bool TLotFuncBase::SplitZones(std::string_view text, char separator, std::string& first,
                              std::string& second) {
  std::string_view a, b;
  const bool ok = rules_detail::SplitZonesView(text, separator, a, b);
  // text must not be a view into first, which is overwritten before second is copied out.
  first.assign(a);
  second.assign(b);
  return ok;
}

// The spaces around "+" are for reading; SplitZones trims them away again. With an empty second
// zone no "+" is written.
std::string TLotFuncBase::JoinZones(std::string_view first, std::string_view second) {
  std::string out(first);
  if (!second.empty()) {
    out += " + ";
    out += second;
  }
  return out;
}

// The verdict is 0 for a good zone, 2 for too few numbers, 1 for a broken layout and 3 for a
// number above highest, tested in that order. "01 02 40" with minCount 3 and highest 36 gives 3. A
// minCount or highest of 0 turns its test off. Repeated numbers are not looked for; ParseZone does
// that.
int TLotFuncBase::CheckZone(std::string_view zone, int minCount, int highest) {
  zone = TStrFunc::Trim(zone);
  if (minCount > 0 && NumberCount(zone) < minCount) return 2;
  if (zone.empty()) return 0;
  // A zone of n numbers is exactly 3n - 1 characters; anything else ends in a
  // broken number even when every character is in its place.
  if ((zone.size() + 1) % 3 != 0) return 1;
  engine_ops::Count(zone.size());
  for (size_t i = 0; i < zone.size(); ++i) {
    // Every third character is a separator and must be a plain space, so a zone with a "$" is
    // refused here.
    bool separator = (i + 1) % 3 == 0;
    if (separator ? zone[i] != ' ' : !TStrFunc::IsDigit(zone[i])) return 1;
  }
  if (highest > 0) {
    for (size_t i = 0; i + 1 < zone.size(); i += 3) {
      if ((zone[i] - '0') * 10 + (zone[i + 1] - '0') > highest) return 3;
    }
  }
  return 0;
}

int TLotFuncBase::CheckBet(std::string_view numbers, int picks, int highest2, int highest1,
                           int secondZoneFlag, int picks2) {
  // Without a second zone the whole text is one zone, in which a "+" breaks the layout.
  if (secondZoneFlag <= 0) return CheckZone(numbers, picks, highest1);
  std::string first, second;
  SplitZones(numbers, '+', first, second);
  // The first zone's verdict wins; the second is examined when the first is good. A blank text
  // leaves both zones empty, which fails as too few whenever picks is above 0.
  int verdict = CheckZone(first, picks, highest1);
  return verdict != 0 ? verdict : CheckZone(second, picks2, highest2);
}

// Takes each run of digits as a number and writes the distinct ones from 0 to 80 in ascending
// order with two digits: "7 3 07 95" becomes "03 07". Anything between the runs serves as a
// separator.
std::string TLotFuncBase::SortNumbers(std::string_view zone) {
  bool present[81] = {};
  size_t i = 0;
  engine_ops::Count(zone.size());
  while (i < zone.size()) {
    if (!TStrFunc::IsDigit(zone[i])) {
      ++i;
      continue;
    }
    int64_t value = 0;
    while (i < zone.size() && TStrFunc::IsDigit(zone[i])) {
      // Once value is above 80 its further digits are skipped but still consumed. So a run of any
      // length cannot overflow, and its tail is not read as a new number.
      if (value <= 80) value = value * 10 + (zone[i] - '0');
      ++i;
    }
    if (value <= 80) present[value] = true;
  }
  std::string out;
  for (int n = 0; n <= 80; ++n) {
    if (!present[n]) continue;
    if (!out.empty()) out += ' ';
    out += static_cast<char>('0' + n / 10);
    out += static_cast<char>('0' + n % 10);
  }
  return out;
}

// Pairs up the digits whatever stands between them: "1a2 345" holds 12345 and becomes "12 34". A
// last digit without a partner is dropped.
std::string TLotFuncBase::DigitsToNumbers(std::string_view text) {
  std::string digits;
  engine_ops::Count(text.size());
  for (char ch : text) {
    if (TStrFunc::IsDigit(ch)) digits += ch;
  }
  std::string out;
  for (size_t i = 0; i + 1 < digits.size(); i += 2) {
    if (!out.empty()) out += ' ';
    out.append(digits, i, 2);
  }
  return out;
}

// Each side of the first "+" is paired on its own, so an odd digit in the first zone cannot shift
// the second. The "+" is kept even when a side comes out empty.
std::string TLotFuncBase::DigitsToZoneNumbers(std::string_view text) {
  size_t plus = text.find('+');
  if (plus == std::string_view::npos) return DigitsToNumbers(text);
  return DigitsToNumbers(text.substr(0, plus)) + "+" + DigitsToNumbers(text.substr(plus + 1));
}

// Draws k numbers without replacement and returns them sorted. A k of at least the zone's count
// gives the whole zone, and a k of 0 or less gives nothing.
std::string TLotFuncBase::RandomSubset(std::string_view zone, int k, int64_t seed) {
  std::vector<std::string> pool;
  int64_t count = NumberCount(zone);
  // NumberCount trims by itself and NumberAt does not, so the numbers must be read from the
  // trimmed zone to match the count.
  std::string_view trimmed = TStrFunc::Trim(zone);
  for (int64_t i = 1; i <= count; ++i) pool.push_back(NumberAt(trimmed, i));
  std::mt19937_64 generator(ClockSeed(seed));
  std::string chosen;
  for (int drawn = 0; drawn < k && !pool.empty(); ++drawn) {
    std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
    size_t index = pick(generator);
    chosen += pool[index];
    chosen += ' ';
    // Removing the drawn entry is what prevents a second draw of it; the loop ends on an empty
    // pool, before the bounds 0 to size - 1 would wrap.
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
  }
  return SortNumbers(chosen);
}

// count is the number of draws, not of numbers: a repeated value or one above 80 uses up its draw.
// Six draws of 5, 5, 9, 12, 30 and 31 give five numbers.
std::string TLotFuncBase::RandomNumbers(int range, int count, int64_t seed) {
  // The distribution needs an upper bound not below its lower bound of 1.
  if (range <= 0) return {};
  std::mt19937_64 generator(ClockSeed(seed));
  std::uniform_int_distribution<int> pick(1, range);
  // Only 1 ... 80 can be written; once all of them are drawn no further draw
  // changes the result.
  bool present[81] = {};
  int distinct = 0, reachable = std::min(range, 80);
  for (int i = 0; i < count && distinct < reachable; ++i) {
    int value = pick(generator);
    if (value <= 80 && !present[value]) {
      present[value] = true;
      ++distinct;
    }
  }
  std::string chosen;
  for (int n = 1; n <= 80; ++n) {
    if (present[n]) chosen += std::to_string(n) + " ";
  }
  // Brings the plain numbers into the two-digit form, "5" becoming "05".
  return SortNumbers(chosen);
}

// A number equal to the threshold is already big here. Testing the remainder against 0 rather than
// 1 also holds for negative odd numbers, whose remainder is -1.
std::pair<std::string, std::string> TLotFuncBase::BigSmallOddEven(int number, int threshold) {
  return {number < threshold ? "小" : "大", number % 2 != 0 ? "单" : "双"};
}

namespace {

void AddStat(TNumberStats& stats, int64_t value, int threshold) {
  stats.sum += value;
  stats.odd += value % 2;
  stats.big += value > threshold ? 1 : 0;
}

}  // namespace

// A value is big when it exceeds the threshold, the board's per-lottery limit
// (4 for digits: 5 to 9 are big, as BigSmallOddEven says with threshold 5).
TNumberStats TLotFuncBase::DigitStats(std::string_view digits, int threshold) {
  // Characters that are not digits are skipped, so either written form will do: "4,5,7" with
  // threshold 4 gives sum 16, odd 2 and big 2.
  TNumberStats stats;
  for (char ch : digits) {
    if (TStrFunc::IsDigit(ch)) AddStat(stats, ch - '0', threshold);
  }
  return stats;
}

// Works on whole two-digit numbers where DigitStats takes single digits: "05 12 20" with threshold
// 10 gives sum 37, odd 1 and big 2. An entry that does not parse is left out of the statistics.
TNumberStats TLotFuncBase::NumberStats(std::string_view zone, int threshold) {
  TNumberStats stats;
  zone = TStrFunc::Trim(zone);
  int64_t count = NumberCount(zone);
  for (int64_t i = 1; i <= count; ++i) {
    int64_t value = 0;
    if (TStrFunc::ParseInt(NumberAt(zone, i), value)) AddStat(stats, value, threshold);
  }
  return stats;
}

// ---------------------------------------------------------------- TSzcLotFunc

int64_t TSzcLotFunc::PositionCount(std::string_view numbers, bool optionsBySlash) {
  // Just the product is used, so repeated characters still count: "11,2" is 2 here. A caller that
  // wants distinct digits must test digitsOnly itself.
  if (!optionsBySlash) return rules_detail::ScanPositions(numbers, {}).product;
  rules_detail::TCommaText text(numbers);
  return rules_detail::CommaProduct(text.View(), optionsBySlash);
}

int64_t TSzcLotFunc::CountBets(std::string_view betText, bool allowEmpty) {
  // The search covers the whole text; with allowEmpty a "#" is an ordinary position of one choice.
  if (!allowEmpty && betText.find('#') != std::string_view::npos) return 0;
  TPlayView play = SplitPlayView(betText);
  // Under these two codes an option may be several characters long, so slashes are counted instead
  // of characters.
  bool slash = TStrFunc::SameCode(play.code, "BF") || TStrFunc::SameCode(play.code, "BQ");
  return PositionCount(play.numbers, slash);
}

int64_t TSzcLotFunc::DigitCount(std::string_view betText) {
  // The code is cut off first so that digits within it are not counted.
  return TStrFunc::CountDigits(SplitPlayView(betText).numbers);
}

namespace {

// One piece of a compact digit text: literal characters, or the choices of a
// group. Both keep only what the comma form reads (position characters, and
// the brackets of a group left open), so the singles of a text are the
// positions its count multiplied: a stray byte would otherwise become a
// position of its own in a single's comma form.
struct TCompactPiece {
  std::string literal;
  std::string choices;  // the position characters of a group (IsPositionChar)
  bool group = false;
};

std::string LiteralPiece(std::string_view text) {
  std::string literal;
  literal.reserve(text.size());
  for (char ch : text) {
    if (rules_detail::IsPositionChar(ch) || ch == '(' || ch == ')') literal += ch;
  }
  return literal;
}

// Cuts "1(23)4" into the literal "1", the group "23" and the literal "4". ShapeOf and
// ExpandCompact both work on this list, which keeps the count and the written singles in step.
std::vector<TCompactPiece> ParseCompact(std::string_view compact) {
  std::vector<TCompactPiece> pieces;
  size_t pos = 0;
  while (pos < compact.size()) {
    size_t open = compact.find('(', pos);
    size_t close = open == std::string_view::npos ? open : compact.find(')', open + 1);
    engine_ops::Count((close == std::string_view::npos ? compact.size() : close + 1) - pos);
    // Without a complete pair of brackets ahead, the whole rest is one literal and the walk ends.
    if (open == std::string_view::npos || close == std::string_view::npos) {
      pieces.push_back({LiteralPiece(compact.substr(pos)), {}, false});
      break;
    }
    if (open > pos) pieces.push_back({LiteralPiece(compact.substr(pos, open - pos)), {}, false});
    TCompactPiece group;
    group.group = true;
    for (char ch : compact.substr(open + 1, close - open - 1)) {
      if (rules_detail::IsPositionChar(ch)) group.choices += ch;
    }
    pieces.push_back(std::move(group));
    pos = close + 1;
  }
  return pieces;
}

// How many singles a compact text expands to (saturated) and how long each
// one is: its literal characters and one character per group.
struct TCompactShape {
  // Starts at 1, the product of no groups, so a text without brackets is one single.
  int64_t count = 1;
  int64_t length = 0;
};

TCompactShape ShapeOf(const std::vector<TCompactPiece>& pieces) {
  TCompactShape shape;
  for (const TCompactPiece& piece : pieces) {
    if (piece.group) {
      // A group without choices makes the count 0. For "1(23)(456)" the shape is count 2 * 3 = 6
      // and length 3.
      shape.count = MulSaturated(shape.count, static_cast<int64_t>(piece.choices.size()));
      ++shape.length;
    } else {
      shape.length += static_cast<int64_t>(piece.literal.size());
    }
  }
  return shape;
}

}  // namespace

int64_t TSzcLotFunc::CompactSingleCount(std::string_view compact) {
  // Nothing is expanded, so the count of a huge text costs no more than reading it; a count beyond
  // int64 comes back as the largest int64.
  return ShapeOf(ParseCompact(compact)).count;
}

// Appends every single of a compact text: "1(23)(45)" gives 124, 125, 134, 135. False means that
// the limit was passed and singles is unchanged.
bool TSzcLotFunc::ExpandCompact(std::string_view compact, std::vector<std::string>& singles,
                                TSplitLimit limit, std::string* error) {
  std::vector<TCompactPiece> pieces = ParseCompact(compact);
  TCompactShape shape = ShapeOf(pieces);
  int64_t bytes = MulSaturated(shape.count, shape.length + 1);
  // The test must precede the reserve below, since it bounds how much memory the count can ask
  // for.
  if (!WithinSplitLimit(shape.count, bytes, limit, error)) return false;
  // An empty group has no choice 0 to read, so the odometer must not start.
  if (shape.count == 0) return true;
  // An odometer over the pieces (a literal is a wheel of one position) gives
  // the leftmost group slowest without recursion (a text may hold many groups).
  std::vector<size_t> wheel(pieces.size(), 0);
  singles.reserve(singles.size() + static_cast<size_t>(shape.count));
  do {
    engine_ops::Count(pieces.size() + static_cast<uint64_t>(shape.length));
    std::string single;
    single.reserve(static_cast<size_t>(shape.length));
    for (size_t i = 0; i < pieces.size(); ++i) {
      if (pieces[i].group) {
        single += pieces[i].choices[wheel[i]];
      } else {
        single += pieces[i].literal;
      }
    }
    singles.push_back(std::move(single));
  } while (NextChoice(wheel, [&pieces](size_t i) {
    return pieces[i].group ? pieces[i].choices.size() : size_t{1};
  }));
  return true;
}

bool TSzcLotFunc::SplitToSingles(std::string_view betText, std::vector<std::string>& lines,
                                 bool commaForm, TSplitLimit limit, std::string* error) {
  // A text that counts 0 (an empty position, a malformed group) is not a bet
  // and has no single bets; unchosen "#" positions are written as they are.
  if (CountBets(betText, true) == 0) return true;
  TPlayParts play = SplitPlay(betText);
  std::string prefix = play.playCode + "|";
  const int64_t prefixBytes = static_cast<int64_t>(prefix.size());
  // Plays whose code starts with F are not expanded: the text is written as one line, with the
  // code in upper case.
  if (!play.playCode.empty() && play.playCode[0] == 'F') {
    int64_t bytes = prefixBytes + static_cast<int64_t>(play.numbers.size()) + 1;
    if (!WithinSplitLimit(1, bytes, limit, error)) return false;
    lines.push_back(prefix + play.numbers);
    return true;
  }
  // For these codes the numbers are a list of sums, not positions: "H|3,11" gives "H|3" and
  // "H|11".
  if (!play.playCode.empty() && (play.playCode[0] == 'H' || play.playCode[0] == 'S'))
    return rules_detail::SumLines(prefix, play.numbers, lines, limit, error);
  return SplitPositions(betText, lines, commaForm, limit, error);
}

bool TSzcLotFunc::SplitPositions(std::string_view betText, std::vector<std::string>& lines,
                                 bool commaForm, TSplitLimit limit, std::string* error) {
  // Repeated from SplitToSingles because TLotBuyBase::SplitSingles calls this method directly.
  if (CountBets(betText, true) == 0) return true;
  TPlayParts play = SplitPlay(betText);
  const std::string prefix = play.playCode + "|";
  const int64_t prefixBytes = static_cast<int64_t>(prefix.size());
  // Both written forms are brought to the compact one, so a single expansion serves them.
  std::string compact = ToCompactForm(play.numbers);
  // Lines of the default play carry neither code nor commas, whatever commaForm says.
  bool plain = play.playCode == kDefaultPlay;
  // Every single has the same length; its comma form is at most one comma
  // after each character, which is exact for digit texts.
  TCompactShape shape = ShapeOf(ParseCompact(compact));
  // With a prefix of 3 bytes and 3 positions a comma line takes 3 + 5 = 8 bytes; the line break is
  // added in the test below.
  int64_t lineBytes = plain       ? shape.length
                      : commaForm ? prefixBytes + std::max<int64_t>(2 * shape.length - 1, 0)
                                  : prefixBytes + shape.length;
  if (!WithinSplitLimit(shape.count, MulSaturated(shape.count, lineBytes + 1), limit, error))
    return false;
  std::vector<std::string> singles;
  // This repeats the limit test on the bare singles, which are never longer than the finished
  // lines measured above.
  if (!ExpandCompact(compact, singles, limit, error)) return false;
  lines.reserve(lines.size() + singles.size());
  for (std::string& single : singles) {
    engine_ops::Count(single.size());
    if (plain) {
      lines.push_back(std::move(single));
    } else {
      lines.push_back(prefix + (commaForm ? ToCommaForm(single) : single));
    }
  }
  return true;
}

// ---------------------------------------------------------------- TLtcLotFunc

int64_t TLtcLotFunc::CountZoneBets(std::string_view numbers, int picks, int picks2) {
  if (picks <= 0) return 0;
  std::string_view first, second;
  if (!rules_detail::SplitZonesView(numbers, '+', first, second)) return 0;
  rules_detail::TZoneInfo one, two;
  // Bankers are not allowed in a count, so a text with "$" gives 0, as does a repeated or
  // malformed number.
  if (!rules_detail::ParseZone(first, 0, 99, false, one)) return 0;
  if (!rules_detail::ParseZone(second, 0, 99, false, two)) return 0;
  // Seven numbers at 6 picks give 7 ways; with two special numbers at 1 pick the total is 7 * 2 =
  // 14.
  int64_t count = Binomial(one.count, picks);
  if (picks2 > 0) {
    int64_t count2 = Binomial(two.count, picks2);
    if (!MulChecked(count, count2, count)) return 0;
  } else if (two.count > 0) {
    // Special numbers for a lottery without a special zone: not a bet.
    return 0;
  }
  return count;
}

namespace {

// The numbers of a zone as labels (NumberAt 1 ... NumberCount).
std::vector<std::string> ZoneLabels(std::string_view zone) {
  std::vector<std::string> labels;
  int64_t count = TLotFuncBase::NumberCount(zone);
  labels.reserve(static_cast<size_t>(count));
  engine_ops::Count(static_cast<uint64_t>(count));
  // Numbers are read by place, so a "$" between two of them acts as a separator just like a space.
  for (int64_t i = 1; i <= count; ++i) labels.push_back(TLotFuncBase::NumberAt(zone, i));
  return labels;
}

// Numbers written before the "$" of a zone: the bankers every line of the
// zone's split holds. 0 when the zone has none.
int64_t ZoneBankers(std::string_view zone) {
  const size_t dollar = zone.find('$');
  engine_ops::Count(dollar == std::string_view::npos ? zone.size() : dollar);
  // In "01 02$03" the "$" is at index 5, and (5 + 1) / 3 = 2 bankers stand before it.
  return dollar == std::string_view::npos ? 0 : static_cast<int64_t>(dollar + 1) / 3;
}

// Lines of one zone taken k at a time, in ascending lexicographic order of the
// positions in the zone, each holding the zone's bankers; the whole zone when
// it holds exactly k numbers.
int64_t ZoneLineCount(int64_t size, int k, bool subsets, int64_t bankers) {
  // Must agree with what ZoneLines writes, since the limit test and the reserve rely on it.
  // Without subsets each number is a line of its own. Seven numbers, k 6 and 2 bankers leave 4 of
  // 5 to choose, 5 lines.
  if (!subsets) return size;
  if (size == k) return 1;
  return BinomialSaturated(size, k, bankers);
}

// Writes what ZoneLineCount counts. The zone "01$02 03 04" with k 3 gives "01 02 03", "01 02 04"
// and "01 03 04".
void ZoneLines(std::string_view zone, int k, bool subsets, std::vector<std::string>& out) {
  std::vector<std::string> labels = ZoneLabels(zone);
  int64_t size = static_cast<int64_t>(labels.size());
  if (!subsets) {
    out = std::move(labels);
    return;
  }
  const int64_t bankers = ZoneBankers(zone);
  if (size == k) {
    std::string line(zone);
    // Here the zone is copied as written, so its banker mark has to become the ordinary separator.
    std::replace(line.begin(), line.end(), '$', ' ');
    out.push_back(std::move(line));
    return;
  }
  // No line can be formed in these cases; more bankers than k would also wrap the unsigned subset
  // size below.
  if (k <= 0 || size < k || bankers > k) return;
  // The bankers in front, then every (k - bankers)-subset of the others.
  std::string front;
  for (int64_t i = 0; i < bankers; ++i) front += labels[static_cast<size_t>(i)] + ' ';
  const size_t others = static_cast<size_t>(size - bankers);
  std::vector<size_t> index;
  FirstSubset(index, static_cast<size_t>(k - bankers));
  do {
    std::string line = front;
    engine_ops::Count(index.size() + 1);
    for (size_t i = 0; i < index.size(); ++i) {
      if (i > 0) line += ' ';
      line += labels[static_cast<size_t>(bankers) + index[i]];
    }
    // When the bankers alone fill the line, front ends in a space, which the trim removes.
    out.emplace_back(TStrFunc::Trim(line));
  } while (NextSubset(index, others));
}

// Lines and bytes of the split of one text, its line break and the prefix
// left out. A subset line is k two-character numbers with single spaces.
rules_detail::TSplitSize PickLineSize(std::string_view numbers, int picks, int picks2,
                                      std::string& first, std::string& second) {
  using rules_detail::TSplitSize;
  // An empty size means no lines. first and second are filled by SplitZones, so with picks of 0 or
  // less they stay as the caller passed them.
  if (picks <= 0) return {};
  if (!TLotFuncBase::SplitZones(numbers, '+', first, second)) return {};
  int64_t b = TLotFuncBase::NumberCount(first);
  if (b == 0) return {};
  auto zone = [](std::string_view text, int64_t size, int k, bool subsets) {
    // A zone taken whole is copied, so its own length counts; a subset line at k 6 takes 3 * 6 - 1
    // = 17 bytes.
    int64_t lineBytes = !subsets ? 2 : size == k ? static_cast<int64_t>(text.size()) : 3 * k - 1;
    int64_t count = ZoneLineCount(size, k, subsets, subsets ? ZoneBankers(text) : 0);
    return TSplitSize{count, MulSaturated(count, lineBytes)};
  };
  TSplitSize size = zone(first, b, picks, true);
  if (!second.empty()) {
    // The product pairs each first line with each second one, and the fixed byte is the "+"
    // between them: 17 + 1 + 2 = 20 bytes for six numbers with one special number. With picks2 at
    // 1 or below, each special number makes its own line.
    size = size * rules_detail::FixedBytes(1) *
           zone(second, TLotFuncBase::NumberCount(second), picks2, picks2 > 1);
  }
  return size;
}

// The second zone varies fastest: all its lines follow the first line of the first zone before the
// next one begins. Without a second zone no "+" is written.
void PickLines(const std::string& first, const std::string& second, int picks, int picks2,
               std::string_view prefix, std::vector<std::string>& lines) {
  std::vector<std::string> ones, twos;
  ZoneLines(first, picks, true, ones);
  if (second.empty()) {
    engine_ops::Count(ones.size());
    for (std::string& line : ones) lines.push_back(std::string(prefix) + line);
    return;
  }
  ZoneLines(second, picks2, picks2 > 1, twos);
  for (const std::string& one : ones) {
    engine_ops::Count(twos.size());
    for (const std::string& two : twos) {
      lines.push_back(std::string(prefix) + one + "+" + two);
    }
  }
}

}  // namespace

// Returns the number of lines appended, 0 when the text gives none and -1 when the limit is
// passed. The numbers themselves are not validated here, and zones with bankers are accepted,
// unlike in CountZoneBets.
int64_t TLtcLotFunc::SplitToSingles(std::string_view numbers, int picks,
                                    std::vector<std::string>& lines, int picks2, TSplitLimit limit,
                                    std::string* error) {
  std::string first, second;
  // The extra fixed byte is the line break after each line.
  rules_detail::TSplitSize size =
      PickLineSize(numbers, picks, picks2, first, second) * rules_detail::FixedBytes(1);
  if (!WithinSplitLimit(size.lines, size.bytes, limit, error)) return -1;
  int64_t count = size.lines;
  if (count == 0) return 0;
  size_t before = lines.size();
  lines.reserve(before + static_cast<size_t>(count));
  PickLines(first, second, picks, picks2, {}, lines);
  return static_cast<int64_t>(lines.size() - before);
}

// Measures the whole list first and writes in a second pass, so one limit covers the sum of all
// texts and a refusal writes nothing. source and lines must be different vectors, because the
// prefixes are views into the strings of source.
int64_t TLtcLotFunc::SplitListToSingles(const std::vector<std::string>& source, int picks,
                                        std::vector<std::string>& lines, int picks2,
                                        TSplitLimit limit, std::string* error) {
  struct TPart {
    std::string_view prefix;
    std::string first, second;
  };
  std::vector<TPart> parts(source.size());
  rules_detail::TSplitSize total;
  for (size_t i = 0; i < source.size(); ++i) {
    std::string_view line = source[i];
    size_t bar = line.find('|');
    std::string_view rest = line;
    if (bar != std::string_view::npos) {
      // The bar belongs to the prefix, so it is counted in the bytes and repeated on every line as
      // it stood, letter case included.
      parts[i].prefix = line.substr(0, bar + 1);
      rest = line.substr(bar + 1);
    }
    // Each line with the prefix in front and a line break after it.
    total = total + PickLineSize(rest, picks, picks2, parts[i].first, parts[i].second) *
                        rules_detail::FixedBytes(static_cast<int64_t>(parts[i].prefix.size()) + 1);
  }
  if (!WithinSplitLimit(total.lines, total.bytes, limit, error)) return -1;
  size_t before = lines.size();
  lines.reserve(before + static_cast<size_t>(total.lines));
  for (const TPart& part : parts) {
    // Blank texts, and texts that start with "+", added no lines to the total and are passed over
    // here too.
    if (part.first.empty()) continue;
    PickLines(part.first, part.second, picks, picks2, part.prefix, lines);
  }
  return static_cast<int64_t>(lines.size() - before);
}

std::string SplitBytesText(int64_t wanted, int64_t limit) {
  return "拆分后的文本 " +
         (wanted == kInt64Max ? std::string("超过 9223372036854775807") : std::to_string(wanted)) +
         " 字节，超过上限 " + std::to_string(limit) + " 字节，未拆分";
}

// Both limits are inclusive, and lines are tested before bytes, so a split that breaks both
// reports its lines. error may be null and is not touched on success.
bool WithinSplitLimit(int64_t lines, int64_t bytes, const TSplitLimit& limit, std::string* error) {
  if (lines > limit.lines) {
    if (error) *error = SplitLimitText(lines, limit.lines);
    return false;
  }
  if (bytes > limit.bytes) {
    if (error) *error = SplitBytesText(bytes, limit.bytes);
    return false;
  }
  return true;
}

std::string SplitLimitText(int64_t wanted, int64_t limit) {
  return "拆分后的单注数 " +
         (wanted == kInt64Max ? std::string("超过 9223372036854775807") : std::to_string(wanted)) +
         " 超过上限 " + std::to_string(limit) + "，未拆分";
}
