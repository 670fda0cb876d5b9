// Small parsing helpers shared by the rules source files; not part of the
// engine's interface.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Combination.h"
#include "engine/OpCounter.h"

namespace rules_detail {

inline constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();

// a * b, or false when it does not fit in int64 (both non-negative).
inline bool MulChecked(int64_t a, int64_t b, int64_t& out) {
  return !__builtin_mul_overflow(a, b, &out);
}

// a * b, saturating at INT64_MAX (both non-negative).
inline int64_t MulSaturated(int64_t a, int64_t b) {
  int64_t out = 0;
  return __builtin_mul_overflow(a, b, &out) ? kInt64Max : out;
}

inline int64_t AddSaturated(int64_t a, int64_t b) {
  int64_t out = 0;
  return __builtin_add_overflow(a, b, &out) ? kInt64Max : out;
}

// The lines and bytes a split would write, worked out before it writes
// anything. It multiplies like a dual number: joining every line of one
// expansion with every line of another gives a.lines * b.lines lines, and
// each line of a appears b.lines times (and the other way round), so the
// bytes are a.lines * b.bytes + a.bytes * b.lines. A fixed text of s bytes is
// {1, s}; a choice between texts is {how many, their bytes together}.
// Saturating at INT64_MAX.
struct TSplitSize {
  int64_t lines = 0;
  int64_t bytes = 0;
};
inline TSplitSize operator*(TSplitSize a, TSplitSize b) {
  return {MulSaturated(a.lines, b.lines),
          AddSaturated(MulSaturated(a.lines, b.bytes), MulSaturated(a.bytes, b.lines))};
}
inline TSplitSize operator+(TSplitSize a, TSplitSize b) {
  return {AddSaturated(a.lines, b.lines), AddSaturated(a.bytes, b.bytes)};
}
// A fixed text of the given length.
inline TSplitSize FixedBytes(int64_t bytes) { return {1, bytes}; }

// A zone of two-digit numbers separated by single spaces ("$" may stand once in
// place of a space to end the bankers when allowBankers). Every number must lie
// in low ... high and appear once. An empty zone is well formed with 0 numbers.
struct TZoneInfo {
  int64_t count = 0;    // numbers in the zone
  int64_t bankers = 0;  // numbers before "$"
  bool hasBankers = false;
};
bool ParseZone(std::string_view zone, int low, int high, bool allowBankers, TZoneInfo& info);

// Calls fn(item) for every separator-delimited item (empty ones included; an
// empty text is one empty item). fn may return bool to stop the walk early
// (false) or nothing to visit every item. Returns whether every item was
// visited. No copies, and a plain byte loop: the items are short and the
// count paths run millions of times a second.
template <typename Fn>
bool ForEachItem(std::string_view text, char separator, Fn&& fn) {
  auto visit = [&fn](std::string_view item) {
    if constexpr (std::is_void_v<std::invoke_result_t<Fn&, std::string_view>>) {
      fn(item);
      return true;
    } else {
      return static_cast<bool>(fn(item));
    }
  };
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != separator) continue;
    engine_ops::Count(i + 1 - start);
    if (!visit(std::string_view(text.data() + start, i - start))) return false;
    start = i + 1;
  }
  engine_ops::Count(text.size() - start + 1);
  return visit(std::string_view(text.data() + start, text.size() - start));
}

// The characters a digit position is written with (a digit, or one of the
// unplayed and unchosen marks); the comma form and the expansion of a compact
// text pass over every other character alike, so a count and the singles of
// its split read the same positions.
inline bool IsPositionChar(char ch) {
  return (ch >= '0' && ch <= '9') || ch == '-' || ch == 'X' || ch == '#' || ch == '*';
}

// The one compact-to-comma conversion (ToCommaForm): writes the comma form
// of a text without "," into out, which holds at least twice its length, and
// returns the length written. balanced (when given) tells whether every "("
// was closed by a ")" before the next bracket.
size_t CommaFormInto(std::string_view compact, char* out, bool* balanced = nullptr);

// The comma form of digit-position numbers, built in a local buffer for
// texts of ordinary length so the count paths do not allocate.
class TCommaText {
 public:
  explicit TCommaText(std::string_view numbers);
  // data_ points into this object, so it is neither copied nor moved.
  TCommaText(const TCommaText&) = delete;
  TCommaText& operator=(const TCommaText&) = delete;
  std::string_view View() const { return {data_, size_}; }
  // Replaces every character of from by to.
  void Replace(std::string_view from, char to) {
    engine_ops::Count(size_ * from.size());
    for (size_t i = 0; i < size_; ++i) {
      if (from.find(data_[i]) != std::string_view::npos) data_[i] = to;
    }
  }

 private:
  char local_[128];
  std::string heap_;
  char* data_ = local_;
  size_t size_ = 0;
};

// Product over the positions of a text already in comma form (no second
// conversion: a one-position comma text would read as several positions).
int64_t CommaProduct(std::string_view comma, bool optionsBySlash);

// One pass over digit-position numbers in either form: the product of the
// position sizes (0 for an empty position or beyond int64), the number of
// positions that are a single character of unplayed (e.g. "-", "#", "X"), how
// many positions there are, and whether every other position is a run of
// distinct digits (a position like "22" or "1a" would charge bets that do not
// exist, so the digit lotteries refuse it).
struct TPositionScan {
  int64_t product = 0;
  int64_t unplayed = 0;
  int64_t positions = 0;
  bool digitsOnly = true;
};
TPositionScan ScanPositions(std::string_view numbers, std::string_view unplayed);
// The same scan of a text already in comma form: converting it again would
// read a one-position text ("(05641)" is "05641") as five positions.
TPositionScan ScanCommaPositions(std::string_view comma, std::string_view unplayed);

// SplitZones without copies: trims, cuts at the first separator, trims both.
bool SplitZonesView(std::string_view text, char separator, std::string_view& first,
                    std::string_view& second);

// Parses "a,b,c" sums; false when an item is not a number. Values outside
// 0 ... 255 are left out of the set.
bool ParseSumSet(std::string_view sums, bool (&set)[256]);

// The lines of a sum play's split: "code|s" once for every sum of the set, in
// the order written (a sum written twice is one sum, as its count says).
// False (nothing written, error set) beyond the limit.
bool SumLines(std::string_view prefix, std::string_view sums, std::vector<std::string>& lines,
              const TSplitLimit& limit, std::string* error);

}  // namespace rules_detail
