#include "engine/Combination.h"

#include <algorithm>
#include <limits>

#include "engine/RulesDetail.h"
#include "engine/TLotFuncBase.h"

namespace {

using rules_detail::kInt64Max;

// Pascal's triangle up to n = 66, the largest n whose every C(n, k) fits in
// int64; the counts of ordinary bets are table look-ups.
constexpr int kTableRows = 67;
struct TPascal {
  int64_t value[kTableRows][kTableRows] = {};
};
constexpr TPascal MakePascal() {
  TPascal t;
  for (int n = 0; n < kTableRows; ++n) {
    t.value[n][0] = 1;
    for (int k = 1; k <= n; ++k) t.value[n][k] = t.value[n - 1][k - 1] + t.value[n - 1][k];
  }
  return t;
}
constexpr TPascal kPascal = MakePascal();

// C(n, k) for 0 <= k <= n; false when it does not fit in int64. Runs the
// multiplicative form over min(k, n - k) steps: the partial values rise, so an
// overflow on the way means the result overflows too.
bool CheckedChoose(int64_t n, int64_t k, int64_t& out) {
  if (n < kTableRows) {
    out = kPascal.value[n][k];
    return true;
  }
  k = std::min(k, n - k);
  int64_t r = 1;
  for (int64_t i = 0; i < k; ++i) {
    int64_t product = 0;
    if (rules_detail::MulChecked(r, n - i, product)) {
      r = product / (i + 1);
    } else {
      __int128 wide = static_cast<__int128>(r) * (n - i) / (i + 1);
      if (wide > kInt64Max) return false;
      r = static_cast<int64_t>(wide);
    }
  }
  out = r;
  return true;
}

// Shared guard of both public forms; returns false with out = 0 for the
// guarded zero cases, false with out = -1 on overflow.
bool BinomialCore(int64_t a, int64_t b, int64_t c, int64_t& out) {
  out = 0;
  if (a < 0 || b < 0 || c < 0 || a < b || c > b) return false;
  if (b == c) {
    out = 1;
    return true;
  }
  if (!CheckedChoose(a - c, b - c, out)) {
    out = -1;
    return false;
  }
  return true;
}

}  // namespace

int64_t Binomial(int64_t a, int64_t b, int64_t c) {
  int64_t r = 0;
  return BinomialCore(a, b, c, r) ? r : 0;
}

int64_t BinomialSaturated(int64_t a, int64_t b, int64_t c) {
  int64_t r = 0;
  if (BinomialCore(a, b, c, r)) return r;
  return r < 0 ? kInt64Max : 0;
}

TCombination::TCombination(uint8_t n_, uint8_t bankerCount_, uint8_t k_)
    : n(n_),
      k(k_),
      available(static_cast<size_t>(n_) + 1, true),
      lowBound(k_, 1),
      highBound(k_, n_),
      bankers(bankerCount_, 0),
      bankerCount(bankerCount_),
      bankerMin(bankerCount_),
      bankerMax(bankerCount_),
      current(k_, 0) {}

bool TCombination::SetLabels(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  // A text ending in a line break has no further (empty) label after it.
  if (!text.empty() && text.back() == '\n') lines.pop_back();
  return SetLabels(std::move(lines));
}

bool TCombination::SetLabels(std::vector<std::string> newLabels) {
  labels = std::move(newLabels);
  return labels.size() > n;
}

bool TCombination::Enumerate(int mode, int64_t limit) {
  resultCount = 0;
  results.clear();
  // Every mode stores a subset of the plain combinations (mode 1 with repeats
  // may store more: at most the product of the position ranges).
  int64_t bound = BinomialSaturated(n, k);
  if (mode == kPositional && allowRepeat) {
    bound = 1;
    for (size_t p = 0; p < k; ++p) {
      int64_t width = p < highBound.size() && p < lowBound.size() && highBound[p] >= lowBound[p]
                          ? highBound[p] - lowBound[p] + 1
                          : 0;
      bound = rules_detail::MulSaturated(bound, width);
    }
  }
  if (bound > limit || bound > std::numeric_limits<int32_t>::max()) return false;
  results.reserve(static_cast<size_t>(bound));
  std::fill(available.begin(), available.end(), true);
  current.assign(k, 0);
  if (mode == kPositional) {
    Walk(0);
    return true;
  }
  if (k > n) return true;
  std::vector<size_t> index;
  FirstSubset(index, k);
  do {
    for (size_t i = 0; i < k; ++i) current[i] = static_cast<uint8_t>(index[i] + 1);
    if (Accept(mode)) {
      results.push_back(current);
      ++resultCount;
    }
  } while (NextSubset(index, n));
  return true;
}

bool TCombination::Accept(int mode) const {
  auto membersIn = [this](const TByteArray& set) {
    // Both sequences ascend, so one forward merge counts the common members.
    int32_t found = 0;
    size_t i = 0, j = 0;
    while (i < set.size() && j < current.size()) {
      if (set[i] == current[j]) {
        ++found;
        ++i;
        ++j;
      } else if (set[i] < current[j]) {
        ++i;
      } else {
        ++j;
      }
    }
    return found;
  };
  if (mode == kBankers) {
    if (bankerCount == 0) return true;
    TByteArray sorted(bankers.begin(), bankers.end());
    std::sort(sorted.begin(), sorted.end());
    int32_t found = membersIn(sorted);
    return found >= bankerMin && found <= bankerMax;
  }
  if (mode == kBankerSets) {
    for (const TDanSet& set : bankerSets) {
      int32_t found = membersIn(set.numbers);
      if (found < set.min || found > set.max) return false;
    }
  }
  return true;
}

void TCombination::Walk(int position) {
  if (position == k) {
    results.push_back(current);
    ++resultCount;
    return;
  }
  int first = position == 0 ? 1 : current[position - 1] + 1;
  int low = lowBound[position];
  first = allowRepeat ? low : std::max(first, low);
  int last = highBound[position];
  bool consume = !allowRepeat;
  for (int i = std::max(first, 1); i <= last && i <= n; ++i) {
    if (consume && !available[i]) continue;
    current[position] = static_cast<uint8_t>(i);
    if (consume) available[i] = false;
    Walk(position + 1);
    if (consume) available[i] = true;
  }
}

int32_t TCombination::WriteTo(std::vector<std::string>& lines) const {
  int32_t written = 0;
  for (int32_t r = 0; r < resultCount && r < static_cast<int32_t>(results.size()); ++r) {
    const TByteArray& combination = results[r];
    if (combination.size() < k) break;
    std::string line;
    for (size_t i = 0; i < k; ++i) {
      if (i > 0) line += ' ';
      if (combination[i] < labels.size()) line += labels[combination[i]];
    }
    line = std::string(TStrFunc::Trim(line)) + suffix;
    lines.push_back(std::move(line));
    ++written;
  }
  return written;
}
