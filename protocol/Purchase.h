// What the client sends when the customer buys, and how the answers are read:
// the purchase record handed to a confirmation dialog, the `trade` element of
// a purchase (standard, quick-issue, chase), of a single-match purchase (41),
// the syndicate launch form and its reply. Pure: the dialogs and betcli share it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace protocol {

// One purchase as the main window hands it to a confirmation dialog.
struct TLotBuyInfo {
  int32_t lottery = 0;
  std::string betText;  // the BetTexts of the list joined by ";"
  int32_t betCount = 0;
  std::string issue;  // one IssueNo, or quick issue numbers joined by ";"
  int32_t issueCount = 0;
  int32_t multiple = 1;
  int32_t totalMoney = 0;  // whole yuan, as the main window shows it
  int32_t prizeCap = 0;    // MaxPrizeOfBets of the list; chase only
  std::string footballPlay;
};

// Which dialog's column of the purchase element.
enum class TPurchaseForm { Standard, QuickIssue, Chase };

// The chase values of the element.
struct TChaseValues {
  std::string expect;             // IssueDisplayText of the start issue
  std::vector<int32_t> multiples; // per issue, in issue order
  int64_t total = 0;              // the chase total of all issues, yuan
  std::string cancelMoney;        // the stop-on-prize amount as typed
};

// The `trade` element of command 8101, attributes in their fixed order, every
// text escaped by the body builder (FieldValueError for a value that cannot
// be sent). `append` is the main window's 追加投注 option, counted only for a
// lottery that has it (kLotAppend); `chase` is used by the Chase form only.
// lottype and playtype come from the lottery table. A chase whose total or
// summed multiples do not fit 32 bits throws ProtocolError with
// chiptext::kAmountTooLarge: refused, never sent wrapped.
std::string PurchaseBody(TPurchaseForm form, const TLotBuyInfo& buy, std::string_view username,
                         std::string_view password, bool append,
                         const TChaseValues& chase = {});

// The single-match bet text as 8108 carries it ("单关" → "1*1", the score and
// half words, ":" dropped for CBF, "-" for BQC).
std::string BdBetText(std::string_view betText);
// The `trade` element of command 8108 (LotteryType 41).
std::string BdPurchaseBody(const TLotBuyInfo& buy, std::string_view username,
                           std::string_view password);

// Every "&" a space; with multiLine every CR LF then "@_@".
std::string EscapeMemo(std::string_view text, bool multiLine);

// The syndicate launch form of the purchase dialogs (quick: with failaction).
struct TLaunchValues {
  int32_t shares = 0, own = 0, guaranteed = 0;
  bool secret = false;
  bool quick = false;
  bool cancelWhenClosed = false;  // quick only: "取消本次交易" chosen
  std::string memo;               // as typed; escaped with EscapeMemo(memo, true)
};
std::string LaunchForm(const TLotBuyInfo& buy, const TLaunchValues& launch);

// The answer to a syndicate launch.
struct TBuyResultInfo {
  int32_t OptID = 0, LotID = 0, ChipCount = 0;
  std::string Issues;
  int32_t ChipMoney = 0;
  int64_t RealMoney = 0;  // 1/10000 yuan
  int32_t ResultType = 0; // 99 = success
  std::string ResultMsg = "对不起，本次代购失败（服务器忙，请稍后重试）！";
};
TBuyResultInfo ParseLaunchReply(std::string_view text);

// What became of a purchase or chase that was sent.
inline constexpr char kUnknownOutcome[] =
    "交易结果未知，请先查看投注记录，确认后再决定是否重新投注！";

struct TPurchaseOutcome {
  enum Kind { Bought, Refused, Unknown } kind = Unknown;
  std::string schemeNo;  // Bought: the scheme number
  std::string message;   // Refused: the service's text; Unknown: kUnknownOutcome
};
// The outcome of a purchase text (PurchaseAnswerText, "P" + scheme number on
// success); the chase form first drops the first double quote. Bought only
// for "P" followed by digits; "P" alone (an answer with neither an error nor
// a plan) is Unknown; any other text is the service's refusal.
TPurchaseOutcome PurchaseOutcomeOf(std::string_view purchaseText, bool chase);

}  // namespace protocol
