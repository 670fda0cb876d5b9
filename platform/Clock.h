// The one clock of the client: local time (settable by tests) and the two
// service offsets learned from the service's answers.
#pragma once

#include <QDateTime>
#include <mutex>

namespace platform {

class TClock {
 public:
  static TClock& Instance();

  // Local time; the fixed time while a test has set one.
  QDateTime Now() const;
  // Tests: fix the local time, or move it on.
  void SetNow(const QDateTime& now);
  void Advance(qint64 msecs);
  void UseSystemTime();

  // Service clock offset (from the "longtime" of the time answer), in ms.
  qint64 ClockOffsetMs() const;
  void SetClockOffsetMs(qint64 ms);
  // Offset of the answer "timestamp", in ms; the signed web address uses it.
  qint64 TimestampOffsetMs() const;
  void SetTimestampOffsetMs(qint64 ms);

  // Service time: now plus the clock offset cut to whole seconds (sign kept).
  QDateTime ServiceNow() const;
  // Local time plus the timestamp offset.
  QDateTime TimestampNow() const;

 private:
  TClock() = default;
  // Both offsets are read and written under the lock, one field at a time.
  qint64 LoadOffset(const qint64& field) const;
  void StoreOffset(qint64& field, qint64 ms);
  mutable std::mutex mu_;
  bool fixed_ = false;
  QDateTime fixedNow_;
  qint64 clockOffsetMs_ = 0;
  qint64 timestampOffsetMs_ = 0;
};

}  // namespace platform
