#include "engine/ChasePlan.h"

#include <cstdlib>
#include <limits>

namespace {

// n ÷ d rounded to the nearest integer, halves to even; d > 0.
int64_t DivRound(__int128 n, __int128 d) {
  __int128 q = n / d;
  __int128 r = n % d;
  if (r < 0) {  // floor division, so that the remainder is never negative
    q -= 1;
    r += d;
  }
  const __int128 twice = 2 * r;
  if (twice > d || (twice == d && q % 2 != 0)) q += 1;
  constexpr __int128 kMax = std::numeric_limits<int64_t>::max();
  constexpr __int128 kMin = std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(q > kMax ? kMax : q < kMin ? kMin : q);
}

// Multiples and prizes come from the customer; the rows stay in 64 bits and
// saturate rather than wrap.
int64_t Mul(int64_t a, int64_t b) {
  int64_t r = 0;
  if (__builtin_mul_overflow(a, b, &r))
    return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min()
                              : std::numeric_limits<int64_t>::max();
  return r;
}

int64_t Add(int64_t a, int64_t b) {
  int64_t r = 0;
  if (__builtin_add_overflow(a, b, &r))
    return b < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  return r;
}

// Two decimals of a value in hundredths: -5 → "-0.05".
std::string Hundredths(int64_t value) {
  const bool negative = value < 0;
  const uint64_t a = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string frac = std::to_string(a % 100);
  if (frac.size() < 2) frac.insert(0, 1, '0');
  return (negative ? "-" : "") + std::to_string(a / 100) + "." + frac;
}

}  // namespace

void RecomputeTrace(TArrTrace& rows, int64_t betCount, int64_t base, int64_t prizeCap) {
  int64_t cumulative = 0;
  for (TTraceRec& row : rows) {
    if (row.issue.empty()) {
      // A row without an issue buys nothing and is no part of the sums.
      row.bets = row.cost = row.cumulative = row.prize = row.yield = 0;
      continue;
    }
    row.bets = Mul(row.multiple, betCount);
    row.cost = Mul(row.multiple, base);
    cumulative = Add(cumulative, row.cost);
    row.cumulative = cumulative;
    row.prize = Mul(row.multiple, prizeCap);
    // Nothing spent yet (a list of price 0) has no yield to show.
    row.yield = cumulative > 0
                    ? DivRound((static_cast<__int128>(row.prize) - cumulative) * 10000, cumulative)
                    : 0;
  }
}

std::string YieldText(int64_t yield) { return Hundredths(yield) + "%"; }

int64_t TraceTotal(const TArrTrace& rows) {
  int64_t total = 0;
  for (const TTraceRec& row : rows) total = Add(total, row.cost);
  return total;
}

std::string TraceMultiples(const TArrTrace& rows) {
  std::string out;
  for (const TTraceRec& row : rows) {
    if (!out.empty()) out += ',';
    out += std::to_string(row.multiple);
  }
  return out;
}

bool DoubleMultiples(TArrTrace& rows, int64_t start) {
  // 2147483647 ÷ 2000 = 1073741.8235: a multiple above it is refused.
  constexpr int64_t kLimit = 2147483647 / 2000;
  int64_t value = start;
  for (TTraceRec& row : rows) {
    if (value > kLimit) return false;
    row.multiple = static_cast<int32_t>(value);
    value *= 2;  // at most 2 × kLimit: no overflow
  }
  return true;
}

TMultiCalcPlan PlanMultiples(const TMultiCalcInput& in) {
  constexpr int kMaxRaises = 499999;
  TMultiCalcPlan plan;
  int64_t multiple = in.startMultiple;
  int64_t spent = 0;
  for (int issue = 1; issue <= in.issues; ++issue) {
    const double target =
        in.oneTarget ? in.target : (issue <= in.topIssues ? in.target1 : in.target2);
    TMultiCalcRow row;
    for (int raises = 0;; ++raises) {
      row.issue = issue;
      row.multiple = multiple;
      row.cost = Mul(Mul(multiple, in.bets), 2);
      row.total = Add(spent, row.cost);
      row.income = Mul(multiple, in.prize);
      row.profit = Add(row.income, -row.total);
      // Four decimals of the ratio, × 100: percent in hundredths.
      row.yield =
          row.total > 0 ? DivRound(static_cast<__int128>(row.profit) * 10000, row.total) : 0;
      // Compared as the shown percentages: yield ÷ 100 rounds the same way as
      // the target's decimal text does.
      if (!(target > static_cast<double>(row.yield) / 100.0)) break;
      if (raises == kMaxRaises) {
        plan.unsuitable = true;
        return plan;
      }
      ++multiple;
    }
    spent = row.total;
    plan.rows.push_back(row);
  }
  return plan;
}
