/*
 * Turns lottery descriptions and draw codes into lists of values, and counts how often the values
 * of a range come up and how long they stay away. On the chart path, DrawFormOf reads a
 * description into zones, ZoneValuesOf cuts a code to that form, and ZoneColumn or MainValuesOf
 * picks the lists that the counts, or SumOf and SpanOf, work on. Nothing is kept between calls.
 * Omissions and RunningOmissions rely on the newest-first order, and an empty draw counts as a
 * miss for every value.
 */
#include "engine/DrawStats.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "engine/LotteryTable.h"

namespace drawstats {

namespace {

bool Holds(const TDrawValues& draw, int value) {
  return std::find(draw.begin(), draw.end(), value) != draw.end();
}

// Both ends count, so 0 … 9 gives 10; a reversed range gives 0, which makes the result vectors
// empty.
size_t Span(int lo, int hi) { return hi < lo ? 0 : static_cast<size_t>(hi - lo + 1); }

// The pieces of a comma-separated description field, each without the
// brackets and blanks around it ("[万位],[千位]" → 万位 千位).
std::vector<std::string> Pieces(std::string_view text) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  size_t from = 0;
  for (;;) {
    const size_t comma = text.find(',', from);
    std::string_view piece =
        text.substr(from, comma == std::string_view::npos ? comma : comma - from);
    while (!piece.empty() && (piece.front() == ' ' || piece.front() == '[')) piece.remove_prefix(1);
    while (!piece.empty() && (piece.back() == ' ' || piece.back() == ']')) piece.remove_suffix(1);
    // Empty pieces are kept, so a piece's index still matches its zone: "[a],,[b]" gives three
    // pieces, the second empty.
    out.emplace_back(piece);
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  return out;
}

// A position's name counted from the right, as digit draws are read aloud.
std::string PositionTitle(size_t position, size_t positions) {
  static const char* const kNames[] = {"个位", "十位", "百位", "千位", "万位"};
  // With 5 positions, position 0 gives 4, the name 万位; with 3 positions it gives 2, 百位.
  const size_t fromRight = positions - 1 - position;
  if (positions <= std::size(kNames)) return kNames[fromRight];
  return "第" + std::to_string(position + 1) + "位";
}

bool IsDigitRules(TLotRules rules) {
  return rules == TLotRules::kDigit || rules == TLotRules::kThreeDigit ||
         rules == TLotRules::kSsc || rules == TLotRules::kJxSsc;
}

bool Within(const TDrawValues& values, const TDrawZone& zone) {
  return std::all_of(values.begin(), values.end(),
                     [&](int v) { return v >= zone.lo && v <= zone.hi; });
}

}  // namespace

std::vector<int> HitCounts(const TDraws& newestFirst, int lo, int hi) {
  std::vector<int> hits(Span(lo, hi), 0);
  // A draw adds at most 1 per value even if it holds the value twice, so hits never exceed the
  // number of draws; AverageOmissions needs that.
  for (const TDrawValues& draw : newestFirst)
    for (size_t i = 0; i < hits.size(); ++i)
      if (Holds(draw, lo + static_cast<int>(i))) ++hits[i];
  return hits;
}

std::vector<int> Omissions(const TDraws& newestFirst, int lo, int hi) {
  // Prefilled with the number of draws, which stays as the answer for a value the search below
  // never finds.
  std::vector<int> miss(Span(lo, hi), static_cast<int>(newestFirst.size()));
  for (size_t i = 0; i < miss.size(); ++i)
    for (size_t d = 0; d < newestFirst.size(); ++d)
      if (Holds(newestFirst[d], lo + static_cast<int>(i))) {
        miss[i] = static_cast<int>(d);
        break;
      }
  return miss;
}

std::vector<int> MaxOmissions(const TDraws& newestFirst, int lo, int hi) {
  std::vector<int> best(Span(lo, hi), 0);
  for (size_t i = 0; i < best.size(); ++i) {
    int run = 0;
    for (const TDrawValues& draw : newestFirst) {
      // A hit ends the run. The longest run is the same from either end, so this loop may start at
      // the newest draw.
      run = Holds(draw, lo + static_cast<int>(i)) ? 0 : run + 1;
      best[i] = std::max(best[i], run);
    }
  }
  return best;
}

TDraws PositionColumn(const TDraws& draws, size_t position) {
  TDraws column;
  column.reserve(draws.size());
  // Short draws still get an entry: dropping them would shift the later indexes, which the
  // omission counts read as distances.
  for (const TDrawValues& draw : draws)
    column.push_back(position < draw.size() ? TDrawValues{draw[position]} : TDrawValues{});
  return column;
}

TDrawValues DigitsOf(std::string_view code, size_t length) {
  if (code.size() != length) return {};
  TDrawValues digits;
  for (char c : code) {
    if (c < '0' || c > '9') return {};
    digits.push_back(c - '0');
  }
  return digits;
}

// n numbers take 3n − 1 characters, so the length plus 1 must divide by 3: "01 02" has 5, and 6 /
// 3 = 2 numbers.
TDrawValues NumbersOf(std::string_view code) {
  // Two digits, then one separator, then two digits, and so on.
  if (code.size() < 2 || (code.size() + 1) % 3 != 0) return {};
  TDrawValues numbers;
  for (size_t i = 0; i < code.size(); i += 3) {
    const char a = code[i], b = code[i + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return {};
    // A digit in the separator's place means another form; without this check "01234" would read
    // as 1 and 34.
    if (i + 2 < code.size() && code[i + 2] >= '0' && code[i + 2] <= '9') return {};
    numbers.push_back((a - '0') * 10 + (b - '0'));
  }
  return numbers;
}

std::vector<std::vector<int>> RunningOmissions(const TDraws& newestFirst, int lo, int hi) {
  const size_t values = Span(lo, hi);
  std::vector<std::vector<int>> rows(newestFirst.size(), std::vector<int>(values, 0));
  std::vector<int> run(values, 0);
  // Runs build up from the oldest draw, which is last, while each row is stored at its draw's own
  // index. Testing before the decrement stops the unsigned index at 0.
  for (size_t d = newestFirst.size(); d-- > 0;) {
    for (size_t i = 0; i < values; ++i) {
      run[i] = Holds(newestFirst[d], lo + static_cast<int>(i)) ? 0 : run[i] + 1;
      rows[d][i] = run[i];
    }
  }
  return rows;
}

std::vector<int> AverageOmissions(const TDraws& newestFirst, int lo, int hi) {
  std::vector<int> avg = HitCounts(newestFirst, lo, hi);
  const int draws = static_cast<int>(newestFirst.size());
  // Here a still holds the hits: 10 draws with 2 hits give 8 / 3 = 2. The + 1 also keeps the
  // divisor above 0 for a value that never came up.
  for (int& a : avg) a = (draws - a) / (a + 1);
  return avg;
}

int SumOf(const TDrawValues& draw) {
  int sum = 0;
  for (int v : draw) sum += v;
  return sum;
}

int SpanOf(const TDrawValues& draw) {
  // Without values minmax_element returns the end iterator, which must not be dereferenced.
  if (draw.empty()) return 0;
  const auto [lo, hi] = std::minmax_element(draw.begin(), draw.end());
  return *hi - *lo;
}

TDrawForm DrawFormOf(const TLotInfoSet& info) {
  TDrawForm form;
  const TLotRules rules = RulesOf(info);
  const std::vector<std::string> titles = Pieces(info.zoneTitles);
  const std::vector<std::string> lists = Pieces(info.codes);
  auto titleOf = [&](size_t z, std::string fallback) {
    return z < titles.size() && !titles[z].empty() ? titles[z] : fallback;
  };
  if (IsPickNumberRules(rules)) {
    const int picks[2] = {info.picks, info.picks2};
    for (size_t z = 0; z < 2 && picks[z] > 0; ++z) {
      const TDrawValues pool = z < lists.size() ? NumbersOf(lists[z]) : TDrawValues{};
      // Stopping at the first zone leaves the form empty; stopping at the second keeps the front
      // zone alone.
      if (pool.empty()) break;  // a zone without its numbers cannot be drawn
      const auto [lo, hi] = std::minmax_element(pool.begin(), pool.end());
      const bool two = picks[1] > 0;
      form.zones.push_back({titleOf(z, !two     ? "号码"
                                       : z == 0 ? "前区"
                                                : "后区"),
                            *lo, *hi, static_cast<size_t>(picks[z])});
    }
    return form;
  }
  if (!IsDigitRules(rules) || info.picks <= 0) return form;
  form.positional = true;
  const size_t positions = static_cast<size_t>(info.picks);
  for (size_t p = 0; p < positions; ++p) {
    // Values 0 … 9 hold unless the position has its own digit list; a list "0123" narrows them to
    // 0 … 3.
    TDrawZone zone{titleOf(p, PositionTitle(p, positions)), 0, 9, 1};
    if (p < lists.size()) {
      // Passing the list's own size makes the length check always pass, so only an empty list or a
      // non-digit leaves the default range.
      const TDrawValues digits = DigitsOf(lists[p], lists[p].size());
      if (!digits.empty()) {
        const auto [lo, hi] = std::minmax_element(digits.begin(), digits.end());
        zone.lo = *lo;
        zone.hi = *hi;
      }
    }
    form.zones.push_back(std::move(zone));
  }
  return form;
}

std::vector<TDrawValues> ZoneValuesOf(std::string_view code, const TDrawForm& form) {
  if (form.zones.empty()) return {};
  if (form.positional) {
    std::vector<TDrawValues> zones;
    // One digit per zone: a code shorter or longer than the number of positions is refused.
    const TDrawValues digits = DigitsOf(code, form.zones.size());
    if (digits.empty()) return zones;
    for (size_t p = 0; p < digits.size(); ++p) {
      zones.push_back({digits[p]});
      if (!Within(zones.back(), form.zones[p])) return {};
    }
    return zones;
  }
  // Zones one after the other in the order of the form, "+" or a blank between.
  auto split = [&form](std::string_view text) {
    std::vector<TDrawValues> zones;
    const TDrawValues all = NumbersOf(text);
    size_t at = 0;
    for (const TDrawZone& zone : form.zones) {
      // Checked before the iterators are formed, which would otherwise run past the end of the
      // numbers.
      if (all.size() < at + zone.picks) return std::vector<TDrawValues>{};
      zones.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(at),
                         all.begin() + static_cast<std::ptrdiff_t>(at + zone.picks));
      at += zone.picks;
      if (!Within(zones.back(), zone)) return std::vector<TDrawValues>{};
    }
    // Numbers left over refuse the code. With picks 5 and 2, at goes 0, 5, 7, so exactly seven
    // numbers fit.
    if (at != all.size()) return std::vector<TDrawValues>{};
    return zones;
  };
  std::vector<TDrawValues> zones = split(code);
  const size_t plus = code.find('+');
  // For one zone of 6 picks, "01 02 03 04 05 06+07" first fails with seven numbers, then fits once
  // cut at the "+". With two zones the "+" may stand between them, so nothing is cut.
  if (zones.empty() && form.zones.size() == 1 && plus != std::string_view::npos)
    zones = split(code.substr(0, plus));
  return zones;
}

TDrawValues MainValuesOf(const std::vector<TDrawValues>& zoneValues, const TDrawForm& form) {
  // A code that did not fit arrives without zones and gives an empty list, whose sum and span are
  // 0.
  if (!form.positional) return zoneValues.empty() ? TDrawValues{} : zoneValues.front();
  TDrawValues all;
  for (const TDrawValues& z : zoneValues) all.insert(all.end(), z.begin(), z.end());
  return all;
}

TDraws ZoneColumn(const std::vector<std::vector<TDrawValues>>& draws, size_t zone) {
  TDraws column;
  column.reserve(draws.size());
  for (const std::vector<TDrawValues>& draw : draws)
    column.push_back(zone < draw.size() ? draw[zone] : TDrawValues{});
  return column;
}

}  // namespace drawstats
