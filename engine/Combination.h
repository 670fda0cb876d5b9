// Binomial counts with bankers, and the enumerator that lists k-subsets of n
// numbers as text lines when a multiple bet has to be split into single bets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The most single-bet lines any split operation writes unless its caller
// passes another limit; a larger split is refused before anything is built.
inline constexpr int64_t kDefaultSplitLimit = 1'000'000;

// Ways to complete a b-number selection that already holds c bankers from a
// pool of a numbers: C(a - c, b - c). 0 when a < b, when there are more
// bankers than picks (c > b) or when any argument is negative. A count that
// does not fit in a signed 64-bit integer is 0: such a text is refused as not
// a bet rather than charged a wrapped-around amount.
int64_t Binomial(int64_t a, int64_t b, int64_t c = 0);

// As Binomial, but a count beyond int64 saturates to INT64_MAX. Used where a
// caller must compare against a limit (splits) rather than charge a count.
int64_t BinomialSaturated(int64_t a, int64_t b, int64_t c = 0);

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
  void Walk(int mode, int position);
  bool Accept(int mode) const;
};
