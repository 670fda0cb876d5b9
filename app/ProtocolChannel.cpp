#include "app/ProtocolChannel.h"

#include <QCoreApplication>
#include <QThread>
#include <sstream>

#include "platform/MessageBox.h"
#include "protocol/Codec.h"

namespace app {

namespace {

void PostToUi(std::function<void()> fn) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) {
    fn();
    return;
  }
  QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

TServerReply ReplyOf(const protocol::TdgAnswer& a) {
  TServerReply r;
  r.success = a.success;
  r.outerErrCode = QString::fromStdString(a.outerErrCode);
  r.answerErrCode = QString::fromStdString(a.errCode);
  r.errDesc = QString::fromStdString(a.errDesc);
  r.tag = a.tag;
  r.doc = a.doc;
  if (pugi::xml_node answer = a.Answer()) {
    std::ostringstream out;
    answer.print(out, "", pugi::format_raw);
    r.answerXml = QString::fromStdString(out.str());
  }
  return r;
}

protocol::TdgAnswerEvent ToAnswerEvent(TResultHandler handler) {
  return [handler = std::move(handler)](const protocol::TdgAnswer& a) {
    if (handler) handler(ReplyOf(a));
  };
}

}  // namespace

void TQtUiDispatcher::Post(std::function<void()> fn) { PostToUi(std::move(fn)); }

void TQtUiDispatcher::ProcessEvents() { QCoreApplication::processEvents(); }

void TQtUiDispatcher::ShowError(const std::string& text) {
  platform::ShowError(QString::fromStdString(text));
}

TProtocolChannel::TProtocolChannel(const std::string& serviceUrl, const protocol::SigningKey& key)
    // The verified route keeps the pool's bounds (deadline, silence, reply and
    // inflation caps): a service that trickles or swells its answer on this
    // route is cut off as soon as on the others.
    : verified_(std::make_unique<protocol::TVerifiedRoute>(
          serviceUrl, key, protocol::Pooler().Manager().Settings().timeouts,
          &protocol::Pooler().Manager().Cookies())) {}

std::optional<QString> TProtocolChannel::SendPlain(const QString& code, const QString& body) {
  try {
    const auto answer = protocol::Pooler().SendPlain(code.toStdString(), body.toStdString());
    if (!answer) return std::nullopt;
    return QString::fromStdString(*answer);
  } catch (const protocol::ProtocolError&) {
    // A damaged payload is as good as no answer to the windows that wait for one.
    return std::nullopt;
  }
}

bool TProtocolChannel::SendVerified(const QString& code, const QString& body, QString* answer) {
  std::string text;
  bool ok = false;
  try {
    ok = verified_->Send(code.toStdString(), body.toStdString(), &text);
  } catch (const protocol::ProtocolError&) {
    ok = false;
  }
  if (answer) *answer = QString::fromStdString(text);
  return ok;
}

void TProtocolChannel::PostAsync(const QString& code, const QString& body, int tag,
                                 TResultHandler handler, const QObject* owner) {
  TResultHandler guarded = GuardedHandler(std::move(handler), owner);
  try {
    protocol::Pooler().PostAsync(protocol::BuildRequestText(code.toStdString(), body.toStdString()),
                                 tag, ToAnswerEvent(guarded));
  } catch (const std::exception& e) {
    // No pool, or no memory: the caller still hears of it, later, on its own
    // thread, as it would hear of any other failure.
    TServerReply r;
    r.errDesc = QString::fromUtf8(e.what());
    r.tag = tag;
    PostToUi([guarded, r] {
      try {
        if (guarded) guarded(r);
      } catch (const std::exception& err) {
        platform::ShowError(QString::fromUtf8(err.what()));
      } catch (...) {
        platform::ShowError(QStringLiteral("unknown error"));
      }
    });
  }
}

bool TProtocolChannel::TryPostAsync(const QString& code, const QString& body, int tag,
                                    TResultHandler handler, const QObject* owner) {
  try {
    return protocol::Pooler().TryPostAsync(
        protocol::BuildRequestText(code.toStdString(), body.toStdString()), tag,
        ToAnswerEvent(GuardedHandler(std::move(handler), owner)));
  } catch (const std::exception&) {
    return false;
  }
}

QByteArray TProtocolChannel::FetchVerifyImage() {
  std::string image;
  try {
    protocol::Pooler().FetchVerifyImage(image);
  } catch (const std::exception&) {
    return QByteArray();
  }
  return QByteArray::fromStdString(image);
}

}  // namespace app
