#include "app/CommandChannel.h"

#include <string_view>

#include "protocol/Codec.h"

namespace app {

namespace {
ICommandChannel* g_channel = nullptr;
}

ICommandChannel* Channel() { return g_channel; }
void SetChannel(ICommandChannel* channel) { g_channel = channel; }

QString XmlAttr(const QString& value) {
  const QByteArray utf8 = value.toUtf8();
  return QString::fromStdString(
      protocol::XmlEscapeAttr(std::string_view(utf8.constData(), size_t(utf8.size()))));
}

}  // namespace app
