// The Qt side of the purchase requests: a purchase sent through the pool and
// what became of it, and the balance query with the date form. The bodies and
// the answer readers are protocol's; this class only carries them.
#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "app/CommandChannel.h"
#include "engine/TLotBuyBase.h"
#include "protocol/Purchase.h"

namespace purchase {

class TLotBuy {
 public:
  // What became of a purchase (8101) or single-match purchase (8108) from
  // the reply the pool handed over:
  //  - the busy reply (no connection came, nothing left the client) and an
  //    answer carrying an error are refusals the customer may act on;
  //  - a post that got no reply, or a reply whose answer could not be read,
  //    or an answer that names no scheme, is unknown: the service may or may
  //    not have taken the money (protocol::kUnknownOutcome).
  static protocol::TPurchaseOutcome OutcomeOfReply(const app::TServerReply& reply);

  using TOutcomeHandler = std::function<void(const protocol::TPurchaseOutcome&)>;
  // Sends the body once through the pool and returns at once; the handler
  // hears the outcome on the user-interface thread, unless owner is gone by
  // then. Nothing is ever sent again by itself.
  static void SendPurchase(const QString& code, const QString& body, const QObject* owner,
                           TOutcomeHandler handler);

  // 8224 with the date form on the plain route; waits for the answer, so it
  // is for work off the user-interface thread. The balance in 1/10000 yuan;
  // nothing when no answer came or the service refused (the caller then keeps
  // the balance it had, rather than showing 0).
  static std::optional<int64_t> QueryBalance(app::ICommandChannel* channel, const QString& user,
                                             const QString& password, const QDate& today);
  // The same from a window: asked on the network lane of the process's
  // channel, apply runs on the user-interface thread (dropped when receiver
  // is gone by then).
  static void QueryBalanceAsync(QObject* receiver, const QString& user, const QString& password,
                                std::function<void(std::optional<int64_t>)> apply);

  // The fixed prizes the options file sets (instping.ini, section "lottery",
  // "bonus1_" ... "bonus5_" followed by the LotteryType), for MaxPrizeOfBets
  // and the bet list; the file is read once, when this is called.
  static TLotBuyBase::TBonusSetting BonusSetting();
};

}  // namespace purchase
