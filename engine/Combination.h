// Binomial counts with bankers, and the enumerator that lists k-subsets of n
// numbers as text lines when a multiple bet has to be split into single bets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/OpCounter.h"

// The most single-bet lines any split operation writes unless its caller
// passes another limit; a larger split is refused before anything is built.
inline constexpr int64_t kDefaultSplitLimit = 1'000'000;
// The most bytes of text a split writes (each line with one line break)
// unless its caller passes another bound: half a million lines of a long odds
// text would otherwise fill tens of gigabytes while staying under the line
// limit. Like the line limit it is checked before anything is built.
inline constexpr int64_t kDefaultSplitBytes = int64_t{64} << 20;

// The bounds of one split. A plain number is a line limit with the default
// byte bound, so callers that pass a line count keep working.
struct TSplitLimit {
  TSplitLimit(int64_t lines_ = kDefaultSplitLimit, int64_t bytes_ = kDefaultSplitBytes)
      : lines(lines_), bytes(bytes_) {}
  int64_t lines;
  int64_t bytes;
};

// Ways to complete a b-number selection that already holds c bankers from a
// pool of a numbers: C(a - c, b - c). 0 when a < b, when there are more
// bankers than picks (c > b) or when any argument is negative. A count that
// does not fit in a signed 64-bit integer is 0: such a text is refused as not
// a bet rather than charged a wrapped-around amount.
int64_t Binomial(int64_t a, int64_t b, int64_t c = 0);

// As Binomial, but a count beyond int64 saturates to INT64_MAX. Used where a
// caller must compare against a limit (splits) rather than charge a count.
int64_t BinomialSaturated(int64_t a, int64_t b, int64_t c = 0);

// The one k-subset walk of the engine: index holds k ascending positions
// below n, starting at 0, 1, ..., k - 1 (FirstSubset). NextSubset steps it to
// the next k-subset in ascending lexicographic order and returns false after
// the last. Used by the enumerator below, the pick-number split and the pass
// expansion of the odds bets.
inline void FirstSubset(std::vector<size_t>& index, size_t k) {
  index.resize(k);
  for (size_t i = 0; i < k; ++i) index[i] = i;
}
inline bool NextSubset(std::vector<size_t>& index, size_t n) {
  const size_t k = index.size();
  // The rightmost position that can still move up.
  size_t i = k;
  while (i > 0 && index[i - 1] == n - k + (i - 1)) --i;
  engine_ops::Count(k - i + 1);
  if (i == 0) return false;
  ++index[i - 1];
  for (size_t j = i; j < k; ++j) index[j] = index[j - 1] + 1;
  return true;
}

// The one odometer of the engine's expansions: choice[i] runs over
// 0 ... sizeOf(i) - 1 with the last wheel turning fastest, so the first
// varies slowest. Steps to the next choice and returns false after the last
// (every size at least 1).
template <typename SizeOf>
bool NextChoice(std::vector<size_t>& choice, SizeOf&& sizeOf) {
  for (size_t i = choice.size(); i-- > 0;) {
    engine_ops::Count();
    if (++choice[i] < static_cast<size_t>(sizeOf(i))) return true;
    choice[i] = 0;
  }
  return false;
}

using TByteArray = std::vector<uint8_t>;
using TChipResult = std::vector<TByteArray>;

// One banker set of the banker-sets mode: its numbers (ascending) and how many
// of them every combination must hold.
struct TDanSet {
  int32_t count = 0;
  TByteArray numbers;
  int32_t min = 0;
  int32_t max = 0;
};
using TArrDanSet = std::vector<TDanSet>;

// Lists the k-subsets of the numbers 1 ... n in ascending lexicographic order
// and prints them through a label per number.
class TCombination {
 public:
  // Modes of Enumerate.
  static constexpr int kPlain = 0;
  static constexpr int kPositional = 1;  // per-position bounds, optional repeats
  static constexpr int kBankers = 2;     // one banker set, bankerMin ... bankerMax
  static constexpr int kBankerSets = 3;  // several banker sets, each with bounds

  TCombination(uint8_t n, uint8_t bankerCount, uint8_t k);

  // Replaces the labels by the lines of text (CR LF or LF separated); label i
  // is printed for number i, so callers start with an empty line. Returns
  // whether there are more labels than n.
  bool SetLabels(std::string_view text);
  // Same with the labels given as a list (label 0 first).
  bool SetLabels(std::vector<std::string> labels);

  // Clears the results and lists the combinations of the mode. Refuses (false,
  // nothing stored) when C(n, k) exceeds limit, so no caller can exhaust memory.
  bool Enumerate(int mode = kPlain, int64_t limit = kDefaultSplitLimit);

  // Appends one line per stored combination: the labels of its numbers joined
  // by single spaces, trimmed, with suffix appended. Returns how many it added.
  int32_t WriteTo(std::vector<std::string>& lines) const;

  uint8_t n = 0;
  uint8_t k = 0;
  std::vector<bool> available;  // indices 0 ... n
  TByteArray lowBound;          // per position, mode 1
  TByteArray highBound;         // per position, mode 1
  bool allowRepeat = false;     // mode 1: positions independent
  int32_t resultCount = 0;
  TByteArray bankers;  // mode 2
  uint8_t bankerCount = 0;
  int32_t bankerMin = 0;
  int32_t bankerMax = 0;
  TArrDanSet bankerSets;  // mode 3
  TChipResult results;
  TByteArray current;
  std::vector<std::string> labels;
  std::string suffix;

 private:
  // Positional ranges (mode 1); the other modes walk the plain k-subsets.
  void Walk(int position);
  bool Accept(int mode) const;
};
