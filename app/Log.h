// The client's log. The Qt layers write to logging categories; the layers
// without Qt write to the core's log sink, which is connected here to the
// category "betdesk.core". Everything logged goes to a rotating file in the
// data folder (warnings also to standard error). Requests are logged with
// their command code, route, outcome and duration only: never a password, a
// key or a body.
#pragma once

#include <QLoggingCategory>
#include <QString>
#include <memory>

#include "app/CommandChannel.h"

Q_DECLARE_LOGGING_CATEGORY(lcApp)      // "betdesk.app": start, settings, windows
Q_DECLARE_LOGGING_CATEGORY(lcRequest)  // "betdesk.request": one line per command
Q_DECLARE_LOGGING_CATEGORY(lcCore)     // "betdesk.core": what the core layers report

namespace common {
class TRotatingLogFile;
}

namespace app {

// While it lives, every log message goes to the file (rotated at maxBytes,
// `files` files kept) and the core's messages come into the Qt log. One at a
// time; the previous message handler is put back at the end.
class TClientLog {
 public:
  static constexpr quint64 kMaxBytes = 1 << 20;
  static constexpr int kFiles = 3;

  explicit TClientLog(const QString& path, quint64 maxBytes = kMaxBytes, int files = kFiles);
  ~TClientLog();
  TClientLog(const TClientLog&) = delete;
  TClientLog& operator=(const TClientLog&) = delete;

 private:
  std::unique_ptr<common::TRotatingLogFile> file_;
};

// The log file's place: "betdesk.log" in the data folder.
QString ClientLogPath();

// "8019 verified: 0000 in 35 ms": what a request line says.
QString RequestLogLine(const QString& code, const char* route, const QString& outcome, qint64 ms);

// A channel that logs every command it passes on to the channel under it,
// with the request line above. The bodies and answers pass through untouched
// and unlogged.
class TLoggedChannel : public ICommandChannel {
 public:
  explicit TLoggedChannel(ICommandChannel* inner) : inner_(inner) {}

  std::optional<QString> SendPlain(const QString& code, const QString& body) override;
  bool SendVerified(const QString& code, const QString& body, QString* answer) override;
  void PostAsync(const QString& code, const QString& body, int tag, TResultHandler handler,
                 const QObject* owner = nullptr) override;
  bool TryPostAsync(const QString& code, const QString& body, int tag, TResultHandler handler,
                    const QObject* owner = nullptr) override;
  QByteArray FetchVerifyImage() override { return inner_->FetchVerifyImage(); }

 private:
  ICommandChannel* inner_;
};

}  // namespace app
