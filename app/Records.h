// The records the answer readers fill, under the client's names. They are
// plain std types defined with the readers in protocol/Records.h; the windows
// convert their texts to QString where they show them.
#pragma once

#include "protocol/Records.h"

namespace app {

using protocol::SaleDeadlines;
using protocol::TArrLotTeamVS;
using protocol::TArrSlowIssue;
using protocol::TChipProjInfo;
using protocol::TDrawInfoRec;
using protocol::TLotTeamVS;
using protocol::TRecTime;
using protocol::TSlowIssueRec;
using protocol::TTraceProjInfo;

}  // namespace app
