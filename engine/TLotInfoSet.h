// The description record of one lottery and the record of one issue, shared by
// every layer that speaks of lotteries.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// Description of one lottery. Members follow the attributes of the "row"
// elements of lottypeinfo.dat; a missing attribute reads as 0 or empty.
struct TLotInfoSet {
  int32_t id = 0;             // lotid: the LotteryType
  std::string name;           // lotname
  int32_t kind = 0;           // lottype: 0 digit-position, 1 pick-number
  int32_t picks = 0;          // dscodenum: numbers of one single bet (digit: positions)
  int32_t picks2 = 0;         // dscodenum2: numbers of the second zone, 0 = none
  int32_t zones = 0;          // poscount: zones shown by the entry frame
  std::string zoneTitles;     // postitle: comma-separated zone titles
  std::string codes;          // codestr: "01 02 ...", one list per zone, comma-separated
  std::string url;            // loturl
  int32_t publisher = 0;      // lotpublisher
  std::string defaultSingle;  // defaultdschip
  std::string defaultDraw;    // defaultkjchip
  int32_t resultId = 0;       // resultid
  int32_t wantSeqShot = 0;    // wantseqshot
  int32_t hasSpecCode = 0;    // havespeccode
  int32_t combChipType = 0;   // combchiptype
  int32_t TopPrize = 0;       // fixed top prize of one 2-yuan bet (built-in table only)

  bool operator==(const TLotInfoSet&) const = default;
};

// One issue of a lottery with its times and draw code.
struct TBaseIssueRec {
  using TimePoint = std::chrono::system_clock::time_point;
  int32_t lottery = 0;  // a LotteryType or a service lottery number, as the reader says
  int32_t issue = 0;
  TimePoint startTime{};
  TimePoint endTime{};
  TimePoint updateTime{};
  std::string code;
  std::string code2;
  TimePoint officialEndTime{};
  std::string saleFlag;  // "1" when the sale of the issue is stopped

  bool operator==(const TBaseIssueRec&) const = default;
};

using TArrBaseIssue = std::vector<TBaseIssueRec>;
