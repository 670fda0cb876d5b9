#include "platform/SystemBrowser.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

namespace {
TBrowserHook* g_hook = nullptr;
}

TBrowserHook::TBrowserHook() : previous_(g_hook) { g_hook = this; }
TBrowserHook::~TBrowserHook() { g_hook = previous_; }

bool OpenInSystemBrowser(const QString& url) {
  if (g_hook) {
    g_hook->opened_ << url;
    return true;
  }
  // Only web addresses are handed on: a local path or another scheme here would
  // let a service answer start a program.
  const QUrl u = QUrl::fromEncoded(url.toUtf8(), QUrl::TolerantMode);
  if (u.scheme() != "http" && u.scheme() != "https") return false;
  return QDesktopServices::openUrl(u);
}

}  // namespace platform
