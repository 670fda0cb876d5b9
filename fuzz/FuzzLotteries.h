// Every lottery of the table as the client describes it, for the fuzz targets
// whose input's first byte chooses the lottery.
#pragma once

#include <string>
#include <vector>

#include "engine/LotInfoFile.h"
#include "engine/LotteryTable.h"

namespace fuzzsupport {

// The built-in description of the quick lotteries, the installation's file for
// the others; a lottery missing from the file keeps the kind of its rules.
inline std::vector<TLotInfoSet> AllLotteryInfos() {
  const std::string file = std::string(BETDESK_SOURCE_DIR) + "/data/lottypeinfo.dat";
  std::vector<TLotInfoSet> infos;
  for (const TLotteryRow& row : LotteryRows()) {
    TLotInfoSet info;
    if (!LotteryInfo(row.id, file, info)) {
      info.id = row.id;
      info.kind = IsPickNumberRules(row.rules) ? 1 : 0;
    }
    infos.push_back(info);
  }
  return infos;
}

}  // namespace fuzzsupport
