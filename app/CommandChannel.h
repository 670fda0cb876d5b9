// How the client's windows reach the service: the data module's synchronous
// routes, the asynchronous pooled route with a result handler called on the
// user-interface thread, and the verification image. The protocol layer
// provides the real one; tests provide scripted ones.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace app {

// What an asynchronous command hands to its result handler.
struct TServerReply {
  bool success = false;
  QString outerErrCode;  // "" when the post failed
  QString answerErrCode;
  QString errDesc;
  QString answerXml;  // the decoded answer document (text)
  int tag = 0;
};

using TResultHandler = std::function<void(const TServerReply&)>;

class ICommandChannel {
 public:
  virtual ~ICommandChannel() = default;
  // Plain route: the decoded answer text, or nothing when the post failed or
  // the reply was not an XML document.
  virtual std::optional<QString> SendPlain(const QString& code, const QString& body) = 0;
  // Verified route: true when the reply's signature matched; the decoded answer
  // goes to *answer.
  virtual bool SendVerified(const QString& code, const QString& body, QString* answer) = 0;
  // Pooled route: the handler runs later on the user-interface thread. Throws
  // std::runtime_error with the pool's text when no connection is free.
  virtual void PostAsync(const QString& code, const QString& body, int tag,
                         TResultHandler handler) = 0;
  // The verification picture (JPEG bytes); empty on failure.
  virtual QByteArray FetchVerifyImage() = 0;
};

// The channel of the process (set at start-up, or by a test).
ICommandChannel* Channel();
void SetChannel(ICommandChannel* channel);

// The XML attribute-text form of a value: a value typed by the customer cannot
// add or change attributes or elements of a request body.
QString XmlAttr(const QString& value);

}  // namespace app
