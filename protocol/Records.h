// Records the answer readers fill from the service's answers: matches, plan and
// chase details, draw records, the slow issue list with its sale deadlines and
// the rows of the record tables. Texts are UTF-8; money in ten-thousandths of a
// yuan where the field is a currency; times are local date-times.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace protocol {

using TRecTime = std::chrono::system_clock::time_point;

// One match of an issue of the odds-betting lotteries (command 8209).
struct TLotTeamVS {
  int32_t issue = 0;
  int32_t itemid = 0;
  std::string home;
  std::string away;
  TRecTime matchTime{};
  std::string league;
  TRecTime saleEnd{};
  int32_t handicap = 0;
  int64_t odds3 = 0;
  int64_t odds1 = 0;
  int64_t odds0 = 0;
};
using TArrLotTeamVS = std::vector<TLotTeamVS>;

// One plan (single purchase or syndicate) as the plan-detail answer gives it.
struct TChipProjInfo {
  int32_t planNo = -1;
  int32_t reserved = 0;
  int32_t lottery = 0;  // service lottery number
  int32_t play = 0;
  int32_t issue = 0;
  int32_t initiatorId = 0;
  std::string initiator;
  std::string betText;
  int32_t betCount = 0;
  int32_t multiple = 0;
  int32_t money = 0;  // yuan
  TRecTime time{};
  int32_t shares = 0;
  int64_t shareMoney = 0;
  int32_t guaranteedShares = 0;
  int32_t ownShares = 0;
  int32_t soldShares = 0;
  std::string title;
  std::string description;
  int32_t state = 0;
  std::string hitDescription;
  int32_t ticketIssuer = 0;
  TRecTime ticketTime{};
  std::string ticketMemo;
  int64_t bonus = 0;
  int64_t bonusAfterTax = 0;
  TRecTime ticketFetchTime{};
  uint8_t uploadFlag = 0;
  uint8_t secrecyFlag = 0;
  int32_t cancelled = 0;
  int32_t settled = 0;
  int32_t syndicate = 0;
  int32_t goldMedals = 0;
  int32_t silverMedals = 0;
};

// One chase (the same bets over a run of issues) as the chase-detail answer gives it.
struct TTraceProjInfo {
  int32_t chaseNo = -1;
  std::string initiator;
  int32_t lottery = 0;  // the client LotteryType
  TRecTime time{};
  std::string betText;
  int32_t betCount = 0;
  int32_t money = 0;  // yuan, rounded
  int64_t allMoney = 0;
  int32_t startIssue = 0;
  int32_t currentIssue = 0;
  int32_t issueCount = 0;
  int32_t finishedCount = 0;
  bool stopAfterPrize = true;
  std::string multiples;
  int64_t frozenMoney = 0;
  int64_t spentMoney = 0;
  int64_t prize = 0;
  int64_t prizeAfterTax = 0;
  int64_t commission = 0;
  int64_t betRefund = 0;
  int32_t state = 0;
  TRecTime stopTime{};
  int32_t shares = 0;
  int64_t shareMoney = 0;
  int32_t guaranteedShares = 0;
  int32_t ownShares = 0;
  int32_t soldShares = 0;
};

// The draw record of one issue as the draw panels show it (command 8236).
struct TDrawInfoRec {
  int32_t lottery = 0;
  std::string issue;
  std::optional<TRecTime> drawTime;  // empty when the answer gave no time
  std::string code;
  std::string code2;
  int64_t sales = 0;
  int64_t pool = 0;
  std::string prizeNames;  // the three prize lists, each joined by ","
  std::string prizeMoney;
  std::string prizeCounts;
};

// The twelve closing times of the ways of buying one issue: purchase (Dg),
// syndicate launch (HmFq, WanFq) and join (HmCy, WanCy), upload (Up); the keys
// with Wan hold the earlier deadline of amounts of 30000 yuan and more. A
// deadline that is missing from its text or is not a date-time is empty, so a
// check against it can tell "no deadline known" from a real time.
struct SaleDeadlines {
  std::optional<TRecTime> EndTime;
  std::optional<TRecTime> DsDg;
  std::optional<TRecTime> FsDg;
  std::optional<TRecTime> DsWanDg;
  std::optional<TRecTime> DsHmFq;
  std::optional<TRecTime> FsHmFq;
  std::optional<TRecTime> DsHmCy;
  std::optional<TRecTime> FsHmCy;
  std::optional<TRecTime> WanFq;
  std::optional<TRecTime> WanCy;
  std::optional<TRecTime> DsUp;
  std::optional<TRecTime> DsWanUp;

  bool operator==(const SaleDeadlines&) const = default;
};

// One issue of a slow lottery's issue list (command 8201): its IssueNo and its
// deadlines in the text form "EndTime=...;DsDg=...;...;DsWanUp=..." that the
// windows hand to each other and ParseSaleDeadlines reads.
struct TSlowIssueRec {
  std::string issueNo;
  std::string deadlinesText;

  // The line form "IssueNo=EndTime=...;...".
  std::string Line() const { return issueNo + "=" + deadlinesText; }
  bool operator==(const TSlowIssueRec&) const = default;
};
using TArrSlowIssue = std::vector<TSlowIssueRec>;

// One cell of a record table row: nothing, text, a whole number or an amount.
using TCell = std::variant<std::monostate, std::string, int64_t, double>;

// One row of a record table: column name and value, in column order; a column
// the row does not name stays empty.
struct TTableRow {
  std::vector<std::pair<std::string, TCell>> cells;

  // The cell of a column; an empty cell when the row does not name it.
  const TCell& Cell(std::string_view column) const {
    static const TCell kNone;
    for (const auto& [name, value] : cells)
      if (name == column) return value;
    return kNone;
  }
};
using TTableRows = std::vector<TTableRow>;

}  // namespace protocol
