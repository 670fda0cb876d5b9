// Fuzz target of the rules engine's bet texts: counting, splitting into single
// bets and the other readers of a text, for every lottery of the lottery table.
//
// Input: byte 0 chooses the lottery (its row in the table), bit 0 of byte 1
// the split's form (comma or compact); the rest is the BetText. Faults besides
// the sanitizers' (each traps with a message):
//  - a negative count;
//  - a split whose single lines, each counted again, do not add up to the
//    text's count (a wrong charge, or lines sent that were not paid for);
//  - a refused split that wrote lines;
//  - work beyond kStepsPerByte engine steps per byte read or written (the
//    operation counter of engine/OpCounter.h): counting must stay linear in
//    the text, splitting linear in the text and the lines it writes.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzLotteries.h"
#include "engine/LotInfoFile.h"
#include "engine/LotteryTable.h"
#include "engine/OpCounter.h"
#include "engine/TLotBuyBase.h"

namespace {

// Splits larger than this are refused by the engine before they are built;
// small enough that one input stays well under a millisecond.
const TSplitLimit kFuzzSplitLimit(20000, int64_t{1} << 20);

// The most engine steps per byte of text read or written. The steepest
// correct inputs (odds passes counted by their symmetric sums, 3-digit group
// splits that sort every single) stay far below; a loop that re-reads the text
// for every item passes it as soon as the text is a few hundred bytes.
constexpr uint64_t kStepsPerByte = 64;
// Fixed steps of one operation on a short text (tables walked once per call).
constexpr uint64_t kStepsFixed = 4096;

std::vector<TLotInfoSet> gLotteries;

[[noreturn]] void Fault(const char* what, const TLotInfoSet& info, std::string_view text,
                        int64_t a, int64_t b) {
  std::fprintf(stderr, "fuzz_bettext: %s: lottery %d, values %lld and %lld, text \"%.*s\"\n", what,
               info.id, static_cast<long long>(a), static_cast<long long>(b),
               static_cast<int>(text.size()), text.data());
  __builtin_trap();
}

void CheckSteps(const char* what, const TLotInfoSet& info, std::string_view text, uint64_t bytes,
                uint64_t units) {
  const uint64_t steps = engine_ops::Read();
  const uint64_t bound = kStepsPerByte * bytes + kStepsFixed * units;
  if (steps > bound)
    Fault(what, info, text, static_cast<int64_t>(steps), static_cast<int64_t>(bound));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gLotteries = fuzzsupport::AllLotteryInfos();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || gLotteries.empty()) return 0;
  const TLotInfoSet& info = gLotteries[data[0] % gLotteries.size()];
  const bool compact = (data[1] & 1) != 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

  engine_ops::Reset();
  const int64_t count = TLotBuyBase::CountBets(text, info);
  CheckSteps("counting takes more steps than the text allows", info, text, text.size(), 1);
  if (count < 0) Fault("negative count", info, text, count, 0);

  // The other readers of a typed or imported text: no oracle but the
  // sanitizers and the step bound.
  engine_ops::Reset();
  TLotBuyBase::CountBetList(text, info);
  TLotBuyBase::CountCodes(text, info);
  TLotBuyBase::PlayNameOfBet(text, info.id);
  TLotBuyBase::BetDisplayText(text, info.id);
  TLotBuyBase::MaxPrizeOfBets(info.id, text);
  CheckSteps("reading takes more steps than the text allows", info, text, text.size(), 5);
  if (count == 0) return 0;

  std::vector<std::string> lines;
  std::string error;
  engine_ops::Reset();
  const bool split = TLotBuyBase::SplitSingles(text, info, lines, compact, kFuzzSplitLimit, &error);
  if (!split) {
    if (!lines.empty())
      Fault("a refused split wrote lines", info, text, static_cast<int64_t>(lines.size()), 0);
    return 0;
  }
  uint64_t written = 0;
  for (const std::string& line : lines) written += line.size() + 1;
  CheckSteps("splitting takes more steps than its text and lines allow", info, text,
             text.size() + written, 1);

  engine_ops::Reset();
  int64_t sum = 0;
  for (const std::string& line : lines) sum += TLotBuyBase::CountBets(line, info);
  CheckSteps("counting the split lines takes more steps than they allow", info, text, written,
             lines.size() + 1);
  if (sum != count) Fault("the split lines do not add up to the text's count", info, text, count, sum);
  return 0;
}
