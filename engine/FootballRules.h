// Counting, splitting and display rules of the football pools (LotteryTypes
// 11, 12, 16, 18, 19) and of the football odds bets (41 single-match odds,
// 42 match odds). All operations are stateless and never throw on malformed
// text: a text that is not a bet counts 0 or yields no lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/TLotFuncBase.h"

// Expansions refuse to write more lines than this (and more bytes than
// kDefaultSplitBytes) unless the caller passes another limit, so that no bet
// text can exhaust memory or disk.
inline constexpr int64_t kFootballSplitLimit = kDefaultSplitLimit;

// One element of TArrOddSp: the fixed odds (SP) of every option of one
// match, each a fixed-point value with four decimals (value x 10000).
struct TOddSpRec {
  int32_t issue = 0;     // the odds' issue; for 42 the match date yyyymmdd
  int32_t itemid = 0;    // match number within the issue
  int64_t spf[3] = {};   // 3, 1, 0
  int64_t jqs[8] = {};   // 0 .. 6 goals, 7+
  int64_t sxp[4] = {};   // "3", "2", "1", "0"
  int64_t cbf[31] = {};  // score order of kCbfOptions
  int64_t bqc[9] = {};   // 3-3, 3-1, 3-0, 1-3, 1-1, 1-0, 0-3, 0-1, 0-0
};
static_assert(sizeof(TOddSpRec) == 448, "the odds row is 448 bytes");
using TArrOddSp = std::vector<TOddSpRec>;

// The parts of an odds BetText "PLAY|selections|pass".
struct TOddsBetParts {
  std::string play;
  std::string selections;
  std::string pass;
};

// Label text and colour of an odds display.
enum class TOddsColour { Black, Red, Blue };
struct TOddsShow {
  std::string text;
  TOddsColour colour = TOddsColour::Black;
};

// Rules of the single-match odds bets (LotteryType 41); TNewDcFunc (42)
// shares them.
class TOddZcFunc : public TSzcLotFunc {
 public:
  // Number of single bets of an odds BetText; 0 when the text is not a
  // well-formed odds bet or the count does not fit in 64 bits. Besides the
  // form of the three fields, a bet needs a known play, "=" in every match,
  // options of that play each chosen once, and every match at most once
  // (bankers included): anything else would charge for outcomes that cannot
  // happen. allowEmpty has no meaning for odds bets and is accepted for the
  // common signature.
  static int64_t CountBets(std::string_view betText, bool allowEmpty);
  // Number of "=" plus number of "/" of the BetText.
  static int64_t CountCodes(std::string_view betText);

  // Play kinds: "SPF" 1, "JQS" 2, "SXP" 3, "CBF" 4, "BQC" 5, otherwise 0.
  static int PlayKind(std::string_view playCode);
  static std::string PlayKindCode(int kind);  // "" for unknown kinds
  static std::string PlayKindName(int kind);  // "胜平负" ..., "" for unknown

  static bool SplitOddsBet(std::string_view betText, TOddsBetParts& parts);
  // (m, n) of a pass: "单关" is (1, 1), "4*11" is (4, 11); m is 0 when the
  // pass is not of that form.
  static void ParsePass(std::string_view pass, int& m, int& n);
  // Number of options chosen in each comma-separated match: 0 for an empty
  // match or one ending in "=", otherwise the "/"s plus 1. The texts are not
  // checked against a play here; CountBets does that.
  static std::vector<int64_t> SelectionCounts(std::string_view selections);
  // Bets of an m*n pass over the matches of selections, from their selection
  // counts; 0 on overflow. A "1*n" pass is the sum of the counts whatever n.
  static int64_t CountPasses(std::string_view selections, int m, int n);
  // Whether the selections are well formed for the play (the checks of
  // CountBets that do not depend on the pass). Splits write nothing for a
  // text that is not.
  static bool ValidSelections(std::string_view play, std::string_view selections);

  // Multiplies out the options of every match: one line per single choice.
  // Refuses (false, error set, nothing written) when the lines would pass the
  // limit's lines or bytes; writes nothing for malformed selections.
  static bool SplitOddsSingles(std::string_view betText, std::vector<std::string>& lines,
                               TSplitLimit limit = {}, std::string* error = nullptr);
  // One line per combination of matches of the pass; the options of each
  // match stay together. Refuses above the limit.
  static bool SplitOddsPasses(std::string_view betText, std::vector<std::string>& lines,
                              TSplitLimit limit = {}, std::string* error = nullptr);
  // Passes, then singles of every pass line: the single-bet lines of a bet.
  // The limit applies to all the single lines together; commaForm has no
  // meaning for odds bets and is accepted for the common signature.
  static bool SplitToSingles(std::string_view betText, std::vector<std::string>& lines,
                             bool commaForm = true, TSplitLimit limit = {},
                             std::string* error = nullptr);
  // Number of lines SplitToSingles would write (saturated at INT64_MAX).
  static int64_t SingleLineCount(std::string_view betText);
  // Bytes SplitToSingles would write, each line with one line break
  // (saturated at INT64_MAX).
  static int64_t SingleLineBytes(std::string_view betText);

  // Combined SP of one single line, fixed point; 0 when no option is priced.
  static int64_t LineOdds(std::string_view betText, const TArrOddSp& rows);

  static std::string OddsText(int64_t sp, int64_t previousSp);
  static TOddsShow ShowOdds(int64_t sp, int64_t previousSp);
  static std::string OptionText(int playKind, int option);
  static void ResetOddsRow(TOddSpRec& row, int64_t value);
  static int FindOddsRow(const TArrOddSp& rows, int32_t itemid);
  static int FindOddsRow(const TArrOddSp& rows, int32_t issue, int32_t itemid);
  // Weekday word of a date yyyymmdd, Sunday "日" first; "" for no date.
  static std::string MatchWeekday(int32_t yyyymmdd);
  static std::string ResultText(std::string_view resultLine);
  static std::vector<std::string> MatchIds(std::string_view betText);
};

class TNewDcFunc : public TOddZcFunc {};

// What a pool position may hold: the results of a match (3 win, 1 draw,
// 0 loss) or the goal counts 0 ... 3 of the goal pools. The score tab ("BF")
// writes two goal counts per option, the half/full tab ("BQ") two results.
inline constexpr std::string_view kPoolResults = "310";
inline constexpr std::string_view kPoolGoals = "0123";

// Count of a line of the pools 11, 12, 16 and 18: the digit-position count of
// a text of exactly `positions` positions whose every position holds distinct
// characters of `digits` (score and half/full lines: distinct two-character
// options), 0 for anything else.
int64_t PoolCount(std::string_view betText, int64_t positions, std::string_view digits);
// The same with the digits of the pool's shape: 8 positions are the home and
// away goals of 4 matches (kPoolGoals); 14 results of 14 matches and 12
// half/full results of 6 matches hold kPoolResults.
int64_t PoolCount(std::string_view betText, int64_t positions);
// Nine-of-fourteen pool count (LotteryType 19), with or without bankers; every
// position is "#" or distinct results.
int64_t NineOfFourteenCount(std::string_view betText);
// The single bets of a nine-of-fourteen line, one line of 14 positions per
// choice of nine matches (the bankers in every one) and of one result per
// chosen match, "#" elsewhere; comma form unless compact. Nothing for a text
// that counts 0; false (nothing written, error set) beyond the limit.
bool NineOfFourteenSingles(std::string_view betText, std::vector<std::string>& lines,
                           bool commaForm, TSplitLimit limit = {}, std::string* error = nullptr);
// Number of chosen matches of a nine-of-fourteen line: 14 - number of '#'.
int ChosenMatchCount(std::string_view betText);
// Typed pool input turned into comma form: "31 0,,3" -> "31,0,#,3".
std::string PoolCodeInput(std::string_view input);
// Expands the score ("BF") and half/full ("BQ") lines of the goal pools into
// single combinations and appends them to out; other lines are kept as they
// are. A score or half/full line whose options are not distinct two-character
// options of its tab gives no line. Refuses (false, error set, nothing
// appended) when the lines would pass the limit's lines or bytes.
bool ExpandScorePools(const std::vector<std::string>& lines, std::vector<std::string>& out,
                      bool commaForm, TSplitLimit limit = {}, std::string* error = nullptr);
