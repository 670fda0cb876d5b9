// Records the data module fills from the service's answers for the match list,
// the plan details and the chase details. Texts are UTF-8; money in
// ten-thousandths of a yuan where the field is a currency.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace app {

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

}  // namespace app
