/*
 * Routes log output into one rotating file and times the requests to the service. While a
 * TClientLog exists, its Qt message handler writes each message to the file and passes warnings
 * and worse to the handler before it; the core's messages come in through a sink that logs them
 * with Qt. TLoggedChannel wraps another channel and adds one line per answered request. The file
 * pointer and handler are process-wide, so only one TClientLog may exist at a time.
 */
#include "app/Log.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <memory>
#include <mutex>

#include "common/Log.h"
#include "platform/DataFolder.h"

Q_LOGGING_CATEGORY(lcApp, "betdesk.app")
Q_LOGGING_CATEGORY(lcRequest, "betdesk.request")
Q_LOGGING_CATEGORY(lcCore, "betdesk.core")

namespace app {
namespace {

// The core's messages, into the Qt log under their own category.
class TQtLogSink : public common::ILogSink {
 public:
  void Write(common::LogLevel level, std::string_view category, std::string_view message) override {
    // The views need not end in a zero byte, so their sizes are passed along. Below, noquote keeps
    // Qt from adding quotes and escapes to the text.
    const QString text =
        QString::fromUtf8(category.data(), static_cast<qsizetype>(category.size())) + ": " +
        QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
    switch (level) {
      case common::LogLevel::Info:
        qCInfo(lcCore).noquote() << text;
        break;
      case common::LogLevel::Warning:
        qCWarning(lcCore).noquote() << text;
        break;
      case common::LogLevel::Error:
        qCCritical(lcCore).noquote() << text;
        break;
    }
  }
};

// The "errcode" of an answer document, read without parsing the whole answer.
QString AnswerErrCode(const QString& answer) {
  const QString attr = "errcode=\"";
  const qsizetype at = answer.indexOf(attr);
  if (at < 0) return "-";
  const qsizetype from = at + attr.size();
  const qsizetype end = answer.indexOf('"', from);
  // A missing or unclosed attribute gives "-", and the value is cut to 16 characters so that a
  // malformed answer cannot swell the log line.
  return end < 0 ? QString("-") : answer.mid(from, qMin<qsizetype>(end - from, 16));
}

// Guards g_file and the writes to it, as messages can come from several threads. It is not
// recursive: code that runs while it is held must not log through Qt, or Handler would lock it
// twice.
std::mutex g_mutex;
common::TRotatingLogFile* g_file = nullptr;
QtMessageHandler g_previous = nullptr;
TQtLogSink g_sink;

const char* LevelWord(QtMsgType type) {
  switch (type) {
    case QtDebugMsg:
      return "debug";
    case QtInfoMsg:
      return "info";
    case QtWarningMsg:
      return "warning";
    case QtCriticalMsg:
      return "error";
    case QtFatalMsg:
      return "fatal";
  }
  return "?";
}

void Handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  {
    std::lock_guard lock(g_mutex);
    if (g_file) {
      // One message, one line: a line break inside cannot forge another entry.
      QString text = message;
      text.replace('\n', ' ').replace('\r', ' ');
      const QByteArray line =
          (QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss.zzz") + ' ' +
           LevelWord(type) + ' ' + QString::fromUtf8(context.category ? context.category : "") +
           ": " + text)
              .toUtf8();
      g_file->AppendLine(std::string_view(line.constData(), static_cast<size_t>(line.size())));
    }
  }
  // The terminal hears of trouble only; the file keeps the rest.
  if (type != QtDebugMsg && type != QtInfoMsg && g_previous) g_previous(type, context, message);
}

}  // namespace

TClientLog::TClientLog(const QString& path, quint64 maxBytes, int files)
    : file_(std::make_unique<common::TRotatingLogFile>(path.toStdString(), maxBytes, files)) {
  {
    // The file is set before the handler is installed, so the first message already has somewhere
    // to go. The sink comes last because its messages pass through that handler.
    std::lock_guard lock(g_mutex);
    g_file = file_.get();
  }
  g_previous = qInstallMessageHandler(Handler);
  common::SetLogSink(&g_sink);
}

TClientLog::~TClientLog() {
  // Undone in reverse order. The pointer is cleared under the lock before file_ is destroyed, so a
  // thread still inside Handler either finishes its line first or finds no file.
  common::SetLogSink(nullptr);
  qInstallMessageHandler(g_previous);
  std::lock_guard lock(g_mutex);
  g_file = nullptr;
}

QString ClientLogPath() { return platform::DataFile("betdesk.log"); }

QString RequestLogLine(const QString& code, const char* route, const QString& outcome, qint64 ms) {
  // The code comes from our own callers, but is cut and checked all the same:
  // nothing but the four digits belongs in the line.
  QString shown = code.left(8);
  for (QChar& c : shown)
    if (!c.isLetterOrNumber()) c = '?';
  // Code "1001" on route "plain" with outcome "0" after 35 ms reads "1001 plain: 0 in 35 ms".
  return QString("%1 %2: %3 in %4 ms").arg(shown, QString::fromLatin1(route), outcome).arg(ms);
}

std::optional<QString> TLoggedChannel::SendPlain(const QString& code, const QString& body) {
  QElapsedTimer took;
  took.start();
  std::optional<QString> answer = inner_->SendPlain(code, body);
  // Only the code, route, outcome and time are logged; the request body and the rest of the answer
  // stay out of the file.
  qCInfo(lcRequest).noquote() << RequestLogLine(
      code, "plain", answer ? AnswerErrCode(*answer) : QString("no answer"), took.elapsed());
  return answer;
}

bool TLoggedChannel::SendVerified(const QString& code, const QString& body, QString* answer) {
  QElapsedTimer took;
  took.start();
  // A local text lets the error code be read even when the caller passes a null answer. The
  // caller's string is overwritten on failure too.
  QString text;
  const bool ok = inner_->SendVerified(code, body, &text);
  qCInfo(lcRequest).noquote() << RequestLogLine(
      code, "verified", ok ? AnswerErrCode(text) : QString("failed"), took.elapsed());
  if (answer) *answer = std::move(text);
  return ok;
}

namespace {

// The pooled route's handler, with the request line written when it runs.
TResultHandler LoggedHandler(const QString& code, TResultHandler handler) {
  auto took = std::make_shared<QElapsedTimer>();
  // The clock starts before the request is posted, so the time includes any wait for a free
  // connection.
  took->start();
  return [code, took, handler = std::move(handler)](const TServerReply& r) {
    QString outcome = r.answerErrCode;
    // A failure with outer code "0000" shows the answer's own code; an empty outer code reads "no
    // answer", and another such as "0012" reads "refused 0012".
    if (!r.success && r.outerErrCode != "0000")
      outcome = r.outerErrCode.isEmpty() ? QString("no answer") : "refused " + r.outerErrCode;
    qCInfo(lcRequest).noquote() << RequestLogLine(code, "pooled", outcome, took->elapsed());
    if (handler) handler(r);
  };
}

}  // namespace

void TLoggedChannel::PostAsync(const QString& code, const QString& body, int tag,
                               TResultHandler handler, const QObject* owner) {
  // The owner goes to the inner channel, which drops the wrapped handler once the owner is gone;
  // such a request leaves no line.
  inner_->PostAsync(code, body, tag, LoggedHandler(code, std::move(handler)), owner);
}

bool TLoggedChannel::TryPostAsync(const QString& code, const QString& body, int tag,
                                  TResultHandler handler, const QObject* owner) {
  // When no connection is free the handler is never called, so a skipped periodic request is not
  // logged.
  return inner_->TryPostAsync(code, body, tag, LoggedHandler(code, std::move(handler)), owner);
}

}  // namespace app
