// Counting and splitting through the dispatch by LotteryType, the way every
// window and betcli reach the rules, for a typical text of each family.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/DigitRules.h"
#include "engine/FootballRules.h"
#include "engine/LotInfoFile.h"
#include "engine/TLotBuyBase.h"
#include "engine/TLotFuncBase.h"

namespace {

// Reads the data file on each call, so the benchmarks call it once before their timed loop.
TLotInfoSet Info(int32_t lottery) {
  TLotInfoSet info;
  LotteryInfo(lottery, std::string(BETDESK_SOURCE_DIR) + "/data/lottypeinfo.dat", info);
  return info;
}

// The count is tried once before timing: a text that gives 0 would only measure how fast it is
// turned down. After SkipWithError the loop below runs no passes and the case is reported as an
// error. One item is one text counted, not one bet.
void CountBench(benchmark::State& state, int32_t lottery, const std::string& text) {
  const TLotInfoSet info = Info(lottery);
  if (TLotBuyBase::CountBets(text, info) == 0) state.SkipWithError("the text counts 0");
  for (auto _ : state) benchmark::DoNotOptimize(TLotBuyBase::CountBets(text, info));
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(CountBench, Eleven5_R5_8numbers, 23009,
                  std::string("R5|01 02 03 04 05 06 07 08"));
BENCHMARK_CAPTURE(CountBench, Ssc10401_3D_groups, 10401, std::string("3D|--1(23)(456)"));
BENCHMARK_CAPTURE(CountBench, Ssc10401_3D_positions, 10401, std::string("3D|-,-,12,345,6789"));
BENCHMARK_CAPTURE(CountBench, JxSsc13001_F9, 13001, std::string("F9|0123456"));
// The same text as kNineBankers in EngineBench.cpp, which hands it straight to
// NineOfFourteenCount; here it goes through the dispatch.
BENCHMARK_CAPTURE(CountBench, Nine19_bankers, 19,
                  std::string("31,1,#,#,#,#,#,#,#,#,#,#,#,#$#,#,30,1,0,31,1,0,3,10,#,#,#,#"));
BENCHMARK_CAPTURE(
    CountBench, Odds41_2x1_6matches, 41,
    std::string(
        "SPF|91214001=3/1,91214002=0,91214003=3/1/0,91214004=1,91214005=3/0,91214006=1|2*1"));
BENCHMARK_CAPTURE(CountBench, Odds42_4x11, 42,
                  std::string("SPF|91214001=3/1,91214002=0/1,91214003=3/1/0,91214004=1|4*11"));
BENCHMARK_CAPTURE(CountBench, Keno20210_X10_20numbers, 20210,
                  std::string("X10|01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20"));

// The distinct-number count of a positional play with overlapping positions.
BENCHMARK_CAPTURE(CountBench, Eleven5_Q3_overlapping, 23009,
                  std::string("Q3|01 02 03 04,02 03 04 05,03 04 05 06"));

// A list of texts joined by ";" and line breaks, cut by CountBetList.
void BM_CountBetList(benchmark::State& state) {
  const TLotInfoSet info = Info(23009);
  std::string list;
  // Even passes add an R2 text ended by CR LF, odd ones an R5 text ended by ";", so the list holds
  // ten of each and both separators alternate. The 20 texts are also the factor in the item count
  // below, and the two must change together.
  for (int i = 0; i < 20; ++i) list += i % 2 ? "R5|01 02 03 04 05 06 07 08;" : "R2|01 02 03\r\n";
  for (auto _ : state) benchmark::DoNotOptimize(TLotBuyBase::CountBetList(list, info));
  state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_CountBetList);

void BM_SplitPickNumbers(benchmark::State& state) {
  const std::vector<std::string> source{"R5|01 02 03 04 05 06 07 08"};
  std::vector<std::string> lines;
  for (auto _ : state) {
    // Emptied on each pass so that lines ends up with the result of one pass; the vector keeps its
    // capacity, so later passes do not pay for growing it again.
    lines.clear();
    TLtcLotFunc::SplitListToSingles(source, 5, lines, 0);
    benchmark::DoNotOptimize(lines.data());
  }
  // The size left by the last pass stands for every pass, since the input never changes. Items are
  // therefore lines produced, not texts split. Five of eight numbers can be chosen in 56 ways.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
  state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_SplitPickNumbers);

// The three filled positions offer 2, 3 and 4 digits, which combine in 2 * 3 * 4 = 24 ways.
void BM_SplitDigits(benchmark::State& state) {
  std::vector<std::string> lines;
  for (auto _ : state) {
    lines.clear();
    TSscFunc::SplitToSingles("3D|-,-,12,345,6789", lines, true);
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
  state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_SplitDigits);

// The six matches offer 2, 1, 3, 1, 2 and 1 results, 10 in all. Pairs of results from two
// different matches number (10 * 10 - 20) / 2 = 40, where 20 is the sum of the squares.
void BM_SplitOddsPassesAndSingles(benchmark::State& state) {
  const std::string text =
      "SPF|91214001=3/1,91214002=0,91214003=3/1/0,91214004=1,91214005=3/0,91214006=1|2*1";
  std::vector<std::string> lines;
  for (auto _ : state) {
    lines.clear();
    TOddZcFunc::SplitToSingles(text, lines);
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
  state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_SplitOddsPassesAndSingles);

}  // namespace
