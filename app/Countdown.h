// What the countdown shows for the selected quick issue at one moment.
#pragma once

#include <QDateTime>
#include <QString>

namespace app {

struct TCountdownView {
  QString led;              // the LED text
  bool stopped = false;     // sale stopped: the "已  停  售" panel is shown
  bool afterClose = false;  // counting to the official close: seconds shown
  bool refetch = false;     // the official close is reached: fetch the issues again
  int ledWidth = 144;
};

// closeTime and officialClose of the issue; serviceNow is local time plus the
// clock offset; preCloseMinutes as read from the settings.
TCountdownView CountdownAt(const QDateTime& closeTime, const QDateTime& officialClose,
                           const QDateTime& serviceNow, int preCloseMinutes,
                           const QString& saleFlag);

// Seconds as "hh:mm:ss" (hours may pass 24).
QString LedTime(qint64 seconds);

// When the countdown asks the service for the quick issues again. The list
// runs out when its last issue passes its official close; a service that has
// no newer issue yet answers with the same list, so asking on every answer
// would ask as fast as the service answers. One request per closed issue,
// then at most one per retry interval while the list stays the same.
class TRefetchPolicy {
 public:
  static constexpr qint64 kRetrySeconds = 30;
  // True when a request is due for this issue at serviceNow (and notes it).
  bool Due(int issue, const QDateTime& serviceNow);
  // A new lottery starts afresh.
  void Reset() { *this = TRefetchPolicy(); }

 private:
  int issue_ = 0;
  QDateTime lastAsked_;
};

}  // namespace app
