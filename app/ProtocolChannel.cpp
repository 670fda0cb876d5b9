#include "app/ProtocolChannel.h"

#include <QCoreApplication>
#include <QThread>
#include <sstream>

#include "platform/MessageBox.h"
#include "protocol/Codec.h"

namespace app {

void TQtUiDispatcher::RunOnUiThreadAndWait(std::function<void()> fn) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread()) {
    fn();
    return;
  }
  QMetaObject::invokeMethod(app, std::move(fn), Qt::BlockingQueuedConnection);
}

void TQtUiDispatcher::ProcessEvents() { QCoreApplication::processEvents(); }

void TQtUiDispatcher::ShowError(const std::string& text) {
  platform::ShowError(QString::fromStdString(text));
}

TProtocolChannel::TProtocolChannel(const std::string& serviceUrl, const protocol::SigningKey& key)
    : verified_(std::make_unique<protocol::TVerifiedRoute>(serviceUrl, key)) {}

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
                                 TResultHandler handler) {
  const std::string request = protocol::BuildRequestText(code.toStdString(), body.toStdString());
  try {
    protocol::Pooler().PostAsync(
        request, tag,
        [handler](bool success, const std::string& outer, const std::string& err,
                  const std::string& desc, pugi::xml_node answer, int32_t t) {
          TServerReply r;
          r.success = success;
          r.outerErrCode = QString::fromStdString(outer);
          r.answerErrCode = QString::fromStdString(err);
          r.errDesc = QString::fromStdString(desc);
          r.tag = t;
          if (answer) {
            std::ostringstream out;
            answer.print(out, "", pugi::format_raw);
            r.answerXml = QString::fromStdString(out.str());
          }
          handler(r);
        });
  } catch (const protocol::ProtocolError& e) {
    throw std::runtime_error(e.what());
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
