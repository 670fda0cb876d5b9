// Small parsing helpers shared by the rules source files; not part of the
// engine's interface.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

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

// A zone of two-digit numbers separated by single spaces ("$" may stand once in
// place of a space to end the bankers when allowBankers). Every number must lie
// in low ... high and appear once. An empty zone is well formed with 0 numbers.
struct TZoneInfo {
  int64_t count = 0;    // numbers in the zone
  int64_t bankers = 0;  // numbers before "$"
  bool hasBankers = false;
};
bool ParseZone(std::string_view zone, int low, int high, bool allowBankers, TZoneInfo& info);

// Parses "a,b,c" sums; false when an item is not a number. Values outside
// 0 ... 255 are left out of the set.
bool ParseSumSet(std::string_view sums, bool (&set)[256]);

}  // namespace rules_detail
