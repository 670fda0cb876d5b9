/*
 * Counts the bets in a purchase text with the rules engine, and turns the client's form of a
 * single-match ticket back into the one the engine reads. The counter is a closure over the
 * lottery file path and a cache of lottery descriptions; its copies share that cache under one
 * mutex. A result of 0 refuses the whole text, not just one line.
 */
#include "service/BetCount.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/LotInfoFile.h"
#include "engine/TLotBuyBase.h"

namespace betsvc {

BetCounter EngineBetCounter(std::string lotInfoPath) {
  struct Cache {
    std::mutex mutex;
    std::map<int, std::optional<TLotInfoSet>> infos;
  };
  auto cache = std::make_shared<Cache>();
  return [cache, lotInfoPath](int lotteryType, const std::string& text) -> int64_t {
    TLotInfoSet info;
    {
      std::lock_guard<std::mutex> lock(cache->mutex);
      auto it = cache->infos.find(lotteryType);
      if (it == cache->infos.end()) {
        TLotInfoSet loaded;
        bool ok = LotteryInfo(lotteryType, lotInfoPath, loaded);
        // A failed load is stored as nullopt, so it is not tried again and that lottery counts 0
        // as long as the cache lives.
        it = cache->infos.emplace(lotteryType, ok ? std::optional(loaded) : std::nullopt).first;
      }
      if (!it->second) return 0;
      // Copied so that the lock is released before the counting starts.
      info = *it->second;
    }
    int64_t total = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
      size_t end = text.find_first_of(";\n", pos);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(pos, end - pos);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      int64_t n = line.empty() ? 0 : TLotBuyBase::CountBets(line, info);
      // An empty line also gives 0, so "a;" is refused for the empty piece after its separator,
      // and so is a total that overflows.
      if (n <= 0 || __builtin_add_overflow(total, n, &total)) return 0;
      pos = end + 1;
    }
    return total;
  };
}

std::string SingleMatchTextForCount(const std::string& ticket) {
  size_t bar1 = ticket.find('|');
  size_t bar2 = bar1 == std::string::npos ? bar1 : ticket.find('|', bar1 + 1);
  if (bar2 == std::string::npos) return ticket;
  std::string play = ticket.substr(0, bar1);
  std::string sel = ticket.substr(bar1 + 1, bar2 - bar1 - 1);
  std::string pass = ticket.substr(bar2 + 1);
  if (pass == "1*1") pass = "单关";
  if (play == "CBF" || play == "BQC") {
    std::string out;
    size_t i = 0;
    while (i < sel.size()) {
      char c = sel[i];
      out += c;
      ++i;
      if (c != '=' && c != '/') continue;
      size_t j = sel.find_first_of("/,$", i);
      std::string opt = sel.substr(i, j == std::string::npos ? std::string::npos : j - i);
      // Two-character options get their separator back: CBF "21" becomes "2:1" and BQC "31"
      // becomes "3-1". Options of other lengths pass through unchanged.
      if (opt.size() == 2) {
        if (play == "CBF") {
          opt = opt == "90"   ? "胜其它"
                : opt == "99" ? "平其它"
                : opt == "09" ? "负其它"
                              : opt.substr(0, 1) + ":" + opt[1];
        } else {
          opt = opt.substr(0, 1) + "-" + opt[1];
        }
      }
      out += opt;
      i = j == std::string::npos ? sel.size() : j;
    }
    sel = out;
  }
  return play + "|" + sel + "|" + pass;
}

}  // namespace betsvc
