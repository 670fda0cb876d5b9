/*
 * Holds the process's channel pointer, which is not owned here, and the helpers that callers and
 * channels share for handlers, busy replies and request text.
 */
#include "app/CommandChannel.h"

#include <QPointer>
#include <string_view>

#include "protocol/Codec.h"
#include "protocol/TdgPool.h"

namespace app {

namespace {
ICommandChannel* g_channel = nullptr;
}

ICommandChannel* Channel() { return g_channel; }
void SetChannel(ICommandChannel* channel) { g_channel = channel; }

TResultHandler GuardedHandler(TResultHandler handler, const QObject* owner) {
  if (!owner || !handler) return handler;
  // QPointer turns null when the owner is destroyed, so the handler must run on the owner's thread
  // for the test to hold.
  return [guard = QPointer<const QObject>(owner),
          handler = std::move(handler)](const TServerReply& reply) {
    if (guard) handler(reply);
  };
}

TServerReply BusyReply(int tag) {
  TServerReply r;
  r.errDesc = QString::fromUtf8(protocol::kPoolBusyText);
  r.tag = tag;
  return r;
}

bool IsBusyReply(const TServerReply& reply) {
  // BusyReply leaves outerErrCode empty, so a service refusal that carries a code is not mistaken
  // for a busy pool.
  return !reply.success && reply.outerErrCode.isEmpty() &&
         reply.errDesc == QString::fromUtf8(protocol::kPoolBusyText);
}

QString XmlAttr(const QString& value) {
  const QByteArray utf8 = value.toUtf8();
  return QString::fromStdString(
      protocol::XmlEscapeAttr(std::string_view(utf8.constData(), size_t(utf8.size()))));
}

}  // namespace app
