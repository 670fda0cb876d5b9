// ImportBetFile on a large generated file: time, entries and the memory the
// bet list and the reader take (peak resident size grown during the run).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "betfiles/ImportBetFile.h"
#include "engine/LotInfoFile.h"

namespace {

namespace fs = std::filesystem;

// ru_maxrss is the highest resident size the process has reached, in kilobytes on Linux. It does
// not fall when memory is freed, so the difference of two readings shows only growth beyond the
// earlier peak.
long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// 1,000,000 standard lines of 23009 ("R5|" and five sorted numbers, CR LF).
const std::string& DlcFile() {
  // The static initializer writes the file on the first call; later calls only return its path.
  static const std::string path = [] {
    const fs::path p = fs::temp_directory_path() / "betfiles-bench-dlc.txt";
    std::ofstream out(p, std::ios::binary);
    // The fixed seed gives the same lines on every run, so results can be compared.
    std::mt19937 rnd(2009);
    for (int i = 0; i < 1000000; ++i) {
      bool chosen[12] = {};
      for (int n = 0; n < 5;) {
        const int v = 1 + static_cast<int>(rnd() % 11);
        if (!chosen[v]) chosen[v] = true, ++n;
      }
      std::string line = "R5|";
      for (int v = 1; v <= 11; ++v) {
        if (!chosen[v]) continue;
        if (line.size() > 3) line += ' ';
        line += static_cast<char>('0' + v / 10);
        line += static_cast<char>('0' + v % 10);
      }
      out << line << "\r\n";
    }
    return p.string();
  }();
  return path;
}

void BM_ImportBetFileDlc(benchmark::State& state) {
  TLotInfoSet info;
  LotteryInfo(23009, std::string(BETDESK_SOURCE_DIR) + "/data/lottypeinfo.dat", info);
  const std::string& file = DlcFile();
  // Read after the file has been generated and the lottery info loaded, so that their memory is
  // already in the baseline.
  const long before = PeakRssKb();
  size_t entries = 0;
  for (auto _ : state) {
    TArrChip list = betfiles::ImportBetFile(info, file, 1, "R5");
    entries = list.size();
    benchmark::DoNotOptimize(list.TextBytes());
  }
  state.counters["entries"] = static_cast<double>(entries);
  // A line takes 3 + 14 + 2 = 19 bytes, so a million lines show as 19 here.
  state.counters["file_MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
  state.counters["peak_growth_MB"] = static_cast<double>(PeakRssKb() - before) / 1024.0;
}
BENCHMARK(BM_ImportBetFileDlc)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
