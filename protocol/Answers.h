// The readers of the service's answers: each takes the parsed answer and the
// inputs it needs, and returns the records, lists and table rows the windows
// show. An answer is parsed once (ParseAnswer, or the pool's parsed reply) and
// every reader of that command reads the same tree. The shared walk is the
// root, its children and their children in document order; a missing
// attribute reads as "", a number that is not one as 0.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "engine/FootballRules.h"
#include "engine/TLotInfoSet.h"
#include "protocol/Codec.h"
#include "protocol/Records.h"

namespace protocol {

// A malformed answer document, or a value a record cannot do without (a plan's
// time that is not a time).
class AnswerError : public ProtocolError {
 public:
  using ProtocolError::ProtocolError;
};

using TAnswerDoc = std::shared_ptr<const pugi::xml_document>;

// Parses an answer text (UTF-8). The texts "" and "0" stand for "no answer"
// and give a document without a root, which every reader passes over; a text
// that is not XML raises AnswerError.
TAnswerDoc ParseAnswer(std::string_view text);
// The root element of an answer given as its document or as any element of it
// (the root itself); a null node when there is no answer.
pugi::xml_node AnswerRoot(pugi::xml_node answer);
inline pugi::xml_node AnswerRoot(const TAnswerDoc& doc) {
  return doc ? AnswerRoot(pugi::xml_node(*doc)) : pugi::xml_node();
}

// The value of the attribute on the last element of that name among the root,
// its children and theirs; the root counts when its own name matches; a match
// without the attribute gives "".
std::string ReadXmlAttr(pugi::xml_node answer, std::string_view element,
                        std::string_view attribute);

// A date-time of an answer ("yyyy-MM-dd HH:mm:ss" and its shorter forms, or
// with "/"), read as local time; empty when the text is not one.
std::optional<TRecTime> ParseAnswerTime(std::string_view text);
// The same with the reading of the issue lists: a missing or bad time is
// 1900-01-01 00:00:00.
TRecTime AnswerTimeOr1900(std::string_view text);
// "yyyy-MM-dd HH:mm:ss" of a local date-time.
std::string FormatAnswerTime(TRecTime t);

// --- money and purchase answers -------------------------------------------

// The amount text of a money answer (8224, 8230): the value of the first
// "money" attribute that starts with the yuan marker "￥", or of the first that
// starts with the dollar marker "$" when there is one (the dollar amount
// replaces the yuan amount), without its marker; "" when neither is found.
// The whole answer is searched, so the amount need not be on the root's
// first child.
std::string MoneyAmountText(pugi::xml_node answer);
// Reads an amount text as 1/10000 yuan: every "," and the first double quote
// removed, the rest a decimal number, rounded; a missing or unreadable amount is 0.
int64_t ParseMoneyAmount(std::string_view amountText);
// Both together: the amount of a money answer in 1/10000 yuan (0 when none).
inline int64_t MoneyAmount(pugi::xml_node answer) {
  return ParseMoneyAmount(MoneyAmountText(answer));
}
// The same on an answer text that has not been parsed yet (tools and tests).
std::string MoneyAmountText(std::string_view answerText);

// The purchase answer (8101): the Resp "errdesc" when its "errcode" read as an
// integer is not 0, else "P" followed by the "id" of the project element.
std::string PurchaseAnswerText(pugi::xml_node answer);
std::string PurchaseAnswerText(std::string_view answerText);

// The reduction of a plain-route answer per command: the money amount for
// 8224 and 8230, the purchase text for 8101, the server time for 8247, and so
// on; any other command gives the answer text unchanged.
std::string ReduceReply(std::string_view code, std::string_view answerText, pugi::xml_node answer);

// Server time from a Unix-seconds attribute ("timestamp", "longtime"): the
// first 10 characters as seconds, shown as Beijing wall-clock time; empty for
// 0 or a text that is not a number.
std::optional<TRecTime> ServerTimeOfSeconds(std::string_view attr);

// --- issues -----------------------------------------------------------------

// The slow issue list (8201). Match form (the single-match pool): every row's
// "lotissue", all twelve deadlines its "endtime". Otherwise the rows whose
// "allowbuy" is "1": "expect", the first ten deadlines "buyendtime", "DsUp" and
// "DsWanUp" "upfileendtime".
TArrSlowIssue ParseIssueList(pugi::xml_node answer, bool matchForm);
// The deadlines text "EndTime=...;...": pairs of key, "=" and value separated
// by ";"; each of the twelve keys read as a date-time. A key that is missing or
// whose value is not a date-time leaves that deadline empty.
SaleDeadlines ParseSaleDeadlines(std::string_view text);
// The deadlines text of the twelve keys (the form ParseSaleDeadlines reads).
std::string SaleDeadlinesText(std::string_view buyEnd, std::string_view uploadEnd);

// Children named "expect" give their "expect", the other children their rows'
// "lotissue"; joined by ";" in document order.
std::string IssueListText(pugi::xml_node answer);
// As IssueListText, but a row gives its "lotissue" for service number 25,
// nothing for 9, 16, 23, 24, 29 and 31, and its "expect" for the others.
std::string IssueListTextOf(std::string_view serviceNo, pugi::xml_node answer);
// The quick issues (8201): one record per child of the root.
TArrBaseIssue ParseQuickIssues(pugi::xml_node answer);

// --- draws ------------------------------------------------------------------

// The open draws (8236) in document order. For service number 5 (shared by two
// lotteries) an "info" is taken only when sharedDrawName is "排列三" and its
// code has 3 characters, or "排列五" and 5.
TArrBaseIssue ParseIssueRecords(std::string_view serviceNo, std::string_view sharedDrawName,
                                pugi::xml_node answer);
// The open draws from last to first, with "ballcode" as the code of service
// number 23; true when a record was read.
bool ParseDrawCodes(pugi::xml_node answer, std::string_view serviceNo, TArrBaseIssue* issues);
// The draw record of one issue; the single values are overwritten by each read
// "info", the prize lists grow.
void ParseDrawInfo(pugi::xml_node answer, int lottery, int prizeForm, TDrawInfoRec* rec,
                   std::string_view issue);

// The quick lotteries' draw list (8231 with type and flag 1): the first
// maxRows children of the answer's "xml" element, in order. Issue "lotissue";
// update, start and close time "updatetime", "starttime", "endtime" (now when
// missing or not a time); code "ballcode" when ballCodeFirst, else
// "basecode"; second code "ballcode", or the code when that is empty.
TArrBaseIssue ParseQuickDraws(pugi::xml_node answer, int32_t serviceNo, size_t maxRows,
                              bool ballCodeFirst, TRecTime now);
// The "hh:nn" of the newest close in a quick draw list: the "endtime" of the
// first child of the "xml" element that has one, its five characters that
// begin eight before its end; "" when none has one.
std::string NewestDrawCloseText(pugi::xml_node answer);

// The result text of one single-match draw ("胜,进2球,下+单,2:1,胜-平") from
// its "rzspf", "rzjqs", "rzsxp", "rzcbf" and "rzbqc"; "" when the match has
// no result yet (all five empty, or all "-1").
std::string MatchResultText(pugi::xml_node info);
// The single-match draws of one issue (8236): the children of the "xml"
// element from the last to the first, one record per match with a result, at
// most maxRecords. Issue: the text of "issue" followed by "itemid" read as a
// number; close time "lotendtime"; code the result text.
TArrBaseIssue ParseMatchResults(pugi::xml_node answer, int32_t serviceNo, size_t maxRecords);

// --- football ---------------------------------------------------------------

// Football odds (8235) of one play ("spf", "jqs", "sxp", "cbf", "bqc"); "spf"
// starts the array afresh, the other plays fill the rows it made.
void ParseOddsList(int issue, std::string_view play, TArrOddSp* odds, pugi::xml_node answer,
                   std::string_view elementName);
// Matches of an issue (8209): elements of the given name ("match" or "vs")
// among the root's grandchildren, record k at the element's position k.
TArrLotTeamVS ParseMatchList(int issue, std::string_view elementName, pugi::xml_node answer);

// --- plans and chases -------------------------------------------------------

// The plan-detail answer (8204) into a plan record that is not cleared first;
// initiator names the plan's buyer for the quick lotteries' row form (the
// logged-in user). A time that does not parse raises AnswerError.
void ParseProject(pugi::xml_node answer, TChipProjInfo* plan, int planNo,
                  std::string_view serviceNo, std::string_view initiator);
// The chase-detail answer (8216); lottery is the client LotteryType of the window.
void ParseChaseDetail(pugi::xml_node answer, int lottery, TTraceProjInfo* chase);

// --- record tables ------------------------------------------------------------

// Purchase records (8214) of a kind: 0 all, 1 own purchases ("wtype" 1 or 3),
// 2 syndicates (5, 6, 12), 3 ("wtype" 1, PlayID 3), 5 ("wtype" 7, PlayID 7).
TTableRows OrderRecords(pugi::xml_node answer, int kind);
// Account movements (8213).
TTableRows AccountRecords(pugi::xml_node answer);
// Chase records (8215), kinds as OrderRecords on "tl_wtype".
TTableRows ChaseRecords(pugi::xml_node answer, int kind);
// Buyers (8205) and prizes of one scheme; children without a user name are skipped.
TTableRows ProjectBuyers(pugi::xml_node answer);
TTableRows ProjectBonus(pugi::xml_node answer);

// --- notices ------------------------------------------------------------------

// The rows' "adcontent" joined by CR LF (8229).
std::string NoticeText(pugi::xml_node answer);

}  // namespace protocol
