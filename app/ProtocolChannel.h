// The command channel over the protocol layer's pool: asynchronous answers are
// handed to the Qt user-interface thread by queued invocation.
#pragma once

#include <memory>

#include "app/CommandChannel.h"
#include "protocol/TdgPool.h"

namespace app {

class TQtUiDispatcher : public protocol::IUiDispatcher {
 public:
  // Queued invocation on the application object; runs fn at once when there
  // is no application (nothing could ever run it otherwise).
  void Post(std::function<void()> fn) override;
  void ProcessEvents() override;
  void ShowError(const std::string& text) override;
};

class TProtocolChannel : public ICommandChannel {
 public:
  // The pool must exist (protocol::CreatePooler) for as long as the channel:
  // the verified route joins its cookie store and keeps its time-outs and caps.
  TProtocolChannel(const std::string& serviceUrl, const protocol::SigningKey& key);

  std::optional<QString> SendPlain(const QString& code, const QString& body) override;
  bool SendVerified(const QString& code, const QString& body, QString* answer) override;
  void PostAsync(const QString& code, const QString& body, int tag, TResultHandler handler,
                 const QObject* owner = nullptr) override;
  bool TryPostAsync(const QString& code, const QString& body, int tag, TResultHandler handler,
                    const QObject* owner = nullptr) override;
  QByteArray FetchVerifyImage() override;

 private:
  std::unique_ptr<protocol::TVerifiedRoute> verified_;
};

}  // namespace app
