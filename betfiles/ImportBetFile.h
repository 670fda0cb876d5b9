// Importing a bet file into the customer's bet list: the lottery's reader,
// then every line rewritten by the per-lottery rules of the bet list (the
// entry frame's play prefix, comma forms, play names) and counted; lines that
// count 0 are dropped. Runs off the user-interface thread in the client.
#pragma once

#include <string>

#include "betfiles/ImportControl.h"
#include "engine/BetList.h"
#include "engine/TLotInfoSet.h"

namespace betfiles {

// The entries to append, in file order (money = bets × 2); empty when the file
// does not exist or the import was cancelled (a cancelled import adds nothing).
// `prefix` is the entry frame's current play prefix ("|" is appended when it
// does not end in one; an empty prefix stays empty); `filterIndex` is the
// file dialog's 1-based filter. Labels ("[12]") of the writing tool are taken
// off; progress runs over reading and rewriting; a cancel returns nothing.
TArrChip ImportBetFile(const TLotInfoSet& info, const std::string& fileName, int filterIndex,
                       const std::string& prefix, const TImportControl& control = {});

}  // namespace betfiles
