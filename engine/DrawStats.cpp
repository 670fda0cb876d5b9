#include "engine/DrawStats.h"

#include <algorithm>

namespace drawstats {

namespace {

bool Holds(const TDrawValues& draw, int value) {
  return std::find(draw.begin(), draw.end(), value) != draw.end();
}

size_t Span(int lo, int hi) { return hi < lo ? 0 : static_cast<size_t>(hi - lo + 1); }

}  // namespace

std::vector<int> HitCounts(const TDraws& newestFirst, int lo, int hi) {
  std::vector<int> hits(Span(lo, hi), 0);
  for (const TDrawValues& draw : newestFirst)
    for (size_t i = 0; i < hits.size(); ++i)
      if (Holds(draw, lo + static_cast<int>(i))) ++hits[i];
  return hits;
}

std::vector<int> Omissions(const TDraws& newestFirst, int lo, int hi) {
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
      run = Holds(draw, lo + static_cast<int>(i)) ? 0 : run + 1;
      best[i] = std::max(best[i], run);
    }
  }
  return best;
}

TDraws PositionColumn(const TDraws& draws, size_t position) {
  TDraws column;
  column.reserve(draws.size());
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

TDrawValues NumbersOf(std::string_view code) {
  // Two digits, then one separator, then two digits, and so on.
  if (code.size() < 2 || (code.size() + 1) % 3 != 0) return {};
  TDrawValues numbers;
  for (size_t i = 0; i < code.size(); i += 3) {
    const char a = code[i], b = code[i + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return {};
    if (i + 2 < code.size() && code[i + 2] >= '0' && code[i + 2] <= '9') return {};
    numbers.push_back((a - '0') * 10 + (b - '0'));
  }
  return numbers;
}

}  // namespace drawstats
