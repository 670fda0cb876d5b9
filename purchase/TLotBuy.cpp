#include "purchase/TLotBuy.h"

#include <memory>
#include <string>

#include "app/AppSettings.h"
#include "app/Background.h"
#include "platform/Clock.h"
#include "protocol/Answers.h"
#include "protocol/Commands.h"

namespace purchase {

namespace {

protocol::TPurchaseOutcome Unknown() {
  protocol::TPurchaseOutcome o;
  o.kind = protocol::TPurchaseOutcome::Unknown;
  o.message = protocol::kUnknownOutcome;
  return o;
}

protocol::TPurchaseOutcome Refused(std::string message) {
  protocol::TPurchaseOutcome o;
  o.kind = protocol::TPurchaseOutcome::Refused;
  o.message = std::move(message);
  return o;
}

bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

protocol::TPurchaseOutcome TLotBuy::OutcomeOfReply(const app::TServerReply& reply) {
  // Nothing left the client: the customer may simply try again.
  if (app::IsBusyReply(reply)) return Refused(reply.errDesc.toStdString());
  const pugi::xml_node answer = reply.Answer();
  // No reply, or one whose answer could not be read: the purchase may have
  // been made all the same.
  if (!answer) return Unknown();
  protocol::TPurchaseOutcome o =
      protocol::PurchaseOutcomeOf(protocol::PurchaseAnswerText(answer), false);
  if (o.kind == protocol::TPurchaseOutcome::Refused && o.message.empty())
    o.message = reply.errDesc.toStdString();
  // An answer without error that names no scheme does not say the order
  // stands; taking it for a purchase would clear the list of an order that
  // may not exist, taking it for a refusal would invite a second one.
  if (o.kind == protocol::TPurchaseOutcome::Bought && !AllDigits(o.schemeNo)) return Unknown();
  return o;
}

void TLotBuy::SendPurchase(const QString& code, const QString& body, const QObject* owner,
                           TOutcomeHandler handler) {
  app::ICommandChannel* channel = app::Channel();
  if (!channel) {
    // No channel: nothing was sent, so this is a plain failure.
    handler(Refused("对不起，本次代购失败（服务器忙，请稍后重试）！"));
    return;
  }
  channel->PostAsync(
      code, body, 0,
      [handler = std::move(handler)](const app::TServerReply& reply) {
        handler(OutcomeOfReply(reply));
      },
      owner);
}

std::optional<int64_t> TLotBuy::QueryBalance(app::ICommandChannel* channel, const QString& user,
                                             const QString& password, const QDate& today) {
  if (!channel) return std::nullopt;
  const std::string body = protocol::commands::BalanceWithDate(
      user.toStdString(), password.toStdString(), today.toString("yyyy-MM-dd").toStdString());
  const std::optional<QString> text = channel->SendPlain("8224", QString::fromStdString(body));
  if (!text) return std::nullopt;
  try {
    const protocol::TAnswerDoc doc = protocol::ParseAnswer(text->toStdString());
    const pugi::xml_node root = protocol::AnswerRoot(doc);
    if (!root) return std::nullopt;
    const std::string errcode = protocol::ReadXmlAttr(root, "Resp", "errcode");
    if (!errcode.empty() && errcode != "0000") return std::nullopt;
    const std::string amount = protocol::MoneyAmountText(root);
    if (amount.empty()) return std::nullopt;
    return protocol::ParseMoneyAmount(amount);
  } catch (const protocol::AnswerError&) {
    return std::nullopt;
  }
}

void TLotBuy::QueryBalanceAsync(QObject* receiver, const QString& user, const QString& password,
                                std::function<void(std::optional<int64_t>)> apply) {
  app::ICommandChannel* channel = app::Channel();
  const QDate today = platform::TClock::Instance().Now().date();
  app::NetworkLane().Run<std::optional<int64_t>>(
      receiver,
      [channel, user, password, today] { return QueryBalance(channel, user, password, today); },
      std::move(apply));
}

TLotBuyBase::TBonusSetting TLotBuy::BonusSetting() {
  auto settings = std::make_shared<app::TAppSettings>();
  return [settings](int32_t lotteryType, int n, int32_t fallback) {
    return int32_t(settings->Client().ReadInteger(
        "lottery", QString("bonus%1_%2").arg(n).arg(lotteryType), fallback));
  };
}

}  // namespace purchase
