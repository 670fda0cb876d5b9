// Counting, splitting and display rules of the football pools and the
// football odds bets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>


// Rules of the single-match odds bets (LotteryType 41); TNewDcFunc (42)
// shares them.
class TOddZcFunc {
 public:
  virtual ~TOddZcFunc() = default;
  // Number of single bets of an odds BetText "PLAY|selections|pass"; 0 when
  // the text is not a well-formed odds bet.
  static int64_t CountBets(const std::string& betText, bool allowEmpty);
  // Number of "=" plus number of "/" of the BetText.
  static int64_t CountCodes(const std::string& betText);
};

class TNewDcFunc : public TOddZcFunc {};

// Nine-of-fourteen pool count (LotteryType 19), with or without bankers.
int64_t NineOfFourteenCount(const std::string& betText);
// Number of chosen matches of a nine-of-fourteen line: 14 - number of '#'.
int ChosenMatchCount(const std::string& betText);
// Typed pool input turned into comma form: "31 0,,3" -> "31,0,#,3".
std::string PoolCodeInput(const std::string& input);
// Expands the score ("BF") and half/full ("BQ") lines of the goal pools into
// single combinations; other lines are kept. Returns false on refusal.
bool ExpandScorePools(const std::vector<std::string>& lines, std::vector<std::string>& out,
                      bool commaForm);
