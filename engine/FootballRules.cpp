#include "engine/FootballRules.h"

int64_t TOddZcFunc::CountBets(const std::string&, bool) { return 0; }
int64_t TOddZcFunc::CountCodes(const std::string&) { return 0; }
int64_t NineOfFourteenCount(const std::string&) { return 0; }
int ChosenMatchCount(const std::string&) { return 0; }
std::string PoolCodeInput(const std::string&) { return {}; }
bool ExpandScorePools(const std::vector<std::string>& lines, std::vector<std::string>& out, bool) {
  out = lines;
  return true;
}
