// Reading lottery descriptions from lottypeinfo.dat (GBK XML, one "row"
// element per lottery).
#pragma once

#include <cstdint>
#include <string>

#include "engine/TLotInfoSet.h"

// Fills out from the row whose lotid is lotteryType; false when the file is
// missing or unreadable or has no such row (out is then left untouched).
bool LoadLotInfoFile(const std::string& path, int32_t lotteryType, TLotInfoSet& out);

// The description the client uses: the built-in table for the quick lotteries
// (the file is not read), the file's row for every other id.
bool LotteryInfo(int32_t lotteryType, const std::string& lotInfoPath, TLotInfoSet& out);
