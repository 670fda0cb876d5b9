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

}  // namespace app
