// Opening an address in the user's web browser, with a test hook that records
// the address instead.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

bool OpenInSystemBrowser(const QString& url);

class TBrowserHook {
 public:
  TBrowserHook();
  ~TBrowserHook();
  TBrowserHook(const TBrowserHook&) = delete;
  TBrowserHook& operator=(const TBrowserHook&) = delete;
  const QStringList& Opened() const { return opened_; }

 private:
  friend bool OpenInSystemBrowser(const QString&);
  QStringList opened_;
  TBrowserHook* previous_;
};

}  // namespace platform
