#include "app/Countdown.h"

namespace app {

QString LedTime(qint64 seconds) {
  if (seconds < 0) seconds = 0;
  return QString("%1:%2:%3")
      .arg(seconds / 3600, 2, 10, QChar('0'))
      .arg((seconds / 60) % 60, 2, 10, QChar('0'))
      .arg(seconds % 60, 2, 10, QChar('0'));
}

TCountdownView CountdownAt(const QDateTime& closeTime, const QDateTime& officialClose,
                           const QDateTime& serviceNow, int preCloseMinutes,
                           const QString& saleFlag) {
  TCountdownView v;
  if (saleFlag == "1") {
    v.led = "00:00:00";
    v.stopped = true;
    return v;
  }
  const qint64 remaining = serviceNow.secsTo(closeTime);
  if (remaining >= 0) {
    const qint64 pre = qint64(preCloseMinutes) * 60;
    v.led = remaining > pre ? LedTime(remaining - pre) : QString("00:00:00");
    return v;
  }
  v.afterClose = true;
  v.ledWidth = 60;
  // A tick can be skipped when the machine is busy; counting on to the past
  // would then never reach 0 and the issues would never be fetched again.
  const qint64 toOfficial = serviceNow.secsTo(officialClose);
  v.led = QString::number(toOfficial > 0 ? toOfficial : 0);
  v.refetch = toOfficial <= 0;
  return v;
}

bool TRefetchPolicy::Due(int issue, const QDateTime& now) {
  // A clock set back would otherwise hold the retry off for as long.
  const bool retry = now >= lastAsked_.addSecs(kRetrySeconds) || now < lastAsked_;
  if (lastAsked_.isValid() && issue == issue_ && !retry) return false;
  issue_ = issue;
  lastAsked_ = now;
  return true;
}

}  // namespace app
