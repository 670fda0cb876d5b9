/*
 * Exchanges commands with the service over a channel and reduces the answers to short texts.
 * Exchange sends a plain command, parses the answer, sets the process clock's offsets from it on
 * success and lets ReduceReply pick the result. SendVerified takes the channel's other route and
 * keeps the raw answer for LastAnswer. mu_ guards the last answer and the last server time, while
 * verifiedMu_ admits one verified exchange at a time. The remaining methods look up lottery data,
 * hold the parsed issue list and name record columns.
 */
#include "app/TDmLot.h"

#include "app/CommandChannel.h"
#include "engine/LotInfoFile.h"
#include "engine/LotteryTable.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "protocol/Commands.h"

namespace app {

TBaseIssueRec::TimePoint ToTimePoint(const QDateTime& t) {
  return TBaseIssueRec::TimePoint(std::chrono::milliseconds(t.toMSecsSinceEpoch()));
}

QDateTime FromTimePoint(TBaseIssueRec::TimePoint t) {
  return QDateTime::fromMSecsSinceEpoch(
      std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count());
}

QDateTime ReadAnswerTime(const QString& text) {
  return FromTimePoint(protocol::AnswerTimeOr1900(text.toStdString()));
}

TDmLot::TDmLot(ICommandChannel* channel) : channel_(channel) {}

void TDmLot::Start() {
  try {
    SendCommand("8247", QString::fromStdString(protocol::commands::ServerTimeAtStartup()));
  } catch (const TXmlError&) {
    // A garbled time answer leaves the offsets as they were.
  }
}

TCommandReply TDmLot::Exchange(const QString& code, const QString& body,
                               const QString& callerResult) {
  TCommandReply reply{callerResult, nullptr};
  if (!channel_) return reply;
  const std::optional<QString> answer = channel_->SendPlain(code, body);
  if (!answer) return reply;
  const std::string text = answer->toStdString();
  reply.doc = protocol::ParseAnswer(text);
  QString result;
  // There is no closing quote in this search, so a code that merely begins with 0000 also counts
  // here; SendVerified looks for exactly 0000.
  if (text.find("errcode=\"0000") != std::string::npos) {
    result = "0000";
    ApplyOffsets(reply.Answer());
  } else {
    result = *answer;
  }
  const QString r = ReduceReply(code, *answer, reply.Answer());
  // The command's own reduced text wins. When it is empty, the caller gets "0000" on success or
  // the whole raw answer otherwise.
  reply.text = r.isEmpty() ? result : r;
  return reply;
}

bool TDmLot::SendVerified(const QString& code, const QString& body, QString* answer) {
  // Held across the channel call, so verified commands queue up. mu_ is taken only to store the
  // text, so LastAnswer need not wait for the service.
  std::lock_guard exchange(verifiedMu_);
  if (!channel_) return false;
  QString text;
  const bool ok = channel_->SendVerified(code, body, &text);
  {
    std::lock_guard lock(mu_);
    lastAnswer_ = text;
  }
  if (answer) *answer = text;
  return ok && text.contains("errcode=\"0000\"");
}

QString TDmLot::LastAnswer() const {
  std::lock_guard lock(mu_);
  return lastAnswer_;
}

QString TDmLot::LastServerTime() const {
  std::lock_guard lock(mu_);
  return lastServerTime_;
}

// Each offset is the distance from the clock's Now() to the server's time: if Now() gives 12:00:00
// and the stamp says 12:00:05, it is +5000 ms, and a server that is behind gives a negative one.
// The two are set independently, and one whose time cannot be read stays as it was.
void TDmLot::ApplyOffsets(pugi::xml_node answer) {
  platform::TClock& clock = platform::TClock::Instance();
  if (const auto stamp =
          protocol::ServerTimeOfSeconds(protocol::ReadXmlAttr(answer, "Resp", "timestamp")))
    clock.SetTimestampOffsetMs(clock.Now().msecsTo(FromTimePoint(*stamp)));
  if (const auto longtime =
          protocol::ServerTimeOfSeconds(protocol::ReadXmlAttr(answer, "time", "longtime")))
    clock.SetClockOffsetMs(clock.Now().msecsTo(FromTimePoint(*longtime)));
}

QDateTime TDmLot::FetchServiceTime() {
  try {
    const QString t = SendCommand("8247", QString::fromStdString(protocol::commands::ServerTime()));
    // Text that does not fit this pattern gives an invalid QDateTime, as the caught error does.
    return QDateTime::fromString(t, "yyyy-MM-dd HH:mm:ss");
  } catch (const TXmlError&) {
    return QDateTime();
  }
}

QString TDmLot::ReduceReply(const QString& code, const QString& answerText, pugi::xml_node answer) {
  const QString r = QString::fromStdString(
      protocol::ReduceReply(code.toStdString(), answerText.toStdString(), answer));
  if (code == "8247") {
    // Only this command updates the kept server time, and it does so even when the reduced text is
    // empty.
    std::lock_guard lock(mu_);
    lastServerTime_ = r;
  }
  return r;
}

QString TDmLot::ReduceReply(const QString& code, const QString& answerText) {
  // Must stay alive through the call below, because the node passed there only points into this
  // document.
  const protocol::TAnswerDoc doc = protocol::ParseAnswer(answerText.toStdString());
  return ReduceReply(code, answerText, protocol::AnswerRoot(doc));
}

void TDmLot::ServiceLotteryNo(int lotteryType, QString* out) {
  // A number of 0 leaves *out as the caller set it, so the overload below then returns an empty
  // string.
  if (const int32_t no = ServiceNoOf(lotteryType)) *out = QString::number(no);
}

QString TDmLot::ServiceLotteryNo(int lotteryType) {
  QString out;
  ServiceLotteryNo(lotteryType, &out);
  return out;
}

QString TDmLot::DefaultPlayType(int lotteryType) {
  return QString::fromStdString(DefaultPlayTypeOf(lotteryType));
}

bool TDmLot::LoadLotteryInfo(int lotteryType, TLotInfoSet* info) {
  return LoadLotInfoFile(platform::DataFile("lottypeinfo.dat").toStdString(), lotteryType, *info);
}

void TDmLot::ParseIssueList(pugi::xml_node answer, bool matchForm) {
  // An answer without a root keeps the list of the previous parse instead of emptying it.
  if (!protocol::AnswerRoot(answer)) return;
  issueList_ = protocol::ParseIssueList(answer, matchForm);
}

QStringList TDmLot::IssueListLines() const {
  QStringList lines;
  for (const TSlowIssueRec& r : issueList_) lines << QString::fromStdString(r.Line());
  return lines;
}

QStringList TDmLot::OrderColumns() {
  return {"OptID", "LotID", "LotIssue", "OptDate", "ChipMoney", "Bonus", "State", "PlayID"};
}
QStringList TDmLot::AccountColumns() {
  return {"RecID", "ExcDate", "InMoney", "OutMoney", "UserBalance", "TypeName", "ExcMemo"};
}
QStringList TDmLot::ChaseColumns() {
  return {"OptID",       "OptDate",     "LotID",     "State",     "TraceCount",
          "FinishCount", "FreezeMoney", "CostMoney", "ChipMoney", "StartIssue",
          "CurIssue",    "BeiShu",      "Bonus",     "PlayID"};
}
QStringList TDmLot::BuyerColumns() { return {"ID", "UserName", "BuyCount", "BuyMoney", "BuyDate"}; }
QStringList TDmLot::BonusColumns() {
  return {"ID", "sid", "UserName", "BuyCount", "BuyMoney", "Bonus", "BuyDate"};
}

}  // namespace app
