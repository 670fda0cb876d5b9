// Fuzz target of the bet-file import: every reader family through
// LoadBetFile (the reader, then every line checked by the lottery's rules) and
// the readers' two lists (ReadLotteryFile), for every lottery of the table.
//
// Input: byte 0 chooses the lottery (its row in the table), byte 1 the file
// dialog's filter (an index past the family's list selects its standard
// reader) and the default PlayCode; the rest is the file's bytes (GBK).
// Besides the sanitizers, a fault traps when an imported BetText counts 0:
// the import hands on only bets the engine charges.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzLotteries.h"
#include "betfiles/LoadBetFile.h"
#include "betfiles/TResultFormat.h"
#include "engine/LotInfoFile.h"
#include "engine/LotteryTable.h"
#include "engine/TLotBuyBase.h"

namespace {

std::vector<TLotInfoSet> gLotteries;
std::string gFile;

void RemoveFile() { std::remove(gFile.c_str()); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gLotteries = fuzzsupport::AllLotteryInfos();
  // The readers take a file name: one file of this process, rewritten for
  // every input.
  const char* tmp = std::getenv("TMPDIR");
  gFile = std::string(tmp && *tmp ? tmp : "/tmp") + "/betdesk-fuzz-betfile-" +
          std::to_string(getpid()) + ".txt";
  std::atexit(RemoveFile);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || gLotteries.empty()) return 0;
  const TLotInfoSet& info = gLotteries[data[0] % gLotteries.size()];
  const betfiles::TBetFileFamily family = betfiles::BetFileFamily(info.id, info.kind);
  const size_t filters = betfiles::TResultFormat::FilterList(family).size();
  const int filterIndex = 1 + static_cast<int>((data[1] & 0x1f) % (filters + 1));
  static const char* const kPrefixes[] = {"", "1|", "6|", "3|", "F1|", "S|", "1D|", "2D|"};
  const std::string prefix = kPrefixes[data[1] >> 5];

  std::FILE* f = std::fopen(gFile.c_str(), "wb");
  if (!f) std::abort();
  if (size > 2 && std::fwrite(data + 2, 1, size - 2, f) != size - 2) std::abort();
  std::fclose(f);

  const std::string bets = betfiles::LoadBetFile(info, gFile, prefix, filterIndex);
  size_t start = 0;
  while (start < bets.size()) {
    size_t end = bets.find(';', start);
    if (end == std::string::npos) end = bets.size();
    const std::string_view bet(bets.data() + start, end - start);
    if (TLotBuyBase::CountBets(bet, info) <= 0) {
      std::fprintf(stderr, "fuzz_betfile: lottery %d filter %d imported a text that is no bet: \"%.*s\"\n",
                   info.id, filterIndex, static_cast<int>(bet.size()), bet.data());
      __builtin_trap();
    }
    start = end + 1;
  }

  betfiles::TBetList multiples, singles;
  betfiles::ReadLotteryFile(info, gFile, filterIndex, multiples, singles);
  return 0;
}
