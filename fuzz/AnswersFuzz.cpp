// Fuzz target of the answer readers and the purchase readers: the fuzzed text
// is parsed as an answer document (or read as the text a reader takes), the
// first byte chooses the reader, the second the lottery (a row of the lottery
// table) and the small numbers a reader takes. Besides crashes and undefined
// behaviour, a purchase must never read as bought unless the answer says so,
// and the time and deadline readers must read back what they write.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/LotteryTable.h"
#include "fuzz/ProtocolFuzz.h"
#include "protocol/Answers.h"
#include "protocol/Purchase.h"

namespace {

using fuzzsupport::Check;
using protocol::TAnswerDoc;

struct Choice {
  int32_t lotteryType;
  std::string serviceNo;
  uint8_t small;  // a small number for the reader (kind, row cap, flags)
};

Choice Choose(uint8_t b) {
  const std::span<const TLotteryRow> rows = LotteryRows();
  const TLotteryRow& row = rows[b % rows.size()];
  return {row.id, std::to_string(ServiceNoOf(row.id)), static_cast<uint8_t>(b >> 4)};
}

// Bought only when the text came from the plan number of an answer whose
// errcode reads as 0, never from a refusal's description.
void PurchaseReaders(const pugi::xml_node root, bool chase) {
  const std::string text = protocol::PurchaseAnswerText(root);
  const protocol::TPurchaseOutcome outcome = protocol::PurchaseOutcomeOf(text, chase);
  if (outcome.kind == protocol::TPurchaseOutcome::Bought) {
    Check(text == "P" + protocol::ReadXmlAttr(root, "project", "id"),
          "bought only on the answer's plan number", text);
    Check(!outcome.schemeNo.empty(), "bought names its plan");
  }
  if (outcome.kind == protocol::TPurchaseOutcome::Unknown)
    Check(outcome.message == protocol::kUnknownOutcome, "an unknown outcome says so");
}

// A time read from an answer is written back as the same time.
void TimeReaders(std::string_view text) {
  if (auto t = protocol::ParseAnswerTime(text)) {
    const std::string written = protocol::FormatAnswerTime(*t);
    auto again = protocol::ParseAnswerTime(written);
    Check(again.has_value() && *again == *t, "a time reads back as written", written);
  }
  (void)protocol::AnswerTimeOr1900(text);
  (void)protocol::ServerTimeOfSeconds(text);
}

// The deadlines text the issue list writes reads back as its times.
void DeadlineReaders(std::string_view text) {
  const size_t bar = text.find('|');
  const std::string_view buyEnd = text.substr(0, bar);
  const std::string_view upload = bar == std::string_view::npos ? "" : text.substr(bar + 1);
  // A value holding ";" would be split by the reader; the service never sends one.
  if (buyEnd.find(';') == std::string_view::npos && upload.find(';') == std::string_view::npos) {
    const protocol::SaleDeadlines d =
        protocol::ParseSaleDeadlines(protocol::SaleDeadlinesText(buyEnd, upload));
    Check(d.EndTime == protocol::ParseAnswerTime(buyEnd), "the buying deadline reads back");
    Check(d.DsUp == protocol::ParseAnswerTime(upload), "the upload deadline reads back");
  }
  (void)protocol::ParseSaleDeadlines(text);
}

void DocumentReaders(uint8_t reader, const Choice& c, const pugi::xml_node root,
                     std::string_view text) {
  const protocol::TRecTime now = protocol::AnswerTimeOr1900("2026-03-10 10:00:00");
  switch (reader) {
    case 0: {
      const std::string amount = protocol::MoneyAmountText(root);
      (void)protocol::ParseMoneyAmount(amount);
      (void)protocol::MoneyAmount(root);
      break;
    }
    case 1:
      PurchaseReaders(root, c.small & 1);
      break;
    case 2: {
      static const char* const kCodes[] = {"8224", "8230", "8002", "8001", "8003", "8225",
                                           "8213", "8214", "8215", "8101", "8009", "8247"};
      (void)protocol::ReduceReply(kCodes[c.small % 12], text, root);
      break;
    }
    case 3:
      for (const auto& issue : protocol::ParseIssueList(root, c.small & 1)) {
        (void)protocol::ParseSaleDeadlines(issue.deadlinesText);
      }
      break;
    case 4:
      (void)protocol::IssueListText(root);
      (void)protocol::IssueListTextOf(c.serviceNo, root);
      (void)protocol::ParseQuickIssues(root);
      break;
    case 5: {
      const char* shared = SharedDrawNameOf(c.lotteryType);
      (void)protocol::ParseIssueRecords(c.serviceNo, shared ? shared : "", root);
      TArrBaseIssue issues;
      (void)protocol::ParseDrawCodes(root, c.serviceNo, &issues);
      break;
    }
    case 6: {
      protocol::TDrawInfoRec rec;
      protocol::ParseDrawInfo(root, c.lotteryType, PrizeFormOf(c.lotteryType), &rec, "1");
      break;
    }
    case 7:
      (void)protocol::ParseQuickDraws(root, ServiceNoOf(c.lotteryType),
                                      static_cast<size_t>(DrawRowsOf(c.lotteryType)),
                                      HasLotFlag(c.lotteryType, kLotBallCodeFirst), now);
      (void)protocol::NewestDrawCloseText(root);
      break;
    case 8:
      (void)protocol::ParseMatchResults(root, ServiceNoOf(c.lotteryType), c.small * 4u);
      for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling())
        (void)protocol::MatchResultText(n);
      break;
    case 9: {
      TArrOddSp odds;
      const char* element = c.small & 1 ? "match" : "vs";
      for (const char* play : {"spf", "jqs", "sxp", "cbf", "bqc"})
        protocol::ParseOddsList(1, play, &odds, root, element);
      (void)protocol::ParseMatchList(1, element, root);
      break;
    }
    case 10: {
      protocol::TChipProjInfo plan;
      try {
        protocol::ParseProject(root, &plan, 7, c.serviceNo, "fz");
      } catch (const protocol::AnswerError&) {
      }
      protocol::TTraceProjInfo chase;
      try {
        protocol::ParseChaseDetail(root, c.lotteryType, &chase);
      } catch (const protocol::AnswerError&) {
      }
      break;
    }
    case 11:
      (void)protocol::OrderRecords(root, c.small % 6);
      (void)protocol::ChaseRecords(root, c.small % 6);
      (void)protocol::AccountRecords(root);
      break;
    case 12:
      (void)protocol::ProjectBuyers(root);
      (void)protocol::ProjectBonus(root);
      (void)protocol::NoticeText(root);
      break;
    case 13: {
      static const char* const kElements[] = {"Resp", "row", "time", "project", "info", "user"};
      static const char* const kAttrs[] = {"errcode", "id", "time", "money", "expect", "username"};
      (void)protocol::ReadXmlAttr(root, kElements[c.small % 6], kAttrs[(c.small / 6) % 6]);
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size < 2) return 0;
  const uint8_t reader = bytes[0] % 18;
  const Choice choice = Choose(bytes[1]);
  const std::string_view text(reinterpret_cast<const char*>(bytes) + 2, size - 2);
  // Readers of texts that are not documents.
  switch (reader) {
    case 14:
      TimeReaders(text);
      return 0;
    case 15:
      DeadlineReaders(text);
      return 0;
    case 16: {
      const protocol::TBuyResultInfo info = protocol::ParseLaunchReply(text);
      (void)info;
      (void)protocol::ParseMoneyAmount(text);
      return 0;
    }
    case 17:
      (void)protocol::PurchaseOutcomeOf(text, choice.small & 1);
      try {
        (void)protocol::PurchaseAnswerText(text);
        (void)protocol::MoneyAmountText(text);
      } catch (const protocol::AnswerError&) {
      }
      return 0;
  }
  TAnswerDoc doc;
  try {
    doc = protocol::ParseAnswer(text);
  } catch (const protocol::AnswerError&) {
    return 0;
  }
  DocumentReaders(reader, choice, protocol::AnswerRoot(doc), text);
  // The same readers given the document node rather than its root.
  if (bytes[1] & 1) DocumentReaders(reader, choice, pugi::xml_node(*doc), text);
  return 0;
}
