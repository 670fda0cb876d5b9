// Importing a bet file for upload: the lottery's reader, then every line
// checked against the lottery's rules.
#pragma once

#include <string>

#include "betfiles/ImportControl.h"
#include "betfiles/TBetList.h"
#include "engine/TLotInfoSet.h"

namespace betfiles {

// The valid BetTexts of the file joined by ";" (UTF-8); empty when the file
// does not exist, holds no valid bet, or the import was cancelled.
// `defaultPrefix` ("1|", "6|" …) is put in front of digit-lottery lines
// written without PlayCode; `filterIndex` is the file dialog's 1-based filter.
std::string LoadBetFile(const TLotInfoSet& info, const std::string& fileName,
                        const std::string& defaultPrefix, int filterIndex,
                        const TImportControl& control = {});

// The reader's two lists for the lottery, as LoadBetFile reads them before
// checking: the family's reader with its after-reading rules. False when the
// file does not exist.
bool ReadLotteryFile(const TLotInfoSet& info, const std::string& fileName, int filterIndex,
                     TBetList& multiples, TBetList& singles, const TImportControl& control = {});

}  // namespace betfiles
