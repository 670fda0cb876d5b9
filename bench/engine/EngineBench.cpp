// Counting and splitting speed of the rules engine for typical bet texts of
// every family. Run: build-bench/bench/engine/engine_bench
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/FootballRules.h"

namespace {

// Odds bets over several matches: a plain 2-pass and a combined 4*11.
const std::string kOdds2x1 =
    "SPF|91214001=3/1,91214002=0,91214003=3/1/0,91214004=1,91214005=3/0,91214006=1|2*1";
// Four matches form 6 pairs, 4 triples and 1 full set, 11 groups together. With 2, 2, 3 and 1
// results to choose from, these groups cover 3 * 3 * 4 * 2 - 1 - 8 = 63 combinations.
const std::string kOdds4x11 = "SPF|91214001=3/1,91214002=0/1,91214003=3/1/0,91214004=1|4*11";
// The match before "$" is the banker and offers two scores; the three after it offer 2, 1 and 2.
// Keeping the banker in each pass of three leaves two matches to pick: 2 * (2*1 + 2*2 + 1*2) = 16
// combinations.
const std::string kOddsBankers =
    "CBF|91214001=1:0/2:1$91214002=0:0/1:1,91214003=2:0,91214004=3:1/胜其它|3*1";
// Nine of fourteen with two bankers and eight other matches.
const std::string kNineBankers = "31,1,#,#,#,#,#,#,#,#,#,#,#,#$#,#,30,1,0,31,1,0,3,10,#,#,#,#";

// Uses the text of the Odds41_2x1_6matches case in DispatchBench.cpp but calls the football rules
// directly, so the two times can be set side by side.
void BM_OddsCount2x1(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(TOddZcFunc::CountBets(kOdds2x1, false));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OddsCount2x1);

void BM_OddsCount4x11(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(TOddZcFunc::CountBets(kOdds4x11, false));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OddsCount4x11);

void BM_OddsCountBankers(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(TOddZcFunc::CountBets(kOddsBankers, false));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OddsCountBankers);

// Both sides of "$" have fourteen positions, and the bankers' places are "#" on the right. The two
// bankers leave seven matches to pick from the other eight.
void BM_NineOfFourteenBankers(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(NineOfFourteenCount(kNineBankers));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NineOfFourteenBankers);

void BM_OddsSplitFourMatchPass(benchmark::State& state) {
  std::vector<std::string> lines;
  for (auto _ : state) {
    lines.clear();
    TOddZcFunc::SplitToSingles(kOdds4x11, lines);
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
  state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_OddsSplitFourMatchPass);

// Items are the lines in out after the last pass, not the single source text.
void BM_ScorePoolExpand(benchmark::State& state) {
  const std::vector<std::string> source{"BF|10/21/00,00/11,20/02/22,31/13"};
  std::vector<std::string> out;
  for (auto _ : state) {
    out.clear();
    ExpandScorePools(source, out, true);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(out.size()));
}
BENCHMARK(BM_ScorePoolExpand);

}  // namespace

BENCHMARK_MAIN();
