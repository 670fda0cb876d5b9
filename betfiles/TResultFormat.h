// Readers of the bet files that other lottery tools write (filters, wheels,
// condensers). Every reader takes the file, a multiples list (复式: one line
// standing for several bets), the 1-based index of the file dialog's filter
// and a singles list (单式), clears both lists, and returns whether the file
// existed. The lines it returns are UTF-8; the files are GBK.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "betfiles/ImportControl.h"
#include "betfiles/TBetList.h"

namespace betfiles {

// The five groups of lotteries that share a file dialog filter list.
enum class TBetFileFamily {
  Pools14,     // 14-match pools 11, 16, 19
  Goals,       // goals pools 12, 18
  Digit,       // digit-position lotteries (kind 0)
  PickNumber,  // pick-number lotteries (kind 1)
  Odds,        // odds betting 41, 42
};

// The family whose filter list a lottery's file dialog shows.
TBetFileFamily BetFileFamily(int lotteryType, int kind);

struct TFileFilter {
  std::string title;    // as the dialog shows it
  std::string pattern;  // file name patterns, ";"-separated
};

class TResultFormat {
 public:
  // The filter list of a family in dialog order: filter index 1 is the first
  // entry. An index outside the list selects the family's standard reader.
  static const std::vector<TFileFilter>& FilterList(TBetFileFamily family);

  static bool ReadPoolFile(const std::string& fileName, TBetList& multiples, int filterIndex,
                           TBetList& singles, const TImportControl& control = {});
  static bool ReadGoalsFile(const std::string& fileName, TBetList& multiples, int filterIndex,
                            TBetList& singles, const TImportControl& control = {});
  static bool ReadOddsFile(const std::string& fileName, TBetList& multiples, int filterIndex,
                           TBetList& singles, const TImportControl& control = {});

  // Digit files are sorted again after reading by the lottery's number of
  // positions; spaces between digits become "," for the 3-digit lotteries 33
  // and 52 and are dropped for all others.
  static bool ReadDigitFile(const std::string& fileName, TBetList& multiples, int filterIndex,
                            TBetList& singles, int lotteryType, int positions,
                            const TImportControl& control = {});

  // A pick-number single longer than `singleLimit` characters (after a
  // bracketed label) holds more numbers than one bet and joins the multiples.
  static bool ReadNumberFile(const std::string& fileName, TBetList& multiples, int filterIndex,
                             TBetList& singles, std::size_t singleLimit,
                             const TImportControl& control = {});

  // The family's reader with the family's after-reading rules.
  static bool ReadFamilyFile(TBetFileFamily family, const std::string& fileName,
                             TBetList& multiples, int filterIndex, TBetList& singles,
                             int lotteryType, int positions, std::size_t singleLimit,
                             const TImportControl& control = {});
};

}  // namespace betfiles
