/*
 * Serves one process-wide time, the system's or a fixed one, plus two separate offsets added on
 * reading. Every access to the fields takes the same mutex; the sums are made after it is
 * released, from an offset and a time read under separate locks.
 */
#include "platform/Clock.h"

namespace platform {

TClock& TClock::Instance() {
  static TClock clock;
  return clock;
}

QDateTime TClock::Now() const {
  std::lock_guard lock(mu_);
  return fixed_ ? fixedNow_ : QDateTime::currentDateTime();
}

void TClock::SetNow(const QDateTime& now) {
  std::lock_guard lock(mu_);
  fixed_ = true;
  fixedNow_ = now;
}

void TClock::Advance(qint64 msecs) {
  std::lock_guard lock(mu_);
  // Without a fixed time this does nothing.
  if (fixed_) fixedNow_ = fixedNow_.addMSecs(msecs);
}

void TClock::UseSystemTime() {
  std::lock_guard lock(mu_);
  fixed_ = false;
}

qint64 TClock::LoadOffset(const qint64& field) const {
  std::lock_guard lock(mu_);
  return field;
}

void TClock::StoreOffset(qint64& field, qint64 ms) {
  std::lock_guard lock(mu_);
  field = ms;
}

qint64 TClock::ClockOffsetMs() const { return LoadOffset(clockOffsetMs_); }

void TClock::SetClockOffsetMs(qint64 ms) { StoreOffset(clockOffsetMs_, ms); }

qint64 TClock::TimestampOffsetMs() const { return LoadOffset(timestampOffsetMs_); }

void TClock::SetTimestampOffsetMs(qint64 ms) { StoreOffset(timestampOffsetMs_, ms); }

QDateTime TClock::ServiceNow() const {
  const qint64 off = ClockOffsetMs();
  // Truncation toward zero keeps the sign and drops the fraction.
  const qint64 wholeSeconds = off / 1000;
  // An offset of -1500 ms moves the time by -1 s and 999 ms by nothing, whereas TimestampNow adds
  // the full milliseconds.
  return Now().addSecs(wholeSeconds);
}

QDateTime TClock::TimestampNow() const { return Now().addMSecs(TimestampOffsetMs()); }

}  // namespace platform
