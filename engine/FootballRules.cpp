#include "engine/FootballRules.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/RulesDetail.h"
#include "engine/TLotBuyBase.h"

using rules_detail::AddSaturated;
using rules_detail::FixedBytes;
using rules_detail::ForEachItem;
using rules_detail::MulSaturated;
using rules_detail::TSplitSize;

namespace {

constexpr int64_t kSat = rules_detail::kInt64Max;

// Counts are non-negative and saturate at kSat, so that a later product with
// 0 is still exactly 0 and anything else stays "too big"; a count that did
// not fit in 64 bits is not a bet.
int64_t FitOrZero(int64_t v) { return v == kSat ? 0 : v; }

// A short list that keeps its first N values on the stack: the counting
// paths allocate nothing for texts of ordinary length.
template <typename T, size_t N>
class TShortList {
 public:
  TShortList() = default;
  TShortList(const TShortList&) = delete;
  TShortList& operator=(const TShortList&) = delete;
  // The values stay inline while there are at most N; from the first one
  // beyond, all of them are on the heap.
  [[gnu::always_inline]] void push_back(T value) {
    if (size_ < N) {
      inline_[size_++] = value;
      return;
    }
    if (size_ == N) heap_.assign(inline_, inline_ + N);
    heap_.push_back(value);
    ++size_;
  }
  size_t size() const { return size_; }
  T* begin() { return size_ <= N ? inline_ : heap_.data(); }
  T* end() { return begin() + size_; }
  const T* begin() const { return size_ <= N ? inline_ : heap_.data(); }
  const T* end() const { return begin() + size_; }

 private:
  T inline_[N];
  size_t size_ = 0;
  std::vector<T> heap_;
};

// Saturating arithmetic of counts and of split sizes, for the sums below.
int64_t Times(int64_t a, int64_t b) { return MulSaturated(a, b); }
TSplitSize Times(TSplitSize a, TSplitSize b) { return a * b; }
int64_t Plus(int64_t a, int64_t b) { return AddSaturated(a, b); }
TSplitSize Plus(TSplitSize a, TSplitSize b) { return a + b; }

// Elementary symmetric sums e_0 .. e_k of the values added so far (the sum
// over every set of j values of their product), saturating: over counts they
// are the bets of the passes, over split sizes the lines and bytes of the
// pass expansion. Small k stays on the stack. When the number of values to
// come is known, only the levels that can still reach lowest ... k are kept
// up to date, so k close to the number of values costs little.
template <typename T>
class SymmetricSums {
 public:
  SymmetricSums(T one, int64_t k, int64_t total = -1, int64_t lowest = -1)
      : k_(k), total_(total), lowest_(lowest < 0 ? k : lowest) {
    if (k_ + 1 > kInline) heap_.resize(static_cast<size_t>(k_) + 1);
    e_ = heap_.empty() ? inline_ : heap_.data();
    std::fill(e_, e_ + k_ + 1, T{});
    e_[0] = one;
  }
  SymmetricSums(const SymmetricSums&) = delete;
  SymmetricSums& operator=(const SymmetricSums&) = delete;

  void Add(T c) {
    ++seen_;
    const int64_t lo = total_ < 0 ? 1 : std::max<int64_t>(1, lowest_ - (total_ - seen_));
    engine_ops::Count(static_cast<uint64_t>(std::max<int64_t>(std::min(seen_, k_) - lo + 1, 0)));
    for (int64_t j = std::min(seen_, k_); j >= lo; --j) e_[j] = Plus(e_[j], Times(e_[j - 1], c));
  }
  T operator[](int64_t j) const { return e_[j]; }

 private:
  static constexpr int64_t kInline = 16;
  int64_t k_;
  int64_t total_;
  int64_t lowest_;
  int64_t seen_ = 0;
  T inline_[kInline];
  std::vector<T> heap_;
  T* e_;
};

// Fixed-point value x 10000 rounded to the nearest integer, halves to even.
int64_t RoundFixed(__int128 x) {
  __int128 q = x / 10000, r = x % 10000;
  if (r < 0) {
    r += 10000;
    --q;
  }
  if (r > 5000 || (r == 5000 && (q & 1))) ++q;
  if (q > kSat) return kSat;
  if (q < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(q);
}

// "%0.<decimals>f" of a positive fixed-point value below 100.
std::string FixedText(int64_t raw, int decimals) {
  const int64_t unit = decimals == 1 ? 1000 : 100;
  const int64_t scaled = (raw + unit / 2) / unit;  // decimal half away from zero
  const int64_t den = decimals == 1 ? 10 : 100;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%lld.%0*lld", static_cast<long long>(scaled / den), decimals,
                static_cast<long long>(scaled % den));
  return buf;
}

constexpr std::array<std::string_view, 31> kCbfOptions = {
    "1:0", "2:0",    "2:1", "3:0",    "3:1", "3:2", "4:0", "4:1", "4:2",   "5:0", "5:1",
    "5:2", "胜其它", "0:1", "0:2",    "1:2", "0:3", "1:3", "2:3", "0:4",   "1:4", "2:4",
    "0:5", "1:5",    "2:5", "负其它", "0:0", "1:1", "2:2", "3:3", "平其它"};
constexpr std::array<std::string_view, 9> kBqcOptions = {"3-3", "3-1", "3-0", "1-3", "1-1",
                                                         "1-0", "0-3", "0-1", "0-0"};

// Option indices of the one-character plays and of the scores "h:a" and
// half/full results "h-f", looked up instead of searched: the count reads
// every option of every match. -1 where the play has no such option.
struct TOptionTables {
  int8_t single[4][256];  // SPF, JQS, SXP by their character (kinds 1 ... 3)
  int8_t score[10][10];   // CBF "h:a" by home and away digit
  int8_t result[256];     // 0, 1, 2 for "3", "1", "0"
};

constexpr TOptionTables MakeOptionTables() {
  TOptionTables t{};
  for (auto& play : t.single)
    for (int8_t& index : play) index = -1;
  for (auto& home : t.score)
    for (int8_t& index : home) index = -1;
  for (int8_t& index : t.result) index = -1;
  const std::string_view codes[4] = {"", "310", "01234567", "3210"};
  for (int kind = 1; kind <= 3; ++kind)
    for (size_t i = 0; i < codes[kind].size(); ++i)
      t.single[kind][static_cast<unsigned char>(codes[kind][i])] = static_cast<int8_t>(i);
  for (size_t i = 0; i < kCbfOptions.size(); ++i) {
    std::string_view score = kCbfOptions[i];
    if (score.size() == 3) t.score[score[0] - '0'][score[2] - '0'] = static_cast<int8_t>(i);
  }
  t.result[static_cast<unsigned char>('3')] = 0;
  t.result[static_cast<unsigned char>('1')] = 1;
  t.result[static_cast<unsigned char>('0')] = 2;
  return t;
}

constexpr TOptionTables kOptionTables = MakeOptionTables();

// Index of an option in the options of its play kind (the order of the odds
// row's columns), or -1 when the play has no such option. The indices are
// below 32, so a set of options fits a 32-bit mask.
[[gnu::always_inline]] inline int OptionIndex(int kind, std::string_view option) {
  auto digit = [](char ch) { return ch >= '0' && ch <= '9' ? ch - '0' : -1; };
  switch (kind) {
    case 1:
    case 2:
    case 3:
      return option.size() == 1 ? kOptionTables.single[kind][static_cast<unsigned char>(option[0])]
                                : -1;
    case 4: {
      if (option.size() == 3 && option[1] == ':') {
        const int home = digit(option[0]), away = digit(option[2]);
        return home < 0 || away < 0 ? -1 : kOptionTables.score[home][away];
      }
      // The three "other score" options.
      for (int i : {12, 25, 30})
        if (kCbfOptions[static_cast<size_t>(i)] == option) return i;
      return -1;
    }
    case 5: {
      if (option.size() != 3 || option[1] != '-') return -1;
      const int half = kOptionTables.result[static_cast<unsigned char>(option[0])];
      const int full = kOptionTables.result[static_cast<unsigned char>(option[2])];
      return half < 0 || full < 0 ? -1 : half * 3 + full;
    }
    default:
      return -1;
  }
}

// The SP of an option in its play's columns of the row (the columns follow
// the order of the play's options); 0 for an option the play does not have.
int64_t OptionSp(const TOddSpRec& row, int kind, std::string_view option) {
  const int index = OptionIndex(kind, option);
  if (index < 0) return 0;
  switch (kind) {
    case 1:
      return row.spf[index];
    case 2:
      return row.jqs[index];
    case 4:
      return row.cbf[index];
    case 5:
      return row.bqc[index];
    default:  // SXP lines are not priced
      return 0;
  }
}

std::string_view SpfWord(char c) {
  switch (c) {
    case '3':
      return "胜";
    case '1':
      return "平";
    case '0':
      return "负";
    default:
      return {};
  }
}

// Options chosen in one match as the selection counts read it: 0 for an
// empty match or one ending in "=", otherwise the "/"s plus 1.
int64_t SelectionCount(std::string_view match) {
  match = TStrFunc::Trim(match);
  if (match.empty() || match.back() == '=') return 0;
  return TStrFunc::CountChar(match, '/') + 1;
}

using TCounts = TShortList<int64_t, 16>;
// A match id as the duplicate check compares it: its first eight bytes as
// one number (match ids are eight digits), the whole text behind them.
struct TMatchId {
  uint64_t head;
  const char* data;
  size_t size;
  bool operator==(const TMatchId& o) const {
    return head == o.head && size == o.size &&
           (size <= 8 || std::memcmp(data + 8, o.data + 8, size - 8) == 0);
  }
  bool operator<(const TMatchId& o) const {
    return std::string_view(data, size) < std::string_view(o.data, o.size);
  }
};

TMatchId IdOf(std::string_view id) {
  TMatchId key{0, id.data(), id.size()};
  if (id.size() >= 8) {
    std::memcpy(&key.head, id.data(), 8);
  } else {
    for (size_t i = 0; i < id.size(); ++i)
      key.head |= uint64_t{static_cast<unsigned char>(id[i])} << (8 * i);
  }
  return key;
}

using TIds = TShortList<TMatchId, 32>;

// Reads the option of its play at p and moves p past it: one character for
// SPF, JQS and SXP, "h:a" or one of the three "other" scores for CBF, "h-f"
// for BQC. The option's index, or -1 (p anywhere) when none is there.
[[gnu::always_inline]] inline int ReadOption(int kind, const char*& p, const char* end) {
  const size_t left = static_cast<size_t>(end - p);
  if (kind <= 3) return OptionIndex(kind, std::string_view(p++, 1));
  if (left >= 3 && p[1] == (kind == 4 ? ':' : '-')) {
    const int at = OptionIndex(kind, std::string_view(p, 3));
    p += 3;
    return at;
  }
  if (kind != 4) return -1;
  for (int i : {12, 25, 30}) {
    const std::string_view other = kCbfOptions[static_cast<size_t>(i)];
    if (left >= other.size() && std::memcmp(p, other.data(), other.size()) == 0) {
      p += other.size();
      return i;
    }
  }
  return -1;
}

// Reads the option counts of the matches of one part of a selections text
// (the bankers or the others); an empty part has no matches. Without a play
// kind (0) these are the selection counts. With one, every match other than
// an empty one needs "=" and options of the play, each once ("id=" alone has
// none); the ids of the matches go to ids. False when a match is malformed.
// One pass over the characters: the count reads every match of every text.
bool ReadMatches(std::string_view part, int kind, TCounts& counts, TIds& ids) {
  if (TStrFunc::Trim(part).empty()) return true;
  if (kind <= 0) {
    ForEachItem(part, ',',
                [&counts](std::string_view match) { counts.push_back(SelectionCount(match)); });
    return true;
  }
  const char* p = part.data();
  const char* const end = p + part.size();
  engine_ops::Count(part.size());
  auto text = [](const char* from, const char* to) {
    return TStrFunc::Trim(std::string_view(from, static_cast<size_t>(to - from)));
  };
  for (;;) {
    const char* start = p;
    while (p < end && *p != '=' && *p != ',') ++p;
    if (p == end || *p == ',') {
      // No "=": only an empty match, which chooses nothing.
      if (!text(start, p).empty()) return false;
      counts.push_back(0);
    } else {
      const std::string_view id = text(start, p);
      // "/" separates options and "$" ends the bankers: a match id holding
      // either would be cut apart into other matches when the bet is split
      // into single bets.
      for (char ch : id)
        if (ch == '/' || ch == '$') return false;
      ids.push_back(IdOf(id));
      ++p;
      uint32_t seen = 0;
      int64_t count = 0;
      for (;;) {
        while (p < end && TStrFunc::IsBlank(*p)) ++p;
        if (p == end || *p == ',') {
          // Nothing after "=" chooses nothing; nothing after "/" is no option.
          if (count == 0) break;
          return false;
        }
        const int at = ReadOption(kind, p, end);
        if (at < 0 || ((seen >> at) & 1u) != 0) return false;
        seen |= 1u << at;
        ++count;
        while (p < end && TStrFunc::IsBlank(*p)) ++p;
        if (p == end || *p == ',') break;
        if (*p++ != '/') return false;
      }
      counts.push_back(count);
    }
    if (p == end) return true;
    ++p;
  }
}

// Whether no match is chosen twice: a pass of a match with itself has
// outcomes that cannot happen.
bool DistinctIds(TIds& ids) {
  const size_t n = ids.size();
  const TMatchId* id = ids.begin();
  if (n <= 16) {
    engine_ops::Count(n * n);
    for (size_t i = 1; i < n; ++i)
      for (size_t j = 0; j < i; ++j)
        if (id[i] == id[j]) return false;
    return true;
  }
  engine_ops::Count(n * static_cast<size_t>(std::bit_width(n)));
  std::sort(ids.begin(), ids.end());
  return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
}

// The parts of an odds BetText, without copies.
bool SplitOddsView(std::string_view text, std::string_view& play, std::string_view& selections,
                   std::string_view& pass) {
  if (text.size() < 4 || text[3] != '|') return false;
  std::string_view rest = TStrFunc::Trim(text.substr(4));
  size_t bar = rest.find('|');
  if (bar == std::string_view::npos || bar < 1) return false;
  play = TStrFunc::Trim(text.substr(0, 3));
  selections = TStrFunc::Trim(rest.substr(0, bar));
  pass = TStrFunc::Trim(rest.substr(bar + 1));
  return true;
}

// A number of a pass as written ("4" of "4*11"): no blanks, within int.
bool PassNumber(std::string_view text, int& value) {
  int64_t v = 0;
  if (text.empty() || TStrFunc::IsBlank(text.front()) || TStrFunc::IsBlank(text.back()) ||
      !TStrFunc::ParseInt(text, v) || v < std::numeric_limits<int>::min() ||
      v > std::numeric_limits<int>::max())
    return false;
  value = static_cast<int>(v);
  return true;
}

void ParsePassView(std::string_view pass, int& m, int& n) {
  m = 0;
  n = 0;
  if (pass == "单关") {
    m = n = 1;
    return;
  }
  size_t star = pass.find('*');
  if (star == std::string_view::npos || star < 1) return;
  int a = 0, b = 0;
  const bool okA = PassNumber(pass.substr(0, star), a);
  const bool okB = PassNumber(pass.substr(star + 1), b);
  n = okB ? b : 0;
  m = okA && okB ? a : 0;
}

// The lowest level of sub-passes a combined pass m*n adds down to (a 4*11 is
// its 4-, 3- and 2-match passes); m for a plain pass and for any m*n not
// known as a combination.
int CombinedLowest(int m, int n) {
  struct Combined {
    int m, n, lowest;
  };
  static constexpr Combined kCombined[] = {
      {2, 3, 1},  {3, 4, 2},  {3, 7, 1}, {4, 5, 3},  {4, 11, 2}, {4, 15, 1}, {5, 6, 4}, {5, 16, 3},
      {5, 26, 2}, {5, 31, 1}, {6, 7, 5}, {6, 22, 4}, {6, 42, 3}, {6, 57, 2}, {6, 63, 1}};
  if (n > 1)
    for (const Combined& k : kCombined)
      if (k.m == m && k.n == n) return k.lowest;
  return m;
}

// Bets of an m*n pass over matches with the given option counts.
int64_t PassCount(const TCounts& counts, int m, int n) {
  if (m <= 0 || n <= 0) return 0;
  const int64_t N = static_cast<int64_t>(counts.size());
  if (N < m) return 0;
  engine_ops::Count(static_cast<uint64_t>(N));
  // A one-match pass ("单关", and "1*n" whatever n) is every option.
  if (m == 1) {
    int64_t sum = 0;
    for (int64_t c : counts) sum = AddSaturated(sum, c);
    return FitOrZero(sum);
  }
  if (n > 1 && N != m) return 0;
  if (n == 1 && N == m) {
    int64_t product = 1;
    for (int64_t c : counts) product = MulSaturated(product, c);
    return FitOrZero(product);
  }
  // Combined passes: the lowest level of sub-passes each adds down to.
  const int lowest = CombinedLowest(m, n);
  // Sums of more than five matches were formed by walking every subset,
  // which stops beyond 25 matches; the count keeps that bound.
  if (lowest > 5 && N > 25) return 0;
  SymmetricSums<int64_t> e(1, m, N, lowest);
  for (int64_t c : counts) e.Add(c);
  int64_t total = 0;
  for (int level = lowest; level <= m; ++level)
    if (level <= 5 || N <= 25) total = AddSaturated(total, e[level]);
  return FitOrZero(total);
}

// The selections of an odds bet read and checked for the play: the banker
// and other matches' option counts. False when the play is unknown, a match
// is malformed or a match is chosen twice.
struct TOddsSelections {
  bool hasDollar = false;
  std::string_view bankerText, otherText;
  TCounts bankers, others;
};

bool ReadSelections(std::string_view play, std::string_view selections, TOddsSelections& read) {
  const int kind = TOddZcFunc::PlayKind(play);
  if (kind == 0) return false;
  const size_t dollar = selections.find('$');
  read.hasDollar = dollar != std::string_view::npos;
  read.otherText = selections;
  if (read.hasDollar) {
    read.bankerText = TStrFunc::Trim(selections.substr(0, dollar));
    read.otherText = TStrFunc::Trim(selections.substr(dollar + 1));
  }
  TIds ids;
  return ReadMatches(read.bankerText, kind, read.bankers, ids) &&
         ReadMatches(read.otherText, kind, read.others, ids) && DistinctIds(ids);
}

// Lines and bytes of a text whose pieces between the separator characters
// are "/"-alternatives, as ExpandSelections writes it: one line per choice of
// one alternative in every piece, each separator written once per line.
TSplitSize AlternativesSize(std::string_view text, std::string_view separators) {
  TSplitSize size = FixedBytes(0);
  size_t start = 0;
  engine_ops::Count((text.size() + 1) * separators.size());
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && separators.find(text[i]) == std::string_view::npos) continue;
    const std::string_view piece = text.substr(start, i - start);
    const int64_t alternatives = TStrFunc::CountChar(piece, '/') + 1;
    const int64_t bytes = static_cast<int64_t>(piece.size()) - (alternatives - 1);
    size = size * TSplitSize{alternatives, bytes};
    if (i < text.size()) size = size * FixedBytes(1);
    start = i + 1;
  }
  return size;
}

// One match as the expansion sees it: every "/" doubles its lines.
TSplitSize MatchSize(std::string_view match) { return AlternativesSize(match, "="); }

// An odds bet taken apart for the pass expansion.
struct OddsBet {
  TOddsBetParts parts;
  int m = 0, n = 0;
  bool hasBankers = false;
  std::vector<std::string_view> bankers;  // empty when there are none
  std::vector<std::string_view> others;
};

// Takes an odds bet apart and checks the conditions under which it has pass
// lines at all; false means "no lines". The views point into bet.parts.
bool ParseForPasses(std::string_view betText, OddsBet& bet) {
  if (!TOddZcFunc::SplitOddsBet(betText, bet.parts)) return false;
  if (!TOddZcFunc::ValidSelections(bet.parts.play, bet.parts.selections)) return false;
  TOddZcFunc::ParsePass(bet.parts.pass, bet.m, bet.n);
  if (bet.m <= 0 || bet.n <= 0) return false;
  std::string_view sel = bet.parts.selections;
  std::string_view other = sel;
  size_t dollar = sel.find('$');
  if (dollar != std::string_view::npos) {
    std::string_view bank = TStrFunc::Trim(sel.substr(0, dollar));
    other = TStrFunc::Trim(sel.substr(dollar + 1));
    if (!bank.empty()) {
      bet.hasBankers = true;
      for (std::string_view item : TStrFunc::Split(bank, ','))
        bet.bankers.push_back(TStrFunc::Trim(item));
    }
  }
  if (other.empty()) return false;
  if (bet.hasBankers && bet.n != 1) return false;
  const int64_t b = static_cast<int64_t>(bet.bankers.size());
  if (b >= bet.m) return false;
  int64_t written = 0;  // matches as the count reads them, empty ones included
  for (std::string_view item : TStrFunc::Split(other, ',')) {
    ++written;
    item = TStrFunc::Trim(item);
    // A match that chooses nothing adds no bet: every line holding it would
    // be a line that is no bet.
    if (SelectionCount(item) > 0) bet.others.push_back(item);
  }
  // Enough matches that choose something for the pass (for a combined one,
  // for its lowest level).
  if (static_cast<int64_t>(bet.others.size()) + b < CombinedLowest(bet.m, bet.n)) return false;
  // A combined pass (not the one-match 1*n) covers exactly its own number of
  // matches.
  if (bet.m > 1 && bet.n > 1 && written + b != bet.m) return false;
  return true;
}

// Calls emit(selections) for every combination of other matches, in the
// ascending lexicographic order of their positions, bankers in front.
template <typename Emit>
void ForEachPassLine(const OddsBet& bet, Emit&& emit) {
  const size_t k = static_cast<size_t>(bet.m) - bet.bankers.size();
  // Fewer matches than the pass takes: no line (a level of a combined pass
  // above the matches that choose something).
  if (k > bet.others.size()) return;
  std::string prefix;
  for (std::string_view b : bet.bankers) {
    prefix.append(b);
    prefix += ',';
  }
  std::vector<size_t> index;
  FirstSubset(index, k);
  std::string line;
  do {
    engine_ops::Count(k + 1);
    line = prefix;
    for (size_t i = 0; i < k; ++i) {
      if (i) line += ',';
      line.append(bet.others[index[i]]);
    }
    emit(line);
  } while (NextSubset(index, bet.others.size()));
}

// The bytes every line of the bet has apart from its matches: the play, the
// two "|", the pass, the commas between the m matches and the line break.
int64_t LineFrame(const OddsBet& bet) {
  return static_cast<int64_t>(bet.parts.play.size() + bet.parts.pass.size()) + 2 + (bet.m - 1) + 1;
}

// Lines and bytes of the pass expansion, where each match's size is
// matchSize(match): the bankers in every line, every (m - b)-subset of the
// others. C(t, k) lines is a lower bound (every match has a line), so above
// cap the sums are not formed.
template <typename MatchSizeOf>
TSplitSize PassLinesSize(const OddsBet& bet, int64_t cap, MatchSizeOf&& matchSize) {
  const int64_t t = static_cast<int64_t>(bet.others.size());
  const int64_t k = bet.m - static_cast<int64_t>(bet.bankers.size());
  const int64_t atLeast = BinomialSaturated(t, k);
  if (atLeast > cap) return {atLeast, kSat};
  TSplitSize size = FixedBytes(LineFrame(bet));
  for (std::string_view b : bet.bankers) size = size * matchSize(b);
  SymmetricSums<TSplitSize> e(FixedBytes(0), k, t);
  for (std::string_view o : bet.others) e.Add(matchSize(o));
  return size * e[k];
}

// A combined pass as the plain passes it is made of, from its own number of
// matches down to its lowest level: one bet of "l*1" (a one-match level is
// "单关") over the same selections per level. A plain pass is itself.
std::vector<OddsBet> PlainPasses(const OddsBet& bet) {
  std::vector<OddsBet> plain;
  if (bet.n == 1) {
    plain.push_back(bet);
    return plain;
  }
  for (int level = bet.m; level >= CombinedLowest(bet.m, bet.n); --level) {
    OddsBet part = bet;
    part.m = level;
    part.n = 1;
    part.parts.pass = level == 1 ? std::string("单关") : std::to_string(level) + "*1";
    plain.push_back(std::move(part));
  }
  return plain;
}

// Lines and bytes of the single bets of a bet: of every plain pass it is made
// of, each line one choice of one option per match of the pass.
TSplitSize SingleLinesSize(const OddsBet& bet, int64_t cap) {
  TSplitSize total;
  for (const OddsBet& plain : PlainPasses(bet)) total = total + PassLinesSize(plain, cap, MatchSize);
  return total;
}

// Writes play|selections|pass for every choice of one option per match; the
// first option of the first match comes first and the first match varies
// slowest.
void ExpandSelections(const TOddsBetParts& parts, std::string_view sel,
                      std::vector<std::string>& lines) {
  // Literal separators and the "/"-alternatives between them.
  std::vector<std::string_view> separators;
  std::vector<std::vector<std::string_view>> groups;
  size_t start = 0;
  engine_ops::Count(sel.size() + 1);
  for (size_t i = 0; i <= sel.size(); ++i) {
    if (i == sel.size() || sel[i] == '=' || sel[i] == ',' || sel[i] == '$') {
      groups.push_back(TStrFunc::Split(sel.substr(start, i - start), '/'));
      separators.push_back(i == sel.size() ? std::string_view() : sel.substr(i, 1));
      start = i + 1;
    }
  }
  std::vector<size_t> choice(groups.size(), 0);
  std::string line;
  do {
    engine_ops::Count(groups.size() + 1);
    line.clear();
    line.append(parts.play);
    line += '|';
    for (size_t g = 0; g < groups.size(); ++g) {
      line.append(groups[g][choice[g]]);
      line.append(separators[g]);
    }
    line += '|';
    line.append(parts.pass);
    lines.push_back(line);
  } while (NextChoice(choice, [&groups](size_t g) { return groups[g].size(); }));
}

}  // namespace

// ---------------------------------------------------------------------------
// Odds bets

int TOddZcFunc::PlayKind(std::string_view playCode) {
  if (playCode == "SPF") return 1;
  if (playCode == "JQS") return 2;
  if (playCode == "SXP") return 3;
  if (playCode == "CBF") return 4;
  if (playCode == "BQC") return 5;
  return 0;
}

std::string TOddZcFunc::PlayKindCode(int kind) {
  static const char* const kCodes[] = {"SPF", "JQS", "SXP", "CBF", "BQC"};
  return kind >= 1 && kind <= 5 ? kCodes[kind - 1] : "";
}

std::string TOddZcFunc::PlayKindName(int kind) {
  static const char* const kNames[] = {"胜平负", "进球数", "上下盘", "猜比分", "半全场"};
  return kind >= 1 && kind <= 5 ? kNames[kind - 1] : "";
}

bool TOddZcFunc::SplitOddsBet(std::string_view betText, TOddsBetParts& parts) {
  std::string_view play, selections, pass;
  if (!SplitOddsView(betText, play, selections, pass)) return false;
  parts.play.assign(play);
  parts.selections.assign(selections);
  parts.pass.assign(pass);
  return true;
}

void TOddZcFunc::ParsePass(std::string_view pass, int& m, int& n) { ParsePassView(pass, m, n); }

std::vector<int64_t> TOddZcFunc::SelectionCounts(std::string_view selections) {
  TCounts counts;
  TIds ids;
  ReadMatches(selections, 0, counts, ids);
  return std::vector<int64_t>(counts.begin(), counts.end());
}

int64_t TOddZcFunc::CountPasses(std::string_view selections, int m, int n) {
  TCounts counts;
  TIds ids;
  ReadMatches(selections, 0, counts, ids);
  return PassCount(counts, m, n);
}

bool TOddZcFunc::ValidSelections(std::string_view play, std::string_view selections) {
  TOddsSelections read;
  return ReadSelections(play, selections, read);
}

int64_t TOddZcFunc::CountBets(std::string_view betText, bool /*allowEmpty*/) {
  std::string_view play, sel, pass;
  if (!SplitOddsView(betText, play, sel, pass)) return 0;
  int m, n;
  ParsePassView(pass, m, n);
  if (m <= 0 || n <= 0) return 0;
  TOddsSelections read;
  if (!ReadSelections(play, sel, read)) return 0;
  if (!read.hasDollar) return PassCount(read.others, m, n);
  if (read.otherText.empty() || n != 1) return 0;
  const int64_t b = static_cast<int64_t>(read.bankers.size());
  // With as many bankers as the pass has matches nothing is left to choose;
  // the pass expansion writes no line for it either.
  if (m - b <= 0) return 0;
  int64_t bankerProduct = 1;
  for (int64_t c : read.bankers) bankerProduct = MulSaturated(bankerProduct, c);
  return FitOrZero(MulSaturated(bankerProduct, PassCount(read.others, static_cast<int>(m - b), 1)));
}

int64_t TOddZcFunc::CountCodes(std::string_view betText) {
  return TStrFunc::CountChar(betText, '=') + TStrFunc::CountChar(betText, '/');
}

bool TOddZcFunc::SplitOddsSingles(std::string_view betText, std::vector<std::string>& lines,
                                  TSplitLimit limit, std::string* error) {
  TOddsBetParts parts;
  if (!SplitOddsBet(betText, parts) || !ValidSelections(parts.play, parts.selections)) return true;
  const int64_t frame = static_cast<int64_t>(parts.play.size() + parts.pass.size()) + 2 + 1;
  const TSplitSize size = FixedBytes(frame) * AlternativesSize(parts.selections, "=,$");
  if (!WithinSplitLimit(size.lines, size.bytes, limit, error)) return false;
  lines.reserve(lines.size() + static_cast<size_t>(size.lines));
  ExpandSelections(parts, parts.selections, lines);
  return true;
}

bool TOddZcFunc::SplitOddsPasses(std::string_view betText, std::vector<std::string>& lines,
                                 TSplitLimit limit, std::string* error) {
  OddsBet bet;
  if (!ParseForPasses(betText, bet)) return true;
  const TSplitSize size = PassLinesSize(bet, limit.lines, [](std::string_view match) {
    return FixedBytes(static_cast<int64_t>(match.size()));
  });
  if (!WithinSplitLimit(size.lines, size.bytes, limit, error)) return false;
  lines.reserve(lines.size() + static_cast<size_t>(size.lines));
  ForEachPassLine(bet, [&](const std::string& sel) {
    lines.push_back(bet.parts.play + "|" + sel + "|" + bet.parts.pass);
  });
  return true;
}

int64_t TOddZcFunc::SingleLineCount(std::string_view betText) {
  OddsBet bet;
  if (!ParseForPasses(betText, bet)) return 0;
  return SingleLinesSize(bet, kSat).lines;
}

int64_t TOddZcFunc::SingleLineBytes(std::string_view betText) {
  OddsBet bet;
  if (!ParseForPasses(betText, bet)) return 0;
  return SingleLinesSize(bet, kSat).bytes;
}

bool TOddZcFunc::SplitToSingles(std::string_view betText, std::vector<std::string>& lines,
                                bool /*commaForm*/, TSplitLimit limit, std::string* error) {
  OddsBet bet;
  if (!ParseForPasses(betText, bet)) return true;
  const TSplitSize size = SingleLinesSize(bet, limit.lines);
  if (!WithinSplitLimit(size.lines, size.bytes, limit, error)) return false;
  lines.reserve(lines.size() + static_cast<size_t>(size.lines));
  // A combined pass shares its lower levels between the choices of options
  // (the single "b=0" of "a=3/1,b=0|2*3" is one bet, not one per choice of
  // a), so it is split level by level into plain passes first.
  for (const OddsBet& plain : PlainPasses(bet)) {
    ForEachPassLine(plain,
                    [&](const std::string& sel) { ExpandSelections(plain.parts, sel, lines); });
  }
  return true;
}

int64_t TOddZcFunc::LineOdds(std::string_view betText, const TArrOddSp& rows) {
  TOddsBetParts parts;
  if (!SplitOddsBet(betText, parts)) return 0;
  const int kind = PlayKind(parts.play);
  std::string sel = parts.selections;
  std::replace(sel.begin(), sel.end(), '$', ',');
  int64_t value = 0;
  for (std::string_view match : TStrFunc::Split(sel, ',')) {
    size_t eq = match.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view id = TStrFunc::Trim(match.substr(0, eq));
    int64_t num = 0;
    if (id.size() > 12 || !TStrFunc::IsDigits(id) || !TStrFunc::ParseInt(id, num)) continue;
    const int64_t issue = num / 1000 + 20000000;
    if (issue > std::numeric_limits<int32_t>::max()) continue;
    const int row =
        FindOddsRow(rows, static_cast<int32_t>(issue), static_cast<int32_t>(num % 1000));
    if (row < 0) continue;
    const int64_t sp =
        OptionSp(rows[static_cast<size_t>(row)], kind, TStrFunc::Trim(match.substr(eq + 1)));
    if (sp <= 0) continue;
    value = value == 0 ? sp : RoundFixed(static_cast<__int128>(value) * sp);
  }
  return value;
}

std::string TOddZcFunc::OddsText(int64_t sp, int64_t previousSp) {
  if (sp <= 0) return "-";
  std::string text;
  if (sp >= 1000000)
    text = std::to_string(RoundFixed(sp));
  else if (sp >= 100000)
    text = FixedText(sp, 1);
  else
    text = FixedText(sp, 2);
  if (previousSp > 0 && sp > previousSp) text += "↑";
  if (previousSp > 0 && sp < previousSp) text += "↓";
  return text;
}

TOddsShow TOddZcFunc::ShowOdds(int64_t sp, int64_t previousSp) {
  TOddsShow show;
  show.text = OddsText(sp, previousSp);
  if (sp > 0 && previousSp > 0 && sp > previousSp) show.colour = TOddsColour::Red;
  if (sp > 0 && previousSp > 0 && sp < previousSp) show.colour = TOddsColour::Blue;
  return show;
}

std::string TOddZcFunc::OptionText(int playKind, int option) {
  char buf[32];
  switch (playKind) {
    case 1:
      return option < 0 ? "" : std::to_string(option);
    case 2:
      if (option < 0) return "";
      return option > 6 ? "7+" : std::to_string(option);
    case 3:
      switch (option) {
        case 3:
          return "上单";
        case 2:
          return "上双";
        case 1:
          return "下单";
        case 0:
          return "下双";
        case -1:
          return "";
        default:
          return std::to_string(option);
      }
    case 4:
      if (option < 0) return "";
      if (option == 90) return "胜其它";
      if (option == 99) return "平其它";
      if (option == 9) return "负其它";
      std::snprintf(buf, sizeof buf, "%d:%d", option / 10, option % 10);
      return buf;
    case 5:
      if (option < 0) return "";
      std::snprintf(buf, sizeof buf, "%d-%d", option / 10, option % 10);
      return buf;
    default:
      return "";
  }
}

void TOddZcFunc::ResetOddsRow(TOddSpRec& row, int64_t value) {
  row.itemid = static_cast<int32_t>(value);
  std::fill(std::begin(row.spf), std::end(row.spf), value);
  std::fill(std::begin(row.jqs), std::end(row.jqs), value);
  std::fill(std::begin(row.sxp), std::end(row.sxp), value);
  std::fill(std::begin(row.cbf), std::end(row.cbf), value);
  std::fill(std::begin(row.bqc), std::end(row.bqc), value);
}

int TOddZcFunc::FindOddsRow(const TArrOddSp& rows, int32_t itemid) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].itemid == itemid) return static_cast<int>(i);
  return -1;
}

int TOddZcFunc::FindOddsRow(const TArrOddSp& rows, int32_t issue, int32_t itemid) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].issue == issue && rows[i].itemid == itemid) return static_cast<int>(i);
  return -1;
}

// One weekday rule for the match numbers and the issue display.
std::string TOddZcFunc::MatchWeekday(int32_t yyyymmdd) {
  return TLotBuyBase::MatchWeekday(yyyymmdd);
}

std::string TOddZcFunc::ResultText(std::string_view resultLine) {
  std::vector<std::string_view> f = TStrFunc::Split(resultLine, ',');
  if (f.size() != 5) return "";
  for (std::string_view& s : f) s = TStrFunc::Trim(s);
  std::string out;
  // Field 1: the win/draw/loss result.
  if (f[0].size() == 1 && !SpfWord(f[0][0]).empty())
    out.append(SpfWord(f[0][0]));
  else
    out.append(f[0]);
  out += ",进";
  out.append(f[1]);
  out += "球,";
  // Field 4: the score, "9x" and "x9" style codes for the other scores.
  std::string score(f[3]);
  if (score.size() == 1) score.insert(0, "0");
  if (score == "90")
    out += "胜其它";
  else if (score == "99")
    out += "平其它";
  else if (score == "09")
    out += "负其它";
  else if (score.size() == 2)
    out += score.substr(0, 1) + ":" + score.substr(1, 1);
  else
    out += score;
  out += ',';
  // Field 5: half-time and full-time results.
  std::string hf(f[4]);
  if (hf.size() == 1) hf.insert(0, "0");
  if (hf.size() == 2) {
    for (size_t i = 0; i < 2; ++i) {
      if (i) out += '-';
      std::string_view w = SpfWord(hf[i]);
      if (w.empty())
        out += hf[i];
      else
        out.append(w);
    }
  } else {
    out += hf;
  }
  return out;
}

std::vector<std::string> TOddZcFunc::MatchIds(std::string_view betText) {
  std::vector<std::string> ids;
  size_t first = betText.find('|');
  if (first == std::string::npos) return ids;
  size_t second = betText.find('|', first + 1);
  std::string sel(betText.substr(
      first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
  std::replace(sel.begin(), sel.end(), '$', ',');
  for (std::string_view match : TStrFunc::Split(sel, ',')) {
    size_t eq = match.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view id = TStrFunc::Trim(match.substr(0, eq));
    if (!id.empty()) ids.emplace_back(id);
  }
  return ids;
}

// ---------------------------------------------------------------------------
// Football pools

namespace {

// Options of one pool position: how many distinct characters of digits it
// holds or, with pairs (the score and half/full tabs), how many distinct
// "/"-separated two-character options of them; 0 for "#" when allowEmpty;
// -1 for anything else (a repeated or foreign character would charge for
// results that cannot happen).
[[gnu::always_inline]] inline int64_t PoolOptions(std::string_view position,
                                                  std::string_view digits, bool pairs,
                                                  bool allowEmpty) {
  position = TStrFunc::Trim(position);
  // A plain loop: the digits are three or four, a library search costs more.
  auto at = [digits](char ch) {
    for (size_t i = 0; i < digits.size(); ++i)
      if (digits[i] == ch) return static_cast<int>(i);
    return -1;
  };
  if (position.size() == 1) {
    // The usual position: one result, or "#".
    if (position[0] == '#') return allowEmpty ? 0 : -1;
    return !pairs && at(position[0]) >= 0 ? 1 : -1;
  }
  if (position.empty()) return -1;
  uint32_t seen = 0;
  // At most four digits: a pair is below 16, a mask of 32 bits holds both.
  auto take = [&seen](int index) {
    if (index < 0 || ((seen >> index) & 1u) != 0) return false;
    seen |= 1u << index;
    return true;
  };
  if (!pairs) {
    engine_ops::Count(position.size());
    for (char ch : position)
      if (!take(at(ch))) return -1;
    return static_cast<int64_t>(position.size());
  }
  int64_t count = 0;
  bool wellFormed = ForEachItem(position, '/', [&](std::string_view option) {
    option = TStrFunc::Trim(option);
    if (option.size() != 2) return false;
    const int a = at(option[0]), b = at(option[1]);
    ++count;
    return a >= 0 && b >= 0 && take(a * 4 + b);
  });
  return wellFormed ? count : -1;
}

bool IsPairsCode(std::string_view code) {
  return TStrFunc::SameCode(code, "BF") || TStrFunc::SameCode(code, "BQ");
}

// A pool line read position by position.
struct TPoolLine {
  bool valid = true;
  int64_t positions = 0;  // a score or half/full match is two positions
  int64_t chosen = 0;     // positions (matches for the tabs) other than "#"
  int64_t product = 1;    // options of the chosen ones multiplied, saturated
  uint64_t chosenAt = 0;  // bit p: position p (of the first 64) is chosen
};

// Reads a pool line in comma or compact form (the score and half/full tabs:
// one comma item of options per match, with their own digits) and calls
// chosen(options) for every position other than "#", in order.
template <typename Chosen>
TPoolLine ReadPoolLine(std::string_view code, std::string_view numbers, std::string_view digits,
                       bool allowEmpty, Chosen&& chosen) {
  TPoolLine line;
  const bool pairs = IsPairsCode(code);
  // A tab's options hold the digits of the tab and, when the caller knows the
  // lottery, of the lottery's pool too: a score tab on the half/full pool may
  // only hold results, or its single lines would be no bets of that pool.
  std::string both;
  if (pairs) {
    const std::string_view tab = TStrFunc::SameCode(code, "BF") ? kPoolGoals : kPoolResults;
    if (digits.empty()) {
      digits = tab;
    } else {
      for (char d : tab)
        if (digits.find(d) != std::string_view::npos) both += d;
      digits = both;
    }
  }
  auto visit = [&](std::string_view position) {
    const int64_t options = PoolOptions(position, digits, pairs, allowEmpty);
    if (options < 0) return false;
    const int64_t at = line.positions;
    line.positions += pairs ? 2 : 1;
    if (options > 0) {
      if (at < 64) line.chosenAt |= uint64_t{1} << at;
      ++line.chosen;
      line.product = MulSaturated(line.product, options);
      chosen(options);
    }
    return true;
  };
  if (pairs) {
    line.valid = ForEachItem(numbers, ',', visit);
  } else {
    rules_detail::TCommaText comma(numbers);
    line.valid = ForEachItem(comma.View(), ',', visit);
  }
  return line;
}

void Ignore(int64_t) {}

}  // namespace

int64_t PoolCount(std::string_view betText, int64_t positions, std::string_view digits) {
  TPlayView play = TLotFuncBase::SplitPlayView(betText);
  TPoolLine line = ReadPoolLine(play.code, play.numbers, digits, false, Ignore);
  return line.valid && line.positions == positions ? FitOrZero(line.product) : 0;
}

int64_t PoolCount(std::string_view betText, int64_t positions) {
  return PoolCount(betText, positions, positions == 8 ? kPoolGoals : kPoolResults);
}

namespace {

// The results of each position of a pool line in either form, "" for "#".
std::vector<std::string_view> PoolPositions(const rules_detail::TCommaText& comma) {
  std::vector<std::string_view> positions;
  ForEachItem(comma.View(), ',', [&positions](std::string_view position) {
    position = TStrFunc::Trim(position);
    positions.push_back(position == "#" ? std::string_view() : position);
  });
  return positions;
}

}  // namespace

int64_t NineOfFourteenCount(std::string_view betText) {
  TPlayView play = TLotFuncBase::SplitPlayView(betText);
  // The score and half/full tabs belong to other pools.
  if (IsPairsCode(play.code)) return 0;
  const size_t dollar = play.numbers.find('$');
  if (dollar == std::string_view::npos) {
    TPoolLine line = ReadPoolLine(play.code, play.numbers, kPoolResults, true, Ignore);
    // Nine matches of fourteen chosen, the other five "#".
    if (!line.valid || line.positions != 14 || line.chosen != 9) return 0;
    return FitOrZero(line.product);
  }
  // The banker line and the other line each cover all fourteen matches.
  std::string_view bankerText = TStrFunc::Trim(play.numbers.substr(0, dollar));
  std::string_view otherText = TStrFunc::Trim(play.numbers.substr(dollar + 1));
  TPoolLine banker = ReadPoolLine(play.code, bankerText, kPoolResults, true, Ignore);
  if (!banker.valid || banker.positions != 14 || banker.chosen > 9) return 0;
  // The other matches complete the nine: e[k] sums, over every set of k of
  // them, their options multiplied.
  const int64_t k = 9 - banker.chosen;
  SymmetricSums<int64_t> e(1, k);
  TPoolLine other = ReadPoolLine(play.code, otherText, kPoolResults, true,
                                 [&e](int64_t options) { e.Add(options); });
  if (!other.valid || other.positions != 14 || other.chosen < k) return 0;
  // A match chosen both among the bankers and among the others would stand
  // twice in a nine, an outcome that cannot be; with nine bankers the others
  // join no line and may say anything.
  if (k > 0 && (banker.chosenAt & other.chosenAt) != 0) return 0;
  return FitOrZero(MulSaturated(banker.product, e[k]));
}

bool NineOfFourteenSingles(std::string_view betText, std::vector<std::string>& lines,
                           bool commaForm, TSplitLimit limit, std::string* error) {
  const int64_t count = NineOfFourteenCount(betText);
  if (count == 0) return true;
  TPlayView play = TLotFuncBase::SplitPlayView(betText);
  const std::string prefix =
      play.code == TLotFuncBase::kDefaultPlay ? std::string() : std::string(play.code) + "|";
  // Each line: the prefix, 14 results or "#" (with 13 commas) and a line break.
  const int64_t lineBytes = static_cast<int64_t>(prefix.size()) + (commaForm ? 27 : 14) + 1;
  if (!WithinSplitLimit(count, MulSaturated(count, lineBytes), limit, error)) return false;
  const size_t dollar = play.numbers.find('$');
  const std::string_view bankerText =
      dollar == std::string_view::npos ? std::string_view() : play.numbers.substr(0, dollar);
  const std::string_view otherText =
      dollar == std::string_view::npos ? play.numbers : play.numbers.substr(dollar + 1);
  const rules_detail::TCommaText bankerComma(TStrFunc::Trim(bankerText));
  const rules_detail::TCommaText otherComma(TStrFunc::Trim(otherText));
  std::vector<std::string_view> bankers = PoolPositions(bankerComma);
  const std::vector<std::string_view> others = PoolPositions(otherComma);
  bankers.resize(others.size());
  std::vector<size_t> otherAt;
  size_t bankerCount = 0;
  for (size_t p = 0; p < others.size(); ++p) {
    if (!bankers[p].empty()) ++bankerCount;
    if (!others[p].empty()) otherAt.push_back(p);
  }
  // Every (9 - bankers)-subset of the other matches joins the bankers, then
  // every choice of one result per chosen match.
  std::vector<size_t> index;
  FirstSubset(index, 9 - bankerCount);
  std::vector<std::string_view> chosen(others.size());
  do {
    chosen = bankers;
    for (size_t i : index) chosen[otherAt[i]] = others[otherAt[i]];
    std::vector<size_t> at;  // the chosen positions, in order
    for (size_t p = 0; p < chosen.size(); ++p)
      if (!chosen[p].empty()) at.push_back(p);
    std::vector<size_t> choice(at.size(), 0);
    do {
      std::string line = prefix;
      engine_ops::Count(chosen.size());
      size_t next = 0;
      for (size_t p = 0; p < chosen.size(); ++p) {
        if (p > 0 && commaForm) line += ',';
        if (next < at.size() && at[next] == p) {
          line += chosen[p][choice[next++]];
        } else {
          line += '#';
        }
      }
      lines.push_back(std::move(line));
    } while (NextChoice(choice, [&](size_t i) { return chosen[at[i]].size(); }));
  } while (NextSubset(index, otherAt.size()));
  return true;
}

int ChosenMatchCount(std::string_view betText) {
  return 14 - static_cast<int>(TStrFunc::CountChar(betText, '#'));
}

std::string PoolCodeInput(std::string_view input) {
  std::string text(input);
  text += ',';
  std::string out;
  std::string item;
  bool firstItem = true;
  for (char c : text) {
    if (c == ' ' || c == ',' || c == '-' || c == '_') {
      std::string_view t = TStrFunc::Trim(item);
      if (!firstItem) out += ',';
      firstItem = false;
      if (t.empty())
        out += '#';
      else
        out.append(t);
      item.clear();
    } else {
      item += c;
    }
  }
  return out;
}

bool ExpandScorePools(const std::vector<std::string>& lines, std::vector<std::string>& out,
                      bool commaForm, TSplitLimit limit, std::string* error) {
  // The options of every match of each score or half/full line; none for a
  // line that is kept as it is or that has no single bets.
  std::vector<std::vector<std::vector<std::string_view>>> options(lines.size());
  std::vector<bool> expand(lines.size(), false);
  TSplitSize total;
  for (size_t i = 0; i < lines.size(); ++i) {
    TPlayView play = TLotFuncBase::SplitPlayView(lines[i]);
    if (!IsPairsCode(play.code)) {
      total = total + FixedBytes(static_cast<int64_t>(lines[i].size()) + 1);
      continue;
    }
    expand[i] = true;
    TPoolLine line = ReadPoolLine(play.code, play.numbers, {}, false, Ignore);
    if (!line.valid) continue;
    for (std::string_view match : TStrFunc::Split(play.numbers, ',')) {
      options[i].emplace_back();
      for (std::string_view option : TStrFunc::Split(TStrFunc::Trim(match), '/'))
        options[i].back().push_back(TStrFunc::Trim(option));
    }
    // Each line is two digits a match, in comma form with a comma between
    // digits.
    const int64_t digits = 2 * static_cast<int64_t>(options[i].size());
    const int64_t lineBytes = commaForm ? 2 * digits - 1 : digits;
    total = total + TSplitSize{line.product, MulSaturated(line.product, lineBytes + 1)};
  }
  if (!WithinSplitLimit(total.lines, total.bytes, limit, error)) return false;
  out.reserve(out.size() + static_cast<size_t>(total.lines));
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!expand[i]) {
      out.push_back(lines[i]);
      continue;
    }
    const auto& matches = options[i];
    if (matches.empty()) continue;
    std::vector<size_t> choice(matches.size(), 0);
    do {
      std::string digits;
      for (size_t p = 0; p < matches.size(); ++p) digits.append(matches[p][choice[p]]);
      out.push_back(commaForm ? TLotFuncBase::ToCommaForm(digits) : digits);
    } while (NextChoice(choice, [&matches](size_t p) { return matches[p].size(); }));
  }
  return true;
}
