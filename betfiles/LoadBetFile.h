// Importing a bet file for upload: the lottery's reader, then every line
// checked against the lottery's rules.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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

// A "[…]" label that the tool which wrote the file put in front of a bet: its
// length, and the trimmed bet without it. It is no part of the bet: left in
// front, its characters would be read as numbers or a PlayCode.
std::size_t LabelLength(std::string_view line);
std::string_view WithoutLabel(std::string_view line);

// The digit-lottery PlayCodes whose numbers are kept in comma form.
bool IsCommaFormCode(std::string_view code);

// The reader's two lists for the lottery, as LoadBetFile reads them before
// checking: the family's reader with its after-reading rules. False when the
// file does not exist.
bool ReadLotteryFile(const TLotInfoSet& info, const std::string& fileName, int filterIndex,
                     TBetList& multiples, TBetList& singles, const TImportControl& control = {});

}  // namespace betfiles
