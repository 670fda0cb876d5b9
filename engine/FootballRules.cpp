#include "engine/FootballRules.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>

#include "engine/RulesDetail.h"
#include "engine/TLotBuyBase.h"

namespace {

constexpr int64_t kSat = std::numeric_limits<int64_t>::max();

// Counts are non-negative; a value that does not fit sticks at kSat so that a
// later product with 0 is still exactly 0 and anything else stays "too big".
// Both are non-negative, so kSat times anything above 1 overflows again.
inline int64_t SatMul(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_mul_overflow(a, b, &r)) return kSat;
  return r;
}

inline int64_t SatAdd(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_add_overflow(a, b, &r)) return kSat;
  return r;
}

// A count that did not fit in 64 bits is not a bet.
int64_t FitOrZero(int64_t v) { return v == kSat ? 0 : v; }

inline bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

inline std::string_view Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Splits at every separator; an empty text gives one empty item.
std::vector<std::string_view> SplitAll(std::string_view s, char sep) {
  std::vector<std::string_view> items;
  size_t start = 0;
  for (;;) {
    size_t p = s.find(sep, start);
    if (p == std::string_view::npos) {
      items.push_back(s.substr(start));
      return items;
    }
    items.push_back(s.substr(start, p - start));
    start = p + 1;
  }
}

int64_t CountChar(std::string_view s, char c) { return std::count(s.begin(), s.end(), c); }

// PlayCode and numbers of a bet line; the default code is "1". The code is
// not upper-cased: compare it with SameCode.
void SplitPlayCode(std::string_view text, std::string_view& code, std::string_view& numbers) {
  text = Trim(text);
  size_t bar = text.find('|');
  if (bar == std::string_view::npos) {
    code = "1";
    numbers = text;
    return;
  }
  code = text.substr(0, bar);
  numbers = text.substr(bar + 1);
}

// ASCII case-insensitive comparison with an upper-case code.
bool SameCode(std::string_view code, std::string_view upper) {
  if (code.size() != upper.size()) return false;
  for (size_t i = 0; i < code.size(); ++i) {
    char c = code[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != upper[i]) return false;
  }
  return true;
}

// Calls f(item) for every item between separators; an empty text is one
// empty item. Saves the vector of SplitAll on the counting paths.
template <typename F>
void ForEachItem(std::string_view s, char sep, F&& f) {
  // A plain byte loop: the items are short, and a library search per item
  // costs more than the scan.
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == sep) {
      f(s.substr(start, i - start));
      start = i + 1;
    }
  }
  f(s.substr(start));
}

// The digit-position count: the product over the positions of their lengths
// (or, for the score and half/full codes, of their "/"-separated options).
int64_t DigitPositionCount(std::string_view code, std::string_view numbers, bool allowEmpty) {
  if (!allowEmpty && numbers.find('#') != std::string_view::npos) return 0;
  return TSzcLotFunc::PositionCount(numbers, SameCode(code, "BF") || SameCode(code, "BQ"));
}

// Elementary symmetric sums e_0 .. e_k of the values added so far (the sum
// over every set of j values of their product), saturating. Small k stays
// on the stack: the counting paths allocate nothing. When the number of
// values to come is known, only the levels that can still reach lowest ... k
// are kept up to date, so k close to the number of values costs little.
class SymmetricSums {
 public:
  explicit SymmetricSums(int64_t k, int64_t total = -1, int64_t lowest = -1)
      : k_(k), total_(total), lowest_(lowest < 0 ? k : lowest) {
    if (k_ + 1 > kInline) heap_.resize(static_cast<size_t>(k_) + 1);
    e_ = heap_.empty() ? inline_ : heap_.data();
    std::fill(e_, e_ + k_ + 1, 0);
    e_[0] = 1;
  }
  SymmetricSums(const SymmetricSums&) = delete;
  SymmetricSums& operator=(const SymmetricSums&) = delete;

  void Add(int64_t c) {
    ++seen_;
    const int64_t lo = total_ < 0 ? 1 : std::max<int64_t>(1, lowest_ - (total_ - seen_));
    for (int64_t j = std::min(seen_, k_); j >= lo; --j) e_[j] = SatAdd(e_[j], SatMul(e_[j - 1], c));
  }
  int64_t operator[](int64_t j) const { return e_[j]; }

 private:
  static constexpr int64_t kInline = 16;
  int64_t k_;
  int64_t total_;
  int64_t lowest_;
  int64_t seen_ = 0;
  int64_t inline_[kInline];
  std::vector<int64_t> heap_;
  int64_t* e_;
};

// Binomial C(n, k), or a value above cap as soon as it exceeds cap.
int64_t Choose(int64_t n, int64_t k, int64_t cap = kSat) {
  if (k < 0 || k > n) return 0;
  k = std::min(k, n - k);
  // Multiply then divide step by step in 128 bits: the running value is
  // C(n - k + i, i), which only grows.
  __int128 r = 1;
  for (int64_t i = 1; i <= k; ++i) {
    r = r * (n - k + i) / i;
    if (r > cap) return r > kSat ? kSat : static_cast<int64_t>(r);
  }
  return static_cast<int64_t>(r);
}

// Reads an optionally signed decimal int32; false for anything else.
bool ParseInt(std::string_view s, int& value) {
  if (s.empty()) return false;
  size_t i = 0;
  bool neg = false;
  if (s[0] == '+' || s[0] == '-') {
    neg = s[0] == '-';
    i = 1;
  }
  if (i == s.size()) return false;
  int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
    if (v > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1) return false;
  }
  if (neg) v = -v;
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
    return false;
  value = static_cast<int>(v);
  return true;
}

// Options per match as the expansion sees them: every "/" inside a piece
// between "=" and "$" doubles the lines, whether or not the piece is empty.
int64_t SplitFactor(std::string_view match) {
  int64_t f = 1;
  size_t start = 0;
  for (size_t i = 0; i <= match.size(); ++i) {
    if (i == match.size() || match[i] == '=' || match[i] == '$') {
      f = SatMul(f, CountChar(match.substr(start, i - start), '/') + 1);
      start = i + 1;
    }
  }
  return f;
}

// An odds bet taken apart for the pass expansion.
struct OddsBet {
  TOddsBetParts parts;
  int m = 0, n = 0;
  bool hasBankers = false;
  std::vector<std::string_view> bankers;  // empty when there are none
  std::vector<std::string_view> others;
  std::string selections;  // owns the text the views point into
};

// Takes an odds bet apart and checks the conditions under which it has pass
// lines at all; false means "no lines".
bool ParseForPasses(std::string_view betText, OddsBet& bet) {
  if (!TOddZcFunc::SplitOddsBet(betText, bet.parts)) return false;
  TOddZcFunc::ParsePass(bet.parts.pass, bet.m, bet.n);
  if (bet.m <= 0 || bet.n <= 0) return false;
  bet.selections = bet.parts.selections;
  std::string_view sel = bet.selections;
  std::string_view other = sel;
  size_t dollar = sel.find('$');
  if (dollar != std::string_view::npos) {
    std::string_view bank = Trim(sel.substr(0, dollar));
    other = Trim(sel.substr(dollar + 1));
    if (!bank.empty()) {
      bet.hasBankers = true;
      for (std::string_view item : SplitAll(bank, ',')) bet.bankers.push_back(Trim(item));
    }
  }
  if (other.empty()) return false;
  if (bet.hasBankers && bet.n != 1) return false;
  const int64_t b = static_cast<int64_t>(bet.bankers.size());
  if (b >= bet.m) return false;
  for (std::string_view item : SplitAll(other, ',')) bet.others.push_back(Trim(item));
  if (static_cast<int64_t>(bet.others.size()) + b < bet.m) return false;
  return true;
}

// Calls emit(selections) for every combination of other matches, in the
// ascending lexicographic order of their positions, bankers in front.
template <typename Emit>
void ForEachPassLine(const OddsBet& bet, Emit&& emit) {
  const size_t t = bet.others.size();
  const size_t k = static_cast<size_t>(bet.m) - bet.bankers.size();
  std::string prefix;
  for (std::string_view b : bet.bankers) {
    prefix.append(b);
    prefix += ',';
  }
  std::vector<size_t> idx(k);
  for (size_t i = 0; i < k; ++i) idx[i] = i;
  std::string line;
  for (;;) {
    line = prefix;
    for (size_t i = 0; i < k; ++i) {
      if (i) line += ',';
      line.append(bet.others[idx[i]]);
    }
    emit(line);
    // Next k-subset of 0 .. t-1.
    size_t i = k;
    while (i > 0 && idx[i - 1] == t - k + (i - 1)) --i;
    if (i == 0) return;
    ++idx[i - 1];
    for (size_t j = i; j < k; ++j) idx[j] = idx[j - 1] + 1;
  }
}

int64_t PassLineCount(const OddsBet& bet) {
  return Choose(static_cast<int64_t>(bet.others.size()),
                bet.m - static_cast<int64_t>(bet.bankers.size()));
}

// Lines the pass and option expansion writes. Every match has at least one
// option line, so C(t, k) is a lower bound: above cap the sum is not formed.
int64_t SingleLinesOf(const OddsBet& bet, int64_t cap) {
  const int64_t t = static_cast<int64_t>(bet.others.size());
  const int64_t k = bet.m - static_cast<int64_t>(bet.bankers.size());
  const int64_t atLeast = Choose(t, k, cap);
  if (atLeast > cap || atLeast == kSat) return atLeast;
  int64_t bankers = 1;
  for (std::string_view b : bet.bankers) bankers = SatMul(bankers, SplitFactor(b));
  SymmetricSums e(k, t);
  for (std::string_view o : bet.others) e.Add(SplitFactor(o));
  return SatMul(bankers, e[k]);
}

// Number of lines the options of one selections text multiply out to.
int64_t SelectionLineCount(std::string_view sel) {
  int64_t total = 1;
  size_t start = 0;
  for (size_t i = 0; i <= sel.size(); ++i) {
    if (i == sel.size() || sel[i] == '=' || sel[i] == ',' || sel[i] == '$') {
      total = SatMul(total, CountChar(sel.substr(start, i - start), '/') + 1);
      start = i + 1;
    }
  }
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
  for (size_t i = 0; i <= sel.size(); ++i) {
    if (i == sel.size() || sel[i] == '=' || sel[i] == ',' || sel[i] == '$') {
      groups.push_back(SplitAll(sel.substr(start, i - start), '/'));
      separators.push_back(i == sel.size() ? std::string_view() : sel.substr(i, 1));
      start = i + 1;
    }
  }
  std::vector<size_t> choice(groups.size(), 0);
  std::string line;
  for (;;) {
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
    size_t g = groups.size();
    while (g > 0) {
      --g;
      if (++choice[g] < groups[g].size()) break;
      choice[g] = 0;
      if (g == 0) return;
    }
  }
}

bool Refuse(std::string* error, int64_t count, int64_t limit) {
  if (error) *error = SplitLimitText(count, limit);
  return false;
}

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

int64_t OptionSp(const TOddSpRec& row, int kind, std::string_view option) {
  switch (kind) {
    case 1:
      if (option == "3") return row.spf[0];
      if (option == "1") return row.spf[1];
      if (option == "0") return row.spf[2];
      return 0;
    case 2:
      if (option.size() == 1 && option[0] >= '0' && option[0] <= '7')
        return row.jqs[option[0] - '0'];
      return 0;
    case 4:
      for (size_t i = 0; i < kCbfOptions.size(); ++i)
        if (kCbfOptions[i] == option) return row.cbf[i];
      return 0;
    case 5:
      for (size_t i = 0; i < kBqcOptions.size(); ++i)
        if (kBqcOptions[i] == option) return row.bqc[i];
      return 0;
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

namespace {

bool SplitOddsView(std::string_view text, std::string_view& play, std::string_view& selections,
                   std::string_view& pass) {
  if (text.size() < 4 || text[3] != '|') return false;
  std::string_view rest = Trim(text.substr(4));
  size_t bar = rest.find('|');
  if (bar == std::string_view::npos || bar < 1) return false;
  play = Trim(text.substr(0, 3));
  selections = Trim(rest.substr(0, bar));
  pass = Trim(rest.substr(bar + 1));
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
  const bool okA = ParseInt(pass.substr(0, star), a);
  const bool okB = ParseInt(pass.substr(star + 1), b);
  n = okB ? b : 0;
  m = okA && okB ? a : 0;
}

// Options chosen in one match: 0 for an empty match or one ending in "=".
int64_t MatchOptions(std::string_view match) {
  match = Trim(match);
  if (match.empty() || match.back() == '=') return 0;
  return CountChar(match, '/') + 1;
}

// Number of comma-separated matches; an empty text has none.
int64_t MatchCount(std::string_view selections) {
  return Trim(selections).empty() ? 0 : CountChar(selections, ',') + 1;
}

int64_t CountPassesView(std::string_view selections, int m, int n) {
  if (m <= 0 || n <= 0) return 0;
  const int64_t N = MatchCount(selections);
  if (N < m) return 0;
  if (n > 1 && N != m) return 0;
  // Combined passes: the lowest level each adds down to.
  struct Combined {
    int m, n, lowest;
  };
  static constexpr Combined kCombined[] = {
      {2, 3, 1},  {3, 4, 2},  {3, 7, 1}, {4, 5, 3},  {4, 11, 2}, {4, 15, 1}, {5, 6, 4}, {5, 16, 3},
      {5, 26, 2}, {5, 31, 1}, {6, 7, 5}, {6, 22, 4}, {6, 42, 3}, {6, 57, 2}, {6, 63, 1}};
  int lowest = m;
  if (n > 1)
    for (const Combined& k : kCombined)
      if (k.m == m && k.n == n) lowest = k.lowest;
  // Sums of more than five matches were formed by walking every subset,
  // which stops beyond 25 matches; the count keeps that bound (a plain pass
  // over exactly m matches is a plain product and has no bound).
  auto sumAllowed = [N, m, n](int level) {
    return level <= 5 || N <= 25 || (n == 1 && level == m && N == m);
  };
  if (n == 1 && N == m) {
    int64_t product = 1;
    ForEachItem(selections, ',',
                [&](std::string_view match) { product = SatMul(product, MatchOptions(match)); });
    return FitOrZero(product);
  }
  // Nothing below the bound is left to sum: say so before any work.
  if (lowest > 5 && N > 25) return 0;
  SymmetricSums e(m, N, lowest);
  ForEachItem(selections, ',', [&](std::string_view match) { e.Add(MatchOptions(match)); });
  int64_t total = 0;
  for (int level = lowest; level <= m; ++level)
    if (sumAllowed(level)) total = SatAdd(total, e[level]);
  return FitOrZero(total);
}

}  // namespace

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
  std::vector<int64_t> counts;
  if (MatchCount(selections) == 0) return counts;
  ForEachItem(selections, ',',
              [&](std::string_view match) { counts.push_back(MatchOptions(match)); });
  return counts;
}

int64_t TOddZcFunc::CountPasses(std::string_view selections, int m, int n) {
  return CountPassesView(selections, m, n);
}

int64_t TOddZcFunc::CountBets(std::string_view betText, bool /*allowEmpty*/) {
  std::string_view play, sel, pass;
  if (!SplitOddsView(betText, play, sel, pass)) return 0;
  int m, n;
  ParsePassView(pass, m, n);
  if (m <= 0 || n <= 0) return 0;
  size_t dollar = sel.find('$');
  if (dollar == std::string_view::npos) return CountPassesView(sel, m, n);
  std::string_view bankers = Trim(sel.substr(0, dollar));
  std::string_view others = Trim(sel.substr(dollar + 1));
  if (others.empty() || n != 1) return 0;
  const int64_t b = MatchCount(bankers);
  // With as many bankers as the pass has matches nothing is left to choose;
  // the pass expansion writes no line for it either.
  if (m - b <= 0) return 0;
  int64_t bankerProduct = 1;
  if (b > 0)
    ForEachItem(bankers, ',', [&](std::string_view match) {
      bankerProduct = SatMul(bankerProduct, MatchOptions(match));
    });
  return FitOrZero(SatMul(bankerProduct, CountPassesView(others, static_cast<int>(m - b), 1)));
}

int64_t TOddZcFunc::CountCodes(std::string_view betText) {
  return CountChar(betText, '=') + CountChar(betText, '/');
}

bool TOddZcFunc::SplitOddsSingles(std::string_view betText, std::vector<std::string>& lines,
                                  int64_t limit, std::string* error) {
  TOddsBetParts parts;
  if (!SplitOddsBet(betText, parts)) return true;
  const int64_t count = SelectionLineCount(parts.selections);
  if (count > limit) return Refuse(error, count, limit);
  ExpandSelections(parts, parts.selections, lines);
  return true;
}

bool TOddZcFunc::SplitOddsPasses(std::string_view betText, std::vector<std::string>& lines,
                                 int64_t limit, std::string* error) {
  OddsBet bet;
  if (!ParseForPasses(betText, bet)) return true;
  const int64_t count = PassLineCount(bet);
  if (count > limit) return Refuse(error, count, limit);
  ForEachPassLine(bet, [&](const std::string& sel) {
    lines.push_back(bet.parts.play + "|" + sel + "|" + bet.parts.pass);
  });
  return true;
}

int64_t TOddZcFunc::SingleLineCount(std::string_view betText) {
  OddsBet bet;
  if (!ParseForPasses(betText, bet)) return 0;
  return SingleLinesOf(bet, kSat);
}

bool TOddZcFunc::SplitToSingles(std::string_view betText, std::vector<std::string>& lines,
                                bool /*commaForm*/, int64_t limit, std::string* error) {
  OddsBet bet;
  if (!ParseForPasses(betText, bet)) return true;
  const int64_t count = SingleLinesOf(bet, limit);
  if (count > limit) return Refuse(error, count, limit);
  lines.reserve(lines.size() + static_cast<size_t>(count));
  ForEachPassLine(bet, [&](const std::string& sel) { ExpandSelections(bet.parts, sel, lines); });
  return true;
}

int64_t TOddZcFunc::LineOdds(std::string_view betText, const TArrOddSp& rows) {
  TOddsBetParts parts;
  if (!SplitOddsBet(betText, parts)) return 0;
  const int kind = PlayKind(parts.play);
  std::string sel = parts.selections;
  std::replace(sel.begin(), sel.end(), '$', ',');
  int64_t value = 0;
  for (std::string_view match : SplitAll(sel, ',')) {
    size_t eq = match.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view id = Trim(match.substr(0, eq));
    if (id.empty() || id.size() > 12) continue;
    int64_t num = 0;
    bool digits = true;
    for (char ch : id) {
      if (ch < '0' || ch > '9') digits = false;
      num = num * 10 + (ch - '0');
    }
    if (!digits) continue;
    const int64_t issue = num / 1000 + 20000000;
    if (issue > std::numeric_limits<int32_t>::max()) continue;
    const int row =
        FindOddsRow(rows, static_cast<int32_t>(issue), static_cast<int32_t>(num % 1000));
    if (row < 0) continue;
    const int64_t sp = OptionSp(rows[static_cast<size_t>(row)], kind, Trim(match.substr(eq + 1)));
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
  std::vector<std::string_view> f = SplitAll(resultLine, ',');
  if (f.size() != 5) return "";
  for (std::string_view& s : f) s = Trim(s);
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
  for (std::string_view match : SplitAll(sel, ',')) {
    size_t eq = match.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view id = Trim(match.substr(0, eq));
    if (!id.empty()) ids.emplace_back(id);
  }
  return ids;
}

// ---------------------------------------------------------------------------
// Football pools

namespace {

// Positions of a pool text: a score or half/full line ("BF"/"BQ") holds one
// comma item per match, each of "/"-separated two-digit options, and so two
// positions per item; -1 when such an option is not two digits. Other lines
// are digit positions in either form, "#" standing for an unchosen match.
int64_t PoolPositions(std::string_view code, std::string_view numbers) {
  if (!SameCode(code, "BF") && !SameCode(code, "BQ"))
    return rules_detail::ScanPositions(numbers, "#").positions;
  int64_t matches = 0;
  bool wellFormed = rules_detail::ForEachItem(numbers, ',', [&](std::string_view match) {
    ++matches;
    return rules_detail::ForEachItem(Trim(match), '/', [](std::string_view option) {
      option = Trim(option);
      return option.size() == 2 && option[0] >= '0' && option[0] <= '9' && option[1] >= '0' &&
             option[1] <= '9';
    });
  });
  return wellFormed ? 2 * matches : -1;
}

}  // namespace

int64_t PoolCount(std::string_view betText, int64_t positions) {
  int64_t count = TSzcLotFunc::CountBets(betText, false);
  if (count == 0) return 0;
  std::string_view code, numbers;
  SplitPlayCode(betText, code, numbers);
  return PoolPositions(code, numbers) == positions ? count : 0;
}

int64_t NineOfFourteenCount(std::string_view betText) {
  std::string_view code, numbers;
  SplitPlayCode(betText, code, numbers);
  size_t dollar = numbers.find('$');
  if (dollar == std::string_view::npos) {
    if (CountChar(betText, '#') != 5) return 0;
    if (PoolPositions(code, numbers) != 14) return 0;
    return FitOrZero(DigitPositionCount(code, numbers, true));
  }
  std::string_view banker = Trim(numbers.substr(0, dollar));
  std::string_view other = Trim(numbers.substr(dollar + 1));
  // The banker line and the other line each cover all fourteen matches.
  if (PoolPositions(code, banker) != 14 || PoolPositions(code, other) != 14) return 0;
  int64_t bankerCommas = 0, bankerHashes = 0, otherCommas = 0, otherHashes = 0;
  for (char ch : banker) {
    bankerCommas += ch == ',';
    bankerHashes += ch == '#';
  }
  for (char ch : other) {
    otherCommas += ch == ',';
    otherHashes += ch == '#';
  }
  const int64_t d = bankerCommas - bankerHashes + 1;
  const int64_t t = otherCommas - otherHashes + 1;
  // More "#" than positions is not a line of the pool.
  if (d < 0 || t < 0 || d + t < 9) return 0;
  // e[j]: sum over the sets of j chosen other matches of their options.
  if (d > 9) return 0;
  const int k = static_cast<int>(9 - d);
  int64_t e[10] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  int seen = 0;
  ForEachItem(other, ',', [&](std::string_view pos) {
    pos = Trim(pos);
    if (pos == "#") return;
    const int64_t c = static_cast<int64_t>(pos.size());
    ++seen;
    for (int j = std::min(seen, k); j >= 1; --j) e[j] = SatAdd(e[j], SatMul(e[j - 1], c));
  });
  if (e[k] == 0) return 0;
  // The banker line's own count, empty positions allowed.
  int64_t bankers = 1;
  if (bankerCommas > 0 && !SameCode(code, "BF") && !SameCode(code, "BQ")) {
    bool empty = false;
    ForEachItem(banker, ',', [&](std::string_view pos) {
      pos = Trim(pos);
      empty = empty || pos.empty();
      bankers = SatMul(bankers, static_cast<int64_t>(pos.size()));
    });
    if (empty) return 0;
  } else {
    bankers = DigitPositionCount(code, banker, true);
  }
  return FitOrZero(SatMul(bankers, e[k]));
}

int ChosenMatchCount(std::string_view betText) {
  return 14 - static_cast<int>(CountChar(betText, '#'));
}

std::string PoolCodeInput(std::string_view input) {
  std::string text(input);
  text += ',';
  std::string out;
  std::string item;
  bool firstItem = true;
  for (char c : text) {
    if (c == ' ' || c == ',' || c == '-' || c == '_') {
      std::string_view t = Trim(item);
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
                      bool commaForm, int64_t limit, std::string* error) {
  struct Expansion {
    std::vector<std::vector<std::string>> positions;  // two-digit options
  };
  std::vector<Expansion> expansions(lines.size());
  std::vector<bool> expand(lines.size(), false);
  int64_t total = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view code, numbers;
    SplitPlayCode(lines[i], code, numbers);
    if (!SameCode(code, "BF") && !SameCode(code, "BQ")) {
      total = SatAdd(total, 1);
      continue;
    }
    expand[i] = true;
    std::string kept;
    for (char c : numbers)
      if ((c >= '0' && c <= '9') || c == ',') kept += c;
    int64_t product = 1;
    for (std::string_view pos : SplitAll(kept, ',')) {
      std::vector<std::string> options;
      for (size_t p = 0; p + 1 < pos.size(); p += 2) options.emplace_back(pos.substr(p, 2));
      product = SatMul(product, static_cast<int64_t>(options.size()));
      expansions[i].positions.push_back(std::move(options));
    }
    total = SatAdd(total, product);
  }
  if (total > limit) return Refuse(error, total, limit);
  out.reserve(out.size() + static_cast<size_t>(total));
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!expand[i]) {
      out.push_back(lines[i]);
      continue;
    }
    const auto& pos = expansions[i].positions;
    bool empty = false;
    for (const auto& p : pos) empty = empty || p.empty();
    if (empty) continue;
    std::vector<size_t> choice(pos.size(), 0);
    for (;;) {
      std::string digits;
      for (size_t p = 0; p < pos.size(); ++p) digits += pos[p][choice[p]];
      out.push_back(commaForm ? TLotFuncBase::ToCommaForm(digits) : digits);
      size_t p = pos.size();
      while (p > 0) {
        --p;
        if (++choice[p] < pos[p].size()) break;
        choice[p] = 0;
      }
      if (p == 0 && choice[0] == 0) break;
    }
  }
  return true;
}
