// The arithmetic of a chase (追号): the rows of the chase dialog with cost,
// cumulative cost, prize and yield, the doubling of multiples with its limit,
// and the multiple calculator's plan (倍投) that reaches a target yield in
// every issue. Pure: the dialogs and betcli share it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One issue of a chase.
struct TTraceRec {
  std::string issue;       // as displayed, or as the quick issue list gives it
  int32_t multiple = 0;
  int64_t bets = 0;        // multiple × betCount
  int64_t cost = 0;        // multiple × base, yuan
  int64_t cumulative = 0;  // cost of this and all earlier rows
  int64_t prize = 0;       // multiple × prizeCap
  int64_t yield = 0;       // (prize − cumulative) ÷ cumulative in 1/10000, rounded
};
using TArrTrace = std::vector<TTraceRec>;

// Recomputes every row (rows without an issue are skipped); base is the price
// of the list at multiple 1.
void RecomputeTrace(TArrTrace& rows, int64_t betCount, int64_t base, int64_t prizeCap);
// "%0.2f%%" of a yield in 1/10000: 25000 → "250.00%".
std::string YieldText(int64_t yield);
// Sum of the rows' cost.
int64_t TraceTotal(const TArrTrace& rows);
// The multiples joined by ",".
std::string TraceMultiples(const TArrTrace& rows);

inline constexpr char kDoublingTooLarge[] = "对不起，投注倍数太大，运算终止！";
// Row i gets start × 2^i; a value above 2147483647 ÷ 2000 stops with false and
// leaves that row and the rest as they were.
bool DoubleMultiples(TArrTrace& rows, int64_t start);

// ---- the multiple calculator

struct TMultiCalcInput {
  int issues = 20;           // N
  int64_t bets = 10;         // bets per issue
  int64_t startMultiple = 1;
  int64_t prize = 980;       // one bet's prize at multiple 1, yuan
  bool oneTarget = true;     // one target for all issues, else K issues then another
  double target = 10;        // percent
  int topIssues = 10;        // K
  double target1 = 10, target2 = 10;
};

struct TMultiCalcRow {
  int issue = 0;
  int64_t multiple = 0, cost = 0, total = 0, income = 0, profit = 0;
  int64_t yield = 0;  // percent in 1/100 (4890000 = 48900.00 %)
};

struct TMultiCalcPlan {
  std::vector<TMultiCalcRow> rows;
  bool unsuitable = false;  // a target could not be reached; rows hold what was planned
};

inline constexpr char kPlanUnsuitable[] = "对不起，该方案不适合倍投！";
// Raises the multiple issue by issue until each issue's yield reaches its
// target (never lowering it), at most 499 999 raises an issue.
TMultiCalcPlan PlanMultiples(const TMultiCalcInput& in);
