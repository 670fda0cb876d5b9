#include "app/CommandChannel.h"

namespace app {

namespace {
ICommandChannel* g_channel = nullptr;
}

ICommandChannel* Channel() { return g_channel; }
void SetChannel(ICommandChannel* channel) { g_channel = channel; }

QString XmlAttr(const QString& value) {
  QString out;
  out.reserve(value.size());
  for (QChar c : value) {
    switch (c.unicode()) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace app
